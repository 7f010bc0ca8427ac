#include "QtCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QPolygon>

namespace rotate3d {

namespace {

QColor ToQColor(TColor C) { return QColor(C.R, C.G, C.B); }

const QColor PenColor = Qt::black;

// Qt's raster engine steps a polygon's edges in fixed point from their ends:
// an end 10^5 pixels or more off the picture moves the fill on it by pixels,
// and its pen by a pixel here and there. Shapes with every vertex within this
// margin of the picture are left to Qt, which is exact enough there; the
// others are drawn from exact integer arithmetic.
constexpr int64_t GuardMargin = 1024;

bool WithinGuard(const TPointArray& Points, int64_t Width, int64_t Height) {
    return std::all_of(Points.begin(), Points.end(), [&](const TPoint& P) {
        return P.X >= -GuardMargin && P.X <= Width + GuardMargin && P.Y >= -GuardMargin && P.Y <= Height + GuardMargin;
    });
}

// Products of two differences of 32-bit coordinates, exactly.
__extension__ using Wide = __int128;  // GCC and clang both have it; -Wpedantic does not know it

Wide FloorDiv(Wide N, Wide D) {  // D > 0
    return N >= 0 ? N / D : -((-N + D - 1) / D);
}

// The first pixel of row Y whose centre lies right of the edge A-B, clamped
// to [0, Width]; the edge crosses the row's centre line. A centre on the edge
// counts as right of it where the edge runs down to the right, as Qt's fixed
// point mostly has it.
int64_t FirstPixelRightOf(TPoint A, TPoint B, int32_t Y, int64_t Width) {
    const Wide DX = Wide(B.X) - A.X, DY = Wide(B.Y) - A.Y;
    // The crossing's X less a half, as N / D.
    Wide N = 2 * Wide(A.X) * DY + (2 * Wide(Y) + 1 - 2 * Wide(A.Y)) * DX - DY, D = 2 * DY;
    if (D < 0) N = -N, D = -D;
    const Wide First = (DX > 0) == (DY > 0) && DX != 0 ? -FloorDiv(-N, D) : FloorDiv(N, D) + 1;
    return static_cast<int64_t>(std::clamp<Wide>(First, 0, Width));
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
      Painter_(&Image) {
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
    if (!WithinGuard(Points, Image_.width(), Image_.height())) {
        for (size_t I = 1; I < Points.size(); ++I) PenExactly(Points[I - 1], Points[I]);
        return;
    }
    Painter_.setBrush(Qt::NoBrush);
    Painter_.drawPolyline(ToQPolygon(Points));
}

void TQtCanvas::Polygon(const TPointArray& Points) {
    if (!WithinGuard(Points, Image_.width(), Image_.height())) {
        FillExactly(Points);
        for (size_t I = 0; I < Points.size(); ++I) PenExactly(Points[I], Points[(I + 1) % Points.size()]);
        return;
    }
    // A new brush has the engine set its fill up again at the next draw.
    if (const QBrush B = CurrentBrush(); Painter_.brush() != B) Painter_.setBrush(B);
    Painter_.drawPolygon(ToQPolygon(Points), Qt::OddEvenFill);
}

// Even-odd, as Qt fills: a pixel is inside when its centre is. Each row's
// runs are filled with the brush.
void TQtCanvas::FillExactly(const TPointArray& Points) {
    const size_t N = Points.size();
    std::vector<int64_t> Crossings;
    for (int32_t Y = 0; Y < Image_.height(); ++Y) {
        Crossings.clear();
        const int64_t Row = 2 * int64_t(Y) + 1;  // the centres' Y, doubled
        for (size_t I = 0; I < N; ++I) {
            const TPoint A = Points[I], B = Points[(I + 1) % N];
            if ((2 * int64_t(A.Y) < Row) != (2 * int64_t(B.Y) < Row))
                Crossings.push_back(FirstPixelRightOf(A, B, Y, Image_.width()));
        }
        std::sort(Crossings.begin(), Crossings.end());
        for (size_t I = 0; I + 1 < Crossings.size(); I += 2) {
            if (Brush.Style == TBrushStyle::bsSolid)
                Fill(Crossings[I], Y, Crossings[I + 1], Y + 1, Brush.Color);
            else
                Fill(Crossings[I], Y, Crossings[I + 1], Y + 1, CurrentBrush());
        }
    }
}

// The pixels Qt's cosmetic pen gives a segment with whole-pixel ends, both
// included: one on each step along the longer axis (X when the two are
// equal), sampled half a step on where the other coordinate grows, and then
// on the lower side of a whole value.
void TQtCanvas::PenExactly(TPoint A, TPoint B) {
    const auto Plot = [this](int64_t X, int64_t Y) {
        if (X >= 0 && Y >= 0 && X < Image_.width() && Y < Image_.height())
            Bits_[Y * PixelsPerLine_ + X] = PenColor.rgb();
    };
    const int64_t DX = int64_t(B.X) - A.X, DY = int64_t(B.Y) - A.Y;
    if (DX == 0 && DY == 0) return Plot(A.X, A.Y);
    const bool Steep = std::abs(DY) > std::abs(DX);
    int64_t M1 = Steep ? A.Y : A.X, N1 = Steep ? A.X : A.Y, M2 = Steep ? B.Y : B.X, N2 = Steep ? B.X : B.Y;
    if (M1 > M2) std::swap(M1, M2), std::swap(N1, N2);
    const int64_t DM = M2 - M1, DN = N2 - N1;
    const int64_t Last = std::min<int64_t>(M2, (Steep ? Image_.height() : Image_.width()) - 1);
    for (int64_t M = std::max<int64_t>(M1, 0); M <= Last; ++M) {
        const Wide Twice = 2 * Wide(N1) * DM + Wide(2 * (M - M1) + (DN > 0)) * DN;
        const Wide Minor = DN > 0 ? -FloorDiv(-Twice, 2 * Wide(DM)) - 1 : FloorDiv(Twice, 2 * Wide(DM));
        if (Minor < 0 || Minor >= (Steep ? Image_.width() : Image_.height())) continue;
        if (Steep)
            Plot(static_cast<int64_t>(Minor), M);
        else
            Plot(M, static_cast<int64_t>(Minor));
    }
}

}  // namespace rotate3d
