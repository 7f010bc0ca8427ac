#include "ErrorBox.h"

#include "BoxKeyboard.h"

namespace rotate3d {

TErrorBox::TErrorBox(const QString& Title, const QString& Text, QWidget& Parent)
    : QMessageBox(QMessageBox::Critical, Title, Text, QMessageBox::Ok, &Parent) {
    KeepKeyboardWithBox(*this, Parent);
}

// A hide that comes other than by a close waits as well.
void TErrorBox::setVisible(bool Visible) {
    if (!Visible && HideAfterFrame_.Defer()) return;
    QMessageBox::setVisible(Visible);
}

}  // namespace rotate3d
