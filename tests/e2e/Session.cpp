#include "Session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

namespace e2e {

using iRotate::TPoint;
using iRotate::TRect;
using rotate3d::TControl;

namespace {

std::string Sanitised(std::string S) {
    for (char& C : S)
        if (C == '/') C = '_';
    return S;
}

bool WhiteAt(const QImage& I, int X, int Y) {
    return X >= 0 && Y >= 0 && X < I.width() && Y < I.height() && (I.pixel(X, Y) & 0xFFFFFFu) == White;
}

}  // namespace

std::string TestDir() {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string Dir = ShotsDir() + "/" + Sanitised(std::string(Info->test_suite_name()) + "." + Info->name());
    std::filesystem::create_directories(Dir);
    return Dir;
}

std::optional<TGeometry> FindWhiteArea(const QImage& Shot) {
    std::optional<TGeometry> Best;
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X) {
            if (!WhiteAt(Shot, X, Y) || WhiteAt(Shot, X - 1, Y) || WhiteAt(Shot, X, Y - 1)) continue;
            int Right = X, Down = Y;
            while (WhiteAt(Shot, Right, Y)) ++Right;
            while (WhiteAt(Shot, X, Down)) ++Down;
            if (Best && (Right - X) * (Down - Y) <= Best->Width * Best->Height) continue;
            bool Filled = true;  // not a frame's white edge
            for (int BY = Y; BY < Down && Filled; ++BY)
                for (int BX = X; BX < Right && Filled; ++BX) Filled = WhiteAt(Shot, BX, BY);
            if (Filled) Best = TGeometry{X, Y, Right - X, Down - Y};
        }
    return Best;
}

std::optional<int> TextHeightFor(int Width, int Height) {
    const rotate3d::TBounds Design = rotate3d::BoundsOf(TControl::PaintBox1);
    for (int H = 1; H <= 20 * rotate3d::DesignFontHeight; ++H) {
        const rotate3d::TBounds B = rotate3d::ScaleBounds(Design, H);
        if (B.Width == Width && B.Height == Height) return H;
    }
    return std::nullopt;
}

void TFrontEnd::Resize(const TSession& S, int Width, int Height) const {
    S.Xdo_->Do({"windowsize", S.Main_, std::to_string(Width), std::to_string(Height)});
}

