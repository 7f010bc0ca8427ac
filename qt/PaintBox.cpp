#include "PaintBox.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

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

// A back buffer's memory, mapped from a memory file, unmapped with the image.
struct TMapping {
    void* Bits;
    size_t Size;
};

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

// Whether the server takes memory by a file descriptor (MIT-SHM 1.2) over
// this connection: descriptors pass only over a local socket.
bool TakesShmFd(xcb_connection_t* C) {
    // A request of a missing extension would close the connection.
    const xcb_query_extension_reply_t* Extension = xcb_get_extension_data(C, &xcb_shm_id);
    if (!Extension || !Extension->present) return false;
    const auto Version = Reply(xcb_shm_query_version_reply(C, xcb_shm_query_version(C), nullptr));
    if (!Version || (Version->major_version == 1 && Version->minor_version < 2) || Version->major_version < 1)
        return false;
    sockaddr_storage Address{};
    socklen_t Length = sizeof Address;
    return getsockname(xcb_get_file_descriptor(C), reinterpret_cast<sockaddr*>(&Address), &Length) == 0 &&
           Address.ss_family == AF_UNIX;
}

}  // namespace

TPaintBox::TFd& TPaintBox::TFd::operator=(TFd&& Other) noexcept {
    if (this != &Other) {
        Close();
        Fd_ = Other.Release();
    }
    return *this;
}

int TPaintBox::TFd::Release() { return std::exchange(Fd_, -1); }

void TPaintBox::TFd::Close() {
    if (Fd_ >= 0) ::close(Fd_);
    Fd_ = -1;
}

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
    ShmFd_.Close();
    if (testAttribute(Qt::WA_NativeWindow)) {
        // A memory file, not a segment id: a descriptor names the same memory
        // in the server's IPC namespace as in this one, where an id may name
        // another process's segment. It has no name in any file system and
        // goes with the last mapping and descriptor.
        const qsizetype Line = qsizetype{Width} * 4;
        const auto Size = static_cast<size_t>(Line) * Height;
        TFd Fd(memfd_create("rotate3d-back-buffer", MFD_CLOEXEC));
        void* Bits = Fd.Get() >= 0 && ftruncate(Fd.Get(), static_cast<off_t>(Size)) == 0
                         ? mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_SHARED, Fd.Get(), 0)
                         : MAP_FAILED;
        if (Bits != MAP_FAILED) {
            ShmFd_ = std::move(Fd);
            ShmBits_ = static_cast<const uchar*>(Bits);
            const QImageCleanupFunction Unmap = [](void* M) {
                const auto* Mapping = static_cast<TMapping*>(M);
                munmap(Mapping->Bits, Mapping->Size);
                delete Mapping;
            };
            return QImage(static_cast<uchar*>(Bits), Width, Height, Line, QImage::Format_RGB32, Unmap,
                          new TMapping{Bits, Size});
        }
    }
    return QImage(Width, Height, QImage::Format_RGB32);
}

// Null where the server or the window cannot read the back buffer by MIT-SHM.
std::unique_ptr<TPaintBox::TShmOutput> TPaintBox::OpenShm() {
    const auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* C = X11 ? X11->connection() : nullptr;
    const auto Window = static_cast<xcb_window_t>(winId());
    // Without 1.2 the picture goes through Qt: an id could name another segment.
    if (!C || !TakesShmFd(C) || !TakesRgb32(C, Window)) return nullptr;
    auto Output = std::make_unique<TShmOutput>(TShmOutput{C, Window});
    const xcb_shm_seg_t Segment = xcb_generate_id(C);
    // The connection closes the descriptor once it is sent.
    const xcb_void_cookie_t Attach = xcb_shm_attach_fd_checked(C, Segment, ShmFd_.Release(), /*read_only=*/1);
    if (Reply(xcb_request_check(C, Attach))) return nullptr;
    Output->Segment = Segment;
    Output->Gc = xcb_generate_id(C);
    const uint32_t NoExposures = 0;
    xcb_create_gc(C, Output->Gc, Window, XCB_GC_GRAPHICS_EXPOSURES, &NoExposures);
    return Output;
}

bool TPaintBox::SendsStraight(const QImage& Image, qreal Ratio) {
    // Only the buffer made here, and only at the size the server reads it in.
    const bool Shared = ShmBits_ && Image.constBits() == ShmBits_ && Image.size() == size() && Ratio == 1 &&
                        isVisible();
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

void TPaintBox::RepaintPart(const QRect& Changed, qreal Ratio) {
    // In Qt's pixels, which are larger than the device's where Qt scales.
    repaint(QRectF(QPointF(Changed.topLeft()) / Ratio, QSizeF(Changed.size()) / Ratio).toAlignedRect() & rect());
}

}  // namespace rotate3d
