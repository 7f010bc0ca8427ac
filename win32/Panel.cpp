#include "Panel.h"

#include <stdexcept>

#include "WindowProc.h"

namespace rotate3d {

namespace {

constexpr const wchar_t* ClassName = L"TPanel";

// Mouse positions are signed: under a capture they run outside the panel.
int32_t XOf(LPARAM L) { return static_cast<int16_t>(LOWORD(L)); }
int32_t YOf(LPARAM L) { return static_cast<int16_t>(HIWORD(L)); }

}  // namespace

TPanel::TPanel(HWND Parent, const RECT& Bounds, std::wstring Caption, TPanelMouseHandler OnMouse)
    : Caption_(std::move(Caption)), OnMouse_(std::move(OnMouse)) {
    const HINSTANCE Instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Parent, GWLP_HINSTANCE));
    // No background brush: WM_PAINT covers every pixel.
    RegisterObjectClass<TPanel>(Instance, ClassName, nullptr);
    Handle_ = CreateWindowExW(0, ClassName, Caption_.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, Bounds.left,
                              Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top, Parent, nullptr,
                              Instance, this);
    if (!Handle_) throw std::runtime_error("A panel could not be created");
}

TPanel::~TPanel() {
    if (Handle_) {
        SetWindowLongPtrW(Handle_, GWLP_USERDATA, 0);
        DestroyWindow(Handle_);
    }
}

LRESULT TPanel::Handle(UINT Message, WPARAM W, LPARAM L) {
    switch (Message) {
        case WM_LBUTTONDOWN:
            SetCapture(Handle_);
            OnMouse_(TPanelMouse::Down, XOf(L), YOf(L), VK_LBUTTON);
            return 0;
        case WM_RBUTTONDOWN: OnMouse_(TPanelMouse::Down, XOf(L), YOf(L), VK_RBUTTON); return 0;
        case WM_MBUTTONDOWN: OnMouse_(TPanelMouse::Down, XOf(L), YOf(L), VK_MBUTTON); return 0;
        case WM_MOUSEMOVE: OnMouse_(TPanelMouse::Move, XOf(L), YOf(L), 0); return 0;
        case WM_LBUTTONUP:
            // Let go before the handler runs, so an error in it leaves no capture.
            if (GetCapture() == Handle_) ReleaseCapture();
            [[fallthrough]];
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: OnMouse_(TPanelMouse::Up, XOf(L), YOf(L), 0); return 0;
        case WM_CANCELMODE:
            // The error report: the panel only loses the capture, no release.
            if (GetCapture() == Handle_) ReleaseCapture();
            return 0;
        case WM_SETFONT:
            Font_ = reinterpret_cast<HFONT>(W);
            if (LOWORD(L)) InvalidateRect(Handle_, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(Font_);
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
    EndPaint(Handle_, &Paint);
}

}  // namespace rotate3d
