// The real program in a headless sway with two outputs side by side, at
// scales 1 and 2, moved from one to the other by sway's own commands. On each
// the window must be laid out as it would have been at start there, in that
// output's device pixels: the picture one back-buffer pixel per device pixel,
// and a panel drag confined to the panel where it is drawn now. Each output
// has a wayvnc of its own, whose virtual pointer counts that output's device
// pixels; grim reads each output at its own scale.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "Layout.h"
#include "Pictures.h"
#include "RfbInput.h"
#include "Runtime.h"
#include "Session.h"
#include "Steps.h"
#include "Sway.h"

namespace wayland_test {
namespace {

using namespace std::chrono_literals;
using e2e::Clock;
using e2e::TTurned;
using iRotate::TPoint;
using iRotate::TRect;
using rotate3d::TBounds;
using rotate3d::TControl;

struct TOutput {
    const char* Name;
    int Left;   // in sway's layout, which counts scale-1 pixels
    int Scale;  // device pixels per layout pixel
};

constexpr TOutput Outputs[] = {{"HEADLESS-1", 0, 1}, {"HEADLESS-2", 1280, 2}};
constexpr int OutputWidth = 1280, OutputHeight = 1024;  // in device pixels, each
// Where the window is put on each output, from its top-left corner in layout pixels.
constexpr TPos WindowAt{100, 100};
// A place on either output's bare desktop, in its device pixels.
constexpr TPos Desktop{40, 900};

bool Red(QRgb C) { return qRed(C) > qGreen(C) + 60 && qRed(C) > qBlue(C) + 60; }

// The tip of the red arrow: its topmost red pixel, the leftmost of those.
std::optional<TPos> ArrowTip(const QImage& Shot) {
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X)
            if (Red(Shot.pixel(X, Y))) return TPos{X, Y};
    return std::nullopt;
}

// The output the window is on as the steps' display server: that output's
// wayvnc, counting its device pixels, and grim reading it at its own scale.
class TOutputDisplay final : public e2e::TDisplayServer {
public:
    TOutputDisplay(TSway& Sway, TRfbClient& Input, std::string Output)
        : Sway_(Sway), Input_(Input), Output_(std::move(Output)) {}
    const std::string& Error() const override { return Error_; }
    bool Move(int X, int Y) override { return Input_.Move(X, Y, Error_); }
    bool MoveBy(int, int, int) override {
        Error_ = "wayvnc has no relative pointer moves";
        return false;
    }
    bool HasRelativeMoves() const override { return false; }
    bool Button(int Button, bool Down) override { return Input_.Button(Button, Down, Error_); }
    bool Keys(const std::string& Key, int Times) override { return Input_.Keys(Key, Times, Error_); }
    e2e::TShot Screenshot(const std::string& Path, int, int, int, int, std::string* Error) override {
        QImage Image = Sway_.Screen(Path, Error, Output_);
        if (Image.isNull()) return {};
        return {std::move(Image), 0, 0};
    }

private:
    TSway& Sway_;
    TRfbInput Input_;
    std::string Output_;
    std::string Error_;
};

class TwoOutputs : public ::testing::Test, protected e2e::TSteps {
protected:
    void SetUp() override;
    void TearDown() override;

    // The controls in device pixels on an output: the layout of its dpi, 96
    // times its scale, with the window font measuring the height it is made at.
    static rotate3d::TLayout LayoutOn(const TOutput& O) {
        return rotate3d::ScaledLayout(
            rotate3d::ScaledFontHeight(rotate3d::DesignFontHeight, rotate3d::DesignPixelsPerInch * O.Scale));
    }
    TRfbClient& Input(const TOutput& O) { return &O == &Outputs[0] ? Sway_->Input() : Second_; }

    QImage Shot(const std::string& Name) { return Sway_->Screen(Dir_ + "/" + Name + ".png", &ShotError_, On_->Name); }

