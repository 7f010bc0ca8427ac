// The distance slider: a QSlider that reads its keys the Windows way round,
// hears only the left button, notifies after every action of the user's and
// whose mouse press an error report can end. Its thumb keeps the style's
// length (15 pixels in Fusion) rather than the layout's 10: a Qt style reads
// that length from itself, and a style sheet honours one only where it draws
// the groove and the handle itself, which would be a look of the program's own.
#pragma once

#include <functional>

#include <QSlider>

namespace rotate3d {

class TTrackBar final : public QSlider {
public:
    explicit TTrackBar(QWidget* Parent);

    // From now on Change runs on every change notification: after each action
    // (a key, a page on the channel, a move of the thumb, a wheel notch) once
    // its value is applied, also one that leaves the position as it was,
    // after the thumb's release, and once for a value set from outside (a
    // screen reader's).
    void ConnectChange(std::function<void()> Change);

    // The error report's capture cancel: a press on the slider ends now,
    // with no more paging or dragging behind the box or after it.
    void CancelCapture();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    void EndPress();

    std::function<void()> Change_;
    bool Pressing_ = false;  // inside QSlider's own press handling
    bool CancelledInPress_ = false;
    bool Ending_ = false;  // a press ended by the error report is no release of the user's
    bool Acting_ = false;  // inside the change of one of the user's actions
    int Wheel_ = 0;        // the wheel's turn short of a notch, in eighths of a degree
};

}  // namespace rotate3d
