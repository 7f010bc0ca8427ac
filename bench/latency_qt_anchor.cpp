// The least a Qt 6 Widgets program does for what a panel drag shows:
// rotate3d's layout, and on each move with a button held a 289x289 QImage
// filled white, one blue polygon drawn into it, and repaint(). The latency
// benchmark's Qt anchor.
//
//   latency_qt_anchor X Y    the window's place on the screen
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QWidget>

#include "Layout.h"
#include "TurnedRect.h"

namespace {

class TAnchorWindow final : public QWidget {
public:
    TAnchorWindow() { Image_.fill(Qt::white); }

protected:
    void mousePressEvent(QMouseEvent* Event) override { StartX_ = Event->position().toPoint().x(); }

    void mouseMoveEvent(QMouseEvent* Event) override {
        const int Angle = 3 * (Event->position().toPoint().x() - StartX_);
        Image_.fill(Qt::white);
        QPolygon Polygon;
        for (int I = 0; I < 4; ++I) {
            const rotate3d::TTurnedPoint T = rotate3d::TurnedCorner(I, Angle);
            Polygon << QPoint(T.X, T.Y);
        }
        QPainter Painter(&Image_);
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(Qt::blue);
        Painter.drawPolygon(Polygon);
        repaint();
    }

    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(Area_.Left, Area_.Top, Image_); }

private:
    const rotate3d::TBounds Area_ = rotate3d::BoundsOf(rotate3d::TControl::PaintBox1);
    QImage Image_{Area_.Width, Area_.Height, QImage::Format_RGB32};
    int StartX_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    if (argc < 3) return 1;
    TAnchorWindow Window;
    Window.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), rotate3d::FormBounds.Width, rotate3d::FormBounds.Height);
    Window.show();
    return QApplication::exec();
}
