/*
 * Draws a form's shapes into an in-memory RGB32 image through one QPainter that stays open on it.
 * Rectangles and frames are split into half-open pixel boxes that all go through Fill, which clips
 * them to the image; polylines and polygons go to the painter unclipped here. The current Brush is
 * read afresh at each call, so it has to be set before drawing.
 */
#include "QtBitmap.h"

#include <algorithm>

#include <QPolygon>

namespace rotate3d {

namespace {

QColor ToQColor(TColor C) { return QColor(C.R, C.G, C.B); }

const QColor PenColor = Qt::black;

QPolygon ToQPolygon(const TPointArray& Points) {
    QPolygon Polygon(static_cast<int>(Points.size()));
    for (size_t I = 0; I < Points.size(); ++I) Polygon.setPoint(static_cast<int>(I), Points[I].X, Points[I].Y);
    return Polygon;
}

}  // namespace

TQtCanvas::TQtCanvas(QImage& Image) : Image_(Image), Painter_(&Image) {
    // One pixel, aliased: the pen and the fills land on whole pixels.
    Painter_.setRenderHint(QPainter::Antialiasing, false);
    Painter_.setPen(QPen(PenColor, 0, Qt::SolidLine));
    // Pattern brushes then paint only their lines.
    Painter_.setBackgroundMode(Qt::TransparentMode);
}

QBrush TQtCanvas::CurrentBrush() const {
    return QBrush(ToQColor(Brush.Color),
                  Brush.Style == TBrushStyle::bsDiagCross ? Qt::DiagCrossPattern : Qt::SolidPattern);
}

// Right and Bottom are exclusive. The 64-bit arguments keep a caller's + 1 or - 1 from wrapping at
// the ends of the 32-bit range, and after clamping the casts to int lose nothing.
void TQtCanvas::Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, const QBrush& Brush) {
    Left = std::max<int64_t>(Left, 0);
    Top = std::max<int64_t>(Top, 0);
    Right = std::min<int64_t>(Right, Image_.width());
    Bottom = std::min<int64_t>(Bottom, Image_.height());
    if (Left >= Right || Top >= Bottom) return;
    Painter_.fillRect(QRect(static_cast<int>(Left), static_cast<int>(Top), static_cast<int>(Right - Left),
                            static_cast<int>(Bottom - Top)),
                      Brush);
}

void TQtCanvas::FillRect(const TRect& R) { Fill(R.Left, R.Top, R.Right, R.Bottom, CurrentBrush()); }

void TQtCanvas::Rectangle(const TRect& R) {
    // Corners in either order give the same rectangle; an empty area draws nothing.
    const int64_t L = std::min(R.Left, R.Right), Rt = std::max(R.Left, R.Right);
    const int64_t T = std::min(R.Top, R.Bottom), B = std::max(R.Top, R.Bottom);
    if (L == Rt || T == B) return;
    // For corners (10, 10) and (14, 13) the inside is x 11 to 12 at y 11. A box one pixel wide
    // gives Left > Right here, which Fill drops, leaving only edges.
    Fill(L + 1, T + 1, Rt - 1, B - 1, CurrentBrush());
    const QBrush Pen(PenColor);
    Fill(L, T, Rt, T + 1, Pen);
    Fill(L, B - 1, Rt, B, Pen);
    Fill(L, T, L + 1, B, Pen);
    Fill(Rt - 1, T, Rt, B, Pen);
}

void TQtCanvas::FrameRect(const TRect& R) {
    if (R.Left >= R.Right || R.Top >= R.Bottom) return;
    const QBrush Frame(ToQColor(Brush.Color));
    const int64_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    Fill(L, T, Rt, T + 1, Frame);
    Fill(L, B - 1, Rt, B, Frame);
    Fill(L, T, L + 1, B, Frame);
    Fill(Rt - 1, T, Rt, B, Frame);
}

void TQtCanvas::Polyline(const TPointArray& Points) {
    Painter_.setBrush(Qt::NoBrush);
    Painter_.drawPolyline(ToQPolygon(Points));
}

void TQtCanvas::Polygon(const TPointArray& Points) {
    Painter_.setBrush(CurrentBrush());
    // Odd-even: areas that a self-crossing outline encloses twice stay unfilled.
    Painter_.drawPolygon(ToQPolygon(Points), Qt::OddEvenFill);
}

namespace {

QImage WhiteImage(int32_t Width, int32_t Height) {
    // QImage leaves new pixels uninitialised, hence the fill.
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Qt::white);
    return Image;
}

}  // namespace

// Canvas_ opens its painter on Image_, so Image_ must be declared first.
TQtBitmap::TQtBitmap(int32_t Width, int32_t Height) : Image_(WhiteImage(Width, Height)), Canvas_(Image_) {}

}  // namespace rotate3d
