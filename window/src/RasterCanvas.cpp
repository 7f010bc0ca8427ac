#include "RasterCanvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "WideInteger.h"

namespace rotate3d {

namespace {

using TBytes = std::array<uint8_t, 4>;

TBytes BytesOf(TColor C, TByteOrder Order) {
    return Order == TByteOrder::RGBA ? TBytes{C.R, C.G, C.B, 255} : TBytes{C.B, C.G, C.R, 255};
}

// Qt's Qt::DiagCrossPattern from the picture's origin: both diagonals of
// every 8 x 8 tile.
bool OnHatch(int64_t X, int64_t Y) {
    const int64_t A = X & 7, B = Y & 7;
    return A == B || A == 7 - B;
}

int64_t FloorDiv(int64_t N, int64_t D) {  // D > 0
    const int64_t Q = N / D;
    return N % D < 0 ? Q - 1 : Q;
}

// A value N / D stepped by Step / D at a time, kept exactly as a quotient and
// a remainder; every step is under 2^34 and D under 2^34.
struct TStepper {
    int64_t Quotient;
    int64_t Remainder;
    int64_t Divisor;
    int64_t StepQuotient;
    int64_t StepRemainder;

    TStepper(TWide N, int64_t D, int64_t Step) : Divisor(D) {
        const TQuotient Q = FloorDivide(N, D);
        Quotient = Q.Quotient;
        Remainder = Q.Remainder;
        StepQuotient = FloorDiv(Step, D);
        StepRemainder = Step - StepQuotient * D;
    }
    void Next() {
        Quotient += StepQuotient;
        Remainder += StepRemainder;
        if (Remainder >= Divisor) Remainder -= Divisor, ++Quotient;
    }
};

}  // namespace

// An edge of a polygon over the rows on the picture whose centre line it
// crosses, with the first pixel right of it, less one.
struct TRasterCanvas::TEdge {
    int32_t Top;
    int32_t Bottom;  // past the last row
    TStepper First;
};

TRasterCanvas::TRasterCanvas(TPixels Pixels) : Pixels_(Pixels) { RunOf(clWhite); }

TRasterCanvas::~TRasterCanvas() = default;

void TRasterCanvas::RunOf(TColor Color) {
    const TBytes Bytes = BytesOf(Color, Pixels_.Order);
    for (size_t I = 0; I < Run_.size(); I += 4) std::memcpy(Run_.data() + I, Bytes.data(), 4);
    RunColor_ = Color;
}

void TRasterCanvas::Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, TColor Color, bool Hatched) {
    Left = std::max<int64_t>(Left, 0);
    Top = std::max<int64_t>(Top, 0);
    Right = std::min<int64_t>(Right, Pixels_.Width);
    Bottom = std::min<int64_t>(Bottom, Pixels_.Height);
    if (Left >= Right || Top >= Bottom) return;
    const TBytes Bytes = BytesOf(Color, Pixels_.Order);
    const size_t Length = static_cast<size_t>(Right - Left) * 4;
    if (Hatched) {
        for (int64_t Y = Top; Y < Bottom; ++Y)
            for (int64_t X = Left; X < Right; ++X)
                if (OnHatch(X, Y)) std::memcpy(Pixels_.Bits + Y * Pixels_.BytesPerLine + X * 4, Bytes.data(), 4);
        return;
    }
    if (std::all_of(Bytes.begin(), Bytes.end(), [&](uint8_t B) { return B == Bytes[0]; })) {
        // White, as every redraw's clear is: a memset a row, or one for whole rows.
        if (Left == 0 && Pixels_.BytesPerLine == Right * 4) {
            std::memset(Pixels_.Bits + Top * Pixels_.BytesPerLine, Bytes[0],
                        static_cast<size_t>(Bottom - Top) * Length);
            return;
        }
        for (int64_t Y = Top; Y < Bottom; ++Y)
            std::memset(Pixels_.Bits + Y * Pixels_.BytesPerLine + Left * 4, Bytes[0], Length);
        return;
    }
    // A few block copies a row from a row of the colour, rather than a store a pixel.
    if (Color != RunColor_) RunOf(Color);
    for (int64_t Y = Top; Y < Bottom; ++Y) {
        uint8_t* const Run = Pixels_.Bits + Y * Pixels_.BytesPerLine + Left * 4;
        for (size_t Done = 0; Done < Length; Done += Run_.size())
            std::memcpy(Run + Done, Run_.data(), std::min(Run_.size(), Length - Done));
    }
}

