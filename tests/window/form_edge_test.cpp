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

#include "FakeHost.h"
#include "FormEdge.h"

using namespace rotate3d;

namespace {

std::string Str(const TRect& R) {
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom);
}

// Marks the part of the title the front end's case mapping lowered.
std::string Marked(std::string_view Text) { return "<" + std::string(Text) + ">"; }

// A form at (100, 200) on the screen, its controls where the design layout
// puts them (Panel1 at 304, 8, 120 pixels square); the window system's side
// logs every step.
class TEdgeHost final : public TFakeHost, public TFormEdgePlatform {
public:
    TEdgeHost() : TFakeHost(DesignLayout, {100, 200}) {}

    TForm1 Form{*this};
    TFormEdge Edge{Form, *this, Path, Marked};
    std::optional<TPoint> Pointer;
    bool HeldAsTheHandlerFailed = true;
    TButtonAfterBox After;  // the drag's button once the box has gone
    std::vector<std::string> Log;
    std::vector<std::string> Titles;
    // What ending the captures runs, and what runs while the next box is up.
    std::function<void()> OnCancel, WhileBoxIsUp;

    void ClipCursor(const TRect* Rect) override { Edge.ClipCursor(Rect); }

    void CancelCaptures() override {
        if (OnCancel) OnCancel();
    }
    void Confine(const TRect& Rect) override { Log.push_back("confine " + Str(Rect)); }
    void FreeCursor() override { Log.emplace_back("free"); }
    void ShowErrorBox(const std::string& Title, const std::string& Text) override {
        Titles.push_back(Title);
        Log.push_back("box " + Text);
        if (const std::function<void()> Run = std::exchange(WhileBoxIsUp, nullptr)) Run();
    }
    TPoint FormOrigin() const override { return Origin; }
    std::optional<TPoint> PointerPos() const override { return Pointer; }
    bool ButtonHeld(int Button) const override {
        EXPECT_EQ(Button, 3) << "asked after another button than the drag's";
        return HeldAsTheHandlerFailed;
    }
    TButtonAfterBox ButtonAfterBox(int Button) const override {
        EXPECT_EQ(Button, 3) << "asked after another button than the drag's";
        return After;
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
    Host.Edge.Guarded([&] { Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5); });
    Host.Origin = {150, 230};  // moved while the box is up
    Host.Pointer = TPoint{500, 300};
    Host.Edge.Guarded([] { throw std::overflow_error("Integer overflow"); });
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"confine 404,208,524,328", "free", "box Integer overflow.",
                                                  "confine 454,238,574,358"}));

    // Moves at the place the confinement left the pointer are its own, until the pointer moves on.
    EXPECT_TRUE(Host.Edge.IsRestoreMove(true, {500, 300}));
    EXPECT_TRUE(Host.Edge.IsRestoreMove(true, {500, 300}));
    EXPECT_FALSE(Host.Edge.IsRestoreMove(true, {501, 300}));
    EXPECT_FALSE(Host.Edge.IsRestoreMove(true, {500, 300}));
}

TEST(FormEdge, APressAtTheRestoredPlaceIsTheUsersAndEndsTheWatch) {
    TEdgeHost Host;
    Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5);
    Host.Pointer = TPoint{420, 220};
    Host.Edge.Report("Integer overflow");
    EXPECT_FALSE(Host.Edge.IsRestoreMove(false, {420, 220}));
    EXPECT_FALSE(Host.Edge.IsRestoreMove(true, {420, 220}));
}

TEST(FormEdge, AConfinementFreedBeforeTheBoxIsNotRestored) {
    TEdgeHost Host;
    Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5);
    Host.ClipCursor(nullptr);  // the drag still on, its confinement gone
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
    Host.Edge.PanelPressed(TControl::Panel1, 3);
    Host.Edge.Guarded([&] { Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5); });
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
    Host.Edge.PanelPressed(TControl::Panel1, 3);
    Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5);
    Host.Log.clear();
    Host.HeldAsTheHandlerFailed = false;
    Host.After = {false, TPoint{419, 211}};
    Host.Edge.Guarded([] { throw std::overflow_error("Integer overflow"); });
    EXPECT_TRUE(Host.Form.Rotating());
    EXPECT_EQ(Host.Form.AngleX(), 0);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow.", "confine 404,208,524,328"}));
}

