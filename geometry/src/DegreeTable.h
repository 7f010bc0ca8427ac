// The sines and cosines of whole degrees as the x87 unit computes them.
#pragma once

#include "Extended80.h"

namespace iRotate {

// FSINCOS of D * DegToRad (both rounded in the mode) as {sine, cosine}, for
// D = -359..359 at [Mode][D + 359]; modes to nearest, downward, upward, toward zero.
extern const TExtendedBits DegreeSinCos[4][719][2];

}  // namespace iRotate
