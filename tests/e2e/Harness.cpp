#include "Harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "XClient.h"

namespace e2e {

namespace {

// Environment of the parent with the given NAME=VALUE entries put in place.
std::vector<std::string> Environment(const std::vector<std::string>& Extra) {
    std::vector<std::string> Env;
    for (char** E = environ; *E; ++E) {
        const std::string Entry = *E;
        const std::string Name = Entry.substr(0, Entry.find('='));
        // An inherited entry gives way to one of the same name in Extra, so DISPLAY=:0 of the
        // parent does not stand beside a DISPLAY=:5 given here.
        bool Replaced = false;
        for (const std::string& X : Extra)
            if (X.substr(0, X.find('=')) == Name) Replaced = true;
        if (!Replaced) Env.push_back(Entry);
    }
    Env.insert(Env.end(), Extra.begin(), Extra.end());
    return Env;
}

// The pointers lead into Strings, which must outlive the result and stay unchanged. The null at
// the end is how exec finds the end of the list.
std::vector<char*> CStrings(std::vector<std::string>& Strings) {
    std::vector<char*> Result;
    Result.reserve(Strings.size() + 1);
    for (std::string& S : Strings) Result.push_back(S.data());
    Result.push_back(nullptr);
    return Result;
}

// Forks and execs. In the child: dies with the parent, stdout to OutFd,
// stderr to ErrFd, every other descriptor but KeepFd closed.
pid_t Spawn(std::vector<std::string> Argv, std::vector<std::string> Env, int OutFd, int ErrFd, int KeepFd) {
    // Built before the fork, so that the child need not allocate: another thread of the parent may
    // hold the allocator's lock at the moment of the fork, and nobody would release it in the
    // child.
    std::vector<char*> CArgv = CStrings(Argv);
    std::vector<char*> CEnv = CStrings(Env);
    const pid_t Parent = getpid();
    const pid_t Pid = fork();
    if (Pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (Pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal will come any more; the changed
        // parent pid shows it.
        if (getppid() != Parent) _exit(127);
        const int Null = open("/dev/null", O_RDONLY);
        // A program that reads its standard input meets the end of file at once instead of waiting
        // for a terminal.
        dup2(Null, 0);
        // The copy made by dup2 has no close-on-exec flag, so it survives the exec although the
        // pipe's own descriptor does not. A negative descriptor leaves the inherited output in
        // place.
        if (OutFd >= 0) dup2(OutFd, 1);
        if (ErrFd >= 0) dup2(ErrFd, 2);
        const int Max = static_cast<int>(sysconf(_SC_OPEN_MAX));
        // The bound of 1024 keeps the loop short where the limit on open files runs into the
        // millions. KeepFd -1 matches no descriptor.
        for (int Fd = 3; Fd < Max && Fd < 1024; ++Fd)
            if (Fd != KeepFd) close(Fd);
        // The program is looked up on this process's PATH, not on one passed in Env.
        execvpe(CArgv[0], CArgv.data(), CEnv.data());
        // Reached when the exec failed; 127 is also what a shell reports for a command it cannot
        // find. _exit skips the exit handlers and the buffered output that the fork copied from
        // the parent.
        _exit(127);
    }
    return Pid;
}

std::string Describe(int Status) {
    if (WIFEXITED(Status)) return "exited with status " + std::to_string(WEXITSTATUS(Status));
    if (WIFSIGNALED(Status)) return std::string("killed by signal ") + strsignal(WTERMSIG(Status));
    return "stopped";
}

std::string Joined(const std::vector<std::string>& Argv) {
    std::string S;
    for (const std::string& A : Argv) S += (S.empty() ? "" : " ") + A;
    return S;
}

}  // namespace

// Runs a program and gathers its standard output, while standard error stays that of the test.
// Status is the exit status, or -1 after a time-out or a death by signal.
TRunResult Run(const std::vector<std::string>& Argv, const std::string& Display, Clock::duration Timeout,
               const std::vector<std::string>& Env) {
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    TRunResult Result;
    std::vector<std::string> Extra{"DISPLAY=" + Display};
    Extra.insert(Extra.end(), Env.begin(), Env.end());
    const pid_t Pid = Spawn(Argv, Environment(Extra), Pipe[1], -1, -1);
    // While the parent held a write end too, read would not report the end of file after the child
    // has closed its own.
    close(Pipe[1]);
    const auto Deadline = Clock::now() + Timeout;
    char Buffer[4096];
    for (;;) {
        // Worked out afresh on each round, so a program that keeps printing cannot push the
        // deadline back.
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now()).count();
        if (Left <= 0) {
            Result.TimedOut = true;
            break;
        }
        pollfd P{Pipe[0], POLLIN, 0};
        const int N = poll(&P, 1, static_cast<int>(Left));
        if (N < 0 && errno == EINTR) continue;
        // Nothing to read yet: back to the deadline check.
        if (N <= 0) continue;
        const ssize_t Got = read(Pipe[0], Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR) continue;
        if (Got <= 0) break;
        Result.Out.append(Buffer, static_cast<size_t>(Got));
    }
    close(Pipe[0]);
    // Killed before the wait below, which would otherwise last as long as the program does. The
    // wait itself removes the zombie.
    if (Result.TimedOut) kill(Pid, SIGKILL);
    int Status = 0;
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    Result.Status = (!Result.TimedOut && WIFEXITED(Status)) ? WEXITSTATUS(Status) : -1;
    return Result;
}

// Like Run, but keeps standard output and standard error apart, tells an exit status from a
// signal, and can take variables out of the environment.
TOutcome RunApart(const std::vector<std::string>& Argv, const std::vector<std::string>& Unset,
                  const std::vector<std::string>& Set, Clock::duration Timeout) {
    const auto NameOf = [](const std::string& Entry) { return Entry.substr(0, Entry.find('=')); };
    std::vector<std::string> Env;
    for (const std::string& Entry : Environment(Set)) {
        const std::string Name = NameOf(Entry);
        const bool Given = std::any_of(Set.begin(), Set.end(), [&](const std::string& X) { return NameOf(X) == Name; });
        // Set wins over Unset: with Unset {A, B} and Set {A=1}, A=1 stays and an inherited B goes.
        if (Given || std::find(Unset.begin(), Unset.end(), Name) == Unset.end()) Env.push_back(Entry);
    }
    int Out[2], Err[2];
    if (pipe2(Out, O_CLOEXEC) != 0 || pipe2(Err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const pid_t Pid = Spawn(Argv, Env, Out[1], Err[1], -1);
    close(Out[1]);
    close(Err[1]);
    TOutcome Result;
    // Both pipes are watched together. Read one after the other, a child that filled the second
    // pipe would block while the test still waited for the first to end.
    pollfd P[2] = {{Out[0], POLLIN, 0}, {Err[0], POLLIN, 0}};
    std::string* Into[2] = {&Result.Out, &Result.Err};
    const auto Deadline = Clock::now() + Timeout;
    char Buffer[4096];
    while (P[0].fd >= 0 || P[1].fd >= 0) {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now()).count();
        if (Left <= 0) {
            Result.TimedOut = true;
            break;
        }
        if (poll(P, 2, static_cast<int>(Left)) <= 0) continue;
        for (int I = 0; I < 2; ++I) {
            // Any event leads to a read, a hang-up too: the read tells remaining data from the
            // end.
            if (P[I].fd < 0 || !P[I].revents) continue;
            const ssize_t Got = read(P[I].fd, Buffer, sizeof Buffer);
            if (Got < 0 && errno == EINTR) continue;
            if (Got > 0) {
                Into[I]->append(Buffer, static_cast<size_t>(Got));
                continue;
            }
            close(P[I].fd);
            P[I].fd = -1;  // poll skips it
        }
    }
    // After a time-out one or both pipes are still open here.
    for (const pollfd& F : P)
        if (F.fd >= 0) close(F.fd);
    if (Result.TimedOut) kill(Pid, SIGKILL);
    int Status = 0;
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(Status)) Result.Status = WEXITSTATUS(Status);
    if (WIFSIGNALED(Status)) Result.Signal = WTERMSIG(Status);
    return Result;
}

// Puts the emulator's words in front of the command. They are split at white space, so a word
// cannot contain a blank: "emu -L /x" before {prog, a} gives five arguments.
std::vector<std::string> UnderEmulator(const std::vector<std::string>& Argv) {
    std::istringstream Words(ROTATE3D_EMULATOR);
    std::vector<std::string> Result;
    for (std::string Word; Words >> Word;) Result.push_back(Word);
    Result.insert(Result.end(), Argv.begin(), Argv.end());
    return Result;
}

// ---- TChild -------------------------------------------------------------------

void TChild::Start(const std::vector<std::string>& Argv, const std::vector<std::string>& Env,
                   const std::string& LogPath, int KeepFd) {
    // Both outputs go to this one open file and share its write position, so they follow each
    // other in the log instead of overwriting each other.
    const int Log = open(LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (Log < 0) throw std::runtime_error("cannot write " + LogPath);
    // The pid of an earlier child is overwritten, so that child must have been ended before.
    Pid_ = Spawn(Argv, Environment(Env), Log, Log, KeepFd);
    close(Log);
    Ended_.clear();
}

// Also reaps: the call that finds the child ended records how in Ended_ and sets Pid_ to -1. Later
// calls then answer false without asking about a pid that the system may have given to another
// process.
bool TChild::Alive() {
    if (Pid_ < 0) return false;
    int Status = 0;
    const pid_t R = waitpid(Pid_, &Status, WNOHANG);
    if (R == 0) return true;
    if (R == Pid_) Ended_ = Describe(Status);
    Pid_ = -1;
    return false;
}

// Asks with SIGTERM and looks every 10 ms whether the child has gone, which gives it 10 seconds to
// clean up before SIGKILL. Does nothing for a child that has already ended.
void TChild::Stop() {
    if (!Alive()) return;
    kill(Pid_, SIGTERM);
    const auto Deadline = Clock::now() + 10s;
    while (Clock::now() < Deadline) {
        if (!Alive()) return;
        std::this_thread::sleep_for(10ms);
    }
    kill(Pid_, SIGKILL);
    int Status = 0;
    while (waitpid(Pid_, &Status, 0) < 0 && errno == EINTR) {
    }
    Pid_ = -1;
}

// Ends the child with no chance to clean up and returns once it is reaped, with the way it ended
// in Ended_.
void TChild::Kill() {
    if (!Alive()) return;
    kill(Pid_, SIGKILL);
    int Status = 0;
    while (waitpid(Pid_, &Status, 0) < 0 && errno == EINTR) {
    }
    Ended_ = Describe(Status);
    Pid_ = -1;
}

// ---- TXServer -----------------------------------------------------------------

void TXServer::Kill() { Server_.Kill(); }

// Lets Xvfb choose a free display number, so that servers can run side by side. Xvfb writes the
// number to the pipe when it is ready for clients, which spares a guess at how long it takes to
// start. Options follow the server's own arguments, and the Launcher's words go before the
// program.
TXServer::TXServer(const std::string& LogPath, const std::string& Screen, const std::vector<std::string>& Options,
                   const std::vector<std::string>& Launcher) {
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // The write end must survive the exec; only the child's copy loses CLOEXEC.
    const int Fd = fcntl(Pipe[1], F_DUPFD, 10);
    close(Pipe[1]);
    // -noreset: the server would otherwise reset each time its last client (an
    // xdotool call before the program connects) goes away.
    std::vector<std::string> Argv{XVFB_PROGRAM, "-displayfd", std::to_string(Fd), "-screen", "0", Screen,
                                  "-nolisten",  "tcp",        "-noreset"};
    Argv.insert(Argv.end(), Options.begin(), Options.end());
    Argv.insert(Argv.begin(), Launcher.begin(), Launcher.end());
    Server_.Start(Argv, {}, LogPath, Fd);
    // With this copy closed, the end of the server shows as end of file in the loop below.
    close(Fd);
    std::string Number;
    const auto Deadline = Clock::now() + StartTimeout;
    // The number may arrive in pieces; the newline says that it is complete.
    while (Number.find('\n') == std::string::npos) {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now()).count();
        if (Left <= 0 || !Server_.Alive()) break;
        pollfd P{Pipe[0], POLLIN, 0};
        // Waits at most 200 ms at a time, so a server that died early is noticed long before the
        // deadline.
        if (poll(&P, 1, static_cast<int>(std::min<long long>(Left, 200))) <= 0) continue;
        char C[64];
        const ssize_t Got = read(Pipe[0], C, sizeof C);
        if (Got <= 0) break;
        Number.append(C, static_cast<size_t>(Got));
    }
    close(Pipe[0]);
    if (Number.find('\n') == std::string::npos)
        throw std::runtime_error("Xvfb did not report its display (" + Server_.HowItEnded() + "); see " + LogPath);
    // "99" and its newline become ":99".
    Display_ = ":" + Number.substr(0, Number.find('\n'));
}

// ---- TXdo ---------------------------------------------------------------------

std::string TXdo::Do(const std::vector<std::string>& Args) const {
    std::vector<std::string> Argv{XDOTOOL_PROGRAM};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    const TRunResult R = Run(Argv, Display_);
    // The failure names the whole command line, and the caller still gets whatever was printed.
    if (R.Status != 0) ADD_FAILURE() << Joined(Argv) << (R.TimedOut ? ": timed out" : ": failed") << "\n" << R.Out;
    return R.Out;
}

namespace {

// Empty lines are dropped, so a search that prints nothing gives an empty list.
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Result;
    std::istringstream In(Text);
    for (std::string Line; std::getline(In, Line);)
        if (!Line.empty()) Result.push_back(Line);
    return Result;
}

// Values of the NAME=VALUE lines that xdotool's --shell prints.
int ShellValue(const std::string& Text, const std::string& Name) {
    // rfind at position 0 is a test for a prefix. The "=" belongs to it, so a longer name that
    // begins with Name does not match; "X=12" gives 12 for X.
    for (const std::string& Line : Lines(Text))
        if (Line.rfind(Name + "=", 0) == 0) return std::stoi(Line.substr(Name.size() + 1));
    ADD_FAILURE() << "no " << Name << " in xdotool output:\n" << Text;
    return 0;
}

}  // namespace

