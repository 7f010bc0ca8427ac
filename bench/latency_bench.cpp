// From a pointer move to the changed pixels during a panel drag: rotate3d
// against a minimal Xlib program and a minimal Qt Widgets program
// (latency_xlib_anchor, latency_qt_anchor), all three on one private Xvfb,
// in alternating rounds.
//
// Each program first gets a rectangle dragged out in its drawing area, then
// per round a press in its "XY" panel and single-pixel XTest motions to and
// fro along it. A move's latency runs from just before the motion is sent to
// the first XDamage rectangle on the drawing area that reaches this harness;
// then the harness waits until the program has been quiet for a while. Every
// few moves, outside the timing, XGetImage reads the drawing area back: it
// must have changed since the last reading, and the rounds fail otherwise.
// CPU per move is the program's CPU time over a round's moves (all threads).
//
//   latency_bench [ROUNDS [MOVES]]    ROUNDS of MOVES moves each (default 10, 100)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Layout.h"
#include "XServer.h"

namespace {

using bench::Spawn;
using bench::Stop;
using bench::TServer;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long a program must send nothing before its frame counts as done.
constexpr auto Quiet = 3ms;
// A reading of the pixels every this many moves: odd, so that a turn of the
// drag at the panel's edge cannot bring the pointer back to the last reading's place.
constexpr int CheckEvery = 7;

// Started on Display, on X11 whatever the desktop.
pid_t Start(const std::vector<std::string>& Argv, const std::string& Display) {
    return Spawn(Argv, {"DISPLAY=" + Display, "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY="});
}

struct TProgram {
    const char* Name;
    std::vector<std::string> Argv;
    int X, Y;  // the window's place
    pid_t Pid = -1;
    clockid_t Cpu{};
    Window Top = 0;
    std::vector<Damage> Damages{};
    std::vector<double> Ms{};
    double CpuUs = 0;
    int Checks = 0, Unchanged = 0;
    std::vector<unsigned long> LastPixels{};
};

class THarness {
public:
    explicit THarness(const std::string& Name) : D_(XOpenDisplay(Name.c_str())) {
        if (!D_) throw std::runtime_error("cannot open " + Name);
        int Error;
        if (!XDamageQueryExtension(D_, &DamageEvent_, &Error)) throw std::runtime_error("no DAMAGE extension");
        int Major, Minor;
        if (!XTestQueryExtension(D_, &Error, &Error, &Major, &Minor)) throw std::runtime_error("no XTEST extension");
        Root_ = DefaultRootWindow(D_);
    }
    ~THarness() { XCloseDisplay(D_); }

    // Waits for the program's mapped top-level window and its first frame.
    void Attach(TProgram& P) {
        const Atom PidAtom = XInternAtom(D_, "_NET_WM_PID", False);
        for (auto Deadline = Clock::now() + 60s; !P.Top; std::this_thread::sleep_for(20ms)) {
            if (Clock::now() > Deadline || waitpid(P.Pid, nullptr, WNOHANG) == P.Pid)
                throw std::runtime_error(std::string(P.Name) + " showed no window");
            Window Unused, *Children = nullptr;
            unsigned Count = 0;
            XQueryTree(D_, Root_, &Unused, &Unused, &Children, &Count);
            for (unsigned I = 0; I < Count; ++I) {
                XWindowAttributes A;
                if (!XGetWindowAttributes(D_, Children[I], &A) || A.map_state != IsViewable) continue;
                Atom Type;
                int Format;
                unsigned long N, After;
                unsigned char* Data = nullptr;
                if (XGetWindowProperty(D_, Children[I], PidAtom, 0, 1, False, XA_CARDINAL, &Type, &Format, &N, &After,
                                       &Data) == Success &&
                    N == 1 && *reinterpret_cast<long*>(Data) == P.Pid)
                    P.Top = Children[I];
                if (Data) XFree(Data);
            }
            if (Children) XFree(Children);
        }
        std::this_thread::sleep_for(1s);
        if (clock_getcpuclockid(P.Pid, &P.Cpu) != 0)
            throw std::runtime_error("no CPU clock for " + std::string(P.Name));
        // A rectangle to turn, dragged out in the drawing area.
        const rotate3d::TBounds A = Area();
        MoveThere(P, A.Left + 40, A.Top + 60);
        XTestFakeButtonEvent(D_, 1, True, 0);
        for (int I = 1; I <= 10; ++I) Move(P, A.Left + 40 + 21 * I, A.Top + 60 + 17 * I);
        XTestFakeButtonEvent(D_, 1, False, 0);
        XSync(D_, False);
        std::this_thread::sleep_for(200ms);
    }