    // The offset of the arrow's tip from the pointer at P, where nothing else is red.
    std::optional<TPos> TipOffset(const std::string& Name, e2e::TPointerPos P) {
        MoveTo(P);
        std::optional<TPos> Tip, Last;
        const int Near = 8 * On_->Scale;
        const auto Deadline = Clock::now() + e2e::StartTimeout;
        // The same twice in a row: drawn where the pointer has come to rest.
        while (Clock::now() < Deadline) {
            Last = Tip;
            Tip = ArrowTip(Shot(Name));
            if (Tip && Tip == Last && std::abs(Tip->X - P.X) <= Near && std::abs(Tip->Y - P.Y) <= Near)
                return TPos{Tip->X - P.X, Tip->Y - P.Y};
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

    // Where the cursor (the program's own, over its window) shows the pointer.
    std::optional<e2e::TPointerPos> Pointer() const override {
        const std::optional<TPos> Tip = ArrowTip(Sway_->Screen(Dir_ + "/pointer.png", nullptr, On_->Name));
        if (!Tip) return std::nullopt;
        return e2e::TPointerPos{Tip->X - ProgramTip_.X, Tip->Y - ProgramTip_.Y};
    }
    // Tries to move the pointer out to the bare desktop until it stays in R instead.
    bool ConfinedTo(const TRect& R) override {
        return WaitUntil(
            [&] {
                MoveTo(Outside_);
                return PointerIn(R);
            },
            e2e::WaitTimeout);
    }
    void Keys(const std::string& Key, int Repeat) const override {
        EXPECT_TRUE(Display_->Keys(Key, Repeat)) << Display_->Error();
    }
    bool BoxComesUp(Clock::duration Timeout) override {
        return WaitUntil([&] { return Sway_->WindowsOfPid(App_.Pid()).size() > 1; }, Timeout);
    }
    ::testing::AssertionResult AnswerBox() override {
        Keys("Return", 1);
        if (WaitUntil([&] { return Sway_->WindowsOfPid(App_.Pid()).size() == 1; }, e2e::WaitTimeout))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the box is still up";
    }

    // Moves the window to output O, at WindowAt there, and waits until sway
    // has it there; the steps then count that output's device pixels.
    ::testing::AssertionResult PlaceOn(const TOutput& O) {
        const std::string Which = "[pid=" + std::to_string(App_.Pid()) + "] ";
        const int X = O.Left + WindowAt.X, Y = WindowAt.Y;
        if (!Sway_->Command(Which + "move container to output " + O.Name) ||
            !Sway_->Command(Which + "move absolute position " + std::to_string(X) + " " + std::to_string(Y)))
            return ::testing::AssertionFailure() << "sway refused to move the window to " << O.Name;
        TWindow Main;
        const bool There = WaitUntil(
            [&] {
                const std::vector<TWindow> W = Sway_->WindowsOfPid(App_.Pid());
                if (W.empty() || W.front().X != X || W.front().Y != Y) return false;
                Main = W.front();
                return true;
            },
            e2e::WaitTimeout);
        if (!There) return ::testing::AssertionFailure() << "the window did not get to " << O.Name;
        On_ = &O;
        Output_ = std::make_unique<TOutputDisplay>(*Sway_, Input(O), O.Name);
        Display_ = Output_.get();
        Layout_ = LayoutOn(O);
        Client_ = {(Main.X - O.Left) * O.Scale, Main.Y * O.Scale};
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<TSway> Sway_;
    std::string SecondDir_;  // the second wayvnc's socket
    e2e::TChild SecondVnc_;
    TRfbClient Second_;
    std::unique_ptr<TOutputDisplay> Output_;
    const TOutput* On_ = &Outputs[0];
    TPos ProgramTip_;  // the program's arrow's tip from the pointer, on the output the window is on
};

void TwoOutputs::SetUp() {
    Dir_ = e2e::TestDir();
    LogPath_ = Dir_ + "/rotate3d.log";
    Screen_ = {0, 0, OutputWidth, OutputHeight};
    Window_ = Screen_;
    Outside_ = {Desktop.X, Desktop.Y};
    CursorInShots_ = true;
    Sway_ = std::make_unique<TSway>(Dir_);
    ASSERT_EQ(Sway_->Error(), "");
    const TOutput& Right = Outputs[1];
    ASSERT_TRUE(Sway_->Command("create_output"));
    ASSERT_TRUE(Sway_->Command(std::string("output ") + Right.Name + " resolution " + std::to_string(OutputWidth) +
                               "x" + std::to_string(OutputHeight) + " scale " + std::to_string(Right.Scale) +
                               " position " + std::to_string(Right.Left) + " 0 bg #404040 solid_color"));

    SecondDir_ = MakeDir("rotate3d-vnc-XXXXXX");
    ASSERT_FALSE(SecondDir_.empty());
    const std::string Socket = SecondDir_ + "/vnc.sock";
    SecondVnc_.Start({WAYVNC_PROGRAM, "--output=" + std::string(Right.Name), "--unix-socket", Socket},
                     Sway_->ClientEnvironment(), Dir_ + "/wayvnc2.log");
    ASSERT_TRUE(
        WaitUntil([&] { return std::filesystem::is_socket(Socket) || !SecondVnc_.Alive(); }, e2e::StartTimeout) &&
        SecondVnc_.Alive())
        << "the second wayvnc did not start; see " << Dir_ << "/wayvnc2.log";
    std::string Why;
    ASSERT_TRUE(Second_.Connect(Socket, Why)) << Why;
    ASSERT_EQ(Second_.Width(), OutputWidth) << "the second wayvnc does not count device pixels";

    std::vector<std::string> Env = Sway_->ClientEnvironment();
    Env.emplace_back("QT_QPA_PLATFORM=wayland");
    Env.emplace_back("LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0");
    App_.Start({ROTATE3D_PROGRAM}, Env, LogPath_);
    ASSERT_TRUE(
        WaitUntil([&] { return !Sway_->WindowsOfPid(App_.Pid()).empty() || !App_.Alive(); }, e2e::StartTimeout));
    ASSERT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded() << "\n" << Log();
    ASSERT_TRUE(PlaceOn(Outputs[0]));
    MoveTo(Outside_);
    ASSERT_TRUE(WaitForArea("start", e2e::CheckWhite));
}

void TwoOutputs::TearDown() {
    StopProgram(HasFailure());
    SecondVnc_.Stop();
    Display_ = nullptr;
    Output_.reset();
    Sway_.reset();
    std::error_code Ignored;
    if (!SecondDir_.empty()) std::filesystem::remove_all(SecondDir_, Ignored);
}

// Selected and turned at scale 1; then on each output in turn, there and
// back: the same picture at that output's layout, pixel for pixel, and a drag
// in the XZ panel held at the panel's edges as drawn there, turning by the
// device pixels it went.
TEST_F(TwoOutputs, PictureAndConfinementStayExactOnAnOutputOfAnotherScale) {
    const TRect R{50, 60, 230, 210};
    // Not Drag: the cursor that shows where the pointer is has yet to be measured.
    MoveTo(TControl::PaintBox1, {R.Left, R.Top});
    Down();
    MoveTo(TControl::PaintBox1, {R.Right, R.Bottom});
    Up();
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    MoveTo(TControl::Panel1, {70, 65});
    Up();
    MoveTo(Outside_);
    TTurned Turn{R, 30, 15, 0};
    ASSERT_TRUE(WaitForTurn("turned", Turn));

    for (const TOutput* O : {&Outputs[1], &Outputs[0]}) {
        const std::string On = O->Name;
        ASSERT_TRUE(PlaceOn(*O));
        EXPECT_TRUE(WaitForTurn(On + "_moved", Turn)) << "the picture after the move to " << On;

        const std::optional<TPos> Tip = TipOffset(On + "_cursor", At(TControl::Panel1, 30, 30));
        ASSERT_TRUE(Tip) << "no red cursor over the window on " << On;
        ProgramTip_ = *Tip;

        const e2e::TPointerPos Press = At(TControl::Panel2, 60, 60);
        MoveTo(Press);
        Down();
        // A pixel of the compositor's aside; drawn once the press was handled,
        // so the confinement has been asked for.
        MoveTo({Press.X + O->Scale, Press.Y});
        ASSERT_TRUE(WaitForTurn(On + "_pressed", {R, (Turn.AX + 3 * O->Scale) % 360, Turn.AY, Turn.AZ}));
        // The compositor's last whole pixel inside the panel, in device pixels.
        const TRect Panel = ScreenRect(TControl::Panel2);
        const int Right = (Panel.Right - 1) / O->Scale * O->Scale, Bottom = (Panel.Bottom - 1) / O->Scale * O->Scale;
        MoveTo({OutputWidth - 10, Press.Y});
        EXPECT_TRUE(PointerAt(On + "_far_right", {Right, Press.Y}));
        MoveTo({Right, OutputHeight - 10});
        EXPECT_TRUE(PointerAt(On + "_far_down", {Right, Bottom}));
        MoveTo({5, Bottom});
        EXPECT_TRUE(PointerAt(On + "_far_left", {Panel.Left, Bottom}));
        MoveTo({Panel.Left, 5});
        EXPECT_TRUE(PointerAt(On + "_far_up", {Panel.Left, Panel.Top}));
        Up();
        Turn.AX = (Turn.AX + 3 * (Panel.Left - Press.X)) % 360;
        Turn.AZ = (Turn.AZ + 3 * (Panel.Top - Press.Y)) % 360;
        MoveTo(Outside_);
        EXPECT_TRUE(WaitForTurn(On + "_turned", Turn)) << "the turn of a drag on " << On;
    }
    EXPECT_EQ(Log().find("rotate3d: "), std::string::npos) << Log();
}

}  // namespace
}  // namespace wayland_test
