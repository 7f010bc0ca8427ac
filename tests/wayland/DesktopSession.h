// What the headless compositors' sessions share: private runtime directories
// for the compositor and for its clients, a session bus where the compositor
// wants one, a clean environment for each of the session's processes, and the
// clean-up.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "Runtime.h"

namespace wayland_test {

class TDesktopSession {
public:
    // Logs to Dir; Environment is more of what every process gets; OwnBus
    // starts a session bus. Check Error() after.
    TDesktopSession(std::string Dir, const std::string& Name, std::vector<std::string> Environment, bool OwnBus = true)
        : Dir_(std::move(Dir)), Environment_(std::move(Environment)) {
        RuntimeDir_ = MakeDir("rotate3d-" + Name + "-XXXXXX");
        ClientDir_ = MakeDir("rotate3d-client-XXXXXX");
        if (RuntimeDir_.empty() || ClientDir_.empty()) {
            Error_ = "cannot make the runtime directories";
            return;
        }
        Environment_.insert(Environment_.begin(),
                            {"XDG_RUNTIME_DIR=" + RuntimeDir_, "HOME=" + RuntimeDir_, "PATH=/usr/bin:/bin"});
        if (!OwnBus) return;
        const std::string BusPath = RuntimeDir_ + "/bus";
        Environment_.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + BusPath);
        StartAndWaitFor(Bus_, "dbus-daemon",
                        {DBUS_DAEMON_PROGRAM, "--session", "--nofork", "--nopidfile", "--address=unix:path=" + BusPath},
                        BusPath);
    }
    // After the session's own processes have been stopped.
    ~TDesktopSession() {
        Bus_.Stop();
        std::error_code Ignored;
        if (!RuntimeDir_.empty()) std::filesystem::remove_all(RuntimeDir_, Ignored);
        if (!ClientDir_.empty()) std::filesystem::remove_all(ClientDir_, Ignored);
    }
    TDesktopSession(const TDesktopSession&) = delete;
    TDesktopSession& operator=(const TDesktopSession&) = delete;

    const std::string& Error() const { return Error_; }
    const std::string& Dir() const { return Dir_; }
    const std::string& RuntimeDir() const { return RuntimeDir_; }
    const std::string& ClientDir() const { return ClientDir_; }

    // From now on the session's processes run through Launcher's command
    // line, such as setpriv's as another user.
    void RunThrough(std::vector<std::string> Launcher) { Launcher_ = std::move(Launcher); }

    // Argv run with the session's environment alone.
    std::vector<std::string> Command(const std::vector<std::string>& Argv) const {
        std::vector<std::string> Full = Launcher_;
        Full.insert(Full.end(), {"env", "-i"});
        Full.insert(Full.end(), Environment_.begin(), Environment_.end());
        Full.insert(Full.end(), Argv.begin(), Argv.end());
        return Full;
    }

    // Starts Argv in the session, logging to Dir/Name.log, and waits for Path
    // to appear; false, with the reason in Error, where it does not.
    bool StartAndWaitFor(e2e::TChild& Child, const std::string& Name, const std::vector<std::string>& Argv,
                         const std::string& Path) {
        if (!Error_.empty()) return false;
        Child.Start(Command(Argv), {}, Dir_ + "/" + Name + ".log");
        if (WaitUntil([&] { return std::filesystem::exists(Path) || !Child.Alive(); }, e2e::StartTimeout) &&
            Child.Alive())
            return true;
        Error_ = Name + " did not start (" + Child.HowItEnded() + "); see " + Dir_ + "/" + Name + ".log";
        return false;
    }

    // Environment for a Wayland client of the compositor on the socket
    // Display of the runtime directory (or at that full path).
    std::vector<std::string> ClientEnvironment(const std::string& Display) const {
        return {"WAYLAND_DISPLAY=" + (Display.rfind('/', 0) == 0 ? Display : RuntimeDir_ + "/" + Display),
                "XDG_RUNTIME_DIR=" + ClientDir_, "DISPLAY="};
    }

private:
    std::string Dir_;
    std::vector<std::string> Environment_;
    std::vector<std::string> Launcher_;
    std::string RuntimeDir_, ClientDir_;
    e2e::TChild Bus_;
    std::string Error_;
};

}  // namespace wayland_test
