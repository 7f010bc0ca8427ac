// The real program on Qt's Wayland platform in headless sway, Mutter and
// KWin, driven by each compositor's own input path. Where the pointer is and
// which windows are up come from the program's protocol log, which is what
// the compositor told it; the pictures, where the compositor can give them
// (sway through grim, Mutter through its screen cast), pixel for pixel.
#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Confinement.h"
#include "Desktop.h"
#include "Session.h"
#include "Sway.h"
#include "WaylandSession.h"

namespace wayland_test {
namespace {

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::TPointerPos;
using e2e::TTurned;
using iRotate::TRect;
using rotate3d::TControl;

struct TCompositor {
    const char* Name;
    std::unique_ptr<TDesktop> (*Start)(const std::string& Dir);
    friend void PrintTo(const TCompositor& C, std::ostream* Os) { *Os << C.Name; }
};

const TCompositor Sway{"Sway", &StartSway}, Mutter{"Mutter", &StartMutter}, Kwin{"KWin", &StartKwin};

const TRect ErrorRect{40, 190, 240, 270};
const std::string NotConfined =
    "rotate3d: the Wayland compositor did not confine the pointer; it stays free during a panel drag\n";

// A fresh compositor and program for each test.
class Compositor : public ::testing::TestWithParam<TCompositor>, protected TWaylandSession {
protected:
    void SetUp() override {
        const std::string Dir = e2e::TestDir();
        Owned_ = GetParam().Start(Dir);
        ASSERT_EQ(Owned_->Error(), "");
        Begin(*Owned_, Dir, ProgramEnvironment_);
    }
    void TearDown() override {
        End(HasFailure());
        Owned_.reset();
    }

    // A picture turned about X at distance 0, the slider with the focus:
    // each change of the slider then raises a box.
    void TurnToDistanceZero() {
        SelectRect(ErrorRect);
        MoveTo(TControl::Panel1, {60, 60});
        Down();
        MoveTo(TControl::Panel1, {61, 60});
        ASSERT_TRUE(WaitForTurn("turned", {ErrorRect, 3, 0, 0, -500}));
        Up();
        MoveTo(TControl::Panel2, {5, 5});
        Keys("Right", 500);
    }

    enum class TAnswer { OkClicked, Return, ReturnAfterAClick, EnterAfterAClick };

    // The box up answered as Answer says: OK clicked, once the box hears the
    // pointer on it; or a key after a click on the main window beside the
    // box, which leaves the keyboard focus with the main window where the
    // compositor gives it there.
    void AnswerAs(TAnswer Answer) {
        if (Answer == TAnswer::OkClicked) {
            const std::vector<e2e::TGeometry> Windows = Owned_->WindowsOf(App_.Pid());
            const auto Box = std::find_if(Windows.begin(), Windows.end(), [&](const e2e::TGeometry& W) {
                return W.X != Surface_.X || W.Y != Surface_.Y;
            });
            ASSERT_NE(Box, Windows.end()) << "the compositor does not tell where the box is";
            // OK, at the box's lower right.
            const TPointerPos Ok{Box->X + Box->Width - 50, Box->Y + Box->Height - 24};
            ASSERT_TRUE(WaitUntil(
                [&] {
                    MoveTo({Ok.X + 1, Ok.Y});
                    MoveTo(Ok);
                    std::this_thread::sleep_for(20ms);
                    const TProtocolView V = View();
                    return V.PointerSurface && !V.PointerOnMain();
                },
                e2e::WaitTimeout))
                << "the pointer does not reach the box";
            Down();
            Up();
        } else if (Answer == TAnswer::Return) {
            Keys("Return");
        } else {
            ClickBesideTheBox();
            Keys(Answer == TAnswer::ReturnAfterAClick ? "Return" : "KP_Enter");
        }
        ASSERT_TRUE(BoxGoes()) << "the box is not answered";
    }

