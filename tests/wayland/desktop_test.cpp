// The real program on Qt's Wayland platform in headless GNOME (Mutter) and
// KDE (KWin) compositors, driven by their own input paths. Where the pointer
// is and which windows are up come from the program's protocol log, which is
// what the compositor told it; the pictures, where the compositor can give
// them (Mutter), from its screen cast.
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "Desktop.h"
#include "Layout.h"
#include "Pictures.h"
#include "ProtocolLog.h"
#include "Runtime.h"
#include "Session.h"

namespace wayland_test {
namespace {

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::TTurned;
using iRotate::TPoint;
using iRotate::TRect;
using rotate3d::TControl;

// The evdev code of the Right key, as the program's log counts it.
constexpr uint32_t RightKeyCode = 106;
// A corner of the screen no window of the program covers.
constexpr TPos Desktop{1010, 755};

struct TCompositor {
    const char* Name;
    std::unique_ptr<TDesktop> (*Start)(const std::string& Dir);
    friend void PrintTo(const TCompositor& C, std::ostream* Os) { *Os << C.Name; }
};

class OnDesktop : public ::testing::TestWithParam<TCompositor> {
protected:
    void SetUp() override;
    void TearDown() override;

    void MoveTo(TPos P) {
        At_ = P;
        ASSERT_TRUE(Desktop_->Move(P.X, P.Y)) << Desktop_->Error();
    }
    void MoveTo(TControl Control, TPoint P) { MoveTo(ScreenAt(Control, P)); }
    // Times moves by (DX, DY), one pixel each, as a hand moves a mouse.
    void Step(int DX, int DY, int Times) { ASSERT_TRUE(Desktop_->MoveBy(DX, DY, Times)) << Desktop_->Error(); }
    void Down() { ASSERT_TRUE(Desktop_->Button(true)) << Desktop_->Error(); }
    void Up() { ASSERT_TRUE(Desktop_->Button(false)) << Desktop_->Error(); }
    void Press(TKey Key) {
        ASSERT_TRUE(Desktop_->Key(Key, true)) << Desktop_->Error();
        ASSERT_TRUE(Desktop_->Key(Key, false)) << Desktop_->Error();
    }
    // Right until Count presses have reached the program: Mutter drops one now and then.
    void RightPresses(int Count) {
        const int Before = View().KeyPresses[RightKeyCode];
        const auto Deadline = Clock::now() + e2e::WaitTimeout;
        for (;;) {
            const int Arrived = View().KeyPresses[RightKeyCode] - Before;
            if (Arrived >= Count) break;
            ASSERT_LT(Clock::now(), Deadline) << Arrived << " of " << Count << " Right presses arrived";
            ASSERT_TRUE(Desktop_->Press(TKey::Right, Count - Arrived)) << Desktop_->Error();
            std::this_thread::sleep_for(300ms);
        }
        ASSERT_EQ(View().KeyPresses[RightKeyCode] - Before, Count);
    }

    TPos ScreenAt(TControl Control, TPoint P) const {
        const rotate3d::TBounds B = rotate3d::BoundsOf(Control);
        return {Content_.X + B.Left + P.X, Content_.Y + B.Top + P.Y};
    }
    TRect ScreenRect(TControl Control) const {
        const TPos O = ScreenAt(Control, {0, 0});
        const rotate3d::TBounds B = rotate3d::BoundsOf(Control);
        return {O.X, O.Y, O.X + B.Width, O.Y + B.Height};
    }

    std::string Log() const {
        std::ifstream In(Dir_ + "/rotate3d.log");
        std::stringstream S;
        S << In.rdbuf();
        return S.str();
    }
    TProtocolView View() const { return ReadProtocolLog(Log()); }
    // The program's own lines on stderr, without the protocol log.
    std::string Said() const {
        std::istringstream In(Log());
        std::string Line, Out;
        while (std::getline(In, Line))
            if (Line.rfind("rotate3d: ", 0) == 0) Out += Line + "\n";
        return Out;
    }

