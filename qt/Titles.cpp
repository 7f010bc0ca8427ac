#include "Titles.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include <xcb/xcb.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QWidget>

namespace rotate3d {

namespace {

xcb_atom_t Atom(xcb_connection_t* C, std::string_view Name) {
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
        C, xcb_intern_atom(C, 0, static_cast<uint16_t>(Name.size()), Name.data()), nullptr);
    const xcb_atom_t Found = Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(Reply);
    return Found;
}

// Empties the names of every top-level window whose title is empty, once Qt
// has named it: when its window is made (just before it is shown) and when
// its title changes.
class TEmptyTitles final : public QObject {
public:
    TEmptyTitles(xcb_connection_t* C, QObject* Parent) : QObject(Parent), C_(C) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        const QEvent::Type Type = Event->type();
        if (Type != QEvent::Show && Type != QEvent::WindowTitleChange) return false;
        auto* Widget = qobject_cast<QWidget*>(Watched);
        if (!Widget || !Widget->isWindow() || !Widget->windowTitle().isEmpty() || !Widget->internalWinId())
            return false;
        // Asked for only here, so that a start with a title waits for no reply.
        if (!NetWmName_) {
            NetWmName_ = Atom(C_, "_NET_WM_NAME");
            Utf8String_ = Atom(C_, "UTF8_STRING");
        }
        const auto Window = static_cast<xcb_window_t>(Widget->internalWinId());
        xcb_change_property(C_, XCB_PROP_MODE_REPLACE, Window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        if (NetWmName_ && Utf8String_)
            xcb_change_property(C_, XCB_PROP_MODE_REPLACE, Window, NetWmName_, Utf8String_, 8, 0, nullptr);
        xcb_flush(C_);
        return false;
    }

private:
    xcb_connection_t* C_;
    xcb_atom_t NetWmName_ = XCB_ATOM_NONE, Utf8String_ = XCB_ATOM_NONE;
};

}  // namespace

std::string DecodedPath(const QByteArray& Bytes) { return QString::fromLocal8Bit(Bytes).toStdString(); }

std::string RunningExecutablePath() {
    QByteArray Bytes(4096, '\0');
    const ssize_t Length = readlink("/proc/self/exe", Bytes.data(), static_cast<size_t>(Bytes.size()));
    if (Length <= 0 || Length >= Bytes.size()) return QCoreApplication::applicationFilePath().toStdString();
    Bytes.truncate(Length);
    // Gone, replaced while it runs: the link then ends in " (deleted)".
    if (access(Bytes.constData(), F_OK) != 0) return QCoreApplication::applicationFilePath().toStdString();
    return DecodedPath(Bytes);
}

void KeepEmptyTitlesEmpty(QCoreApplication& Application) {
    const auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!X11 || !X11->connection()) return;
    Application.installEventFilter(new TEmptyTitles(X11->connection(), &Application));
}

}  // namespace rotate3d
