#include "MainWindow.h"

#include <commctrl.h>

#include <stdexcept>

#include "Accessible.h"
#include "ControlKeys.h"
#include "FormAccessible.h"
#include "GdiBitmap.h"
#include "Resources.h"
#include "WideText.h"
#include "WindowProc.h"

namespace rotate3d {

namespace {

constexpr const wchar_t* ClassName = L"TForm1";

RECT ToRect(const TBounds& B) { return {B.Left, B.Top, B.Left + B.Width, B.Top + B.Height}; }

// A screen too small for the window at its design place would cut off its
// right or lower part, the caption's buttons with it.
void KeepOnScreen(HWND Window) {
    RECT Frame{};
    GetWindowRect(Window, &Frame);
    MONITORINFO Monitor{};
    Monitor.cbSize = sizeof(Monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &Monitor)) return;
    const RECT& Work = Monitor.rcWork;
    const TBounds Kept = KeptOnScreen({Frame.left, Frame.top, Frame.right - Frame.left, Frame.bottom - Frame.top},
                                      {Work.left, Work.top, Work.right - Work.left, Work.bottom - Work.top});
    if (Kept.Left != Frame.left || Kept.Top != Frame.top)
        SetWindowPos(Window, nullptr, Kept.Left, Kept.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowMessageBox(HWND Owner, const std::wstring& Title, const std::wstring& Text) {
    MessageBoxW(Owner, Text.c_str(), Title.c_str(), MB_ICONSTOP | MB_OK);
}

// Mouse positions are signed: under a capture they run outside the window.
TPoint PointOf(LPARAM L) { return {static_cast<int16_t>(LOWORD(L)), static_cast<int16_t>(HIWORD(L))}; }

TMouseButtons HeldOf(WPARAM W) {
    TMouseButtons Held = 0;
    if (W & MK_LBUTTON) Held |= ButtonBit(TMouseButton::Left);
    if (W & MK_RBUTTON) Held |= ButtonBit(TMouseButton::Right);
    if (W & MK_MBUTTON) Held |= ButtonBit(TMouseButton::Middle);
    return Held;
}

TMouseButton ButtonOf(UINT Message) {
    switch (Message) {
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: return TMouseButton::Right;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: return TMouseButton::Middle;
        default: return TMouseButton::Left;
    }
}

int VirtualKeyOf(TMouseButton Button) {
    switch (Button) {
        case TMouseButton::Left: return VK_LBUTTON;
        case TMouseButton::Right: return VK_RBUTTON;
        case TMouseButton::Middle: return VK_MBUTTON;
    }
    return VK_LBUTTON;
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
    KeepOnScreen(Handle_);
    SendMessageW(Handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font_.Handle()), FALSE);
    Driver_.Place(Font_.Layout());
    PaintBox_ = std::make_unique<TPaintBox>(Handle_, Font_.Layout(), Driver_);
    Accessibility_ = std::make_unique<TFormAccessibility>(Handle_, Widen(AccessibleText(TControl::PaintBox1).Name));
    Accessibility_->SetArea(PaintBox_->Bounds());

    try {
        const auto MakePanel = [&](TControl Panel) {
            return std::make_unique<TPanel>(Handle_, Bounds(Panel), Widen(PanelCaption(Panel)));
        };
        Panel1_ = MakePanel(TControl::Panel1);
        Panel2_ = MakePanel(TControl::Panel2);
        for (const TPanel* P : {Panel1_.get(), Panel2_.get()})
            SendMessageW(P->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font_.Handle()), FALSE);
        CreateTrackBar(Bounds(TControl::TrackBar1));
        // The drawing area has no window of its own to describe.
        for (const TControl C : {TControl::Panel1, TControl::Panel2, TControl::TrackBar1})
            Describe(ControlHandle(C), AccessibleText(C));
    } catch (...) {
        // No destructor runs for a constructor that throws: a window left
        // behind would reach this object after it is gone. FormCreate never
        // ran, so FormDestroy does not either, and no quit message may end
        // the box that reports the failure.
        Driver_.Abandon();
        Options_.QuitOnDestroy = false;
        DestroyWindow(Handle_);
        throw;
    }

