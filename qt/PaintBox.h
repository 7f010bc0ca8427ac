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

    // A back buffer of Width x Height in Format_RGB32, its pixels not yet set:
    // on X11 in memory the server can share.
    QImage NewBackBuffer(int Width, int Height);
    // Whether Image, a buffer made by NewBackBuffer, goes straight into the
    // area's own window by MIT-SHM (on X11), rather than through Qt's repaint,
    // at Ratio device pixels to one of Qt's.
    bool SendsStraight(const QImage& Image, qreal Ratio);
    // Where SendsStraight(Image): puts the part Area of Image on the screen at once.
    void Send(const QImage& Image, const QRect& Area);
    // Elsewhere: repaints the part Changed, in device pixels, through Qt.
    void RepaintPart(const QRect& Changed, qreal Ratio);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    struct TShmOutput;
    std::unique_ptr<TShmOutput> OpenShm();

    std::function<void(QPainter&)> OnPaint_;
    // A descriptor, closed with this.
    class TFd {
    public:
        explicit TFd(int Fd = -1) : Fd_(Fd) {}
        TFd(TFd&& Other) noexcept : Fd_(Other.Release()) {}
        TFd& operator=(TFd&& Other) noexcept;
        TFd(const TFd&) = delete;
        TFd& operator=(const TFd&) = delete;
        ~TFd() { Close(); }
        int Get() const { return Fd_; }
        // Hands the descriptor on; this then holds none.
        int Release();
        void Close();

    private:
        int Fd_;
    };

    // The shared memory of the last buffer made, until the server is given
    // it, and the server's hold on it.
    TFd ShmFd_;
    const uchar* ShmBits_ = nullptr;
    std::unique_ptr<TShmOutput> Shm_;
    bool ShmTried_ = false;
};

}  // namespace rotate3d
