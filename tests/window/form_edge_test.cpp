// The edge both front ends call the handlers through: what it catches, the
// confinement it restores after the error box, and where a drag whose button
// went up while the box was up ends.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FakeFrontEnd.h"

using namespace rotate3d;

namespace {

std::string Str(const TRect& R) {
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom);
}

// Marks the part of the title the front end's case mapping lowered.
std::string Marked(std::string_view Text) { return "<" + std::string(Text) + ">"; }

// A form at (100, 200) on the screen, its controls where the design layout
// puts them (Panel1 at 304, 8, 120 pixels square), driven through the form
// core; the front end's side logs every step.
class TEdgeHost final : public TFakeFrontEnd {
public:
    TEdgeHost() : TFakeFrontEnd(DesignLayout, {100, 200}) { Held = ButtonBit(TMouseButton::Left); }

    TFormDriver Driver{*this, Marked};
    TForm1& Form = Driver.Form();
    TFormEdge& Edge = Driver.Edge();
    std::vector<std::string> Log;
    std::vector<std::string> Titles;
    // What ending the captures runs, and what runs while the next box is up.
    std::function<void()> OnCancel, WhileBoxIsUp;
    // A platform that cannot tell where the controls are, until the fifth box.
    bool OriginFails = false;
    // A box that returns at once and is answered later, as a page's dialog.
    bool BoxWaits = true;
    bool ErrorBoxWaits() const override { return BoxWaits; }

    // A left press at (X, Y) in Panel, which starts a drag there.
    void PressIn(TControl Panel, int32_t X, int32_t Y) { Driver.Press(At(Panel, {X, Y})); }

    void EndToolkitCaptures() override {
        if (OnCancel) OnCancel();
    }
    void ConfinePointer(const TRect& Rect) override { Log.push_back("confine " + Str(Rect)); }
    void FreePointer() override { Log.emplace_back("free"); }
    void ShowErrorBox(const std::string& Title, const std::string& Text) override {
        Titles.push_back(Title);
        Log.push_back("box " + Text);
        if (Titles.size() >= 5) OriginFails = false;
        if (const std::function<void()> Run = std::exchange(WhileBoxIsUp, nullptr)) Run();
    }
    bool ButtonHeld(TMouseButton Button) const override {
        EXPECT_EQ(Button, TMouseButton::Left) << "asked after another button than the drag's";
        return TFakeFrontEnd::ButtonHeld(Button);
    }
    TButtonAfterBox ButtonAfterBox(TMouseButton Button) const override {
        EXPECT_EQ(Button, TMouseButton::Left) << "asked after another button than the drag's";
        return After;
    }
    TPoint ClientOrigin(TControl Control) const override {
        if (OriginFails) throw std::runtime_error("no origin");
        return TFakeFrontEnd::ClientOrigin(Control);
    }
};

void Overflow() { throw std::overflow_error("Integer overflow"); }

struct TThrown {
    const char* Name;
    void (*Throw)();
    const char* Box;
};

const TThrown Thrown[] = {
    {"OneOfTheProgramsErrors", [] { throw std::overflow_error("Integer overflow"); }, "box Integer overflow."},
    {"AnyOtherStdException", [] { throw std::bad_alloc(); }, "box std::bad_alloc."},
    {"SomethingThatIsNoStdException", [] { throw 42; }, "box Unexpected error."},
};

class Guarded : public testing::TestWithParam<TThrown> {};

TEST_P(Guarded, ReportsWhateverAHandlerThrowsAndTheNextHandlerRuns) {
    TEdgeHost Host;
    Host.Edge.Guarded(GetParam().Throw);
    bool Ran = false;
    Host.Edge.Guarded([&] { Ran = true; });
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", GetParam().Box}));
    EXPECT_TRUE(Ran);
    // The application title of /usr/local/bin/rotate3d, lowered by the front end's own mapping.
    EXPECT_EQ(Host.Titles, std::vector<std::string>{"r<otate3d>"});
}

INSTANTIATE_TEST_SUITE_P(FormEdge, Guarded, testing::ValuesIn(Thrown),
                         [](const testing::TestParamInfo<TThrown>& Info) { return Info.param.Name; });

