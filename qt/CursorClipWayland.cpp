// Wayland: zwp_pointer_constraints_v1.confine_pointer on the window's
// wl_surface, with a region equal to the rectangle, lifetime oneshot.
// Qt 6.4 has no public accessor for its wl_surface and wl_pointer; its
// platform native interface hands them out by name.
//
// A compositor may take a request up late or never. KWin leaves one asked
// for while the pointer is outside the rectangle as it is, and looks at it
// again only when the pointer's focus or the active window changes, never on
// a move; Mutter leaves one made while the window is not yet active (right
// after an error box). So the confinement's own events are heard, and where
// it is not in force by the time the pointer moves inside the rectangle it is
// asked for again; one that is still not in force a second later, or that
// the compositor ends before the drag does, is said once.
#include <chrono>
#include <cstring>

#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "CursorClipBackend.h"
#include "SurfaceRegion.h"
#include "pointer-constraints-unstable-v1-client-protocol.h"

namespace rotate3d {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a request may stay unanswered with the pointer inside before it is
// made again, and before the compositor is taken to have refused it.
constexpr Clock::duration AskAgainAfter = 150ms;
constexpr Clock::duration RefusedAfter = 1s;

class TWaylandCursorClip final : public QObject, public TCursorClipBackend {
public:
    TWaylandCursorClip(QPlatformNativeInterface& Native, wl_display* Connection, QWidget& Window)
        : Native_(Native), Display_(Connection), Window_(Window) {
        // The globals are bound on a queue of our own, so that waiting for
        // them dispatches nothing of Qt's.
        Queue_ = wl_display_create_queue(Display_);
        auto* Wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(Display_));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(Wrapper), Queue_);
        Registry_ = wl_display_get_registry(Wrapper);
        wl_proxy_wrapper_destroy(Wrapper);
        static const wl_registry_listener Listener{&TWaylandCursorClip::Global, &TWaylandCursorClip::GlobalRemove};
        wl_registry_add_listener(Registry_, &Listener, this);
        wl_display_roundtrip_queue(Display_, Queue_);
        // Qt reads the connection and dispatches only its own queues; what
        // it read for ours is dispatched before the event loop waits again,
        // so the compositor's answer is heard when it comes, not at the next
        // move. A read of our own would deadlock against Qt's reader, whose
        // prepared read only this thread completes.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { wl_display_dispatch_queue_pending(Display_, Queue_); });
        if (!Constraints_) {
            static bool Said = false;
            SayOnce(Said,
                    "the Wayland compositor has no pointer confinement (zwp_pointer_constraints_v1); the pointer stays "
                    "free during a panel drag");
        }
    }

    ~TWaylandCursorClip() override {
        Release();
        if (OwnPointer_) wl_pointer_destroy(OwnPointer_);
        if (Constraints_) zwp_pointer_constraints_v1_destroy(Constraints_);
        if (Compositor_) wl_compositor_destroy(Compositor_);
        wl_registry_destroy(Registry_);
        wl_display_flush(Display_);
        wl_event_queue_destroy(Queue_);
    }

    void Confine(const TRect& Rect) override {
        Release();
        if (!Constraints_ || !Compositor_) return;
        QWindow* Handle = Window_.windowHandle();
        if (!Handle || !Window_.isVisible()) return;
        Surface_ = static_cast<wl_surface*>(Native_.nativeResourceForWindow("surface", Handle));
        Pointer_ = PointerOfSeat();
        if (!Surface_ || !Pointer_) return;

        const QPoint Origin = Window_.mapFromGlobal(QPoint(Rect.Left, Rect.Top));
        // Qt's own scale only, not the device pixel ratio: the output's scale
        // lies between the surface and the device, and is the compositor's.
        const std::optional<TSurfaceRegion> Region = SurfaceRegion(Rect, Origin, Handle->frameMargins(),
                                                                   QHighDpiScaling::factor(Handle));
        if (!Region) return;
        Region_ = *Region;
        Inside_ = QRectF(Origin, QSizeF(static_cast<qreal>(int64_t{Rect.Right} - Rect.Left),
                                        static_cast<qreal>(int64_t{Rect.Bottom} - Rect.Top)));
        Watched_ = Handle;
        Watched_->installEventFilter(this);
        FirstInside_.reset();
        GaveUp_ = false;
        Request();
    }

    void Release() override {
        if (Watched_) Watched_->removeEventFilter(this);
        Watched_ = nullptr;
        // Events still queued for it are dropped with it.
        if (Confined_) {
            zwp_confined_pointer_v1_destroy(Confined_);
            wl_display_flush(Display_);
        }
        Confined_ = nullptr;
        Active_ = false;
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == Watched_ && Event->type() == QEvent::MouseMove)
            PointerMoved(static_cast<QMouseEvent*>(Event)->position());
        return false;
    }

