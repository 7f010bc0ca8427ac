#include "QtCanvas.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <QPolygon>

namespace rotate3d {

namespace {

QColor ToQColor(TColor C) { return QColor(C.R, C.G, C.B); }

const QColor PenColor = Qt::black;

// Qt's raster engine steps a polygon's edges in fixed point from their ends:
// an end 10^5 pixels or more off the picture moves the fill on it by pixels,
// and its pen by a pixel here and there. Shapes with every vertex within this
// margin of the picture are left to Qt, which is exact enough there; the
// others are drawn from exact integer arithmetic, by the raster canvas's
// rules, which are Qt's.
constexpr int64_t GuardMargin = 1024;

bool WithinGuard(const TPointArray& Points, int64_t Width, int64_t Height) {
    return std::all_of(Points.begin(), Points.end(), [&](const TPoint& P) {
        return P.X >= -GuardMargin && P.X <= Width + GuardMargin && P.Y >= -GuardMargin && P.Y <= Height + GuardMargin;
    });
}

QPolygon ToQPolygon(const TPointArray& Points) {
    QPolygon Polygon(static_cast<int>(Points.size()));
    for (size_t I = 0; I < Points.size(); ++I) Polygon.setPoint(static_cast<int>(I), Points[I].X, Points[I].Y);
    return Polygon;
}

}  // namespace

TQtCanvas::TQtCanvas(QImage& Image)
    : Image_(Image),
      Bits_(reinterpret_cast<QRgb*>(Image.bits())),
      PixelsPerLine_(Image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))),
      // Format_RGB32 holds 0xFFRRGGBB words: blue first in memory, on the
      // little-endian machines this runs on.
      Exact_({Image.bits(), Image.width(), Image.height(), Image.bytesPerLine(), TByteOrder::BGRA}),
      Painter_(&Image) {
    static_assert(std::endian::native == std::endian::little);
    // One pixel, aliased: the pen and the fills land on whole pixels.
    Painter_.setRenderHint(QPainter::Antialiasing, false);
    Painter_.setPen(QPen(PenColor, 0, Qt::SolidLine));
    // Pattern brushes then paint only their lines.
    Painter_.setBackgroundMode(Qt::TransparentMode);
    // The same pixels as no clip at all, but with a clip rectangle set the
    // raster engine draws a cosmetic pen's pixels straight into the image,
    // several times quicker than through its span functions.
    Painter_.setClipRect(QRect(0, 0, Image.width(), Image.height()));
}

QBrush TQtCanvas::CurrentBrush() const {
    return QBrush(ToQColor(Brush.Color),
                  Brush.Style == TBrushStyle::bsDiagCross ? Qt::DiagCrossPattern : Qt::SolidPattern);
}

void TQtCanvas::Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, const QBrush& Pattern) {
    Left = std::max<int64_t>(Left, 0);
    Top = std::max<int64_t>(Top, 0);
    Right = std::min<int64_t>(Right, Image_.width());
    Bottom = std::min<int64_t>(Bottom, Image_.height());
    if (Left >= Right || Top >= Bottom) return;
    Painter_.fillRect(QRect(static_cast<int>(Left), static_cast<int>(Top), static_cast<int>(Right - Left),
                            static_cast<int>(Bottom - Top)),
                      Pattern);
}

void TQtCanvas::Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, TColor Color) {
    Left = std::max<int64_t>(Left, 0);
    Top = std::max<int64_t>(Top, 0);
    Right = std::min<int64_t>(Right, Image_.width());
    Bottom = std::min<int64_t>(Bottom, Image_.height());
    if (Left >= Right || Top >= Bottom) return;
    const QRgb Pixel = qRgb(Color.R, Color.G, Color.B);
    if (Pixel == 0xFFFFFFFFu && Right - Left == PixelsPerLine_) {
        // Whole lines in white, as every redraw's clear is: its four bytes
        // are alike, so one memset, as quick as filling memory gets.
        std::memset(Bits_ + Top * PixelsPerLine_, 0xFF,
                    static_cast<size_t>((Bottom - Top) * PixelsPerLine_) * sizeof(QRgb));
        return;
    }
    if (Right - Left == 1) {
        // QPainter fills a rectangle a row at a time, with a call per row:
        // slow for the one-pixel columns of a frame drawn on every mouse
        // move. An opaque colour needs no blending, so they are written here.
        for (QRgb* P = Bits_ + Top * PixelsPerLine_ + Left; P < Bits_ + Bottom * PixelsPerLine_; P += PixelsPerLine_)
            *P = Pixel;
        return;
    }
    Painter_.fillRect(QRect(static_cast<int>(Left), static_cast<int>(Top), static_cast<int>(Right - Left),
                            static_cast<int>(Bottom - Top)),
                      ToQColor(Color));
}

void TQtCanvas::FillRect(const TRect& R) {
    if (Brush.Style == TBrushStyle::bsSolid)
        Fill(R.Left, R.Top, R.Right, R.Bottom, Brush.Color);
    else
        Fill(R.Left, R.Top, R.Right, R.Bottom, CurrentBrush());
}

void TQtCanvas::Rectangle(const TRect& R) {
    // Corners in either order give the same rectangle; an empty area draws nothing.
    const int64_t L = std::min(R.Left, R.Right), Rt = std::max(R.Left, R.Right);
    const int64_t T = std::min(R.Top, R.Bottom), B = std::max(R.Top, R.Bottom);
    if (L == Rt || T == B) return;
    if (Brush.Style == TBrushStyle::bsSolid)
        Fill(L + 1, T + 1, Rt - 1, B - 1, Brush.Color);
    else
        Fill(L + 1, T + 1, Rt - 1, B - 1, CurrentBrush());
    Fill(L, T, Rt, T + 1, clBlack);
    Fill(L, B - 1, Rt, B, clBlack);
    Fill(L, T, L + 1, B, clBlack);
    Fill(Rt - 1, T, Rt, B, clBlack);
}

void TQtCanvas::FrameRect(const TRect& R) {
    if (R.Left >= R.Right || R.Top >= R.Bottom) return;
    const int64_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    Fill(L, T, Rt, T + 1, Brush.Color);
    Fill(L, B - 1, Rt, B, Brush.Color);
    Fill(L, T, L + 1, B, Brush.Color);
    Fill(Rt - 1, T, Rt, B, Brush.Color);
}

void TQtCanvas::Polyline(const TPointArray& Points) {
    if (!WithinGuard(Points, Image_.width(), Image_.height())) return Exact_.Polyline(Points);
    Painter_.setBrush(Qt::NoBrush);
    Painter_.drawPolyline(ToQPolygon(Points));
}

void TQtCanvas::Polygon(const TPointArray& Points) {
    if (!WithinGuard(Points, Image_.width(), Image_.height())) {
        Exact_.Brush = Brush;
        return Exact_.Polygon(Points);
    }
    // A new brush has the engine set its fill up again at the next draw.
    if (const QBrush B = CurrentBrush(); Painter_.brush() != B) Painter_.setBrush(B);
    Painter_.drawPolygon(ToQPolygon(Points), Qt::OddEvenFill);
}

}  // namespace rotate3d
