// The edge between the form core and TForm1. Every handler runs through it,
// and an error that leaves a handler goes to the error report, whose steps
// are the same on every toolkit: every capture ends (a drag on the drawing
// area gets its release at (-1, -1)), the pointer is freed so it can reach
// OK, the modal box, and after it a panel drag that goes on is confined
// again; one whose button was let go while the box was up ends where a
// confined pointer would have stopped. It also keeps the confinement, tells
// the moves the user did not make and runs the destroy sequence.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Application.h"
#include "Canvas.h"
#include "Form1.h"
#include "FrontEnd.h"
#include "MouseButton.h"

namespace rotate3d {

// Where a pointer confined to Area (on the screen, Right and Bottom excluded)
// stops on its way to At, in Area's own pixels.
TPoint ConfinedPoint(const TRect& Area, TPoint At);

// What the edge asks of the form core besides the front end's services.
class TCaptureCancel {
public:
    virtual ~TCaptureCancel() = default;
    // Ends every mouse capture: the form's, so that a drag on the drawing area
    // gets its release, and the toolkit's own.
    virtual void CancelCaptures() = 0;
};

class TFormEdge {
public:
    // The error box's title is the application title of the front end's
    // executable, lowered by its LowerCase.
    TFormEdge(TForm1& Form, TFrontEnd& FrontEnd, TCaptureCancel& Captures, TLowerCase LowerCase);

    // Runs a handler. Nothing it throws unwinds into the toolkit, whose
    // event loop cannot take it, and after FormDestroy no handler runs.
    template <class F>
    void Guarded(F&& Handler) {
        if (Destroyed_) return;
        try {
            FrontEnd_.PrepareHandler();
            Handler();
        } catch (const std::exception& Error) {
            Failed(Error.what());
        } catch (...) {
            Failed("Unexpected error");
        }
    }

    // Runs the handlers of one mouse event at At (on the screen), with the
    // platform's time stamp (0 for none), unless it is a move the user did
    // not make.
    template <class F>
    void MouseEvent(bool IsMove, TPoint At, uint64_t Time, F&& Handlers) {
        if (IsUnmadeMove(IsMove, At, Time)) return;
        Handling_ = TEventStamp{At, Time};
        Guarded(Handlers);
        Handling_.reset();
    }

    // The error report for an error that left a handler: up to the box and,
    // where the front end's box waits for its answer, the rest after it.
    void Report(const char* Message);
    // The report's steps up to the box, for a front end whose box returns at once ...
    void OpenReport(const char* Message);
    // ... and after it, once the front end's box has been answered: the last
    // one open, where several are.
    void BoxAnswered();

    // A press that reaches a panel's handler, which starts its drag again.
    void PanelPressed(TControl Panel, TMouseButton Button);
    // The panel of the last such press.
    TControl DragPanel() const { return DragPanel_; }

    // The host's ClipCursor: Rect in screen coordinates, or null to free the
    // pointer. The confinement is kept relative to the form, which may move
    // while an error box is up.
    void ClipCursor(const TRect* Rect);

    // Whether a mouse event at At (on the screen) is a move the user did not
    // make: the one confining again after a box caused, until another event
    // comes, or the move whose handler raised the box, handed over again by a
    // toolkit once the box has gone. Turning on either would only raise the
    // same error again.
    bool IsUnmadeMove(bool IsMove, TPoint At, uint64_t Time);

    // Runs FormDestroy once, with the pointer freed; no handler runs after it.
    void FormDestroy();
    // No handler runs any more, nor FormDestroy: for a form whose FormCreate never ran.
    void Abandon() { Destroyed_ = true; }
    bool FormDestroyed() const { return Destroyed_; }

private:
    // An error that ends the captures for a report is not reported: the
    // report under way is already the answer, so nothing is reported twice.
    void Failed(const char* Message) {
        if (!Cancelling_) Report(Message);
    }
    void EndPanelDrag(std::optional<TPoint> At);
    void ConfineAgain();

    // A mouse event by its place on the screen and its time stamp.
    struct TEventStamp {
        TPoint At;
        uint64_t Time;
    };

    TForm1& Form_;
    TFrontEnd& FrontEnd_;
    TCaptureCancel& Captures_;
    TLowerCase LowerCase_;
    // The error boxes up at once, the last opened last: whether the drag's
    // button was held as each one's handler failed.
    std::vector<bool> OpenBoxes_;
    bool Cancelling_ = false;
    bool Destroyed_ = false;
    // The last confinement asked for, relative to the form's client origin;
    // none once freed.
    std::optional<TRect> LastClip_;
    // Where the restored confinement left the pointer, until it moves on.
    std::optional<TPoint> RestoredAt_;
    // The mouse event being handled, and the one whose handler raised the
    // last report, where the platform stamps its events.
    std::optional<TEventStamp> Handling_, Reported_;
    // The panel and the button of the last press that started a panel drag.
    TControl DragPanel_ = TControl::Panel1;
    std::optional<TMouseButton> DragButton_;
};

}  // namespace rotate3d
