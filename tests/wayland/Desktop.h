// GNOME's Mutter and KDE's KWin, headless, for the Wayland tests: each on a
// private session bus and runtime directory, with input the way a remote
// desktop or a test client gives it (Mutter's RemoteDesktop D-Bus API, KWin's
// fake input protocol) and, on Mutter, pictures of the screen through its
// screen cast (one PipeWire frame, the cursor drawn in). KWin composites with
// QPainter under --virtual and offers no way to read the screen back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QImage>

namespace wayland_test {

enum class TKey { Left, Right, Return, KeypadEnter };

class TDesktop {
public:
    virtual ~TDesktop() = default;

    // Empty once the compositor is up; otherwise why it is not.
    virtual const std::string& Error() const = 0;
    // Environment for a Wayland client of this compositor.
    virtual std::vector<std::string> ClientEnvironment() const = 0;

    // The pointer to the screen's (X, Y), the left button, a key; false with
    // the reason in Error when the compositor did not take it.
    virtual bool Move(int X, int Y) = 0;
    // Times moves of the pointer by (DX, DY), each as a mouse's, which the
    // compositor confines step by step.
    virtual bool MoveBy(int DX, int DY, int Times) = 0;
    virtual bool Button(bool Down) = 0;
    virtual bool Key(TKey Key, bool Down) = 0;
    // Times presses and releases of Key.
    virtual bool Press(TKey Which, int Times) {
        for (int I = 0; I < Times; ++I)
            if (!Key(Which, true) || !Key(Which, false)) return false;
        return true;
    }

    // Whether Screenshot can give pixels.
    virtual bool HasPixels() const = 0;
    // The whole screen; null on failure, with the reason in Error.
    virtual QImage Screenshot(const std::string& Path, std::string* Error) = 0;
};

// Each starts its compositor logging to Dir; check Error() after.
std::unique_ptr<TDesktop> StartMutter(const std::string& Dir);
std::unique_ptr<TDesktop> StartKwin(const std::string& Dir);

}  // namespace wayland_test
