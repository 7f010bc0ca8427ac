#include "HideAfterFrame.h"

#include <utility>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

namespace rotate3d {

namespace {

bool QtRacesOnHide() {
    static const bool Races = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
                              QLibraryInfo::version() < QVersionNumber(6, 4, 3);
    return Races;
}

// A compositor may withhold the answer to a window it does not show; the
// window goes then all the same.
constexpr int FallbackMilliseconds = 250;

}  // namespace

THideAfterFrame::THideAfterFrame(QWidget& Window, std::function<void()> Hide)
    : Window_(Window), Hide_(std::move(Hide)) {
    Fallback_.setSingleShot(true);
    Fallback_.setInterval(FallbackMilliseconds);
    connect(&Fallback_, &QTimer::timeout, this, &THideAfterFrame::Finish);
    if (QtRacesOnHide()) Window_.installEventFilter(this);
}

bool THideAfterFrame::Defer() {
    if (Hiding_ || !QtRacesOnHide() || !Window_.isVisible() || !Handle_) return false;
    if (Waiting_) return true;
    Waiting_ = true;
    // No new frame is asked for; Qt delivers the update request only once
    // the outstanding frame's callback is done and destroyed, or at once if
    // there is none.
    Window_.setUpdatesEnabled(false);
    Handle_->requestUpdate();
    Fallback_.start();
    return true;
}

bool THideAfterFrame::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == &Window_) {
        // A QWindow that closes destroys its surface at once: its close
        // events are taken before it sees them.
        if (Event->type() == QEvent::Show && Window_.windowHandle() != Handle_) {
            if (Handle_) Handle_->removeEventFilter(this);
            Handle_ = Window_.windowHandle();
            if (Handle_) Handle_->installEventFilter(this);
        }
        return false;
    }
    if (Watched != Handle_) return false;
    if (Event->type() == QEvent::Close && Defer()) {
        Event->ignore();
        return true;
    }
    if (Event->type() == QEvent::UpdateRequest && Waiting_) {
        Finish();
        return true;  // nothing more is drawn on a window about to go
    }
    return false;
}

void THideAfterFrame::Finish() {
    if (!Waiting_) return;
    Fallback_.stop();
    Waiting_ = false;
    Hiding_ = true;
    Hide_();
    Hiding_ = false;
    Window_.setUpdatesEnabled(true);
}

}  // namespace rotate3d
