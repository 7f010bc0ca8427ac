// The form on the Win32 API, driven by the window messages Windows would
// send: where the controls sit, what the track bar was set to, which window
// holds the mouse, what the error report does with the capture and the
// confinement, and what reaches the screen.
#include <gtest/gtest.h>

#include <float.h>

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Application.h"
#include "GdiBitmap.h"
#include "Layout.h"
#include "MainWindow.h"
#include "PictureDescription.h"
#include "Resources.h"
#include "WideText.h"

// RECT is Windows' own, in the global namespace, where lookup finds these.
static bool operator==(const RECT& A, const RECT& B) {
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

static std::ostream& operator<<(std::ostream& S, const RECT& R) {
    return S << "{" << R.left << "," << R.top << "," << R.right << "," << R.bottom << "}";
}

using namespace rotate3d;

namespace {

struct TReport {
    std::wstring Title;
    std::wstring Text;
    // What held while the box was up.
    HWND Capture;
    RECT Clip;
    bool Dragging;
    bool Rotating;
    TRect Rect;
};

RECT ClipNow() {
    RECT R{};
    GetClipCursor(&R);
    return R;
}

RECT WholeScreen() {
    const int X = GetSystemMetrics(SM_XVIRTUALSCREEN), Y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {X, Y, X + GetSystemMetrics(SM_CXVIRTUALSCREEN), Y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

LPARAM At(int32_t X, int32_t Y) { return MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)); }

class FormWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const INITCOMMONCONTROLSEX Controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        InitCommonControlsEx(&Controls);
    }

    std::vector<TReport> Reports;
    TMainWindow Window{GetModuleHandleW(nullptr), Options()};
    TForm1& Form = Window.Form();
    const RECT PaintBox = Window.Bounds(TControl::PaintBox1);

    ~FormWindowTest() override { ClipCursor(nullptr); }

    TMainWindowOptions Options() {
        TMainWindowOptions O;
        O.ExecutablePath = "C:\\Program Files\\DÉMO.EXE";
        O.QuitOnDestroy = false;
        O.ErrorBox = [this](HWND, const std::wstring& Title, const std::wstring& Text) {
            Reports.push_back({Title, Text, GetCapture(), ClipNow(), Form.Dragging(), Form.Rotating(), Form.Rect()});
        };
        return O;
    }

    HWND Handle(TControl C) const { return Window.ControlHandle(C); }

    // The buttons held, which Windows reports with every mouse message.
    WPARAM Held = 0;
    void Track(UINT Message) {
        switch (Message) {
            case WM_LBUTTONDOWN: Held |= MK_LBUTTON; break;
            case WM_RBUTTONDOWN: Held |= MK_RBUTTON; break;
            case WM_MBUTTONDOWN: Held |= MK_MBUTTON; break;
            case WM_LBUTTONUP: Held &= ~static_cast<WPARAM>(MK_LBUTTON); break;
            case WM_RBUTTONUP: Held &= ~static_cast<WPARAM>(MK_RBUTTON); break;
            case WM_MBUTTONUP: Held &= ~static_cast<WPARAM>(MK_MBUTTON); break;
            default: break;
        }
    }

    // A mouse message to the form at a point of its client area's.
    void ToForm(UINT Message, int32_t X, int32_t Y) {
        Track(Message);
        SendMessageW(Window.Handle(), Message, Held, At(X, Y));
    }
    // ... of the drawing area's.
    void ToPaintBox(UINT Message, int32_t X, int32_t Y) { ToForm(Message, PaintBox.left + X, PaintBox.top + Y); }
    void ToPanel(TControl Panel, UINT Message, int32_t X, int32_t Y) {
        Track(Message);
        SendMessageW(Handle(Panel), Message, Held, At(X, Y));
    }

    void Select(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
        ToPaintBox(WM_LBUTTONDOWN, X1, Y1);
        ToPaintBox(WM_MOUSEMOVE, X2, Y2);
        ToPaintBox(WM_LBUTTONUP, X2, Y2);
    }

    void Turn(TControl Panel, int32_t X, int32_t Y, int32_t DX, int32_t DY) {
        ToPanel(Panel, WM_LBUTTONDOWN, X, Y);
        ToPanel(Panel, WM_MOUSEMOVE, X + DX, Y + DY);
        ToPanel(Panel, WM_LBUTTONUP, X + DX, Y + DY);
    }

    // The slider moved to Position, as its own notification reports it.
    void Slide(int32_t Position, WORD Code = TB_THUMBPOSITION) {
        SendMessageW(Handle(TControl::TrackBar1), TBM_SETPOS, TRUE, Position);
        SendMessageW(Window.Handle(), WM_HSCROLL, MAKEWPARAM(Code, 0),
                     reinterpret_cast<LPARAM>(Handle(TControl::TrackBar1)));
    }

    const TGdiBitmap& Bitmap() const { return *static_cast<const TGdiBitmap*>(Form.Bitmap()); }

    int Count(TColor Colour) const {
        int N = 0;
        for (int32_t Y = 0; Y < Bitmap().Height(); ++Y)
            for (int32_t X = 0; X < Bitmap().Width(); ++X) N += Bitmap().Pixel(X, Y) == Colour;
        return N;
    }
    int Area() const { return Bitmap().Width() * Bitmap().Height(); }

    static RECT ClientScreenRect(HWND Control) {
        RECT R;
        GetClientRect(Control, &R);
        MapWindowPoints(Control, nullptr, reinterpret_cast<POINT*>(&R), 2);
        return R;
    }

    LRESULT TrackBar(UINT Message) const { return SendMessageW(Handle(TControl::TrackBar1), Message, 0, 0); }
};