TEST(FormEdge, APanelDragIsConfinedAgainWhereTheFormIsAfterTheBoxAndItsOneMoveDropped) {
    TEdgeHost Host;
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Origin = {150, 230};  // moved while the box is up
    Host.Pointer = TPoint{500, 300};
    Host.Edge.Guarded([] { throw std::overflow_error("Integer overflow"); });
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"confine 404,208,524,328", "free", "box Integer overflow.",
                                                  "confine 454,238,574,358"}));

    // Moves at the place the confinement left the pointer are its own, until the pointer moves on.
    EXPECT_TRUE(Host.Edge.IsUnmadeMove(true, {500, 300}, 0));
    EXPECT_TRUE(Host.Edge.IsUnmadeMove(true, {500, 300}, 0));
    EXPECT_FALSE(Host.Edge.IsUnmadeMove(true, {501, 300}, 0));
    EXPECT_FALSE(Host.Edge.IsUnmadeMove(true, {500, 300}, 0));
}

// Through the core, as a front end hands the moves on: the one at the place
// confining again left the pointer turns nothing, the next one does.
TEST(FormEdge, TheMoveConfiningAgainCausesRaisesNoSecondBox) {
    TEdgeHost Host;
    Host.Driver.Create();
    Host.Position = 0;  // where a tilted rectangle has no perspective
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Pointer = TPoint{500, 300};
    Host.Edge.Guarded(Overflow);
    ASSERT_EQ(Host.Titles.size(), 1u);
    const auto MoveTo = [&](TPoint OnScreen) {
        TMouseEvent Move = Host.At(TControl::Panel1, {OnScreen.X - 404, OnScreen.Y - 208});
        Move.Held = ButtonBit(TMouseButton::Left);
        Host.Driver.Move(Move);
    };
    MoveTo({500, 300});
    EXPECT_EQ(Host.Titles.size(), 1u) << "the restore move was taken for the user's";
    MoveTo({501, 300});
    EXPECT_EQ(Host.Titles.size(), 2u);
}

// A toolkit may hand the move whose handler failed over again once the box
// has gone, time stamp and all; a move with another stamp is the user's.
TEST(FormEdge, TheFailedMoveHandedOverAgainAfterTheBoxIsDropped) {
    TEdgeHost Host;
    Host.Driver.Create();
    Host.Position = 0;
    Host.PressIn(TControl::Panel1, 5, 5);
    TMouseEvent Move = Host.At(TControl::Panel1, {20, 5});
    Move.Time = 7000;
    Host.Driver.Move(Move);
    ASSERT_EQ(Host.Titles.size(), 1u);
    Host.Driver.Move(Move);
    EXPECT_EQ(Host.Titles.size(), 1u);
    Move.Time = 7001;
    Host.Driver.Move(Move);
    EXPECT_EQ(Host.Titles.size(), 2u);
}

// The drag's button is asked after only while a panel drag is on: a drag
// that ended long ago leaves it noted, and an error in a rectangle drag
// whose button goes up while the box is up must not end that old drag again.
TEST(FormEdge, AnEndedPanelDragIsNotEndedAgainByALaterBox) {
    TEdgeHost Host;
    Host.Driver.Create();
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Driver.Release(Host.At(TControl::Panel1, {15, 25}));
    ASSERT_FALSE(Host.Form.Rotating());
    ASSERT_EQ(Host.Form.AngleX(), 30);
    // A right-button rubber band, which takes no capture, the left held too.
    Host.Held = ButtonBit(TMouseButton::Left) | ButtonBit(TMouseButton::Right);
    Host.Driver.Press(Host.At(TControl::PaintBox1, {50, 50}, TMouseButton::Right));
    Host.After = {false, TPoint{600, 500}};
    Host.Edge.Guarded(Overflow);
    EXPECT_EQ(Host.Form.AngleX(), 30);
    EXPECT_EQ(Host.Form.AngleY(), 60);
}

TEST(FormEdge, APressAtTheRestoredPlaceIsTheUsersAndEndsTheWatch) {
    TEdgeHost Host;
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Pointer = TPoint{420, 220};
    Host.Edge.Report("Integer overflow");
    EXPECT_FALSE(Host.Edge.IsUnmadeMove(false, {420, 220}, 0));
    EXPECT_FALSE(Host.Edge.IsUnmadeMove(true, {420, 220}, 0));
}

TEST(FormEdge, AConfinementFreedBeforeTheBoxIsNotRestored) {
    TEdgeHost Host;
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Edge.ClipCursor(nullptr);  // the drag still on, its confinement gone
    Host.Log.clear();
    Host.Edge.Report("Integer overflow");
    EXPECT_TRUE(Host.Form.Rotating());
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow."}));
}

