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

}  // namespace
