#include "FormEdge.h"

#include <algorithm>
#include <utility>

namespace rotate3d {

namespace {

int32_t Within(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

// V stopped in [Low, High), in pixels from Low; Low itself where that is empty.
int32_t Stopped(int32_t V, int32_t Low, int32_t High) {
    const int64_t Last = std::max<int64_t>(Low, int64_t{High} - 1);
    return Within(std::clamp<int64_t>(V, Low, Last) - Low);
}

TPoint Negated(TPoint P) { return {-P.X, -P.Y}; }

TRect Offset(const TRect& R, TPoint By) { return {R.Left + By.X, R.Top + By.Y, R.Right + By.X, R.Bottom + By.Y}; }

}  // namespace

TPoint ConfinedPoint(const TRect& Area, TPoint At) {
    return {Stopped(At.X, Area.Left, Area.Right), Stopped(At.Y, Area.Top, Area.Bottom)};
}

TFormEdge::TFormEdge(TForm1& Form, TFrontEnd& FrontEnd, TCaptureCancel& Captures, TLowerCase LowerCase)
    : Form_(Form), FrontEnd_(FrontEnd), Captures_(Captures), LowerCase_(LowerCase) {}

void TFormEdge::Report(const char* Message) {
    OpenReport(Message);
    if (FrontEnd_.ErrorBoxWaits()) BoxAnswered();
}

void TFormEdge::OpenReport(const char* Message) {
    if (Handling_ && Handling_->Time != 0) Reported_ = Handling_;
    const bool WasCancelling = std::exchange(Cancelling_, true);
    Guarded([this] { Captures_.CancelCaptures(); });
    Cancelling_ = WasCancelling;
    // A release whose own handler failed is no release the box kept.
    const bool DragButtonHeld = DragButton_ && FrontEnd_.ButtonHeld(*DragButton_);
    // A pointer trapped in a panel could not reach OK.
    FrontEnd_.FreePointer();
    OpenBoxes_.push_back(DragButtonHeld);
    try {
        FrontEnd_.ShowErrorBox(ApplicationTitle(FrontEnd_.ExecutablePath(), LowerCase_), ErrorReportText(Message));
    } catch (...) {
        OpenBoxes_.pop_back();
        throw;
    }
}

void TFormEdge::BoxAnswered() {
    if (OpenBoxes_.empty()) return;
    const bool DragButtonHeld = OpenBoxes_.back();
    OpenBoxes_.pop_back();
    // A box answered while another is still up leaves the pointer free.
    if (!OpenBoxes_.empty()) return;
    // Only a panel drag still on has a button to ask after and a confinement
    // to restore: the button noted at an earlier drag's press says nothing.
    if (!Form_.Rotating()) return;
    // The window never heard a release that came while the box was up:
    // without this the drag would go on with no button held, confined,
    // and every move over the panel would fail again.
    if (DragButtonHeld && DragButton_) {
        const TButtonAfterBox After = FrontEnd_.ButtonAfterBox(*DragButton_);
        if (!After.Held) {
            EndPanelDrag(After.ReleasedAt);
            return;
        }
    }
    // The panel drag goes on after the error, and so does its confinement.
    ConfineAgain();
}

void TFormEdge::PanelPressed(TControl Panel, TMouseButton Button) {
    DragPanel_ = Panel;
    DragButton_ = Button;
}

void TFormEdge::ClipCursor(const TRect* Rect) {
    if (Rect) {
        LastClip_ = Offset(*Rect, Negated(FrontEnd_.FormOrigin()));
        FrontEnd_.ConfinePointer(*Rect);
    } else {
        LastClip_.reset();
        FrontEnd_.FreePointer();
    }
}

bool TFormEdge::IsUnmadeMove(bool IsMove, TPoint At, uint64_t Time) {
    if (IsMove && Time != 0 && Reported_ && Reported_->Time == Time && Reported_->At == At) return true;
    if (!RestoredAt_) return false;
    if (IsMove && At == *RestoredAt_) return true;
    RestoredAt_.reset();
    return false;
}

void TFormEdge::FormDestroy() {
    if (Destroyed_) return;
    Destroyed_ = true;
    FrontEnd_.FreePointer();
    Form_.FormDestroy();
}

// The release the box kept from the window. The drag kept the pointer in the
// panel, so it ends where the confined pointer would have stopped: at the
// place of the release or, where the platform cannot tell, of the pointer
// now, brought into the panel's client area.
// Should that release fail, it fails as one the window heard would: once,
// with the confinement back. The platform never saw the button go up, so
// its report must not ask after it again and end the drag again, box after box.
void TFormEdge::EndPanelDrag(std::optional<TPoint> At) {
    DragButton_.reset();
    if (!At) At = FrontEnd_.PointerPosition();
    Guarded([&] {
        const TPoint P = At ? ConfinedPoint(Form_.ClientScreenRect(DragPanel_), *At) : Form_.RotateStart();
        Form_.Panel1MouseUp(DragPanel_, P.X, P.Y);
    });
}

// Where the drag last asked, relative to where the form is now.
void TFormEdge::ConfineAgain() {
    if (!LastClip_ || Destroyed_) return;
    FrontEnd_.ConfinePointer(Offset(*LastClip_, FrontEnd_.FormOrigin()));
    RestoredAt_ = FrontEnd_.PointerPosition();
}

}  // namespace rotate3d
