/*
 * Confines the pointer to a screen rectangle until it is released. TCursorClip picks a backend
 * once, X11 first and Wayland if that gives none, then passes Confine and Release on to it. The
 * X11 backend converts the rectangle to the top-level window's native pixels, lays an invisible
 * child window there and grabs the pointer confined to it. The grab and the child window are its
 * state, and Release gives up both.
 */
#include "CursorClip.h"
#include "CursorClipBackend.h"
#include "DevicePixels.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace rotate3d {

// Said belongs to the caller; the callers here pass a function's static, so a message appears once
// per process, not once per object.
void SayOnce(bool& Said, const char* Line) {
    if (Said) return;
    Said = true;
    std::fprintf(stderr, "rotate3d: %s\n", Line);
}

namespace {

// X11: an active pointer grab confined to an input-only child window that
// covers the rectangle exactly. Qt holds an XInput2 grab from the press that
// runs the request, which makes a core grab fail with AlreadyGrabbed, so that
// one is dropped first; Qt still receives the moves and the release.
class TX11CursorClip final : public TCursorClipBackend {
public:
    TX11CursorClip(xcb_connection_t* Connection, QWidget& Window, std::function<qreal()> Ratio)
        : C_(Connection), Window_(Window), Ratio_(std::move(Ratio)) {}
    ~TX11CursorClip() override { Release(); }

    // Starting with Release keeps at most one area window and one grab. Each early return below
    // therefore leaves the pointer free.
    void Confine(const TRect& Rect) override {
        Release();
        QWindow* Handle = Window_.windowHandle();
        if (!Handle || !Window_.isVisible()) return;
        const xcb_window_t TopLevel = static_cast<xcb_window_t>(Handle->winId());

        // Screen rectangle to the top-level's native pixels, edge by edge as Qt
        // draws the controls there.
        const QPoint Origin = Window_.mapFromGlobal(QPoint(Rect.Left, Rect.Top));
        // The edges are subtracted in 64 bits so that a wide span cannot overflow before the range
        // check.
        const int64_t LogicalWidth = int64_t{Rect.Right} - Rect.Left, LogicalHeight = int64_t{Rect.Bottom} - Rect.Top;
        if (LogicalWidth <= 0 || LogicalHeight <= 0 || LogicalWidth > 0xFFFF || LogicalHeight > 0xFFFF) return;
        const TBounds Native = Device(
            QRect(Origin, QSize(static_cast<int>(LogicalWidth), static_cast<int>(LogicalHeight))), Ratio_());
        // X11 carries window sizes in 16 unsigned bits and positions in 16 signed ones. Unchecked,
        // the casts below would wrap: a width of 65537 would become 1.
        if (Native.Width <= 0 || Native.Height <= 0 || Native.Width > 0xFFFF || Native.Height > 0xFFFF ||
            Native.Left < INT16_MIN || Native.Left > INT16_MAX || Native.Top < INT16_MIN || Native.Top > INT16_MAX)
            return;

        Area_ = xcb_generate_id(C_);
        xcb_create_window(C_, 0, Area_, TopLevel, static_cast<int16_t>(Native.Left), static_cast<int16_t>(Native.Top),
                          static_cast<uint16_t>(Native.Width), static_cast<uint16_t>(Native.Height), 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // The area must be mapped before the grab, as the server refuses to confine the pointer to
        // a window that is not viewable.
        xcb_map_window(C_, Area_);

        if (HasXInput()) xcb_input_xi_ungrab_device(C_, XCB_CURRENT_TIME, ClientPointer());

        const uint16_t Mask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                              XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
        // The 1 is owner_events: events for this client's own windows still go to them as usual,
        // and others are reported to TopLevel if Mask selects them.
        const xcb_grab_pointer_cookie_t Cookie = xcb_grab_pointer(
            C_, 1, TopLevel, Mask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, Area_, XCB_NONE, XCB_CURRENT_TIME);
        // Waits for the server's answer; a null reply, meaning an error, counts as a refusal.
        xcb_grab_pointer_reply_t* Reply = xcb_grab_pointer_reply(C_, Cookie, nullptr);
        Grabbed_ = Reply && Reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(Reply);
        if (!Grabbed_) {
            static bool Said = false;
            SayOnce(Said, "the pointer could not be confined (the grab was refused)");
        }
        xcb_flush(C_);
    }

    // Can be called repeatedly or with nothing held. Area_ is tested apart from Grabbed_ because a
    // refused grab leaves the window behind.
    void Release() override {
        if (Grabbed_) xcb_ungrab_pointer(C_, XCB_CURRENT_TIME);
        if (Area_ != XCB_NONE) xcb_destroy_window(C_, Area_);
        if (Grabbed_ || Area_ != XCB_NONE) xcb_flush(C_);
        Grabbed_ = false;
        Area_ = XCB_NONE;
    }

private:
    // Without the extension Qt grabs with core requests, and so do we.
    bool HasXInput() {
        const xcb_query_extension_reply_t* Extension = xcb_get_extension_data(C_, &xcb_input_id);
        return Extension && Extension->present;
    }

    // The master pointer this client's core requests act on.
    xcb_input_device_id_t ClientPointer() {
        // 0 means not asked yet. The answer, or the fallback 2, is kept for the object's life, so
        // the round trip happens once.
        if (!DeviceId_) {
            DeviceId_ = 2;  // the X server's first master pointer
            xcb_input_xi_get_client_pointer_reply_t* Reply = xcb_input_xi_get_client_pointer_reply(
                C_, xcb_input_xi_get_client_pointer(C_, XCB_NONE), nullptr);
            if (Reply && Reply->deviceid) DeviceId_ = Reply->deviceid;
            std::free(Reply);
        }
        return DeviceId_;
    }

    xcb_connection_t* C_;
    QWidget& Window_;
    // Called anew at each Confine, so a changed ratio takes effect with the next one.
    std::function<qreal()> Ratio_;
    xcb_window_t Area_ = XCB_NONE;
    bool Grabbed_ = false;
    xcb_input_device_id_t DeviceId_ = 0;
};

}  // namespace

std::unique_ptr<TCursorClipBackend> MakeX11CursorClip(QWidget& Window, std::function<qreal()> Ratio) {
    if (auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* Connection = X11->connection())
            return std::make_unique<TX11CursorClip>(Connection, Window, std::move(Ratio));
    return nullptr;
}

TCursorClip::TCursorClip(QWidget& Window, std::function<qreal()> Ratio) {
    Backend_ = MakeX11CursorClip(Window, std::move(Ratio));
    if (!Backend_) Backend_ = MakeWaylandCursorClip(Window);
}

TCursorClip::~TCursorClip() = default;

// Current_ records the rectangle asked for, even where there is no backend or the backend could
// not confine the pointer.
void TCursorClip::Confine(const TRect& Rect) {
    Current_ = Rect;
    if (Backend_) {
        Backend_->Confine(Rect);
    } else {
        static bool Said = false;
        SayOnce(Said, "this platform has no pointer confinement; the pointer stays free during a panel drag");
    }
}

void TCursorClip::Release() {
    Current_.reset();
    if (Backend_) Backend_->Release();
}

}  // namespace rotate3d
