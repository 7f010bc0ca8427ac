// The mouse router on its own: which handler hears each press, move and
// release, in whose pixels, by button and by where the pointer is.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ControlName.h"
#include "Layout.h"
#include "MouseRouter.h"

using namespace rotate3d;

namespace {

// Takes the handlers' place: TMouseRouter is a template over its handler type, so a struct with
// methods of these names and signatures is enough. Each call becomes one string, so a single
// vector comparison checks the receiver, the pixels and the order together.
struct TRecorder {
    std::vector<std::string> Calls;
    // While set, Panel1MouseUp throws after it has recorded its call, so a test can still see that
    // the handler was reached.
    bool FailPanelUp = false;

    void Record(const std::string& Handler, int32_t X, int32_t Y) {
        // No spaces, and signs as they are: the expected strings in Cases must match this form
        // character for character.
        Calls.push_back(Handler + "(" + std::to_string(X) + "," + std::to_string(Y) + ")");
    }
    void PaintBox1MouseDown(int32_t X, int32_t Y) { Record("PaintBox1MouseDown", X, Y); }
    void PaintBox1MouseMove(int32_t X, int32_t Y) { Record("PaintBox1MouseMove", X, Y); }
    void PaintBox1MouseUp(int32_t X, int32_t Y) { Record("PaintBox1MouseUp", X, Y); }
    void Panel1MouseDown(TControl S, int32_t X, int32_t Y) {
        // Both panels share the three Panel1 handlers, so the sender's name goes into the string;
        // without it a call for Panel1 and one for Panel2 would look alike.
        Record(std::string("Panel1MouseDown:") + ControlName(S), X, Y);
    }
    void Panel1MouseMove(TControl S, int32_t X, int32_t Y) {
        Record(std::string("Panel1MouseMove:") + ControlName(S), X, Y);
    }
    void Panel1MouseUp(TControl S, int32_t X, int32_t Y) {
        Record(std::string("Panel1MouseUp:") + ControlName(S), X, Y);
        if (FailPanelUp) throw std::runtime_error("failed");
    }
};

constexpr TMouseButton L = TMouseButton::Left;
constexpr TMouseButton R = TMouseButton::Right;
constexpr TMouseButton M = TMouseButton::Middle;
// Masks for the Held argument of Move, where 0 means no button is down. Press and Release take a
// single TMouseButton instead.
constexpr TMouseButtons None = 0;
constexpr TMouseButtons HeldL = ButtonBit(L);
constexpr TMouseButtons HeldR = ButtonBit(R);
constexpr TMouseButtons HeldM = ButtonBit(M);

// The form client point at a control's own (X, Y) in the design layout.
TPoint At(TControl C, int32_t X, int32_t Y) {
    // Adds the origin that the router takes off again. PaintBox1 starts at (8,8), so its (50,100)
    // is the form's (58,108). X and Y may lie outside the control, as the bounds case does with -1
    // and 289.
    const TBounds B = BoundsOf(C);
    return {B.Left + X, B.Top + Y};
}

// Computed at start-up in the order written, so these points must stay above Cases, which copies
// them while it is being initialised.
const TPoint InPaintBox = At(TControl::PaintBox1, 50, 100);
const TPoint InPanel1 = At(TControl::Panel1, 60, 60);
const TPoint InPanel2 = At(TControl::Panel2, 10, 110);
// PaintBox1's last column is 296 and the panels' first is 304, so x 300 hits neither.
constexpr TPoint OnFace{300, 150};                        // between the drawing area and the panels
const TPoint OnSlider = At(TControl::TrackBar1, 56, 16);  // the slider is no control of the router's
// Left of the client area, where only a captured control can still hear the mouse. It is (-48,492)
// to PaintBox1 at (8,8) and (-344,364) to Panel2 at (304,136).
constexpr TPoint FarOut{-40, 500};

// One input event. Kind decides which of the other fields Feed reads; the makers below fill the
// rest with placeholders.
struct TStep {
    enum { Press, Move, Release, Cancel } Kind;
    TMouseButton Button;
    // Read for Move only: the buttons down during the move, by which the router can tell that a
    // release was lost.
    TMouseButtons Held;
    TPoint At;
};

TStep Press(TMouseButton B, TPoint P) { return {TStep::Press, B, 0, P}; }
// The L here is a filler for Button, which Feed does not read for a move; the buttons that count
// are in H.
TStep Move(TMouseButtons H, TPoint P) { return {TStep::Move, L, H, P}; }
TStep Release(TMouseButton B, TPoint P) { return {TStep::Release, B, 0, P}; }
TStep Cancel() { return {TStep::Cancel, L, 0, {}}; }

// Steps go in, and Calls lists what the handlers must have heard, in order. Name becomes part of
// the test's name.
struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
    std::vector<std::string> Calls;
};

