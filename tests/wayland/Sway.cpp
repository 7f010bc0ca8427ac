/*
 * Runs a headless sway with wayvnc beside it and serves the tests as their desktop. The
 * constructor works in a fixed order: write the configuration, start sway, wait for its two
 * sockets, start wayvnc on the display found, then connect the RFB client; the first step that
 * fails leaves its reason in Error_ and ends the sequence. After that, input goes through the RFB
 * client, windows are read and moved through swaymsg, and pictures come from grim. These tools
 * share Run, which gives them the environment of a client of this sway.
 */
#include "Sway.h"
#include "DesktopSession.h"
#include "Runtime.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace wayland_test {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The user sway runs as when the tests run as root.
constexpr uid_t SwayUser = 65534;

// Floating windows at the size their client asks, no borders; a red cursor
// theme so that screenshots show where the pointer is. sway 1.7 applies
// pointer constraints only under a seat configuration, so there is one. A
// seat0 command (an escape) makes seat0 a configuration of its own, which
// keeps wayvnc's devices only as the seat they fall back to.
constexpr const char* Config = R"(xwayland disable
output HEADLESS-1 resolution 1280x1024 position 0 0 bg #404040 solid_color
seat * pointer_constraint %s
seat * xcursor_theme redglass 24
seat seat0 fallback true
focus_follows_mouse no
for_window [title=".*"] floating enable
default_border none
default_floating_border none
)";

// Walks sway's tree depth first and appends the windows of Pid, tiled ones before floating ones at
// each node.
void CollectWindows(const QJsonObject& Node, qint64 Pid, std::vector<TWindow>& Out) {
    // A node without a pid reads as -1 and so matches no real process. One without a "visible"
    // field counts as visible.
    if (Node.value("pid").toInteger(-1) == Pid && Node.value("visible").toBool(true)) {
        const QJsonObject R = Node.value("rect").toObject();
        Out.push_back({R.value("x").toInt(), R.value("y").toInt(), R.value("width").toInt(), R.value("height").toInt(),
                       Node.value("name").toString().toStdString(), Node.value("focused").toBool(),
                       Node.value("app_id").toString().toStdString()});
    }
    for (const char* Children : {"nodes", "floating_nodes"})
        for (const auto& C : Node.value(Children).toArray()) CollectWindows(C.toObject(), Pid, Out);
}

}  // namespace