namespace {

// Of a search's windows, the visible ones with none of the search's own
// windows above them: a program's own windows, framed by a window manager
// or not, without the native child that Qt gives the drawing area, which
// carries the program's name and pid too. The family holds the visible and
// the unmapped alike: the child can be viewable while its window is not yet.
std::vector<std::string> Outermost(TXClient& X, const std::vector<TWindowFound>& Found) {
    std::vector<std::string> Result;
    const auto InFamily = [&](unsigned long W) {
        return std::any_of(Found.begin(), Found.end(), [W](const TWindowFound& F) { return F.Id == W; });
    };
    for (const TWindowFound& F : Found) {
        if (!F.Viewable) continue;
        bool Inside = false;
        for (unsigned long Up = X.ParentOf(F.Id); Up && !Inside; Up = X.ParentOf(Up)) Inside = InFamily(Up);
        if (!Inside) Result.push_back(std::to_string(F.Id));
    }
    return Result;
}

}  // namespace

std::vector<std::string> TXdo::WindowsOfPid(pid_t Pid) const {
    TXClient X(Display_);
    return Outermost(X, X.WindowsOfPid(Pid));
}

std::vector<std::string> TXdo::WindowsNamed(const std::string& Name) const {
    TXClient X(Display_);
    return Outermost(X, X.WindowsNamed(Name));
}

