// The real program on Qt's Wayland platform in a headless sway, driven by
// real pointer and key input (wayvnc's virtual devices, through RFB) and read
// back through grim. Where the pointer is comes from the screenshots: the
// cursor is drawn in red, and only it is.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "Layout.h"
#include "Pictures.h"
#include "ProtocolLog.h"
#include "Runtime.h"
#include "Session.h"
#include "Sway.h"

namespace wayland_test {
namespace {

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::TTurned;
using iRotate::TPoint;
using iRotate::TRect;
using rotate3d::TControl;

bool Red(QRgb C) { return qRed(C) > qGreen(C) + 60 && qRed(C) > qBlue(C) + 60; }

// The tip of the red arrow: its topmost red pixel, the leftmost of those.
// Pixels inside Skip (the error boxes, whose stop icon is red too) are not looked at.
std::optional<TPos> ArrowTip(const QImage& Shot, const std::vector<TWindow>& Skip) {
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X) {
            if (!Red(Shot.pixel(X, Y))) continue;
            const bool Skipped = std::any_of(Skip.begin(), Skip.end(), [&](const TWindow& W) {
                return X >= W.X && X < W.X + W.Width && Y >= W.Y && Y < W.Y + W.Height;
            });
            if (!Skipped) return TPos{X, Y};
        }
    return std::nullopt;
}

// A place on the bare desktop, away from where sway centres the window.
constexpr TPos Desktop{200, 150};
// Where the tests put the main window.
constexpr TPos WindowAt{300, 200};

class Wayland : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Input, as a user's: the pointer to a screen place with the left button
    // held or not, and keys.
    void MoveTo(TPos P) {
        At_ = P;
        Sway_->Input().Pointer(P.X, P.Y, Held_ ? 1 : 0);
    }
    void MoveTo(TControl Control, TPoint P) { MoveTo(ScreenAt(Control, P)); }
    void Down() {
        Held_ = true;
        MoveTo(At_);
    }
    void Up() {
        Held_ = false;
        MoveTo(At_);
    }
    void Keys(uint32_t KeySym, int Repeat = 1) {
        for (int I = 0; I < Repeat; ++I) {
            Sway_->Input().Key(KeySym, true);
            Sway_->Input().Key(KeySym, false);
        }
    }

    TPos ScreenAt(TControl Control, TPoint P) const {
        const rotate3d::TBounds B = rotate3d::BoundsOf(Control);
        return {Main_.X + B.Left + P.X, Main_.Y + B.Top + P.Y};
    }
    TRect ScreenRect(TControl Control) const {
        const rotate3d::TBounds B = rotate3d::BoundsOf(Control);
        return {Main_.X + B.Left, Main_.Y + B.Top, Main_.X + B.Left + B.Width, Main_.Y + B.Top + B.Height};
    }

    QImage Shot(const std::string& Name) { return Sway_->Screenshot(Dir_ + "/" + Name + ".png", &ShotError_); }

    // Where the pointer is, as the cursor drawn in Shot shows it: sway draws
    // its own arrow over the desktop, the program's over its windows, each
    // with the tip at its own offset from the pointer.
    std::optional<TPos> Pointer(const QImage& Shot, const std::vector<TWindow>& Boxes) const {
        const std::optional<TPos> Tip = ArrowTip(Shot, Boxes);
        if (!Tip) return std::nullopt;
        const auto Over = [&](const TWindow& W) {
            return Tip->X >= W.X && Tip->X < W.X + W.Width && Tip->Y >= W.Y && Tip->Y < W.Y + W.Height;
        };
        const TPos Offset = Over(Main_) ? ProgramTip_ : SwayTip_;
        return TPos{Tip->X - Offset.X, Tip->Y - Offset.Y};
    }

    // Takes screenshots until the cursor shows the pointer at Want; says where it was last.
    ::testing::AssertionResult PointerAt(const std::string& Name, TPos Want) {
        const auto Deadline = Clock::now() + 10s;
        std::optional<TPos> Seen;
        for (;;) {
            const std::vector<TWindow> Up = Boxes();
            Seen = Pointer(Shot(Name), Up);
            if (Seen == Want) return ::testing::AssertionSuccess();
            if (Clock::now() > Deadline) break;
            std::this_thread::sleep_for(50ms);
        }
        auto Failure = ::testing::AssertionFailure() << Name << ": the pointer is ";
        if (Seen)
            Failure << "at " << *Seen;
        else
            Failure << "nowhere to be seen";
        return Failure << ", not at " << Want << "; " << Dir_ << "/" << Name << ".png";
    }

