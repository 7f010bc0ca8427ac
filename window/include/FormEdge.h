// The edge between a front end and TForm1. Every call from a front end into a
// handler goes through it, and an error that leaves a handler goes to the
// error report, whose steps are the same on every toolkit: every capture
// ends (a drag on the drawing area gets its release at (-1, -1)), the
// pointer is freed so it can reach OK, the modal box, and after it a panel
// drag that goes on is confined again; one whose button was let go while the
// box was up ends where a confined pointer would have stopped. It also keeps
// the confinement, drops the move that confining again causes and runs the
// destroy sequence.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "Application.h"
#include "Canvas.h"
#include "Form1.h"

namespace rotate3d {

// What became of the button that started a panel drag while the box was up.
struct TButtonAfterBox {
    bool Held = true;
    // Where it was let go, on the screen, where the platform saw it.
    std::optional<TPoint> ReleasedAt;
};

// Where a pointer confined to Area (on the screen, Right and Bottom excluded)
// stops on its way to At, in Area's own pixels.
TPoint ConfinedPoint(const TRect& Area, TPoint At);

// What the edge asks of the front end.
class TFormEdgePlatform {
public:
    virtual ~TFormEdgePlatform() = default;

    // Ends every mouse capture, the form's (through the router, so that a drag
    // on the drawing area gets its release) and the toolkit's own (the
    // slider's press, whose repeat would go on paging behind the box).
    virtual void CancelCaptures() = 0;
    // Confines the pointer to Rect, in screen coordinates, Right and Bottom excluded.
    virtual void Confine(const TRect& Rect) = 0;
    // Lifts the confinement.
    virtual void FreeCursor() = 0;
    // The modal stop box with Title, Text and an OK button; returns after OK.
    virtual void ShowErrorBox(const std::string& Title, const std::string& Text) = 0;
    // The form's client origin on the screen.
    virtual TPoint FormOrigin() const = 0;
    // Where the pointer is on the screen, where the platform can tell.
    virtual std::optional<TPoint> PointerPos() const = 0;
    // The button that started the panel drag, by the platform's own name for
    // it (as given to PanelPressed): whether it was held as of the event
    // whose handler failed, which the box has not yet seen go up ...
    virtual bool ButtonHeld(int Button) const = 0;
    // ... and what became of it while the box was up, asked once it has gone.
    virtual TButtonAfterBox ButtonAfterBox(int Button) const = 0;
    // Before each handler: what the handlers compute with, where a toolkit
    // may have changed it.
    virtual void PrepareHandler() {}
};

class TFormEdge {
public:
    // The error box's title is the application title of ExecutablePath,
    // lowered by the front end's LowerCase.
    TFormEdge(TForm1& Form, TFormEdgePlatform& Platform, std::string_view ExecutablePath, TLowerCase LowerCase);

    // Runs a handler. Nothing it throws unwinds into the toolkit, whose
    // event loop cannot take it, and after FormDestroy no handler runs.
    template <class F>
    void Guarded(F&& Handler) {
        if (Destroyed_) return;
        try {
            Platform_.PrepareHandler();
            Handler();
        } catch (const std::exception& Error) {
            Failed(Error.what());
        } catch (...) {
            Failed("Unexpected error");
        }
    }

    // Runs the handlers of one mouse event at At (on the screen), unless it
    // is the move that confining again after a box caused.
    template <class F>
    void MouseEvent(bool IsMove, TPoint At, F&& Handlers) {
        if (IsRestoreMove(IsMove, At)) return;
        Guarded(Handlers);
    }

    // The error report for an error that left a handler.
    void Report(const char* Message);

    // A press that reached a panel's handler, which starts its drag again,
    // with the button by the platform's name for it.
    void PanelPressed(TControl Panel, int Button);

    // The host's ClipCursor: Rect in screen coordinates, or null to free the
    // pointer. The confinement is kept relative to the form, which may move
    // while an error box is up.
    void ClipCursor(const TRect* Rect);

    // Whether a mouse event at At (on the screen) is the move that confining
    // again caused: it is not the user's, and turning on it would only raise
    // the same error again. Any other event ends the watch for it.
    bool IsRestoreMove(bool IsMove, TPoint At);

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

    TForm1& Form_;
    TFormEdgePlatform& Platform_;
    std::string Title_;
    int Depth_ = 0;  // error boxes up at once
    bool Cancelling_ = false;
    bool Destroyed_ = false;
    // The last confinement asked for, relative to the form's client origin;
    // none once freed.
    std::optional<TRect> LastClip_;
    // Where the restored confinement left the pointer, until it moves on.
    std::optional<TPoint> RestoredAt_;
    // The panel and the button of the last press that started a panel drag.
    TControl DragPanel_ = TControl::Panel1;
    std::optional<int> DragButton_;
};

}  // namespace rotate3d