TGeometry TXdo::Geometry(const std::string& Window) const {
    const std::string Out = Do({"getwindowgeometry", "--shell", Window});
    return {ShellValue(Out, "X"), ShellValue(Out, "Y"), ShellValue(Out, "WIDTH"), ShellValue(Out, "HEIGHT")};
}

std::string TXdo::Name(const std::string& Window) const {
    const std::vector<std::string> L = Lines(Do({"getwindowname", Window}));
    // A window without a title prints an empty line, which Lines drops.
    return L.empty() ? "" : L.front();
}

void TXdo::Focus(const std::string& Window) const {
    if (!TXClient(Display_).Focus(std::stoul(Window)))
        ADD_FAILURE() << "the window " << Window << " did not get the focus";
}

bool TXdo::Handled() const { return Program_.empty() || TXClient(Display_).Ping(std::stoul(Program_), 2, 10); }

void TXdo::MoveTo(int X, int Y) const {
    TXClient(Display_).WarpTo(X, Y);
    Handled();
}

void TXdo::MoveBy(int DX, int DY) const {
    TXClient(Display_).MoveBy(DX, DY);
    Handled();
}

void TXdo::Down(int Button) const {
    TXClient(Display_).Button(Button, true);
    Handled();
}

void TXdo::Up(int Button) const {
    TXClient(Display_).Button(Button, false);
    Handled();
}