void TSession::Begin(const TFrontEnd& Front, const std::string& Dir, double Scale, int Dpi) {
    Front_ = &Front;
    Dir_ = Dir;
    Scale_ = Scale;
    Dpi_ = Dpi;
    const std::string Screen = !ServerScreen_.empty() ? ServerScreen_ : Scale_ == 1 ? "1280x1024x24" : "2560x2048x24";
    Server_ = std::make_unique<TXServer>(Dir_ + "/Xvfb.log", Screen, ServerOptions_, ServerLauncher_);
    Xdo_ = std::make_unique<TXdo>(Server_->Display());
    if (!XftDpi_.empty()) {
        ASSERT_TRUE(SetXResources(Server_->Display(), "Xft.dpi:\t" + XftDpi_ + "\n"));
    } else if (Dpi_ != 96) {
        ASSERT_TRUE(SetXResources(Server_->Display(), "Xft.dpi:\t" + std::to_string(Dpi_) + "\n"));
    }
    Front.Start(App_, Server_->Display(), Dir_ + "/" + Front.Name() + ".log", Scale_, Dpi_);

    const auto Deadline = Clock::now() + StartTimeout;
    std::vector<std::string> Windows;
    while (Clock::now() < Deadline && App_.Alive()) {
        Windows = Xdo_->WindowsOfPid(App_.Pid());
        if (!Windows.empty()) break;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(App_.Alive()) << Front.Name() << " " << App_.HowItEnded() << "\n" << Log();
    ASSERT_EQ(Windows.size(), 1u) << "want exactly one visible window of the program";
    Main_ = Windows.front();
    if (Front.AnswersPings()) Xdo_->AwaitHandling(Main_);
    Window_ = Xdo_->Geometry(Main_);
    ASSERT_GT(Window_.Width, 0);

    // The first paint has happened once the white drawing area shows. Its
    // size gives the layout the program chose for its font, and its place
    // the client origin, whatever frame the platform draws.
    std::optional<TGeometry> Found;
    while (Clock::now() < Deadline && App_.Alive()) {
        const TShot Shot = Screenshot(Server_->Display(), Dir_ + "/start_window.png", Window_.X, Window_.Y,
                                      Window_.Width, Window_.Height, &ShotError_);
        if (Shot.Valid()) Found = FindWhiteArea(Shot.Crop(Window_.X, Window_.Y, Window_.Width, Window_.Height));
        if (Found && TextHeightFor(Found->Width, Found->Height)) break;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(Found) << "no white drawing area in " << Dir_ << "/start_window.png " << ShotError_;
    const std::optional<int> Height = TextHeightFor(Found->Width, Found->Height);
    ASSERT_TRUE(Height) << "the white area of " << Found->Width << "x" << Found->Height
                        << " is the drawing area at no font height; " << Dir_ << "/start_window.png";
    TextHeight_ = *Height;
    Layout_ = rotate3d::ScaledLayout(TextHeight_);
    const rotate3d::TBounds PaintBox = Bounds(TControl::PaintBox1);
    Client_ = {Window_.X + Found->X - PaintBox.Left, Window_.Y + Found->Y - PaintBox.Top};
    ASSERT_TRUE(WaitForArea("start", CheckWhite));
}

void TSession::End(bool Failed) {
    const bool Alive = App_.Alive();
    App_.Stop();
    if (Front_) Front_->CleanUp();
    Server_.reset();
    if (Failed && Front_) {
        std::cerr << "screenshots and logs: " << Dir_ << "\n";
        if (!Alive) std::cerr << Front_->Name() << " " << App_.HowItEnded() << "\n";
        std::cerr << Front_->Name() << "'s output:\n" << Log() << "\n";
    }
}

std::string TSession::Log() const {
    std::ifstream In(Dir_ + "/" + (Front_ ? Front_->Name() : "") + ".log");
    return std::string(std::istreambuf_iterator<char>(In), {});
}

TPointerPos TSession::At(TControl Control, int X, int Y) const {
    const rotate3d::TBounds B = Bounds(Control);
    return {Client_.X + B.Left + X, Client_.Y + B.Top + Y};
}

TRect TSession::ScreenRect(TControl Control) const {
    const rotate3d::TBounds B = Bounds(Control);
    const TPointerPos O = At(Control, 0, 0);
    return {O.X, O.Y, O.X + B.Width, O.Y + B.Height};
}

void TSession::MoveTo(TControl Control, TPoint P) const {
    const TPointerPos S = At(Control, P.X, P.Y);
    Xdo_->MoveTo(S.X, S.Y);
}

void TSession::Drag(TControl Control, TPoint From, TPoint To, int Button) const {
    // A program that has not yet handled the last drag's release still holds
    // the pointer in that panel: the move to this drag's start goes again
    // until the pointer is there, as a hand's would.
    const TPointerPos Start = At(Control, From.X, From.Y);
    const auto Deadline = Clock::now() + WaitTimeout;
    for (;;) {
        Xdo_->MoveTo(Start.X, Start.Y);
        const TPointerPos Now = Xdo_->Pointer();
        if ((Now.X == Start.X && Now.Y == Start.Y) || Clock::now() > Deadline) break;
        std::this_thread::sleep_for(50ms);
    }
    Xdo_->Down(Button);
    MoveTo(Control, To);
    Xdo_->Up(Button);
}

QImage TSession::Area(const std::string& Name) {
    const TShot Shot = Screenshot(Server_->Display(), Dir_ + "/" + Name + ".png", Window_.X, Window_.Y, Window_.Width,
                                  Window_.Height, &ShotError_);
    if (!Shot.Valid()) return {};
    const rotate3d::TBounds PaintBox = Bounds(TControl::PaintBox1);
    const TPointerPos O = At(TControl::PaintBox1, 0, 0);
    return Shot.Crop(O.X, O.Y, PaintBox.Width, PaintBox.Height);
}

::testing::AssertionResult TSession::WaitForArea(const std::string& Name,
                                                 const std::function<std::string(const QImage&)>& Check) {
    const auto Deadline = Clock::now() + WaitTimeout;
    std::string Error = "no screenshot";
    for (;;) {
        if (!App_.Alive())
            return ::testing::AssertionFailure() << Front_->Name() << " " << App_.HowItEnded() << " (" << Name << ")";
        LastArea_ = Area(Name);
        Error = ShotError_;
        if (!LastArea_.isNull()) {
            Error = Check(LastArea_);
            if (Error.empty()) return ::testing::AssertionSuccess();
        }
        if (Clock::now() > Deadline) break;
        std::this_thread::sleep_for(50ms);
    }
    return ::testing::AssertionFailure() << Name << ": the drawing area does not show what it should; " << Dir_ << "/"
                                         << Name << ".png\n"
                                         << Error;
}

::testing::AssertionResult TSession::WaitForOutline(const std::string& Name, TPoint A, TPoint B, TFill Fill) {
    return WaitForArea(Name, [=](const QImage& I) { return CheckDraggedRect(I, A, B, Fill); });
}

::testing::AssertionResult TSession::WaitForTurn(const std::string& Name, const TTurned& T) {
    return WaitForArea(Name, [=](const QImage& I) { return CheckTurned(I, T); });
}

::testing::AssertionResult TSession::WaitForTurn(const std::string& Name, const TExpectedTurn& E) {
    return WaitForArea(Name, [=](const QImage& I) { return CheckTurned(I, E); });
}

void TSession::SelectRect(const TRect& R, const std::string& Name) {
    Drag(TControl::PaintBox1, {R.Left, R.Top}, {R.Right, R.Bottom});
    ASSERT_TRUE(WaitForOutline(Name, {R.Left, R.Top}, {R.Right, R.Bottom}));
}

void TSession::Keys(const std::string& Key, int Repeat) const {
    Xdo_->Focus(Main_);
    Xdo_->Key(Key, Repeat);
}

std::vector<std::string> TSession::Boxes() const {
    std::vector<std::string> Result;
    for (const std::string& W : Xdo_->WindowsOfPid(App_.Pid()))
        if (W != Main_) Result.push_back(W);
    return Result;
}

std::string TSession::BoxAfterAll(Clock::duration Timeout) {
    if (!Front_->AnswersPings()) return WaitForBox(Timeout);
    if (!Xdo_->Handled()) return WaitForBox(Timeout);
    for (const std::string& W : Xdo_->WindowsNamed("rotate3d"))
        if (W != Main_) {
            Front_->BoxShown();
            return W;
        }
    return "";
}

std::string TSession::WaitForBox(Clock::duration Timeout) {
    const auto Deadline = Clock::now() + Timeout;
    while (Clock::now() < Deadline && App_.Alive()) {
        for (const std::string& W : Xdo_->WindowsNamed("rotate3d"))
            if (W != Main_) {
                Front_->BoxShown();
                return W;
            }
        std::this_thread::sleep_for(50ms);
    }
    return "";
}

::testing::AssertionResult TSession::Answer(const std::string& Box) const {
    Xdo_->Focus(Box);
    Xdo_->Key("Return");
    const auto Deadline = Clock::now() + WaitTimeout;
    while (Clock::now() < Deadline) {
        const std::vector<std::string> Up = Boxes();
        if (std::find(Up.begin(), Up.end(), Box) == Up.end()) return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(50ms);
    }
    return ::testing::AssertionFailure() << "the box " << Box << " is still up after Return";
}

void TSession::ScreenshotAll(const std::string& Name) const {
    const int Times = Scale_ == 1 ? 1 : 2;  // the screen Begin chose
    Screenshot(Server_->Display(), Dir_ + "/" + Name + ".png", 0, 0, 1280 * Times, 1024 * Times);
}

bool TSession::PointerReaches(int X, int Y) const {
    const auto Deadline = Clock::now() + WaitTimeout;
    for (;;) {
        Xdo_->MoveTo(X, Y);
        const TPointerPos P = Xdo_->Pointer();
        if (P.X == X && P.Y == Y) return true;
        if (Clock::now() > Deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
}

bool TSession::PointerConfinedTo(const TRect& R) {
    const auto Deadline = Clock::now() + WaitTimeout;
    while (Clock::now() < Deadline && App_.Alive()) {
        Xdo_->MoveTo(2, 2);
        if (PointerIn(R)) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

bool TSession::PointerIn(const TRect& R) const {
    const TPointerPos P = Xdo_->Pointer();
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

}  // namespace e2e
