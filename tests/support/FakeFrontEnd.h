// A stand-in for a front end around the form core: the fake window with a
// pointer, its buttons and the error box, noting what the core asked for.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FormDriver.h"

namespace rotate3d {

// A back buffer of the right size that keeps no pixels, for tests of what
// the handlers decide rather than what they draw.
class TBlankBitmap final : public TBitmap {
public:
    TBlankBitmap(int32_t Width, int32_t Height) : Width_(Width), Height_(Height) {}
    int32_t Width() const override { return Width_; }
    int32_t Height() const override { return Height_; }
    TCanvas& Canvas() override { return Canvas_; }

private:
    struct TBlankCanvas final : TCanvas {
        void FillRect(const TRect&) override {}
        void Rectangle(const TRect&) override {}
        void FrameRect(const TRect&) override {}
        void Polyline(const TPointArray&) override {}
        void Polygon(const TPointArray&) override {}
    };
    int32_t Width_, Height_;
    TBlankCanvas Canvas_;
};

class TFakeFrontEnd : public TFakeWindow<TFrontEnd> {
public:
    using TFakeWindow::TFakeWindow;

    std::optional<TRect> Clip;  // the confinement in force, on the screen
    std::optional<TPoint> Pointer;
    TMouseButtons Held = 0;  // as of the event being handled
    TButtonAfterBox After;   // the drag's button once the box has gone
    bool Captured = false;   // the window system's capture of the form
    std::vector<std::string> Boxes;
    std::vector<std::string> Descriptions;  // the picture's, as screen readers were told it
    // When set, a repaint paints at once, as a front end does.
    TFormDriver* PaintsAtOnce = nullptr;

    // The point Local of a control, in the form's client pixels and on the screen.
    TMouseEvent At(TControl Control, TPoint Local, TMouseButton Button = TMouseButton::Left) const {
        const TBounds B = Bounds(Control);
        const TPoint Client{B.Left + Local.X, B.Top + Local.Y};
        return {Button, Held, Client, {Origin.X + Client.X, Origin.Y + Client.Y}, 0};
    }

    std::unique_ptr<TBitmap> CreateBitmap(int32_t W, int32_t H) override {
        return std::make_unique<TBlankBitmap>(W, H);
    }
    TPoint FormOrigin() const override { return Origin; }
    void RepaintPaintBox() override {
        ++Repaints;
        if (PaintsAtOnce) PaintsAtOnce->Paint();
    }
    void ConfinePointer(const TRect& R) override { Clip = R; }
    void FreePointer() override { Clip.reset(); }
    std::optional<TPoint> PointerPosition() const override { return Pointer; }
    bool ButtonHeld(TMouseButton Button) const override { return (Held & ButtonBit(Button)) != 0; }
    TButtonAfterBox ButtonAfterBox(TMouseButton) const override { return After; }
    void HoldMouseCapture(bool Hold) override { Captured = Hold; }
    void ShowErrorBox(const std::string& Title, const std::string& Text) override {
        Boxes.push_back(Title + ": " + Text);
    }
    void DescribePicture(const std::string& Description) override { Descriptions.push_back(Description); }
};

}  // namespace rotate3d
