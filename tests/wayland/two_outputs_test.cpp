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

class TwoOutputs : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The controls in device pixels on an output: the layout of its dpi, 96
    // times its scale, with the window font measuring the height it is made at.
    static rotate3d::TLayout LayoutOn(const TOutput& O) {
        return rotate3d::ScaledLayout(
            rotate3d::ScaledFontHeight(rotate3d::DesignFontHeight, rotate3d::DesignPixelsPerInch * O.Scale));
    }
    // The window's client origin on the output it is on, in that output's device pixels.
    TPos Origin() const {
        const TOutput& O = *On_;
        return {(Main_.X - O.Left) * O.Scale, Main_.Y * O.Scale};
    }
    TBounds BoundsOn(TControl Control) const { return rotate3d::BoundsOf(Control, LayoutOn(*On_)); }
    TPos ScreenAt(TControl Control, TPoint P) const {
        const TBounds B = BoundsOn(Control);
        return {Origin().X + B.Left + P.X, Origin().Y + B.Top + P.Y};
    }
    TRect ScreenRect(TControl Control) const {
        const TBounds B = BoundsOn(Control);
        return {Origin().X + B.Left, Origin().Y + B.Top, Origin().X + B.Left + B.Width, Origin().Y + B.Top + B.Height};
    }

    // The pointer to a device pixel of the output the window is on.
    void MoveTo(TPos P) {
        At_ = P;
        Input(*On_).Pointer(P.X, P.Y, Held_ ? 1 : 0);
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
    TRfbClient& Input(const TOutput& O) { return &O == &Outputs[0] ? Sway_->Input() : Second_; }

    QImage Shot(const std::string& Name) {
        return Sway_->Screenshot(Dir_ + "/" + Name + ".png", &ShotError_, On_->Name);
    }

    // The offset of the arrow's tip from the pointer at P, where nothing else is red.
    std::optional<TPos> TipOffset(const std::string& Name, TPos P) {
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

    // Takes screenshots until the cursor (the program's own, over its window)
    // shows the pointer at Want; says where it was last.
    ::testing::AssertionResult PointerAt(const std::string& Name, TPos Want) {
        const auto Deadline = Clock::now() + 10s;
        std::optional<TPos> Seen;
        for (;;) {
            if (const std::optional<TPos> Tip = ArrowTip(Shot(Name)))
                Seen = TPos{Tip->X - ProgramTip_.X, Tip->Y - ProgramTip_.Y};
            if (Seen == Want) return ::testing::AssertionSuccess();
            if (Clock::now() > Deadline) break;
            std::this_thread::sleep_for(50ms);
        }
        auto Failure = ::testing::AssertionFailure() << Name << " on " << On_->Name << ": the pointer is ";
        if (Seen)
            Failure << "at " << *Seen;
        else
            Failure << "nowhere to be seen";
        return Failure << ", not at " << Want << "; " << Dir_ << "/" << Name << ".png";
    }

    ::testing::AssertionResult WaitForArea(const std::string& Name,
                                           const std::function<std::string(const QImage&)>& Check) {
        const auto Deadline = Clock::now() + e2e::WaitTimeout;
        std::string Error;
        for (;;) {
            if (!App_.Alive()) return ::testing::AssertionFailure() << "rotate3d " << App_.HowItEnded();
            const QImage S = Shot(Name);
            const TRect A = ScreenRect(TControl::PaintBox1);
            Error = S.isNull() ? ShotError_ : Check(S.copy(A.Left, A.Top, A.Right - A.Left, A.Bottom - A.Top));
            if (Error.empty()) return ::testing::AssertionSuccess();
            if (Clock::now() > Deadline) break;
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionFailure()
               << Name << " on " << On_->Name << ": " << Error << "; " << Dir_ << "/" << Name << ".png";
    }
    ::testing::AssertionResult WaitForTurn(const std::string& Name, const TTurned& T) {
        return WaitForArea(Name, [=](const QImage& A) { return e2e::CheckTurned(A, T); });
    }

    // Moves the window to output O, at WindowAt there, and waits until sway has it there.
    ::testing::AssertionResult PlaceOn(const TOutput& O) {
        const std::string Which = "[pid=" + std::to_string(App_.Pid()) + "] ";
        const int X = O.Left + WindowAt.X, Y = WindowAt.Y;
        if (!Sway_->Command(Which + "move container to output " + O.Name) ||
            !Sway_->Command(Which + "move absolute position " + std::to_string(X) + " " + std::to_string(Y)))
            return ::testing::AssertionFailure() << "sway refused to move the window to " << O.Name;
        const bool There = WaitUntil(
            [&] {
                const std::vector<TWindow> W = Sway_->WindowsOfPid(App_.Pid());
                if (W.empty() || W.front().X != X || W.front().Y != Y) return false;
                Main_ = W.front();
                return true;
            },
            e2e::WaitTimeout);
        if (!There) return ::testing::AssertionFailure() << "the window did not get to " << O.Name;
        On_ = &O;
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
    std::string SecondDir_;  // the second wayvnc's socket
    e2e::TChild SecondVnc_;
    TRfbClient Second_;
    e2e::TChild App_;
    TWindow Main_;
    const TOutput* On_ = &Outputs[0];
    TPos ProgramTip_;  // the program's arrow's tip from the pointer, on the output the window is on
    TPos At_ = Desktop;
    bool Held_ = false;
    std::string ShotError_;
};

void TwoOutputs::SetUp() {
    Dir_ = e2e::TestDir();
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
    App_.Start({ROTATE3D_PROGRAM}, Env, Dir_ + "/rotate3d.log");
    ASSERT_TRUE(
        WaitUntil([&] { return !Sway_->WindowsOfPid(App_.Pid()).empty() || !App_.Alive(); }, e2e::StartTimeout));
    ASSERT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded() << "\n" << Log();
    ASSERT_TRUE(PlaceOn(Outputs[0]));
    MoveTo(Desktop);
    ASSERT_TRUE(WaitForArea("start", e2e::CheckWhite));
}

void TwoOutputs::TearDown() {
    const bool Alive = App_.Alive();
    App_.Stop();
    SecondVnc_.Stop();
    Sway_.reset();
    std::error_code Ignored;
    if (!SecondDir_.empty()) std::filesystem::remove_all(SecondDir_, Ignored);
    if (HasFailure()) {
        std::cerr << "screenshots and logs: " << Dir_ << "\n";
        if (!Alive) std::cerr << "rotate3d " << App_.HowItEnded() << "\n";
        std::cerr << "rotate3d's output:\n" << Log() << "\n";
    }
}

// Selected and turned at scale 1; then on each output in turn, there and
// back: the same picture at that output's layout, pixel for pixel, and a drag
// in the XZ panel held at the panel's edges as drawn there, turning by the
// device pixels it went.
TEST_F(TwoOutputs, PictureAndConfinementStayExactOnAnOutputOfAnotherScale) {
    const TRect R{50, 60, 230, 210};
    MoveTo(TControl::PaintBox1, {R.Left, R.Top});
    Down();
    MoveTo(TControl::PaintBox1, {R.Right, R.Bottom});
    Up();
    MoveTo(TControl::Panel1, {60, 60});
    Down();
    MoveTo(TControl::Panel1, {70, 65});
    Up();
    MoveTo(Desktop);
    TTurned Turn{R, 30, 15, 0};
    ASSERT_TRUE(WaitForTurn("turned", Turn));

    for (const TOutput* O : {&Outputs[1], &Outputs[0]}) {
        const std::string At = O->Name;
        ASSERT_TRUE(PlaceOn(*O));
        EXPECT_TRUE(WaitForTurn(At + "_moved", Turn)) << "the picture after the move to " << At;

        const std::optional<TPos> Tip = TipOffset(At + "_cursor", ScreenAt(TControl::Panel1, {30, 30}));
        ASSERT_TRUE(Tip) << "no red cursor over the window on " << At;
        ProgramTip_ = *Tip;

        const TPos Press = ScreenAt(TControl::Panel2, {60, 60});
        MoveTo(Press);
        Down();
        // A pixel of the compositor's aside; drawn once the press was handled,
        // so the confinement has been asked for.
        MoveTo({Press.X + O->Scale, Press.Y});
        ASSERT_TRUE(WaitForTurn(At + "_pressed", {R, (Turn.AX + 3 * O->Scale) % 360, Turn.AY, Turn.AZ}));
        // The compositor's last whole pixel inside the panel, in device pixels.
        const TRect Panel = ScreenRect(TControl::Panel2);
        const int Right = (Panel.Right - 1) / O->Scale * O->Scale, Bottom = (Panel.Bottom - 1) / O->Scale * O->Scale;
        MoveTo({OutputWidth - 10, Press.Y});
        EXPECT_TRUE(PointerAt(At + "_far_right", {Right, Press.Y}));
        MoveTo({Right, OutputHeight - 10});
        EXPECT_TRUE(PointerAt(At + "_far_down", {Right, Bottom}));
        MoveTo({5, Bottom});
        EXPECT_TRUE(PointerAt(At + "_far_left", {Panel.Left, Bottom}));
        MoveTo({Panel.Left, 5});
        EXPECT_TRUE(PointerAt(At + "_far_up", {Panel.Left, Panel.Top}));
        Up();
        Turn.AX = (Turn.AX + 3 * (Panel.Left - Press.X)) % 360;
        Turn.AZ = (Turn.AZ + 3 * (Panel.Top - Press.Y)) % 360;
        MoveTo(Desktop);
        EXPECT_TRUE(WaitForTurn(At + "_turned", Turn)) << "the turn of a drag on " << At;
    }
    EXPECT_EQ(Log().find("rotate3d: "), std::string::npos) << Log();
}

}  // namespace
}  // namespace wayland_test