TEST_F(FormWindowTest, StartsAtItsPlaceWithItsControlsAndAWhiteBackBuffer) {
    RecordProperty("FontFace", Narrow(Window.Font().FaceName()));
    RecordProperty("TextHeight", Window.Font().TextHeight());

    // At its place; at its outer size unless that would cut off the scaled
    // controls, whose client area then holds them with the margins scaled.
    RECT Outer, Client;
    GetWindowRect(Window.Handle(), &Outer);
    GetClientRect(Window.Handle(), &Client);
    EXPECT_EQ(Outer.left, 220);
    EXPECT_EQ(Outer.top, 103);
    if (Window.Font().TextHeight() == 12) {
        EXPECT_EQ(Outer, (RECT{220, 103, 220 + 444, 103 + 335}));
    } else {
        const TBounds Scaled = ScaleBounds({0, 0, DesignClientSize.Width, DesignClientSize.Height},
                                           Window.Font().TextHeight());
        EXPECT_EQ(Client.right, Scaled.Width);
        EXPECT_EQ(Client.bottom, Scaled.Height);
    }
    wchar_t Caption[64] = {};
    GetWindowTextW(Window.Handle(), Caption, 64);
    EXPECT_STREQ(Caption, L"DÉMO");

    for (TControl C : {TControl::Panel1, TControl::Panel2, TControl::TrackBar1}) {
        RECT R;
        GetWindowRect(Handle(C), &R);
        MapWindowPoints(nullptr, Window.Handle(), reinterpret_cast<POINT*>(&R), 2);
        EXPECT_EQ(R, Window.Bounds(C)) << static_cast<int>(C);
    }
    wchar_t Text[8] = {};
    GetWindowTextW(Handle(TControl::Panel1), Text, 8);
    EXPECT_STREQ(Text, L"XY");
    GetWindowTextW(Handle(TControl::Panel2), Text, 8);
    EXPECT_STREQ(Text, L"XZ");

    // Setting the slider's start position raised no change: nothing drawn.
    EXPECT_EQ(Bitmap().Width(), PaintBox.right - PaintBox.left);
    EXPECT_EQ(Bitmap().Height(), PaintBox.bottom - PaintBox.top);
    EXPECT_EQ(Count(clWhite), Area());
    EXPECT_TRUE(Reports.empty());
}

