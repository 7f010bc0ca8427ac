// A window closed or hidden on Wayland only once no frame callback of its
// surface is outstanding.
//
// Qt 6.4.2's Wayland plugin destroys a window's frame callback from two
// threads without a lock when the window goes while the compositor has yet to
// answer its last frame: the main thread as the window is reset, and the
// frame-event thread as the answer comes. Now and then both do, and
// libwayland aborts (proxy->refcount > 0). Qt 6.4.3 and 6.5.0 take the lock;
// there, and off Wayland, the window goes at once.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;
class QWindow;

namespace rotate3d {

class THideAfterFrame final : public QObject {
public:
    // Hide closes or hides Window once it may go. Every close of Window's
    // window, the compositor's too, waits for it.
    THideAfterFrame(QWidget& Window, std::function<void()> Hide);

    // Whether a hiding of Window must wait; if so Hide is called later, and a
    // request while one waits is dropped. Called from within Hide, it lets the
    // hiding through.
    bool Defer();

    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Finish();

    QWidget& Window_;
    std::function<void()> Hide_;
    QPointer<QWindow> Handle_;  // Window's window, once it has one
    QTimer Fallback_;
    bool Waiting_ = false;
    bool Hiding_ = false;
};

}  // namespace rotate3d
