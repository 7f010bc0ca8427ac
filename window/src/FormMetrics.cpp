/*
 * Turns a reported screen dpi into one matching set of sizes, each derived from the one before:
 * dpi to font height, font height to measured text height, text height to control layout.
 */
#include "FormMetrics.h"

#include <cstdio>
#include <utility>

namespace rotate3d {

TFormMetrics MetricsAt(int32_t PixelsPerInch, const TMeasureFont& Measure) {
    const int32_t FontHeight = ScaledFontHeight(DesignFontHeight, PixelsPerInch);
    const int32_t TextHeight = Measure(FontHeight);
    return {PixelsPerInch, FontHeight, TextHeight, ScaledLayout(TextHeight)};
}

TFormMetrics MetricsForScreen(double ReportedDpi, const TMeasureFont& Measure) {
    const TScreenDpi Dpi = ScreenPixelsPerInch(ReportedDpi);
    // Static, so the message is printed once per process, however often metrics are taken.
    static bool Said = false;
    if (Dpi.TakenIn && !std::exchange(Said, true))
        std::fprintf(stderr, "%s\n", DpiTakenInMessage(ReportedDpi, Dpi.PixelsPerInch).c_str());
    return MetricsAt(Dpi.PixelsPerInch, Measure);
}

}  // namespace rotate3d
