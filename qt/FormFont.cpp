/*
 * Picks the window font's pixel size by measuring real text heights through Qt, and returns that
 * font with the control layout derived from them.
 */
#include "FormFont.h"

#include <QFontMetrics>
#include <QStringList>

#include "FormMetrics.h"

namespace rotate3d {

QString DesignFontFamily() { return QStringLiteral(u"ＭＳ Ｐゴシック"); }

void InstallFontSubstitution() {
    if (!QFont::substitutes(DesignFontFamily()).contains(QStringLiteral("VL PGothic")))
        QFont::insertSubstitution(DesignFontFamily(), QStringLiteral("VL PGothic"));
}

TFormLayout LayoutForScreen(const QString& Family, qreal ReportedDpi) {
    // Comes before any measuring, or the design face could be measured in another fallback font.
    InstallFontSubstitution();
    QFont Font(Family);
    // Captured by reference: the height tried last stays set on the Font returned.
    const TFormMetrics Metrics = MetricsForScreen(ReportedDpi, [&Font](int32_t Height) {
        Font.setPixelSize(Height);
        // The text height as Windows measures it: ascent plus descent.
        return QFontMetrics(Font).height();
    });
    return {Font, Metrics.TextHeight, Metrics.Controls};
}

}  // namespace rotate3d
