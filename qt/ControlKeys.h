// The keyboard on Qt: its keys by the names the keyboard's rules use, and the
// drawing area's focus frame with the keyboard pointer's marks, drawn on the
// window's face around the area so that the picture stays pixel for pixel.
#pragma once

#include <optional>

#include <QKeyEvent>
#include <QPainter>
#include <QRect>

#include "KeyboardPointer.h"

namespace rotate3d {

// Left, Right, Up, Down, Space, Return and Enter; none for any other key,
// nor for one held with Ctrl or Alt, which is a shortcut's.
std::optional<TKey> KeyOf(const QKeyEvent& Event);
bool ShiftHeld(const QKeyEvent& Event);

// The face around Area (the drawing area, in the window's pixels) that the
// frame and the marks take.
QRegion AroundArea(const QRect& Area);

// A dotted frame around Area and, above it and left of it, a mark at the
// keyboard pointer's column and row; At is in the area's device pixels, Ratio
// of those to the window's. The marks fill in while the pointer is pressed.
void PaintFocusedArea(QPainter& Painter, const QRect& Area, TPoint At, qreal Ratio, bool Pressed);

}  // namespace rotate3d