    // A click on a place of the main window the box leaves free.
    void ClickBesideTheBox() {
        std::optional<TPointerPos> Beside;
        for (const TPointerPos P :
             {At(TControl::Panel2, 10, 10), At(TControl::PaintBox1, 5, 5), At(TControl::PaintBox1, 280, 280)}) {
            MoveTo(P);
            // Until the program hears the pointer there, or on the box over it.
            bool OnBox = false;
            WaitUntil(
                [&] {
                    const TProtocolView V = View();
                    OnBox = V.PointerSurface && !V.PointerOnMain();
                    const std::optional<TPointerPos> Now = Pointer();
                    return OnBox || (Now && Now->X == P.X && Now->Y == P.Y);
                },
                2s);
            const std::optional<TPointerPos> Now = Pointer();
            if (!OnBox && Now && Now->X == P.X && Now->Y == P.Y) {
                Beside = P;
                break;
            }
        }
        ASSERT_TRUE(Beside) << "the box covers every place to click";
        Down();
        Up();
        MoveTo(Outside_);
    }

    // Count boxes answered in turn in every way the compositor allows, the
    // slider moved off 0 and back for the next.
    void AnswerBoxes(int Count) {
        std::vector<TAnswer> Ways{TAnswer::Return, TAnswer::ReturnAfterAClick, TAnswer::EnterAfterAClick};
        if (GetParam().Start == &StartSway) Ways.insert(Ways.begin(), TAnswer::OkClicked);
        for (int Box = 0; Box < Count; ++Box) {
            const TAnswer Way = Ways[static_cast<size_t>(Box) % Ways.size()];
            SCOPED_TRACE(Way == TAnswer::OkClicked           ? "OK clicked"
                         : Way == TAnswer::Return            ? "Return"
                         : Way == TAnswer::ReturnAfterAClick ? "Return after a click on the main window"
                                                             : "Enter after a click on the main window");
            ASSERT_TRUE(BoxComesUp()) << "no error box at distance 0";
            ASSERT_NO_FATAL_FAILURE(AnswerAs(Way));
            MoveTo(TControl::Panel2, {5, 5});
            Keys("Left");
            Keys("Right");
        }
    }

    // Moves inside "XY" by a pixel, Times times 50 ms apart: nothing to wait
    // for where nothing may happen.
    void StayInXY(int Times) {
        for (int I = 0; I < Times; ++I) {
            MoveTo(TControl::Panel1, {61 + I % 2, 60});
            std::this_thread::sleep_for(50ms);
        }
    }

