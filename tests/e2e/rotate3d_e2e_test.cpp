// What only the Qt program does or needs: its closing, resizing, the pointer
// during an error box, and a scaled screen. The scenarios every front end
// shares are in Scenarios.cpp.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Session.h"

namespace e2e {

const TFrontEnd& FrontEnd() { return QtFrontEnd(); }

namespace {

using iRotate::TPoint;
using iRotate::TRect;
using rotate3d::TControl;

const rotate3d::TBounds PaintBox = rotate3d::BoundsOf(TControl::PaintBox1);

// Low in the drawing area, so that its picture stays visible below the error box.
const TRect ErrorRect{40, 190, 240, 270};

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
    const std::string Box = S.WaitForBox();
    S.ScreenshotAll("error_box");
    return Box;
}

// The box must be reachable, so the pointer is free while it is up; after OK
// the drag goes on (FRotating holds), confined again.
TEST_F(Rotate3d, ErrorDuringPanelDragFreesThePointerWhileTheBoxIsUp) {
    const std::string Box = FailInPanelDrag(*this);
    ASSERT_FALSE(Box.empty()) << "no error box for a turn about X at distance 0";
    ASSERT_TRUE(PointerReaches(2, 2)) << "the pointer is trapped in the panel beside the box";
    ASSERT_TRUE(Answer(Box));
    // Confining again puts the pointer back into the panel. That jump is not
    // a move of the user's: were it turned, the same error would come back at
    // once, after every OK, and the user could never get out.
    const std::string Again = WaitForBox(2s);
    EXPECT_TRUE(Again.empty()) << "another box came up after OK, with no move of the user's";
    if (!Again.empty()) ScreenshotAll("box_again");
    ASSERT_TRUE(Again.empty() || Answer(Again));
    ASSERT_TRUE(PointerConfinedTo(ScreenRect(TControl::Panel1))) << "the confinement is not back after OK";
    EXPECT_TRUE(App_.Alive());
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
