#include "PaintBox.h"

#include "GdiBitmap.h"

namespace rotate3d {

TPaintBox::TPaintBox(HWND Form, const TLayout& Layout, TFormDriver& Driver) : Window_(Form), Driver_(Driver) {
    const TBounds B = BoundsOf(TControl::PaintBox1, Layout);
    Bounds_ = {B.Left, B.Top, B.Left + B.Width, B.Top + B.Height};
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
    if (!IntersectRect(&Common, &Dirty, &Bounds_)) return;
    const int Saved = SaveDC(Dc);
    IntersectClipRect(Dc, Bounds_.left, Bounds_.top, Bounds_.right, Bounds_.bottom);
    SetViewportOrgEx(Dc, Bounds_.left, Bounds_.top, nullptr);
    PaintDc_ = Dc;
    Driver_.Paint();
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
