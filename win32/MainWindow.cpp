#include "MainWindow.h"

#include <commctrl.h>

#include <stdexcept>

#include "Application.h"
#include "GdiBitmap.h"
#include "Resources.h"
#include "WideText.h"
#include "WindowProc.h"

namespace rotate3d {

namespace {

constexpr const wchar_t* ClassName = L"TForm1";

RECT ToRect(const TBounds& B) { return {B.Left, B.Top, B.Left + B.Width, B.Top + B.Height}; }

int32_t XOf(LPARAM L) { return static_cast<int16_t>(LOWORD(L)); }
int32_t YOf(LPARAM L) { return static_cast<int16_t>(HIWORD(L)); }

void ShowMessageBox(HWND Owner, const std::wstring& Title, const std::wstring& Text) {
    MessageBoxW(Owner, Text.c_str(), Title.c_str(), MB_ICONSTOP | MB_OK);
}

}  // namespace

TMainWindow::TMainWindow(HINSTANCE Instance, TMainWindowOptions Options)
    : ExecutablePath_(Options.ExecutablePath.empty() ? ModulePath() : Options.ExecutablePath),
      Options_(std::move(Options)),
      Font_(Options_.FontFace) {
    if (!Options_.ErrorBox) Options_.ErrorBox = ShowMessageBox;
    RegisterObjectClass<TMainWindow>(Instance, ClassName, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                     LoadIconW(Instance, MAKEINTRESOURCEW(IDI_ROTATE3D)));
    // The outer size binds: the client area is what frame and caption leave,
    // unless that would cut off the scaled controls.
    constexpr DWORD Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    CreateWindowExW(0, ClassName, L"", Style, FormBounds.Left, FormBounds.Top, FormBounds.Width, FormBounds.Height,
                    nullptr, nullptr, Instance, this);
    if (!Handle_) throw std::runtime_error("The window could not be created");
    RECT Client{};
    GetClientRect(Handle_, &Client);
    const TSize Fitted = FittedClientSize(Font_.TextHeight(), {Client.right, Client.bottom});
    if (Fitted != TSize{Client.right, Client.bottom}) {
        RECT Outer{0, 0, Fitted.Width, Fitted.Height};
        AdjustWindowRectEx(&Outer, Style, FALSE, 0);
        SetWindowPos(Handle_, nullptr, 0, 0, Outer.right - Outer.left, Outer.bottom - Outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(Handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font_.Handle()), FALSE);

    const auto PanelHandler = [this](TControl Sender) {
        return [this, Sender](TPanelMouse Event, int32_t X, int32_t Y, int Button) {
            OnPanelMouse(Sender, Event, X, Y, Button);
        };
    };
    try {
        const auto MakePanel = [&](TControl Panel) {
            return std::make_unique<TPanel>(Handle_, Bounds(Panel), Widen(PanelCaption(Panel)), PanelHandler(Panel));
        };
        Panel1_ = MakePanel(TControl::Panel1);
        Panel2_ = MakePanel(TControl::Panel2);
        for (const TPanel* P : {Panel1_.get(), Panel2_.get()})
            SendMessageW(P->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font_.Handle()), FALSE);
        CreateTrackBar(Bounds(TControl::TrackBar1));
    } catch (...) {
        // No destructor runs for a constructor that throws: a window left
        // behind would reach this object after it is gone. FormCreate never
        // ran, so FormDestroy does not either, and no quit message may end
        // the box that reports the failure.
        ErrorReport_.Abandon();
        Options_.QuitOnDestroy = false;
        DestroyWindow(Handle_);
        throw;
    }

    Guarded([this] { Form_.FormCreate(); });
}

TMainWindow::~TMainWindow() {
    if (Handle_) DestroyWindow(Handle_);
}

void TMainWindow::CreateTrackBar(const RECT& B) {
    const HINSTANCE Instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Handle_, GWLP_HINSTANCE));
    TrackBar_ = CreateWindowExW(
        0, TRACKBAR_CLASSW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_BOTH | TBS_AUTOTICKS | TBS_FIXEDLENGTH | TBS_ENABLESELRANGE,
        B.left, B.top, B.right - B.left, B.bottom - B.top, Handle_, nullptr, Instance, nullptr);
    if (!TrackBar_) throw std::runtime_error("The track bar could not be created");
    SendMessageW(TrackBar_, WM_SETFONT, reinterpret_cast<WPARAM>(Font_.Handle()), FALSE);
    const TTrackBarSettings& Settings = TrackBar1Settings;
    // TBM_SETRANGE packs both ends into 16-bit halves; these take the sign whole.
    SendMessageW(TrackBar_, TBM_SETRANGEMIN, FALSE, Settings.Min);
    SendMessageW(TrackBar_, TBM_SETRANGEMAX, FALSE, Settings.Max);
    SendMessageW(TrackBar_, TBM_SETPOS, FALSE, Settings.Position);
    SendMessageW(TrackBar_, TBM_SETLINESIZE, 0, Settings.LineSize);
    SendMessageW(TrackBar_, TBM_SETPAGESIZE, 0, Settings.PageSize);
    SendMessageW(TrackBar_, TBM_SETTICFREQ, Settings.Frequency, 0);
    SendMessageW(TrackBar_, TBM_SETTHUMBLENGTH, Settings.ThumbLength, 0);
    SendMessageW(TrackBar_, TBM_SETSELSTART, FALSE, Settings.SelStart);
    SendMessageW(TrackBar_, TBM_SETSELEND, TRUE, Settings.SelEnd);
    TrackBarConnected_ = true;
    SetFocus(TrackBar_);
}

