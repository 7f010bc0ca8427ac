// The user's scenarios, the same for every front end: each test starts a
// fresh server and program and reads the screen back pixel by pixel; the
// expected pictures come from the geometry library for the very angles and
// distance the input produces.
#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Confinement.h"
#include "Session.h"

namespace e2e {
namespace {

using iRotate::TPoint;
using iRotate::TRect;
using rotate3d::TControl;

// ---- Start-up -----------------------------------------------------------------

// Without a window manager the window stands where the program put it, at its
// outer size, and its caption is the executable's name.
TEST_F(Rotate3d, StartsAtItsPlaceWithCaptionAndWhiteDrawingArea) {
    EXPECT_EQ(Window_.X, rotate3d::FormBounds.Left);
    EXPECT_EQ(Window_.Y, rotate3d::FormBounds.Top);
    EXPECT_EQ(Window_.Width, rotate3d::FormBounds.Width);
    EXPECT_EQ(Window_.Height, rotate3d::FormBounds.Height);
    EXPECT_EQ(Xdo_->Name(Main_), "rotate3d");
    EXPECT_EQ(CheckWhite(LastArea_), "");
    // The window font measures its design height here, so nothing is scaled.
    EXPECT_EQ(TextHeight_, rotate3d::DesignFontHeight) << "the layout is scaled for the font's height";
    std::cout << Front_->Name() << ": client area at (" << Client_.X - Window_.X << ", " << Client_.Y - Window_.Y
              << ") in the window, font " << TextHeight_ << " pixels high\n";
}

// Window managers and task bars show the program's own icon: each one its
// window offers is the PNG made from the icon's SVG at that size.
TEST_F(Rotate3d, OffersItsOwnIconToWindowManagers) {
    const auto FileOf = [](int Size) { return ROTATE3D_ICON_DIR "/" + std::to_string(Size) + ".png"; };
    EXPECT_EQ(CheckWindowIcons(WindowIconsOnceOffered(Server_->Display(), Main_), Front_->IconSizes(), FileOf), "");
}

// Closing the main window (a window manager's close request) ends the message
// loop and the program with status 0; under the sanitizers a leak would show
// in that status.
TEST_F(Rotate3d, ClosingTheWindowEndsTheProgram) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    Drag(TControl::Panel1, {40, 60}, {50, 60});
    ASSERT_TRUE(WaitForTurn("turned", {R, 30, 0, 0}));
    ASSERT_TRUE(CloseWindow(Server_->Display(), Main_));
    const auto Deadline = Clock::now() + WaitTimeout;
    while (Clock::now() < Deadline && App_.Alive()) std::this_thread::sleep_for(50ms);
    if (App_.Alive()) ScreenshotAll("still_running");
    ASSERT_FALSE(App_.Alive()) << "still running after its window was closed";
    EXPECT_EQ(App_.HowItEnded(), "exited with status 0") << Log();
}

// ---- A screen too small for the window ------------------------------------------

// At its design place, 220 + 444 pixels wide, the window would run off a
// 640x480 screen's right edge, its caption's buttons and the panels with it:
// it is moved left until its frame fits, and stays at its design height.
class SmallScreen : public Rotate3d {
protected:
    void SetUp() override {
        ServerScreen_ = "640x480x24";
        Rotate3d::SetUp();
    }
};

TEST_F(SmallScreen, TheWindowIsMovedOnlyAsFarAsItsFrameFits) {
    TGeometry G = Window_;
    const auto Deadline = Clock::now() + 5s;
    while (G.X + G.Width > 640 && Clock::now() < Deadline) {
        std::this_thread::sleep_for(50ms);
        G = Xdo_->Geometry(Main_);
    }
    EXPECT_EQ(G.X + G.Width, 640) << "at " << G.X << "," << G.Y << ", " << G.Width << " wide";
    EXPECT_EQ(G.Y, rotate3d::FormBounds.Top);
    EXPECT_EQ(G.Width, rotate3d::FormBounds.Width);
}

// ---- Screens of other than 96 pixels per inch ----------------------------------

// The X server's Xft.dpi for the Qt program, LogPixels in the Wine prefix for
// the Windows one. The font's height is scaled by dpi / 96 and measured, the
// controls by that height over 12, in device pixels; the window stays at its
// place and its client area grows to hold them with their margins.
class ScreenDpi : public Rotate3d, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Dpi_ = GetParam();
        Rotate3d::SetUp();
    }
};

TEST_P(ScreenDpi, WindowAtItsPlaceHoldsEveryControlScaled) {
    EXPECT_EQ(Window_.X, rotate3d::FormBounds.Left);
    EXPECT_EQ(Window_.Y, rotate3d::FormBounds.Top);
    // The font measures the height it was made at: the drawing area found
    // white is the design's 289 scaled by it, in device pixels.
    EXPECT_EQ(TextHeight_, rotate3d::ScaledFontHeight(rotate3d::DesignFontHeight, Dpi_));
    const rotate3d::TBounds Area = Bounds(TControl::PaintBox1);
    EXPECT_EQ(Area.Width, rotate3d::ScaleBounds({8, 8, 289, 289}, TextHeight_).Width);
    // Nothing cut off: the client area holds every control and its margins,
    // the design's scaled alike, the same in every front end (the frame's
    // right and bottom borders taken as wide as its left one).
    const rotate3d::TSize Client = rotate3d::FittedClientSize(TextHeight_, {0, 0});
    const int Border = Client_.X - Window_.X;
    EXPECT_EQ(Window_.Width - 2 * Border, Client.Width) << "the client area's width";
    EXPECT_EQ(Window_.Y + Window_.Height - Border - Client_.Y, Client.Height) << "the client area's height";
    ScreenshotAll("window");
    std::cout << Front_->Name() << " at " << Dpi_ << " dpi: window " << Window_.Width << "x" << Window_.Height
              << " at (" << Window_.X << ", " << Window_.Y << "), client area at (" << Client_.X - Window_.X << ", "
              << Client_.Y - Window_.Y << "), drawing area " << Area.Width << "x" << Area.Height << "\n";
}