    // The pointer on the screen as the program last heard of it over its main window.
    std::optional<TPos> Pointer() const {
        const TProtocolView V = View();
        if (!V.PointerOnMain()) return std::nullopt;
        return TPos{Surface_.X + static_cast<int>(std::floor(V.X)), Surface_.Y + static_cast<int>(std::floor(V.Y))};
    }
    ::testing::AssertionResult PointerAt(const char* What, TPos Want) const {
        std::optional<TPos> Seen;
        if (WaitUntil([&] { return (Seen = Pointer()) == Want; }, 10s)) return ::testing::AssertionSuccess();
        auto Failure = ::testing::AssertionFailure() << What << ": the pointer is ";
        if (Seen)
            Failure << "at " << *Seen;
        else
            Failure << "off the window";
        return Failure << ", not at " << Want;
    }
    // The pointer reaches the desktop, as a free one does: it leaves the main
    // window, or with a button held, which keeps it there, goes to that place.
    // The move goes again every quarter second, as a user's hand would: one
    // that reaches the compositor before the program's release of the
    // confinement does is held in the panel.
    ::testing::AssertionResult PointerLeaves(const char* What) {
        std::optional<TPos> Seen;
        auto Sent = Clock::time_point{};
        const bool Left = WaitUntil(
            [&] {
                if (Clock::now() - Sent >= 250ms) {
                    MoveTo(Desktop);
                    Sent = Clock::now();
                }
                return !(Seen = Pointer()) || *Seen == Desktop;
            },
            10s);
        if (Left) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << What << ": the pointer stays at " << *Seen << ", not at " << Desktop;
    }

