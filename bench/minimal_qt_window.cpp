// The least a Qt 6 Widgets program does to show what rotate3d shows first:
// one window at rotate3d's place and size, its face in the palette's colour
// and a white square where rotate3d's drawing area is. The start-up benchmark
// measures both the same way against each other.
//
//   minimal_qt_window [caption | form-caption]
// caption: also a caption "XY" in Qt's default font; form-caption: in
// rotate3d's window font, through its substitution. They show what text
// costs a Qt program, and what the window font adds.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "FormFont.h"
#include "Layout.h"

namespace {

class TMinimalWindow final : public QWidget {
public:
    explicit TMinimalWindow(bool Caption) : Caption_(Caption) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        const rotate3d::TBounds B = rotate3d::BoundsOf(rotate3d::TControl::PaintBox1);
        Painter.fillRect(B.Left, B.Top, B.Width, B.Height, Qt::white);
        if (Caption_) {
            const rotate3d::TBounds P = rotate3d::BoundsOf(rotate3d::TControl::Panel1);
            Painter.drawText(QRect(P.Left, P.Top, P.Width, P.Height), Qt::AlignCenter, QStringLiteral("XY"));
        }
    }

private:
    bool Caption_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    const QString Mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    TMinimalWindow Window(!Mode.isEmpty());
    if (Mode == QStringLiteral("form-caption")) {
        rotate3d::InstallFontSubstitution();
        QFont Font(rotate3d::DesignFontFamily());
        Font.setPixelSize(rotate3d::DesignFontHeight);
        Window.setFont(Font);
    }
    const rotate3d::TBounds& F = rotate3d::FormBounds;
    Window.setGeometry(F.Left, F.Top, F.Width, F.Height);
    Window.show();
    return QApplication::exec();
}
