// The back buffer's drawing surface, as the window logic sees it. A front end
// implements it on its own toolkit (a QImage, a DIB section).
#pragma once

#include <cstdint>

#include "iRotate.h"

namespace rotate3d {

using iRotate::TPoint;
using iRotate::TPointArray;
using iRotate::TRect;

struct TColor {
    uint8_t R;
    uint8_t G;
    uint8_t B;
    friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clBlue{0, 0, 255};

enum class TBrushStyle { bsSolid, bsDiagCross };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

// The pen is fixed: black, one pixel, solid, plain copy. Areas given by a
// TRect run from Left to Right - 1 and from Top to Bottom - 1.
class TCanvas : public iRotate::TPolyCanvas {
public:
    // The handlers set this; every operation reads it.
    TBrush Brush;

    // Fills R's area with the brush.
    virtual void FillRect(const TRect& R) = 0;
    // A one-pixel pen outline along the border of R's area, the inside filled
    // with the brush. A diagonal cross-hatch paints only its lines.
    virtual void Rectangle(const TRect& R) = 0;
    // A one-pixel border of R's area in the brush colour, nothing inside.
    virtual void FrameRect(const TRect& R) = 0;

    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { Rectangle(TRect{X1, Y1, X2, Y2}); }
};

// An off-screen 24-bit picture with its canvas; white when created.
class TBitmap {
public:
    virtual ~TBitmap() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual TCanvas& Canvas() = 0;
};

}  // namespace rotate3d
