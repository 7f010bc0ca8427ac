// The edge both front ends call the handlers through: what it catches, and
// the confinement it restores after the error box.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ErrorReport.h"
#include "FakeHost.h"

using namespace rotate3d;

namespace {

// The edges in the order left, top, right, bottom, so that a confinement can be compared as plain
// text within the log.
std::string Str(const TRect& R) {
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom);
}

// Fills the router's place in TErrorReport, which needs a CancelCapture() to call. The tests call
// the form's handlers directly, so there is no capture to cancel.
struct TNoCapture {
    void CancelCapture() {}
};

// A form at (100, 200) on the screen, its controls where the design layout
// puts them (Panel1 at 304, 8, 120 pixels square); the window system's side
// logs every step.
class TEdgeHost final : public TFakeHost, public TErrorReportPlatform {
public:
    TEdgeHost() : TFakeHost(DesignLayout, {100, 200}) {}

    // Form and Router are declared before Report because members are built in that order and
    // Report is handed both.
    TForm1 Form{*this};
    TNoCapture Router;
    TErrorReport<TNoCapture> Report{Router, Form, *this};
    // Empty unless a test sets it; the error report asks for it to learn where the pointer stands
    // once a confinement is back.
    std::optional<TPoint> Pointer;
    std::vector<std::string> Log;

    // The form's request takes the way round through Report, which then calls Confine or
    // FreeCursor below. Logging it here directly would leave Report with no confinement to restore
    // after a box.
    void ClipCursor(const TRect* Rect) override { Report.ClipCursor(Rect); }

    void CancelOtherCaptures() override {}
    void Confine(const TRect& Rect) override { Log.push_back("confine " + Str(Rect)); }
    void FreeCursor() override { Log.emplace_back("free"); }
    void ShowErrorBox(const std::string& Text) override { Log.push_back("box " + Text); }
    TPoint FormOrigin() const override { return Origin; }
    std::optional<TPoint> PointerPos() const override { return Pointer; }
};

// Throw is a plain function pointer, so the lambdas in the table can capture nothing. Name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct TThrown {
    const char* Name;
    void (*Throw)();
    const char* Box;
};

// The box shows what() with a full stop added; a thrown int has no what(), hence the fixed text.
// The wording for std::bad_alloc is the standard library's own and differs between
// implementations.
const TThrown Thrown[] = {
    {"OneOfTheProgramsErrors", [] { throw std::overflow_error("Integer overflow"); }, "box Integer overflow."},
    {"AnyOtherStdException", [] { throw std::bad_alloc(); }, "box std::bad_alloc."},
    {"SomethingThatIsNoStdException", [] { throw 42; }, "box Unexpected error."},
};

class Guarded : public testing::TestWithParam<TThrown> {};

TEST_P(Guarded, ReportsWhateverAHandlerThrowsAndTheNextHandlerRuns) {
    TEdgeHost Host;
    Host.Report.Guarded(GetParam().Throw);
    bool Ran = false;
    Host.Report.Guarded([&] { Ran = true; });
    // The pointer is freed before the box even though nothing was confined, and no "confine"
    // follows because no drag is on.
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", GetParam().Box}));
    EXPECT_TRUE(Ran);
}

INSTANTIATE_TEST_SUITE_P(ErrorReport, Guarded, testing::ValuesIn(Thrown),
                         [](const testing::TestParamInfo<TThrown>& Info) { return Info.param.Name; });

TEST(ErrorReport, APanelDragIsConfinedAgainWhereTheFormIsAfterTheBoxAndItsOneMoveDropped) {
    TEdgeHost Host;
    Host.Report.Guarded([&] { Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5); });
    Host.Origin = {150, 230};  // moved while the box is up
    Host.Pointer = TPoint{500, 300};
    Host.Report.Guarded([] { throw std::overflow_error("Integer overflow"); });
    // Panel1's corner (304, 8) plus the origin (100, 200) gives 404,208, and 120 pixels more give
    // 524,328. With the origin at (150, 230) the restored rectangle is 454,238,574,358: it is
    // worked out anew, not replayed.
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"confine 404,208,524,328", "free", "box Integer overflow.",
                                                  "confine 454,238,574,358"}));

    // Moves at the place the confinement left the pointer are its own, until the pointer moves on.
    EXPECT_TRUE(Host.Report.IsRestoreMove(true, {500, 300}));
    // A match does not use up the watch, but the first move elsewhere ends it for good, so the
    // same place counts as the user's afterwards.
    EXPECT_TRUE(Host.Report.IsRestoreMove(true, {500, 300}));
    EXPECT_FALSE(Host.Report.IsRestoreMove(true, {501, 300}));
    EXPECT_FALSE(Host.Report.IsRestoreMove(true, {500, 300}));
}

TEST(ErrorReport, APressAtTheRestoredPlaceIsTheUsersAndEndsTheWatch) {
    TEdgeHost Host;
    Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5);
    Host.Pointer = TPoint{420, 220};
    Host.Report.Report("Integer overflow");
    EXPECT_FALSE(Host.Report.IsRestoreMove(false, {420, 220}));
    EXPECT_FALSE(Host.Report.IsRestoreMove(true, {420, 220}));
}

TEST(ErrorReport, AConfinementFreedBeforeTheBoxIsNotRestored) {
    TEdgeHost Host;
    Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5);
    Host.ClipCursor(nullptr);  // the drag still on, its confinement gone
    Host.Log.clear();
    Host.Report.Report("Integer overflow");
    // The drag alone is not enough to bring a confinement back: the form is still rotating, yet no
    // "confine" follows the box.
    EXPECT_TRUE(Host.Form.Rotating());
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free", "box Integer overflow."}));
}

TEST(ErrorReport, AfterFormDestroyNoHandlerRunsAndFormDestroyRunsOnce) {
    TEdgeHost Host;
    Host.Form.Panel1MouseDown(TControl::Panel1, 5, 5);
    Host.Log.clear();
    Host.Report.FormDestroy();
    Host.Report.FormDestroy();
    bool Ran = false;
    Host.Report.Guarded([&] { Ran = true; });
    EXPECT_FALSE(Ran);
    // The single "free" is the form letting go of the drag's confinement; the second FormDestroy
    // adds nothing to the log.
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"free"}));
}

}  // namespace
