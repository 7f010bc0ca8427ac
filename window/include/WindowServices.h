// The window system's services that both the form and the form core ask
// for: the program's name, the window's caption and places, the back
// buffer and its copy to the screen, the slider's position.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Canvas.h"
#include "Control.h"

namespace rotate3d {

class TWindowServices {
public:
    virtual ~TWindowServices() = default;

    // The full path of the running executable.
    virtual std::string ExecutablePath() const = 0;
    virtual void SetCaption(const std::string& Caption) = 0;

    // A new white 24-bit bitmap of the given size.
    virtual std::unique_ptr<TBitmap> CreateBitmap(int32_t Width, int32_t Height) = 0;
    // The control's client rectangle, origin (0, 0), at its actual (scaled) size.
    virtual TRect ClientRect(TControl Control) const = 0;
    // The control's client origin on the screen.
    virtual TPoint ClientOrigin(TControl Control) const = 0;

    // Paints the drawing area now where it is shown (running the form's
    // paint handler); a hidden one is painted when it shows.
    virtual void RepaintPaintBox() = 0;
    // While painting: copies the top-left Width x Height of Source onto the
    // drawing area at (0, 0). A front end that knows which part of Source
    // changed since its last copy may copy only that part.
    virtual void BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) = 0;

    virtual int32_t TrackBarPosition() const = 0;
};

}  // namespace rotate3d
