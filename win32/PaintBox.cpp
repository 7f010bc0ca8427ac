/*
 * Turns a form's mouse, capture and paint messages into router and handler calls for an area
 * without a window of its own. Mouse input passes through the edge to the router, after which the
 * system capture is matched to the router's. Paint lends its device context through PaintDc_ while
 * the handler runs, and BitBlt draws into that context.
 */
#include "PaintBox.h"

#include "GdiBitmap.h"

namespace rotate3d {

namespace {

// Mouse positions are signed: under a capture they run outside the window.
int32_t XOf(LPARAM L) { return static_cast<int16_t>(LOWORD(L)); }
// A y of -1 arrives as the word 65535; the cast turns it back into -1.
int32_t YOf(LPARAM L) { return static_cast<int16_t>(HIWORD(L)); }

TMouseButtons HeldOf(WPARAM W) {
    TMouseButtons Held = 0;
    if (W & MK_LBUTTON) Held |= ButtonBit(TMouseButton::Left);
    if (W & MK_RBUTTON) Held |= ButtonBit(TMouseButton::Right);
    if (W & MK_MBUTTON) Held |= ButtonBit(TMouseButton::Middle);
    return Held;
}

}  // namespace

TPaintBox::TPaintBox(HWND Form, const TLayout& Layout, TForm1& Handlers, TFormEdge& Edge)
    : Window_(Form), Handlers_(Handlers), Edge_(Edge), Router_(Handlers) {
    for (const TControlBounds& C : Layout) Router_.SetBounds(C.Control, C.Bounds);
    const TBounds B = BoundsOf(TControl::PaintBox1, Layout);
    // Right and bottom are exclusive, as Win32 rectangles expect: left 10 and width 100 give right
    // 110.
    Bounds_ = {B.Left, B.Top, B.Left + B.Width, B.Top + B.Height};
}

void TPaintBox::Mouse(UINT Message, WPARAM W, LPARAM L) {
    const TPoint At{XOf(L), YOf(L)};
    POINT OnScreen{At.X, At.Y};
    ClientToScreen(Window_, &OnScreen);
    // The edge gets the position on the screen, the router the one in the client area.
    Edge_.MouseEvent(Message == WM_MOUSEMOVE, {OnScreen.x, OnScreen.y}, [&] {
        switch (Message) {
            case WM_LBUTTONDOWN: Router_.Press(TMouseButton::Left, At); break;
            case WM_RBUTTONDOWN: Router_.Press(TMouseButton::Right, At); break;
            case WM_MBUTTONDOWN: Router_.Press(TMouseButton::Middle, At); break;
            case WM_LBUTTONUP: Router_.Release(TMouseButton::Left, At); break;
            case WM_RBUTTONUP: Router_.Release(TMouseButton::Right, At); break;
            case WM_MBUTTONUP: Router_.Release(TMouseButton::Middle, At); break;
            default: Router_.Move(HeldOf(W), At); break;
        }
    });
    // Runs after the event, since a press or release can change whether the router holds the
    // capture.
    FollowCapture();
}

void TPaintBox::CaptureChanged(HWND NewOwner) {
    // A null owner, as after ReleaseCapture, counts as a loss too.
    if (NewOwner != Window_) Router_.CaptureLost();
}

void TPaintBox::CancelMode() {
    Edge_.Guarded([this] { Router_.CancelCapture(); });
    FollowCapture();
}

void TPaintBox::FollowCapture() const {
    // Acting just on a difference leaves a capture held by another window, such as a panel, alone.
    const bool Holds = GetCapture() == Window_;
    if (Router_.Capture() && !Holds)
        SetCapture(Window_);
    else if (!Router_.Capture() && Holds)
        ReleaseCapture();
}

void TPaintBox::EraseAround(HDC Dc) const {
    RECT Client;
    GetClientRect(Window_, &Client);
    // The drawing area is opaque: its own paint covers it, so no face colour
    // flashes there first.
    const int Saved = SaveDC(Dc);
    ExcludeClipRect(Dc, Bounds_.left, Bounds_.top, Bounds_.right, Bounds_.bottom);
    FillRect(Dc, &Client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(Dc, Saved);
}

void TPaintBox::Paint(HDC Dc, const RECT& Dirty) {
    RECT Common;
    // With no back buffer (it could not be made) there is nothing to copy.
    if (!Handlers_.Bitmap() || !IntersectRect(&Common, &Dirty, &Bounds_)) return;
    const int Saved = SaveDC(Dc);
    // Clip before moving the origin: clip coordinates are logical, so with the area at left 10 the
    // same numbers would afterwards start at 20.
    IntersectClipRect(Dc, Bounds_.left, Bounds_.top, Bounds_.right, Bounds_.bottom);
    SetViewportOrgEx(Dc, Bounds_.left, Bounds_.top, nullptr);
    PaintDc_ = Dc;
    Edge_.Guarded([this] { Handlers_.PaintBox1Paint(); });
    // From here on BitBlt does nothing, so no drawing reaches a context whose paint is over.
    PaintDc_ = nullptr;
    RestoreDC(Dc, Saved);
}

void TPaintBox::Repaint() const {
    if (!IsWindowVisible(Window_)) return;
    // No erase: the paint covers every pixel of the area.
    InvalidateRect(Window_, &Bounds_, FALSE);
    // Sends the pending WM_PAINT directly, without waiting for the message loop.
    UpdateWindow(Window_);
}

void TPaintBox::BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) const {
    // The target (0, 0) is the area's corner, thanks to the origin Paint set. Source must be a
    // TGdiBitmap, as the cast does not check it.
    if (!PaintDc_) return;
    ::BitBlt(PaintDc_, 0, 0, Width, Height, static_cast<const TGdiBitmap&>(Source).Dc(), 0, 0, SRCCOPY);
}

}  // namespace rotate3d
