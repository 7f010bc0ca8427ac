// One long panel drag through the window logic: 100 000 mouse moves, each a
// rotated redraw into the Qt back buffer. A long drag should cost the same
// per move at its end as at its start and hold no more memory: the time per
// move of the last thousand moves over the first thousand, and the resident
// size, the heap in use and the live operator-new blocks before against after,
// with the new blocks each move asks for at the start and at the end.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <unistd.h>

#include "BenchWindow.h"

namespace {

std::atomic<long> LiveBlocks{0};
std::atomic<long> News{0};

}  // namespace

// Counting blocks; the other forms of new and delete come through these.
void* operator new(std::size_t Size) {
    if (void* P = std::malloc(Size ? Size : 1)) {
        ++LiveBlocks;
        ++News;
        return P;
    }
    throw std::bad_alloc();
}
void operator delete(void* P) noexcept {
    if (!P) return;
    --LiveBlocks;
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept { operator delete(P); }

namespace {

using namespace rotate3d;

long ResidentKiB() {
    long Pages = 0, Resident = 0;
    if (FILE* F = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
        std::fclose(F);
    }
    return Resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long HeapInUse() { return static_cast<long>(mallinfo2().uordblks); }

constexpr int Moves = 100000;
constexpr int Window = 1000;

// The hand's path inside the 120-pixel panel: up and down both ways, the
// same every thousand moves, so the first and the last thousand draw alike.
TPoint PathAt(int I) {
    const int K = I % Window;
    const int Across = K < Window / 2 ? K : Window - K;        // 0..500
    const int Down = K % 200 < 100 ? K % 200 : 200 - K % 200;  // 0..100
    return {10 + Across / 5, 10 + Down};
}

void BM_LongDrag(benchmark::State& State) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : State) {
        TBenchWindow Bench;
        TForm1& Form = Bench.Form;
        // A short drag first, so the first thousand measured are the long
        // drag's start rather than the process's (page faults, caches).
        Form.Panel1MouseDown(TControl::Panel1, 10, 10);
        for (int I = 0; I < Window; ++I) Form.Panel1MouseMove(TControl::Panel1, PathAt(I).X, PathAt(I).Y);
        Form.Panel1MouseUp(TControl::Panel1, 10, 10);

        std::vector<double> Us(Moves / Window);  // per move, each thousand
        Form.Panel1MouseDown(TControl::Panel1, 10, 10);
        const long RssBefore = ResidentKiB(), HeapBefore = HeapInUse(), BlocksBefore = LiveBlocks;
        long NewsFirst = 0, NewsLast = 0, RssAfterFirst = 0;
        for (int Chunk = 0; Chunk < Moves / Window; ++Chunk) {
            const long NewsAtStart = News;
            const auto Start = Clock::now();
            for (int I = Chunk * Window; I < (Chunk + 1) * Window; ++I) {
                const TPoint P = PathAt(I);
                Form.Panel1MouseMove(TControl::Panel1, P.X, P.Y);
            }
            Us[Chunk] = std::chrono::duration<double, std::micro>(Clock::now() - Start).count() / Window;
            if (Chunk == 0) {
                NewsFirst = News - NewsAtStart;
                RssAfterFirst = ResidentKiB();
            }
            if (Chunk == Moves / Window - 1) NewsLast = News - NewsAtStart;
        }
        const long RssAfter = ResidentKiB(), HeapAfter = HeapInUse(), BlocksAfter = LiveBlocks;
        Form.Panel1MouseUp(TControl::Panel1, PathAt(Moves - 1).X, PathAt(Moves - 1).Y);
        Form.FormDestroy();

        State.counters["first_us"] = Us.front();
        State.counters["last_us"] = Us.back();
        State.counters["last/first"] = Us.back() / Us.front();
        // A shared machine shifts the pace of whole stretches of thousands;
        // the fastest of the first ten against the fastest of the last ten
        // sees through that.
        const double BestFirst = *std::min_element(Us.begin(), Us.begin() + 10);
        const double BestLast = *std::min_element(Us.end() - 10, Us.end());
        State.counters["best_first10_us"] = BestFirst;
        State.counters["best_last10_us"] = BestLast;
        State.counters["best_last/first"] = BestLast / BestFirst;
        State.counters["rss_kib_before"] = RssBefore;
        State.counters["rss_kib_after1000"] = RssAfterFirst;
        State.counters["rss_kib_after"] = RssAfter;
        State.counters["heap_b_before"] = HeapBefore;
        State.counters["heap_b_after"] = HeapAfter;
        State.counters["blocks_before"] = BlocksBefore;
        State.counters["blocks_after"] = BlocksAfter;
        State.counters["news/move_first"] = static_cast<double>(NewsFirst) / Window;
        State.counters["news/move_last"] = static_cast<double>(NewsLast) / Window;
    }
}
BENCHMARK(BM_LongDrag)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