// The window's class icon is the program's own, from the module's resources
// (this test program carries the exe's), at the system's icon size; not the
// system's default.
TEST_F(FormWindowTest, ClassIconIsTheProgramsOwn) {
    const HICON Own = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ROTATE3D));
    ASSERT_NE(Own, nullptr);
    auto* const ClassIcon = reinterpret_cast<HICON>(GetClassLongPtrW(Window.Handle(), GCLP_HICON));
    EXPECT_EQ(ClassIcon, Own);
    EXPECT_NE(ClassIcon, LoadIconW(nullptr, IDI_APPLICATION));

    ICONINFO Info{};
    ASSERT_TRUE(GetIconInfo(ClassIcon, &Info));
    BITMAP Colour{};
    GetObjectW(Info.hbmColor, sizeof(Colour), &Colour);
    EXPECT_EQ(Colour.bmWidth, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(Colour.bmHeight, GetSystemMetrics(SM_CYICON));
    DeleteObject(Info.hbmColor);
    DeleteObject(Info.hbmMask);
}

// The face's text measures its height (as MS P Gothic's does, and the face
// the test prefixes map it to): 12 pixels at 96 per inch, 18 at 144.
TEST_F(FormWindowTest, LayoutFollowsTheScreenThenTheMeasuredText) {
    const TFormFont& Font = Window.Font();
    const HDC Screen = GetDC(nullptr);
    const int32_t PixelsPerInch = GetDeviceCaps(Screen, LOGPIXELSY);
    ReleaseDC(nullptr, Screen);
    RecordProperty("PixelsPerInch", PixelsPerInch);
    ASSERT_EQ(Font.PixelsPerInch(), PixelsPerInch);

    LOGFONTW Asked{};
    GetObjectW(Font.Handle(), sizeof(Asked), &Asked);
    EXPECT_EQ(Asked.lfHeight, -::MulDiv(12, PixelsPerInch, 96));
    EXPECT_EQ(Asked.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_STREQ(Asked.lfFaceName, L"ＭＳ Ｐゴシック");
    EXPECT_EQ(Font.TextHeight(), ::MulDiv(12, PixelsPerInch, 96));

    if (PixelsPerInch == 144) {
        EXPECT_EQ(PaintBox, (RECT{12, 12, 446, 446}));
    } else if (PixelsPerInch == 96) {
        EXPECT_EQ(PaintBox, (RECT{8, 8, 297, 297}));
    }
    for (const TControlBounds& C : DesignLayout) {
        const TBounds B = ScaleBounds(C.Bounds, Font.TextHeight());
        EXPECT_EQ(Window.Bounds(C.Control), (RECT{B.Left, B.Top, B.Left + B.Width, B.Top + B.Height}));
    }
}

TEST_F(FormWindowTest, TrackBarHasItsRangeStepsTicksAndThumb) {
    EXPECT_EQ(TrackBar(TBM_GETRANGEMIN), -1000);
    EXPECT_EQ(TrackBar(TBM_GETRANGEMAX), 1000);
    EXPECT_EQ(TrackBar(TBM_GETPOS), -500);
    EXPECT_EQ(Form.Rect(), (TRect{0, 0, 1, 1}));
    EXPECT_EQ(TrackBar(TBM_GETLINESIZE), 1);
    EXPECT_EQ(TrackBar(TBM_GETPAGESIZE), 2);
    EXPECT_EQ(TrackBar(TBM_GETTHUMBLENGTH), 10);
    EXPECT_EQ(TrackBar(TBM_GETNUMTICS), 21);  // every 100, both ends included
    EXPECT_EQ(TrackBar(TBM_GETSELSTART), 0);
    EXPECT_EQ(TrackBar(TBM_GETSELEND), 0);
    const LONG_PTR Style = GetWindowLongPtrW(Handle(TControl::TrackBar1), GWL_STYLE);
    for (const LONG_PTR Bit : std::initializer_list<LONG_PTR>{TBS_BOTH, TBS_AUTOTICKS, TBS_FIXEDLENGTH, WS_TABSTOP})
        EXPECT_TRUE(Style & Bit) << Bit;
    EXPECT_FALSE(Style & TBS_VERT);
}

// Every notification redraws, also the end of a drag that left the position.
TEST_F(FormWindowTest, EverySliderNotificationRedraws) {
    Slide(-500);
    EXPECT_EQ(Bitmap().Pixel(0, 0), clBlue) << "the initial rectangle's frame, top left";
    Select(20, 20, 60, 60);
    ASSERT_EQ(Count(clBlue), 0);
    Slide(-500, TB_ENDTRACK);
    EXPECT_GT(Count(clBlue), 0);
}

TEST_F(FormWindowTest, LeftPressOnTheDrawingAreaCapturesItsMovesAndRelease) {
    ToPaintBox(WM_LBUTTONDOWN, 50, 50);
    EXPECT_EQ(GetCapture(), Window.Handle());
    ToPaintBox(WM_MOUSEMOVE, -20, 400);
    EXPECT_LT(Count(clWhite), Area()) << "the rubber band follows outside the area";
    ToPaintBox(WM_LBUTTONUP, -20, 400);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(Form.Dragging());
    EXPECT_EQ(Form.Rect(), (TRect{50, 50, -20, 400}));
}

// Windows packs a message's point in two signed 16-bit halves; under the
// capture both run negative above and left of the form.
TEST_F(FormWindowTest, ADragReleasedAboveAndLeftOfTheFormKeepsItsNegativeCorner) {
    Select(50, 50, -20, -30);
    EXPECT_EQ(Form.Rect(), (TRect{50, 50, -20, -30}));
}

// The form holds the window system's capture while the router does. When
// the system cancels modes, the drag on the drawing area ends with its
// release at (-1, -1); when another window takes the capture, no release
// follows and the form's moves go where they are again.
TEST_F(FormWindowTest, TheDrawingAreasCaptureEndsWithTheWindowSystems) {
    ToPaintBox(WM_LBUTTONDOWN, 50, 50);
    ToPaintBox(WM_MOUSEMOVE, 80, 90);
    SendMessageW(Window.Handle(), WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(Form.Dragging());
    EXPECT_EQ(Form.Rect(), (TRect{50, 50, -1, -1}));
    ToPaintBox(WM_LBUTTONUP, 80, 90);

    ToPaintBox(WM_LBUTTONDOWN, 60, 60);
    ASSERT_EQ(GetCapture(), Window.Handle());
    SetCapture(Handle(TControl::TrackBar1));
    const int White = Count(clWhite);
    ToForm(WM_MOUSEMOVE, 2, 2);  // over the face, the button still held
    EXPECT_TRUE(Form.Dragging());
    EXPECT_EQ(Count(clWhite), White) << "a move over the face reached the drawing area";
    ReleaseCapture();
    ToPaintBox(WM_LBUTTONUP, 70, 70);
    EXPECT_EQ(Form.Rect(), (TRect{60, 60, 70, 70})) << "the release over the area is an ordinary one";
}

TEST_F(FormWindowTest, RightAndMiddlePressesCaptureNothing) {
    for (auto [Down, Up] : {std::pair{WM_RBUTTONDOWN, WM_RBUTTONUP}, std::pair{WM_MBUTTONDOWN, WM_MBUTTONUP}}) {
        SCOPED_TRACE(Down);
        // A click wipes the last round's outline (it draws none of its own).
        ToPaintBox(WM_LBUTTONDOWN, 0, 0);
        ToPaintBox(WM_LBUTTONUP, 0, 0);
        ToPaintBox(Down, 50, 50);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_TRUE(Form.Dragging());
        // Over the form's face, beside the drawing area: neither reaches it.
        ToForm(WM_MOUSEMOVE, 2, 2);
        ToForm(Up, 2, 2);
        EXPECT_TRUE(Form.Dragging());
        EXPECT_EQ(Count(clWhite), Area()) << "no rubber band: no move was reported";
        ToPaintBox(Up, 70, 80);
        EXPECT_FALSE(Form.Dragging());
        EXPECT_EQ(Form.Rect(), (TRect{50, 50, 70, 80}));
    }
}

// A left press on the face captures for the face, which has no handlers:
// the drawing area hears nothing until the release.
TEST_F(FormWindowTest, LeftPressOnTheFaceKeepsTheDrawingAreaOutOfIt) {
    ToPaintBox(WM_RBUTTONDOWN, 50, 50);
    ToForm(WM_RBUTTONUP, 2, 2);
    ASSERT_TRUE(Form.Dragging());
    ToForm(WM_LBUTTONDOWN, 2, 2);
    EXPECT_EQ(GetCapture(), Window.Handle());
    ToPaintBox(WM_MOUSEMOVE, 100, 100);
    ToPaintBox(WM_LBUTTONUP, 100, 100);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(Form.Dragging());
    EXPECT_EQ(Count(clWhite), Area());
}

TEST_F(FormWindowTest, PanelPressConfinesTheCursorAndALeftOneCapturesTheMouse) {
    const HWND Panel1 = Handle(TControl::Panel1);
    ToPanel(TControl::Panel1, WM_RBUTTONDOWN, 10, 10);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(ClipNow(), ClientScreenRect(Panel1));
    ToPanel(TControl::Panel1, WM_RBUTTONUP, 10, 10);
    EXPECT_EQ(ClipNow(), WholeScreen());

    ToPanel(TControl::Panel1, WM_LBUTTONDOWN, 10, 10);
    EXPECT_EQ(GetCapture(), Window.Handle()) << "one capture, the form's, serves every control";
    EXPECT_EQ(ClipNow(), ClientScreenRect(Panel1));
    ToPanel(TControl::Panel1, WM_MOUSEMOVE, -5, 200);
    EXPECT_LT(Count(clWhite), Area());
    ToPanel(TControl::Panel1, WM_LBUTTONUP, -5, 200);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(ClipNow(), WholeScreen());
    EXPECT_EQ(Form.AngleX(), -45);
    EXPECT_EQ(Form.AngleY(), 210);  // 570 reduced
}

// The slider, which keeps the keyboard, fails with a tilted rectangle at 0.
TEST_F(FormWindowTest, ErrorDuringADragOnTheDrawingAreaEndsItAtMinusOne) {
    Select(20, 20, 60, 60);
    Turn(TControl::Panel1, 10, 10, 10, 0);
    ASSERT_EQ(Form.AngleX(), 30);
    ToPaintBox(WM_LBUTTONDOWN, 100, 100);
    Slide(0);

    ASSERT_EQ(Reports.size(), 1u);
    const TReport& R = Reports[0];
    EXPECT_EQ(R.Title, L"Démo");
    EXPECT_EQ(R.Text, L"Floating point division by zero.");
    EXPECT_EQ(R.Capture, nullptr);
    EXPECT_FALSE(R.Dragging);
    EXPECT_EQ(R.Rect, (TRect{100, 100, -1, -1}));
    EXPECT_EQ(Form.AngleX(), 0);
    // The release that follows is an ordinary one over the area.
    ToPaintBox(WM_LBUTTONUP, 120, 120);
    EXPECT_EQ(Form.Rect(), (TRect{100, 100, 120, 120}));
}

TEST_F(FormWindowTest, ErrorDuringAPanelDragFreesThePointerOnlyWhileTheBoxIsUp) {
    const HWND Panel1 = Handle(TControl::Panel1);
    Select(20, 20, 60, 60);
    Slide(0);
    ASSERT_TRUE(Reports.empty()) << "flat, nothing leaves Z = 0";
    ToPanel(TControl::Panel1, WM_LBUTTONDOWN, 10, 10);
    ToPanel(TControl::Panel1, WM_MOUSEMOVE, 20, 10);

    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Text, L"Floating point division by zero.");
    EXPECT_EQ(Reports[0].Capture, nullptr);
    EXPECT_EQ(Reports[0].Clip, WholeScreen());
    EXPECT_TRUE(Reports[0].Rotating);
    // The drag goes on, confined again, without the capture.
    EXPECT_EQ(ClipNow(), ClientScreenRect(Panel1));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(Form.Rotating());
    // The move that confining again causes, where it left the pointer, is not
    // the user's: it turns nothing and raises no second box.
    POINT Pointer;
    GetCursorPos(&Pointer);
    ScreenToClient(Window.Handle(), &Pointer);
    ToForm(WM_MOUSEMOVE, Pointer.x, Pointer.y);
    EXPECT_EQ(Reports.size(), 1u);
    ToPanel(TControl::Panel1, WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(ClipNow(), WholeScreen());
    EXPECT_FALSE(Form.Rotating());
}

// A quarter turn about X leaves the rectangle edge-on: at extended precision
// its bounds have no height, so no frame; at 53 bits a blue line shows.
TEST_F(FormWindowTest, HandlersComputeWithTheFullMantissaWhateverTheUnitWasLeftWith) {
    Select(160, 4, 121, 262);
    Turn(TControl::Panel1, 100, 5, -90, 108);
    ASSERT_EQ(Form.AngleX(), -270);
    ASSERT_EQ(Form.AngleY(), 324);
    _controlfp(_PC_53, _MCW_PC);
    Slide(-500);
    const unsigned Control = _controlfp(0, 0);
    SetUpFloatingPoint();
    EXPECT_EQ(Control & _MCW_PC, static_cast<unsigned>(_PC_64));
    EXPECT_EQ(Count(clBlue), 0);
    EXPECT_GT(Count(clBlack), 0);
}

// The erase leaves the opaque drawing area alone; its paint covers it.
TEST_F(FormWindowTest, BackgroundEraseLeavesTheDrawingArea) {
    TGdiBitmap Screen(PaintBox.right + 20, PaintBox.bottom + 20);
    Screen.Canvas().Brush = {clBlack, TBrushStyle::bsSolid};
    Screen.Canvas().FillRect({0, 0, Screen.Width(), Screen.Height()});
    SendMessageW(Window.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(Screen.Dc()), 0);
    const COLORREF Face = GetSysColor(COLOR_BTNFACE);
    const TColor FaceColour{GetRValue(Face), GetGValue(Face), GetBValue(Face)};
    EXPECT_EQ(Screen.Pixel(PaintBox.left - 1, PaintBox.top), FaceColour);
    EXPECT_EQ(Screen.Pixel(PaintBox.right, PaintBox.top), FaceColour);
    for (POINT P : {POINT{PaintBox.left, PaintBox.top}, POINT{PaintBox.right - 1, PaintBox.bottom - 1}})
        EXPECT_EQ(Screen.Pixel(P.x, P.y), clBlack) << P.x << "," << P.y;
}

// Shown, a redraw reaches the screen before the handler returns.
TEST_F(FormWindowTest, RedrawPaintsTheDrawingAreaAtOnce) {
    ShowWindow(Window.Handle(), SW_SHOW);
    UpdateWindow(Window.Handle());
    SetForegroundWindow(Window.Handle());
    EXPECT_EQ(GetFocus(), Handle(TControl::TrackBar1));

    Select(20, 20, 60, 60);
    const HDC Dc = GetDC(Window.Handle());
    EXPECT_EQ(GetPixel(Dc, PaintBox.left + 20, PaintBox.top + 20), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(Dc, PaintBox.left + 30, PaintBox.top + 30), RGB(255, 255, 255));
    Slide(-500);
    EXPECT_EQ(GetPixel(Dc, PaintBox.left + 40, PaintBox.top + 40), RGB(0, 0, 255));
    ReleaseDC(Window.Handle(), Dc);
}

int AccessViolations = 0;

LONG CALLBACK CountAccessViolation(EXCEPTION_POINTERS* Exception) {
    if (Exception->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) ++AccessViolations;
    return EXCEPTION_CONTINUE_SEARCH;
}

// Without a back buffer (one that could not be made) the drawing area is
// left unpainted, and the window goes on. A fault in WM_PAINT would not end
// the program: the system swallows it and the paint is abandoned half done,
// so the faults are counted as they happen.
TEST_F(FormWindowTest, PaintsNothingWhileThereIsNoBackBuffer) {
    ShowWindow(Window.Handle(), SW_SHOW);
    UpdateWindow(Window.Handle());
    Form.FormDestroy();
    ASSERT_EQ(Form.Bitmap(), nullptr);
    AccessViolations = 0;
    void* Watch = AddVectoredExceptionHandler(1, CountAccessViolation);
    RedrawWindow(Window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RemoveVectoredExceptionHandler(Watch);
    EXPECT_EQ(AccessViolations, 0);
    EXPECT_TRUE(Reports.empty());
}

}  // namespace

namespace {

LRESULT CALLBACK RefuseCreation(HWND Window, UINT Message, WPARAM W, LPARAM L) {
    return Message == WM_NCCREATE ? FALSE : DefWindowProcW(Window, Message, W, L);
}

BOOL CALLBACK CountFormWindows(HWND Window, LPARAM Count) {
    wchar_t Class[16] = {};
    GetClassNameW(Window, Class, 16);
    if (std::wstring(Class) == L"TForm1") ++*reinterpret_cast<int*>(Count);
    return TRUE;
}

// What a screen reader asks Windows for a control (MSAA): the name the
// window's text gives it.
std::string AccessibleName(HWND Control) {
    IAccessible* Object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&Object))))
        return "(no accessible object)";
    VARIANT Self{};
    Self.vt = VT_I4;
    Self.lVal = CHILDID_SELF;
    BSTR Name = nullptr;
    const HRESULT Got = Object->get_accName(Self, &Name);
    Object->Release();
    std::string Text = Got == S_OK && Name ? Narrow(Name) : "(no name)";
    SysFreeString(Name);
    return Text;
}

