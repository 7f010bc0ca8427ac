// The windowless drawing area: a rectangle of the form's own window, which
// hands it the messages that concern it. The form's mouse messages go
// through the router, which decides whether the drawing area hears them, and
// the window system's capture follows the router's; the area's paint copies
// the back buffer into its rectangle alone, and the form's background erase
// leaves that rectangle to it.
#pragma once

#include <windows.h>

#include "Form1.h"
#include "FormEdge.h"
#include "Layout.h"
#include "MouseRouter.h"

namespace rotate3d {

class TPaintBox {
public:
    // In Form's client area, where Layout puts the controls; every call into
    // Handlers goes through Edge.
    TPaintBox(HWND Form, const TLayout& Layout, TForm1& Handlers, TFormEdge& Edge);

    // The area in the form's client pixels.
    const RECT& Bounds() const { return Bounds_; }

    // One of the form's mouse messages, WM_LBUTTONDOWN to WM_MBUTTONUP.
    void Mouse(UINT Message, WPARAM W, LPARAM L);
    // WM_CAPTURECHANGED: another window took the capture, so no release follows.
    void CaptureChanged(HWND NewOwner);
    // WM_CANCELMODE, and the error report's cancel: the form's capture ends,
    // a drag on the area with its release at (-1, -1).
    void CancelMode();

    // WM_ERASEBKGND: the form's face, all but the area, whose own paint covers it.
    void EraseAround(HDC Dc) const;
    // In the form's WM_PAINT: runs PaintBox1Paint where Dirty meets the area.
    void Paint(HDC Dc, const RECT& Dirty);
    // Paints the area at once, without erasing it; nothing while the form is hidden.
    void Repaint() const;
    // During PaintBox1Paint: the top-left Width x Height of Source onto the area.
    void BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) const;

private:
    // The form holds the window system's capture exactly while the router does.
    void FollowCapture() const;

    HWND Window_;  // the form's
    RECT Bounds_;
    TForm1& Handlers_;
    TFormEdge& Edge_;
    TMouseRouter<TForm1> Router_;
    HDC PaintDc_ = nullptr;  // during PaintBox1Paint only, origin at the area's
};

}  // namespace rotate3d