TSway::TSway(std::string Dir, bool Constraints)
    : Dir_(std::move(Dir)),
      Session_(Dir_, "sway",
               {"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "XCURSOR_THEME=redglass"},
               false) {
    if (!Session_.Error().empty()) {
        Error_ = Session_.Error();
        return;
    }
    const std::string& SwayDir = Session_.RuntimeDir();
    const std::string ConfigPath = SwayDir + "/config";
    std::string Text = Config;
    // Config is not used as a printf format: its single %s is replaced by hand, giving "seat *
    // pointer_constraint enable" or the same with "disable". A second %s would stay in the file as
    // it is.
    Text.replace(Text.find("%s"), 2, Constraints ? "enable" : "disable");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its owner changes and sway reads it.
    std::ofstream(ConfigPath) << Text;

    // Only root can give files away and change user; under another user sway simply runs as that
    // user.
    if (geteuid() == 0) {
        if (chown(SwayDir.c_str(), SwayUser, SwayUser) != 0 || chown(ConfigPath.c_str(), SwayUser, SwayUser) != 0) {
            Error_ = "cannot hand " + SwayDir + " to the user sway runs as";
            return;
        }
        // A change of user clears the signal that kills a child with the
        // tests; setpriv sets it again.
        Session_.RunThrough({SETPRIV_PROGRAM, "--reuid=" + std::to_string(SwayUser),
                             "--regid=" + std::to_string(SwayUser), "--clear-groups", "--pdeathsig=KILL", "--"});
    }
    // RunThrough has to come before this, since Command builds the command line that is started
    // here.
    Sway_.Start(Session_.Command({SWAY_PROGRAM, "-c", ConfigPath}), {}, Dir_ + "/sway.log");

    // The wait also ends when sway dies, so as not to sit out the timeout. That is why Alive is
    // asked again afterwards: a wait that held does not yet mean that sway is up.
    if (!WaitUntil(
            [&] {
                // The suffix is empty, yet the lock file wayland-N.lock beside the socket is not
                // taken for it, because FirstSocket accepts sockets alone.
                Display_ = FirstSocket(SwayDir, "wayland-", "");
                IpcSocket_ = FirstSocket(SwayDir, "sway-ipc.", ".sock");
                return (!Display_.empty() && !IpcSocket_.empty()) || !Sway_.Alive();
            },
            e2e::StartTimeout) ||
        !Sway_.Alive()) {
        Error_ = "sway did not start (" + Sway_.HowItEnded() + "); see " + Dir_ + "/sway.log";
        return;
    }

    // wayvnc is the tests' own client, in the clients' runtime directory.
    VncSocket_ = Session_.ClientDir() + "/vnc.sock";
    // ClientEnvironment uses Display_, so wayvnc cannot be started before sway's socket is known.
    Vnc_.Start({WAYVNC_PROGRAM, "--unix-socket", VncSocket_}, ClientEnvironment(), Dir_ + "/wayvnc.log");
    if (!WaitUntil([&] { return fs::is_socket(VncSocket_) || !Vnc_.Alive(); }, e2e::StartTimeout) || !Vnc_.Alive()) {
        Error_ = "wayvnc did not start (" + Vnc_.HowItEnded() + "); see " + Dir_ + "/wayvnc.log";
        return;
    }
    std::string Why;
    if (!Rfb_.Connect(VncSocket_, Why)) Error_ = "the RFB client: " + Why;
}

TSway::~TSway() {
    // wayvnc is a client of sway and goes first, while its compositor is still there. Session_ is
    // declared before both children and so is destroyed after them.
    Vnc_.Stop();
    Sway_.Stop();
}

std::vector<std::string> TSway::ClientEnvironment() const {
    std::vector<std::string> Env = Session_.ClientEnvironment(Display_);
    Env.insert(Env.end(), {"XCURSOR_THEME=redglass", "XCURSOR_SIZE=24"});
    return Env;
}

// Ok, where given, tells whether the exit status was 0; the output is returned either way, for use
// in messages.
std::string TSway::Run(const std::vector<std::string>& Argv, bool* Ok) const {
    const e2e::TRunResult R = e2e::Run(Argv, "", e2e::WaitTimeout, ClientEnvironment());
    if (Ok) *Ok = R.Status == 0;
    return R.Out;
}

std::vector<TWindow> TSway::WindowsOfPid(pid_t Pid) const {
    bool Ok = false;
    const std::string Tree = Run({SWAYMSG_PROGRAM, "-s", IpcSocket_, "-r", "-t", "get_tree"}, &Ok);
    std::vector<TWindow> Windows;
    // A failed swaymsg, an unreadable tree and a process without windows all give an empty list.
    // Callers that wait for a window just ask again.
    if (Ok) CollectWindows(QJsonDocument::fromJson(QByteArray::fromStdString(Tree)).object(), Pid, Windows);
    return Windows;
}

bool TSway::Command(const std::string& What) const {
    bool Ok = false;
    const std::string Out = Run({SWAYMSG_PROGRAM, "-s", IpcSocket_, What}, &Ok);
    // A refusal may show in the reply as well as in the exit status, so both are checked. The text
    // is matched literally, with one space after the colon.
    return Ok && Out.find("\"success\": false") == std::string::npos;
}

std::vector<e2e::TGeometry> TSway::WindowsOf(pid_t Pid) const {
    std::vector<e2e::TGeometry> Result;
    for (const TWindow& W : WindowsOfPid(Pid)) Result.push_back({W.X, W.Y, W.Width, W.Height});
    return Result;
}

// Waits for a window of Pid, moves it and then polls the tree until the first window is reported
// at the new place. For process 4242 the command is "[pid=4242] move absolute position 300 200".
// Gives nothing if that has not happened within the timeout.
std::optional<TPos> TSway::PlaceWindow(pid_t Pid) {
    constexpr TPos WindowAt{300, 200};
    const std::string Which = "[pid=" + std::to_string(Pid) + "] ";
    bool Moved = false;
    const bool There = WaitUntil(
        [&] {
            const std::vector<TWindow> W = WindowsOfPid(Pid);
            if (W.empty()) return false;
            // Sent again at the next poll if sway refused it, but not repeated once accepted; from
            // then on only the reported position is awaited.
            if (!Moved)
                Moved = Command(Which + "move absolute position " + std::to_string(WindowAt.X) + " " +
                                std::to_string(WindowAt.Y));
            return Moved && W.front().X == WindowAt.X && W.front().Y == WindowAt.Y;
        },
        e2e::StartTimeout);
    if (!There) return std::nullopt;
    return WindowAt;
}

bool TSway::MoveBy(int, int, int) {
    Error_ = "wayvnc has no relative pointer moves";
    return false;
}

QImage TSway::Screen(const std::string& Path, std::string* Error, const std::string& Output) const {
    bool Ok = false;
    std::vector<std::string> Argv{GRIM_PROGRAM, "-t", "png"};
    // For an output HEADLESS-1 this makes "grim -t png -o HEADLESS-1 Path"; the path has to stay
    // the last argument.
    if (!Output.empty()) Argv.insert(Argv.end(), {"-o", Output});
    Argv.push_back(Path);
    const std::string Out = Run(Argv, &Ok);
    QImage Image;
    if (Ok) Image.load(QString::fromStdString(Path));
    if (Image.isNull() && Error) *Error = "grim failed: " + Out;
    // Converting a null image gives a null image, so a failure still shows to the caller. For the
    // rest, one fixed format spares the callers the differences between PNG formats.
    return Image.convertToFormat(QImage::Format_RGB32);
}

std::unique_ptr<TDesktop> StartSway(const std::string& Dir) { return std::make_unique<TSway>(Dir); }
std::unique_ptr<TDesktop> StartUnconfinedSway(const std::string& Dir) { return std::make_unique<TSway>(Dir, false); }

}  // namespace wayland_test
