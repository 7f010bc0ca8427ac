// A stand-in for a front end around the form core: the fake window with a
// pointer, its buttons and the error box, noting what the core asked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FormDriver.h"

namespace rotate3d {

class TFakeFrontEnd : public TFakeWindow<TFrontEnd> {
public:
    using TFakeWindow::TFakeWindow;

    std::optional<TRect> Clip;  // the confinement in force, on the screen
    std::optional<TPoint> Pointer;
    TMouseButtons Held = 0;  // as of the event being handled
    TButtonAfterBox After;   // the drag's button once the box has gone
    bool Captured = false;   // the window system's capture of the form
    std::vector<std::string> Boxes;
    // When set, a repaint paints at once, as a front end does.
    TFormDriver* PaintsAtOnce = nullptr;

    // The point Local of a control, in the form's client pixels and on the screen.
    TMouseEvent At(TControl Control, TPoint Local, TMouseButton Button = TMouseButton::Left) const {
        const TBounds B = Bounds(Control);
        const TPoint Client{B.Left + Local.X, B.Top + Local.Y};
        return {Button, Held, Client, {Origin.X + Client.X, Origin.Y + Client.Y}, 0};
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
};

}  // namespace rotate3d
