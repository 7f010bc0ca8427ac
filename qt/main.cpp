#include <mutex>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QIcon>

#include "MainWindow.h"
#include "Titles.h"

namespace {

QtMessageHandler QtsHandler = nullptr;

// Qt's Wayland platform says the connection to the compositor is lost from
// each thread that finds it so, its event reader's and the window's, each
// then ending the program: said once, and said whole before either ends it.
void SayLostConnectionOnce(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Message.startsWith(QLatin1String("The Wayland connection"))) {
        static std::mutex Saying;
        static bool Said = false;
        const std::lock_guard Lock(Saying);
        if (std::exchange(Said, true)) return;
        if (QtsHandler) QtsHandler(Type, Context, Message);
        return;
    }
    if (QtsHandler) QtsHandler(Type, Context, Message);
}

}  // namespace

int main(int argc, char* argv[]) {
    QtsHandler = qInstallMessageHandler(SayLostConnectionOnce);
    rotate3d::KeepDevicePixels();
    // Qt's own event loop instead of GLib's: a mouse move then reaches the
    // window with less work between the event queue's thread and this one.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    QApplication Application(argc, argv);
    // What window managers and task bars show, and the desktop entry they match the window to.
    QIcon Icon;
    for (const QString& Name : QDir(":/icons").entryList()) Icon.addFile(":/icons/" + Name);
    QApplication::setWindowIcon(Icon);
    QGuiApplication::setDesktopFileName(ROTATE3D_APP_ID);
    rotate3d::KeepEmptyTitlesEmpty(Application);
    rotate3d::TMainWindow Form1;
    Form1.show();
    return QApplication::exec();
}
