// What a screen reader hears of the picture: the selected rectangle, its
// stored turn about each axis and the eye distance, in one line.
#pragma once

#include <cstdint>
#include <string>

#include "Form1.h"

namespace rotate3d {

// For example "rectangle 40,50 to 200,150, turned 30° about X, 45° about Y,
// 0° about Z, eye distance −500"; negative numbers take the minus sign.
std::string PictureDescription(const TRect& Rect, int32_t AngleX, int32_t AngleY, int32_t AngleZ, int32_t Distance);

// The same of Form's state, with the slider at Distance.
std::string PictureDescription(const TForm1& Form, int32_t Distance);

}  // namespace rotate3d
