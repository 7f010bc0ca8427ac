// The built program in its own Xvfb, driven by real X input. Each test starts
// a fresh server and program and reads the screen back pixel by pixel; the
// expected pictures come from the geometry library for the very angles and
// distance the input produces.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Harness.h"
#include "Layout.h"
#include "Pictures.h"

namespace e2e {
namespace {

using iRotate::TPoint;
using iRotate::TRect;
using rotate3d::TControl;

const rotate3d::TBounds PaintBox = rotate3d::BoundsOf(TControl::PaintBox1);

std::string Sanitised(std::string S) {
    for (char& C : S)
        if (C == '/') C = '_';
    return S;
}

class Rotate3d : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        Dir_ = ShotsDir() + "/" + Sanitised(std::string(Info->test_suite_name()) + "." + Info->name());
        std::filesystem::create_directories(Dir_);
        Server_ = std::make_unique<TXServer>(Dir_ + "/Xvfb.log", Scale_ == 1 ? "1280x1024x24" : "2560x2048x24");
        Xdo_ = std::make_unique<TXdo>(Server_->Display());
        std::vector<std::string> Env{"DISPLAY=" + Server_->Display(), "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=",
                                     "LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"};
        if (Scale_ != 1) Env.push_back("QT_SCALE_FACTOR=" + std::to_string(Scale_));
        App_.Start({ROTATE3D_PROGRAM}, Env, Dir_ + "/rotate3d.log");

        const auto Deadline = Clock::now() + StartTimeout;
        std::vector<std::string> Windows;
        while (Clock::now() < Deadline && App_.Alive()) {
            Windows = Xdo_->WindowsOfPid(App_.Pid());
            if (!Windows.empty()) break;
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded() << "\n" << Log();
        ASSERT_EQ(Windows.size(), 1u) << "want exactly one visible window of the program";
        Main_ = Windows.front();
        Window_ = Xdo_->Geometry(Main_);
        ASSERT_GT(Window_.Width, 0);
        // The first paint has happened once the drawing area shows white.
        ASSERT_TRUE(WaitForArea("start", CheckWhite));
    }

    void TearDown() override {
        const bool Alive = App_.Alive();
        App_.Stop();
        Server_.reset();
        if (HasFailure()) {
            std::cerr << "screenshots and logs: " << Dir_ << "\n";
            if (!Alive) std::cerr << "rotate3d " << App_.HowItEnded() << "\n";
            std::cerr << "rotate3d's output:\n" << Log() << "\n";
        }
    }

    std::string Log() const {
        std::ifstream In(Dir_ + "/rotate3d.log");
        return std::string(std::istreambuf_iterator<char>(In), {});
    }

    // Screen position of a control's client point, from the window's client
    // origin as the server reports it and the control's design place (in
    // device pixels, Scale_ of them to the program's pixel).
    TPointerPos At(TControl Control, int X, int Y) const {
        const rotate3d::TBounds B = rotate3d::BoundsOf(Control);
        return {Window_.X + (B.Left + X) * Scale_, Window_.Y + (B.Top + Y) * Scale_};
    }
    TRect ScreenRect(TControl Control) const {
        const rotate3d::TBounds B = rotate3d::BoundsOf(Control);
        const TPointerPos O = At(Control, 0, 0);
        return {O.X, O.Y, O.X + B.Width * Scale_, O.Y + B.Height * Scale_};
    }

    void MoveTo(TControl Control, TPoint P) const {
        const TPointerPos S = At(Control, P.X, P.Y);
        Xdo_->MoveTo(S.X, S.Y);
    }
    void Drag(TControl Control, TPoint From, TPoint To, int Button = 1) const {
        MoveTo(Control, From);
        Xdo_->Down(Button);
        MoveTo(Control, To);
        Xdo_->Up(Button);
    }

