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
#include "DesktopSession.h"
#include "Harness.h"
#include "Runtime.h"

namespace wayland_test {

namespace {

// Runs a compositor and its helpers as child processes and drives it through a line protocol: each
// input step or picture is one command sent over a socket pair, and the call returns only once the
// helper has answered. Startup goes PipeWire, WirePlumber, Mutter, then the input client, whose
// first line must be "ok". An error stored on the way makes later commands fail at once, so a
// caller may check Error() after several steps.
constexpr const char* DisplayName = "wayland-rotate3d";

class TMutter final : public TDesktop {
public:
    explicit TMutter(std::string Dir) : Session_(std::move(Dir), "mutter", {"XDG_SESSION_TYPE=wayland"}) { Start(); }
    // Closing the channel first gives the input client end of file; the processes then stop in
    // reverse order of their start, before Session_ takes the bus and the directories away.
    ~TMutter() override {
        if (Channel_ >= 0) close(Channel_);
        Input_.Stop();
        Mutter_.Stop();
        WirePlumber_.Stop();
        PipeWire_.Stop();
    }

    const std::string& Error() const override { return Error_; }

    std::vector<std::string> ClientEnvironment() const override { return Session_.ClientEnvironment(DisplayName); }

    e2e::TGeometry ScreenSize() const override { return {0, 0, 1024, 768}; }

    bool Move(int X, int Y) override { return Command("move " + std::to_string(X) + " " + std::to_string(Y)); }
    // Each step waits for its own answer, so Times = 3 makes three round trips, and the first
    // failure ends the run.
    bool MoveBy(int DX, int DY, int Times) override {
        for (int I = 0; I < Times; ++I)
            if (!Command("by " + std::to_string(DX) + " " + std::to_string(DY))) return false;
        return true;
    }
    // Its relative moves are not what the confinement is checked with.
    bool HasRelativeMoves() const override { return false; }
    bool Button(int Button, bool Down) override {
        if (Button != 1) {
            // Stays in Error_, so the commands after it are refused too.
            Error_ = "the tests drive Mutter with the left button alone";
            return false;
        }
        return Command(std::string("button ") + (Down ? "1" : "0"));
    }
    bool Keys(const std::string& Key, int Times) override {
        const std::optional<TKeyName> K = KeyNamed(Key);
        if (!K) {
            Error_ = "no key " + Key;
            return false;
        }
        for (int I = 0; I < Times; ++I)
            if (!Command("key " + std::to_string(K->Sym) + " 1") || !Command("key " + std::to_string(K->Sym) + " 0"))
                return false;
        return true;
    }

    // The client writes the picture to Path before it answers, and it is loaded from there. A null
    // image stays null through the conversion, which is how the caller sees a failure.
    QImage Screen(const std::string& Path, std::string* Why) override {
        QImage Image;
        if (Command("shot " + Path)) Image.load(QString::fromStdString(Path));
        if (Image.isNull() && Why) *Why = "no screen cast frame: " + (Error_.empty() ? LastReply_ : Error_);
        return Image.convertToFormat(QImage::Format_RGB32);
    }

private:
    void Start() {
        // WirePlumber started before PipeWire's socket is there gives up, and
        // the screen cast then never gives a frame.
        if (!Session_.StartAndWaitFor(PipeWire_, "pipewire", {PIPEWIRE_PROGRAM}, Session_.RuntimeDir() + "/pipewire-0"))
            return Fail();
        // Not waited for, as StartAndWaitFor needs a path to watch for.
        WirePlumber_.Start(Session_.Command({WIREPLUMBER_PROGRAM}), {}, Dir() + "/wireplumber.log");
        if (!Session_.StartAndWaitFor(Mutter_, "mutter",
                                      {MUTTER_PROGRAM, "--headless", "--wayland", "--no-x11", "--wayland-display",
                                       DisplayName, "--virtual-monitor", "1024x768"},
                                      Session_.RuntimeDir() + "/" + DisplayName))
            return Fail();

        int Pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pair) != 0) {
            Error_ = "no socket pair for the input client";
            return;
        }
        Channel_ = Pair[0];
        // The child's end must survive its exec.
        const int Theirs = dup(Pair[1]);
        // With this and the close of Theirs below, the child holds the only copy of its end, so
        // its exit shows here as end of file instead of a wait until the deadline.
        close(Pair[1]);
        Input_.Start(Session_.Command({SYSTEM_PYTHON, MUTTER_INPUT_SCRIPT, std::to_string(Theirs)}), {},
                     Dir() + "/mutter_input.log", Theirs);
        close(Theirs);
        std::string Line;
        if (!ReadLine(Line, e2e::StartTimeout) || Line != "ok")
            Error_ = "the remote desktop session did not start: " + (Line.empty() ? Input_.HowItEnded() : Line) +
                     "; see " + Dir() + "/mutter_input.log and " + Dir() + "/mutter.log";
    }

    void Fail() { Error_ = Session_.Error(); }
    const std::string& Dir() const { return Session_.Dir(); }

    // One line without its newline; false at the deadline, at end of file or on a read error, with
    // Line left empty. Bytes past the newline stay in Pending_ for the next call: "ok\nab" gives
    // "ok" and keeps "ab".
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
            // A timeout or an interrupted poll goes round again, where the deadline decides.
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
        // MSG_NOSIGNAL turns a vanished client into an error return; SIGPIPE would end the test
        // program.
        if (send(Channel_, Line.data(), Line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(Line.size())) {
            Error_ = "the input client is gone (" + Input_.HowItEnded() + ")";
            return false;
        }
        std::string Reply;
        if (!ReadLine(Reply, e2e::WaitTimeout)) {
            // Kept even for a shot: an answer arriving late would otherwise be taken for the next
            // command's.
            Error_ = "no answer from the input client to " + What;
            return false;
        }
        if (Reply == "ok") return true;
        // Outlives the clearing of Error_ below, so that Screen can still give the reason.
        LastReply_ = Reply;
        Error_ = What + ": " + Reply;
        const bool Shot = What.rfind("shot ", 0) == 0;
        if (Shot) Error_.clear();  // a missed frame is worth another try
        return false;
    }

    TDesktopSession Session_;  // outlives its processes
    e2e::TChild PipeWire_, WirePlumber_, Mutter_, Input_;
    int Channel_ = -1;
    std::string Pending_, LastReply_;
    std::string Error_;
};

}  // namespace

std::unique_ptr<TDesktop> StartMutter(const std::string& Dir) { return std::make_unique<TMutter>(Dir); }

}  // namespace wayland_test
