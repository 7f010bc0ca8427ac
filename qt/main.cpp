#include <QApplication>

#include "MainWindow.h"

int main(int argc, char* argv[]) {
    // Qt's own event loop instead of GLib's: a mouse move then reaches the
    // window with less work between the event queue's thread and this one.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    QApplication Application(argc, argv);
    rotate3d::TMainWindow Form1;
    Form1.show();
    return Application.exec();
}
