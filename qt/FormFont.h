// The window font and the layout it gives the controls.
#pragma once

#include <array>

#include <QFont>
#include <QString>

#include "Layout.h"

namespace rotate3d {

// The design font's face name; Qt maps it to a font with the same metrics.
QString DesignFontFamily();

// Maps the design face to VL PGothic, whose text measures 12 pixels at
// 12 px as the original's does. Idempotent; process-wide.
void InstallFontSubstitution();

struct TFormLayout {
    QFont Font;
    // The measured text height of Font.
    int32_t TextHeight;
    // DesignLayout scaled by TextHeight / 12.
    TLayout Controls;
};

// The dpi the layout follows for a screen whose Qt reports Reported (Xft.dpi
// on X11), said on the error output when it was taken into the range.
int32_t LayoutPixelsPerInch(qreal Reported);

// The font of Family at the design height, first scaled to PixelsPerInch when
// that is not 96; then its text height measured and the controls scaled by it.
TFormLayout LayoutForFont(const QString& Family, int32_t PixelsPerInch);

}  // namespace rotate3d
