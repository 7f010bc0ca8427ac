// Mouse routing into the window's handlers, with the capture rules of the
// Windows original: a left-button press captures the mouse for the control
// under it, the right and middle buttons capture nothing. The form core feeds
// it every mouse event of the form in the form's client coordinates, and this
// class alone decides which handler sees it. No toolkit in sight, so it can
// be tested on its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "Control.h"
#include "Layout.h"
#include "MouseButton.h"
#include "iRotate.h"

namespace rotate3d {

using iRotate::TPoint;

// THandlers has TForm1's mouse handlers: PaintBox1MouseDown/Move/Up(X, Y) and
// Panel1MouseDown/Move/Up(Sender, X, Y).
template <class THandlers>
class TMouseRouter {
public:
    // Who holds the capture: one of the three controls, or the window itself
    // (a left press on the form's face or on the slider, which take the mouse
    // for themselves and report nothing to the handlers).
    enum class TCapture { PaintBox1, Panel1, Panel2, Window };

    explicit TMouseRouter(THandlers& Handlers) : Handlers_(Handlers) {
        for (const TControlBounds& C : DesignLayout) SetBounds(C.Control, C.Bounds);
    }

    // Where a control sits in the form's client area (after scaling).
    void SetBounds(TControl Control, const TBounds& Bounds) {
        if (Control != TControl::TrackBar1) Bounds_[Index(Control)] = Bounds;
    }

    std::optional<TCapture> Capture() const { return Capture_; }

    // The control whose press handler a press at P runs, if any.
    std::optional<TControl> PressTarget(TPoint P) const { return Capture_ ? CaptureControl() : ControlAt(P); }

    // Any press (a double click counts as a press, as on Windows).
    void Press(TMouseButton Button, TPoint P) {
        const std::optional<TControl> Target = PressTarget(P);
        if (!Capture_ && Button == TMouseButton::Left) Capture_ = Target ? ToCapture(*Target) : TCapture::Window;
        if (Target) Down(*Target, P);
    }

    void Move(TMouseButtons Held, TPoint P) {
        // A capture whose left release never arrived (it happened where this
        // window could not see it) ends with the first move without the button.
        if (Capture_ && !(Held & ButtonBit(TMouseButton::Left))) Capture_.reset();
        if (Capture_ == TCapture::Window) return;
        const std::optional<TControl> Target = Capture_ ? CaptureControl() : ControlAt(P);
        if (Target) Moved(*Target, P);
    }

    void Release(TMouseButton Button, TPoint P) {
        const std::optional<TCapture> Held = Capture_;
        // Dropped before the handler runs, so an error in it leaves no capture.
        if (Button == TMouseButton::Left) Capture_.reset();
        if (Held == TCapture::Window) return;
        const std::optional<TControl> Target = Held ? CaptureControl(*Held) : ControlAt(P);
        if (Target) Up(*Target, P);
    }

    // The capture taken away by another window, as Windows tells: no release follows.
    void CaptureLost() { Capture_.reset(); }

    // The error report's first step: the drawing area, which has no window
    // of its own, gets a left release at (-1, -1) in its own pixels; a panel
    // only loses the capture.
    void CancelCapture() {
        const std::optional<TCapture> Held = Capture_;
        Capture_.reset();
        if (Held == TCapture::PaintBox1) Handlers_.PaintBox1MouseUp(-1, -1);
    }

private:
    static constexpr size_t Index(TControl C) { return static_cast<size_t>(C); }

    static TCapture ToCapture(TControl C) {
        switch (C) {
            case TControl::PaintBox1: return TCapture::PaintBox1;
            case TControl::Panel1: return TCapture::Panel1;
            default: return TCapture::Panel2;
        }
    }

    static std::optional<TControl> CaptureControl(TCapture C) {
        switch (C) {
            case TCapture::PaintBox1: return TControl::PaintBox1;
            case TCapture::Panel1: return TControl::Panel1;
            case TCapture::Panel2: return TControl::Panel2;
            default: return std::nullopt;
        }
    }

    std::optional<TControl> CaptureControl() const { return Capture_ ? CaptureControl(*Capture_) : std::nullopt; }

    std::optional<TControl> ControlAt(TPoint P) const {
        for (TControl C : {TControl::PaintBox1, TControl::Panel1, TControl::Panel2}) {
            const TBounds& B = Bounds_[Index(C)];
            if (P.X >= B.Left && P.X < B.Left + B.Width && P.Y >= B.Top && P.Y < B.Top + B.Height) return C;
        }
        return std::nullopt;
    }

    // P in the control's own pixels; outside its bounds only under a capture.
    TPoint Local(TControl C, TPoint P) const {
        const TBounds& B = Bounds_[Index(C)];
        return {P.X - B.Left, P.Y - B.Top};
    }

    // The drawing area's handler or the panels' shared one, in C's own pixels.
    void Dispatch(TControl C, TPoint P, void (THandlers::*OnPaintBox)(int32_t, int32_t),
                  void (THandlers::*OnPanel)(TControl, int32_t, int32_t)) {
        const TPoint L = Local(C, P);
        if (C == TControl::PaintBox1)
            (Handlers_.*OnPaintBox)(L.X, L.Y);
        else
            (Handlers_.*OnPanel)(C, L.X, L.Y);
    }
    void Down(TControl C, TPoint P) { Dispatch(C, P, &THandlers::PaintBox1MouseDown, &THandlers::Panel1MouseDown); }
    void Moved(TControl C, TPoint P) { Dispatch(C, P, &THandlers::PaintBox1MouseMove, &THandlers::Panel1MouseMove); }
    void Up(TControl C, TPoint P) { Dispatch(C, P, &THandlers::PaintBox1MouseUp, &THandlers::Panel1MouseUp); }

    THandlers& Handlers_;
    std::array<TBounds, 3> Bounds_{};
    std::optional<TCapture> Capture_;
};

}  // namespace rotate3d
