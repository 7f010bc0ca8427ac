// Drawing on the back buffer on Qt: a QImage in Format_RGB32 (24 bits of
// colour in a 32-bit word, as X11's depth-24 visuals keep it), with QPainter.
#pragma once

#include <QImage>
#include <QPainter>

#include "Canvas.h"
#include "RasterCanvas.h"

namespace rotate3d {

class TQtCanvas final : public TCanvas {
public:
    explicit TQtCanvas(QImage& Image);

    void FillRect(const TRect& R) override;
    void Rectangle(const TRect& R) override;
    using TCanvas::Rectangle;
    void FrameRect(const TRect& R) override;
    void Polyline(const TPointArray& Points) override;
    void Polygon(const TPointArray& Points) override;

private:
    // Fills the part of [Left, Right) x [Top, Bottom) that lies on the image
    // with Brush; coordinates may be anywhere in the 32-bit range.
    void Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, const QBrush& Pattern);
    // The same with one opaque colour.
    void Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, TColor Color);
    QBrush CurrentBrush() const;

    QImage& Image_;
    // The pixels the painter paints on, taken before it starts.
    QRgb* const Bits_;
    const qsizetype PixelsPerLine_;
    // For shapes with a vertex far off the picture, what Qt would draw had
    // its arithmetic no limit, on the same pixels.
    TRasterCanvas Exact_;
    QPainter Painter_;
};

}  // namespace rotate3d
