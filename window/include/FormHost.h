// What TForm1 asks of its host, the form core: the window's services and
// the cursor's clip.
#pragma once

#include "WindowServices.h"

namespace rotate3d {

class TFormHost : public TWindowServices {
public:
    // Asks for the mouse cursor to be kept in Rect (screen coordinates, Right
    // and Bottom excluded), or frees it when Rect is null. The window system
    // may take the request late or not at all.
    virtual void ClipCursor(const TRect* Rect) = 0;
};

}  // namespace rotate3d