    std::unique_ptr<TDesktop> Owned_;
    std::vector<std::string> ProgramEnvironment_;  // more of the program's environment
};

const auto CompositorName = [](const auto& Info) { return std::string(Info.param.Name); };

// From the press in a panel to the release the compositor holds the pointer
// in that panel, to its edges exactly; the picture is the turn of the place
// it stopped; after the release the pointer leaves freely.
TEST_P(Compositor, PanelDragStopsAtThePanelsEdgesAndIsFreeAfterRelease) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    TTurned Stored{R, 0, 0, 0};
    for (const TControl Panel : {TControl::Panel1, TControl::Panel2}) {
        SCOPED_TRACE(Panel == TControl::Panel1 ? "XY" : "XZ");
        Stored = e2e::PanelDragStopsAtItsEdges(*this, Panel, 1, Stored);
    }
    EXPECT_EQ(Said(), "");
}

TEST_P(Compositor, ErrorBoxFreesThePointerAndAfterOkTheDragIsConfinedAgain) {
    e2e::BoxFreesThePointerAndAfterOkTheDragIsConfinedAgain(*this);
    EXPECT_EQ(Said(), "");
}

// Return and Enter answer the box after a click on the main window, and the
// program goes on: the slider turns the picture again.
TEST_P(Compositor, ReturnAndEnterAnswerTheBoxAfterAClickOnTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(TurnToDistanceZero());
    for (const TAnswer Way : {TAnswer::ReturnAfterAClick, TAnswer::EnterAfterAClick}) {
        ASSERT_TRUE(BoxComesUp()) << "no error box at distance 0";
        ASSERT_NO_FATAL_FAILURE(AnswerAs(Way));
        MoveTo(TControl::Panel2, {5, 5});
        Keys("Left");
        Keys("Right");
    }
    ASSERT_TRUE(BoxComesUp());
    ASSERT_NO_FATAL_FAILURE(AnswerAs(TAnswer::ReturnAfterAClick));
    Keys("Right");
    EXPECT_TRUE(WaitForTurn("after_ok_slider", {ErrorRect, 3, 0, 0, 1}));
    EXPECT_TRUE(App_.Alive());
}

// Qt 6.4.2 aborts now and then where a window goes while the compositor has
// yet to answer its last frame, as after a click on OK, whose release redraws
// the button: the box is let go only once that is done.
TEST_P(Compositor, EveryBoxSurfaceHasItsFramesAnsweredBeforeItIsDestroyed) {
    ASSERT_NO_FATAL_FAILURE(TurnToDistanceZero());
    AnswerBoxes(6);
    EXPECT_EQ(FramesUndoneAtDestroy(Log()), "");
    EXPECT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded();
}

// The confinement's answer is heard when it comes, with no more input to
// carry it: a press in the panel and nothing after.
TEST_P(Compositor, TheConfinementIsHeardWithNoMoveAfterThePress) {
    MoveTo(TControl::Panel1, {60, 60});
    ASSERT_TRUE(PointerAt("at the press", At(TControl::Panel1, 60, 60)));
    Down();
    EXPECT_TRUE(WaitUntil([&] { return View().Confined; }, e2e::WaitTimeout))
        << "the program has not heard that the confinement is in force";
    Up();
}

INSTANTIATE_TEST_SUITE_P(Compositors, Compositor, ::testing::Values(Sway, Mutter, Kwin), CompositorName);

// The same boxes with the race made likely: the destroy of a frame callback
// as a window goes waits 30 ms, long enough for the compositor's answer to
// reach Qt's frame-event thread, which would destroy it too.
class BoxCloseRace : public Compositor {
protected:
    BoxCloseRace() {
        ProgramEnvironment_ = {"LD_PRELOAD=" DELAYED_CALLBACK_DESTROY,
                               // The sanitizers' runtime then comes second; it still works.
                               "ASAN_OPTIONS=verify_asan_link_order=0"};
    }
};

TEST_P(BoxCloseRace, TheProgramOutlivesBoxesClosedWhileAFrameIsAwaited) {
    ASSERT_NO_FATAL_FAILURE(TurnToDistanceZero());
    AnswerBoxes(6);
    EXPECT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded();
    EXPECT_EQ(Log().find("Assertion"), std::string::npos) << Said();
}

INSTANTIATE_TEST_SUITE_P(Compositors, BoxCloseRace, ::testing::Values(Sway, Mutter, Kwin), CompositorName);

// What sway alone can be told to do: end a confinement, die, close a window,
// tell a window's app_id.
class OnSway : public Compositor {
protected:
    TSway& Sway() { return dynamic_cast<TSway&>(*Owned_); }
};

// sway ends the confinement in force on its seat's escape command: the
// program says once that the pointer stays free, asks for no confinement
// again during that drag, and asks again for the next one.
TEST_P(OnSway, AConfinementTheCompositorEndsMidDragIsSaidOnceAndAskedForAgainNextDrag) {
    SelectRect({50, 60, 230, 210});
    const TRect Panel = ScreenRect(TControl::Panel1);
    const TPointerPos Right{Panel.Right - 1, Panel.Top + 60}, Beyond{Panel.Right + 40, Panel.Top + 60};
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    ASSERT_TRUE(MovesTo({1270, Right.Y}, Right)) << "the drag is not confined";

    ASSERT_TRUE(Sway().Command("seat seat0 pointer_constraint escape"));
    ASSERT_TRUE(WaitUntil([&] { return !View().Confined; }, e2e::WaitTimeout)) << "the escape was not heard";
    // Longer than a request made again would take to hold.
    StayInXY(10);
    EXPECT_TRUE(MovesTo(Beyond, Beyond)) << "the confinement the compositor ended was asked for again";
    Up();
    MoveTo(Outside_);
    EXPECT_TRUE(WaitUntil([&] { return Said().find(NotConfined) != std::string::npos; }, e2e::WaitTimeout)) << Said();
    const std::string Out = Said();
    EXPECT_EQ(Out.find(NotConfined, Out.find(NotConfined) + 1), std::string::npos) << "said more than once";

    MoveTo(TControl::Panel1, {60, 60});
    Down();
    EXPECT_TRUE(MovesTo({1270, Right.Y}, Right)) << "the next drag is not confined";
    Up();
    EXPECT_TRUE(PointerReaches(Outside_.X, Outside_.Y)) << "still confined after the release";
}

// sway dies during a panel drag, the pointer confined: the program ends at
// once with status 1, saying so once, and no sanitizer has anything to say.
TEST_P(OnSway, ALostCompositorMidDragEndsTheProgramSayingSoOnce) {
    SelectRect(ErrorRect);
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    MoveTo(TControl::Panel1, {62, 60});
    ASSERT_TRUE(WaitForTurn("turning", {ErrorRect, 6, 0, 0, -500}));
    const auto Killed = Clock::now();
    Sway().KillCompositor();
    while (App_.Alive() && Clock::now() < Killed + e2e::WaitTimeout) std::this_thread::sleep_for(5ms);
    const auto Took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Killed);
    EXPECT_EQ(App_.HowItEnded(), "exited with status 1");
    EXPECT_LT(Took, 1s) << Took.count() << " ms to end";
    const std::string Out = Said(), Message = "The Wayland connection broke";
    const size_t First = Log().find(Message);
    EXPECT_NE(First, std::string::npos) << Out;
    EXPECT_EQ(Log().find(Message, First + 1), std::string::npos) << "said more than once:\n" << Out;
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Out;
}

