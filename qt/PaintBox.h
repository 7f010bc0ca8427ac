// The drawing area: a plain widget that only copies the back buffer. Its
// paint handler covers every pixel, so Qt erases nothing first.
#pragma once

#include <functional>
#include <memory>

#include <QWidget>

namespace rotate3d {

class TPaintBox final : public QWidget {
public:
    // OnPaint draws the whole area with the painter it is given.
    TPaintBox(QWidget* Parent, std::function<void(QPainter&)> OnPaint);
    ~TPaintBox() override;

    // Brings the part Changed of the screen up to date with Image, the back
    // buffer that OnPaint draws: on X11 straight into the area's own window
    // by MIT-SHM, elsewhere by repainting that part through Qt.
    void Present(const QImage& Image, const QRect& Changed);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    struct TShmOutput;
    std::unique_ptr<TShmOutput> OpenShm(const QImage& Image);

    std::function<void(QPainter&)> OnPaint_;
    std::unique_ptr<TShmOutput> Shm_;
    bool ShmTried_ = false;
};

}  // namespace rotate3d
