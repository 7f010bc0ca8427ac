// One run of a front end of the program in its own X server: started, found,
// driven and read back. The same scenarios run against every front end; only
// how the program is started and cleaned up after differs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Harness.h"
#include "Layout.h"
#include "Pictures.h"
#include "Steps.h"

namespace e2e {

class TSession;

// How one front end is started and what is left to clean up after it.
class TFrontEnd {
public:
    virtual ~TFrontEnd() = default;
    virtual std::string Name() const = 0;
    // Starts the program on Display, with Qt's pixels Scale device pixels
    // wide (1.5, say) and a screen of Dpi pixels per inch; its output goes to LogPath.
    virtual void Start(TChild& App, const std::string& Display, const std::string& LogPath, double Scale,
                       int Dpi) const = 0;
    // After the program has been stopped.
    virtual void CleanUp() const {}
    // Resizes the main window to an outer size of Width x Height as its user
    // would; without a window manager, by asking the X server.
    virtual void Resize(const TSession& Session, int Width, int Height) const;
    // Whether it answers a window manager's ping only once it has handled
    // the input before it (TXdo::AwaitHandling).
    virtual bool AnswersPings() const { return false; }
    // Once an error box has shown: until the pointer is as free as the box
    // leaves it, for the front ends that free it a moment later.
    virtual void BoxShown() const {}
    // The sizes of icon its window must offer window managers.
    virtual std::vector<int> IconSizes() const { return {16, 32, 48, 64, 128, 256}; }
    // The messages of the error boxes shown so far, as the program's output
    // (LogPath) tells them; none where the front end does not say.
    virtual std::optional<std::vector<std::string>> BoxMessages(const std::string& Log) const {
        (void)Log;
        return std::nullopt;
    }
};

// The Qt program built beside these tests.
const TFrontEnd& QtFrontEnd();
// Where it is.
std::string QtProgram();
// The same, or Program (a copy of it under another name), its command line
// run by Launcher's, such as {"unshare", "-i"}.
std::unique_ptr<TFrontEnd> LaunchedQtFrontEnd(std::vector<std::string> Launcher, std::string Program = {});

// The front end this test program drives in the shared scenarios.
const TFrontEnd& FrontEnd();

// The X server as the steps' display server: XTest input through the
// harness's own X client, the screen read back exactly.
class TXDisplay final : public TDisplayServer {
public:
    TXDisplay(std::string Display, const TXdo& Xdo) : Display_(std::move(Display)), Xdo_(Xdo) {}
    const std::string& Error() const override { return Error_; }
    bool Move(int X, int Y) override;
    bool MoveBy(int DX, int DY, int Times) override;
    bool Button(int Button, bool Down) override;
    bool Keys(const std::string& Key, int Times) override;
    TShot Screenshot(const std::string& Path, int X, int Y, int W, int H, std::string* Error) override;

private:
    std::string Display_;
    const TXdo& Xdo_;
    std::string Error_;
};

// One run in a private X server. Its methods fail the current test where
// something does not happen.
class TSession : public TSteps {
public:
    // Starts the server (at Dpi, as its Xft.dpi resource says) and the
    // program, waits for the window and its first paint, and measures where
    // its client area lies. Check HasFatalFailure().
    void Begin(const TFrontEnd& Front, const std::string& Dir, double Scale = 1, int Dpi = 96);
    // Stops the program; on a failure says where its screenshots and logs are.
    void End(bool Failed);

    void Keys(const std::string& Key, int Repeat = 1) const override;

    // The program's visible windows other than the main one: error boxes.
    std::vector<std::string> Boxes() const;
    // The error box, found by its caption once it is up; empty if none comes.
    std::string WaitForBox(Clock::duration Timeout = WaitTimeout);
    // The box the input sent so far raised, if any: once the program has
    // handled it all where the front end can tell, else within Timeout.
    std::string BoxAfterAll(Clock::duration Timeout);
    // OK by the keyboard, then wait for the box to go.
    ::testing::AssertionResult Answer(const std::string& Box) const;
    // The whole screen, for a person to read the box.
    void ScreenshotAll(const std::string& Name) const;

    std::optional<TPointerPos> Pointer() const override { return Xdo_->Pointer(); }
    bool ConfinedTo(const iRotate::TRect& R) override { return PointerConfinedTo(R); }
    bool BoxComesUp(Clock::duration Timeout) override {
        Box_ = BoxAfterAll(Timeout);
        return !Box_.empty();
    }
    ::testing::AssertionResult AnswerBox() override { return Answer(Box_); }

    // Tries to move the pointer out to (2, 2) until it stays in R instead.
    bool PointerConfinedTo(const iRotate::TRect& R);

    // Device pixels per pixel of Qt's (QT_SCALE_FACTOR). The program draws
    // and is driven in device pixels whatever it is.
    double Scale_ = 1;
    int Dpi_ = 96;
    std::vector<std::string> ServerOptions_;   // more of Xvfb's arguments
    std::vector<std::string> ServerLauncher_;  // the command line that runs Xvfb's
    std::string ServerScreen_;                 // Xvfb's screen, such as "4400x3200x24", when not the usual
    std::string XftDpi_;                       // the Xft.dpi resource's text as it is, in place of Dpi_
    const TFrontEnd* Front_ = nullptr;
    std::unique_ptr<TXServer> Server_;
    std::unique_ptr<TXdo> Xdo_;
    std::unique_ptr<TXDisplay> XDisplay_;
    std::string Main_;
    std::string Box_;  // the box BoxComesUp saw
};

// The drawing area in Shot: the largest all-white rectangle whose top-left
// pixel has nothing white left of or above it, as long and high as the white
// runs right and down from there. Before any input that is the drawing area,
// whatever frame the platform draws around the client area.
std::optional<TGeometry> FindWhiteArea(const QImage& Shot);

// The window font's text height that scales the design layout's drawing area
// to Width x Height (the layout the program chose for its font); none if no
// height does.
std::optional<int> TextHeightFor(int Width, int Height);

// A test's own directory for its screenshots and logs.
std::string TestDir();

// A fresh run of FrontEnd() for each test.
class Rotate3d : public ::testing::Test, protected TSession {
protected:
    void SetUp() override { Begin(FrontEnd(), TestDir(), Scale_, Dpi_); }
    void TearDown() override { End(HasFailure()); }
};

}  // namespace e2e