    // A screenshot of the window, saved as Name.png, cut to the drawing area,
    // one pixel for each of the back buffer's. On a scaled screen each back
    // buffer pixel must cover a uniform block (nearest neighbour, no blur); a
    // block that is not shows as a colour the program never draws.
    QImage Area(const std::string& Name) {
        const TShot Shot = Screenshot(Server_->Display(), Dir_ + "/" + Name + ".png", Window_.X, Window_.Y,
                                      Window_.Width, Window_.Height, &ShotError_);
        if (!Shot.Valid()) return {};
        const TPointerPos O = At(TControl::PaintBox1, 0, 0);
        if (Scale_ == 1) return Shot.Crop(O.X, O.Y, PaintBox.Width, PaintBox.Height);
        QImage Image(PaintBox.Width, PaintBox.Height, QImage::Format_RGB32);
        for (int Y = 0; Y < PaintBox.Height; ++Y)
            for (int X = 0; X < PaintBox.Width; ++X) {
                const unsigned C = Shot.At(O.X + X * Scale_, O.Y + Y * Scale_);
                bool Uniform = true;
                for (int DY = 0; DY < Scale_; ++DY)
                    for (int DX = 0; DX < Scale_; ++DX)
                        Uniform = Uniform && Shot.At(O.X + X * Scale_ + DX, O.Y + Y * Scale_ + DY) == C;
                Image.setPixel(X, Y, 0xFF000000u | (Uniform ? C : 0xDEAD00u));
            }
        return Image;
    }

    // Takes screenshots until the drawing area passes Check; the program
    // handles the input in its own time.
    ::testing::AssertionResult WaitForArea(const std::string& Name, const std::function<std::string(const QImage&)>& Check) {
        const auto Deadline = Clock::now() + WaitTimeout;
        std::string Error = "no screenshot";
        for (;;) {
            if (!App_.Alive()) return ::testing::AssertionFailure() << "rotate3d " << App_.HowItEnded() << " (" << Name << ")";
            LastArea_ = Area(Name);
            Error = ShotError_;
            if (!LastArea_.isNull()) {
                Error = Check(LastArea_);
                if (Error.empty()) return ::testing::AssertionSuccess();
            }
            if (Clock::now() > Deadline) break;
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionFailure() << Name << ": the drawing area does not show what it should; "
                                             << Dir_ << "/" << Name << ".png\n" << Error;
    }

    ::testing::AssertionResult WaitForOutline(const std::string& Name, TPoint A, TPoint B, TFill Fill = TFill::White) {
        return WaitForArea(Name, [=](const QImage& I) { return CheckDraggedRect(I, A, B, Fill); });
    }
    ::testing::AssertionResult WaitForTurn(const std::string& Name, const TTurned& T) {
        return WaitForArea(Name, [=](const QImage& I) { return CheckTurned(I, T); });
    }

    // A left-button drag on the drawing area that must leave its outline.
    void SelectRect(const TRect& R, const std::string& Name = "rect") {
        Drag(TControl::PaintBox1, {R.Left, R.Top}, {R.Right, R.Bottom});
        ASSERT_TRUE(WaitForOutline(Name, {R.Left, R.Top}, {R.Right, R.Bottom}));
    }

    // The slider holds the keyboard focus whenever the window does.
    void Keys(const std::string& Key, int Repeat = 1) const {
        Xdo_->Focus(Main_);
        Xdo_->Key(Key, Repeat);
    }

    // The program's visible windows other than the main one: error boxes.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> Result;
        for (const std::string& W : Xdo_->WindowsOfPid(App_.Pid()))
            if (W != Main_) Result.push_back(W);
        return Result;
    }

    // The error box, found by its caption once it is up; empty if none comes.
    std::string WaitForBox(Clock::duration Timeout = WaitTimeout) {
        const auto Deadline = Clock::now() + Timeout;
        while (Clock::now() < Deadline && App_.Alive()) {
            for (const std::string& W : Xdo_->WindowsNamed("rotate3d"))
                if (W != Main_) return W;
            std::this_thread::sleep_for(50ms);
        }
        return "";
    }

