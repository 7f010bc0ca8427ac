// Start-up and memory of rotate3d against a minimal Qt 6 Widgets window
// (minimal_qt_window), both on one private Xvfb, in alternating runs.
//
// Start-up is the time from just before the fork that starts the program to
// the first poll of the screen that finds its first frame there: the white
// drawing area (a block at its centre) and the window's face beside it (a
// pixel between the drawing area and the panels) where the server's black
// root showed before. Qt maps the window and paints it into one buffer that
// reaches the screen whole, so this is also when the window has appeared.
// Beside it the CPU time all the program's threads used up to then, which a
// loaded machine disturbs less. Memory is VmRSS and Pss half a second after
// that frame. The minimal window also runs with a caption, in Qt's default
// font and in rotate3d's window font, to tell what text costs.
//
//   startup_bench [RUNS]    RUNS of each (default 15), after one warm-up of each
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include "Layout.h"
#include "XServer.h"

namespace {

using bench::Spawn;
using bench::Stop;
using bench::TServer;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class TScreen {
public:
    explicit TScreen(const std::string& Display) : C_(xcb_connect(Display.c_str(), nullptr)) {
        if (xcb_connection_has_error(C_)) throw std::runtime_error("cannot connect to " + Display);
        Root_ = xcb_setup_roots_iterator(xcb_get_setup(C_)).data->root;
    }
    ~TScreen() { xcb_disconnect(C_); }

    // The first frame of a window at rotate3d's place is on the screen.
    bool FirstFrame() {
        using rotate3d::FormBounds;
        const rotate3d::TBounds Area = rotate3d::BoundsOf(rotate3d::TControl::PaintBox1);
        const int X = FormBounds.Left + Area.Left + Area.Width / 2, Y = FormBounds.Top + Area.Top + Area.Height / 2;
        const int FaceX = FormBounds.Left + Area.Left + Area.Width + 3;
        return All(X - 2, Y - 2, 4, 4, [](uint32_t P) { return P == 0xFFFFFF; }) &&
               All(FaceX, Y, 1, 1, [](uint32_t P) { return P != 0x000000 && P != 0xFFFFFF; });
    }

    // The drawing area's place shows the root again: the last window has gone.
    bool Empty() {
        using rotate3d::FormBounds;
        const rotate3d::TBounds Area = rotate3d::BoundsOf(rotate3d::TControl::PaintBox1);
        return All(FormBounds.Left + Area.Left + Area.Width / 2, FormBounds.Top + Area.Top + Area.Height / 2, 1, 1,
                   [](uint32_t P) { return P == 0x000000; });
    }

private:
    template <class F>
    bool All(int X, int Y, int W, int H, F Test) {
        xcb_get_image_reply_t* Reply = xcb_get_image_reply(
            C_,
            xcb_get_image(C_, XCB_IMAGE_FORMAT_Z_PIXMAP, Root_, static_cast<int16_t>(X), static_cast<int16_t>(Y),
                          static_cast<uint16_t>(W), static_cast<uint16_t>(H), ~0u),
            nullptr);
        if (!Reply) return false;
        // Depth 24 in 32-bit pixels, one row after the other.
        const auto* Pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(Reply));
        const int N = xcb_get_image_data_length(Reply) / 4;
        bool Ok = N == W * H;
        for (int I = 0; Ok && I < N; ++I) Ok = Test(Pixels[I] & 0xFFFFFF);
        std::free(Reply);
        return Ok;
    }

    xcb_connection_t* C_;
    xcb_window_t Root_;
};

long Kilobytes(const std::string& Path, const std::string& Field) {
    std::ifstream In(Path);
    for (std::string Line; std::getline(In, Line);)
        if (Line.rfind(Field, 0) == 0) return std::atol(Line.c_str() + Field.size());
    return -1;
}

// CPU time of all the threads of a process so far.
double CpuMs(pid_t Pid) {
    const std::string Tasks = "/proc/" + std::to_string(Pid) + "/task";
    long long Ns = 0;
    for (const auto& Task : std::filesystem::directory_iterator(Tasks)) {
        std::ifstream In(Task.path() / "schedstat");
        long long N = 0;
        if (In >> N) Ns += N;
    }
    return Ns / 1e6;
}

struct TSample {
    double Ms = 0, CpuMs = 0;
    long RssKb = 0, PssKb = 0;
};