void TRasterCanvas::FillWithBrush(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
    Fill(Left, Top, Right, Bottom, Brush.Color, Brush.Style == TBrushStyle::bsDiagCross);
}

void TRasterCanvas::FillRect(const TRect& R) { FillWithBrush(R.Left, R.Top, R.Right, R.Bottom); }

void TRasterCanvas::Rectangle(const TRect& R) {
    // Corners in either order give the same rectangle; an empty area draws nothing.
    const int64_t L = std::min(R.Left, R.Right), Rt = std::max(R.Left, R.Right);
    const int64_t T = std::min(R.Top, R.Bottom), B = std::max(R.Top, R.Bottom);
    if (L == Rt || T == B) return;
    FillWithBrush(L + 1, T + 1, Rt - 1, B - 1);
    Fill(L, T, Rt, T + 1, clBlack, false);
    Fill(L, B - 1, Rt, B, clBlack, false);
    Fill(L, T, L + 1, B, clBlack, false);
    Fill(Rt - 1, T, Rt, B, clBlack, false);
}

void TRasterCanvas::FrameRect(const TRect& R) {
    if (R.Left >= R.Right || R.Top >= R.Bottom) return;
    const int64_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    Fill(L, T, Rt, T + 1, Brush.Color, false);
    Fill(L, B - 1, Rt, B, Brush.Color, false);
    Fill(L, T, L + 1, B, Brush.Color, false);
    Fill(Rt - 1, T, Rt, B, Brush.Color, false);
}

void TRasterCanvas::Polyline(const TPointArray& Points) {
    for (size_t I = 1; I < Points.size(); ++I) Pen(Points[I - 1], Points[I]);
}

void TRasterCanvas::Polygon(const TPointArray& Points) {
    FillEvenOdd(Points);
    for (size_t I = 0; I < Points.size(); ++I) Pen(Points[I], Points[(I + 1) % Points.size()]);
}

// Row Y's centre line, Y + 1/2, crosses the edge A-B when exactly one end
// lies at or above Y: the rows from the upper end's down to the lower end's,
// less one. The first pixel whose centre lies right of the crossing is
// floor((N - E) / D) + 1, where the crossing's X less a half is N / D, with
// N = 2 A.X DY + (2 Y + 1 - 2 A.Y) DX - DY and D = 2 DY (both negated when
// DY < 0), and E is 1 where the edge runs down to the right, for a centre on
// it counts as right of it there, as Qt's fixed point mostly has it.
void TRasterCanvas::FillEvenOdd(const TPointArray& Points) {
    const size_t N = Points.size();
    Edges_.clear();
    int32_t Top = Pixels_.Height, Bottom = 0;
    for (size_t I = 0; I < N; ++I) {
        const TPoint A = Points[I], B = Points[(I + 1) % N];
        const int64_t DX = int64_t(B.X) - A.X, DY = int64_t(B.Y) - A.Y;
        const int32_t First = std::max(std::min(A.Y, B.Y), 0), Past = std::min(std::max(A.Y, B.Y), Pixels_.Height);
        if (DY == 0 || First >= Past) continue;
        const TWide Crossing = Product(2 * int64_t(A.X), DY) + Product(2 * int64_t(First) + 1 - 2 * int64_t(A.Y), DX) +
                               Wide(-DY);
        const int64_t E = (DX > 0) == (DY > 0) && DX != 0 ? 1 : 0;
        Edges_.push_back({First, Past,
                          TStepper(DY < 0 ? -Crossing + Wide(-E) : Crossing + Wide(-E), 2 * std::abs(DY),
                                   DY < 0 ? -2 * DX : 2 * DX)});
        Top = std::min(Top, First);
        Bottom = std::max(Bottom, Past);
    }
    for (int32_t Y = Top; Y < Bottom; ++Y) {
        Crossings_.clear();
        for (TEdge& Edge : Edges_) {
            if (Y < Edge.Top || Y >= Edge.Bottom) continue;
            Crossings_.push_back(std::clamp<int64_t>(Edge.First.Quotient + 1, 0, Pixels_.Width));
            Edge.First.Next();
        }
        std::sort(Crossings_.begin(), Crossings_.end());
        for (size_t I = 0; I + 1 < Crossings_.size(); I += 2) FillWithBrush(Crossings_[I], Y, Crossings_[I + 1], Y + 1);
    }
}

