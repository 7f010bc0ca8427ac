// One mouse move of a rotation drag through the window logic: clear, polygon
// and frame into the Qt back buffer, against a plain fill of the same buffer.
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchWindow.h"
#include "QtCanvas.h"

namespace {

using namespace rotate3d;

void BM_RotatedRedraw(benchmark::State& State) {
    TBenchWindow Bench;
    TForm1& Form = Bench.Form;
    Form.Panel1MouseDown(TControl::Panel1, 0, 0);
    int X = 0;
    for (auto _ : State) {
        X = (X + 1) % 120;
        Form.Panel1MouseMove(TControl::Panel1, X, X / 2);
    }
    Form.FormDestroy();
}
BENCHMARK(BM_RotatedRedraw);

// A turned rectangle seen from close by, one vertex a million pixels up: the
// exact drawing of shapes far off the picture, fill and outline.
void BM_FarPolygon(benchmark::State& State) {
    QImage Image(289, 289, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TQtCanvas Canvas(Image);
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    const TPointArray Points{{579, -459}, {397822, -955975}, {72, 198}, {131, 101}, {579, -459}};
    for (auto _ : State) Canvas.Polygon(Points);
}
BENCHMARK(BM_FarPolygon);

// The floor: writing every pixel of the same buffer once.
void BM_FillBuffer(benchmark::State& State) {
    const TBounds Area = BoundsOf(TControl::PaintBox1);
    QImage Image(Area.Width, Area.Height, QImage::Format_RGB32);
    int Value = 0;
    for (auto _ : State) {
        std::memset(Image.bits(), ++Value & 0xFF, Image.sizeInBytes());
        benchmark::DoNotOptimize(Image.bits());
    }
}
BENCHMARK(BM_FillBuffer);

}  // namespace
