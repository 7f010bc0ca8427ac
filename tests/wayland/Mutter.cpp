// Mutter 43: `mutter --headless --wayland --no-x11` with a virtual monitor,
// on a session bus of its own with PipeWire and WirePlumber for the screen
// cast; a small Python client (mutter_input.py, through PyGObject) holds the
// remote desktop session and answers one command a line on a socket pair.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "Desktop.h"
#include "Harness.h"
#include "Runtime.h"

namespace wayland_test {

namespace {

constexpr const char* DisplayName = "wayland-rotate3d";

class TMutter final : public TDesktop {
public:
    explicit TMutter(std::string Dir) : Dir_(std::move(Dir)) { Start(); }
    ~TMutter() override {
        if (Channel_ >= 0) close(Channel_);
        Input_.Stop();
        Mutter_.Stop();
        WirePlumber_.Stop();
        PipeWire_.Stop();
        Bus_.Stop();
        std::error_code Ignored;
        if (!RuntimeDir_.empty()) std::filesystem::remove_all(RuntimeDir_, Ignored);
        if (!ClientDir_.empty()) std::filesystem::remove_all(ClientDir_, Ignored);
    }

    const std::string& Error() const override { return Error_; }

    std::vector<std::string> ClientEnvironment() const override {
        return {"WAYLAND_DISPLAY=" + RuntimeDir_ + "/" + DisplayName, "XDG_RUNTIME_DIR=" + ClientDir_, "DISPLAY="};
    }

    bool Move(int X, int Y) override { return Command("move " + std::to_string(X) + " " + std::to_string(Y)); }
    bool MoveBy(int DX, int DY, int Times) override {
        for (int I = 0; I < Times; ++I)
            if (!Command("by " + std::to_string(DX) + " " + std::to_string(DY))) return false;
        return true;
    }
    bool Button(bool Down) override { return Command(std::string("button ") + (Down ? "1" : "0")); }
    bool Key(TKey Key, bool Down) override {
        const unsigned Sym = Key == TKey::Left     ? 0xff51
                             : Key == TKey::Right  ? 0xff53
                             : Key == TKey::Return ? 0xff0d
                                                   : 0xff8d;
        return Command("key " + std::to_string(Sym) + (Down ? " 1" : " 0"));
    }

    bool HasPixels() const override { return true; }
    QImage Screenshot(const std::string& Path, std::string* Why) override {
        QImage Image;
        if (Command("shot " + Path)) Image.load(QString::fromStdString(Path));
        if (Image.isNull() && Why) *Why = "no screen cast frame: " + (Error_.empty() ? LastReply_ : Error_);
        return Image.convertToFormat(QImage::Format_RGB32);
    }

private:
    // What every process of the session gets, and nothing of the caller's.
    std::vector<std::string> Session(std::vector<std::string> Argv) const {
        std::vector<std::string> Full{"env",
                                      "-i",
                                      "XDG_RUNTIME_DIR=" + RuntimeDir_,
                                      "HOME=" + RuntimeDir_,
                                      "PATH=/usr/bin:/bin",
                                      "DBUS_SESSION_BUS_ADDRESS=" + BusAddress_,
                                      "XDG_SESSION_TYPE=wayland"};
        Full.insert(Full.end(), Argv.begin(), Argv.end());
        return Full;
    }

