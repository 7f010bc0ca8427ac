/*
 * Turns a dpi into the window's font and control layout; the dpi reaches the controls only through
 * the measured text height.
 */
#include "FormFont.h"

#include <cstdio>

#include <QFontMetrics>
#include <QStringList>

namespace rotate3d {

QString DesignFontFamily() { return QStringLiteral(u"ＭＳ Ｐゴシック"); }

void InstallFontSubstitution() {
    if (!QFont::substitutes(DesignFontFamily()).contains(QStringLiteral("VL PGothic")))
        QFont::insertSubstitution(DesignFontFamily(), QStringLiteral("VL PGothic"));
}

int32_t LayoutPixelsPerInch(qreal Reported) {
    const TScreenDpi Dpi = ScreenPixelsPerInch(Reported);
    if (Dpi.TakenIn) std::fprintf(stderr, "%s\n", DpiTakenInMessage(Reported, Dpi.PixelsPerInch).c_str());
    return Dpi.PixelsPerInch;
}

TFormLayout LayoutForFont(const QString& Family, int32_t PixelsPerInch) {
    // Must come before the measurement below, which could otherwise take another fallback font's
    // height.
    InstallFontSubstitution();
    TFormLayout Layout{QFont(Family), 0, {}};
    Layout.Font.setPixelSize(ScaledFontHeight(DesignFontHeight, PixelsPerInch));
    // The text height as Windows measures it: ascent plus descent.
    Layout.TextHeight = QFontMetrics(Layout.Font).height();
    // Follows the measured height, so a Family with taller text gets larger controls at the same
    // dpi.
    Layout.Controls = ScaledLayout(Layout.TextHeight);
    return Layout;
}

}  // namespace rotate3d
