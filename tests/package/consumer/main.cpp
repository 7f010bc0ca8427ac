// Prints the bounds of a square turned edge-on, 90 degrees about X.
#include <cstdio>

#include "iRotate.h"

int main() {
    const iRotate::TRect R = iRotate::RotatedRectBoundsDeg({0, 0, 100, 100}, 90, 0, 0, -500);
    std::printf("Left %d, Top %d, Right %d, Bottom %d\n", R.Left, R.Top, R.Right, R.Bottom);
}
