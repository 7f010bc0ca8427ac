// The anchors' picture: the corners of a rectangle in the drawing area turned
// about its centre, whole pixels.
#pragma once

#include <cmath>

namespace rotate3d {

struct TTurnedPoint {
    int X;
    int Y;
};

inline TTurnedPoint TurnedCorner(int Corner, int Degrees) {
    const double Xs[4] = {40, 40, 250, 250}, Ys[4] = {60, 230, 230, 60}, CX = 145, CY = 145;
    const double A = Degrees * 0.017453292519943295, S = std::sin(A), C = std::cos(A);
    const double DX = Xs[Corner] - CX, DY = Ys[Corner] - CY;
    return {static_cast<int>(std::lround(CX + DX * C - DY * S)), static_cast<int>(std::lround(CY + DX * S + DY * C))};
}

}  // namespace rotate3d
