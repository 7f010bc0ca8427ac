#include "ButtonWatch.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "FormEdge.h"

namespace rotate3d {

namespace {

// The X server's numbers for the three buttons, 0 for any other.
int XButtonOf(int Button) {
    switch (Button) {
        case Qt::LeftButton: return 1;
        case Qt::MiddleButton: return 2;
        case Qt::RightButton: return 3;
        default: return 0;
    }
}

// The button releases the X server sends, seen before Qt drops those that
// are for a window a modal box blocks. The server's pixels are the device's.
class TX11ButtonWatch final : public TButtonWatch, private QAbstractNativeEventFilter {
public:
    TX11ButtonWatch(xcb_connection_t* Connection, QWidget& Window) : C_(Connection), Window_(Window) {
        const xcb_query_extension_reply_t* Input = xcb_get_extension_data(C_, &xcb_input_id);
        if (Input && Input->present) InputOpcode_ = Input->major_opcode;
    }
    ~TX11ButtonWatch() override { End(); }
    TX11ButtonWatch(const TX11ButtonWatch&) = delete;
    TX11ButtonWatch& operator=(const TX11ButtonWatch&) = delete;

    void Begin() override {
        Seen_ = {};
        if (!Watching_) qApp->installNativeEventFilter(this);
        Watching_ = true;
    }

    void End() override {
        if (Watching_) qApp->removeNativeEventFilter(this);
        Watching_ = false;
    }

    // The X server knows the buttons held now; Qt only counts the events it was handed.
    TButtonAfterBox After(int Button) const override {
        const int XButton = XButtonOf(Button);
        QWindow* Handle = Window_.windowHandle();
        if (!XButton || !Handle) return {(QGuiApplication::mouseButtons() & Button) != 0, std::nullopt};
        xcb_query_pointer_reply_t* Pointer = xcb_query_pointer_reply(
            C_, xcb_query_pointer(C_, static_cast<xcb_window_t>(Handle->winId())), nullptr);
        const bool Held = !Pointer || (Pointer->mask & (XCB_BUTTON_MASK_1 << (XButton - 1)));
        std::free(Pointer);
        return {Held, Held ? std::nullopt : Seen_[static_cast<size_t>(XButton - 1)]};
    }

private:
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
        if (Type != "xcb_generic_event_t") return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        const uint8_t Kind = Event->response_type & 0x7F;
        if (Kind == XCB_BUTTON_RELEASE) {
            const auto* R = reinterpret_cast<const xcb_button_release_event_t*>(Event);
            Note(R->detail, R->root_x, R->root_y);
        } else if (Kind == XCB_GE_GENERIC && InputOpcode_) {
            const auto* G = reinterpret_cast<const xcb_ge_generic_event_t*>(Event);
            if (G->extension == *InputOpcode_ && G->event_type == XCB_INPUT_BUTTON_RELEASE) {
                const auto* R = reinterpret_cast<const xcb_input_button_release_event_t*>(Event);
                Note(R->detail, R->root_x / 65536.0, R->root_y / 65536.0);  // 16.16 fixed point
            }
        }
        return false;
    }

    // The first release ends the drag; a later one is a click, on OK perhaps.
    void Note(uint32_t Button, double X, double Y) {
        if (Button < 1 || Button > Seen_.size() || Seen_[Button - 1]) return;
        Seen_[Button - 1] = TPoint{static_cast<int32_t>(std::floor(X)), static_cast<int32_t>(std::floor(Y))};
    }

    xcb_connection_t* C_;
    QWidget& Window_;
    std::optional<uint8_t> InputOpcode_;
    bool Watching_ = false;
    std::array<std::optional<TPoint>, 3> Seen_;
};

}  // namespace

std::unique_ptr<TButtonWatch> MakeX11ButtonWatch(QWidget& Window) {
    if (auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* Connection = X11->connection())
            return std::make_unique<TX11ButtonWatch>(Connection, Window);
    return nullptr;
}

}  // namespace rotate3d
