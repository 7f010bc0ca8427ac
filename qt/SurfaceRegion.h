// Where a confinement asked for on the screen lies on a Wayland window's
// surface, which starts at the decoration Qt draws itself, where it does, and
// counts the compositor's pixels, not Qt's, where QT_SCALE_FACTOR scales.
#pragma once

#include <cstdint>
#include <optional>

#include <QMargins>
#include <QPoint>

#include "Canvas.h"
#include "DevicePixels.h"

namespace rotate3d {

struct TSurfaceRegion {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const TSurfaceRegion&) const = default;
};

// Rect in Qt's screen pixels, Right and Bottom excluded; Origin its top-left
// corner mapped into the window; Frame the window's decoration margins; Scale
// the compositor's pixels per one of Qt's. None for an empty rectangle or one
// beyond 32 bits.
inline std::optional<TSurfaceRegion> SurfaceRegion(const TRect& Rect, QPoint Origin, QMargins Frame, qreal Scale) {
    const int64_t Width = int64_t{Rect.Right} - Rect.Left, Height = int64_t{Rect.Bottom} - Rect.Top;
    if (Width <= 0 || Height <= 0 || Width > INT32_MAX || Height > INT32_MAX) return std::nullopt;
    const double Left = static_cast<double>(Origin.x()) + Frame.left(),
                 Top = static_cast<double>(Origin.y()) + Frame.top();
    const int32_t X = DeviceEdge(Left, Scale), Y = DeviceEdge(Top, Scale);
    const int64_t W = int64_t{DeviceEdge(Left + static_cast<double>(Width), Scale)} - X;
    const int64_t H = int64_t{DeviceEdge(Top + static_cast<double>(Height), Scale)} - Y;
    if (W <= 0 || H <= 0 || W > INT32_MAX || H > INT32_MAX) return std::nullopt;
    return TSurfaceRegion{X, Y, static_cast<int32_t>(W), static_cast<int32_t>(H)};
}

}  // namespace rotate3d
