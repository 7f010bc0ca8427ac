// What a session's steps need of the display server the program runs on:
// real input and the screen's pixels. The X server gives them through XTest,
// each Wayland compositor of the Wayland tests its own way.
#pragma once

#include <string>

#include "Harness.h"

namespace e2e {

class TDisplayServer {
public:
    virtual ~TDisplayServer() = default;

    // Why the last call that failed did.
    virtual const std::string& Error() const = 0;

    // The pointer to the screen's (X, Y); false when the server did not take it.
    virtual bool Move(int X, int Y) = 0;
    // Times moves of the pointer by (DX, DY), each as a mouse's, which a
    // confinement stops step by step.
    virtual bool MoveBy(int DX, int DY, int Times) = 0;
    // Button 1 is the left one, 3 the right one.
    virtual bool Button(int Button, bool Down) = 0;
    // Times presses and releases of a key named as X names its keysym
    // ("Right", "Return", "KP_Enter").
    virtual bool Keys(const std::string& Key, int Times) = 0;

    // Whether an absolute move out of a confinement stops at its edge, as a
    // relative one does; KWin keeps the old x or y, or lets it go.
    virtual bool ConfinesAbsoluteMoves() const { return true; }
    // Whether MoveBy moves at all.
    virtual bool HasRelativeMoves() const { return true; }

    // Whether Screenshot can give pixels.
    virtual bool HasPixels() const { return true; }
    // The screen rectangle (X, Y, W, H), saved to Path; invalid, with the
    // reason in Error, when it cannot be taken.
    virtual TShot Screenshot(const std::string& Path, int X, int Y, int W, int H, std::string* Error) = 0;
};

}  // namespace e2e
