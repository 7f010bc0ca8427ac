// A host for benchmarks of the window logic: a real Qt back buffer at the
// design layout, and every other platform service a no-op; and a window on it.
#pragma once

#include "Form1.h"
#include "Layout.h"
#include "QtBitmap.h"

namespace rotate3d {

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

// A window with the benchmarks' rectangle selected, ready to be turned.
struct TBenchWindow {
    TQuietHost Host;
    TForm1 Form{Host};
    TBenchWindow() {
        Form.FormCreate();
        Form.PaintBox1MouseDown(40, 60);
        Form.PaintBox1MouseUp(250, 230);
    }
};

}  // namespace rotate3d
