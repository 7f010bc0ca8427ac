/*
 * Puts the rectangle, its three angles and the eye distance into one line of text; equal values
 * give equal text, which lets the form driver skip a description it has already sent.
 */
#include "PictureDescription.h"

namespace rotate3d {

namespace {

// A screen reader says "minus" for U+2212, where it may skip a hyphen.
std::string Number(int32_t Value) {
    const std::string Digits = std::to_string(Value);
    // The sign is cut from the text, not by negating the value, so even the lowest int32_t, which
    // has no positive counterpart, comes out right.
    return Value < 0 ? "\u2212" + Digits.substr(1) : Digits;
}

}  // namespace

std::string PictureDescription(const TRect& Rect, int32_t AngleX, int32_t AngleY, int32_t AngleZ, int32_t Distance) {
    return "rectangle " + Number(Rect.Left) + "," + Number(Rect.Top) + " to " + Number(Rect.Right) + "," +
           Number(Rect.Bottom) + ", turned " + Number(AngleX) + "\u00B0 about X, " + Number(AngleY) +
           "\u00B0 about Y, " + Number(AngleZ) + "\u00B0 about Z, eye distance " + Number(Distance);
}

std::string PictureDescription(const TForm1& Form, int32_t Distance) {
    return PictureDescription(Form.Rect(), Form.AngleX(), Form.AngleY(), Form.AngleZ(), Distance);
}

}  // namespace rotate3d
