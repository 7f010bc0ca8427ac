// Confining the mouse pointer to a screen rectangle (Windows' ClipCursor).
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QtGlobal>

#include "Canvas.h"

class QWidget;

namespace rotate3d {

class TCursorClipBackend;

class TCursorClip {
public:
    // Window: the top-level window the pointer is confined within; Ratio:
    // its device pixels to one of Qt's, as it is laid out.
    TCursorClip(QWidget& Window, std::function<qreal()> Ratio);
    ~TCursorClip();
    TCursorClip(const TCursorClip&) = delete;
    TCursorClip& operator=(const TCursorClip&) = delete;

    // Rect in screen coordinates, Right and Bottom excluded. A new rectangle
    // replaces the one before.
    void Confine(const TRect& Rect);
    void Release();

    // The rectangle asked for last, until released; kept also where the
    // platform cannot confine.
    std::optional<TRect> Current() const { return Current_; }

private:
    std::optional<TRect> Current_;
    std::unique_ptr<TCursorClipBackend> Backend_;  // null on other platforms
};

}  // namespace rotate3d