// The outline, the turned rectangle and its frame pixel for pixel as the
// geometry computes them at the drawing area's size: one device pixel wide,
// nothing stretched or doubled; the drags in device pixels too.
TEST_P(ScreenDpi, DrawsPixelForPixelOfTheDevice) {
    const int N = Bounds(TControl::PaintBox1).Width;
    const TRect R{N / 6, N / 5, N * 5 / 6, N * 4 / 5};
    SelectRect(R);
    Drag(TControl::Panel2, {50, 50}, {62, 57});
    ASSERT_TRUE(WaitForTurn("turned", {R, 36, 0, 21}));
    Drag(TControl::Panel1, {50, 50}, {45, 53});
    ASSERT_TRUE(WaitForTurn("turned_again", {R, 21, 9, 21}));
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScreenDpi, ::testing::Values(120, 144, 192),
                         [](const auto& Info) { return std::to_string(Info.param); });

// ---- Rectangle selection ------------------------------------------------------

struct TSelectCase {
    const char* Name;
    TPoint From, To;  // drawing-area pixels; the left button captures, so they may lie outside
    friend void PrintTo(const TSelectCase& C, std::ostream* Os) { *Os << C.Name; }
};

class Selection : public Rotate3d, public ::testing::WithParamInterface<TSelectCase> {};

// The hatched rubber band follows the held button; the release leaves the plain outline.
TEST_P(Selection, RubberBandWhileHeldThenOutline) {
    const TSelectCase& C = GetParam();
    MoveTo(TControl::PaintBox1, C.From);
    Xdo_->Down(1);
    MoveTo(TControl::PaintBox1, C.To);
    ASSERT_TRUE(WaitForOutline("held", C.From, C.To, TFill::Hatch));
    Xdo_->Up(1);
    ASSERT_TRUE(WaitForOutline("released", C.From, C.To, TFill::Plain));
}

