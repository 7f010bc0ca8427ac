#include "Panel.h"

#include <qdrawutil.h>
#include <QPainter>

#include <utility>

namespace rotate3d {

TPanel::TPanel(QString Caption, QWidget* Parent) : QWidget(Parent), Caption_(std::move(Caption)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    const QPalette& Colors = palette();
    Painter.fillRect(rect(), Colors.button());
    // Drawn here rather than by the style: exactly one light and one dark line.
    qDrawShadePanel(&Painter, rect(), Colors, false, 1);
    Painter.setPen(Colors.color(QPalette::WindowText));
    Painter.drawText(rect(), Qt::AlignCenter, Caption_);
    if (hasFocus()) {
        // Dotted, inside the edge, clear of the caption.
        Painter.setPen(QPen(Colors.color(QPalette::WindowText), 1, Qt::DotLine));
        Painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

}  // namespace rotate3d