    // One round: a press in the panel, Moves single-pixel moves, the release.
    void Round(TProgram& P, int Moves) {
        Watch(P);
        const rotate3d::TBounds Panel = rotate3d::BoundsOf(rotate3d::TControl::Panel1);
        const int Y = Panel.Top + Panel.Height / 2, First = Panel.Left + 10, Last = Panel.Left + Panel.Width - 10;
        int X = First, Step = 1;
        MoveThere(P, X, Y);
        XTestFakeButtonEvent(D_, 1, True, 0);
        XSync(D_, False);
        Settle(P);
        timespec Cpu0, Cpu1;
        clock_gettime(P.Cpu, &Cpu0);
        for (int I = 0; I < Moves; ++I) {
            if (X + Step > Last || X + Step < First) Step = -Step;
            X += Step;
            P.Ms.push_back(TimedMove(P, X, Y));
            Settle(P);
            if (I % CheckEvery == 0) Check(P);
        }
        clock_gettime(P.Cpu, &Cpu1);
        P.CpuUs += ((Cpu1.tv_sec - Cpu0.tv_sec) * 1e9 + (Cpu1.tv_nsec - Cpu0.tv_nsec)) / 1e3;
        XTestFakeButtonEvent(D_, 1, False, 0);
        XSync(D_, False);
        Settle(P);
        Unwatch(P);
    }

private:
    static rotate3d::TBounds Area() { return rotate3d::BoundsOf(rotate3d::TControl::PaintBox1); }

    // The pointer to (X, Y) in the program's window.
    void Move(const TProgram& P, int X, int Y) {
        XTestFakeMotionEvent(D_, DefaultScreen(D_), P.X + X, P.Y + Y, 0);
        XFlush(D_);
    }

    // The same once the pointer gets there: the last program may still hold it
    // confined to its panel for a moment after the release.
    void MoveThere(const TProgram& P, int X, int Y) {
        for (const auto Deadline = Clock::now() + 5s;; std::this_thread::sleep_for(2ms)) {
            Move(P, X, Y);
            Window Root, Child;
            int RootX, RootY, WindowX, WindowY;
            unsigned Mask;
            XQueryPointer(D_, Root_, &Root, &Child, &RootX, &RootY, &WindowX, &WindowY, &Mask);
            if (RootX == P.X + X && RootY == P.Y + Y) return;
            if (Clock::now() > Deadline) throw std::runtime_error(std::string("the pointer cannot reach ") + P.Name);
        }
    }

    // Damage objects on the program's windows, with each one's offset in the top-level.
    void Watch(TProgram& P) {
        Offsets_.clear();
        std::vector<Window> Pending{P.Top};
        while (!Pending.empty()) {
            const Window W = Pending.back();
            Pending.pop_back();
            int X = 0, Y = 0;
            Window Child;
            XTranslateCoordinates(D_, W, P.Top, 0, 0, &X, &Y, &Child);
            P.Damages.push_back(XDamageCreate(D_, W, XDamageReportRawRectangles));
            Offsets_.push_back({P.Damages.back(), X, Y});
            Window Unused, *Children = nullptr;
            unsigned Count = 0;
            XQueryTree(D_, W, &Unused, &Unused, &Children, &Count);
            Pending.insert(Pending.end(), Children, Children + Count);
            if (Children) XFree(Children);
        }
        XSync(D_, False);
    }

    void Unwatch(TProgram& P) {
        for (Damage Dmg : P.Damages) XDamageDestroy(D_, Dmg);
        P.Damages.clear();
        XSync(D_, False);
        while (XPending(D_)) {
            XEvent E;
            XNextEvent(D_, &E);
        }
    }

    // Whether an event is damage to the drawing area.
    bool OnArea(const XEvent& E) const {
        if (E.type != DamageEvent_ + XDamageNotify) return false;
        const auto& N = reinterpret_cast<const XDamageNotifyEvent&>(E);
        for (const TOffset& O : Offsets_)
            if (O.Dmg == N.damage) {
                const rotate3d::TBounds A = Area();
                const int L = O.X + N.area.x, T = O.Y + N.area.y;
                return L < A.Left + A.Width && L + N.area.width > A.Left && T < A.Top + A.Height &&
                       T + N.area.height > A.Top;
            }
        return false;
    }

    // Waits for the next event up to Deadline; false when none came.
    bool Next(XEvent& E, Clock::time_point Deadline) {
        while (!XPending(D_)) {
            const auto Left = std::chrono::duration_cast<std::chrono::microseconds>(Deadline - Clock::now());
            if (Left <= 0us) return false;
            pollfd F{ConnectionNumber(D_), POLLIN, 0};
            const timespec T{0, static_cast<long>(std::min<long long>(Left.count(), 999999) * 1000)};
            ppoll(&F, 1, &T, nullptr);
        }
        XNextEvent(D_, &E);
        return true;
    }

    double TimedMove(TProgram& P, int X, int Y) {
        const auto Begin = Clock::now();
        Move(P, X, Y);
        for (XEvent E;;) {
            if (!Next(E, Begin + 5s)) throw std::runtime_error(std::string(P.Name) + " drew nothing after a move");
            if (OnArea(E)) return std::chrono::duration<double, std::milli>(Clock::now() - Begin).count();
        }
    }

