// What the mouse buttons did while a modal box was up: the window hears none
// of it, as Qt drops the events for a window the box blocks.
#pragma once

#include <memory>

class QWidget;

namespace rotate3d {

struct TButtonAfterBox;

class TButtonWatch {
public:
    virtual ~TButtonWatch() = default;
    // From now until End, notes where each button first goes up, whatever
    // window it is for.
    virtual void Begin() = 0;
    virtual void End() = 0;
    // Button a Qt::MouseButton: whether it is held now and, if not, where it
    // first went up during the last watch, on the screen in device pixels.
    virtual TButtonAfterBox After(int Button) const = 0;
};

// Null unless Qt runs on X11. Window: the top-level window whose pointer is asked about.
std::unique_ptr<TButtonWatch> MakeX11ButtonWatch(QWidget& Window);

}  // namespace rotate3d