    void Start() {
        RuntimeDir_ = MakeDir("rotate3d-mutter-XXXXXX");
        ClientDir_ = MakeDir("rotate3d-client-XXXXXX");
        if (RuntimeDir_.empty() || ClientDir_.empty()) {
            Error_ = "cannot make the runtime directories";
            return;
        }
        const std::string BusPath = RuntimeDir_ + "/bus";
        BusAddress_ = "unix:path=" + BusPath;
        Bus_.Start(Session({DBUS_DAEMON_PROGRAM, "--session", "--nofork", "--nopidfile", "--address=" + BusAddress_}),
                   {}, Dir_ + "/dbus.log");
        if (!WaitUntil([&] { return std::filesystem::exists(BusPath) || !Bus_.Alive(); }, e2e::StartTimeout) ||
            !Bus_.Alive()) {
            Error_ = "dbus-daemon did not start (" + Bus_.HowItEnded() + "); see " + Dir_ + "/dbus.log";
            return;
        }
        PipeWire_.Start(Session({PIPEWIRE_PROGRAM}), {}, Dir_ + "/pipewire.log");
        // WirePlumber started before PipeWire's socket is there gives up, and
        // the screen cast then never gives a frame.
        const std::string PipeWireSocket = RuntimeDir_ + "/pipewire-0";
        if (!WaitUntil([&] { return std::filesystem::exists(PipeWireSocket) || !PipeWire_.Alive(); },
                       e2e::StartTimeout) ||
            !PipeWire_.Alive()) {
            Error_ = "pipewire did not start (" + PipeWire_.HowItEnded() + "); see " + Dir_ + "/pipewire.log";
            return;
        }
        WirePlumber_.Start(Session({WIREPLUMBER_PROGRAM}), {}, Dir_ + "/wireplumber.log");
        Mutter_.Start(Session({MUTTER_PROGRAM, "--headless", "--wayland", "--no-x11", "--wayland-display", DisplayName,
                               "--virtual-monitor", "1024x768"}),
                      {}, Dir_ + "/mutter.log");
        const std::string Socket = RuntimeDir_ + "/" + DisplayName;
        if (!WaitUntil([&] { return std::filesystem::exists(Socket) || !Mutter_.Alive(); }, e2e::StartTimeout) ||
            !Mutter_.Alive()) {
            Error_ = "mutter did not start (" + Mutter_.HowItEnded() + "); see " + Dir_ + "/mutter.log";
            return;
        }

        int Pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pair) != 0) {
            Error_ = "no socket pair for the input client";
            return;
        }
        Channel_ = Pair[0];
        // The child's end must survive its exec.
        const int Theirs = dup(Pair[1]);
        close(Pair[1]);
        Input_.Start(Session({SYSTEM_PYTHON, MUTTER_INPUT_SCRIPT, std::to_string(Theirs)}), {},
                     Dir_ + "/mutter_input.log", Theirs);
        close(Theirs);
        std::string Line;
        if (!ReadLine(Line, e2e::StartTimeout) || Line != "ok")
            Error_ = "the remote desktop session did not start: " + (Line.empty() ? Input_.HowItEnded() : Line) +
                     "; see " + Dir_ + "/mutter_input.log and " + Dir_ + "/mutter.log";
    }

    bool ReadLine(std::string& Line, e2e::Clock::duration Timeout) {
        Line.clear();
        const auto Deadline = e2e::Clock::now() + Timeout;
        for (;;) {
            const size_t End = Pending_.find('\n');
            if (End != std::string::npos) {
                Line = Pending_.substr(0, End);
                Pending_.erase(0, End + 1);
                return true;
            }
            const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - e2e::Clock::now());
            if (Left.count() <= 0) return false;
            pollfd P{Channel_, POLLIN, 0};
            if (poll(&P, 1, static_cast<int>(Left.count())) <= 0) continue;
            char Buffer[512];
            const ssize_t N = read(Channel_, Buffer, sizeof Buffer);
            if (N <= 0) return false;
            Pending_.append(Buffer, static_cast<size_t>(N));
        }
    }

    bool Command(const std::string& What) {
        if (Channel_ < 0 || !Error_.empty()) return false;
        const std::string Line = What + "\n";
        if (send(Channel_, Line.data(), Line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(Line.size())) {
            Error_ = "the input client is gone (" + Input_.HowItEnded() + ")";
            return false;
        }
        std::string Reply;
        if (!ReadLine(Reply, e2e::WaitTimeout)) {
            Error_ = "no answer from the input client to " + What;
            return false;
        }
        if (Reply == "ok") return true;
        LastReply_ = Reply;
        Error_ = What + ": " + Reply;
        const bool Shot = What.rfind("shot ", 0) == 0;
        if (Shot) Error_.clear();  // a missed frame is worth another try
        return false;
    }

    std::string Dir_;
    std::string RuntimeDir_, ClientDir_, BusAddress_;
    e2e::TChild Bus_, PipeWire_, WirePlumber_, Mutter_, Input_;
    int Channel_ = -1;
    std::string Pending_, LastReply_;
    std::string Error_;
};

}  // namespace

std::unique_ptr<TDesktop> StartMutter(const std::string& Dir) { return std::make_unique<TMutter>(Dir); }

}  // namespace wayland_test