    std::optional<QImage> Area(const std::string& Name) {
        const QImage S = Desktop_->Screenshot(Dir_ + "/" + Name + ".png", &ShotError_);
        if (S.isNull()) return std::nullopt;
        const rotate3d::TBounds B = rotate3d::BoundsOf(TControl::PaintBox1);
        return S.copy(Content_.X + B.Left, Content_.Y + B.Top, B.Width, B.Height);
    }
    // Where the compositor gives pixels, waits for the drawing area to pass Check.
    ::testing::AssertionResult WaitForArea(const std::string& Name,
                                           const std::function<std::string(const QImage&)>& Check) {
        if (!Desktop_->HasPixels()) return ::testing::AssertionSuccess();
        std::string Error;
        const auto Deadline = Clock::now() + e2e::WaitTimeout;
        for (;;) {
            if (!App_.Alive()) return ::testing::AssertionFailure() << "rotate3d " << App_.HowItEnded();
            const std::optional<QImage> A = Area(Name);
            Error = A ? Check(*A) : ShotError_;
            if (Error.empty()) return ::testing::AssertionSuccess();
            if (Clock::now() > Deadline) break;
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionFailure() << Name << ": " << Error << "; " << Dir_ << "/" << Name << ".png";
    }
    ::testing::AssertionResult WaitForTurn(const std::string& Name, const TTurned& T) {
        return WaitForArea(Name, [=](const QImage& A) { return e2e::CheckTurned(A, T); });
    }

    void SelectRect(const TRect& R) {
        MoveTo(TControl::PaintBox1, {R.Left, R.Top});
        Down();
        MoveTo(TControl::PaintBox1, {R.Right, R.Bottom});
        Up();
        MoveTo(TControl::Panel2, {5, 5});  // the cursor off the picture
        ASSERT_TRUE(WaitForArea("rect", [=](const QImage& A) {
            return e2e::CheckDraggedRect(A, {R.Left, R.Top}, {R.Right, R.Bottom}, e2e::TFill::Plain);
        }));
    }

    bool BoxUp(Clock::duration Timeout = e2e::WaitTimeout) const {
        return WaitUntil([&] { return View().Windows > 1; }, Timeout);
    }
    bool BoxGone() const {
        return WaitUntil([&] { return View().Windows == 1; }, e2e::WaitTimeout);
    }

    // A picture turned about X at distance 0, the slider with the focus:
    // each change of the slider then raises a box.
    void TurnToDistanceZero();
    // Count boxes, each answered by Return or Enter in turn after a click on
    // the main window beside it, the slider moved off 0 and back for the next.
    void AnswerBoxesAfterAClick(int Count);

    std::string Dir_;
    std::unique_ptr<TDesktop> Desktop_;
    e2e::TChild App_;
    TPos Surface_;  // the main window's surface on the screen
    TPos Content_;  // its client area, inside the decoration Qt draws, where it does
    TPos At_;
    std::string ShotError_;
    std::vector<std::string> ProgramEnvironment_;  // more of the program's environment
};

const TRect ErrorRect{40, 190, 240, 270};

void OnDesktop::TurnToDistanceZero() {
    SelectRect(ErrorRect);
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    MoveTo(TControl::Panel1, {61, 60});
    ASSERT_TRUE(WaitForTurn("turned", {ErrorRect, 3, 0, 0, -500}));
    Up();
    MoveTo(TControl::Panel2, {5, 5});
    RightPresses(500);
}

void OnDesktop::AnswerBoxesAfterAClick(int Count) {
    for (int Box = 0; Box < Count; ++Box) {
        const TKey Key = Box % 2 == 0 ? TKey::Return : TKey::KeypadEnter;
        SCOPED_TRACE(Key == TKey::Return ? "Return" : "Enter");
        ASSERT_TRUE(BoxUp()) << "no error box at distance 0";
        // A place on the main window the box leaves free.
        std::optional<TPos> Beside;
        for (const TPos P : {ScreenAt(TControl::Panel2, {10, 10}), ScreenAt(TControl::PaintBox1, {5, 5}),
                             ScreenAt(TControl::PaintBox1, {280, 280})}) {
            MoveTo(P);
            // Until the program hears the pointer there, or on the box over it.
            bool OnBox = false;
            WaitUntil(
                [&] {
                    const TProtocolView V = View();
                    OnBox = V.PointerSurface && !V.PointerOnMain();
                    return OnBox || Pointer() == P;
                },
                2s);
            if (!OnBox && Pointer() == P) {
                Beside = P;
                break;
            }
        }
        ASSERT_TRUE(Beside) << "the box covers every place to click";
        Down();
        Up();
        MoveTo(Desktop);
        Press(Key);
        ASSERT_TRUE(BoxGone()) << "the key after a click on the main window did not answer the box";
        // The slider to -1 and back to 0 for the next box.
        MoveTo(TControl::Panel2, {5, 5});
        Press(TKey::Left);
        Press(TKey::Right);
    }
}

void OnDesktop::SetUp() {
    Dir_ = e2e::TestDir();
    Desktop_ = GetParam().Start(Dir_);
    ASSERT_EQ(Desktop_->Error(), "");

    std::vector<std::string> Env = Desktop_->ClientEnvironment();
    Env.emplace_back("QT_QPA_PLATFORM=wayland");
    Env.emplace_back("WAYLAND_DEBUG=client");
    Env.emplace_back("LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0");
    Env.insert(Env.end(), ProgramEnvironment_.begin(), ProgramEnvironment_.end());
    App_.Start({ROTATE3D_PROGRAM}, Env, Dir_ + "/rotate3d.log");
    ASSERT_TRUE(WaitUntil([&] { return View().MainSurface.has_value() || !App_.Alive(); }, e2e::StartTimeout));
    ASSERT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded();

    // Where the compositor put the window: the pointer over it shows where
    // on its surface it is.
    std::optional<TPos> Found;
    const auto FoundBy = Clock::now() + e2e::StartTimeout;
    while (!Found && Clock::now() < FoundBy)
        for (int Y = 100; Y < 768 && !Found; Y += 80)
            for (int X = 100; X < 1024 && !Found; X += 80) {
                MoveTo({X, Y});
                std::this_thread::sleep_for(30ms);
                const TProtocolView V = View();
                if (V.PointerOnMain() && V.X == std::floor(V.X) && V.Y == std::floor(V.Y))
                    Found = TPos{X - static_cast<int>(V.X), Y - static_cast<int>(V.Y)};
            }
    ASSERT_TRUE(Found) << "the pointer found the window nowhere on the screen";
    Surface_ = *Found;

    if (Desktop_->HasPixels()) {
        // The drawing area, white, at its design place in the client area.
        MoveTo(Desktop);
        std::optional<e2e::TGeometry> White;
        const auto ShownBy = Clock::now() + e2e::StartTimeout;
        while (Clock::now() < ShownBy) {
            const QImage S = Desktop_->Screenshot(Dir_ + "/start.png", &ShotError_);
            if (!S.isNull()) White = e2e::FindWhiteArea(S);
            if (White && White->Width == rotate3d::BoundsOf(TControl::PaintBox1).Width) break;
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_TRUE(White) << "no white drawing area; " << Dir_ << "/start.png " << ShotError_;
        const rotate3d::TBounds PaintBox = rotate3d::BoundsOf(TControl::PaintBox1);
        ASSERT_EQ(White->Width, PaintBox.Width);
        ASSERT_EQ(White->Height, PaintBox.Height);
        Content_ = {White->X - PaintBox.Left, White->Y - PaintBox.Top};
    } else {
        // No pixels: the compositor must draw the decoration, so that the
        // client area is the whole surface.
        ASSERT_TRUE(View().ServerDecoration) << "the window has a decoration of Qt's, and no pixels show where";
        Content_ = Surface_;
    }
    MoveTo(Desktop);
}

void OnDesktop::TearDown() {
    const bool Alive = App_.Alive();
    App_.Stop();
    Desktop_.reset();
    if (HasFailure()) {
        std::cerr << "screenshots and logs: " << Dir_ << "\n";
        if (!Alive) std::cerr << "rotate3d " << App_.HowItEnded() << "\n";
        std::cerr << "rotate3d said:\n" << Said() << "\n";
    }
}

// From the press in a panel to the release the compositor holds the pointer
// in that panel, to its edges exactly; the picture is the turn of the place
// it stopped; after the release the pointer leaves freely.
TEST_P(OnDesktop, PanelDragIsConfinedToThePanelAndFreeAfterRelease) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    TTurned Stored{R, 0, 0, 0};  // what the drags before left
    for (const TControl PanelControl : {TControl::Panel1, TControl::Panel2}) {
        SCOPED_TRACE(PanelControl == TControl::Panel1 ? "XY" : "XZ");
        const TRect Panel = ScreenRect(PanelControl);
        const TPos Press = ScreenAt(PanelControl, {60, 60});
        const auto Turn = [&](TPos P) {
            const int Across = 3 * (P.X - Press.X), Down = 3 * (P.Y - Press.Y);
            TTurned T = Stored;
            T.AX = (T.AX + Across) % 360;
            (PanelControl == TControl::Panel1 ? T.AY
                                              : T.AZ) = ((PanelControl == TControl::Panel1 ? T.AY : T.AZ) + Down) % 360;
            return T;
        };
        MoveTo(Press);
        Down();
        MoveTo({Press.X + 1, Press.Y});
        ASSERT_TRUE(PointerAt("pressed", {Press.X + 1, Press.Y}));

        const int L = Panel.Left, T = Panel.Top, Ri = Panel.Right - 1, B = Panel.Bottom - 1;
        struct TMove {
            const char* What;
            TPos To, Want;
        };
        const std::vector<TMove> Moves{
            {"far right", {1020, T + 60}, {Ri, T + 60}},
            {"far down", {Ri, 765}, {Ri, B}},
            {"far left", {2, B}, {L, B}},
            {"far up", {L, 2}, {L, T}},
            {"just right of the panel", {Ri + 1, T + 30}, {Ri, T + 30}},
            {"just below the panel", {L + 40, B + 1}, {L + 40, B}},
        };
        for (const TMove& M : Moves) {
            MoveTo(M.To);
            EXPECT_TRUE(PointerAt(M.What, M.Want));
        }
        EXPECT_TRUE(WaitForTurn("held_picture", Turn(Moves.back().Want)));
        Up();
        EXPECT_TRUE(PointerLeaves("released"));
        EXPECT_TRUE(WaitForTurn("released_picture", Turn(Moves.back().Want)));
        Stored = Turn(Moves.back().Want);
        MoveTo(TControl::Panel2, {5, 5});
    }
    EXPECT_EQ(Said(), "");
}

// At distance 0 a turn about X fails in the middle of a panel drag: the
// pointer is free while the box is up, Return answers it, and once the
// pointer is back in the panel with the button held the drag is confined
// again; free after its release.
TEST_P(OnDesktop, ErrorBoxFreesThePointerAndAfterOkTheDragIsConfinedAgain) {
    MoveTo(TControl::Panel2, {5, 5});
    RightPresses(500);
    ASSERT_TRUE(WaitForTurn("distance0", {{0, 0, 1, 1}, 0, 0, 0, 0}));
    SelectRect(ErrorRect);
    const TPos Start = ScreenAt(TControl::Panel1, {60, 60});
    MoveTo(Start);
    Down();
    MoveTo({Start.X + 5, Start.Y});
    ASSERT_TRUE(BoxUp()) << "no error box for a turn about X at distance 0";

    EXPECT_TRUE(PointerLeaves("box up")) << "the pointer is held in the panel while the box is up";
    Press(TKey::Return);
    ASSERT_TRUE(BoxGone()) << "Return did not answer the box";
    EXPECT_FALSE(BoxUp(2s)) << "another box came up after OK, with no move of the user's";

    // Back at the drag's start, which turns by nothing, then far right.
    MoveTo(Start);
    ASSERT_TRUE(PointerAt("back in the panel", Start));
    const TRect Panel = ScreenRect(TControl::Panel1);
    MoveTo({1020, Panel.Top + 60});
    EXPECT_TRUE(PointerAt("confined again", {Panel.Right - 1, Panel.Top + 60})) << "the confinement is not back";
    // That move turned about X at distance 0 again.
    if (BoxUp()) {
        Press(TKey::Return);
        ASSERT_TRUE(BoxGone());
    } else {
        ADD_FAILURE() << "the move after OK with the button held did not report the error again";
    }
    MoveTo(Start);
    Up();
    EXPECT_TRUE(PointerLeaves("released")) << "still confined after the release";
    EXPECT_TRUE(App_.Alive());
    EXPECT_EQ(Said(), "");
}

// A click on the main window while the box is up leaves the keyboard focus
// with the main window where the compositor gives it there; Return and Enter
// must still answer the box, and the program goes on.
class BoxKeyboard : public OnDesktop {};

TEST_P(BoxKeyboard, ReturnAndEnterAnswerTheBoxAfterAClickOnTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(TurnToDistanceZero());
    AnswerBoxesAfterAClick(2);
    ASSERT_TRUE(BoxUp());
    Press(TKey::Return);
    ASSERT_TRUE(BoxGone());
    EXPECT_TRUE(App_.Alive());
}

// Qt 6.4.2 aborts now and then where a window goes while the compositor has
// yet to answer its last frame: the box is let go only once that is done.
TEST_P(BoxKeyboard, EveryBoxSurfaceHasItsFramesAnsweredBeforeItIsDestroyed) {
    ASSERT_NO_FATAL_FAILURE(TurnToDistanceZero());
    AnswerBoxesAfterAClick(6);
    EXPECT_EQ(FramesUndoneAtDestroy(Log()), "");
    EXPECT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded();
}

// The same boxes with the race made likely: the destroy of a frame callback
// as a window goes waits 30 ms, long enough for the compositor's answer to
// reach Qt's frame-event thread, which would destroy it too.
class BoxCloseRace : public OnDesktop {
protected:
    BoxCloseRace() {
        ProgramEnvironment_ = {"LD_PRELOAD=" DELAYED_CALLBACK_DESTROY,
                               // The sanitizers' runtime then comes second; it still works.
                               "ASAN_OPTIONS=verify_asan_link_order=0"};
    }
};

TEST_P(BoxCloseRace, TheProgramOutlivesBoxesClosedWhileAFrameIsAwaited) {
    ASSERT_NO_FATAL_FAILURE(TurnToDistanceZero());
    AnswerBoxesAfterAClick(6);
    EXPECT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded();
    EXPECT_EQ(Log().find("Assertion"), std::string::npos) << Said();
}

// KWin confines an absolute jump to a place outside the region by keeping
// the old x or y, or not at all, so there the confinement is checked with the
// moves of a mouse: one pixel at a time.
class RelativeMoves : public OnDesktop {};

// Stepped out of each edge the pointer stops on the panel's last pixels;
// after the release it leaves freely.
TEST_P(RelativeMoves, PanelDragStopsAtEachEdgeOfThePanelAndIsFreeAfterRelease) {
    for (const TControl PanelControl : {TControl::Panel1, TControl::Panel2}) {
        SCOPED_TRACE(PanelControl == TControl::Panel1 ? "XY" : "XZ");
        const TRect Panel = ScreenRect(PanelControl);
        const TPos Press = ScreenAt(PanelControl, {60, 60});
        const int L = Panel.Left, T = Panel.Top, R = Panel.Right - 1, B = Panel.Bottom - 1;
        MoveTo(Press);
        ASSERT_TRUE(PointerAt("at the press", Press));
        Down();
        Step(1, 0, R - Press.X + 5);
        EXPECT_TRUE(PointerAt("right edge", {R, Press.Y}));
        Step(0, 1, B - Press.Y + 5);
        EXPECT_TRUE(PointerAt("bottom edge", {R, B}));
        Step(-1, 0, R - L + 5);
        EXPECT_TRUE(PointerAt("left edge", {L, B}));
        Step(0, -1, B - T + 5);
        EXPECT_TRUE(PointerAt("top edge", {L, T}));
        Up();
        EXPECT_TRUE(PointerLeaves("released"));
    }
    EXPECT_EQ(Said(), "");
}

// The pointer is free while the box is up; after OK, once it is back in the
// panel with the button held, the drag is confined again (a confinement
// asked for while the pointer is outside the panel holds on KWin only once it
// is asked for again from inside).
TEST_P(RelativeMoves, ErrorBoxFreesThePointerAndAfterOkTheDragIsConfinedAgain) {
    MoveTo(TControl::Panel2, {5, 5});
    RightPresses(500);
    SelectRect(ErrorRect);
    const TRect Panel = ScreenRect(TControl::Panel1);
    const TPos Start = ScreenAt(TControl::Panel1, {60, 60});
    MoveTo(Start);
    ASSERT_TRUE(PointerAt("at the press", Start));
    Down();
    Step(1, 0, 5);
    ASSERT_TRUE(BoxUp()) << "no error box for a turn about X at distance 0";
    EXPECT_TRUE(PointerLeaves("box up")) << "the pointer is held in the panel while the box is up";
    Press(TKey::Return);
    ASSERT_TRUE(BoxGone()) << "Return did not answer the box";

    MoveTo(Start);
    ASSERT_TRUE(PointerAt("back in the panel", Start));
    // The slider off 0, so that the drag turns again without a box.
    Press(TKey::Left);
    // A hand's next move, a little later, on which the program asks again
    // where the confinement is not yet in force.
    std::this_thread::sleep_for(200ms);
    Step(1, 0, 1);
    EXPECT_TRUE(WaitUntil([&] { return View().Confined; }, 2s)) << "KWin did not confine again";
    const int Right = Panel.Right - 1;
    Step(1, 0, Right - Start.X + 4);
    EXPECT_TRUE(PointerAt("confined again", {Right, Start.Y})) << "the confinement is not back";
    EXPECT_FALSE(BoxUp(1s)) << "a box at a distance off 0";
    Up();
    EXPECT_TRUE(PointerLeaves("released")) << "still confined after the release";
    EXPECT_TRUE(App_.Alive());
    EXPECT_EQ(Said(), "");
}

const auto CompositorName = [](const auto& Info) { return std::string(Info.param.Name); };

// KWin's confinement is checked with relative moves (RelativeMoves).
INSTANTIATE_TEST_SUITE_P(Compositors, OnDesktop, ::testing::Values(TCompositor{"Mutter", &StartMutter}),
                         CompositorName);
INSTANTIATE_TEST_SUITE_P(Compositors, BoxKeyboard,
                         ::testing::Values(TCompositor{"Mutter", &StartMutter}, TCompositor{"KWin", &StartKwin}),
                         CompositorName);
INSTANTIATE_TEST_SUITE_P(Compositors, RelativeMoves, ::testing::Values(TCompositor{"KWin", &StartKwin}),
                         CompositorName);
INSTANTIATE_TEST_SUITE_P(Compositors, BoxCloseRace,
                         ::testing::Values(TCompositor{"Mutter", &StartMutter}, TCompositor{"KWin", &StartKwin}),
                         CompositorName);

}  // namespace
}  // namespace wayland_test
