// The few platform services TForm1 asks of its host, the form core.
#pragma once

#include <memory>
#include <string>

#include "Canvas.h"
#include "Control.h"

namespace rotate3d {

class TFormHost {
public:
    virtual ~TFormHost() = default;

    // The full path of the running executable.
    virtual std::string ExecutablePath() const = 0;
    virtual void SetCaption(const std::string& Caption) = 0;

    // A new white 24-bit bitmap of the given size.
    virtual std::unique_ptr<TBitmap> CreateBitmap(int32_t Width, int32_t Height) = 0;
    // The control's client rectangle, origin (0, 0), at its actual (scaled) size.
    virtual TRect ClientRect(TControl Control) const = 0;
    // The control's client origin in screen coordinates.
    virtual TPoint ClientOrigin(TControl Control) const = 0;

    // Paints the drawing area now where it is shown (running PaintBox1Paint);
    // a hidden one is painted when it shows.
    virtual void RepaintPaintBox() = 0;
    // During PaintBox1Paint: copies the top-left Width x Height of Source onto
    // the drawing area at (0, 0). A host that knows which part of Source
    // changed since its last copy may copy only that part.
    virtual void BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) = 0;

    virtual int32_t TrackBarPosition() const = 0;

    // Asks for the mouse cursor to be kept in Rect (screen coordinates, Right
    // and Bottom excluded), or frees it when Rect is null. The window system
    // may take the request late or not at all.
    virtual void ClipCursor(const TRect* Rect) = 0;
};

}  // namespace rotate3d
