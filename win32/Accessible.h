// What screen readers are told of a control beyond its window text, laid
// on Windows' own accessible object for it (dynamic annotation).
#pragma once

#include <windows.h>

#include "Layout.h"

namespace rotate3d {

// The control's accessible name and description. Needs COM on the thread;
// without it, or where the service does nothing (Wine), the window text
// alone names the control.
void Describe(HWND Control, const TAccessibleText& Text);

}  // namespace rotate3d