struct TAfterBoxCase {
    const char* Name;
    TButtonAfterBox After;
    std::optional<TPoint> Pointer;  // at OK, on the screen
    bool Rotating;                  // after OK
    int32_t AngleX, AngleY;
    std::vector<std::string> Log;
};

// Panel1's client area starts at (404, 208) on the screen; the press was at (5, 5) in it.
// clang-format off
const TAfterBoxCase AfterBoxCases[] = {
    {"HeldTheDragGoesOnConfinedAgain", {true, std::nullopt}, TPoint{420, 220},
     true, 0, 0, {"free", "box Integer overflow.", "confine 404,208,524,328"}},
    {"ReleasedTheDragEndsWhereTheButtonWentUp", {false, TPoint{419, 211}}, TPoint{500, 600},
     false, 30, -6, {"free", "box Integer overflow.", "free"}},
    // The pointer left of the panel at OK: where the confined pointer would have stopped, on its left edge.
    {"ReleasedSomewhereUnknownTheDragEndsWhereThePointerIs", {false, std::nullopt}, TPoint{394, 220},
     false, -15, 21, {"free", "box Integer overflow.", "free"}},
    {"ReleasedWithTheWholeScreenUnknownTheDragEndsUnturned", {false, std::nullopt}, std::nullopt,
     false, 0, 0, {"free", "box Integer overflow.", "free"}},
};
// clang-format on

class AfterTheBox : public testing::TestWithParam<TAfterBoxCase> {};

// The window never hears a release that comes while the box is up; the
// report asks the platform once the box has gone.
TEST_P(AfterTheBox, APanelDragGoesOnOnlyWhileItsButtonIsHeld) {
    const TAfterBoxCase& C = GetParam();
    TEdgeHost Host;
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Log.clear();
    Host.After = C.After;
    Host.Pointer = C.Pointer;
    Host.Edge.Guarded([] { throw std::overflow_error("Integer overflow"); });
    EXPECT_EQ(Host.Form.Rotating(), C.Rotating);
    EXPECT_EQ(Host.Form.AngleX(), C.AngleX);
    EXPECT_EQ(Host.Form.AngleY(), C.AngleY);
    EXPECT_EQ(Host.Log, C.Log);

    // A later error with the drag over confines nothing again.
    Host.Log.clear();
    Host.Edge.Report("Integer overflow");
    if (!C.Rotating) {
        EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow."}));
    }
}

// A release whose own handler failed is no release the box kept from the
// window: the drag goes on, confined again, as the handler left it.
TEST(FormEdge, AFailedReleaseIsNotEndedAgainAfterTheBox) {
    TEdgeHost Host;
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Log.clear();
    Host.Held = 0;
    Host.After = {false, TPoint{419, 211}};
    Host.Edge.Guarded([] { throw std::overflow_error("Integer overflow"); });
    EXPECT_TRUE(Host.Form.Rotating());
    EXPECT_EQ(Host.Form.AngleX(), 0);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow.", "confine 404,208,524,328"}));
}

// The release the box kept fails in its own handler. The platform still
// takes the button for held, as it never saw it go up: the report of that
// failure must not end the drag again, and so on box after box.
TEST(FormEdge, AReleaseAfterTheBoxThatFailsIsReportedOnceAndTheDragWaits) {
    TEdgeHost Host;
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Log.clear();
    Host.After = {false, TPoint{419, 211}};
    Host.WhileBoxIsUp = [&] { Host.OriginFails = true; };
    Host.Edge.Guarded(Overflow);
    EXPECT_EQ(Host.Titles.size(), 2u);
    EXPECT_TRUE(Host.Form.Rotating());
    EXPECT_EQ(Host.Form.AngleX(), 0);
}

INSTANTIATE_TEST_SUITE_P(FormEdge, AfterTheBox, testing::ValuesIn(AfterBoxCases),
                         [](const testing::TestParamInfo<TAfterBoxCase>& Info) { return Info.param.Name; });

TEST(FormEdge, AfterFormDestroyNoHandlerRunsAndFormDestroyRunsOnce) {
    TEdgeHost Host;
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Log.clear();
    Host.Driver.Destroy();
    Host.Driver.Destroy();
    bool Ran = false;
    Host.Edge.Guarded([&] { Ran = true; });
    EXPECT_FALSE(Ran);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free"}));
}

