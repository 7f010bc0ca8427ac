// What only the Windows program under Wine shows; the scenarios every front
// end shares run here too, against it.
#include <thread>

#include <gtest/gtest.h>

#include "Session.h"
#include "Win32FrontEnd.h"

namespace e2e {

const TFrontEnd& FrontEnd() { return Win32FrontEnd(); }

namespace {

using iRotate::TRect;
using rotate3d::TControl;

class Wine : public Rotate3d {};

// Closing the main window (a window manager's close request, which Wine turns
// into WM_CLOSE) ends the message loop and the program with status 0.
TEST_F(Wine, ClosingTheWindowEndsTheProgram) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    Drag(TControl::Panel1, {40, 60}, {50, 60});
    ASSERT_TRUE(WaitForTurn("turned", {R, 30, 0, 0}));
    ASSERT_TRUE(CloseWindow(Server_->Display(), Main_));
    const auto Deadline = Clock::now() + WaitTimeout;
    while (Clock::now() < Deadline && App_.Alive()) std::this_thread::sleep_for(50ms);
    ASSERT_FALSE(App_.Alive()) << "still running after its window was closed";
    EXPECT_EQ(App_.HowItEnded(), "exited with status 0") << Log();
}

}  // namespace
}  // namespace e2e
