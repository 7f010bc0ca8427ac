/*
 * Runs a GUI program on an X server started for the test, finds where it drew itself, and gives
 * tests the means to send input and watch its dialog boxes. Begin must come first: it starts the
 * server, then the program, and derives the text height, layout and client origin from a white
 * rectangle in a screenshot. The later calls use the main window id and the Xdo object that Begin
 * stored. End stops the program before it drops the server. Waiting is done by polling every 50 ms
 * against a deadline.
 */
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

// Parameterised gtest names contain slashes, which would otherwise turn into nested directories:
// "A/B.C/0" becomes "A_B.C_0".
std::string Sanitised(std::string S) {
    for (char& C : S)
        if (C == '/') C = '_';
    return S;
}

// A point outside the image counts as not white, so callers may step to -1 or past the far edge
// and simply stop there. The mask drops the alpha byte before comparing.
bool WhiteAt(const QImage& I, int X, int Y) {
    return X >= 0 && Y >= 0 && X < I.width() && Y < I.height() && (I.pixel(X, Y) & 0xFFFFFFu) == White;
}

}  // namespace

// Call this only while a test is running, since gtest has no current test info otherwise.
std::string TestDir() {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string Dir = ShotsDir() + "/" + Sanitised(std::string(Info->test_suite_name()) + "." + Info->name());
    std::filesystem::create_directories(Dir);
    return Dir;
}

// Returns the largest solid white rectangle, in pixels relative to the image, or nothing if there
// is none.
std::optional<TGeometry> FindWhiteArea(const QImage& Shot) {
    std::optional<TGeometry> Best;
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X) {
            // Only a white pixel with no white to its left or above can be a top left corner, so
            // each rectangle is measured once and not from every pixel inside it.
            if (!WhiteAt(Shot, X, Y) || WhiteAt(Shot, X - 1, Y) || WhiteAt(Shot, X, Y - 1)) continue;
            int Right = X, Down = Y;
            while (WhiteAt(Shot, Right, Y)) ++Right;
            while (WhiteAt(Shot, X, Down)) ++Down;
            // The cheap area test comes before the pixel by pixel fill check. On equal areas the
            // one found first, scanning row by row, is kept.
            if (Best && (Right - X) * (Down - Y) <= Best->Width * Best->Height) continue;
            bool Filled = true;  // not a frame's white edge
            for (int BY = Y; BY < Down && Filled; ++BY)
                for (int BX = X; BX < Right && Filled; ++BX) Filled = WhiteAt(Shot, BX, BY);
            if (Filled) Best = TGeometry{X, Y, Right - X, Down - Y};
        }
    return Best;
}

// Inverts ScaleBounds by trying heights upwards from 1. The smallest height that gives exactly
// this size wins, and a size that no height gives yields nothing.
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

// A failed ASSERT only returns from this function, so the caller must check for a fatal failure
// before using the session.
void TSession::Begin(const TFrontEnd& Front, const std::string& Dir, double Scale, int Dpi) {
    Front_ = &Front;
    Dir_ = Dir;
    Scale_ = Scale;
    Dpi_ = Dpi;
    const std::string Screen = !ServerScreen_.empty() ? ServerScreen_ : Scale_ == 1 ? "1280x1024x24" : "2560x2048x24";
    // stoi stops at the first character that is no digit: "1280x1024x24" gives 1280, and the rest
    // after the first x, "1024x24", gives 1024.
    Screen_ = {0, 0, std::stoi(Screen), std::stoi(Screen.substr(Screen.find('x') + 1))};
    Server_ = std::make_unique<TXServer>(Dir_ + "/Xvfb.log", Screen, ServerOptions_, ServerLauncher_);
    Xdo_ = std::make_unique<TXdo>(Server_->Display());
    XDisplay_ = std::make_unique<TXDisplay>(Server_->Display(), *Xdo_);
    Display_ = XDisplay_.get();
    Name_ = Front.Name();
    LogPath_ = Dir_ + "/" + Front.Name() + ".log";
    // The resource is set before the program starts, so it is there when the program first looks.
    // XftDpi_ goes in as text and overrides Dpi_; without it, 96 sets no resource at all.
    if (!XftDpi_.empty()) {
        ASSERT_TRUE(SetXResources(Server_->Display(), "Xft.dpi:\t" + XftDpi_ + "\n"));
    } else if (Dpi_ != 96) {
        ASSERT_TRUE(SetXResources(Server_->Display(), "Xft.dpi:\t" + std::to_string(Dpi_) + "\n"));
    }
    Front.Start(App_, Server_->Display(), LogPath_, Scale_, Dpi_);

    // Both waiting loops below share this one deadline.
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
    // A white area of the wrong size does not end the wait, as the window may still be half
    // painted. Found holds the result of the last valid shot.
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
    // If the window is at 100, the white area 30 into it and PaintBox.Left is 10, the client area
    // starts at 120.
    Client_ = {Window_.X + Found->X - PaintBox.Left, Window_.Y + Found->Y - PaintBox.Top};
    ASSERT_TRUE(WaitForArea("start", CheckWhite));
}

// Also works when Begin never ran, as Front_ is then null. Display_ points into XDisplay_, so it
// is cleared before that object goes.
void TSession::End(bool Failed) {
    StopProgram(Failed && Front_);
    if (Front_) Front_->CleanUp();
    Display_ = nullptr;
    XDisplay_.reset();
    Server_.reset();
}

bool TXDisplay::Move(int X, int Y) {
    Xdo_.MoveTo(X, Y);
    return true;
}

// Sends separate moves: 2, 0 with Times 3 makes three steps of 2, not one of 6.
bool TXDisplay::MoveBy(int DX, int DY, int Times) {
    for (int I = 0; I < Times; ++I) Xdo_.MoveBy(DX, DY);
    return true;
}

bool TXDisplay::Button(int Button, bool Down) {
    if (Down)
        Xdo_.Down(Button);
    else
        Xdo_.Up(Button);
    return true;
}

bool TXDisplay::Keys(const std::string& Key, int Times) {
    Xdo_.Key(Key, Times);
    return true;
}

TShot TXDisplay::Screenshot(const std::string& Path, int X, int Y, int W, int H, std::string* Error) {
    // The e2e:: is needed, because the member of the same name hides the free function.
    return e2e::Screenshot(Display_, Path, X, Y, W, H, Error);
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

// Once Handled reports true, a single look is enough and an empty result means no box came.
// Otherwise this falls back to WaitForBox, which spends the whole timeout when there is no box.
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

// Returns an empty string on timeout or when the program ends. The front end is told of the box
// before its id is returned.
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
        // Only this box has to vanish; another one that Return brings up does not matter.
        if (std::find(Up.begin(), Up.end(), Box) == Up.end()) return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(50ms);
    }
    return ::testing::AssertionFailure() << "the box " << Box << " is still up after Return";
}

void TSession::ScreenshotAll(const std::string& Name) const {
    const int Times = Scale_ == 1 ? 1 : 2;  // the screen Begin chose
    Screenshot(Server_->Display(), Dir_ + "/" + Name + ".png", 0, 0, 1280 * Times, 1024 * Times);
}

// Pushes the pointer towards Outside_ and checks whether it stayed in R, so Outside_ must lie
// outside R. It retries because the confinement may take effect late.
bool TSession::PointerConfinedTo(const TRect& R) {
    const auto Deadline = Clock::now() + WaitTimeout;
    while (Clock::now() < Deadline && App_.Alive()) {
        Xdo_->MoveTo(Outside_.X, Outside_.Y);
        if (PointerIn(R)) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

}  // namespace e2e
