// Wayland: zwp_pointer_constraints_v1.confine_pointer on the window's
// wl_surface, with a region equal to the rectangle, lifetime oneshot.
// Qt 6.4 has no public accessor for its wl_surface and wl_pointer; its
// platform native interface hands them out by name.
#include <cstring>

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "CursorClipBackend.h"
#include "pointer-constraints-unstable-v1-client-protocol.h"

namespace rotate3d {

namespace {

class TWaylandCursorClip final : public TCursorClipBackend {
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
        auto* Surface = static_cast<wl_surface*>(Native_.nativeResourceForWindow("surface", Handle));
        wl_pointer* Pointer = PointerOfSeat();
        if (!Surface || !Pointer) return;

        // Screen rectangle to surface-local coordinates: the surface starts at
        // the decoration Qt draws itself, where it does.
        const QPoint Origin = Window_.mapFromGlobal(QPoint(Rect.Left, Rect.Top));
        const QMargins Frame = Handle->frameMargins();
        const int64_t Width = static_cast<int64_t>(Rect.Right) - Rect.Left;
        const int64_t Height = static_cast<int64_t>(Rect.Bottom) - Rect.Top;
        if (Width <= 0 || Height <= 0 || Width > INT32_MAX || Height > INT32_MAX) return;

        wl_region* Region = wl_compositor_create_region(Compositor_);
        wl_region_add(Region, Origin.x() + Frame.left(), Origin.y() + Frame.top(), static_cast<int32_t>(Width),
                      static_cast<int32_t>(Height));
        Confined_ = zwp_pointer_constraints_v1_confine_pointer(Constraints_, Surface, Pointer, Region,
                                                               ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_ONESHOT);
        wl_region_destroy(Region);
        wl_display_flush(Display_);
    }

    void Release() override {
        // Its confined and unconfined events need no answer; drop them.
        wl_display_dispatch_queue_pending(Display_, Queue_);
        if (!Confined_) return;
        zwp_confined_pointer_v1_destroy(Confined_);
        Confined_ = nullptr;
        wl_display_flush(Display_);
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
