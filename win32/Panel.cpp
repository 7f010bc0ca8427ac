#include "Panel.h"

#include <stdexcept>

#include "WindowProc.h"

namespace rotate3d {

namespace {

constexpr const wchar_t* ClassName = L"TPanel";

// Mouse positions are signed 16-bit values.
LPARAM InParent(HWND Window, LPARAM L) {
    POINT At{static_cast<int16_t>(LOWORD(L)), static_cast<int16_t>(HIWORD(L))};
    MapWindowPoints(Window, GetParent(Window), &At, 1);
    return MAKELPARAM(static_cast<WORD>(At.x), static_cast<WORD>(At.y));
}

// WM_MOUSEMOVE to WM_MBUTTONDBLCLK: the client area's moves and buttons, not the wheel.
bool IsClientMouse(UINT Message) { return Message >= WM_MOUSEMOVE && Message <= WM_MBUTTONDBLCLK; }

}  // namespace

TPanel::TPanel(HWND Parent, const RECT& Bounds, std::wstring Caption) : Caption_(std::move(Caption)) {
    const HINSTANCE Instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Parent, GWLP_HINSTANCE));
    // No background brush: WM_PAINT covers every pixel.
    RegisterObjectClass<TPanel>(Instance, ClassName, nullptr);
    Handle_ = CreateWindowExW(0, ClassName, Caption_.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP,
                              Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top, Parent,
                              nullptr, Instance, this);
    if (!Handle_) throw std::runtime_error("A panel could not be created");
}

TPanel::~TPanel() {
    if (Handle_) {
        SetWindowLongPtrW(Handle_, GWLP_USERDATA, 0);
        DestroyWindow(Handle_);
    }
}

LRESULT TPanel::Handle(UINT Message, WPARAM W, LPARAM L) {
    if (IsClientMouse(Message)) return SendMessageW(GetParent(Handle_), Message, W, InParent(Handle_, L));
    switch (Message) {
        case WM_SETFONT:
            Font_ = reinterpret_cast<HFONT>(W);
            if (LOWORD(L)) InvalidateRect(Handle_, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(Font_);
        // Its keys are the form's, as its mouse messages are.
        case WM_KEYDOWN: return SendMessageW(GetParent(Handle_), Message, W, L);
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: InvalidateRect(Handle_, nullptr, FALSE); return 0;
        case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
        case WM_PAINT: Paint(); return 0;
        case WM_NCDESTROY: {
            const HWND Window = Handle_;
            SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
            Handle_ = nullptr;
            return DefWindowProcW(Window, Message, W, L);
        }
        default: return DefWindowProcW(Handle_, Message, W, L);
    }
}

void TPanel::Paint() {
    PAINTSTRUCT Paint;
    const HDC Dc = BeginPaint(Handle_, &Paint);
    RECT Client;
    GetClientRect(Handle_, &Client);
    FillRect(Dc, &Client, GetSysColorBrush(COLOR_BTNFACE));
    // Highlight on the top and left, shadow on the bottom and right, one pixel each.
    DrawEdge(Dc, &Client, BDR_RAISEDINNER, BF_RECT);
    const HGDIOBJ OldFont = Font_ ? SelectObject(Dc, Font_) : nullptr;
    SetBkMode(Dc, TRANSPARENT);
    SetTextColor(Dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(Dc, Caption_.c_str(), static_cast<int>(Caption_.size()), &Client,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (OldFont) SelectObject(Dc, OldFont);
    if (GetFocus() == Handle_) {
        // Inside the edge, clear of the caption.
        RECT Frame = Client;
        InflateRect(&Frame, -3, -3);
        DrawFocusRect(Dc, &Frame);
    }
    EndPaint(Handle_, &Paint);
}

}  // namespace rotate3d