HWND TMainWindow::ControlHandle(TControl Control) const {
    switch (Control) {
        case TControl::PaintBox1: return Handle_;
        case TControl::Panel1: return Panel1_ ? Panel1_->Handle() : nullptr;
        case TControl::Panel2: return Panel2_ ? Panel2_->Handle() : nullptr;
        case TControl::TrackBar1: return TrackBar_;
    }
    return nullptr;
}

RECT TMainWindow::Bounds(TControl Control) const { return ToRect(BoundsOf(Control, Font_.Layout())); }

// ---- Host services ------------------------------------------------------------

void TMainWindow::SetCaption(const std::string& Caption) { SetWindowTextW(Handle_, Widen(Caption).c_str()); }

std::unique_ptr<TBitmap> TMainWindow::CreateBitmap(int32_t Width, int32_t Height) {
    return std::make_unique<TGdiBitmap>(Width, Height);
}

TRect TMainWindow::ClientRect(TControl Control) const {
    if (Control == TControl::PaintBox1) {
        const RECT B = Bounds(Control);
        return {0, 0, B.right - B.left, B.bottom - B.top};
    }
    RECT Client{};
    GetClientRect(ControlHandle(Control), &Client);
    return {Client.left, Client.top, Client.right, Client.bottom};
}

TPoint TMainWindow::ClientOrigin(TControl Control) const {
    POINT Origin{0, 0};
    if (Control == TControl::PaintBox1) {
        const RECT B = Bounds(Control);
        Origin = {B.left, B.top};
    }
    ClientToScreen(ControlHandle(Control), &Origin);
    return {Origin.x, Origin.y};
}

void TMainWindow::RepaintPaintBox() {
    if (!Handle_ || !IsWindowVisible(Handle_)) return;
    const RECT Area = Bounds(TControl::PaintBox1);
    // No erase: the paint covers every pixel of the area.
    InvalidateRect(Handle_, &Area, FALSE);
    UpdateWindow(Handle_);
}

void TMainWindow::BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) {
    if (!PaintDc_) return;
    ::BitBlt(PaintDc_, 0, 0, Width, Height, static_cast<const TGdiBitmap&>(Source).Dc(), 0, 0, SRCCOPY);
}

int32_t TMainWindow::TrackBarPosition() const {
    return static_cast<int32_t>(SendMessageW(TrackBar_, TBM_GETPOS, 0, 0));
}

