// The error box: critical, with OK alone, its keyboard kept while it is up,
// and on Wayland let go only once its last frame is answered, however it is
// answered (OK clicked, Return, the compositor's close).
#pragma once

#include <QMessageBox>

#include "HideAfterFrame.h"

namespace rotate3d {

class TErrorBox final : public QMessageBox {
public:
    TErrorBox(const QString& Title, const QString& Text, QWidget& Parent);

    void setVisible(bool Visible) override;

private:
    // Hidden, not closed, once it may go: that ends exec() and leaves the
    // window to the box's destruction.
    THideAfterFrame HideAfterFrame_{*this, [this] { QMessageBox::setVisible(false); }};
};

}  // namespace rotate3d