// Replays the steps on one router, so a capture taken by one step is still in force for the next.
void Feed(TMouseRouter<TRecorder>& Router, const std::vector<TStep>& Steps) {
    for (const TStep& S : Steps) {
        switch (S.Kind) {
            case TStep::Press: Router.Press(S.Button, S.At); break;
            case TStep::Move: Router.Move(S.Held, S.At); break;
            case TStep::Release: Router.Release(S.Button, S.At); break;
            // Cancelling passes no position, so the drawing area's release comes at a fixed
            // (-1,-1). A captured panel hears nothing and just loses the capture.
            case TStep::Cancel: Router.CancelCapture(); break;
        }
    }
}

class Routing : public testing::TestWithParam<TCase> {};

// Each case gets a fresh recorder and router, so no capture leaks from one to the next. The whole
// list is compared: a call too many fails just as a missing one does.
TEST_P(Routing, ReachesTheHandlersTheCaptureRulesName) {
    TRecorder Handlers;
    TMouseRouter<TRecorder> Router(Handlers);
    Feed(Router, GetParam().Steps);
    EXPECT_EQ(Handlers.Calls, GetParam().Calls);
}

// A step that no handler may hear adds nothing to Calls, so a list shorter than its steps is
// itself part of the check. In the first case PaintBox1 at (8,8) holds the capture: FarOut gives
// (-40-8, 500-8) = (-48,492), InPanel1 is the form's (364,68) and gives (356,60), and the release
// at (500,-3) gives (492,-11). In the lost release case the move to FarOut ends the capture over
// no control, and the next move goes to Panel1 by hit test.
const TCase Cases[] = {
    // The left button captures: moves and the release follow the control
    // wherever the pointer goes, in the control's own pixels.
    {"LeftOnPaintBoxCapturesOutsideItsBounds",
     {Press(L, InPaintBox), Move(HeldL, FarOut), Move(HeldL, InPanel1), Release(L, {500, -3})},
     {"PaintBox1MouseDown(50,100)", "PaintBox1MouseMove(-48,492)", "PaintBox1MouseMove(356,60)",
      "PaintBox1MouseUp(492,-11)"}},
    {"LeftOnPanel1CapturesOverPanel2AndTheDrawingArea",
     {Press(L, InPanel1), Move(HeldL, InPanel2), Release(L, InPaintBox)},
     {"Panel1MouseDown:Panel1(60,60)", "Panel1MouseMove:Panel1(10,238)", "Panel1MouseUp:Panel1(-246,100)"}},
    {"LeftOnPanel2ReportsPanel2AsSender",
     {Press(L, InPanel2), Move(HeldL, FarOut), Release(L, FarOut)},
     {"Panel1MouseDown:Panel2(10,110)", "Panel1MouseMove:Panel2(-344,364)", "Panel1MouseUp:Panel2(-344,364)"}},
    {"OtherButtonsDuringALeftCaptureGoToTheCapturingControl",
     {Press(L, InPanel1), Press(R, InPaintBox), Release(R, InPanel2), Move(HeldL, OnFace), Release(L, InPanel1)},
     {"Panel1MouseDown:Panel1(60,60)", "Panel1MouseDown:Panel1(-246,100)", "Panel1MouseUp:Panel1(10,238)",
      "Panel1MouseMove:Panel1(-4,142)", "Panel1MouseUp:Panel1(60,60)"}},
    {"TheCaptureEndsWithTheLeftRelease",
     {Press(L, InPaintBox), Release(L, InPaintBox), Move(None, InPanel1), Move(None, FarOut)},
     {"PaintBox1MouseDown(50,100)", "PaintBox1MouseUp(50,100)", "Panel1MouseMove:Panel1(60,60)"}},

    // Right and middle capture nothing: moves off the control are lost and the
    // release goes to whatever control is under the pointer.
    {"RightDragFromPaintBoxReleasedOverPanel1",
     {Press(R, InPaintBox), Move(HeldR, FarOut), Move(HeldR, OnFace), Move(HeldR, InPaintBox), Release(R, InPanel1)},
     {"PaintBox1MouseDown(50,100)", "PaintBox1MouseMove(50,100)", "Panel1MouseUp:Panel1(60,60)"}},
    {"MiddleDragFromPaintBoxReleasedOutsideReachesNobody",
     {Press(M, InPaintBox), Move(HeldM, FarOut), Release(M, FarOut)},
     {"PaintBox1MouseDown(50,100)"}},
    {"RightDragInPanel1MovesOverPanel2ReportPanel2",
     {Press(R, InPanel1), Move(HeldR, InPanel2), Release(R, InPanel2)},
     {"Panel1MouseDown:Panel1(60,60)", "Panel1MouseMove:Panel2(10,110)", "Panel1MouseUp:Panel2(10,110)"}},
    {"MiddleInPanel2ReleasedOverPaintBox",
     {Press(M, InPanel2), Move(HeldM, FarOut), Release(M, InPaintBox)},
     {"Panel1MouseDown:Panel2(10,110)", "PaintBox1MouseUp(50,100)"}},

    // The form's face and the slider take a left press for themselves.
    {"LeftOnTheFaceHidesTheDragFromEveryControl",
     {Press(L, OnFace), Move(HeldL, InPaintBox), Press(R, InPanel1), Release(L, InPaintBox), Move(None, InPaintBox)},
     {"PaintBox1MouseMove(50,100)"}},
    {"LeftOnTheSliderHidesTheDragFromEveryControl",
     {Press(L, OnSlider), Move(HeldL, InPanel2), Release(L, InPanel2)},
     {}},
    {"RightFromTheSliderReachesTheControlsUnderThePointer",
     {Press(R, OnSlider), Move(HeldR, InPaintBox), Release(R, InPaintBox)},
     {"PaintBox1MouseMove(50,100)", "PaintBox1MouseUp(50,100)"}},

    // With no button held (mouse tracking) the control under the pointer hears.
    {"MovesWithoutButtonReachTheControlUnderThePointer",
     {Move(None, InPaintBox), Move(None, OnFace), Move(None, InPanel1), Move(None, InPanel2), Move(None, OnSlider)},
     {"PaintBox1MouseMove(50,100)", "Panel1MouseMove:Panel1(60,60)", "Panel1MouseMove:Panel2(10,110)"}},
    {"BoundsIncludeLeftTopAndExcludeRightBottom",
     {Move(None, At(TControl::PaintBox1, 0, 0)), Move(None, At(TControl::PaintBox1, 288, 288)),
      Move(None, At(TControl::PaintBox1, 289, 92)), Move(None, At(TControl::PaintBox1, 92, 289)),
      Move(None, At(TControl::PaintBox1, -1, 92)), Move(None, At(TControl::Panel1, 119, 119)),
      Move(None, At(TControl::Panel1, 120, 119)), Move(None, At(TControl::Panel2, 0, 0))},
     {"PaintBox1MouseMove(0,0)", "PaintBox1MouseMove(288,288)", "Panel1MouseMove:Panel1(119,119)",
      "Panel1MouseMove:Panel2(0,0)"}},
    {"ACaptureWhoseReleaseWasLostEndsAtAMoveWithoutTheButton",
     {Press(L, InPaintBox), Move(None, FarOut), Move(None, InPanel1)},
     {"PaintBox1MouseDown(50,100)", "Panel1MouseMove:Panel1(60,60)"}},

    // The error report's capture cancel.
    {"CancelGivesTheDrawingAreaItsReleaseAtMinusOne",
     {Press(L, InPaintBox), Move(HeldL, InPanel1), Cancel(), Move(HeldL, FarOut), Release(L, FarOut)},
     {"PaintBox1MouseDown(50,100)", "PaintBox1MouseMove(356,60)", "PaintBox1MouseUp(-1,-1)"}},
    {"CancelTwiceReleasesOnce",
     {Press(L, InPaintBox), Cancel(), Cancel()},
     {"PaintBox1MouseDown(50,100)", "PaintBox1MouseUp(-1,-1)"}},
    {"CancelOnAPanelOnlyDropsTheCapture",
     {Press(L, InPanel1), Cancel(), Move(HeldL, FarOut), Release(L, FarOut), Press(L, InPanel2), Cancel(),
      Release(L, InPanel2)},
     {"Panel1MouseDown:Panel1(60,60)", "Panel1MouseDown:Panel2(10,110)", "Panel1MouseUp:Panel2(10,110)"}},
    {"CancelWithoutACaptureDoesNothing",
     {Press(R, InPaintBox), Cancel(), Press(L, OnFace), Cancel(), Move(HeldL, InPaintBox)},
     {"PaintBox1MouseDown(50,100)", "PaintBox1MouseMove(50,100)"}},
};

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique, so a new case needs a Name that keeps to that.
INSTANTIATE_TEST_SUITE_P(Router, Routing, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

TEST(Router, AReleaseWhoseHandlerFailsLeavesNoCapture) {
    TRecorder Handlers;
    Handlers.FailPanelUp = true;
    TMouseRouter<TRecorder> Router(Handlers);
    Router.Press(L, InPanel1);
    EXPECT_THROW(Router.Release(L, InPanel1), std::runtime_error);
    // This is the check that counts: a move without the left button would end a leftover capture
    // anyway, so the move below could pass even if the failed release had kept it.
    EXPECT_FALSE(Router.Capture());
    Router.Move(None, InPaintBox);
    EXPECT_EQ(Handlers.Calls.back(), "PaintBox1MouseMove(50,100)");
}

TEST(Router, ScaledBoundsMoveTheHitTestAndTheOrigin) {
    TRecorder Handlers;
    TMouseRouter<TRecorder> Router(Handlers);
    // The edges are scaled, not the size: 8 becomes 9.33 and so 9, 297 becomes 346.5 and so 347,
    // and 347 - 9 = 338. Scaling the width 289 by itself would give 337.
    Router.SetBounds(TControl::PaintBox1, ScaleBounds(BoundsOf(TControl::PaintBox1), 14));  // 9, 9, 338, 338
    Router.Move(None, {9, 9});
    // The last pixel inside, 9 + 338 - 1 = 346, heard as 346 - 9 = 337.
    Router.Move(None, {346, 346});
    // Column 347 is the first one outside, so this move must leave no third call.
    Router.Move(None, {347, 340});
    EXPECT_EQ(Handlers.Calls, (std::vector<std::string>{"PaintBox1MouseMove(0,0)", "PaintBox1MouseMove(337,337)"}));
}

}  // namespace
