// What only the Qt program does: a scaled screen. The scenarios every front
// end shares are in Scenarios.cpp.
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
