/*
 * Translates Qt key events into the keys of the keyboard's rules and paints the focus frame and
 * pointer marks around the drawing area. AroundArea and PaintFocusedArea measure from the same two
 * constants, so the ring and the drawing in it change together.
 */
#include "ControlKeys.h"

#include <QPolygonF>

namespace rotate3d {

std::optional<TKey> KeyOf(const QKeyEvent& Event) {
    // Shift is not tested here, so Shift with an arrow still gives the arrow; ShiftHeld reports it
    // separately.
    if (Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    switch (Event.key()) {
        case Qt::Key_Left: return TKey::Left;
        case Qt::Key_Right: return TKey::Right;
        case Qt::Key_Up: return TKey::Up;
        case Qt::Key_Down: return TKey::Down;
        case Qt::Key_Space: return TKey::Space;
        case Qt::Key_Return:
        case Qt::Key_Enter: return TKey::Return;
        default: return std::nullopt;
    }
}

bool ShiftHeld(const QKeyEvent& Event) { return (Event.modifiers() & Qt::ShiftModifier) != 0; }

namespace {

// The design's margin around the drawing area is 8 pixels: the frame 3 out,
// the marks beyond it.
constexpr int FrameGap = 3;
constexpr int MarkLength = 5;

}  // namespace

QRegion AroundArea(const QRect& Area) {
    const int Out = FrameGap + MarkLength;
    return QRegion(Area.adjusted(-Out, -Out, Out, Out)).subtracted(QRegion(Area));
}

// At names a device pixel, and the 0.5 aims at its centre: column 10 at Ratio 2 lands 5.25 window
// pixels right of the area's left edge.
void PaintFocusedArea(QPainter& Painter, const QRect& Area, TPoint At, qreal Ratio, bool Pressed) {
    const QColor Ink = Qt::black;
    Painter.save();
    Painter.setPen(QPen(Ink, 1, Qt::DotLine));
    Painter.setBrush(Qt::NoBrush);
    // drawRect's outline reaches one pixel past the rectangle's width and height; with the 1 taken
    // off, all four sides lie three pixels out.
    Painter.drawRect(Area.adjusted(-FrameGap, -FrameGap, FrameGap - 1, FrameGap - 1));
    // Triangles pointing at the pointer's column from above and its row from the left.
    const qreal X = Area.left() + (At.X + 0.5) / Ratio, Y = Area.top() + (At.Y + 0.5) / Ratio;
    const qreal Tip = FrameGap + 1, Base = FrameGap + MarkLength;
    Painter.setPen(QPen(Ink, 1));
    Painter.setBrush(Pressed ? QBrush(Ink) : QBrush(Qt::NoBrush));
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.drawPolygon(QPolygonF(
        {QPointF(X, Area.top() - Tip), QPointF(X - 3, Area.top() - Base), QPointF(X + 3, Area.top() - Base)}));
    Painter.drawPolygon(QPolygonF(
        {QPointF(Area.left() - Tip, Y), QPointF(Area.left() - Base, Y - 3), QPointF(Area.left() - Base, Y + 3)}));
    Painter.restore();
}

}  // namespace rotate3d
