#include "BoxKeyboard.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>

namespace rotate3d {

void KeepKeyboardWithBox(QMessageBox& Box, QWidget& Window) {
    // An application-wide shortcut is tried before Qt drops the key of a
    // window the box blocks; a box blocked by a later one does not answer.
    for (const QKeySequence& Key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* Shortcut = new QShortcut(Key, &Box);
        Shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(Shortcut, &QShortcut::activated, &Box, [&Box] {
            if (QAbstractButton* Ok = Box.button(QMessageBox::Ok)) Ok->click();
        });
    }
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &Box, [&Box, &Window](QWindow* Focus) {
        if (Focus && Focus == Window.windowHandle() && Box.isVisible()) Box.activateWindow();
    });
}

}  // namespace rotate3d