// Docks and task bars on Wayland tie a window to its launcher by its app_id:
// the desktop entry's id.
TEST_P(OnSway, AppIdIsTheDesktopEntrysId) {
    const std::vector<TWindow> Windows = Sway().WindowsOfPid(App_.Pid());
    ASSERT_FALSE(Windows.empty());
    EXPECT_EQ(Windows.front().AppId, ROTATE3D_APP_ID);
}

INSTANTIATE_TEST_SUITE_P(Compositors, OnSway, ::testing::Values(Sway), CompositorName);

// Closed by the compositor just after a key has redrawn it, the main window
// goes only once that frame is answered, and the program ends as it should.
// The program ends by itself here, so the leak check runs; the stacks it
// reads in full tell Qt's own leaks on Wayland from rotate3d's (lsan.supp).
class ClosedByTheCompositor : public OnSway {
protected:
    ClosedByTheCompositor() { ProgramEnvironment_ = {"ASAN_OPTIONS=fast_unwind_on_malloc=0"}; }
};

TEST_P(ClosedByTheCompositor, TheMainWindowGoesAfterItsLastFrame) {
    Keys("Right");
    ASSERT_TRUE(Sway().Command("[pid=" + std::to_string(App_.Pid()) + "] kill"));
    EXPECT_TRUE(WaitUntil([&] { return !App_.Alive(); }, e2e::WaitTimeout)) << "the program is still running";
    EXPECT_EQ(App_.HowItEnded(), "exited with status 0");
    EXPECT_EQ(FramesUndoneAtDestroy(Log()), "");
}

INSTANTIATE_TEST_SUITE_P(Compositors, ClosedByTheCompositor, ::testing::Values(Sway), CompositorName);

// sway told to apply no pointer constraints still offers the protocol: the
// program hears that its confinement never comes into force, says so once,
// and the drag goes on with the pointer free.
class Unconfined : public Compositor {};

TEST_P(Unconfined, ACompositorThatDoesNotConfineIsSaidOnce) {
    SelectRect({50, 60, 230, 210});
    const TRect Panel = ScreenRect(TControl::Panel1);
    const TPointerPos Beyond{Panel.Right + 40, Panel.Top + 60};
    for (int Drag = 0; Drag < 2; ++Drag) {
        MoveTo(TControl::Panel1, {60, 60});
        Down();
        // Longer than a confinement may take to come.
        StayInXY(30);
        EXPECT_TRUE(MovesTo(Beyond, Beyond)) << "the pointer is held though sway confines nothing";
        Up();
        MoveTo(Outside_);
    }
    EXPECT_TRUE(WaitUntil([&] { return Said().find(NotConfined) != std::string::npos; }, e2e::WaitTimeout));
    const std::string Out = Said();
    const size_t First = Out.find(NotConfined);
    ASSERT_NE(First, std::string::npos) << Out;
    EXPECT_EQ(Out.find(NotConfined, First + 1), std::string::npos) << "said more than once:\n" << Out;
}

INSTANTIATE_TEST_SUITE_P(Compositors, Unconfined, ::testing::Values(TCompositor{"Sway", &StartUnconfinedSway}),
                         CompositorName);

}  // namespace
}  // namespace wayland_test
