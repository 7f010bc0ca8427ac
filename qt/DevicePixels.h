// Qt's pixels and the device's where Qt scales (QT_SCALE_FACTOR, a screen's
// pixel ratio). An edge goes to the device pixel edge nearest to it, halves
// up; a device edge comes back as the first of Qt's edges that lands on it or
// after. Every edge of the window's own goes there and back unchanged, so a
// confinement asked for in device pixels covers the panel drawn there exactly.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QByteArray>
#include <QPointF>
#include <QRect>
#include <QtGlobal>

#include "Canvas.h"
#include "Layout.h"

namespace rotate3d {

// Ratio as a divisor: one where it is none (0, negative, not a number), as
// for a nonsense QT_SCALE_FACTOR.
inline qreal UsableRatio(qreal Ratio) { return std::isfinite(Ratio) && Ratio > 0 ? Ratio : 1; }

// Before Qt starts: a QT_SCALE_FACTOR of 0 or less would shrink the window to
// a pixel, and Qt takes it as given; one instead.
inline void KeepScaleFactorUsable() {
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return;
    bool Ok = false;
    const double Factor = qgetenv("QT_SCALE_FACTOR").toDouble(&Ok);
    if (!Ok || UsableRatio(Factor) != Factor) qputenv("QT_SCALE_FACTOR", "1");
}

// A double to 32 bits, clamped; NaN to 0.
inline int32_t ClampedInt(double V) {
    if (std::isnan(V)) return 0;
    return static_cast<int32_t>(std::clamp(V, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// The device pixel edge nearest to the edge at Logical, halves up.
inline int32_t DeviceEdge(double Logical, qreal Ratio) {
    return ClampedInt(std::floor(Logical * UsableRatio(Ratio) + 0.5));
}

// The first of Qt's edges whose device edge is at Device or after it, for
// edges and sizes beyond 32 bits too.
inline int64_t WideLogicalEdge(int64_t Device, qreal Ratio) {
    const qreal R = UsableRatio(Ratio);
    const auto Edge = [R](int64_t L) { return std::floor(static_cast<double>(L) * R + 0.5); };
    const double Want = static_cast<double>(Device);
    int64_t L = static_cast<int64_t>(std::ceil((Want - 0.5) / R));
    // The division is inexact near halves; the edge's own definition decides.
    while (Edge(L - 1) >= Want) --L;
    while (Edge(L) < Want) ++L;
    return L;
}

inline int32_t LogicalEdge(int32_t Device, qreal Ratio) {
    return static_cast<int32_t>(std::clamp<int64_t>(WideLogicalEdge(Device, Ratio), INT32_MIN, INT32_MAX));
}

// Device pixels to Qt's own, edge by edge.
inline QRect Logical(const TBounds& B, qreal Ratio) {
    const int32_t Left = LogicalEdge(B.Left, Ratio), Top = LogicalEdge(B.Top, Ratio);
    return QRect(Left, Top, LogicalEdge(ClampedInt(static_cast<double>(B.Left) + B.Width), Ratio) - Left,
                 LogicalEdge(ClampedInt(static_cast<double>(B.Top) + B.Height), Ratio) - Top);
}

// Qt's pixels to the device's, edge by edge.
inline TBounds Device(const QRect& R, qreal Ratio) {
    const int32_t Left = DeviceEdge(R.x(), Ratio), Top = DeviceEdge(R.y(), Ratio);
    return {Left, Top, DeviceEdge(static_cast<double>(R.x()) + R.width(), Ratio) - Left,
            DeviceEdge(static_cast<double>(R.y()) + R.height(), Ratio) - Top};
}

// The rectangle of Qt's a confinement asks for, from the device rectangle a
// control's origin (DeviceCorner) and size (Device) give: each back as an edge.
inline TRect LogicalClip(const TRect& R, qreal Ratio) {
    const auto Far = [Ratio](int32_t Near, int32_t Start, int32_t End) {
        const int64_t Size = WideLogicalEdge(int64_t{End} - Start, Ratio);
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{Near} + Size, INT32_MIN, INT32_MAX));
    };
    const int32_t Left = LogicalEdge(R.Left, Ratio), Top = LogicalEdge(R.Top, Ratio);
    return {Left, Top, Far(Left, R.Left, R.Right), Far(Top, R.Top, R.Bottom)};
}

// The device pixel a point (the pointer) lies in.
inline TPoint DevicePoint(const QPointF& P, qreal Ratio) {
    const qreal R = UsableRatio(Ratio);
    return {ClampedInt(std::floor(P.x() * R)), ClampedInt(std::floor(P.y() * R))};
}

// The device edge of a point of Qt's that is an edge (a control's origin).
inline TPoint DeviceCorner(const QPointF& P, qreal Ratio) {
    return {DeviceEdge(P.x(), Ratio), DeviceEdge(P.y(), Ratio)};
}

}  // namespace rotate3d