// All at once: the server queues them for the program, which takes each in
// turn, and the wait is for the last.
void TXdo::Key(const std::string& Key, int Repeat) const {
    if (!TXClient(Display_).Key(Key, Repeat)) ADD_FAILURE() << "no key " << Key << " on the server's keyboard";
    Handled();
}

TPointerPos TXdo::Pointer() const {
    const auto P = TXClient(Display_).Pointer();
    if (!P) ADD_FAILURE() << "no pointer on " << Display_;
    return P ? TPointerPos{P->first, P->second} : TPointerPos{};
}

// ---- Closing a window ---------------------------------------------------------

namespace {

// The 0 asks the server to create the atom if it does not know the name yet, so XCB_ATOM_NONE
// means that the request itself failed.
xcb_atom_t Atom(xcb_connection_t* C, const char* Name) {
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
        C, xcb_intern_atom(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t A = Reply ? Reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(Reply);
    return A;
}

}  // namespace

// Replaces the property on the first screen's root window from which X clients take their
// resources, as xrdb does. Xlib clients read it as they connect, so it has to be set before the
// program starts.
bool SetXResources(const std::string& Display, const std::string& Text) {
    xcb_connection_t* C = xcb_connect(Display.c_str(), nullptr);
    bool Set = false;
    if (!xcb_connection_has_error(C)) {
        const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
        const xcb_atom_t Resources = Atom(C, "RESOURCE_MANAGER");
        if (Resources != XCB_ATOM_NONE) {
            // The check waits for the server's answer, so the property is in place before the
            // connection closes.
            xcb_generic_error_t* Error = xcb_request_check(
                C, xcb_change_property_checked(C, XCB_PROP_MODE_REPLACE, Root, Resources, XCB_ATOM_STRING, 8,
                                               static_cast<uint32_t>(Text.size()), Text.data()));
            Set = Error == nullptr;
            std::free(Error);
        }
    }
    xcb_disconnect(C);
    return Set;
}

// Sends the message by which a window manager passes on a click on the close button, so the
// program closes the window itself and may also decline. True means that the server accepted the
// event, not that the window has gone. The event mask is empty, which makes the server deliver the
// event to the client that created the window.
bool CloseWindow(const std::string& Display, const std::string& Window) {
    xcb_connection_t* C = xcb_connect(Display.c_str(), nullptr);
    bool Sent = false;
    if (!xcb_connection_has_error(C)) {
        xcb_client_message_event_t E{};
        E.response_type = XCB_CLIENT_MESSAGE;
        E.format = 32;
        E.window = static_cast<xcb_window_t>(std::stoul(Window));
        E.type = Atom(C, "WM_PROTOCOLS");
        E.data.data32[0] = Atom(C, "WM_DELETE_WINDOW");
        E.data.data32[1] = XCB_CURRENT_TIME;
        if (E.type != XCB_ATOM_NONE && E.data.data32[0] != XCB_ATOM_NONE) {
            // Checked, so that the server has handled the request before the
            // connection goes: sent unchecked, it was lost now and then on a
            // loaded machine, whatever program the window was of.
            xcb_generic_error_t* Error = xcb_request_check(
                C, xcb_send_event_checked(C, 0, E.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&E)));
            Sent = Error == nullptr;
            std::free(Error);
        }
    }
    xcb_disconnect(C);
    return Sent;
}

