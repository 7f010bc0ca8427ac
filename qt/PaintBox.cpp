#include "PaintBox.h"

#include <QPainter>

namespace rotate3d {

TPaintBox::TPaintBox(QWidget* Parent, std::function<void(QPainter&)> OnPaint)
    : QWidget(Parent), OnPaint_(std::move(OnPaint)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    // On a high-DPI screen each back-buffer pixel becomes a block, never a blur.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    OnPaint_(Painter);
}

}  // namespace rotate3d