// Qt's cosmetic pen for a segment with whole-pixel ends: one pixel on each
// step along the longer axis (X when the two are equal), at the other
// coordinate sampled half a step on where it grows, and then on the lower
// side of a whole value. With the steps along M from M1 to M2 and the other
// coordinate N1 + (M - M1) DN / DM, that is floor((V - C) / 2 DM), where
// V = 2 N1 DM + (2 (M - M1) + C) DN and C is 1 where DN > 0.
void TRasterCanvas::Pen(TPoint A, TPoint B) {
    const TBytes Black = BytesOf(clBlack, Pixels_.Order);
    const auto Plot = [&](int64_t X, int64_t Y) {
        std::memcpy(Pixels_.Bits + Y * Pixels_.BytesPerLine + X * 4, Black.data(), 4);
    };
    const int64_t DX = int64_t(B.X) - A.X, DY = int64_t(B.Y) - A.Y;
    if (DX == 0 && DY == 0) {
        if (A.X >= 0 && A.Y >= 0 && A.X < Pixels_.Width && A.Y < Pixels_.Height) Plot(A.X, A.Y);
        return;
    }
    const bool Steep = std::abs(DY) > std::abs(DX);
    int64_t M1 = Steep ? A.Y : A.X, N1 = Steep ? A.X : A.Y, M2 = Steep ? B.Y : B.X, N2 = Steep ? B.X : B.Y;
    if (M1 > M2) std::swap(M1, M2), std::swap(N1, N2);
    const int64_t DM = M2 - M1, DN = N2 - N1, C = DN > 0 ? 1 : 0;
    const int64_t MSize = Steep ? Pixels_.Height : Pixels_.Width, NSize = Steep ? Pixels_.Width : Pixels_.Height;
    const int64_t First = std::max<int64_t>(M1, 0), Last = std::min<int64_t>(M2, MSize - 1);
    if (First > Last) return;
    TStepper Minor(Product(2 * N1, DM) + Product(2 * (First - M1) + C, DN) + Wide(-C), 2 * DM, 2 * DN);
    for (int64_t M = First; M <= Last; ++M, Minor.Next()) {
        if (Minor.Quotient < 0 || Minor.Quotient >= NSize) continue;
        if (Steep)
            Plot(Minor.Quotient, M);
        else
            Plot(M, Minor.Quotient);
    }
}

// ---- The bitmap ---------------------------------------------------------------

TRasterBitmap::TRasterBitmap(int32_t Width, int32_t Height)
    : Width_(Width),
      Height_(Height),
      Bytes_(static_cast<size_t>(Width) * static_cast<size_t>(Height) * 4, 0xFF),
      Canvas_({Bytes_.data(), Width, Height, ptrdiff_t{Width} * 4, TByteOrder::RGBA}) {}

TColor TRasterBitmap::Pixel(int32_t X, int32_t Y) const {
    const uint8_t* P = Bytes_.data() +
                       (static_cast<size_t>(Y) * static_cast<size_t>(Width_) + static_cast<size_t>(X)) * 4;
    return {P[0], P[1], P[2]};
}

}  // namespace rotate3d
