// A headless sway for the Wayland tests: a private runtime directory, sway on
// the headless backend with the pixman renderer and no input devices of its
// own, and wayvnc on a socket in that directory, whose virtual pointer and
// keyboard are the only input. sway refuses to run as root: under root it
// runs as the unprivileged user 65534 (nobody), through setpriv, and owns the
// directory; the program and the tools stay root and reach the compositor by
// the socket's full path.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "Desktop.h"
#include "DesktopSession.h"
#include "Harness.h"
#include "Rfb.h"
#include "RfbInput.h"

namespace wayland_test {

struct TWindow {
    int X = 0, Y = 0, Width = 0, Height = 0;
    std::string Name;
    bool Focused = false;
    std::string AppId;  // the xdg-shell app_id, which docks match to a desktop entry
};

class TSway final : public TDesktop {
public:
    // Starts sway and wayvnc and connects to it, logging to Dir. Check Error()
    // after. Without Constraints sway offers pointer constraints and applies none.
    explicit TSway(std::string Dir, bool Constraints = true);
    ~TSway() override;
    TSway(const TSway&) = delete;
    TSway& operator=(const TSway&) = delete;

    const std::string& Error() const override { return Error_; }
    // Kills sway at once (SIGKILL), as when it crashes.
    void KillCompositor() { Sway_.Kill(); }

    std::vector<std::string> ClientEnvironment() const override;

    e2e::TGeometry ScreenSize() const override { return {0, 0, 1280, 1024}; }

    // Input through wayvnc's virtual devices: absolute moves, the left button, keys.
    bool Move(int X, int Y) override { return RfbInput_.Move(X, Y, Error_); }
    bool MoveBy(int DX, int DY, int Times) override;
    bool HasRelativeMoves() const override { return false; }
    bool Button(int Button, bool Down) override { return RfbInput_.Button(Button, Down, Error_); }
    bool Keys(const std::string& Key, int Times) override { return RfbInput_.Keys(Key, Times, Error_); }

    // The mapped windows of a process, from sway's tree: the client rectangle on the screen.
    std::vector<TWindow> WindowsOfPid(pid_t Pid) const;
    std::vector<e2e::TGeometry> WindowsOf(pid_t Pid) const override;
    // At WindowAt: sway centres a window at half a pixel, and the surface's
    // pixels would then straddle the screen's.
    std::optional<TPos> PlaceWindow(pid_t Pid) override;

    // Runs a sway command; false if sway refused it.
    bool Command(const std::string& What) const;

    // The whole screen by grim; null on failure, with the reason in Error.
    QImage Screen(const std::string& Path, std::string* Error) override { return Screen(Path, Error, {}); }
    // Only the output named Output, at its own scale (the whole screen where empty).
    QImage Screen(const std::string& Path, std::string* Error, const std::string& Output) const;

    TRfbClient& Input() { return Rfb_; }

private:
    std::string Run(const std::vector<std::string>& Argv, bool* Ok = nullptr) const;

    std::string Dir_;
    TDesktopSession Session_;  // outlives its processes
    std::string Display_;      // the Wayland socket's full path
    std::string IpcSocket_;
    std::string VncSocket_;
    e2e::TChild Sway_;
    e2e::TChild Vnc_;
    TRfbClient Rfb_;
    TRfbInput RfbInput_{Rfb_};
    std::string Error_;
};

}  // namespace wayland_test
