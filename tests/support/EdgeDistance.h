// How far a pixel lies from a polygon's outline: two rasterisers may each
// give an edge's pixels their own way, and nothing else.
#pragma once

#include <algorithm>
#include <cmath>

#include "iRotate.h"

namespace rotate3d {

// The distance of (PX, PY) from the segment A-B.
inline double SegmentDistance(double PX, double PY, const iRotate::TPoint& A, const iRotate::TPoint& B) {
    const double DX = double(B.X) - A.X, DY = double(B.Y) - A.Y;
    const double Len2 = DX * DX + DY * DY;
    double T = Len2 == 0 ? 0 : ((PX - A.X) * DX + (PY - A.Y) * DY) / Len2;
    T = std::clamp(T, 0.0, 1.0);
    const double QX = A.X + T * DX - PX, QY = A.Y + T * DY - PY;
    return std::sqrt(QX * QX + QY * QY);
}

// The distance of (PX, PY) from the nearest edge of P, a closed outline whose
// last point repeats its first; infinity for no outline.
inline double EdgeDistance(double PX, double PY, const iRotate::TPointArray& P) {
    double D = INFINITY;
    for (size_t I = 0; I + 1 < P.size(); ++I) D = std::min(D, SegmentDistance(PX, PY, P[I], P[I + 1]));
    return D;
}

}  // namespace rotate3d
