#include <QApplication>

#include "MainWindow.h"

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    rotate3d::TMainWindow Form1;
    Form1.show();
    return Application.exec();
}