void TMainWindow::ClipCursor(const TRect* Rect) { ErrorReport_.ClipCursor(Rect); }

// ---- Messages -----------------------------------------------------------------

LRESULT TMainWindow::Handle(UINT Message, WPARAM W, LPARAM L) {
    switch (Message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: OnMouse(Message, L); return 0;
        case WM_CAPTURECHANGED:
            // Taken away by another window: no release follows.
            if (reinterpret_cast<HWND>(L) != Handle_) Capture_ = TCapture::None;
            return 0;
        case WM_CANCELMODE: OnCancelMode(); return DefWindowProcW(Handle_, Message, W, L);
        case WM_HSCROLL:
            // Every notification counts as a change, one that leaves the position as well.
            if (TrackBarConnected_ && reinterpret_cast<HWND>(L) == TrackBar_ && TrackBar_)
                Guarded([this] { Form_.TrackBar1Change(); });
            return 0;
        case WM_SETFOCUS:
            // The track bar is the one control that takes the keyboard.
            if (TrackBar_) SetFocus(TrackBar_);
            return 0;
        case WM_ERASEBKGND: EraseBackground(reinterpret_cast<HDC>(W)); return 1;
        case WM_PAINT: Paint(); return 0;
        case WM_DESTROY:
            DestroyForm();
            if (Options_.QuitOnDestroy) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            const HWND Window = Handle_;
            SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
            Handle_ = nullptr;
            TrackBar_ = nullptr;
            return DefWindowProcW(Window, Message, W, L);
        }
        default: return DefWindowProcW(Handle_, Message, W, L);
    }
}

// The drawing area has no window: the form's own mouse messages reach it when
// they fall inside it, or whatever their position while it holds the capture.
void TMainWindow::OnMouse(UINT Message, LPARAM L) {
    const RECT Area = Bounds(TControl::PaintBox1);
    const POINT At{XOf(L), YOf(L)};
    const bool Over = PtInRect(&Area, At);
    const TPoint Local{At.x - Area.left, At.y - Area.top};
    const auto ToPaintBox = [&](TCapture Held) { return Held == TCapture::None ? Over : Held == TCapture::PaintBox; };

    switch (Message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // Only the left button captures, as on every Windows control.
            if (Message == WM_LBUTTONDOWN && Capture_ == TCapture::None) {
                Capture_ = Over ? TCapture::PaintBox : TCapture::Face;
                SetCapture(Handle_);
            }
            if (ToPaintBox(Capture_)) Guarded([&] { Form_.PaintBox1MouseDown(Local.X, Local.Y); });
            break;
        case WM_MOUSEMOVE:
            if (ToPaintBox(Capture_)) Guarded([&] { Form_.PaintBox1MouseMove(Local.X, Local.Y); });
            break;
        default: {
            const TCapture Held = Capture_;
            // Let go before the handler runs, so an error in it leaves no capture.
            if (Message == WM_LBUTTONUP && Held != TCapture::None) {
                Capture_ = TCapture::None;
                ReleaseCapture();
            }
            if (ToPaintBox(Held)) Guarded([&] { Form_.PaintBox1MouseUp(Local.X, Local.Y); });
            break;
        }
    }
}

void TMainWindow::OnPanelMouse(TControl Sender, TPanelMouse Event, int32_t X, int32_t Y, int Button) {
    POINT At{X, Y};
    ClientToScreen(ControlHandle(Sender), &At);
    if (ErrorReport_.IsRestoreMove(Event == TPanelMouse::Move, {At.x, At.y})) return;
    if (Event == TPanelMouse::Down) ErrorReport_.PanelPressed(Sender, Button);
    Guarded([&] {
        switch (Event) {
            case TPanelMouse::Down: Form_.Panel1MouseDown(Sender, X, Y); break;
            case TPanelMouse::Move: Form_.Panel1MouseMove(Sender, X, Y); break;
            case TPanelMouse::Up: Form_.Panel1MouseUp(Sender, X, Y); break;
        }
    });
}

