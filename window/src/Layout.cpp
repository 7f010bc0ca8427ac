#include "Layout.h"

#include <cstdlib>

namespace rotate3d {

TLayout ScaledLayout(int32_t TextHeight) {
    TLayout Layout = DesignLayout;
    for (TControlBounds& C : Layout) C.Bounds = ScaleBounds(C.Bounds, TextHeight);
    return Layout;
}

TBounds BoundsOf(TControl Control, const TLayout& Layout) {
    for (const TControlBounds& C : Layout)
        if (C.Control == Control) return C.Bounds;
    return {};
}

int32_t MulDiv(int32_t N, int32_t Numerator, int32_t Denominator) {
    const int64_t P = static_cast<int64_t>(N) * Numerator;
    const int64_t Half = std::llabs(Denominator) / 2;
    const bool Negative = (P < 0) != (Denominator < 0);
    const int64_t Q = (std::llabs(P) + Half) / std::llabs(Denominator);
    return static_cast<int32_t>(Negative ? -Q : Q);
}

int32_t ScaledFontHeight(int32_t Height, int32_t PixelsPerInch) {
    return PixelsPerInch == DesignPixelsPerInch ? Height : MulDiv(Height, PixelsPerInch, DesignPixelsPerInch);
}

TBounds ScaleBounds(const TBounds& B, int32_t TextHeight) {
    if (TextHeight == DesignFontHeight) return B;
    const int32_t Left = MulDiv(B.Left, TextHeight, DesignFontHeight);
    const int32_t Top = MulDiv(B.Top, TextHeight, DesignFontHeight);
    return {Left, Top, MulDiv(B.Left + B.Width, TextHeight, DesignFontHeight) - Left,
            MulDiv(B.Top + B.Height, TextHeight, DesignFontHeight) - Top};
}

}  // namespace rotate3d
