// The back buffer with a record of where it changed since the drawing area
// last showed it, so that only that part reaches the screen. A mouse move of
// a turn clears the buffer and draws the polygon and its frame: what changed
// is what the last frame drew and what this one draws.
#pragma once

#include <QImage>
#include <QRect>

#include "QtCanvas.h"

namespace rotate3d {

// Shared by the bitmap and the window, which may outlive it.
struct TBackBufferChanges {
    const QImage* Image = nullptr;  // while the bitmap lives
    QRect Changed;
};

// Draws on a TQtCanvas and records a rectangle around each operation. A fill
// of the whole buffer in one colour after another such fill in the same
// colour changes only what was drawn in between, and only that is filled.
class TTrackingCanvas final : public TCanvas {
public:
    TTrackingCanvas(TCanvas& Target, QSize Size, TBackBufferChanges& Changes);

    void FillRect(const TRect& R) override;
    void Rectangle(const TRect& R) override;
    using TCanvas::Rectangle;
    void FrameRect(const TRect& R) override;
    void Polyline(const TPointArray& Points) override;
    void Polygon(const TPointArray& Points) override;

private:
    // Area of the buffer in [Left, Right) x [Top, Bottom), any 64-bit values.
    void Note(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom);
    void Note(const TRect& R);
    void Note(const TPointArray& Points);
    TCanvas& Target();

    TCanvas& Target_;
    const QSize Size_;
    TBackBufferChanges& Changes_;
    TColor Cleared_ = clWhite;  // a new buffer is white
    QRect SinceCleared_;
};

class TTrackedBitmap final : public TBitmap {
public:
    // On Image in Format_RGB32, which it makes white; the whole buffer counts
    // as changed to begin with.
    TTrackedBitmap(QImage Image, TBackBufferChanges& Changes);
    ~TTrackedBitmap() override;

    int32_t Width() const override { return Image_.width(); }
    int32_t Height() const override { return Image_.height(); }
    TCanvas& Canvas() override { return Canvas_; }

    const QImage& Image() const { return Image_; }

private:
    QImage Image_;
    TQtCanvas Target_;  // after Image_: it paints on it for its whole life
    TBackBufferChanges& Changes_;
    TTrackingCanvas Canvas_;
};

}  // namespace rotate3d