// Reads the icons that the program offers to window managers. The list is empty when the
// connection fails or the window has no such property.
std::vector<QImage> WindowIcons(const std::string& Display, const std::string& Window) {
    std::vector<QImage> Icons;
    xcb_connection_t* C = xcb_connect(Display.c_str(), nullptr);
    if (!xcb_connection_has_error(C)) {
        const xcb_atom_t Icon = Atom(C, "_NET_WM_ICON");
        // Width, height, then that many 32-bit ARGB pixels, for each icon in turn.
        xcb_get_property_reply_t* Reply = xcb_get_property_reply(
            C,
            xcb_get_property(C, 0, static_cast<xcb_window_t>(std::stoul(Window)), Icon, XCB_ATOM_CARDINAL, 0,
                             UINT32_MAX / 4),
            nullptr);
        // A property that is not set comes back with format 0.
        if (Reply && Reply->format == 32) {
            const auto* V = static_cast<const uint32_t*>(xcb_get_property_value(Reply));
            // The length is in bytes, the values are four bytes each.
            const size_t N = static_cast<size_t>(xcb_get_property_value_length(Reply)) / 4;
            for (size_t I = 0; I + 2 <= N;) {
                const uint32_t W = V[I], H = V[I + 1];
                I += 2;
                // A size of zero, one over 1024 or one that needs more values than are left ends
                // the reading and keeps the icons found so far. A 16 by 16 icon needs 256 values
                // after its two sizes. The product is formed in size_t, so it cannot wrap in 32
                // bits.
                if (W == 0 || H == 0 || W > 1024 || H > 1024 || N - I < size_t{W} * H) break;
                QImage Image(static_cast<int>(W), static_cast<int>(H), QImage::Format_ARGB32);
                for (uint32_t Y = 0; Y < H; ++Y)
                    for (uint32_t X = 0; X < W; ++X) Image.setPixel(static_cast<int>(X), static_cast<int>(Y), V[I++]);
                Icons.push_back(Image);
            }
        }
        std::free(Reply);
    }
    xcb_disconnect(C);
    return Icons;
}

