// The harness's own X client: XTest input, the pointer, the focus, the
// windows and the screen's pixels, each a few round trips on a connection of
// its own where a spawn of xdotool or import costs tens of milliseconds.
// Every call ends with the server having handled what it sent.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include <QImage>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name of Display

namespace e2e {

struct TWindowFound {
    unsigned long Id = 0;
    bool Viewable = false;
};

class TXClient {
public:
    // Fails the test where the display cannot be opened; every call then does nothing.
    explicit TXClient(const std::string& Display);
    ~TXClient();
    TXClient(const TXClient&) = delete;
    TXClient& operator=(const TXClient&) = delete;

    bool Open() const { return Display_ != nullptr; }

    // As xdotool's mousemove (a warp), mousemove_relative, mousedown, mouseup and key.
    void WarpTo(int X, int Y);
    void MoveBy(int DX, int DY);
    void Button(int Button, bool Down);
    // False for a key name X does not know or the keyboard has no key for.
    bool Key(const std::string& Name, int Repeat);
    std::optional<std::pair<int, int>> Pointer();
    // Gives Window the keyboard focus and waits until the server says it has it.
    bool Focus(unsigned long Window);

    // Sends Window's client the window manager's ping (_NET_WM_PING) Times
    // in a row, each once the last has been answered. Both toolkits answer it
    // as they take it from their X queue, before they hand the events ahead
    // of it to their handlers; the second comes after those handlers have
    // started, so the windows they open have been asked for by then. False
    // if the window has gone or no answer comes within Timeout seconds.
    bool Ping(unsigned long Window, int Times, int Timeout);

    // Every window below the root, outer ones first, whose _NET_WM_PID is
    // Pid / whose name (_NET_WM_NAME or WM_NAME) is Name; with their parents
    // in Parents, to tell a program's own windows from their children.
    std::vector<TWindowFound> WindowsOfPid(pid_t Pid);
    std::vector<TWindowFound> WindowsNamed(const std::string& Wanted);
    unsigned long ParentOf(unsigned long Window);

    // The screen rectangle's pixels; null with the reason in Error where
    // the server refuses (a rectangle off the screen).
    QImage Image(int X, int Y, int W, int H, std::string& Error);

private:
    template <class F>
    std::vector<TWindowFound> Windows(F Matches);
    std::string Name(unsigned long Window);
    bool Sync();

    _XDisplay* Display_ = nullptr;  // NOLINT(bugprone-reserved-identifier): as above
    unsigned long Root_ = 0;
};

}  // namespace e2e