    // OK by the keyboard, then wait for the box to go.
    ::testing::AssertionResult Answer(const std::string& Box) {
        Xdo_->Focus(Box);
        Xdo_->Key("Return");
        const auto Deadline = Clock::now() + WaitTimeout;
        while (Clock::now() < Deadline) {
            const std::vector<std::string> Up = Boxes();
            if (std::find(Up.begin(), Up.end(), Box) == Up.end()) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionFailure() << "the box " << Box << " is still up after Return";
    }

    // Moves the pointer to (X, Y) until it gets there, for as long as the program may take to free it.
    bool PointerReaches(int X, int Y) {
        const auto Deadline = Clock::now() + WaitTimeout;
        for (;;) {
            Xdo_->MoveTo(X, Y);
            const TPointerPos P = Xdo_->Pointer();
            if (P.X == X && P.Y == Y) return true;
            if (Clock::now() > Deadline) return false;
            std::this_thread::sleep_for(50ms);
        }
    }

    // Tries to move the pointer out to (2, 2) until it stays in R instead.
    bool PointerConfinedTo(const TRect& R) {
        const auto Deadline = Clock::now() + WaitTimeout;
        while (Clock::now() < Deadline && App_.Alive()) {
            Xdo_->MoveTo(2, 2);
            if (PointerIn(R)) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    std::string FailInPanelDrag();

    bool PointerIn(const TRect& R) const {
        const TPointerPos P = Xdo_->Pointer();
        return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
    }

    int Scale_ = 1;  // device pixels per pixel of the program (QT_SCALE_FACTOR)
    std::string Dir_;
    std::unique_ptr<TXServer> Server_;
    std::unique_ptr<TXdo> Xdo_;
    TChild App_;
    std::string Main_;
    TGeometry Window_;
    QImage LastArea_;
    std::string ShotError_;
};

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
}

// Closing the main window ends the message loop and the program, cleanly
// (under the sanitizers a leak would show in the exit status).
// Disabled: on a loaded machine Qt without a window manager ignores every
// close request now and then, a bare QWidget as much as this program (6 of 8
// never closed with two cores busy), so the test cannot be trusted in CI. It
// passes on an idle machine: --gtest_also_run_disabled_tests.
TEST_F(Rotate3d, DISABLED_ClosingTheWindowEndsTheProgram) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    Drag(TControl::Panel1, {40, 60}, {50, 60});
    ASSERT_TRUE(WaitForTurn("turned", {R, 30, 0, 0}));
    // Even idle, Qt without a window manager now and then lets a close request
    // go by, so it is asked again until it goes.
    const auto Deadline = Clock::now() + WaitTimeout;
    while (Clock::now() < Deadline && App_.Alive()) {
        ASSERT_TRUE(CloseWindow(Server_->Display(), Main_));
        const auto Ask = Clock::now() + 2s;
        while (Clock::now() < Ask && App_.Alive()) std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(App_.Alive()) << "still running after its window was closed";
    EXPECT_EQ(App_.HowItEnded(), "exited with status 0") << Log();
}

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
    ASSERT_TRUE(WaitForOutline("released", C.From, C.To, TFill::White));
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
    ::testing::Values(
        TTurnCase{"XYRight", TControl::Panel1, {{{60, 60}, {75, 60}, 45, 0, 0}}},
        TTurnCase{"XYLeft", TControl::Panel1, {{{70, 60}, {50, 60}, -60, 0, 0}}},
        TTurnCase{"XYDown", TControl::Panel1, {{{60, 50}, {60, 62}, 0, 36, 0}}},
        TTurnCase{"XYLeftAndDown", TControl::Panel1, {{{60, 60}, {50, 68}, -30, 24, 0}}},
        TTurnCase{"XZDown", TControl::Panel2, {{{60, 50}, {60, 60}, 0, 0, 30}}},
        TTurnCase{"XZUp", TControl::Panel2, {{{60, 80}, {60, 55}, 0, 0, -75}}},
        TTurnCase{"XZRightAndDown", TControl::Panel2, {{{50, 50}, {62, 57}, 36, 0, 21}}},
        TTurnCase{"XYTwoDragsAdd", TControl::Panel1, {{{10, 60}, {50, 60}, 120, 0, 0}, {{10, 60}, {50, 60}, 240, 0, 0}}},
        TTurnCase{"XZThenOnAboutZ", TControl::Panel2, {{{60, 60}, {60, 70}, 0, 0, 30}, {{60, 60}, {60, 75}, 0, 0, 75}}}),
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

// Resizing the window moves and resizes nothing inside it.
TEST_F(Rotate3d, ResizingMovesNothing) {
    Xdo_->Do({"windowsize", Main_, "700", "600"});
    const auto Deadline = Clock::now() + WaitTimeout;
    while (Clock::now() < Deadline && (Window_.Width != 700 || Window_.Height != 600)) {
        std::this_thread::sleep_for(50ms);
        Window_ = Xdo_->Geometry(Main_);
    }
    ASSERT_EQ(Window_.Width, 700);
    ASSERT_EQ(Window_.Height, 600);
    ASSERT_EQ(Window_.X, rotate3d::FormBounds.Left);
    ASSERT_EQ(Window_.Y, rotate3d::FormBounds.Top);
    // Still 289 pixels: the face begins right of and below the white area.
    ASSERT_TRUE(WaitForArea("resized", CheckWhite));
    const TShot Shot = Screenshot(Server_->Display(), Dir_ + "/resized_window.png", Window_.X, Window_.Y,
                                  Window_.Width, Window_.Height);
    const TPointerPos O = At(TControl::PaintBox1, 0, 0);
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
    Keys("Left");
    ASSERT_TRUE(WaitForTurn("left", Turn(9)));
    Keys("Right");
    ASSERT_TRUE(WaitForTurn("right", Turn(10)));

    // A page is 2; which page key goes up is the slider's own convention.
    Keys("Page_Up");
    const auto PagedTo = [&](const QImage& I) {
        return CheckTurned(I, Turn(8)).empty() || CheckTurned(I, Turn(12)).empty()
                   ? std::string()
                   : "neither distance 8 nor 12:\n" + CheckTurned(I, Turn(12));
    };
    ASSERT_TRUE(WaitForArea("page_up", PagedTo));
    const int Up = CheckTurned(LastArea_, Turn(12)).empty() ? 2 : -2;
    Keys("Page_Down");
    ASSERT_TRUE(WaitForTurn("page_down", Turn(10)));
    Keys("Page_Down");
    ASSERT_TRUE(WaitForTurn("page_down2", Turn(10 - Up)));
}

// Moving the slider before any rectangle has been dragged out turns the
// initial rectangle (0, 0, 1, 1): a dot in the top-left corner.
TEST_F(Rotate3d, SliderBeforeAnyRectangleDrawsTheInitialOne) {
    Keys("Right");
    ASSERT_TRUE(WaitForTurn("slider", {{0, 0, 1, 1}, 0, 0, 0, -499}));
}

// Low in the drawing area, so that its picture stays visible below the error box.
const TRect ErrorRect{40, 190, 240, 270};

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
    Screenshot(Server_->Display(), Dir_ + "/error_box.png", 0, 0, 1280, 1024);

    // The failed redraw cleared only the back buffer: the screen still shows
    // distance -1 wherever the box leaves the drawing area visible.
    const TPointerPos O = At(TControl::PaintBox1, 0, 0);
    const TRect UnderBox{B.X - O.X, B.Y - O.Y, B.X - O.X + B.Width, B.Y - O.Y + B.Height};
    ASSERT_GE(Expect({R, 3, 0, 0, -1}).Bounds.Top, UnderBox.Bottom) << "the picture to look at is under the box";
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

// An error during a panel drag at distance 0. Shared start of the two tests
// below: a rectangle, then a left press in "XY" and a move 5 pixels right,
// which turns about X and fails; returns the box.
std::string Rotate3d::FailInPanelDrag() {
    Keys("Right", 500);
    if (!WaitForTurn("distance0", {{0, 0, 1, 1}, 0, 0, 0, 0})) return "";
    SelectRect(ErrorRect);
    MoveTo(TControl::Panel1, {60, 60});
    Xdo_->Down(1);
    MoveTo(TControl::Panel1, {65, 60});
    const std::string Box = WaitForBox();
    Screenshot(Server_->Display(), Dir_ + "/error_box.png", 0, 0, 1280, 1024);
    return Box;
}

// The box must be reachable, so the pointer is free while it is up; after OK
// the drag goes on (FRotating holds), confined again.
TEST_F(Rotate3d, ErrorDuringPanelDragFreesThePointerWhileTheBoxIsUp) {
    const std::string Box = FailInPanelDrag();
    ASSERT_FALSE(Box.empty()) << "no error box for a turn about X at distance 0";
    ASSERT_TRUE(PointerReaches(2, 2)) << "the pointer is trapped in the panel beside the box";
    ASSERT_TRUE(Answer(Box));
    // Confining again puts the pointer back into the panel. That jump is not
    // a move of the user's: were it turned, the same error would come back at
    // once, after every OK, and the user could never get out.
    const std::string Again = WaitForBox(2s);
    EXPECT_TRUE(Again.empty()) << "another box came up after OK, with no move of the user's";
    if (!Again.empty()) Screenshot(Server_->Display(), Dir_ + "/box_again.png", 0, 0, 1280, 1024);
    ASSERT_TRUE(Again.empty() || Answer(Again));
    ASSERT_TRUE(PointerConfinedTo(ScreenRect(TControl::Panel1))) << "the confinement is not back after OK";
    EXPECT_TRUE(App_.Alive());
}

// After OK, with the button still held, the next move in the panel turns from
// the press again and fails again; the release ends the drag: it frees the
// pointer and folds the offset into the stored angles.
TEST_F(Rotate3d, AfterTheBoxTheHeldDragGoesOnAndItsReleaseEndsIt) {
    const std::string Box = FailInPanelDrag();
    ASSERT_FALSE(Box.empty()) << "no error box for a turn about X at distance 0";
    ASSERT_TRUE(Answer(Box));
    ASSERT_TRUE(PointerConfinedTo(ScreenRect(TControl::Panel1))) << "the confinement is not back after OK";
    // The pointer now sits where the confinement put it; answer what that reported.
    for (std::string More = WaitForBox(2s); !More.empty(); More = WaitForBox(2s)) ASSERT_TRUE(Answer(More));

    MoveTo(TControl::Panel1, {70, 60});
    const std::string Again = WaitForBox();
    ASSERT_FALSE(Again.empty()) << "the next move with the button held did not report the error again";
    ASSERT_TRUE(Answer(Again));
    for (std::string More = WaitForBox(2s); !More.empty(); More = WaitForBox(2s)) ASSERT_TRUE(Answer(More));

    Xdo_->Up(1);
    ASSERT_TRUE(PointerReaches(2, 2)) << "still confined after the release";
    // 10 pixels right of the press: 30 degrees about X, shown at the slider's far end.
    Keys("End");
    ASSERT_TRUE(WaitForTurn("after_release_end", {ErrorRect, 30, 0, 0, 1000}));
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
    Screenshot(Server_->Display(), Dir_ + "/error_box.png", 0, 0, 1280, 1024);
    const TGeometry B = Xdo_->Geometry(Box);
    const TPointerPos O = At(TControl::PaintBox1, 0, 0);
    const TRect UnderBox{B.X - O.X, B.Y - O.Y, B.X - O.X + B.Width, B.Y - O.Y + B.Height};
    ASSERT_GT(UnderBox.Left, Press.X) << "the outline to look at is under the box";
    EXPECT_TRUE(WaitForArea("box_up", [&](const QImage& I) {
        return CheckDraggedRect(I, Press, {-1, -1}, TFill::White, UnderBox);
    }));
    ASSERT_TRUE(Answer(Box));

    Xdo_->Up(1);
    ASSERT_TRUE(WaitForOutline("released", Press, Held));
    // Angles 0: the slider's redraw shows that rectangle plainly.
    Keys("Left");
    ASSERT_TRUE(WaitForTurn("slider", {{Press.X, Press.Y, Held.X, Held.Y}, 0, 0, 0, -1}));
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
    MoveTo(TControl::PaintBox1, {150, 292});
    // Nothing to wait for when nothing may happen: give the program a moment.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(CheckDraggedRect(Area("moved_out"), {R.Left, R.Top}, {R.Right, R.Bottom}, TFill::White), "")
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

INSTANTIATE_TEST_SUITE_P(Buttons, NoCapture,
                         ::testing::Values(TNoCaptureCase{"Middle", 2}, TNoCaptureCase{"Right", 3}),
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
    const TRect Panel = ScreenRect(C.Panel);
    MoveTo(C.Panel, {60, 60});
    Xdo_->Down(C.Button);

    // The program confines the pointer once it has handled the press.
    ASSERT_TRUE(PointerConfinedTo(Panel)) << "the pointer left the panel for (2, 2)";
    // The server stops the pointer at the nearest point of the panel, which
    // shows the confinement covers the client area exactly.
    struct TMove {
        const char* What;
        std::function<void()> Do;
        TPointerPos Want;
    };
    const int L = Panel.Left, T = Panel.Top, R = Panel.Right - 1, B = Panel.Bottom - 1;
    const std::vector<TMove> Moves{
        {"absolute to the far corner", [&] { Xdo_->MoveTo(1279, 1023); }, {R, B}},
        {"relative far up and left", [&] { Xdo_->MoveBy(-2000, -2000); }, {L, T}},
        {"relative far right", [&] { Xdo_->MoveBy(3000, 0); }, {R, T}},
        {"relative far down", [&] { Xdo_->MoveBy(0, 3000); }, {R, B}},
        {"absolute just left of the panel", [&] { Xdo_->MoveTo(L - 1, T + 60); }, {L, T + 60}},
        {"absolute just below the panel", [&] { Xdo_->MoveTo(L + 60, B + 1); }, {L + 60, B}},
    };
    for (const TMove& M : Moves) {
        M.Do();
        const TPointerPos P = Xdo_->Pointer();
        EXPECT_TRUE(P.X == M.Want.X && P.Y == M.Want.Y)
            << M.What << ": pointer at (" << P.X << ", " << P.Y << "), want (" << M.Want.X << ", " << M.Want.Y << ")";
    }

    Xdo_->Up(C.Button);
    ASSERT_TRUE(PointerReaches(2, 2)) << "still confined after the release";
    TPointerPos P;
    Xdo_->MoveBy(1000, 900);
    P = Xdo_->Pointer();
    EXPECT_TRUE(P.X == 1002 && P.Y == 902) << "(" << P.X << ", " << P.Y << ")";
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

// ---- A high-DPI screen ------------------------------------------------------------

// Qt scaled by 2 (on a screen large enough for the doubled window): every
// pixel of the program covers 2x2 device pixels. The picture must be the back
// buffer copied by nearest neighbour, the input must land on the program's
// pixels, and the confinement must cover the panel's scaled client area.
class Scaled : public Rotate3d {
protected:
    void SetUp() override {
        Scale_ = 2;
        Rotate3d::SetUp();
    }
};

TEST_F(Scaled, WindowAtTwiceTheSize) {
    EXPECT_EQ(Window_.Width, 2 * rotate3d::FormBounds.Width);
    EXPECT_EQ(Window_.Height, 2 * rotate3d::FormBounds.Height);
}

TEST_F(Scaled, RectangleAndTurnDrawnPixelForPixel) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    Drag(TControl::Panel2, {50, 50}, {62, 57});
    ASSERT_TRUE(WaitForTurn("turned", {R, 36, 0, 21}));
}

TEST_F(Scaled, ConfinementCoversThePanel) {
    const TRect Panel = ScreenRect(TControl::Panel2);
    MoveTo(TControl::Panel2, {60, 60});
    Xdo_->Down(1);
    ASSERT_TRUE(PointerConfinedTo(Panel));
    Xdo_->MoveTo(2559, 2047);
    TPointerPos P = Xdo_->Pointer();
    EXPECT_TRUE(P.X == Panel.Right - 1 && P.Y == Panel.Bottom - 1) << "(" << P.X << ", " << P.Y << ")";
    Xdo_->MoveBy(-3000, -3000);
    P = Xdo_->Pointer();
    EXPECT_TRUE(P.X == Panel.Left && P.Y == Panel.Top) << "(" << P.X << ", " << P.Y << ")";
    Xdo_->Up(1);
    ASSERT_TRUE(PointerReaches(2, 2)) << "still confined after the release";
}

}  // namespace
}  // namespace e2e