// The button of a panel drag that ended as usual, held again for something
// else (a right-button drag on the drawing area) when an error comes and let
// go under the box: no panel drag goes on, so none is ended and the release
// handler, which folds the offset from the last press, does not run.
TEST(FormEdge, AReleaseUnderABoxOutsideAPanelDragTurnsNothing) {
    TEdgeHost Host;
    Host.Edge.PanelPressed(TControl::Panel1, 3);
    Host.Edge.Guarded([&] { Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5); });
    Host.Edge.Guarded([&] { Host.Form.Panel1MouseUp(TControl::Panel1, 15, 5); });
    Host.Log.clear();
    Host.After = {false, TPoint{460, 260}};
    Host.Pointer = TPoint{460, 260};
    Host.Edge.Guarded(Overflow);
    EXPECT_EQ(Host.Form.AngleX(), 30);
    EXPECT_EQ(Host.Form.AngleY(), 0);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow."}));
}

INSTANTIATE_TEST_SUITE_P(FormEdge, AfterTheBox, testing::ValuesIn(AfterBoxCases),
                         [](const testing::TestParamInfo<TAfterBoxCase>& Info) { return Info.param.Name; });

TEST(FormEdge, AfterFormDestroyNoHandlerRunsAndFormDestroyRunsOnce) {
    TEdgeHost Host;
    Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5);
    Host.Log.clear();
    Host.Edge.FormDestroy();
    Host.Edge.FormDestroy();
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
    Host.Edge.PanelPressed(TControl::Panel1, 3);
    Host.Edge.Guarded([&] { Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5); });
    Host.Log.clear();
    Host.WhileBoxIsUp = [&] { Host.Edge.Guarded([] { throw std::domain_error("Invalid floating point operation"); }); };
    Host.Edge.Guarded(Overflow);
    EXPECT_TRUE(Host.Form.Rotating());
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow.", "free",
                                                  "box Invalid floating point operation.", "confine 404,208,524,328"}));
}

struct TReleaseCase {
    const char* Name;
    std::optional<TPoint> ReleasedAt;  // where the platform saw the button go up, on the screen
    std::optional<TPoint> Pointer;     // at OK
    int32_t AngleX, AngleY;            // stored after OK
    TPoint Origin = {100, 200};        // the form's client origin
    TControl Panel = TControl::Panel1;
    int32_t AngleZ = 0;
};

// Panel1's client area is (404, 208) to (524, 328) on the screen, Right and
// Bottom excluded, Panel2's (404, 336) to (524, 456); the press was at (5, 5) in it. The drag kept the pointer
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
    // Its own area, not XY's above it: there the release would stop on XY's bottom row.
    {"InsideXZ", TPoint{464, 396}, std::nullopt, 165, 0, {100, 200}, TControl::Panel2, 165},
};
// clang-format on

class ReleasedWhileTheBoxIsUp : public testing::TestWithParam<TReleaseCase> {};

TEST_P(ReleasedWhileTheBoxIsUp, EndsTheDragWhereTheConfinedPointerWouldHaveStopped) {
    const TReleaseCase& C = GetParam();
    TEdgeHost Host;
    Host.Origin = C.Origin;
    Host.Edge.PanelPressed(C.Panel, 3);
    Host.Edge.Guarded([&] { Host.Form.Panel1MouseDown(C.Panel, 5, 5); });
    Host.Log.clear();
    Host.After = {false, C.ReleasedAt};
    Host.Pointer = C.Pointer;
    Host.Edge.Guarded(Overflow);
    EXPECT_FALSE(Host.Form.Rotating());
    EXPECT_EQ(Host.Form.AngleX(), C.AngleX);
    EXPECT_EQ(Host.Form.AngleY(), C.AngleY);
    EXPECT_EQ(Host.Form.AngleZ(), C.AngleZ);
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
