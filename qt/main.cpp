#include <QApplication>
#include <QDir>
#include <QIcon>

#include "MainWindow.h"
#include "Titles.h"

int main(int argc, char* argv[]) {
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
