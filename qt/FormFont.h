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

// The font of Family and the controls for a screen whose Qt reports
// ReportedDpi (Xft.dpi on X11), by the window logic's rule.
TFormLayout LayoutForScreen(const QString& Family, qreal ReportedDpi);

}  // namespace rotate3d