std::vector<QImage> WindowIconsOnceOffered(const std::string& Display, const std::string& Window) {
    const auto Deadline = Clock::now() + WaitTimeout;
    std::vector<QImage> Icons = WindowIcons(Display, Window);
    while (Icons.empty() && Clock::now() < Deadline) {
        std::this_thread::sleep_for(50ms);
        Icons = WindowIcons(Display, Window);
    }
    return Icons;
}

// ---- Screenshots ----------------------------------------------------------------

unsigned TShot::At(int X, int Y) const {
    if (!Contains(X, Y)) return 0xDEAD00u;  // no colour the program draws
    // X and Y are screen coordinates, so the shot's corner is taken off. The mask removes the
    // alpha byte: red is 0xFF0000, not 0xFFFF0000.
    return Image_.pixel(X - Left_, Y - Top_) & 0xFFFFFFu;
}

bool TShot::Contains(int X, int Y) const {
    return X >= Left_ && Y >= Top_ && X < Left_ + Image_.width() && Y < Top_ + Image_.height();
}

QImage TShot::Crop(int X, int Y, int W, int H) const {
    // Where the area reaches past a loaded shot, QImage::copy keeps the requested size and leaves
    // the extra part black.
    return Image_.copy(X - Left_, Y - Top_, W, H).convertToFormat(QImage::Format_RGB32);
}

TShot Screenshot(const std::string& Display, const std::string& Path, int X, int Y, int W, int H, std::string* Error) {
    const auto Fail = [&](const std::string& Why) {
        if (Error)
            *Error = Why;
        else
            ADD_FAILURE() << Why;
        return TShot{};
    };
    std::string Why;
    const QImage Image = TXClient(Display).Image(X, Y, W, H, Why);
    if (Image.isNull()) return Fail("no screenshot for " + Path + ": " + Why);
    // Kept for a person to look at; quickly compressed, as most are overwritten at once.
    if (!Image.save(QString::fromStdString(Path), "PNG", 80)) return Fail("cannot write " + Path);
    return {Image, X, Y};
}

std::string ShotsDir() {
    // Beside the test program, so that each test program has its own.
    static const std::string Dir = [] {
        // This link leads to the running program, so the place does not depend on the working
        // directory. The directory is made on the first call, and later calls reuse the path.
        const std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "shots";
        std::filesystem::create_directories(Path);
        return Path.string();
    }();
    return Dir;
}

}  // namespace e2e