// The error report's first step, and whatever else cancels modes (a window
// disabled under the drag): a drag on the drawing area ends with a left
// release at (-1, -1) in its pixels.
void TMainWindow::OnCancelMode() {
    const TCapture Held = Capture_;
    Capture_ = TCapture::None;
    if (Held == TCapture::None) return;
    if (GetCapture() == Handle_) ReleaseCapture();
    if (Held != TCapture::PaintBox) return;
    if (!CancellingForReport_) {
        Guarded([this] { Form_.PaintBox1MouseUp(-1, -1); });
        return;
    }
    // That handler has no geometry and cannot fail; should it ever, the
    // report under way is already the answer, so nothing is reported twice.
    try {
        if (!ErrorReport_.FormDestroyed()) Form_.PaintBox1MouseUp(-1, -1);
    } catch (...) {
    }
}

void TMainWindow::EraseBackground(HDC Dc) {
    RECT Client;
    GetClientRect(Handle_, &Client);
    const RECT Area = Bounds(TControl::PaintBox1);
    // The drawing area is opaque: its own paint covers it, so no face colour
    // flashes there first.
    const int Saved = SaveDC(Dc);
    ExcludeClipRect(Dc, Area.left, Area.top, Area.right, Area.bottom);
    FillRect(Dc, &Client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(Dc, Saved);
}

void TMainWindow::Paint() {
    PAINTSTRUCT Paint;
    const HDC Dc = BeginPaint(Handle_, &Paint);
    const RECT Area = Bounds(TControl::PaintBox1);
    RECT Common;
    // With no back buffer (it could not be made) there is nothing to copy.
    if (Form_.Bitmap() && IntersectRect(&Common, &Paint.rcPaint, &Area)) {
        const int Saved = SaveDC(Dc);
        IntersectClipRect(Dc, Area.left, Area.top, Area.right, Area.bottom);
        SetViewportOrgEx(Dc, Area.left, Area.top, nullptr);
        PaintDc_ = Dc;
        Guarded([this] { Form_.PaintBox1Paint(); });
        PaintDc_ = nullptr;
        RestoreDC(Dc, Saved);
    }
    EndPaint(Handle_, &Paint);
}

void TMainWindow::DestroyForm() { ErrorReport_.FormDestroy(); }

// ---- The error report ---------------------------------------------------------

void TMainWindow::CancelCapture() {
    CancellingForReport_ = true;
    if (const HWND Captured = GetCapture()) SendMessageW(Captured, WM_CANCELMODE, 0, 0);
    CancellingForReport_ = false;
}

void TMainWindow::ShowErrorBox(const std::string& Text) {
    Options_.ErrorBox(Handle_, Widen(ApplicationTitle(ExecutablePath_, LowerCase)), Widen(Text));
}

void TMainWindow::Confine(const TRect& Rect) {
    const RECT Clip{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    ::ClipCursor(&Clip);
}

TPoint TMainWindow::FormOrigin() const {
    POINT Origin{0, 0};
    ClientToScreen(Handle_, &Origin);
    return {Origin.x, Origin.y};
}

std::optional<TPoint> TMainWindow::PointerPos() const {
    POINT At;
    if (!GetCursorPos(&At)) return std::nullopt;
    return TPoint{At.x, At.y};
}

// As of the messages retrieved so far: the box has not yet taken any.
bool TMainWindow::ButtonHeld(int Button) const { return GetKeyState(Button) < 0; }

// The box's own loop takes the release (the form and the panels are disabled
// under it) and tells nobody where; the button's state now is the
// hardware's, whose left and right are the user's swapped where they are.
TButtonAfterBox TMainWindow::ButtonAfterBox(int Button) const {
    int Physical = Button;
    if (GetSystemMetrics(SM_SWAPBUTTON) && (Button == VK_LBUTTON || Button == VK_RBUTTON))
        Physical = Button == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON;
    return {(GetAsyncKeyState(Physical) & 0x8000) != 0, std::nullopt};
}

}  // namespace rotate3d