    // Moves the pointer to P until it gets there, for as long as the program may take to free it.
    ::testing::AssertionResult PointerReaches(const std::string& Name, TPos P) {
        const auto Deadline = Clock::now() + 10s;
        std::optional<TPos> Seen;
        for (;;) {
            // wayvnc passes on no move to where the pointer went last, even
            // where the compositor held it back: a pixel aside first.
            MoveTo({P.X + 1, P.Y});
            MoveTo(P);
            std::this_thread::sleep_for(50ms);
            Seen = Pointer(Shot(Name), Boxes());
            if (Seen == P) return ::testing::AssertionSuccess();
            if (Clock::now() > Deadline) break;
        }
        auto Failure = ::testing::AssertionFailure() << Name << ": the pointer ";
        if (Seen)
            Failure << "stays at " << *Seen;
        else
            Failure << "is nowhere to be seen";
        return Failure << ", not at " << P << "; " << Dir_ << "/" << Name << ".png";
    }

    // The offset of the arrow's tip from the pointer at P, where nothing else is red.
    std::optional<TPos> TipOffset(const std::string& Name, TPos P) {
        MoveTo(P);
        std::optional<TPos> Tip, Last;
        const auto Deadline = Clock::now() + e2e::StartTimeout;
        // The same twice in a row: drawn where the pointer has come to rest.
        while (Clock::now() < Deadline) {
            Last = Tip;
            Tip = ArrowTip(Shot(Name), {});
            if (Tip && Tip == Last && std::abs(Tip->X - P.X) <= 8 && std::abs(Tip->Y - P.Y) <= 8)
                return TPos{Tip->X - P.X, Tip->Y - P.Y};
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

    QImage Area(const std::string& Name) {
        const QImage S = Shot(Name);
        if (S.isNull()) return {};
        const rotate3d::TBounds B = rotate3d::BoundsOf(TControl::PaintBox1);
        return S.copy(Main_.X + B.Left, Main_.Y + B.Top, B.Width, B.Height);
    }

    ::testing::AssertionResult WaitForArea(const std::string& Name,
                                           const std::function<std::string(const QImage&)>& Check) {
        const auto Deadline = Clock::now() + e2e::WaitTimeout;
        std::string Error;
        for (;;) {
            if (!App_.Alive()) return ::testing::AssertionFailure() << "rotate3d " << App_.HowItEnded();
            const QImage A = Area(Name);
            Error = A.isNull() ? ShotError_ : Check(A);
            if (Error.empty()) return ::testing::AssertionSuccess();
            if (Clock::now() > Deadline) break;
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionFailure() << Name << ": " << Error << "; " << Dir_ << "/" << Name << ".png";
    }
    ::testing::AssertionResult WaitForTurn(const std::string& Name, const TTurned& T) {
        return WaitForArea(Name, [=](const QImage& A) { return e2e::CheckTurned(A, T); });
    }

    // A left-button drag on the drawing area that must leave its outline.
    void SelectRect(const TRect& R) {
        MoveTo(TControl::PaintBox1, {R.Left, R.Top});
        Down();
        MoveTo(TControl::PaintBox1, {R.Right, R.Bottom});
        Up();
        MoveTo(Desktop);  // the cursor off the picture
        ASSERT_TRUE(WaitForArea("rect", [=](const QImage& A) {
            return e2e::CheckDraggedRect(A, {R.Left, R.Top}, {R.Right, R.Bottom}, e2e::TFill::Plain);
        }));
    }

    // The program's windows other than the main one: error boxes.
    std::vector<TWindow> Boxes() const {
        std::vector<TWindow> Result;
        for (const TWindow& W : Sway_->WindowsOfPid(App_.Pid()))
            if (W.X != Main_.X || W.Y != Main_.Y || W.Width != Main_.Width || W.Height != Main_.Height)
                Result.push_back(W);
        return Result;
    }
    std::optional<TWindow> WaitForBox(Clock::duration Timeout = e2e::WaitTimeout) {
        const auto Deadline = Clock::now() + Timeout;
        while (Clock::now() < Deadline && App_.Alive()) {
            if (const std::vector<TWindow> B = Boxes(); !B.empty()) return B.front();
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }
    ::testing::AssertionResult BoxGoes() {
        const auto Deadline = Clock::now() + e2e::WaitTimeout;
        while (!Boxes().empty()) {
            if (Clock::now() > Deadline) return ::testing::AssertionFailure() << "the box is still up";
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionSuccess();
    }

    std::string Log() const {
        std::ifstream In(Dir_ + "/rotate3d.log");
        std::stringstream S;
        S << In.rdbuf();
        return S.str();
    }

    std::string Dir_;
    std::unique_ptr<TSway> Sway_;
    e2e::TChild App_;
    TWindow Main_;
    TPos SwayTip_, ProgramTip_;  // the arrows' tips from the pointer
    TPos At_{200, 150};
    bool Held_ = false;
    std::string ShotError_;
    bool Constraints_ = true;                      // whether sway applies pointer constraints
    std::vector<std::string> ProgramEnvironment_;  // more of the program's environment
};

void Wayland::SetUp() {
    Dir_ = e2e::TestDir();
    Sway_ = std::make_unique<TSway>(Dir_, Constraints_);
    ASSERT_EQ(Sway_->Error(), "");

    // sway's arrow, on the bare desktop before any window is up.
    const std::optional<TPos> Sway = TipOffset("cursor", Desktop);
    ASSERT_TRUE(Sway) << "no red cursor near " << Desktop << " in " << Dir_ << "/cursor.png " << ShotError_;
    SwayTip_ = *Sway;

    std::vector<std::string> Env = Sway_->ClientEnvironment();
    Env.emplace_back("QT_QPA_PLATFORM=wayland");
    Env.emplace_back("LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0");
    Env.insert(Env.end(), ProgramEnvironment_.begin(), ProgramEnvironment_.end());
    App_.Start({ROTATE3D_PROGRAM}, Env, Dir_ + "/rotate3d.log");

    // The window where sway put it, then moved to a whole-pixel place: sway
    // centres it at half a pixel, and the surface's pixels would then straddle
    // the screen's. Its client area is all of it (no borders), with the
    // drawing area white at its design place and size.
    const auto ShownBy = Clock::now() + e2e::StartTimeout;
    std::optional<e2e::TGeometry> White;
    bool Moved = false;
    while (Clock::now() < ShownBy && App_.Alive()) {
        const std::vector<TWindow> W = Sway_->WindowsOfPid(App_.Pid());
        if (!W.empty() && !Moved) {
            Moved = Sway_->Command("[pid=" + std::to_string(App_.Pid()) + "] move absolute position " +
                                   std::to_string(WindowAt.X) + " " + std::to_string(WindowAt.Y));
        } else if (!W.empty() && W.front().X == WindowAt.X && W.front().Y == WindowAt.Y) {
            Main_ = W.front();
            const QImage S = Shot("start");
            if (!S.isNull()) White = e2e::FindWhiteArea(S.copy(Main_.X, Main_.Y, Main_.Width, Main_.Height));
            if (White && White->Width == rotate3d::BoundsOf(TControl::PaintBox1).Width) break;
        }
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded() << "\n" << Log();
    ASSERT_TRUE(White) << "no window with a white drawing area; " << Dir_ << "/start.png";
    const rotate3d::TBounds PaintBox = rotate3d::BoundsOf(TControl::PaintBox1);
    ASSERT_EQ(White->X, PaintBox.Left) << "the drawing area is not at its design place in the window";
    ASSERT_EQ(White->Y, PaintBox.Top) << "the drawing area is not at its design place in the window";
    ASSERT_EQ(White->Width, PaintBox.Width);
    ASSERT_EQ(White->Height, PaintBox.Height);

    // The program's arrow, over the window's face below the drawing area.
    const std::optional<TPos> Program = TipOffset("cursor_program", {Main_.X + 20, Main_.Y + Main_.Height - 12});
    ASSERT_TRUE(Program) << "no red cursor over the window in " << Dir_ << "/cursor_program.png";
    ProgramTip_ = *Program;
    MoveTo(Desktop);
}

void Wayland::TearDown() {
    const bool Alive = App_.Alive();
    App_.Stop();
    Sway_.reset();
    if (HasFailure()) {
        std::cerr << "screenshots and logs: " << Dir_ << "\n";
        if (!Alive) std::cerr << "rotate3d " << App_.HowItEnded() << "\n";
        std::cerr << "rotate3d's output:\n" << Log() << "\n";
    }
}

// ---- Confinement during a panel drag ----------------------------------------------

struct TConfineCase {
    const char* Name;
    TControl Panel;
    friend void PrintTo(const TConfineCase& C, std::ostream* Os) { *Os << C.Name; }
};

class Confinement : public Wayland, public ::testing::WithParamInterface<TConfineCase> {};

// From the press in a panel to the release the compositor holds the pointer
// in the panel, however far it is moved; it stops at the panel's edge, which
// shows the confinement covers the panel exactly. The picture is the turn of
// the place where it stopped, pixel for pixel; after the release the pointer
// moves freely.
TEST_P(Confinement, PointerStaysInThePanelUntilRelease) {
    const TConfineCase& C = GetParam();
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    const TRect Panel = ScreenRect(C.Panel);
    const auto Turn = [&](TPos P) {
        const TPos Press = ScreenAt(C.Panel, {60, 60});
        const int Across = 3 * (P.X - Press.X), Down = 3 * (P.Y - Press.Y);
        return C.Panel == TControl::Panel1 ? TTurned{R, Across, Down, 0} : TTurned{R, Across, 0, Down};
    };

    MoveTo(C.Panel, {60, 60});
    Down();
    MoveTo(C.Panel, {61, 60});
    // Drawn after the press was handled, so the confinement has been asked for.
    ASSERT_TRUE(WaitForTurn("pressed", Turn(ScreenAt(C.Panel, {61, 60}))));

    const int L = Panel.Left, T = Panel.Top, Ri = Panel.Right - 1, B = Panel.Bottom - 1;
    struct TMove {
        const char* What;
        TPos To, Want;
    };
    const std::vector<TMove> Moves{
        {"far right", {1270, T + 60}, {Ri, T + 60}},
        {"far down", {Ri, 1020}, {Ri, B}},
        {"far left", {5, B}, {L, B}},
        {"far up", {L, 5}, {L, T}},
        {"just right of the panel", {Ri + 1, T + 30}, {Ri, T + 30}},
        {"just below the panel", {L + 40, B + 1}, {L + 40, B}},
    };
    for (const TMove& M : Moves) {
        MoveTo(M.To);
        EXPECT_TRUE(PointerAt(std::string("held_") + M.What, M.Want)) << M.What;
    }
    EXPECT_TRUE(WaitForTurn("held_picture", Turn(Moves.back().Want)));

    Up();
    EXPECT_TRUE(PointerReaches("released", Desktop)) << "still confined after the release";
    EXPECT_TRUE(WaitForTurn("released_picture", Turn(Moves.back().Want)));
    EXPECT_EQ(Log().find("rotate3d: "), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(Panels, Confinement,
                         ::testing::Values(TConfineCase{"XY", TControl::Panel1}, TConfineCase{"XZ", TControl::Panel2}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// sway told to apply no pointer constraints still offers the protocol: the
// program hears that its confinement never comes into force, says so once,
// and the drag goes on with the pointer free.
class Unconfined : public Wayland {
protected:
    Unconfined() { Constraints_ = false; }
};

TEST_F(Unconfined, ACompositorThatDoesNotConfineIsSaidOnce) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    const std::string Said =
        "rotate3d: the Wayland compositor did not confine the pointer; it stays free during a panel drag\n";
    for (int Drag = 0; Drag < 2; ++Drag) {
        MoveTo(TControl::Panel1, {60, 60});
        Down();
        // Inside the panel for longer than a confinement may take to come.
        for (int I = 0; I < 30; ++I) {
            MoveTo(TControl::Panel1, {61 + I % 2, 60});
            std::this_thread::sleep_for(50ms);
        }
        const TRect Panel = ScreenRect(TControl::Panel1);
        EXPECT_TRUE(PointerReaches("free_" + std::to_string(Drag), {Panel.Right + 40, Panel.Top + 60}))
            << "the pointer is held though sway confines nothing";
        Up();
        MoveTo(Desktop);
    }
    const auto Deadline = Clock::now() + e2e::WaitTimeout;
    while (Log().find(Said) == std::string::npos && Clock::now() < Deadline) std::this_thread::sleep_for(50ms);
    const std::string Out = Log();
    const size_t First = Out.find(Said);
    ASSERT_NE(First, std::string::npos) << Out;
    EXPECT_EQ(Out.find(Said, First + 1), std::string::npos) << "said more than once:\n" << Out;
}

// ---- The error box ------------------------------------------------------------------

const TRect ErrorRect{40, 190, 240, 270};

// At distance 0 a turn about X fails in the middle of a panel drag: the
// pointer is free while the box is up (the button still held), Return answers
// the box, and then the drag goes on confined again, with no second box for
// the place the compositor put the pointer back to.
TEST_F(Wayland, ErrorBoxFreesThePointerAndAfterOkTheDragIsConfinedAgain) {
    Keys(KeyRight, 500);
    ASSERT_TRUE(WaitForTurn("distance0", {{0, 0, 1, 1}, 0, 0, 0, 0}));
    SelectRect(ErrorRect);
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    MoveTo(TControl::Panel1, {65, 60});
    const std::optional<TWindow> Box = WaitForBox();
    ASSERT_TRUE(Box) << "no error box for a turn about X at distance 0";

    EXPECT_TRUE(PointerReaches("box_up", Desktop)) << "the pointer is held in the panel while the box is up";

    Keys(KeyReturn);
    ASSERT_TRUE(BoxGoes());
    const std::optional<TWindow> Again = WaitForBox(2s);
    EXPECT_FALSE(Again) << "another box came up after OK, with no move of the user's";
    if (Again) {
        Shot("box_again");
        Keys(KeyReturn);
        ASSERT_TRUE(BoxGoes());
    }

    const TRect Panel = ScreenRect(TControl::Panel1);
    MoveTo({1270, Panel.Top + 60});
    EXPECT_TRUE(PointerAt("confined_again", {Panel.Right - 1, Panel.Top + 60})) << "the confinement is not back";
    // That move turned about X at distance 0 again.
    if (const auto More = WaitForBox()) {
        Keys(KeyReturn);
        ASSERT_TRUE(BoxGoes());
    } else {
        ADD_FAILURE() << "the move after OK with the button held did not report the error again";
    }
    Up();
    EXPECT_TRUE(PointerReaches("released", Desktop)) << "still confined after the release";
    EXPECT_TRUE(App_.Alive());
}

// A click on the main window while the box is up leaves the keyboard focus
// with the main window on sway (no client may take it back); Return must
// still answer the box, and the program goes on.
// sway dies during a panel drag, the pointer confined: the program ends at
// once with status 1, saying so once, and no sanitizer has anything to say.
TEST_F(Wayland, ALostCompositorMidDragEndsTheProgramSayingSoOnce) {
    SelectRect(ErrorRect);
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    MoveTo(TControl::Panel1, {62, 60});
    ASSERT_TRUE(WaitForTurn("turning", {ErrorRect, 6, 0, 0, -500}));
    const auto Killed = Clock::now();
    Sway_->KillCompositor();
    while (App_.Alive() && Clock::now() < Killed + e2e::WaitTimeout) std::this_thread::sleep_for(5ms);
    const auto Took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Killed);
    EXPECT_EQ(App_.HowItEnded(), "exited with status 1");
    EXPECT_LT(Took, 1s) << Took.count() << " ms to end";
    const std::string Log = this->Log(), Message = "The Wayland connection broke";
    const size_t First = Log.find(Message);
    EXPECT_NE(First, std::string::npos) << Log;
    EXPECT_EQ(Log.find(Message, First + 1), std::string::npos) << "said more than once:\n" << Log;
    EXPECT_EQ(Log.find("Sanitizer"), std::string::npos) << Log;
}

TEST_F(Wayland, ReturnAnswersTheBoxAfterAClickOnTheMainWindow) {
    SelectRect(ErrorRect);
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    MoveTo(TControl::Panel1, {61, 60});
    ASSERT_TRUE(WaitForTurn("turned", {ErrorRect, 3, 0, 0, -500}));
    Up();
    Keys(KeyRight, 500);
    const std::optional<TWindow> Box = WaitForBox();
    ASSERT_TRUE(Box) << "no error box at distance 0";

    const auto UnderBox = [&](TPos P) {
        return P.X >= Box->X && P.X < Box->X + Box->Width && P.Y >= Box->Y && P.Y < Box->Y + Box->Height;
    };
    const std::vector<TPos> Places{ScreenAt(TControl::PaintBox1, {5, 5}), ScreenAt(TControl::Panel2, {10, 10}),
                                   ScreenAt(TControl::PaintBox1, {280, 280})};
    const auto Beside = std::find_if(Places.begin(), Places.end(), [&](TPos P) { return !UnderBox(P); });
    ASSERT_NE(Beside, Places.end()) << "the box covers every place to click";
    MoveTo(*Beside);
    Down();
    Up();
    ASSERT_TRUE(PointerAt("clicked_beside_the_box", *Beside));
    MoveTo(Desktop);

    Keys(KeyReturn);
    ASSERT_TRUE(BoxGoes()) << "Return after a click on the main window did not answer the box";
    Keys(KeyRight);
    EXPECT_TRUE(WaitForTurn("after_ok_slider", {ErrorRect, 3, 0, 0, 1}));
}

// The program's protocol log: what the compositor told it, and when it heard it.
class ProtocolLogged : public Wayland {
protected:
    ProtocolLogged() { ProgramEnvironment_ = {"WAYLAND_DEBUG=client"}; }

    // The pointer on the screen as the program last heard of it over its main window.
    std::optional<TPos> LoggedPointer() const {
        const TProtocolView V = ReadProtocolLog(Log());
        if (!V.PointerOnMain()) return std::nullopt;
        return TPos{Main_.X + static_cast<int>(std::floor(V.X)), Main_.Y + static_cast<int>(std::floor(V.Y))};
    }
};

// sway ends the confinement in force on its seat's escape command: the
// program says once that the pointer stays free, asks for no confinement
// again during that drag, and asks again for the next one. sway shows no
// cursor after an escape, so the pointer is read from the protocol log.
TEST_F(ProtocolLogged, AConfinementTheCompositorEndsMidDragIsSaidOnceAndAskedForAgainNextDrag) {
    SelectRect({50, 60, 230, 210});
    const TRect Panel = ScreenRect(TControl::Panel1);
    const TPos Right{Panel.Right - 1, Panel.Top + 60}, Beyond{Panel.Right + 40, Panel.Top + 60};
    // Moves to To, again until the pointer is at Want, as the program heard it.
    const auto Reaches = [&](TPos To, TPos Want) {
        return WaitUntil(
            [&] {
                MoveTo({To.X - 5, To.Y});
                MoveTo(To);
                std::this_thread::sleep_for(50ms);
                return LoggedPointer() == Want;
            },
            e2e::WaitTimeout);
    };
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    ASSERT_TRUE(Reaches({1270, Right.Y}, Right)) << "the drag is not confined";

    ASSERT_TRUE(Sway_->Command("seat seat0 pointer_constraint escape"));
    // Inside the panel for longer than a request made again would take to hold.
    for (int I = 0; I < 10; ++I) {
        MoveTo(TControl::Panel1, {61 + I % 2, 60});
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(Reaches(Beyond, Beyond)) << "the confinement the compositor ended was asked for again";
    Up();
    MoveTo(Desktop);
    const std::string Said =
        "rotate3d: the Wayland compositor did not confine the pointer; it stays free during a panel drag\n";
    EXPECT_TRUE(WaitUntil([&] { return Log().find(Said) != std::string::npos; }, e2e::WaitTimeout)) << Log();
    const std::string Out = Log();
    EXPECT_EQ(Out.find(Said, Out.find(Said) + 1), std::string::npos) << "said more than once";

    MoveTo(TControl::Panel1, {60, 60});
    Down();
    EXPECT_TRUE(Reaches({1270, Right.Y}, Right)) << "the next drag is not confined";
    Up();
    EXPECT_TRUE(WaitUntil(
        [&] {
            MoveTo({Desktop.X + 1, Desktop.Y});
            MoveTo(Desktop);
            std::this_thread::sleep_for(50ms);
            return !LoggedPointer();
        },
        e2e::WaitTimeout))
        << "still confined after the release";
}

// Qt 6.4.2 aborts now and then where a window goes while the compositor has
// yet to answer its last frame, as after a click on OK, whose release redraws
// the button: the box is let go only once that is done.
TEST_F(ProtocolLogged, EveryBoxSurfaceHasItsFramesAnsweredBeforeItIsDestroyed) {
    SelectRect(ErrorRect);
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    MoveTo(TControl::Panel1, {61, 60});
    ASSERT_TRUE(WaitForTurn("turned", {ErrorRect, 3, 0, 0, -500}));
    Up();
    Keys(KeyRight, 500);
    for (int Answer = 0; Answer < 6; ++Answer) {
        const bool Click = Answer % 2 == 0;
        SCOPED_TRACE(Click ? "OK clicked" : "Return");
        const std::optional<TWindow> Box = WaitForBox();
        ASSERT_TRUE(Box) << "no error box at distance 0";
        if (Click) {
            // OK, at the box's lower right, once the box hears the pointer there.
            const TPos Ok{Box->X + Box->Width - 50, Box->Y + Box->Height - 24};
            ASSERT_TRUE(WaitUntil(
                [&] {
                    MoveTo({Ok.X + 1, Ok.Y});
                    MoveTo(Ok);
                    std::this_thread::sleep_for(20ms);
                    const TProtocolView View = ReadProtocolLog(Log());
                    return View.PointerSurface && !View.PointerOnMain();
                },
                e2e::WaitTimeout))
                << "the pointer does not reach the box";
            Down();
            Up();
        } else {
            Keys(KeyReturn);
        }
        ASSERT_TRUE(BoxGoes());
        Keys(KeyLeft);
        Keys(KeyRight);
    }
    EXPECT_EQ(FramesUndoneAtDestroy(Log()), "");
    EXPECT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded();
}

// Closed by the compositor just after a key has redrawn it, the main window
// goes only once that frame is answered, and the program ends as it should.
// The program ends by itself here, so the leak check runs; the stacks it
// reads in full tell Qt's own leaks on Wayland from rotate3d's (lsan.supp).
class ClosedByTheCompositor : public ProtocolLogged {
protected:
    ClosedByTheCompositor() { ProgramEnvironment_.emplace_back("ASAN_OPTIONS=fast_unwind_on_malloc=0"); }
};

TEST_F(ClosedByTheCompositor, TheMainWindowGoesAfterItsLastFrame) {
    Keys(KeyRight);
    ASSERT_TRUE(Sway_->Command("[pid=" + std::to_string(App_.Pid()) + "] kill"));
    EXPECT_TRUE(WaitUntil([&] { return !App_.Alive(); }, e2e::WaitTimeout)) << "the program is still running";
    EXPECT_EQ(App_.HowItEnded(), "exited with status 0");
    EXPECT_EQ(FramesUndoneAtDestroy(Log()), "");
}

// The confinement's answer is heard when it comes, with no more input to
// carry it: a press in the panel and nothing after.
TEST_F(ProtocolLogged, TheConfinementIsHeardWithNoMoveAfterThePress) {
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    EXPECT_TRUE(WaitUntil(
        [&] {
            return Log().find("zwp_confined_pointer_v1@") != std::string::npos &&
                   Log().find(".confined()") != std::string::npos;
        },
        e2e::WaitTimeout))
        << "the program has not heard that the confinement is in force";
    Up();
}

// Docks and task bars on Wayland tie a window to its launcher by its app_id:
// the desktop entry's id.
TEST_F(Wayland, AppIdIsTheDesktopEntrysId) {
    const std::vector<TWindow> Windows = Sway_->WindowsOfPid(App_.Pid());
    ASSERT_FALSE(Windows.empty());
    EXPECT_EQ(Windows.front().AppId, ROTATE3D_APP_ID);
}

}  // namespace
}  // namespace wayland_test
