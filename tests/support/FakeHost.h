// A stand-in for the window system around one window, for the window logic's
// tests and benchmarks: the controls where a layout puts them, the client area
// at an origin on the screen, and a note of what the window asked for. It
// makes no back buffer; TRasterFakeHost (RasterFakeHost.h) keeps one in plain
// memory, TQtFakeHost (QtFakeHost.h) on a QImage. TFakeFrontEnd
// (FakeFrontEnd.h) is the same for the form core.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Form1.h"
#include "FormHost.h"
#include "Layout.h"

namespace rotate3d {

// One copy of the back buffer onto the drawing area.
struct TBlit {
    int32_t Width;
    int32_t Height;
    const TBitmap* Source;
};

// The window system's side that the form's host and the form core's front
// end share.
template <class TInterface>
class TFakeWindow : public TInterface {
public:
    explicit TFakeWindow(const TLayout& Controls = DesignLayout, TPoint At = {1000, 500})
        : Layout(Controls), Origin(At) {}

    TLayout Layout;
    TPoint Origin;  // the client area's, on the screen; the window may move
    std::string Path = "/usr/local/bin/rotate3d";
    std::string Caption;
    int32_t Position = -500;  // the slider's
    int Repaints = 0;
    int Blits = 0;
    std::optional<TBlit> LastBlit;

    TBounds Bounds(TControl C) const { return BoundsOf(C, Layout); }

    std::string ExecutablePath() const override { return Path; }
    void SetCaption(const std::string& C) override { Caption = C; }
    std::unique_ptr<TBitmap> CreateBitmap(int32_t, int32_t) override { return nullptr; }
    TRect ClientRect(TControl C) const override {
        const TBounds B = Bounds(C);
        return {0, 0, B.Width, B.Height};
    }
    TPoint ClientOrigin(TControl C) const override {
        const TBounds B = Bounds(C);
        return {Origin.X + B.Left, Origin.Y + B.Top};
    }
    void BitBlt(int32_t W, int32_t H, const TBitmap& Source) override {
        ++Blits;
        LastBlit = TBlit{W, H, &Source};
    }
    int32_t TrackBarPosition() const override { return Position; }
};

class TFakeHost : public TFakeWindow<TFormHost> {
public:
    using TFakeWindow::TFakeWindow;

    std::optional<TRect> Clip;      // the confinement in force, on the screen
    std::optional<TRect> LastClip;  // the last one the window asked for
    // When set, a repaint paints this window at once, as a front end does;
    // otherwise it is only counted.
    TForm1* PaintsAtOnce = nullptr;

    void RepaintPaintBox() override {
        ++Repaints;
        if (PaintsAtOnce) PaintsAtOnce->PaintBox1Paint();
    }
    void ClipCursor(const TRect* R) override {
        Clip = R ? std::optional<TRect>(*R) : std::nullopt;
        if (R) LastClip = *R;
    }
};

}  // namespace rotate3d
