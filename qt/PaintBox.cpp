#include "PaintBox.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace rotate3d {

// Qt would copy the whole area into its backing store, wait for the server
// before every paint and flush; on X11 the area is a window of its own, which
// Qt paints only when it is exposed, and the back buffer lives in shared
// memory that the server reads what changed from.
struct TPaintBox::TShmOutput {
    xcb_connection_t* C;
    xcb_window_t Window;
    xcb_shm_seg_t Segment = 0;
    xcb_gcontext_t Gc = 0;

    ~TShmOutput() {
        if (Gc) xcb_free_gc(C, Gc);
        if (Segment) xcb_shm_detach(C, Segment);
        xcb_flush(C);
    }
};

namespace {

// What shmat returns when it fails.
void* const Failed = reinterpret_cast<void*>(-1);  // NOLINT(performance-no-int-to-ptr): shmat's own value

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
TReply<T> Reply(T* R) {
    return TReply<T>(R, &std::free);
}

// Whether the window's pixels are laid out as QImage::Format_RGB32's on this
// machine: 32-bit words of 0x00RRGGBB in its byte order.
bool TakesRgb32(xcb_connection_t* C, xcb_window_t Window) {
    const xcb_setup_t* Setup = xcb_get_setup(C);
    const uint8_t Native = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                         : XCB_IMAGE_ORDER_MSB_FIRST;
    const auto Geometry = Reply(xcb_get_geometry_reply(C, xcb_get_geometry(C, Window), nullptr));
    const auto Attributes = Reply(xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, Window), nullptr));
    if (Setup->image_byte_order != Native || !Geometry || !Attributes || Geometry->depth != 24) return false;
    bool Bits32 = false;
    for (auto F = xcb_setup_pixmap_formats_iterator(Setup); F.rem; xcb_format_next(&F))
        if (F.data->depth == 24) Bits32 = F.data->bits_per_pixel == 32;
    for (auto S = xcb_setup_roots_iterator(Setup); S.rem; xcb_screen_next(&S))
        for (auto D = xcb_screen_allowed_depths_iterator(S.data); D.rem; xcb_depth_next(&D))
            for (auto V = xcb_depth_visuals_iterator(D.data); V.rem; xcb_visualtype_next(&V))
                if (V.data->visual_id == Attributes->visual)
                    return Bits32 && V.data->red_mask == 0xFF0000 && V.data->green_mask == 0xFF00 &&
                           V.data->blue_mask == 0xFF;
    return false;
}

}  // namespace

TPaintBox::TPaintBox(QWidget* Parent, std::function<void(QPainter&)> OnPaint)
    : QWidget(Parent), OnPaint_(std::move(OnPaint)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        // The other controls stay Qt's own, drawn in the form's window.
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        setAttribute(Qt::WA_NativeWindow);
    }
}

TPaintBox::~TPaintBox() = default;

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    // On a high-DPI screen each back-buffer pixel becomes a block, never a blur.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    OnPaint_(Painter);
}

QImage TPaintBox::NewBackBuffer(int Width, int Height) {
    Shm_.reset();
    ShmTried_ = false;
    ShmBits_ = nullptr;
    if (testAttribute(Qt::WA_NativeWindow)) {
        // Readable by this user only, and marked for removal at once: it goes
        // with the last process that detaches it (Linux still lets the server
        // attach it), so it cannot outlive both.
        const qsizetype Line = qsizetype{Width} * 4;
        const int Id = shmget(IPC_PRIVATE, static_cast<size_t>(Line) * Height, IPC_CREAT | 0600);
        void* Bits = Id < 0 ? nullptr : shmat(Id, nullptr, 0);
        if (Id >= 0) shmctl(Id, IPC_RMID, nullptr);
        if (Bits == Failed) Bits = nullptr;
        if (Bits) {
            ShmId_ = Id;
            ShmBits_ = static_cast<const uchar*>(Bits);
            const QImageCleanupFunction Detach = [](void* B) { shmdt(B); };
            return QImage(static_cast<uchar*>(Bits), Width, Height, Line, QImage::Format_RGB32, Detach, Bits);
        }
    }
    return QImage(Width, Height, QImage::Format_RGB32);
}

// Null where the server or the window cannot read the back buffer by MIT-SHM.
std::unique_ptr<TPaintBox::TShmOutput> TPaintBox::OpenShm() {
    const auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* C = X11 ? X11->connection() : nullptr;
    // A request of a missing extension would close the connection.
    const xcb_query_extension_reply_t* Extension = C ? xcb_get_extension_data(C, &xcb_shm_id) : nullptr;
    const bool Present = Extension && Extension->present;
    const auto Version = Reply(Present ? xcb_shm_query_version_reply(C, xcb_shm_query_version(C), nullptr) : nullptr);
    const auto Window = static_cast<xcb_window_t>(winId());
    if (!Version || !TakesRgb32(C, Window)) return nullptr;
    auto Output = std::make_unique<TShmOutput>(TShmOutput{C, Window});
    const xcb_shm_seg_t Segment = xcb_generate_id(C);
    if (Reply(xcb_request_check(C, xcb_shm_attach_checked(C, Segment, ShmId_, /*read_only=*/1)))) return nullptr;
    Output->Segment = Segment;
    Output->Gc = xcb_generate_id(C);
    const uint32_t NoExposures = 0;
    xcb_create_gc(C, Output->Gc, Window, XCB_GC_GRAPHICS_EXPOSURES, &NoExposures);
    return Output;
}

bool TPaintBox::SendsStraight(const QImage& Image) {
    // Only the buffer made here, and only at the size the server reads it in.
    const bool Shared = ShmBits_ && Image.constBits() == ShmBits_ && Image.size() == size() &&
                        devicePixelRatio() == 1 && isVisible();
    if (Shared && !ShmTried_) {
        ShmTried_ = true;
        Shm_ = OpenShm();
    }
    return Shared && Shm_;
}

void TPaintBox::Send(const QImage& Image, const QRect& Area) {
    const QRect Part = Area & rect();
    if (!Shm_ || Image.constBits() != ShmBits_ || Part.isEmpty()) return;
    // Within the drawing area, so every coordinate fits 16 bits.
    const auto X = static_cast<int16_t>(Part.left()), Y = static_cast<int16_t>(Part.top());
    xcb_shm_put_image(Shm_->C, Shm_->Window, Shm_->Gc, Image.width(), Image.height(), X, Y, Part.width(), Part.height(),
                      X, Y, 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, Shm_->Segment, 0);
    xcb_flush(Shm_->C);
    // The frame is on its way; the buffer is drawn on again once the server has read it.
    std::free(xcb_get_input_focus_reply(Shm_->C, xcb_get_input_focus(Shm_->C), nullptr));
}

void TPaintBox::RepaintPart(const QRect& Changed) {
    // In Qt's pixels, which are larger than the device's where Qt scales.
    const qreal Ratio = devicePixelRatio();
    repaint(QRectF(QPointF(Changed.topLeft()) / Ratio, QSizeF(Changed.size()) / Ratio).toAlignedRect() & rect());
}

}  // namespace rotate3d
