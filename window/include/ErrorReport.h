// The error report's order of steps, apart from the toolkit that shows the
// box, so both front ends and the window logic's random runs share one
// sequence: the capture ends (a drag on the drawing area gets its release at
// (-1, -1)), the pointer is freed so it can reach OK, the modal box, and after
// it a panel drag that goes on is confined again.
#pragma once

#include <exception>
#include <string>

#include "Application.h"
#include "Form1.h"

namespace rotate3d {

// What the report asks of the front end.
class TErrorReportPlatform {
public:
    virtual ~TErrorReportPlatform() = default;

    // Captures the handlers know nothing of (the slider's own press, whose
    // repeat would go on paging behind the box).
    virtual void CancelOtherCaptures() = 0;
    // Lifts the confinement: a pointer trapped in a panel could not reach OK.
    virtual void FreeCursor() = 0;
    // The modal stop box with Text and an OK button; returns after OK.
    virtual void ShowErrorBox(const std::string& Text) = 0;
    // Confines the pointer again as the panel drag last asked.
    virtual void ConfineAgain() = 0;
};

// TRouter has CancelCapture(), as TMouseRouter.
template <class TRouter>
class TErrorReport {
public:
    TErrorReport(TRouter& Router, const TForm1& Form, TErrorReportPlatform& Platform)
        : Router_(Router), Form_(Form), Platform_(Platform) {}

    void Report(const char* Message) {
        // The release at (-1, -1) has no geometry and cannot fail; should it
        // ever, this report is already the answer, so nothing is reported twice.
        try {
            Router_.CancelCapture();
        } catch (const std::exception&) {
        }
        Platform_.CancelOtherCaptures();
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
        if (Form_.Rotating()) Platform_.ConfineAgain();
    }

private:
    TRouter& Router_;
    const TForm1& Form_;
    TErrorReportPlatform& Platform_;
    int Depth_ = 0;  // error boxes up at once
};

}  // namespace rotate3d
