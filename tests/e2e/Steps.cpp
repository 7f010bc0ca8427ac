/*
 * Plays a user's part on the running program and judges the result by the screen. A control's
 * client point becomes a screen position through the layout and the client origin, input goes out
 * through Display_, and a screenshot of the window is cropped to the drawing area before a check
 * sees it. Waiting is polling: a condition is tried again after a short sleep until it holds or a
 * deadline passes. Nothing here fills in Display_, Dir_, LogPath_, Window_, Client_ or the layout,
 * so they must be set before the first step.
 */
#include "Steps.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

namespace e2e {

using iRotate::TPoint;
using iRotate::TRect;
using rotate3d::TControl;

// Reads the whole file afresh on each call; a file that cannot be opened gives an empty string.
std::string TSteps::Log() const {
    std::ifstream In(LogPath_);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// With the client origin at (100, 50) and a control at Left 10, Top 20, its point (3, 4) is (113,
// 74) on the screen.
TPointerPos TSteps::At(TControl Control, int X, int Y) const {
    const rotate3d::TBounds B = Bounds(Control);
    return {Client_.X + B.Left + X, Client_.Y + B.Top + Y};
}

// Right and Bottom lie one past the last pixel, which is how PointerIn reads a rectangle.
TRect TSteps::ScreenRect(TControl Control) const {
    const rotate3d::TBounds B = Bounds(Control);
    const TPointerPos O = At(Control, 0, 0);
    return {O.X, O.Y, O.X + B.Width, O.Y + B.Height};
}

// EXPECT rather than ASSERT: a refused move is recorded and the step goes on, so that Drag still
// reaches its release.
void TSteps::MoveTo(TPointerPos P) const { EXPECT_TRUE(Display_->Move(P.X, P.Y)) << Display_->Error(); }

void TSteps::MoveTo(TControl Control, TPoint P) const { MoveTo(At(Control, P.X, P.Y)); }

void TSteps::Down(int Button) const { EXPECT_TRUE(Display_->Button(Button, true)) << Display_->Error(); }

void TSteps::Up(int Button) const { EXPECT_TRUE(Display_->Button(Button, false)) << Display_->Error(); }

void TSteps::Drag(TControl Control, TPoint From, TPoint To, int Button) const {
    // A program that has not yet handled the last drag's release still holds
    // the pointer in that panel: the move to this drag's start goes again
    // until the pointer is there, as a hand's would.
    const TPointerPos Start = At(Control, From.X, From.Y);
    // Past the deadline the drag goes ahead from wherever the pointer is. Where Pointer() tells
    // nothing, the whole WaitTimeout is spent first.
    const auto Deadline = Clock::now() + WaitTimeout;
    for (;;) {
        MoveTo(Start);
        const std::optional<TPointerPos> Now = Pointer();
        if ((Now && Now->X == Start.X && Now->Y == Start.Y) || Clock::now() > Deadline) break;
        std::this_thread::sleep_for(50ms);
        MoveTo({Start.X + 1, Start.Y});  // a server may pass on no move to where the pointer went last
    }
    Down(Button);
    MoveTo(Control, To);
    Up(Button);
}

QImage TSteps::Area(const std::string& Name) {
    const TShot Shot = Display_->Screenshot(Dir_ + "/" + Name + ".png", Window_.X, Window_.Y, Window_.Width,
                                            Window_.Height, &ShotError_);
    if (!Shot.Valid()) return {};
    const rotate3d::TBounds PaintBox = Bounds(TControl::PaintBox1);
    const TPointerPos O = At(TControl::PaintBox1, 0, 0);
    return Shot.Crop(O.X, O.Y, PaintBox.Width, PaintBox.Height);
}

::testing::AssertionResult TSteps::WaitForArea(const std::string& Name,
                                               const std::function<std::string(const QImage&)>& Check) {
    if (!Display_->HasPixels()) return ::testing::AssertionSuccess();
    const auto Deadline = Clock::now() + WaitTimeout;
    std::string Error = "no screenshot";
    for (;;) {
        // A program that has ended will not paint any more, so this fails at once instead of using
        // up the wait.
        if (!App_.Alive())
            return ::testing::AssertionFailure() << Name_ << " " << App_.HowItEnded() << " (" << Name << ")";
        LastArea_ = Area(Name);
        Error = ShotError_;
        if (!LastArea_.isNull()) {
            // An empty string from Check means that the picture is right; other text is kept as
            // the reason to report.
            Error = Check(LastArea_);
            if (Error.empty()) return ::testing::AssertionSuccess();
        }
        // Tested after the check, so at least one screenshot is judged however long taking it
        // lasted.
        if (Clock::now() > Deadline) break;
        std::this_thread::sleep_for(50ms);
    }
    return ::testing::AssertionFailure() << Name << ": the drawing area does not show what it should; " << Dir_ << "/"
                                         << Name << ".png\n"
                                         << Error;
}

::testing::AssertionResult TSteps::WaitForOutline(const std::string& Name, TPoint A, TPoint B, TFill Fill) {
    return WaitForArea(Name, [=](const QImage& I) { return CheckDraggedRect(I, A, B, Fill); });
}

::testing::AssertionResult TSteps::WaitForTurn(const std::string& Name, const TTurned& T) {
    return WaitForArea(Name, [=](const QImage& I) { return CheckTurned(I, T); });
}

::testing::AssertionResult TSteps::WaitForTurn(const std::string& Name, const TExpectedTurn& E) {
    return WaitForArea(Name, [=](const QImage& I) { return CheckTurned(I, E); });
}

void TSteps::SelectRect(const TRect& R, const std::string& Name) {
    Drag(TControl::PaintBox1, {R.Left, R.Top}, {R.Right, R.Bottom});
    // The pointer would otherwise cover part of the outline to be checked.
    if (CursorInShots_) MoveTo(Outside_);
    ASSERT_TRUE(WaitForOutline(Name, {R.Left, R.Top}, {R.Right, R.Bottom}));
}

bool TSteps::PointerReaches(int X, int Y) const {
    // Outside_ is off the window: there the pointer is seen by leaving it.
    const bool OffWindow = X == Outside_.X && Y == Outside_.Y;
    const auto Deadline = Clock::now() + WaitTimeout;
    for (;;) {
        MoveTo({X, Y});
        const std::optional<TPointerPos> P = Pointer();
        // A position that is told must match exactly; none counts only for Outside_. With none
        // seen, (2, 2) is reached by default but (300, 200) is not.
        if (P ? P->X == X && P->Y == Y : OffWindow) return true;
        if (Clock::now() > Deadline) return false;
        std::this_thread::sleep_for(50ms);
        MoveTo({X + 1, Y});  // a server may pass on no move to where the pointer went last
    }
}

bool TSteps::PointerIn(const TRect& R) const {
    const std::optional<TPointerPos> P = Pointer();
    return P && P->X >= R.Left && P->X < R.Right && P->Y >= R.Top && P->Y < R.Bottom;
}

::testing::AssertionResult TSteps::PointerAt(const std::string& What, TPointerPos Want) const {
    // Only watches, unlike PointerReaches: the pointer must get there without further input from
    // here.
    std::optional<TPointerPos> Seen;
    const auto Deadline = Clock::now() + 10s;
    for (;;) {
        Seen = Pointer();
        if (Seen && Seen->X == Want.X && Seen->Y == Want.Y) return ::testing::AssertionSuccess();
        if (Clock::now() > Deadline) break;
        std::this_thread::sleep_for(20ms);
    }
    auto Failure = ::testing::AssertionFailure() << What << ": the pointer is ";
    if (Seen)
        Failure << "at (" << Seen->X << ", " << Seen->Y << ")";
    else
        Failure << "off the window";
    return Failure << ", not at (" << Want.X << ", " << Want.Y << ")";
}

void TSteps::StopProgram(bool Failed, const std::function<std::string(const std::string&)>& Said) {
    // Asked before Stop(), after which a crash could no longer be told from the stop itself.
    const bool Alive = App_.Alive();
    App_.Stop();
    if (!Failed) return;
    std::cerr << "screenshots and logs: " << Dir_ << "\n";
    if (!Alive) std::cerr << Name_ << " " << App_.HowItEnded() << "\n";
    std::cerr << Name_ << "'s output:\n" << (Said ? Said(Log()) : Log()) << "\n";
}

}  // namespace e2e
