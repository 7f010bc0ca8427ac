// Driving the real program in a real X server: a private Xvfb, the program
// started on it, input through XTest and screenshots read back exactly from
// the server (XGetImage).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits on the program are generous: a loaded 2-core machine under ASan is slow.
inline constexpr auto StartTimeout = 60s;
inline constexpr auto WaitTimeout = 30s;

struct TRunResult {
    int Status = -1;  // exit status, or -1 when killed or not started
    bool TimedOut = false;
    std::string Out;  // standard output
};

// Runs a command to its end with DISPLAY and Env set, killing it after Timeout.
TRunResult Run(const std::vector<std::string>& Argv, const std::string& Display, Clock::duration Timeout = WaitTimeout,
               const std::vector<std::string>& Env = {});

struct TOutcome {
    int Status = -1;  // exit status, or -1 when killed by a signal or not started
    int Signal = 0;   // the signal that ended it, 0 if none
    bool TimedOut = false;
    std::string Out;  // standard output
    std::string Err;  // standard error
};

// Runs a command to its end with the test's environment less the variables
// named in Unset, plus Set (NAME=VALUE), its output and errors read apart;
// killed after Timeout.
TOutcome RunApart(const std::vector<std::string>& Argv, const std::vector<std::string>& Unset,
                  const std::vector<std::string>& Set, Clock::duration Timeout = WaitTimeout);

// Argv of a program built for this tree's target, run through the emulator
// its cross build names (nothing before it in a native build).
std::vector<std::string> UnderEmulator(const std::vector<std::string>& Argv);

// A child process that is killed (SIGTERM, then SIGKILL) and reaped when this
// goes away, and also when the test process itself dies.
class TChild {
public:
    TChild() = default;
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    ~TChild() { Stop(); }

    // Starts Argv with Env added to the environment; stdout and stderr go to LogPath.
    // KeepFd, when not -1, stays open in the child.
    void Start(const std::vector<std::string>& Argv, const std::vector<std::string>& Env, const std::string& LogPath,
               int KeepFd = -1);
    void Stop();
    // SIGKILL at once, and reaped.
    void Kill();
    pid_t Pid() const { return Pid_; }
    // True while the process runs; reaps it (and remembers how it ended) once it has stopped.
    bool Alive();
    std::string HowItEnded() const { return Ended_; }

private:
    pid_t Pid_ = -1;
    std::string Ended_;
};

// A private X server with one screen of depth 24 (1280x1024 unless said
// otherwise) and no window manager, on the first free display number (-displayfd).
class TXServer {
public:
    // Options: more of Xvfb's arguments; Launcher: the command line that runs
    // Xvfb's, such as {"unshare", "-i"}, none for Xvfb's own.
    explicit TXServer(const std::string& LogPath, const std::string& Screen = "1280x1024x24",
                      const std::vector<std::string>& Options = {}, const std::vector<std::string>& Launcher = {});
    const std::string& Display() const { return Display_; }
    // Kills the server at once (SIGKILL), as when it crashes, and reaps it.
    void Kill();

private:
    TChild Server_;
    std::string Display_;
};

struct TGeometry {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

struct TPointerPos {
    int X = 0, Y = 0;
};

// Input and queries against one display, through the harness's own X client
// or, for the rest, xdotool. Every call returns once the server has handled
// it, so its events are in the program's queue (not yet handled by the program).
class TXdo {
public:
    explicit TXdo(std::string Display) : Display_(std::move(Display)) {}

    // The outermost visible windows of a process / with a name, framed by a
    // window manager or not; empty when none.
    std::vector<std::string> WindowsOfPid(pid_t Pid) const;
    std::vector<std::string> WindowsNamed(const std::string& Name) const;
    TGeometry Geometry(const std::string& Window) const;
    std::string Name(const std::string& Window) const;
    void Focus(const std::string& Window) const;

    // From now on each input below returns only once the program that owns
    // Window has handled it, as far as its answers to pings tell.
    void AwaitHandling(const std::string& Window) { Program_ = Window; }
    // Whether it has handled all the input sent so far; true when there is no such window.
    bool Handled() const;

    void MoveTo(int X, int Y) const;
    void MoveBy(int DX, int DY) const;
    void Down(int Button) const;
    void Up(int Button) const;
    void Key(const std::string& Key, int Repeat = 1) const;
    TPointerPos Pointer() const;

    // Any xdotool command line; fails the test when xdotool does.
    std::string Do(const std::vector<std::string>& Args) const;

private:
    std::string Display_;
    std::string Program_;
};

// Sets the X server's resources (the RESOURCE_MANAGER property, as xrdb
// does) to Text, such as "Xft.dpi:\t144\n". False if it could not.
bool SetXResources(const std::string& Display, const std::string& Text);

// Asks a window to close as a window manager's close button does
// (WM_DELETE_WINDOW); xdotool has no such command. False if it could not be sent.
bool CloseWindow(const std::string& Display, const std::string& Window);

// The icons a window offers window managers and task bars (_NET_WM_ICON), as
// ARGB images; none when it offers none.
std::vector<QImage> WindowIcons(const std::string& Display, const std::string& Window);
// The same once it offers any, which a program may do only after its first frame.
std::vector<QImage> WindowIconsOnceOffered(const std::string& Display, const std::string& Window);

// A screenshot of a screen rectangle, addressed in screen coordinates.
class TShot {
public:
    TShot() = default;
    TShot(QImage Image, int Left, int Top) : Image_(std::move(Image)), Left_(Left), Top_(Top) {}
    bool Valid() const { return !Image_.isNull(); }
    // 0xRRGGBB of the screen pixel (X, Y).
    unsigned At(int X, int Y) const;
    bool Contains(int X, int Y) const;
    // The sub-image of W x H at screen (X, Y).
    QImage Crop(int X, int Y, int W, int H) const;

private:
    QImage Image_;
    int Left_ = 0, Top_ = 0;
};

// Takes a screenshot of the screen rectangle (X, Y, W, H) into Path and loads
// it. On failure: an invalid shot, and the reason in Error or, without Error,
// a test failure.
TShot Screenshot(const std::string& Display, const std::string& Path, int X, int Y, int W, int H,
                 std::string* Error = nullptr);

// Where screenshots and logs of this run go; created on first use.
std::string ShotsDir();

}  // namespace e2e