TEST_F(FormWindowTest, ScreenReadersGetThePanelsAndTheSliderByName) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    for (const TControl C : {TControl::Panel1, TControl::Panel2, TControl::TrackBar1})
        EXPECT_EQ(AccessibleName(Handle(C)), AccessibleText(C).Name);
    CoUninitialize();
}

// The drawing area has no window of its own: the form's client object holds
// it as a graphic child, named, its description the picture's state, which
// follows a new rectangle and a turn.
TEST_F(FormWindowTest, ScreenReadersGetTheDrawingAreaAsAGraphicDescribingThePicture) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    IAccessible* Client = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(Window.Handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                     reinterpret_cast<void**>(&Client))));
    VARIANT Area{};
    Area.vt = VT_I4;
    Area.lVal = DrawingAreaChild;
    const auto Text = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*Get)(VARIANT, BSTR*)) {
        BSTR Got = nullptr;
        const HRESULT Result = (Client->*Get)(Area, &Got);
        std::string Said = Result == S_OK && Got ? Narrow(Got) : "(none)";
        SysFreeString(Got);
        return Said;
    };
    VARIANT Role{};
    EXPECT_EQ(Client->get_accRole(Area, &Role), S_OK);
    EXPECT_EQ(Role.lVal, ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(Text(&IAccessible::get_accName), "Drawing area");
    EXPECT_EQ(Text(&IAccessible::get_accDescription).find(PictureDescription({0, 0, 1, 1}, 0, 0, 0, -500)), 0u)
        << Text(&IAccessible::get_accDescription);
    Select(40, 50, 200, 150);
    Turn(TControl::Panel1, 60, 60, 10, 15);
    EXPECT_EQ(Text(&IAccessible::get_accDescription).find(PictureDescription({40, 50, 200, 150}, 30, 45, 0, -500)), 0u)
        << Text(&IAccessible::get_accDescription);
    LONG Children = 0;
    EXPECT_EQ(Client->get_accChildCount(&Children), S_OK);
    EXPECT_EQ(Children, 4) << "the panels, the slider and the drawing area";
    Client->Release();
    CoUninitialize();
}

// A control that cannot be made fails the form's construction. No window of
// it may outlive the object (its next message would reach freed memory), and
// its end must post no quit, which would close the box reporting the failure
// as soon as it opened.
TEST(FormWindowCreation, AFailedControlTakesTheFormsWindowWithIt) {
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    UnregisterClassW(L"TPanel", Instance);  // an earlier test's, with no window left
    WNDCLASSEXW Refusing{};
    Refusing.cbSize = sizeof(Refusing);
    Refusing.lpfnWndProc = RefuseCreation;
    Refusing.hInstance = Instance;
    Refusing.lpszClassName = L"TPanel";
    ASSERT_TRUE(RegisterClassExW(&Refusing));

    TMainWindowOptions Options;
    Options.ExecutablePath = "C:\\DEMO.EXE";
    Options.ErrorBox = [](HWND, const std::wstring&, const std::wstring&) {};
    EXPECT_THROW(TMainWindow(Instance, Options), std::runtime_error);

    int Windows = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountFormWindows, reinterpret_cast<LPARAM>(&Windows));
    EXPECT_EQ(Windows, 0);
    MSG Quit;
    EXPECT_FALSE(PeekMessageW(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    UnregisterClassW(L"TPanel", Instance);
}

}  // namespace
