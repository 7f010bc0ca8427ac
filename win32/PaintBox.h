// The windowless drawing area: a rectangle of the form's own window. Its
// paint copies the back buffer into that rectangle alone, and the form's
// background erase leaves the rectangle to it.
#pragma once

#include <windows.h>

#include "FormDriver.h"
#include "Layout.h"

namespace rotate3d {

class TPaintBox {
public:
    // In Form's client area, where Layout puts the controls; its paint runs Driver's.
    TPaintBox(HWND Form, const TLayout& Layout, TFormDriver& Driver);

    // The area in the form's client pixels.
    const RECT& Bounds() const { return Bounds_; }

    // WM_ERASEBKGND: the form's face, all but the area, whose own paint covers it.
    void EraseAround(HDC Dc) const;
    // In the form's WM_PAINT: runs the core's paint where Dirty meets the area.
    void Paint(HDC Dc, const RECT& Dirty);
    // Paints the area at once, without erasing it; nothing while the form is hidden.
    void Repaint() const;
    // During the core's paint: the top-left Width x Height of Source onto the area.
    void BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) const;

private:
    HWND Window_;  // the form's
    RECT Bounds_;
    TFormDriver& Driver_;
    HDC PaintDc_ = nullptr;  // during the core's paint only, origin at the area's
};

}  // namespace rotate3d
