#include "FormDriver.h"

#include <utility>

#include "PictureDescription.h"

namespace rotate3d {

TFormDriver::TFormDriver(TFrontEnd& FrontEnd, TLowerCase LowerCase)
    : FrontEnd_(FrontEnd), Edge_(Form_, FrontEnd, *this, LowerCase) {}

void TFormDriver::Place(const TLayout& Layout) {
    for (const TControlBounds& C : Layout) Place(C.Control, C.Bounds);
}

void TFormDriver::Create() {
    Created_ = true;
    Edge_.Guarded([this] { Form_.FormCreate(); });
    Describe();
}

// Not on a move: a drag would say every step of it, and its release says where it ended.
void TFormDriver::Describe() {
    if (!Created_) return;
    std::string Description = PictureDescription(Form_, FrontEnd_.TrackBarPosition()) + ". " +
                              AccessibleText(TControl::PaintBox1).Description;
    if (Description == Described_) return;
    Described_ = std::move(Description);
    FrontEnd_.DescribePicture(*Described_);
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
    Describe();
}

void TFormDriver::Move(const TMouseEvent& Event) {
    MouseEvent(true, Event, [&] { Router_.Move(Event.Held, Event.At); });
}

void TFormDriver::Release(const TMouseEvent& Event) {
    MouseEvent(false, Event, [&] { Router_.Release(Event.Button, Event.At); });
    Describe();
}

void TFormDriver::ErrorBoxAnswered() {
    Edge_.BoxAnswered();
    Describe();
}

void TFormDriver::CancelCapture() {
    Edge_.Guarded([this] { Router_.CancelCapture(); });
    FollowCapture();
    Describe();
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
    if (!Created_) return;
    Edge_.Guarded([this] { Form_.TrackBar1Change(); });
    Describe();
}

void TFormDriver::Paint() {
    // With no back buffer (it could not be made) there is nothing to copy.
    if (!Form_.Bitmap()) return;
    Edge_.Guarded([this] { Form_.PaintBox1Paint(); });
}

void TFormDriver::Rescale() {
    if (!Created_) return;
    // The keyboard's pointer starts again on the area of the new size.
    Pointer_.reset();
    Edge_.Guarded([this] { Form_.PaintBox1Resize(); });
}

TKeyboardPointer& TFormDriver::Pointer() {
    if (!Pointer_) {
        const TRect Area = FrontEnd_.ClientRect(TControl::PaintBox1);
        Pointer_.emplace(Area.Right - Area.Left, Area.Bottom - Area.Top);
    }
    return *Pointer_;
}

const TKeyboardPointer& TFormDriver::KeyboardPointer() { return Pointer(); }

bool TFormDriver::Key(TControl Control, TKey Key, bool Shift) {
    if (!Created_) return false;
    if (Control == TControl::PaintBox1) {
        RunKeyMice(Control, Pointer().Key(Key, Shift));
        return true;
    }
    if (Control != TControl::Panel1 && Control != TControl::Panel2) return false;
    const TRect Panel = FrontEnd_.ClientRect(Control);
    const TKeyMice Mice = PanelKey(Key, Shift, Panel.Right - Panel.Left, Panel.Bottom - Panel.Top);
    RunKeyMice(Control, Mice);
    return !Mice.empty();
}

void TFormDriver::FocusLost(TControl Control) {
    if (Created_ && Control == TControl::PaintBox1) RunKeyMice(Control, Pointer().FocusLost());
}

// Each call on its own: after an error's box the rest still runs, as the
// user's release after OK would.
void TFormDriver::RunKeyMice(TControl Control, const TKeyMice& Mice) {
    const bool Was = std::exchange(Keying_, true);
    for (const TKeyMouse& M : Mice) {
        Edge_.Guarded([&] {
            const int32_t X = M.At.X, Y = M.At.Y;
            const bool Area = Control == TControl::PaintBox1;
            switch (M.Kind) {
                case TKeyMouse::TKind::Press:
                    Area ? Form_.PaintBox1MouseDown(X, Y) : Form_.Panel1MouseDown(Control, X, Y);
                    break;
                case TKeyMouse::TKind::Move:
                    Area ? Form_.PaintBox1MouseMove(X, Y) : Form_.Panel1MouseMove(Control, X, Y);
                    break;
                case TKeyMouse::TKind::Release:
                    Area ? Form_.PaintBox1MouseUp(X, Y) : Form_.Panel1MouseUp(Control, X, Y);
                    break;
            }
        });
    }
    Keying_ = Was;
    Describe();
}

bool TFormDriver::TakesMouse(TPoint At, bool IsMove) const {
    return Router_.PressTarget(At) && (!IsMove || Router_.Capture());
}

}  // namespace rotate3d
