#include <QApplication>
#include <QDir>
#include <QIcon>

#include "MainWindow.h"

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    // What window managers and task bars show, and the desktop entry they match the window to.
    QIcon Icon;
    for (const QString& Name : QDir(":/icons").entryList()) Icon.addFile(":/icons/" + Name);
    QApplication::setWindowIcon(Icon);
    QGuiApplication::setDesktopFileName(ROTATE3D_APP_ID);
    rotate3d::TMainWindow Form1;
    Form1.show();
    return QApplication::exec();
}