// The rule for an error while the captures end for a report: that report is
// the answer, so nothing is reported twice, and the next error is reported.
struct TCancelCase {
    const char* Name;
    void (*Cancel)(TFormEdge& Edge);
};

const TCancelCase CancelCases[] = {
    {"AHandlerTheCancelRunsFails", [](TFormEdge& Edge) { Edge.Guarded(Overflow); }},
    {"TheCancelItselfThrows", [](TFormEdge&) { Overflow(); }},
};

class WhileTheCapturesEnd : public testing::TestWithParam<TCancelCase> {};

TEST_P(WhileTheCapturesEnd, AnErrorIsNotReportedAgainAndTheNextOneIs) {
    TEdgeHost Host;
    Host.OnCancel = [&] { GetParam().Cancel(Host.Edge); };
    Host.Edge.Guarded(Overflow);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow."}));
    Host.OnCancel = nullptr;
    Host.Edge.Guarded(Overflow);
    EXPECT_EQ(Host.Log.size(), 4u) << "the error after the report was not reported";
}

INSTANTIATE_TEST_SUITE_P(FormEdge, WhileTheCapturesEnd, testing::ValuesIn(CancelCases),
                         [](const testing::TestParamInfo<TCancelCase>& Info) { return Info.param.Name; });

// A handler that fails while a box is up gets its own box; the drag is
// confined again once, after the last box has gone, not under the first.
TEST(FormEdge, AFailureWhileABoxIsUpConfinesAgainOnceAfterTheLastBox) {
    TEdgeHost Host;
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Log.clear();
    Host.WhileBoxIsUp = [&] { Host.Edge.Guarded([] { throw std::domain_error("Invalid floating point operation"); }); };
    Host.Edge.Guarded(Overflow);
    EXPECT_TRUE(Host.Form.Rotating());
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow.", "free",
                                                  "box Invalid floating point operation.", "confine 404,208,524,328"}));
}

// A box that does not wait, as a browser's dialog: the report stops at the
// box, and the rest comes once the front end says it was answered.
TEST(FormEdge, ABoxThatDoesNotWaitLeavesThePointerFreeUntilItIsAnswered) {
    TEdgeHost Host;
    Host.BoxWaits = false;
    Host.PressIn(TControl::Panel1, 5, 5);
    Host.Log.clear();
    Host.Edge.Guarded(Overflow);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow."}));
    Host.Driver.ErrorBoxAnswered();
    Host.Driver.ErrorBoxAnswered();  // none open: nothing more
    EXPECT_TRUE(Host.Form.Rotating());
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow.", "confine 404,208,524,328"}));
}

// Two boxes up at once, answered in turn: the drag is confined again, or
// ended where its button went up, only after the last, with what was known
// as the first failed.
TEST(FormEdge, BoxesThatDoNotWaitResumeTheDragAfterTheLastIsAnswered) {
    for (const bool ReleasedMeanwhile : {false, true}) {
        TEdgeHost Host;
        Host.BoxWaits = false;
        Host.PressIn(TControl::Panel1, 5, 5);
        Host.Log.clear();
        Host.Edge.Guarded(Overflow);
        Host.Held = 0;  // the second handler fails with the button up
        Host.Edge.Guarded(Overflow);
        Host.Driver.ErrorBoxAnswered();
        EXPECT_EQ(Host.Log.size(), 4u) << "the pointer stays free while a box is up";
        if (ReleasedMeanwhile) Host.After = {false, TPoint{419, 211}};
        Host.Driver.ErrorBoxAnswered();
        EXPECT_EQ(Host.Form.Rotating(), !ReleasedMeanwhile);
        EXPECT_EQ(Host.Log.back(), ReleasedMeanwhile ? "free" : "confine 404,208,524,328");
        EXPECT_EQ(Host.Form.AngleX(), ReleasedMeanwhile ? 30 : 0);
    }
}

struct TReleaseCase {
    const char* Name;
    std::optional<TPoint> ReleasedAt;  // where the platform saw the button go up, on the screen
    std::optional<TPoint> Pointer;     // at OK
    int32_t AngleX, AngleYOrZ;         // stored after OK: Y for XY, Z for XZ
    TPoint Origin = {100, 200};        // the form's client origin
    TControl Panel = TControl::Panel1;
};

