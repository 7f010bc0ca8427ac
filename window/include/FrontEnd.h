// What the form core asks of a front end: the window system's services, each
// named for what it does. Everything is in device pixels, on the screen too,
// so one pixel of the back buffer is one of the screen's.
#pragma once

#include <optional>
#include <string>

#include "MouseButton.h"
#include "WindowServices.h"

namespace rotate3d {

// What became of the button that started a panel drag while the box was up.
struct TButtonAfterBox {
    bool Held = true;
    // Where it was let go, on the screen, where the platform saw it.
    std::optional<TPoint> ReleasedAt;
};

class TFrontEnd : public TWindowServices {
public:
    // The form's client origin on the screen.
    virtual TPoint FormOrigin() const = 0;

    // Asks for the pointer to be kept in Rect (on the screen, Right and
    // Bottom excluded). The window system may take it late or not at all.
    virtual void ConfinePointer(const TRect& Rect) = 0;
    // Lifts the confinement.
    virtual void FreePointer() = 0;
    // Where the pointer is on the screen, or where the platform last heard it
    // was; none where it cannot tell.
    virtual std::optional<TPoint> PointerPosition() const = 0;
    // Whether Button was held as of the event being handled, which the box
    // has not yet seen go up ...
    virtual bool ButtonHeld(TMouseButton Button) const = 0;
    // ... and what became of it while the box was up, asked once it has gone.
    virtual TButtonAfterBox ButtonAfterBox(TMouseButton Button) const = 0;
    // The window system's own capture of the form's mouse, where it has one
    // that the router's should follow (Windows' SetCapture).
    virtual void HoldMouseCapture(bool /*Hold*/) {}
    // Ends the toolkit's own captures, such as the slider's press, whose
    // repeat would go on paging behind the box.
    virtual void EndToolkitCaptures() {}

    // The modal stop box with Title, Text and an OK button; returns after OK,
    // or at once where ErrorBoxWaits says not, and then the front end tells
    // the core when it is answered (TFormDriver::ErrorBoxAnswered).
    virtual void ShowErrorBox(const std::string& Title, const std::string& Text) = 0;
    virtual bool ErrorBoxWaits() const { return true; }

    // Before each handler: what the handlers compute with, where a toolkit
    // may have changed it.
    virtual void PrepareHandler() {}

    // The drawing area's description for screen readers, which tells the
    // picture: given once the form is made, then each time it has changed
    // after a press, a release, a key, the slider or a box answered.
    virtual void DescribePicture(const std::string& Description) = 0;
};

}  // namespace rotate3d
