// The edge between a front end and TForm1: every call into a handler goes
// through it, and an error that leaves a handler goes to the error report,
// whose order of steps is the same on every toolkit: the capture ends (a drag
// on the drawing area gets its release at (-1, -1)), the pointer is freed so
// it can reach OK, the modal box, and after it a panel drag that goes on is
// confined again.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "Application.h"
#include "Canvas.h"
#include "Form1.h"

namespace rotate3d {

// What the report asks of the front end.
class TErrorReportPlatform {
public:
    virtual ~TErrorReportPlatform() = default;

    // Captures the handlers know nothing of (the slider's own press, whose
    // repeat would go on paging behind the box).
    virtual void CancelOtherCaptures() = 0;
    // Confines the pointer to Rect, in screen coordinates, Right and Bottom excluded.
    virtual void Confine(const TRect& Rect) = 0;
    // Lifts the confinement.
    virtual void FreeCursor() = 0;
    // The modal stop box with Text and an OK button; returns after OK.
    virtual void ShowErrorBox(const std::string& Text) = 0;
    // The form's client origin on the screen.
    virtual TPoint FormOrigin() const = 0;
    // Where the pointer is on the screen, where the platform can tell.
    virtual std::optional<TPoint> PointerPos() const = 0;
};

// TRouter has CancelCapture(), as TMouseRouter.
template <class TRouter>
class TErrorReport {
public:
    TErrorReport(TRouter& Router, TForm1& Form, TErrorReportPlatform& Platform)
        : Router_(Router), Form_(Form), Platform_(Platform) {}

    // Runs a handler. Nothing it throws unwinds into the toolkit, whose
    // event loop cannot take it, and after FormDestroy no handler runs.
    template <class F>
    void Guarded(F&& Handler) {
        if (Destroyed_) return;
        try {
            Handler();
        } catch (const std::exception& Error) {
            Report(Error.what());
        } catch (...) {
            Report("Unexpected error");
        }
    }

    void Report(const char* Message) {
        // The release at (-1, -1) has no geometry and cannot fail; should it
        // ever, this report is already the answer, so nothing is reported twice.
        try {
            Router_.CancelCapture();
        } catch (const std::exception&) {
        }
        Platform_.CancelOtherCaptures();
        // A pointer trapped in a panel could not reach OK.
        Platform_.FreeCursor();

        {
            // Counted down however the box returns.
            struct TOpenBox {
                int& Depth;
                explicit TOpenBox(int& D) : Depth(D) { ++Depth; }
                ~TOpenBox() { --Depth; }
            } Open(Depth_);
            Platform_.ShowErrorBox(ErrorReportText(Message));
        }
        // A box answered while another is still up leaves the pointer free.
        if (Depth_ > 0) return;
        // The panel drag goes on after the error, and so does its confinement.
        if (Form_.Rotating()) ConfineAgain();
    }

    // The host's ClipCursor: Rect in screen coordinates, or null to free the
    // pointer. The confinement is kept relative to the form, which may move
    // while an error box is up.
    void ClipCursor(const TRect* Rect) {
        if (Rect) {
            LastClip_ = Offset(*Rect, Negated(Platform_.FormOrigin()));
            Platform_.Confine(*Rect);
        } else {
            LastClip_.reset();
            Platform_.FreeCursor();
        }
    }

    // Whether a mouse event at At (on the screen) is the move that confining
    // again caused: it is not the user's, and turning on it would only raise
    // the same error again. Any other event ends the watch for it.
    bool IsRestoreMove(bool IsMove, TPoint At) {
        if (!RestoredAt_) return false;
        if (IsMove && At == *RestoredAt_) return true;
        RestoredAt_.reset();
        return false;
    }

    // Runs FormDestroy once, with the pointer freed; no handler runs after it.
    void FormDestroy() {
        if (Destroyed_) return;
        Destroyed_ = true;
        Platform_.FreeCursor();
        Form_.FormDestroy();
    }
    // No handler runs any more, nor FormDestroy: for a form whose FormCreate never ran.
    void Abandon() { Destroyed_ = true; }
    bool FormDestroyed() const { return Destroyed_; }

private:
    static TPoint Negated(TPoint P) { return {-P.X, -P.Y}; }
    static TRect Offset(const TRect& R, TPoint By) {
        return {R.Left + By.X, R.Top + By.Y, R.Right + By.X, R.Bottom + By.Y};
    }

    // Where the drag last asked, relative to where the form is now.
    void ConfineAgain() {
        if (!LastClip_ || Destroyed_) return;
        Platform_.Confine(Offset(*LastClip_, Platform_.FormOrigin()));
        RestoredAt_ = Platform_.PointerPos();
    }

    TRouter& Router_;
    TForm1& Form_;
    TErrorReportPlatform& Platform_;
    int Depth_ = 0;  // error boxes up at once
    bool Destroyed_ = false;
    // The last confinement asked for, relative to the form's client origin;
    // none once freed.
    std::optional<TRect> LastClip_;
    // Where the restored confinement left the pointer, until it moves on.
    std::optional<TPoint> RestoredAt_;
};

}  // namespace rotate3d
