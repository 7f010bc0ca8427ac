// The distance slider: a QSlider that reads its keys the Windows way round
// and whose mouse press an error report can end.
#pragma once

#include <QSlider>

namespace rotate3d {

class TTrackBar final : public QSlider {
public:
    explicit TTrackBar(QWidget* Parent);

    // The error report's capture cancel: a press on the slider ends now,
    // with no more paging or dragging behind the box or after it.
    void CancelCapture();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    void EndPress();

    bool Pressing_ = false;        // inside QSlider's own press handling
    bool CancelledInPress_ = false;
};

}  // namespace rotate3d
