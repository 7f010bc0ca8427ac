// The keyboard on Windows: virtual keys by the names the keyboard's rules
// use, and the drawing area's focus frame with the keyboard pointer's marks,
// drawn on the form's face around the area so that the picture stays as the
// back buffer has it.
#pragma once

#include <windows.h>

#include <optional>

#include "KeyboardPointer.h"

namespace rotate3d {

// Left, Right, Up, Down, Space and Return; none for another key, nor for
// one held with Ctrl or Alt.
std::optional<TKey> KeyOf(WPARAM VirtualKey);
bool ShiftHeld();

// The face around Area (in the form's client pixels) that the frame and the marks take.
RECT AroundArea(const RECT& Area);

// A dotted frame around Area and, above it and left of it, a mark at the
// keyboard pointer's column and row (At in the area's pixels), filled in
// while it is pressed.
void PaintFocusedArea(HDC Dc, const RECT& Area, TPoint At, bool Pressed);

}  // namespace rotate3d
