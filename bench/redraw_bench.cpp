// One mouse move of a rotation drag through the window logic: clear, polygon
// and frame into the Qt back buffer, against a plain fill of the same buffer.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Form1.h"
#include "Layout.h"
#include "QtBitmap.h"

namespace {

using namespace rotate3d;

class TQuietHost final : public TFormHost {
public:
    std::string ExecutablePath() const override { return "rotate3d"; }
    void SetCaption(const std::string&) override {}
    std::unique_ptr<TBitmap> CreateBitmap(int32_t W, int32_t H) override { return std::make_unique<TQtBitmap>(W, H); }
    TRect ClientRect(TControl C) const override {
        const TBounds B = BoundsOf(C);
        return {0, 0, B.Width, B.Height};
    }
    TPoint ClientOrigin(TControl) const override { return {0, 0}; }
    void RepaintPaintBox() override {}
    void BitBlt(int32_t, int32_t, const TBitmap&) override {}
    int32_t TrackBarPosition() const override { return -500; }
    void ClipCursor(const TRect*) override {}
};

void BM_RotatedRedraw(benchmark::State& State) {
    TQuietHost Host;
    TForm1 Form(Host);
    Form.FormCreate();
    Form.PaintBox1MouseDown(40, 60);
    Form.PaintBox1MouseUp(250, 230);
    Form.Panel1MouseDown(TControl::Panel1, 0, 0);
    int X = 0;
    for (auto _ : State) {
        X = (X + 1) % 120;
        Form.Panel1MouseMove(TControl::Panel1, X, X / 2);
    }
    Form.FormDestroy();
}
BENCHMARK(BM_RotatedRedraw);

// The floor: writing every pixel of the same buffer once.
void BM_FillBuffer(benchmark::State& State) {
    QImage Image(289, 289, QImage::Format_RGB32);
    int Value = 0;
    for (auto _ : State) {
        std::memset(Image.bits(), ++Value & 0xFF, Image.sizeInBytes());
        benchmark::DoNotOptimize(Image.bits());
    }
}
BENCHMARK(BM_FillBuffer);

}  // namespace