    Driver_.Create();
}

TMainWindow::~TMainWindow() {
    if (Handle_) DestroyWindow(Handle_);
}

void TMainWindow::CreateTrackBar(const RECT& B) {
    const HINSTANCE Instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Handle_, GWLP_HINSTANCE));
    // Its window text is the name screen readers give it; it shows nowhere.
    TrackBar_ = CreateWindowExW(
        0, TRACKBAR_CLASSW, Widen(AccessibleText(TControl::TrackBar1).Name).c_str(),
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
    Focus_ = TrackBar_;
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

// ---- Services -----------------------------------------------------------------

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
    if (Handle_ && PaintBox_) PaintBox_->Repaint();
}

void TMainWindow::BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) {
    if (PaintBox_) PaintBox_->BitBlt(Width, Height, Source);
}

int32_t TMainWindow::TrackBarPosition() const {
    return static_cast<int32_t>(SendMessageW(TrackBar_, TBM_GETPOS, 0, 0));
}

// ---- Messages -----------------------------------------------------------------

LRESULT TMainWindow::Handle(UINT Message, WPARAM W, LPARAM L) {
    switch (Message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: Mouse(Message, W, L); return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(L) != Handle_) Driver_.CaptureLost();
            return 0;
        case WM_CANCELMODE: Driver_.CancelCapture(); return DefWindowProcW(Handle_, Message, W, L);
        case WM_HSCROLL:
            if (TrackBar_ && reinterpret_cast<HWND>(L) == TrackBar_) Driver_.SliderChanged();
            return 0;
        case WM_GETOBJECT:
            if (const LRESULT Object = Accessibility_ ? Accessibility_->ObjectFor(W, L) : 0) return Object;
            return DefWindowProcW(Handle_, Message, W, L);
        case WM_ACTIVATE:
            // The control that had the keyboard gets it back on the way in.
            if (LOWORD(W) == WA_INACTIVE) {
                const HWND Had = GetFocus();
                if (Had == Handle_ || (Had && IsChild(Handle_, Had))) Focus_ = Had;
                return 0;
            }
            return DefWindowProcW(Handle_, Message, W, L);
        case WM_SETFOCUS:
            // The form's own focus is the drawing area's; else the control's.
            if (Focus_ && Focus_ != Handle_ && IsWindow(Focus_))
                SetFocus(Focus_);
            else if (PaintBox_)
                InvalidateAroundArea();
            return 0;
        case WM_KILLFOCUS:
            if (!PaintBox_) return 0;
            InvalidateAroundArea();
            // Not for a box: the keyboard comes back after it.
            if (const HWND To = reinterpret_cast<HWND>(W); To && IsChild(Handle_, To))
                Driver_.FocusLost(TControl::PaintBox1);
            return 0;
        case WM_KEYDOWN:
            if (OnKey(W)) return 0;
            return DefWindowProcW(Handle_, Message, W, L);
        case WM_ERASEBKGND:
            if (!PaintBox_) return DefWindowProcW(Handle_, Message, W, L);
            PaintBox_->EraseAround(reinterpret_cast<HDC>(W));
            return 1;
        case WM_PAINT: Paint(); return 0;
        case WM_DESTROY:
            Driver_.Destroy();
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

// The form's own messages and the panels', which they hand on in the form's pixels.
void TMainWindow::Mouse(UINT Message, WPARAM W, LPARAM L) {
    const TPoint At = PointOf(L);
    POINT OnScreen{At.X, At.Y};
    ClientToScreen(Handle_, &OnScreen);
    const TMouseEvent Event{
        ButtonOf(Message), HeldOf(W), At, {OnScreen.x, OnScreen.y}, static_cast<uint64_t>(GetMessageTime())};
    switch (Message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: Driver_.Press(Event); break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: Driver_.Release(Event); break;
        default: Driver_.Move(Event); break;
    }
}

void TMainWindow::Paint() {
    PAINTSTRUCT Paint;
    const HDC Dc = BeginPaint(Handle_, &Paint);
    if (PaintBox_) PaintBox_->Paint(Dc, Paint.rcPaint);
    if (PaintBox_ && GetFocus() == Handle_) {
        const TKeyboardPointer& Pointer = Driver_.KeyboardPointer();
        PaintFocusedArea(Dc, PaintBox_->Bounds(), Pointer.At(), Pointer.Pressed());
    }
    EndPaint(Handle_, &Paint);
}

// Screen readers hear of the change (EVENT_OBJECT_DESCRIPTIONCHANGE).
void TMainWindow::DescribePicture(const std::string& Description) {
    if (Accessibility_) Accessibility_->SetDescription(Widen(Description));
}

void TMainWindow::InvalidateAroundArea() {
    const RECT Around = AroundArea(PaintBox_->Bounds());
    InvalidateRect(Handle_, &Around, TRUE);
}

// ---- The keyboard -------------------------------------------------------------

// A key on the drawing area (the form's own focus) or on a panel, which hands its keys on.
bool TMainWindow::OnKey(WPARAM VirtualKey) {
    const std::optional<TKey> Key = KeyOf(VirtualKey);
    const HWND Focus = GetFocus();
    const std::optional<TControl> Control = Focus == Handle_                        ? TControl::PaintBox1
                                            : Panel1_ && Focus == Panel1_->Handle() ? TControl::Panel1
                                            : Panel2_ && Focus == Panel2_->Handle() ? std::optional(TControl::Panel2)
                                                                                    : std::nullopt;
    if (!Key || !Control || !Driver_.Key(*Control, *Key, ShiftHeld())) return false;
    if (*Control == TControl::PaintBox1 && Handle_) InvalidateAroundArea();
    return true;
}

// Tab and Shift+Tab go round the drawing area, XY, XZ and the slider; no
// dialog manager does it for a plain window.
bool TMainWindow::PreTranslate(const MSG& Message) {
    if (Message.message != WM_KEYDOWN || Message.wParam != VK_TAB || !Handle_ || !PaintBox_) return false;
    if (Message.hwnd != Handle_ && !IsChild(Handle_, Message.hwnd)) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    const HWND Order[] = {Handle_, ControlHandle(TControl::Panel1), ControlHandle(TControl::Panel2), TrackBar_};
    constexpr int Count = 4;
    const HWND Focus = GetFocus();
    int At = 0;
    while (At < Count && Order[At] != Focus) ++At;
    const int Next = At == Count ? 0 : (At + (ShiftHeld() ? Count - 1 : 1)) % Count;
    Focus_ = Order[Next];
    SetFocus(Focus_);
    return true;
}

// ---- The pointer and the error box -------------------------------------------

// The form holds the window system's capture exactly while the router does.
void TMainWindow::HoldMouseCapture(bool Hold) {
    const bool Holds = GetCapture() == Handle_;
    if (Hold && !Holds)
        SetCapture(Handle_);
    else if (!Hold && Holds)
        ReleaseCapture();
}

// The track bar ends its own drag.
void TMainWindow::EndToolkitCaptures() {
    const HWND Captured = GetCapture();
    if (Captured && Captured != Handle_) SendMessageW(Captured, WM_CANCELMODE, 0, 0);
}

void TMainWindow::ShowErrorBox(const std::string& Title, const std::string& Text) {
    const HWND Focus = GetFocus();
    Options_.ErrorBox(Handle_, Widen(Title), Widen(Text));
    // The keyboard back where it was; a system with no window manager to
    // hand it on (X under Wine) leaves it nowhere once the box has gone.
    if (!Handle_) return;
    SetForegroundWindow(Handle_);
    SetFocus(Focus && (Focus == Handle_ || IsChild(Handle_, Focus)) ? Focus : TrackBar_);
}

void TMainWindow::ConfinePointer(const TRect& Rect) {
    const RECT Clip{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    ::ClipCursor(&Clip);
}

TPoint TMainWindow::FormOrigin() const {
    POINT Origin{0, 0};
    ClientToScreen(Handle_, &Origin);
    return {Origin.x, Origin.y};
}

std::optional<TPoint> TMainWindow::PointerPosition() const {
    POINT At;
    if (!GetCursorPos(&At)) return std::nullopt;
    return TPoint{At.x, At.y};
}

// As of the messages retrieved so far: the box has not yet taken any.
bool TMainWindow::ButtonHeld(TMouseButton Button) const { return GetKeyState(VirtualKeyOf(Button)) < 0; }

// The box's own loop takes the release (the form and the panels are disabled
// under it) and tells nobody where; the button's state now is the
// hardware's, whose left and right are the user's swapped where they are.
TButtonAfterBox TMainWindow::ButtonAfterBox(TMouseButton Button) const {
    int Physical = VirtualKeyOf(Button);
    if (GetSystemMetrics(SM_SWAPBUTTON) && Button != TMouseButton::Middle)
        Physical = Button == TMouseButton::Left ? VK_RBUTTON : VK_LBUTTON;
    return {(GetAsyncKeyState(Physical) & 0x8000) != 0, std::nullopt};
}

}  // namespace rotate3d