// Panel1's client area is (404, 208) to (524, 328) on the screen, Right and
// Bottom excluded, Panel2's (404, 336) to (524, 456); the press was at (5, 5)
// in the panel. The drag kept the pointer
// in there, so the release ends it at the point of the area the pointer
// would have stopped at, three degrees a pixel from the press.
// clang-format off
const TReleaseCase ReleaseCases[] = {
    {"Inside", TPoint{464, 268}, TPoint{900, 900}, 165, 165},
    {"OnTheLastPixelInside", TPoint{523, 327}, std::nullopt, 342, 342},
    {"OnTheRightEdgeWhichIsOutside", TPoint{524, 268}, std::nullopt, 342, 165},
    {"OnTheBottomEdgeWhichIsOutside", TPoint{464, 328}, std::nullopt, 165, 342},
    {"BeyondTheLeftEdge", TPoint{10, 268}, std::nullopt, -15, 165},
    {"BeyondTheRightEdge", TPoint{1200, 268}, std::nullopt, 342, 165},
    {"BeyondTheTopEdge", TPoint{464, 3}, std::nullopt, 165, -15},
    {"BeyondTheBottomEdge", TPoint{464, 1000}, std::nullopt, 165, 342},
    {"BeyondTheTopLeftCorner", TPoint{-300, -400}, std::nullopt, -15, -15},
    {"BeyondTheBottomRightCorner", TPoint{2000, 2000}, std::nullopt, 342, 342},
    {"NoPlaceKnownThePointerInside", std::nullopt, TPoint{430, 240}, 63, 81},
    {"NoPlaceKnownThePointerBeyondACorner", std::nullopt, TPoint{900, 700}, 342, 342},
    // The release minus the area's left edge takes 33 bits.
    {"BeyondThirtyTwoBits", TPoint{INT_MAX - 10, 211}, std::nullopt, 342, -6, {INT_MIN + 100, 200}},
    // Brought into XZ's own area, not XY's.
    {"InXZInside", TPoint{464, 396}, std::nullopt, 165, 165, {100, 200}, TControl::Panel2},
    {"InXZBeyondTheTopEdgeWhereXYIs", TPoint{464, 300}, std::nullopt, 165, -15, {100, 200}, TControl::Panel2},
};
// clang-format on

class ReleasedWhileTheBoxIsUp : public testing::TestWithParam<TReleaseCase> {};

TEST_P(ReleasedWhileTheBoxIsUp, EndsTheDragWhereTheConfinedPointerWouldHaveStopped) {
    const TReleaseCase& C = GetParam();
    TEdgeHost Host;
    Host.Origin = C.Origin;
    Host.PressIn(C.Panel, 5, 5);
    Host.Log.clear();
    Host.After = {false, C.ReleasedAt};
    Host.Pointer = C.Pointer;
    Host.Edge.Guarded(Overflow);
    EXPECT_FALSE(Host.Form.Rotating());
    EXPECT_EQ(Host.Form.AngleX(), C.AngleX);
    const bool InXY = C.Panel == TControl::Panel1;
    EXPECT_EQ(Host.Form.AngleY(), InXY ? C.AngleYOrZ : 0);
    EXPECT_EQ(Host.Form.AngleZ(), InXY ? 0 : C.AngleYOrZ);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow.", "free"}));
}

INSTANTIATE_TEST_SUITE_P(FormEdge, ReleasedWhileTheBoxIsUp, testing::ValuesIn(ReleaseCases),
                         [](const testing::TestParamInfo<TReleaseCase>& Info) { return Info.param.Name; });

// An area wider than 31 bits: its far pixels lie beyond what a point holds.
TEST(ConfinedPoint, SaturatesWhereTheAreaIsWiderThanAPointHoldsAndStopsAtTheLeftOfAnEmptyOne) {
    EXPECT_EQ(ConfinedPoint({INT_MIN, 0, INT_MAX, 10}, {INT_MAX, 20}), (TPoint{INT_MAX, 9}));
    EXPECT_EQ(ConfinedPoint({INT_MIN, 0, INT_MAX, 10}, {INT_MIN, -5}), (TPoint{0, 0}));
    EXPECT_EQ(ConfinedPoint({10, 10, 10, 5}, {50, 0}), (TPoint{0, 0}));
}

}  // namespace
