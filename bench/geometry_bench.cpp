// The geometry of one mouse move of a rotation drag: the drawn polygon's
// points and the bounds, as the window asks for them.
#include <benchmark/benchmark.h>

#include "iRotate.h"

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
        iRotate::DrawRotatedRect(Canvas, R, iRotate::dmPolygon, Angle, 2 * Angle % 360, 0, -500);
        benchmark::DoNotOptimize(iRotate::RotatedRectBoundsDeg(R, Angle, 2 * Angle % 360, 0, -500));
    }
}
BENCHMARK(BM_OneMove);

// What no rewrite of the move can shed, in the same run: its four
// extended-precision sine-cosine pairs (the zero angle about Z needs none)
// and its 48 divisions (six for each of the eight corners turned), here all
// independent of each other.
void BM_OneMoveFloor(benchmark::State& State) {
    const long double Angles[4] = {0.5L, 1.5L, 2.5L, 3.5L}, Divisor = 1.0000001L;
    for (auto _ : State) {
        long double Sum[4] = {};
        for (int I = 0; I < 4; ++I) {
            long double S, C;
            __asm__("fsincos" : "=t"(C), "=u"(S) : "0"(Angles[I]));
            Sum[I] = S + C;
        }
        for (int I = 0; I < 48; I += 4)
            for (int J = 0; J < 4; ++J) {
                long double Dividend = Angles[J];
                __asm__("" : "+t"(Dividend));  // a new dividend each time to the compiler
                Sum[J] += Dividend / Divisor;
            }
        benchmark::DoNotOptimize(Sum[0] + Sum[1] + Sum[2] + Sum[3]);
    }
}
BENCHMARK(BM_OneMoveFloor);

}  // namespace
