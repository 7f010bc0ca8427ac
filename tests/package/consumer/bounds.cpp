// What the consumer prints: iRotate's version, from its header, and the
// bounds of a square turned edge-on, 90 degrees about X. Built into the
// program, and into a shared library as a plugin or a language binding would.
#include <cstdio>

#include "iRotate.h"

extern "C" [[gnu::visibility("default")]] void PrintEdgeOnBounds() {
    const iRotate::TRect R = iRotate::RotatedRectBoundsDeg({0, 0, 100, 100}, 90, 0, 0, -500);
    std::printf("iRotate %d.%d\n", IROTATE_VERSION_MAJOR, IROTATE_VERSION_MINOR);
    std::printf("Left %d, Top %d, Right %d, Bottom %d\n", R.Left, R.Top, R.Right, R.Bottom);
}
