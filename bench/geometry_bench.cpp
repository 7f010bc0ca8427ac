// The geometry of one mouse move of a rotation drag: the drawn polygon's
// points and the bounds, as the window asks for them.
#include <benchmark/benchmark.h>

#include "iRotate.h"
#if defined(ROTATE3D_BENCH_SOFT_EXTENDED)
#include "SoftExtended.h"
#endif

namespace {

class TDiscardingCanvas final : public iRotate::TPolyCanvas {
public:
    void Polyline(const iRotate::TPointArray& Points) override { benchmark::DoNotOptimize(Points.data()); }
    void Polygon(const iRotate::TPointArray& Points) override { benchmark::DoNotOptimize(Points.data()); }
};

void BM_OneMove(benchmark::State& State) {
    TDiscardingCanvas Canvas;
    const iRotate::TRect R{40, 60, 250, 230};
    int Angle = 0;
    for (auto _ : State) {
        Angle = (Angle + 3) % 360;
        benchmark::DoNotOptimize(
            iRotate::DrawRotatedRectAndBounds(Canvas, R, iRotate::dmPolygon, Angle, 2 * Angle % 360, 0, -500));
    }
}
BENCHMARK(BM_OneMove);

#if defined(ROTATE3D_BENCH_SOFT_EXTENDED)
// The same move in the software extended type, as a CPU without an x87 unit computes it.
void BM_OneMoveSoftExtended(benchmark::State& State) {
    TDiscardingCanvas Canvas;
    const iRotate::TRect R{40, 60, 250, 230};
    int Angle = 0;
    for (auto _ : State) {
        Angle = (Angle + 3) % 360;
        benchmark::DoNotOptimize(iRotate::SoftExtended::DrawRotatedRectAndBounds(Canvas, R, iRotate::dmPolygon, Angle,
                                                                                 2 * Angle % 360, 0, -500));
    }
}
BENCHMARK(BM_OneMoveSoftExtended);
#endif

// The same through the two public functions one after the other, each turning the corners.
void BM_OneMoveAsTwoCalls(benchmark::State& State) {
    TDiscardingCanvas Canvas;
    const iRotate::TRect R{40, 60, 250, 230};
    int Angle = 0;
    for (auto _ : State) {
        Angle = (Angle + 3) % 360;
        iRotate::DrawRotatedRect(Canvas, R, iRotate::dmPolygon, Angle, 2 * Angle % 360, 0, -500);
        benchmark::DoNotOptimize(iRotate::RotatedRectBoundsDeg(R, Angle, 2 * Angle % 360, 0, -500));
    }
}
BENCHMARK(BM_OneMoveAsTwoCalls);

// What no rewrite of the move can shed, in the same run: its 24 divisions
// (six for each of the four corners turned), here all independent of each
// other. The sines and cosines of whole degrees come from a table.
void BM_OneMoveFloor(benchmark::State& State) {
    const long double Dividends[4] = {0.5L, 1.5L, 2.5L, 3.5L}, Divisor = 1.0000001L;
    for (auto _ : State) {
        long double Sum[4] = {};
        for (int I = 0; I < 24; I += 4)
            for (int J = 0; J < 4; ++J) {
                long double Dividend = Dividends[J];
                __asm__("" : "+t"(Dividend));  // a new dividend each time to the compiler
                Sum[J] += Dividend / Divisor;
            }
        benchmark::DoNotOptimize(Sum[0] + Sum[1] + Sum[2] + Sum[3]);
    }
}
BENCHMARK(BM_OneMoveFloor);

}  // namespace
