// The drawing area: a plain widget that only copies the back buffer. Its
// paint handler covers every pixel, so Qt erases nothing first.
#pragma once

#include <functional>

#include <QWidget>

namespace rotate3d {

class TPaintBox final : public QWidget {
public:
    // OnPaint draws the whole area with the painter it is given.
    TPaintBox(QWidget* Parent, std::function<void(QPainter&)> OnPaint);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    std::function<void(QPainter&)> OnPaint_;
};

}  // namespace rotate3d