TSample RunOnce(const std::vector<std::string>& Program, const TServer& Server, TScreen& Screen,
                const std::string& RuntimeDir) {
    const auto Start = Clock::now();
    const pid_t Pid = Spawn(Program, {"DISPLAY=" + Server.Display, "QT_QPA_PLATFORM=xcb",
                                      "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=" + RuntimeDir});
    while (!Screen.FirstFrame()) {
        if (waitpid(Pid, nullptr, WNOHANG) == Pid)
            throw std::runtime_error(Program[0] + " ended before its first frame");
        if (Clock::now() - Start > 60s) {
            Stop(Pid);
            throw std::runtime_error(Program[0] + " showed no first frame in 60 s");
        }
        std::this_thread::sleep_for(200us);
    }
    TSample S;
    S.Ms = std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
    S.CpuMs = CpuMs(Pid);
    std::this_thread::sleep_for(500ms);
    const std::string Proc = "/proc/" + std::to_string(Pid);
    S.RssKb = Kilobytes(Proc + "/status", "VmRSS:");
    S.PssKb = Kilobytes(Proc + "/smaps_rollup", "Pss:");
    Stop(Pid);
    const auto Gone = Clock::now();
    while (!Screen.Empty() && Clock::now() - Gone < 10s) std::this_thread::sleep_for(1ms);
    return S;
}

double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    const size_t N = V.size();
    return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

struct TProgram {
    const char* Name;
    std::vector<std::string> Argv;
    std::vector<TSample> Samples;
};

// Medians, or with Best the least values, which a busy machine disturbs least.
template <class F>
void Row(const char* What, std::vector<TProgram>& Programs, F Value, bool Best = false) {
    std::vector<double> Medians;
    for (const TProgram& P : Programs) {
        std::vector<double> V;
        for (const TSample& S : P.Samples) V.push_back(Value(S));
        Medians.push_back(Best ? *std::min_element(V.begin(), V.end()) : Median(V));
    }
    std::printf("%-22s", What);
    for (double M : Medians) std::printf(" %12.1f", M);
    std::printf(" %12.2f %12.2f\n", Medians[0] / Medians[1], Medians[0] / Medians[3]);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    try {
        char Template[] = "/tmp/startup_bench.XXXXXX";
        const char* RuntimeDir = mkdtemp(Template);
        if (!RuntimeDir) throw std::runtime_error("mkdtemp");
        chmod(RuntimeDir, 0700);
        TServer Server({"-br"});  // a black root, so that nothing white shows before a program paints
        TScreen Screen(Server.Display);
        std::vector<TProgram> Programs{{"rotate3d", {ROTATE3D_PROGRAM}, {}},
                                       {"minimal", {MINIMAL_PROGRAM}, {}},
                                       {"+caption", {MINIMAL_PROGRAM, "caption"}, {}},
                                       {"+form font", {MINIMAL_PROGRAM, "form-caption"}, {}}};
        // One of each first, not counted: the page cache and fontconfig's cache warm up.
        for (const TProgram& P : Programs) RunOnce(P.Argv, Server, Screen, RuntimeDir);
        // Each round starts with the next program: a drift of the machine's load falls on all alike.
        for (int I = 0; I < Runs; ++I)
            for (size_t J = 0; J < Programs.size(); ++J) {
                TProgram& P = Programs[(I + J) % Programs.size()];
                P.Samples.push_back(RunOnce(P.Argv, Server, Screen, RuntimeDir));
            }
        rmdir(RuntimeDir);
        std::printf(
            "%d runs of each on Xvfb %s, medians; +caption: minimal with a caption in Qt's default font,\n"
            "+form font: in rotate3d's window font\n%-22s",
            Runs, Server.Display.c_str(), "");
        for (const TProgram& P : Programs) std::printf(" %12s", P.Name);
        std::printf(" %12s %12s\n", "/minimal", "/+form font");
        Row("start to frame, ms", Programs, [](const TSample& S) { return S.Ms; });
        Row(
            "  best of the runs", Programs, [](const TSample& S) { return S.Ms; }, true);
        Row("CPU to frame, ms", Programs, [](const TSample& S) { return S.CpuMs; });
        Row(
            "  best of the runs", Programs, [](const TSample& S) { return S.CpuMs; }, true);
        Row("VmRSS, MiB", Programs, [](const TSample& S) { return S.RssKb / 1024.0; });
        Row("Pss, MiB", Programs, [](const TSample& S) { return S.PssKb / 1024.0; });
    } catch (const std::exception& E) {
        std::fprintf(stderr, "startup_bench: %s\n", E.what());
        return 1;
    }
    return 0;
}
