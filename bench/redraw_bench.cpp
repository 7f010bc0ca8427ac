// One mouse move of a rotation drag through the window logic: clear, polygon
// and frame into the Qt back buffer and into the raster one, against a plain
// fill of the same buffer; and the polygons alone on each canvas.
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchWindow.h"
#include "QtCanvas.h"
#include "RasterCanvas.h"
#include "RecordingCanvas.h"

namespace {

using namespace rotate3d;

template <class TWindow>
void RotatedRedraw(benchmark::State& State) {
    TWindow Bench;
    TForm1& Form = Bench.Form;
    Form.Panel1MouseDown(TControl::Panel1, 0, 0);
    int X = 0;
    for (auto _ : State) {
        X = (X + 1) % 120;
        Form.Panel1MouseMove(TControl::Panel1, X, X / 2);
    }
    Form.FormDestroy();
}

void BM_RotatedRedraw(benchmark::State& State) { RotatedRedraw<TBenchWindow>(State); }
BENCHMARK(BM_RotatedRedraw);

void BM_RotatedRedrawRaster(benchmark::State& State) { RotatedRedraw<TRasterBenchWindow>(State); }
BENCHMARK(BM_RotatedRedrawRaster);

// A turned rectangle seen from close by, one vertex a million pixels up: the
// exact drawing of shapes far off the picture, fill and outline.
const TPointArray FarPoints{{579, -459}, {397822, -955975}, {72, 198}, {131, 101}, {579, -459}};
// The benchmarks' rectangle turned by (120, 30, 0) at -500, as a drag draws it.
const TPointArray NearPoints = [] {
    TRecordingCanvas Recorder;
    iRotate::DrawRotatedRect(Recorder, {40, 60, 250, 230}, iRotate::dmPolygon, 120, 30, 0, -500);
    return Recorder.Calls.at(0).Points;
}();

void QtPolygon(benchmark::State& State, const TPointArray& Points) {
    QImage Image(289, 289, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TQtCanvas Canvas(Image);
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    for (auto _ : State) Canvas.Polygon(Points);
}

void RasterPolygon(benchmark::State& State, const TPointArray& Points) {
    TRasterBitmap Bitmap(289, 289);
    TCanvas& Canvas = Bitmap.Canvas();
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    for (auto _ : State) Canvas.Polygon(Points);
}

void BM_FarPolygon(benchmark::State& State) { QtPolygon(State, FarPoints); }
BENCHMARK(BM_FarPolygon);

void BM_FarPolygonRaster(benchmark::State& State) { RasterPolygon(State, FarPoints); }
BENCHMARK(BM_FarPolygonRaster);

void BM_NearPolygon(benchmark::State& State) { QtPolygon(State, NearPoints); }
BENCHMARK(BM_NearPolygon);

void BM_NearPolygonRaster(benchmark::State& State) { RasterPolygon(State, NearPoints); }
BENCHMARK(BM_NearPolygonRaster);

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
