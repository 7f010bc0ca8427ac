// What only the Qt program does or needs: its closing and a scaled screen.
// The scenarios every front end shares are in Scenarios.cpp.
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