private:
    static void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t) {
        auto* Self = static_cast<TWaylandCursorClip*>(Data);
        if (std::strcmp(Interface, zwp_pointer_constraints_v1_interface.name) == 0 && !Self->Constraints_) {
            Self->Constraints_ = static_cast<zwp_pointer_constraints_v1*>(
                wl_registry_bind(Registry, Name, &zwp_pointer_constraints_v1_interface, 1));
        } else if (std::strcmp(Interface, wl_compositor_interface.name) == 0 && !Self->Compositor_) {
            Self->Compositor_ = static_cast<wl_compositor*>(
                wl_registry_bind(Registry, Name, &wl_compositor_interface, 1));
        }
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    // (Re)makes the confinement of Region_; nothing in force until the compositor says so.
    void Request() {
        if (Confined_) zwp_confined_pointer_v1_destroy(Confined_);
        wl_region* Region = wl_compositor_create_region(Compositor_);
        wl_region_add(Region, Region_.X, Region_.Y, Region_.Width, Region_.Height);
        Confined_ = zwp_pointer_constraints_v1_confine_pointer(Constraints_, Surface_, Pointer_, Region,
                                                               ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_ONESHOT);
        wl_region_destroy(Region);
        static const zwp_confined_pointer_v1_listener Listener{&TWaylandCursorClip::Confined,
                                                               &TWaylandCursorClip::Unconfined};
        zwp_confined_pointer_v1_add_listener(Confined_, &Listener, this);
        Active_ = false;
        RequestedAt_ = Clock::now();
        wl_display_flush(Display_);
    }

    // A move over the window during the drag, At in the window's own pixels.
    void PointerMoved(QPointF At) {
        wl_display_dispatch_queue_pending(Display_, Queue_);
        if (!Confined_ || Active_ || GaveUp_) return;
        if (At.x() < Inside_.left() || At.x() >= Inside_.right() || At.y() < Inside_.top() ||
            At.y() >= Inside_.bottom())
            return;
        const Clock::time_point Now = Clock::now();
        if (!FirstInside_) FirstInside_ = Now;
        if (Now - *FirstInside_ >= RefusedAfter) {
            Refused();
        } else if (Now - RequestedAt_ >= AskAgainAfter) {
            Request();
        }
    }

    void Refused() {
        GaveUp_ = true;
        static bool Said = false;
        SayOnce(Said, "the Wayland compositor did not confine the pointer; it stays free during a panel drag");
    }

    static void Confined(void* Data, zwp_confined_pointer_v1* Which) {
        auto* Self = static_cast<TWaylandCursorClip*>(Data);
        if (Which == Self->Confined_) Self->Active_ = true;
    }
    // A oneshot confinement ended by the compositor is over for good.
    static void Unconfined(void* Data, zwp_confined_pointer_v1* Which) {
        auto* Self = static_cast<TWaylandCursorClip*>(Data);
        if (Which != Self->Confined_) return;
        Self->Active_ = false;
        Self->Refused();
    }

    // Qt's wl_pointer of its default seat; where it does not hand that out,
    // one of our own on the same seat, which the compositor treats alike.
    wl_pointer* PointerOfSeat() {
        if (auto* Pointer = static_cast<wl_pointer*>(Native_.nativeResourceForIntegration("wl_pointer")))
            return Pointer;
        if (!OwnPointer_) {
            auto* Seat = static_cast<wl_seat*>(Native_.nativeResourceForIntegration("wl_seat"));
            if (!Seat) return nullptr;
            auto* Wrapper = static_cast<wl_seat*>(wl_proxy_create_wrapper(Seat));
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(Wrapper), Queue_);
            OwnPointer_ = wl_seat_get_pointer(Wrapper);
            wl_proxy_wrapper_destroy(Wrapper);
        }
        return OwnPointer_;
    }

    QPlatformNativeInterface& Native_;
    wl_display* Display_;
    QWidget& Window_;
    wl_event_queue* Queue_ = nullptr;
    wl_registry* Registry_ = nullptr;
    wl_compositor* Compositor_ = nullptr;
    zwp_pointer_constraints_v1* Constraints_ = nullptr;
    wl_pointer* OwnPointer_ = nullptr;
    zwp_confined_pointer_v1* Confined_ = nullptr;
    // The confinement asked for last: where, on what, and how it stands.
    wl_surface* Surface_ = nullptr;
    wl_pointer* Pointer_ = nullptr;
    TSurfaceRegion Region_;
    QRectF Inside_;  // the rectangle in the window's own pixels
    QWindow* Watched_ = nullptr;
    bool Active_ = false;
    bool GaveUp_ = false;
    Clock::time_point RequestedAt_;
    std::optional<Clock::time_point> FirstInside_;
};

}  // namespace

std::unique_ptr<TCursorClipBackend> MakeWaylandCursorClip(QWidget& Window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    QPlatformNativeInterface* Native = QGuiApplication::platformNativeInterface();
    if (!Native) return nullptr;
    auto* Connection = static_cast<wl_display*>(Native->nativeResourceForIntegration("wl_display"));
    if (!Connection) return nullptr;
    return std::make_unique<TWaylandCursorClip>(*Native, Connection, Window);
}

}  // namespace rotate3d