INSTANTIATE_TEST_SUITE_P(Drags, Selection,
                         ::testing::Values(TSelectCase{"DownRight", {60, 70}, {200, 180}},
                                           TSelectCase{"UpLeft", {200, 180}, {60, 70}},
                                           TSelectCase{"OutPastTheLeftEdge", {150, 100}, {-40, 200}},
                                           TSelectCase{"OutPastTheBottomRight", {100, 120}, {330, 320}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A new rectangle wipes the turned picture and starts again from zero angles.
TEST_F(Rotate3d, NewRectangleDiscardsTheTurn) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    Drag(TControl::Panel1, {40, 60}, {55, 60});
    ASSERT_TRUE(WaitForTurn("turned", {R, 45, 0, 0}));
    const TRect R2{30, 40, 120, 100};
    SelectRect(R2, "new_rect");
    // Stored angles are 0 again: the slider's redraw shows the plain rectangle.
    Keys("Right");
    ASSERT_TRUE(WaitForTurn("slider_after_new_rect", {R2, 0, 0, 0, -499}));
}

// ---- Rotation panels ------------------------------------------------------------

struct TTurnStep {
    TPoint From, To;  // panel pixels
    int AX, AY, AZ;   // the angles shown while held and after the release
};

struct TTurnCase {
    const char* Name;
    TControl Panel;
    std::vector<TTurnStep> Steps;
    friend void PrintTo(const TTurnCase& C, std::ostream* Os) { *Os << C.Name; }
};

class Turning : public Rotate3d, public ::testing::WithParamInterface<TTurnCase> {};

// Three degrees per pixel, by panel and direction: the frame at the bounds the
// geometry computes, the blue polygon inside, while held and after the release
// (which draws nothing more); a second drag adds to the stored angles.
TEST_P(Turning, PictureFollowsTheDragAndStays) {
    const TTurnCase& C = GetParam();
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    int N = 0;
    for (const TTurnStep& S : C.Steps) {
        const std::string Step = "drag" + std::to_string(++N);
        MoveTo(C.Panel, S.From);
        Xdo_->Down(1);
        MoveTo(C.Panel, S.To);
        ASSERT_TRUE(WaitForTurn(Step + "_held", {R, S.AX, S.AY, S.AZ}));
        Xdo_->Up(1);
        // After the release the picture of the last move stays.
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(WaitForTurn(Step + "_released", {R, S.AX, S.AY, S.AZ}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, Turning,
    ::testing::Values(TTurnCase{"XYRight", TControl::Panel1, {{{60, 60}, {75, 60}, 45, 0, 0}}},
                      TTurnCase{"XYLeft", TControl::Panel1, {{{70, 60}, {50, 60}, -60, 0, 0}}},
                      TTurnCase{"XYDown", TControl::Panel1, {{{60, 50}, {60, 62}, 0, 36, 0}}},
                      TTurnCase{"XYLeftAndDown", TControl::Panel1, {{{60, 60}, {50, 68}, -30, 24, 0}}},
                      TTurnCase{"XZDown", TControl::Panel2, {{{60, 50}, {60, 60}, 0, 0, 30}}},
                      TTurnCase{"XZUp", TControl::Panel2, {{{60, 80}, {60, 55}, 0, 0, -75}}},
                      TTurnCase{"XZRightAndDown", TControl::Panel2, {{{50, 50}, {62, 57}, 36, 0, 21}}},
                      TTurnCase{"XYTwoDragsAdd",
                                TControl::Panel1,
                                {{{10, 60}, {50, 60}, 120, 0, 0}, {{10, 60}, {50, 60}, 240, 0, 0}}},
                      TTurnCase{"XZThenOnAboutZ",
                                TControl::Panel2,
                                {{{60, 60}, {60, 70}, 0, 0, 30}, {{60, 60}, {60, 75}, 0, 0, 75}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Rotate3d, HorizontalDragsInXYAndXZDrawTheSame) {
    const TRect R{40, 50, 250, 220};
    SelectRect(R, "rect_xy");
    Drag(TControl::Panel1, {40, 60}, {54, 60});
    ASSERT_TRUE(WaitForTurn("xy", {R, 42, 0, 0}));
    const QImage XY = LastArea_;
    SelectRect(R, "rect_xz");
    Drag(TControl::Panel2, {40, 60}, {54, 60});
    ASSERT_TRUE(WaitForTurn("xz", {R, 42, 0, 0}));
    EXPECT_TRUE(XY == LastArea_) << "see xy.png and xz.png in " << Dir_;
}

// The slider's redraw uses the stored angles, also during a panel drag: the
// picture jumps back until the next move turns it again, at the new distance.
TEST_F(Rotate3d, SliderDuringAPanelDragShowsTheStoredAnglesUntilTheNextMove) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    Drag(TControl::Panel1, {40, 60}, {50, 60});
    ASSERT_TRUE(WaitForTurn("stored30", {R, 30, 0, 0}));
    MoveTo(TControl::Panel1, {40, 60});
    Xdo_->Down(1);
    MoveTo(TControl::Panel1, {55, 60});
    ASSERT_TRUE(WaitForTurn("held75", {R, 75, 0, 0}));
    Keys("Right");
    ASSERT_TRUE(WaitForTurn("slider_stored30", {R, 30, 0, 0, -499}));
    MoveTo(TControl::Panel1, {56, 60});
    ASSERT_TRUE(WaitForTurn("held78", {R, 78, 0, 0, -499}));
    Xdo_->Up(1);
}

// The other scenarios expect what the geometry library computes, so they
// would agree with a fault in it. This picture's corners were worked by hand:
// (93.837, 63.176) (7.522, 150.333) (197.129, 205.767) (264.281, 89.238).
TEST_F(Rotate3d, TurnedAboutAllThreeAxesShowsTheCornersWorkedByHand) {
    const TRect R{30, 40, 240, 200};
    SelectRect(R);
    Drag(TControl::Panel1, {60, 60}, {75, 50});
    // The first turn shown before the second drag: a program slow to take
    // the first (under QEMU) confines the pointer only once it does.
    ASSERT_TRUE(WaitForTurn("xy", {R, 45, -30, 0}));
    Drag(TControl::Panel2, {60, 60}, {60, 64});
    // 45 degrees about X, -30 about Y, 12 about Z, at distance -500.
    const TExpectedTurn Worked{{{94, 63}, {8, 150}, {197, 206}, {264, 89}, {94, 63}}, {7, 63, 265, 206}};
    ASSERT_TRUE(WaitForTurn("turned", Worked));
}

// ---- Distance slider ------------------------------------------------------------

// A rectangle turned by 3 degrees about X: near distance 0 every step of the
// slider moves the picture by pixels.
const TRect SliderRect{60, 90, 220, 210};

TEST_F(Rotate3d, KeysStepTheDistanceAndRedraw) {
    const auto Turn = [](int D) { return TTurned{SliderRect, 3, 0, 0, D}; };
    for (int D : {8, 9, 11, 12})
        ASSERT_NE(Expect(Turn(D)).Bounds, Expect(Turn(10)).Bounds) << "distance " << D << " looks like 10";
    SelectRect(SliderRect);
    Drag(TControl::Panel1, {60, 60}, {61, 60});
    ASSERT_TRUE(WaitForTurn("turned", Turn(-500)));

    Keys("Home");
    ASSERT_TRUE(WaitForTurn("home", Turn(-1000)));
    Keys("End");
    ASSERT_TRUE(WaitForTurn("end", Turn(1000)));
    Keys("Left", 990);
    ASSERT_TRUE(WaitForTurn("left990", Turn(10)));
    // The Windows way on a horizontal slider: Left, Up and Page Up towards
    // the minimum, a line being 1 and a page 2.
    const struct {
        const char* Key;
        int Distance;
    } Steps[]{{"Left", 9},    {"Right", 10},     {"Up", 9},        {"Down", 10},
              {"Page_Up", 8}, {"Page_Down", 10}, {"Page_Down", 12}};
    for (const auto& S : Steps) {
        Keys(S.Key);
        ASSERT_TRUE(WaitForTurn(std::string(S.Key) + "_to_" + std::to_string(S.Distance), Turn(S.Distance)));
    }
}

// At either end of the range every key that would go further redraws, and so
// does a click on the channel: the rectangle just dragged out, a plain
// outline, then shows as the rotated redraw draws it.
TEST_F(Rotate3d, SliderAtEitherEndRedrawsOnEveryKeyAndChannelClick) {
    const TRect R{60, 70, 200, 190};
    const struct {
        const char* Key;  // the one that goes there
        int End, Paged;   // the position there, and one page in from it
        std::vector<const char*> Further;
    } Ends[] = {{"Home", -1000, -998, {"Home", "Left", "Up", "Page_Up"}},
                {"End", 1000, 998, {"End", "Right", "Down", "Page_Down"}}};
    for (const auto& E : Ends) {
        Keys(E.Key);
        for (const char* K : E.Further) {
            const std::string Name = std::string(E.Key) + "_" + K;
            SelectRect(R, Name + "_rect");
            Keys(K);
            ASSERT_TRUE(WaitForTurn(Name, {R, 0, 0, 0, E.End})) << "no redraw";
        }
        const std::string Name = std::string(E.Key) + "_click";
        SelectRect(R, Name + "_rect");
        MoveTo(TControl::TrackBar1, {60, 16});
        Xdo_->Down(1);
        Xdo_->Up(1);
        ASSERT_TRUE(WaitForTurn(Name, {R, 0, 0, 0, E.Paged})) << "no redraw";
    }
}

// The middle and right buttons do nothing on the slider's channel: the next
// key steps from where the slider was.
TEST_F(Rotate3d, MiddleAndRightClicksOnTheSliderDoNothing) {
    const auto Turn = [](int D) { return TTurned{SliderRect, 3, 0, 0, D}; };
    Keys("End");
    Keys("Left", 990);
    SelectRect(SliderRect);
    Drag(TControl::Panel1, {60, 60}, {61, 60});
    ASSERT_TRUE(WaitForTurn("turned", Turn(10)));
    for (int Button : {2, 3}) {
        MoveTo(TControl::TrackBar1, {100, 16});  // far right of the thumb
        Xdo_->Down(Button);
        Xdo_->Up(Button);
    }
    Keys("Right");
    ASSERT_TRUE(WaitForTurn("right", Turn(11)));
}

// Moving the slider before any rectangle has been dragged out turns the
// initial rectangle (0, 0, 1, 1): a dot in the top-left corner.
TEST_F(Rotate3d, SliderBeforeAnyRectangleDrawsTheInitialOne) {
    Keys("Right");
    ASSERT_TRUE(WaitForTurn("slider", {{0, 0, 1, 1}, 0, 0, 0, -499}));
}

// Low in the drawing area, so that its picture stays visible below the error box.
const TRect ErrorRect{40, 190, 240, 270};

// ErrorRect turned 3 degrees about X, then the slider keyed to 0, where the turn fails.
::testing::AssertionResult TiltErrorRectToZero(TSession& Session) {
    Session.SelectRect(ErrorRect);
    Session.Drag(TControl::Panel1, {60, 60}, {61, 60});
    if (::testing::AssertionResult Turned = Session.WaitForTurn("turned", {ErrorRect, 3, 0, 0, -500}); !Turned)
        return Turned;
    Session.Keys("Right", 500);
    return ::testing::AssertionSuccess();
}

// At distance 0 a turn about X divides by zero: the stop box, captioned with
// the application title, over a drawing area that is not repainted; after OK
// the program goes on.
TEST_F(Rotate3d, StepToZeroWithATurnAboutXReportsAndGoesOn) {
    const TRect R = ErrorRect;
    SelectRect(R);
    Drag(TControl::Panel1, {60, 60}, {61, 60});
    ASSERT_TRUE(WaitForTurn("turned", {R, 3, 0, 0, -500}));
    Keys("Right", 499);
    ASSERT_TRUE(WaitForTurn("minus1", {R, 3, 0, 0, -1}));
    ASSERT_EQ(Boxes(), std::vector<std::string>{});
    Keys("Right");

    const std::string Box = WaitForBox();
    ASSERT_FALSE(Box.empty()) << "no error box";
    const std::vector<std::string> OfPid = Xdo_->WindowsOfPid(App_.Pid());
    EXPECT_NE(std::find(OfPid.begin(), OfPid.end(), Box), OfPid.end()) << "the box is not the program's";
    EXPECT_EQ(Xdo_->Name(Box), "rotate3d");
    const TGeometry B = Xdo_->Geometry(Box);
    EXPECT_GT(B.Width, 100);
    EXPECT_GT(B.Height, 50);
    // The whole screen, for a person to read the box.
    ScreenshotAll("error_box");
    // A stop icon: of the message box icons only that one is red.
    const TShot BoxShot = Screenshot(Server_->Display(), Dir_ + "/box.png", B.X, B.Y, B.Width, B.Height);
    EXPECT_GE(BoxShot.Valid() ? CountRed(BoxShot.Crop(B.X, B.Y, B.Width, B.Height)) : 0, 40)
        << "no red stop icon in " << Dir_ << "/box.png";
    if (const auto Said = Front_->BoxMessages(Log())) {
        EXPECT_EQ(*Said, std::vector<std::string>{"Floating point division by zero."});
    }

    // The failed redraw cleared only the back buffer: the screen still shows
    // distance -1 wherever the box leaves the drawing area visible.
    const TPointerPos O = At(TControl::PaintBox1, 0, 0);
    const TRect UnderBox{B.X - O.X, B.Y - O.Y, B.X - O.X + B.Width, B.Y - O.Y + B.Height};
    const TRect F = Expect({R, 3, 0, 0, -1}).Bounds;
    ASSERT_TRUE(F.Top >= UnderBox.Bottom || F.Bottom <= UnderBox.Top || F.Left >= UnderBox.Right ||
                F.Right <= UnderBox.Left)
        << "the picture to look at is under the box";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CheckTurned(Area("box_up"), {R, 3, 0, 0, -1}, UnderBox), "");

    ASSERT_TRUE(Answer(Box));
    ASSERT_TRUE(App_.Alive());

    // Going on: a new rectangle, then a step of the slider with angles 0 again.
    const TRect R2{30, 40, 150, 130};
    SelectRect(R2, "after_ok");
    Keys("Right");
    ASSERT_TRUE(WaitForTurn("after_ok_slider", {R2, 0, 0, 0, 1}));
}

// With a turn about X, every key press that brings the slider to 0 again
// reports again; one that leaves 0 draws.
TEST_F(Rotate3d, AtZeroEachFurtherKeyPressReportsAgain) {
    ASSERT_TRUE(TiltErrorRectToZero(*this));
    for (int Round = 1; Round <= 3; ++Round) {
        const std::string Box = WaitForBox();
        ASSERT_FALSE(Box.empty()) << "no error box at 0, round " << Round;
        ASSERT_TRUE(Answer(Box));
        for (std::string More = BoxAfterAll(1s); !More.empty(); More = BoxAfterAll(1s)) ASSERT_TRUE(Answer(More));
        Keys("Left");
        ASSERT_TRUE(WaitForTurn("minus1_" + std::to_string(Round), {ErrorRect, 3, 0, 0, -1}));
        ASSERT_EQ(Boxes(), std::vector<std::string>{});
        Keys("Right");
    }
    const std::string Last = WaitForBox();
    ASSERT_FALSE(Last.empty()) << "no error box at 0 the last time";
    ASSERT_TRUE(Answer(Last));
}

// While the box is up the keyboard stays with it, as a modal box's does on
// Windows: a click on the main window beside the box gives the focus back to
// the box, and Return, sent to whichever window then has the focus, answers it.
TEST_F(Rotate3d, ReturnAnswersTheBoxAfterAClickOnTheMainWindow) {
    ASSERT_TRUE(TiltErrorRectToZero(*this));
    const std::string Box = WaitForBox();
    ASSERT_FALSE(Box.empty()) << "no error box at distance 0";

    const TGeometry B = Xdo_->Geometry(Box);
    const auto UnderBox = [&](TPointerPos P) {
        return P.X >= B.X && P.X < B.X + B.Width && P.Y >= B.Y && P.Y < B.Y + B.Height;
    };
    const std::vector<TPointerPos> Places{At(TControl::PaintBox1, 5, 5), At(TControl::Panel2, 10, 10),
                                          At(TControl::PaintBox1, 280, 280), At(TControl::Panel1, 10, 10)};
    const auto Beside = std::find_if(Places.begin(), Places.end(), [&](TPointerPos P) { return !UnderBox(P); });
    ASSERT_NE(Beside, Places.end()) << "the box covers every place to click";
    Xdo_->MoveTo(Beside->X, Beside->Y);
    Xdo_->Down(1);
    Xdo_->Up(1);
    std::this_thread::sleep_for(300ms);
    ScreenshotAll("clicked_beside_the_box");

    Xdo_->Key("Return");
    const auto Deadline = Clock::now() + WaitTimeout;
    std::vector<std::string> Up = Boxes();
    while (Clock::now() < Deadline && std::find(Up.begin(), Up.end(), Box) != Up.end()) {
        std::this_thread::sleep_for(50ms);
        Up = Boxes();
    }
    EXPECT_EQ(std::find(Up.begin(), Up.end(), Box), Up.end()) << "Return after the click left the box up";
    if (!Up.empty()) {
        ASSERT_TRUE(Answer(Up.front()));
    }
    ASSERT_TRUE(App_.Alive());
    Keys("Right");
    ASSERT_TRUE(WaitForTurn("after_ok_slider", {ErrorRect, 3, 0, 0, 1}));
}

// With no window manager to hand the keyboard on, X leaves it nowhere once
// the box has gone: the main window takes it back, and a key sent to
// whichever window has the focus, the pointer off the window, reaches the
// slider.
TEST_F(Rotate3d, AfterTheBoxTheMainWindowHasTheKeyboardAgain) {
    ASSERT_TRUE(TiltErrorRectToZero(*this));
    const std::string Box = WaitForBox();
    ASSERT_FALSE(Box.empty()) << "no error box at distance 0";
    ASSERT_TRUE(PointerReaches(1200, 1000));
    std::this_thread::sleep_for(300ms);
    // Return to whichever window has the keyboard, as a user would press it.
    Xdo_->Key("Return");
    const auto Deadline = Clock::now() + WaitTimeout;
    while (!Boxes().empty() && Clock::now() < Deadline) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(Boxes().empty()) << "Return left the box up";
    std::this_thread::sleep_for(300ms);
    Xdo_->Key("Left");
    ASSERT_TRUE(WaitForTurn("after_ok_left", {ErrorRect, 3, 0, 0, -1})) << "the key after OK went nowhere";
}

// ---- The keyboard alone ------------------------------------------------------------

// A whole session with no pointer move and no button: Tab to the drawing
// area, whose keyboard pointer starts at its centre (144, 144), and drag out
// a rectangle with Space, the arrows and Return; Tab to XY and turn it both
// ways, 3 degrees an arrow; Tab to XZ and turn; Tab to the slider and step
// it to 0, where the box comes; Return answers it, and the keyboard goes on.
// The mouse pointer stays where it was, free, all along.
TEST_F(Rotate3d, AKeyboardOnlySessionDrawsTurnsAndGoesOnAfterTheBox) {
    ASSERT_TRUE(PointerReaches(1200, 1000));
    Xdo_->Focus(Main_);
    const auto Key = [this](const std::string& Name, int Repeat = 1) { Xdo_->Key(Name, Repeat); };

    Key("Tab");
    Key("shift+Left", 10);
    Key("shift+Up", 9);
    Key("space");
    Key("shift+Right", 15);
    Key("shift+Down", 8);
    Key("Down", 2);
    Key("Return");
    const TRect R{44, 54, 194, 136};
    Key("Tab");
    ASSERT_TRUE(WaitForOutline("rect", {R.Left, R.Top}, {R.Right, R.Bottom}));

    Key("Right", 5);
    Key("Left", 2);
    Key("Down", 3);
    Key("Up");
    ASSERT_TRUE(WaitForTurn("xy", {R, 9, 6, 0}));
    Key("Tab");
    Key("shift+Down");
    Key("Left");
    ASSERT_TRUE(WaitForTurn("xz", {R, 6, 6, 30}));

    Key("Tab");
    Key("Right", 499);
    ASSERT_TRUE(WaitForTurn("minus1", {R, 6, 6, 30, -1}));
    Key("Right");
    const std::string Box = WaitForBox();
    ASSERT_FALSE(Box.empty()) << "no error box at distance 0";
    std::this_thread::sleep_for(300ms);
    Key("Return");
    const auto Deadline = Clock::now() + WaitTimeout;
    while (!Boxes().empty() && Clock::now() < Deadline) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(Boxes().empty()) << "Return left the box up";

    Key("Left");
    ASSERT_TRUE(WaitForTurn("after_ok", {R, 6, 6, 30, -1})) << "the key after OK went nowhere";
    Key("Tab", 2);
    Key("shift+Right");
    ASSERT_TRUE(WaitForTurn("after_ok_xy", {R, 36, 6, 30, -1}));
    const TPointerPos P = Xdo_->Pointer();
    EXPECT_TRUE(P.X == 1200 && P.Y == 1000) << "the pointer moved to " << P.X << "," << P.Y;
    EXPECT_TRUE(PointerReaches(2, 2)) << "the pointer is confined";
}

// An error while the left button drags out a rectangle (the slider, which
// keeps the keyboard focus, steps to 0 with a turn about X stored): the drag
// first ends as if released at (-1, -1), drawn before the box comes up; the
// angles are 0 again. The button's later release over the drawing area then
// runs the release handler once more from the same start.
TEST_F(Rotate3d, ErrorDuringARectangleDragEndsItAtMinusOne) {
    SelectRect(ErrorRect);
    Drag(TControl::Panel1, {60, 60}, {61, 60});
    ASSERT_TRUE(WaitForTurn("turned", {ErrorRect, 3, 0, 0, -500}));
    Keys("Right", 499);
    ASSERT_TRUE(WaitForTurn("minus1", {ErrorRect, 3, 0, 0, -1}));

    // Low at the left, so the outline to (-1, -1) shows beside the box.
    const TPoint Press{60, 250}, Held{150, 200};
    MoveTo(TControl::PaintBox1, Press);
    Xdo_->Down(1);
    MoveTo(TControl::PaintBox1, Held);
    ASSERT_TRUE(WaitForOutline("held", Press, Held, TFill::Hatch));
    Keys("Right");
    const std::string Box = WaitForBox();
    ASSERT_FALSE(Box.empty()) << "no error box at distance 0";
    ScreenshotAll("error_box");
    const TGeometry B = Xdo_->Geometry(Box);
    const TPointerPos O = At(TControl::PaintBox1, 0, 0);
    const TRect UnderBox{B.X - O.X, B.Y - O.Y, B.X - O.X + B.Width, B.Y - O.Y + B.Height};
    ASSERT_GT(UnderBox.Left, Press.X) << "the outline to look at is under the box";
    EXPECT_TRUE(WaitForArea("box_up", [&](const QImage& I) {
        return CheckDraggedRect(I, Press, {-1, -1}, TFill::Plain, UnderBox);
    }));
    ASSERT_TRUE(Answer(Box));

    Xdo_->Up(1);
    ASSERT_TRUE(WaitForOutline("released", Press, Held));
    // Angles 0: the slider's redraw shows that rectangle plainly.
    Keys("Left");
    ASSERT_TRUE(WaitForTurn("slider", {{Press.X, Press.Y, Held.X, Held.Y}, 0, 0, 0, -1}));
}

// Resizing the window moves and resizes nothing inside it.
TEST_F(Rotate3d, ResizingMovesNothing) {
    Front_->Resize(*this, 700, 600);
    const auto Deadline = Clock::now() + WaitTimeout;
    while (Clock::now() < Deadline && (Window_.Width != 700 || Window_.Height != 600)) {
        std::this_thread::sleep_for(50ms);
        Window_ = Xdo_->Geometry(Main_);
    }
    ASSERT_EQ(Window_.Width, 700);
    ASSERT_EQ(Window_.Height, 600);
    ASSERT_EQ(Window_.X, rotate3d::FormBounds.Left);
    ASSERT_EQ(Window_.Y, rotate3d::FormBounds.Top);
    // Still its own size: the face begins right of and below the white area.
    ASSERT_TRUE(WaitForArea("resized", CheckWhite));
    const TShot Shot = Screenshot(Server_->Display(), Dir_ + "/resized_window.png", Window_.X, Window_.Y, Window_.Width,
                                  Window_.Height);
    const TPointerPos O = At(TControl::PaintBox1, 0, 0);
    const rotate3d::TBounds PaintBox = Bounds(TControl::PaintBox1);
    for (int I = 0; I < PaintBox.Width; I += 48) {
        EXPECT_NE(Shot.At(O.X + PaintBox.Width, O.Y + I), White) << "the drawing area grew to the right";
        EXPECT_NE(Shot.At(O.X + I, O.Y + PaintBox.Height), White) << "the drawing area grew downwards";
    }
    // The controls answer where they were.
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    Drag(TControl::Panel2, {60, 50}, {60, 60});
    ASSERT_TRUE(WaitForTurn("turned", {R, 0, 0, 30}));
}

// An error during a panel drag at distance 0. Shared start of the two tests
// below: a rectangle, then a left press in "XY" and a move 5 pixels right,
// which turns about X and fails; returns the box.
std::string FailInPanelDrag(TSession& S) {
    S.Keys("Right", 500);
    if (!S.WaitForTurn("distance0", {{0, 0, 1, 1}, 0, 0, 0, 0})) return "";
    S.SelectRect(ErrorRect);
    S.MoveTo(TControl::Panel1, {60, 60});
    S.Xdo_->Down(1);
    S.MoveTo(TControl::Panel1, {65, 60});
    std::string Box = S.WaitForBox();
    S.ScreenshotAll("error_box");
    return Box;
}

// The box must be reachable, so the pointer is free while it is up; after OK
// the drag goes on (FRotating holds), confined again.
TEST_F(Rotate3d, ErrorDuringPanelDragFreesThePointerWhileTheBoxIsUp) {
    BoxFreesThePointerAndAfterOkTheDragIsConfinedAgain(*this);
}

// After OK, with the button still held, the next move in the panel turns from
// the press again and fails again; the release ends the drag: it frees the
// pointer and folds the offset into the stored angles.
TEST_F(Rotate3d, AfterTheBoxTheHeldDragGoesOnAndItsReleaseEndsIt) {
    const std::string Box = FailInPanelDrag(*this);
    ASSERT_FALSE(Box.empty()) << "no error box for a turn about X at distance 0";
    ASSERT_TRUE(Answer(Box));
    ASSERT_TRUE(PointerConfinedTo(ScreenRect(TControl::Panel1))) << "the confinement is not back after OK";
    // The pointer now sits where the confinement put it; answer what that reported.
    for (std::string More = BoxAfterAll(2s); !More.empty(); More = BoxAfterAll(2s)) ASSERT_TRUE(Answer(More));

    MoveTo(TControl::Panel1, {70, 60});
    const std::string Again = WaitForBox();
    ASSERT_FALSE(Again.empty()) << "the next move with the button held did not report the error again";
    ASSERT_TRUE(Answer(Again));
    for (std::string More = BoxAfterAll(2s); !More.empty(); More = BoxAfterAll(2s)) ASSERT_TRUE(Answer(More));

    Xdo_->Up(1);
    ASSERT_TRUE(PointerReaches(2, 2)) << "still confined after the release";
    // 10 pixels right of the press: 30 degrees about X, shown at the slider's far end.
    Keys("End");
    ASSERT_TRUE(WaitForTurn("after_release_end", {ErrorRect, 30, 0, 0, 1000}));
}

// The button let go while the box is up: the window never hears that
// release, yet after OK the drag is over. It ends where the button went up
// (the pointer has not moved since), the pointer is free, and moves over the
// panel with no button held turn nothing and raise no box.
TEST_F(Rotate3d, AReleaseWhileTheBoxIsUpEndsTheDragAfterOk) {
    const std::string Box = FailInPanelDrag(*this);
    ASSERT_FALSE(Box.empty()) << "no error box for a turn about X at distance 0";
    Xdo_->Up(1);
    ASSERT_TRUE(Answer(Box));
    EXPECT_TRUE(BoxAfterAll(1s).empty()) << "a box came up after OK, with no move of the user's";
    ASSERT_TRUE(PointerReaches(2, 2)) << "the pointer is confined again with no button held";
    for (const TPoint P : {TPoint{70, 60}, TPoint{90, 80}, TPoint{20, 100}}) {
        MoveTo(TControl::Panel1, P);
        const std::string Again = BoxAfterAll(1s);
        ASSERT_TRUE(Again.empty()) << "a move with no button held raised the box again";
    }
    // The release 5 pixels right of the press: 15 degrees about X, shown at the slider's far end.
    Keys("End");
    ASSERT_TRUE(WaitForTurn("after_ok_end", {ErrorRect, 15, 0, 0, 1000}));
}

// The button let go off the panel while the box is up: the drag kept the
// pointer in the panel, so it ends where the confined pointer would have
// stopped, on the panel's bottom-right pixel, not with a turn the user never
// made. The pointer roams far off the window first; the release is on the
// form's face past that corner, where Wine hears of it too (it learns of a
// button only through its own windows, and nothing grabs the pointer while
// the box is up).
TEST_F(Rotate3d, AReleaseOffThePanelWhileTheBoxIsUpTurnsOnlyAsFarAsThePanelReaches) {
    Keys("Right", 500);
    ASSERT_TRUE(WaitForTurn("distance0", {{0, 0, 1, 1}, 0, 0, 0, 0}));
    SelectRect(ErrorRect);
    const TPoint Press{60, 60};
    MoveTo(TControl::Panel1, Press);
    Xdo_->Down(1);
    MoveTo(TControl::Panel1, {Press.X + 1, Press.Y});
    const std::string Box = WaitForBox();
    ASSERT_FALSE(Box.empty()) << "no error box for a turn about X at distance 0";
    ScreenshotAll("error_box");
    ASSERT_TRUE(PointerReaches(1200, 1000)) << "the pointer is trapped in the panel beside the box";
    // Right of "XY" and below it, beside "XZ".
    const rotate3d::TBounds Xz = Bounds(TControl::Panel2);
    const TPointerPos Release = At(TControl::Panel2, Xz.Width + 4, Xz.Height / 2);
    const TRect Xy = ScreenRect(TControl::Panel1);
    ASSERT_TRUE(Release.X >= Xy.Right && Release.Y >= Xy.Bottom) << "the release is not past the panel's corner";
    ASSERT_TRUE(PointerReaches(Release.X, Release.Y));
    Xdo_->Up(1);
    ASSERT_TRUE(Answer(Box));
    EXPECT_TRUE(BoxAfterAll(1s).empty()) << "a box came up after OK, with no move of the user's";
    Keys("Left", 500);
    // The panel's last pixel, three degrees a pixel from the press.
    const int AX = (Xy.Right - Xy.Left - 1 - Press.X) * 3 % 360, AY = (Xy.Bottom - Xy.Top - 1 - Press.Y) * 3 % 360;
    ASSERT_TRUE(WaitForTurn("clamped", {ErrorRect, AX, AY, 0, -500}));
}

// ---- The right and middle buttons capture nothing -----------------------------

struct TNoCaptureCase {
    const char* Name;
    int Button;
    friend void PrintTo(const TNoCaptureCase& C, std::ostream* Os) { *Os << C.Name; }
};

class NoCapture : public Rotate3d, public ::testing::WithParamInterface<TNoCaptureCase> {};

// A drag from the drawing area hears no move outside it and no release there;
// it goes on, and moves over the area with no button held draw the rubber
// band from the press until a release on the area ends it.
TEST_P(NoCapture, DragOutlivesAReleaseOutsideTheDrawingArea) {
    const TRect R{60, 70, 200, 190};
    SelectRect(R);
    const TPoint Press{100, 120};
    MoveTo(TControl::PaintBox1, Press);
    Xdo_->Down(GetParam().Button);
    // Below the drawing area, on the window's face, where no control is.
    MoveTo(TControl::PaintBox1, {150, Bounds(TControl::PaintBox1).Height + 3});
    // Nothing to wait for when nothing may happen: give the program a moment.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(CheckDraggedRect(Area("moved_out"), {R.Left, R.Top}, {R.Right, R.Bottom}, TFill::Plain), "")
        << "a move outside reached the drawing area";
    Xdo_->Up(GetParam().Button);

    const TPoint Hover{180, 60};
    MoveTo(TControl::PaintBox1, Hover);
    ASSERT_TRUE(WaitForOutline("hover", Press, Hover, TFill::Hatch));
    const TPoint Hover2{40, 200};
    MoveTo(TControl::PaintBox1, Hover2);
    ASSERT_TRUE(WaitForOutline("hover2", Press, Hover2, TFill::Hatch));
    const TRect R2{30, 40, 120, 150};
    SelectRect(R2, "next_left_drag");
}

INSTANTIATE_TEST_SUITE_P(Buttons, NoCapture, ::testing::Values(TNoCaptureCase{"Middle", 2}, TNoCaptureCase{"Right", 3}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Cursor confinement ---------------------------------------------------------

struct TConfineCase {
    const char* Name;
    TControl Panel;
    int Button;
    friend void PrintTo(const TConfineCase& C, std::ostream* Os) { *Os << C.Name; }
};

class Confinement : public Rotate3d, public ::testing::WithParamInterface<TConfineCase> {};

// From the press in a panel to the release the pointer stays in the panel's
// client area, however far it is moved; after the release it moves freely.
TEST_P(Confinement, PointerStaysInThePanelUntilRelease) {
    const TConfineCase& C = GetParam();
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    PanelDragStopsAtItsEdges(*this, C.Panel, C.Button, {R, 0, 0, 0});
    EXPECT_TRUE(App_.Alive());
}

INSTANTIATE_TEST_SUITE_P(Panels, Confinement,
                         ::testing::Values(TConfineCase{"XYLeftButton", TControl::Panel1, 1},
                                           TConfineCase{"XYRightButton", TControl::Panel1, 3},
                                           TConfineCase{"XZLeftButton", TControl::Panel2, 1},
                                           TConfineCase{"XZRightButton", TControl::Panel2, 3}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- A right-button drag from the drawing area released over a panel -------------

// The right button captures nothing: the release runs the panel's release
// handler, which folds the offset from the last stored start (0, 0) into the
// angles, while the drawing area's drag goes on, so moves over it with no
// button held draw the rubber band from the press.
TEST_F(Rotate3d, RightDragFromDrawingAreaReleasedOverPanel) {
    const TRect R{60, 70, 200, 190};
    SelectRect(R);
    const TPoint Press{100, 120};
    MoveTo(TControl::PaintBox1, Press);
    Xdo_->Down(3);
    MoveTo(TControl::Panel1, {10, 5});
    Xdo_->Up(3);

    Keys("Right");
    ASSERT_TRUE(WaitForTurn("slider_after_release", {R, 30, 15, 0, -499}));

    const TPoint Hover{180, 60};
    MoveTo(TControl::PaintBox1, Hover);
    ASSERT_TRUE(WaitForOutline("hover_rubber_band", Press, Hover, TFill::Hatch));

    const TRect R2{30, 40, 120, 150};
    SelectRect(R2, "next_left_drag");
    EXPECT_TRUE(App_.Alive());
}

}  // namespace
}  // namespace e2e
