// How the window follows the screen, the same on every toolkit: the screen's
// dpi, taken into the range screens have, scales the window font; the font's
// measured text height scales every control.
#pragma once

#include <cstdint>
#include <functional>

#include "Layout.h"

namespace rotate3d {

struct TFormMetrics {
    int32_t PixelsPerInch;
    int32_t FontHeight;  // the font asked for, in pixels
    int32_t TextHeight;  // as the font measures, ascent plus descent
    TLayout Controls;
};

// A front end's window font made at Height pixels, and its text height measured.
using TMeasureFont = std::function<int32_t(int32_t Height)>;

// The window on a screen of PixelsPerInch, already in the range.
TFormMetrics MetricsAt(int32_t PixelsPerInch, const TMeasureFont& Measure);

// The window on a screen that reports ReportedDpi. A value beyond the range
// is laid out at its nearer end, and said once a run on the error output,
// however many windows are made.
TFormMetrics MetricsForScreen(double ReportedDpi, const TMeasureFont& Measure);

}  // namespace rotate3d