    void Settle(const TProgram& P) {
        XEvent E;
        while (Next(E, Clock::now() + Quiet)) {
        }
        if (waitpid(P.Pid, nullptr, WNOHANG) == P.Pid) throw std::runtime_error(std::string(P.Name) + " ended");
    }

    // The drawing area as on the screen, against its last reading.
    void Check(TProgram& P) {
        const rotate3d::TBounds A = Area();
        XImage* Image = XGetImage(D_, P.Top, A.Left, A.Top, A.Width, A.Height, AllPlanes, ZPixmap);
        if (!Image) throw std::runtime_error("XGetImage failed");
        std::vector<unsigned long> Pixels;
        for (int Y = 0; Y < A.Height; ++Y)
            for (int X = 0; X < A.Width; ++X) Pixels.push_back(XGetPixel(Image, X, Y));
        XDestroyImage(Image);
        ++P.Checks;
        if (Pixels == P.LastPixels) ++P.Unchanged;
        P.LastPixels = std::move(Pixels);
    }

    struct TOffset {
        Damage Dmg;
        int X, Y;
    };

    Display* D_;
    Window Root_;
    int DamageEvent_ = 0;
    std::vector<TOffset> Offsets_;
};

double Percentile(std::vector<double> V, double Q) {
    std::sort(V.begin(), V.end());
    return V[std::min(V.size() - 1, static_cast<size_t>(Q * V.size()))];
}

}  // namespace

int main(int argc, char** argv) {
    const int Rounds = argc > 1 ? std::atoi(argv[1]) : 10, Moves = argc > 2 ? std::atoi(argv[2]) : 100;
    if (Rounds < 1 || Moves < 1) {
        std::fprintf(stderr, "usage: latency_bench [ROUNDS [MOVES]]\n");
        return 2;
    }
    const rotate3d::TBounds F = rotate3d::FormBounds;
    std::vector<TProgram> Programs{
        {"rotate3d", {ROTATE3D_PROGRAM}, F.Left, F.Top},
        {"Qt", {QT_ANCHOR, std::to_string(F.Left + F.Width + 20), std::to_string(F.Top)}, F.Left + F.Width + 20, F.Top},
        {"Xlib",
         {XLIB_ANCHOR, std::to_string(F.Left), std::to_string(F.Top + F.Height + 20)},
         F.Left,
         F.Top + F.Height + 20},
    };
    int Failed = 0;
    try {
        TServer Server;
        THarness Harness(Server.Display);
        for (TProgram& P : Programs) {
            P.Pid = Start(P.Argv, Server.Display);
            Harness.Attach(P);
        }
        for (int R = 0; R < Rounds; ++R)
            for (size_t I = 0; I < Programs.size(); ++I) Harness.Round(Programs[(I + R) % Programs.size()], Moves);
        for (TProgram& P : Programs) Stop(P.Pid);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "latency_bench: %s\n", E.what());
        for (TProgram& P : Programs)
            if (P.Pid > 0) Stop(P.Pid);
        return 1;
    }
    std::printf(
        "%d rounds of %d single-pixel moves each during a panel drag, alternating, on one Xvfb;\n"
        "move to the first damage of the drawing area:\n",
        Rounds, Moves);
    std::printf("%-10s %10s %10s %14s %18s\n", "program", "median ms", "p99 ms", "CPU/move us", "picture changed");
    for (const TProgram& P : Programs) {
        std::printf("%-10s %10.3f %10.3f %14.1f %11d of %d\n", P.Name, Percentile(P.Ms, 0.5), Percentile(P.Ms, 0.99),
                    P.CpuUs / (Rounds * Moves), P.Checks - P.Unchanged, P.Checks);
        if (P.Unchanged) Failed = 1;
    }
    const TProgram &Us = Programs[0], &Qt = Programs[1], &Xlib = Programs[2];
    std::printf("rotate3d / Xlib: median %.2f, p99 %.2f, CPU %.2f (goal: median and p99 at most 1.5)\n",
                Percentile(Us.Ms, 0.5) / Percentile(Xlib.Ms, 0.5), Percentile(Us.Ms, 0.99) / Percentile(Xlib.Ms, 0.99),
                Us.CpuUs / Xlib.CpuUs);
    std::printf("rotate3d / Qt:   median %.2f, p99 %.2f, CPU %.2f\n", Percentile(Us.Ms, 0.5) / Percentile(Qt.Ms, 0.5),
                Percentile(Us.Ms, 0.99) / Percentile(Qt.Ms, 0.99), Us.CpuUs / Qt.CpuUs);
    if (Failed) std::printf("FAILED: a program's picture did not change between readings\n");
    return Failed;
}
