/*
 * Scales the design-time layout to the screen in use and fits the window to it. A reported dpi is
 * first brought into the supported range and gives the font height. The text height measured for
 * that font, against the design font height, then scales the controls and the client size. All the
 * scaling goes through one rounding division, so equal edges stay equal.
 */
#include "Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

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

// Rounds to nearest, halves away from zero: -5 * 1 / 2 gives (5 + 1) / 2 = 3, then -3. The product
// is taken in 64 bits so it cannot overflow; the denominator must not be zero.
int32_t MulDiv(int32_t N, int32_t Numerator, int32_t Denominator) {
    const int64_t P = static_cast<int64_t>(N) * Numerator;
    const int64_t Half = std::llabs(Denominator) / 2;
    const bool Negative = (P < 0) != (Denominator < 0);
    const int64_t Q = (std::llabs(P) + Half) / std::llabs(Denominator);
    return static_cast<int32_t>(Negative ? -Q : Q);
}

TScreenDpi ScreenPixelsPerInch(double Reported) {
    // The negated test also takes NaN to 96.
    if (!(Reported > 0)) return {DesignPixelsPerInch, false};
    // The half-unit margins match lround, which takes halves away from zero: the minimum less 0.5
    // still rounds into range, while the maximum plus 0.5 would round past it, hence >= on the
    // next line.
    if (Reported < MinPixelsPerInch - 0.5) return {MinPixelsPerInch, true};
    if (Reported >= MaxPixelsPerInch + 0.5) return {MaxPixelsPerInch, true};
    return {static_cast<int32_t>(std::lround(Reported)), false};
}

std::string DpiTakenInMessage(double Reported, int32_t Used) {
    std::ostringstream Text;
    Text << "rotate3d: the screen's " << Reported << " dpi is beyond " << MinPixelsPerInch << " to " << MaxPixelsPerInch
         << "; the window is laid out at " << Used << " dpi";
    return Text.str();
}

int32_t ScaledFontHeight(int32_t Height, int32_t PixelsPerInch) {
    return PixelsPerInch == DesignPixelsPerInch ? Height : MulDiv(Height, PixelsPerInch, DesignPixelsPerInch);
}

TBounds ScaleBounds(const TBounds& B, int32_t TextHeight) {
    if (TextHeight == DesignFontHeight) return B;
    const int32_t Left = MulDiv(B.Left, TextHeight, DesignFontHeight);
    const int32_t Top = MulDiv(B.Top, TextHeight, DesignFontHeight);
    // The far edges are scaled and the size taken from them, so touching controls still touch. At
    // 3 to 2, left 1 and width 1 give edges 2 and 3, width 1; scaling the width alone would give 2
    // and overlap the neighbour at 3.
    return {Left, Top, MulDiv(B.Left + B.Width, TextHeight, DesignFontHeight) - Left,
            MulDiv(B.Top + B.Height, TextHeight, DesignFontHeight) - Top};
}

TSize FittedClientSize(int32_t TextHeight, TSize Left) {
    const TBounds Scaled = ScaleBounds({0, 0, DesignClientSize.Width, DesignClientSize.Height}, TextHeight);
    return {std::max(Left.Width, Scaled.Width), std::max(Left.Height, Scaled.Height)};
}

namespace {

// Start along one axis, for Length within [Low, Low + Room).
int32_t KeptWithin(int32_t Start, int32_t Length, int32_t Low, int32_t Room) {
    const int64_t High = static_cast<int64_t>(Low) + Room;
    if (Start + static_cast<int64_t>(Length) > High) Start = static_cast<int32_t>(High - Length);
    // The low edge wins when both cannot be met. In a room of 0 to 100, start 90 and length 30
    // give 70; length 130 gives -30, brought back to 0.
    return std::max(Start, Low);
}

}  // namespace

TBounds KeptOnScreen(const TBounds& Frame, const TBounds& Available) {
    return {KeptWithin(Frame.Left, Frame.Width, Available.Left, Available.Width),
            KeptWithin(Frame.Top, Frame.Height, Available.Top, Available.Height), Frame.Width, Frame.Height};
}

}  // namespace rotate3d
