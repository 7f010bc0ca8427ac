#include "FormDriver.h"

namespace rotate3d {

TFormDriver::TFormDriver(TFrontEnd& FrontEnd, TLowerCase LowerCase)
    : FrontEnd_(FrontEnd), Edge_(Form_, FrontEnd, *this, LowerCase) {}

void TFormDriver::Place(const TLayout& Layout) {
    for (const TControlBounds& C : Layout) Place(C.Control, C.Bounds);
}

void TFormDriver::Create() {
    Created_ = true;
    Edge_.Guarded([this] { Form_.FormCreate(); });
}

template <class F>
void TFormDriver::MouseEvent(bool IsMove, const TMouseEvent& Event, F&& Handlers) {
    Edge_.MouseEvent(IsMove, Event.OnScreen, Event.Time, Handlers);
    FollowCapture();
}

void TFormDriver::Press(const TMouseEvent& Event) {
    MouseEvent(false, Event, [&] {
        const std::optional<TControl> Target = Router_.PressTarget(Event.At);
        if (Target == TControl::Panel1 || Target == TControl::Panel2) Edge_.PanelPressed(*Target, Event.Button);
        Router_.Press(Event.Button, Event.At);
    });
}

void TFormDriver::Move(const TMouseEvent& Event) {
    MouseEvent(true, Event, [&] { Router_.Move(Event.Held, Event.At); });
}

void TFormDriver::Release(const TMouseEvent& Event) {
    MouseEvent(false, Event, [&] { Router_.Release(Event.Button, Event.At); });
}

void TFormDriver::CancelCapture() {
    Edge_.Guarded([this] { Router_.CancelCapture(); });
    FollowCapture();
}

// The report's first step: the form's capture through the router, then the
// toolkit's own.
void TFormDriver::CancelCaptures() {
    CancelCapture();
    FrontEnd_.EndToolkitCaptures();
}

// A front end sets the slider up before the form is made: those changes are
// no user's, and there is no back buffer yet to draw them in.
void TFormDriver::SliderChanged() {
    if (Created_) Edge_.Guarded([this] { Form_.TrackBar1Change(); });
}

void TFormDriver::Paint() {
    // With no back buffer (it could not be made) there is nothing to copy.
    if (!Form_.Bitmap()) return;
    Edge_.Guarded([this] { Form_.PaintBox1Paint(); });
}

bool TFormDriver::TakesMouse(TPoint At, bool IsMove) const {
    return Router_.PressTarget(At) && (!IsMove || Router_.Capture());
}

}  // namespace rotate3d
