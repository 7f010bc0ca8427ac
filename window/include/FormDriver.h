// The form core: TForm1 with its mouse router and its edge, wired once for
// every front end. A front end hands it translated events and provides the
// services of TFrontEnd; the core decides which handler runs, runs it through
// the edge, confines the pointer for the panels and keeps the window
// system's capture in step with the router's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Application.h"
#include "Form1.h"
#include "FormEdge.h"
#include "FormHost.h"
#include "FrontEnd.h"
#include "KeyboardPointer.h"
#include "Layout.h"
#include "MouseButton.h"
#include "MouseRouter.h"

namespace rotate3d {

// One mouse event of the form, in the front end's terms translated.
struct TMouseEvent {
    // The button pressed or let go; a move has none.
    TMouseButton Button = TMouseButton::Left;
    // The buttons held as of the event.
    TMouseButtons Held = 0;
    // In the form's client pixels, and on the screen.
    TPoint At{0, 0};
    TPoint OnScreen{0, 0};
    // The platform's time stamp, 0 where it has none.
    uint64_t Time = 0;
};

class TFormDriver final : private TFormHost, private TCaptureCancel {
public:
    // The error box's title is lowered by the front end's LowerCase. The
    // controls sit where the design layout puts them until Place says otherwise.
    TFormDriver(TFrontEnd& FrontEnd, TLowerCase LowerCase);

    // Where a control really sits in the form's client area.
    void Place(TControl Control, const TBounds& Bounds) { Router_.SetBounds(Control, Bounds); }
    void Place(const TLayout& Layout);

    void Create();
    // FormDestroy once, with the pointer freed; no handler runs after it.
    void Destroy() { Edge_.FormDestroy(); }
    // For a window that could not be made whole: no handler runs, nor FormDestroy.
    void Abandon() { Edge_.Abandon(); }

    // Any press (a double click counts as one), a move and a release.
    void Press(const TMouseEvent& Event);
    void Move(const TMouseEvent& Event);
    void Release(const TMouseEvent& Event);
    // Another window took the window system's capture: no release follows.
    void CaptureLost() { Router_.CaptureLost(); }
    // The window system cancels the form's capture (Windows' WM_CANCELMODE):
    // a drag on the drawing area ends with its release at (-1, -1).
    void CancelCapture();

    // The error box shown last has been answered, where the box does not wait.
    void ErrorBoxAnswered();

    // Every notification of the slider, one that leaves its position too;
    // none before Create.
    void SliderChanged();
    // The toolkit's paint of the drawing area.
    void Paint();
    // The window was laid out again (for a screen of another scale), its
    // controls placed anew: a back buffer of the drawing area's new size,
    // showing the same picture. None before Create.
    void Rescale();

    // A key on Control, the drawing area or a panel with the focus: the mouse
    // handlers its rules make (KeyboardPointer.h), straight, with no capture
    // and no confinement. Whether the key was the control's.
    bool Key(TControl Control, TKey Key, bool Shift);
    // The focus left Control (for another control, not for a box).
    void FocusLost(TControl Control);
    // The drawing area's keyboard pointer, in its own pixels.
    const TKeyboardPointer& KeyboardPointer();

    // Whether an event at At (in the form's client pixels) is the handlers'
    // alone: presses and releases over the drawing area and the panels, and
    // every event under their capture. Moves with no capture go on to the
    // toolkit as well.
    bool TakesMouse(TPoint At, bool IsMove) const;

    TForm1& Form() { return Form_; }
    const TForm1& Form() const { return Form_; }
    TFormEdge& Edge() { return Edge_; }

private:
    // TFormHost: the front end's services, but for the confinement, which the
    // edge keeps.
    std::string ExecutablePath() const override { return FrontEnd_.ExecutablePath(); }
    void SetCaption(const std::string& Caption) override { FrontEnd_.SetCaption(Caption); }
    std::unique_ptr<TBitmap> CreateBitmap(int32_t Width, int32_t Height) override {
        return FrontEnd_.CreateBitmap(Width, Height);
    }
    TRect ClientRect(TControl Control) const override { return FrontEnd_.ClientRect(Control); }
    TPoint ClientOrigin(TControl Control) const override { return FrontEnd_.ClientOrigin(Control); }
    void RepaintPaintBox() override { FrontEnd_.RepaintPaintBox(); }
    void BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) override {
        FrontEnd_.BitBlt(Width, Height, Source);
    }
    int32_t TrackBarPosition() const override { return FrontEnd_.TrackBarPosition(); }
    void ClipCursor(const TRect* Rect) override {
        if (!Keying_) Edge_.ClipCursor(Rect);
    }

    // TCaptureCancel
    void CancelCaptures() override;

    template <class F>
    void MouseEvent(bool IsMove, const TMouseEvent& Event, F&& Handlers);
    void FollowCapture() { FrontEnd_.HoldMouseCapture(Router_.Capture().has_value()); }
    void RunKeyMice(TControl Control, const TKeyMice& Mice);
    TKeyboardPointer& Pointer();
    // Tells the front end the picture's description where it has changed.
    void Describe();

    TFrontEnd& FrontEnd_;
    TForm1 Form_{*this};
    TMouseRouter<TForm1> Router_{Form_};
    TFormEdge Edge_;
    bool Created_ = false;
    // Inside the handlers a key makes: they neither confine nor free the pointer.
    bool Keying_ = false;
    std::optional<TKeyboardPointer> Pointer_;
    std::optional<std::string> Described_;
};

}  // namespace rotate3d
