// The platform half of TCursorClip: one for X11, one for Wayland.
#pragma once

#include <functional>
#include <memory>

#include <QtGlobal>

#include "Canvas.h"

class QWidget;

namespace rotate3d {

class TCursorClipBackend {
public:
    virtual ~TCursorClipBackend() = default;
    // Rect in screen coordinates, Right and Bottom excluded; replaces the one before.
    virtual void Confine(const TRect& Rect) = 0;
    virtual void Release() = 0;
};

// Null unless Qt runs on that platform.
std::unique_ptr<TCursorClipBackend> MakeX11CursorClip(QWidget& Window, std::function<qreal()> Ratio);
std::unique_ptr<TCursorClipBackend> MakeWaylandCursorClip(QWidget& Window);

// Writes "rotate3d: Line" to stderr, the first time only.
void SayOnce(bool& Said, const char* Line);

}  // namespace rotate3d
