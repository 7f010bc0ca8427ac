#include "TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace rotate3d {

TTrackBar::TTrackBar(QWidget* Parent) : QSlider(Qt::Horizontal, Parent) {}

void TTrackBar::ConnectChange(std::function<void()> Change) {
    Change_ = std::move(Change);
    connect(this, &QAbstractSlider::actionTriggered, this, [this] {
        // Qt applies the action's value only after this signal; the handler reads it.
        const QScopedValueRollback InAction(Acting_, true);
        setValue(sliderPosition());
        Change_();
    });
    // A value set from outside, as a screen reader sets it, with no action of
    // the user's: the action's own change has redrawn already.
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if (!Acting_) Change_();
    });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (!Ending_) Change_();
    });
}

// Up and Page Up move towards the minimum on a horizontal track bar, as Left
// does; Qt moves them towards the maximum.
void TTrackBar::keyPressEvent(QKeyEvent* Event) {
    int Key = Event->key();
    switch (Key) {
        case Qt::Key_Up: Key = Qt::Key_Down; break;
        case Qt::Key_Down: Key = Qt::Key_Up; break;
        case Qt::Key_PageUp: Key = Qt::Key_PageDown; break;
        case Qt::Key_PageDown: Key = Qt::Key_PageUp; break;
        default: QSlider::keyPressEvent(Event); return;
    }
    QKeyEvent Swapped(Event->type(), Key, Event->modifiers(), Event->text(), Event->isAutoRepeat(),
                      static_cast<ushort>(Event->count()));
    QSlider::keyPressEvent(&Swapped);
    Event->setAccepted(Swapped.isAccepted());
}

// Each notch away from the user (up) is the Up key, towards the user Down,
// as on a Windows track bar; Qt would raise the value by up to a page.
void TTrackBar::wheelEvent(QWheelEvent* Event) {
    Wheel_ += Event->angleDelta().y();
    for (; Wheel_ >= QWheelEvent::DefaultDeltasPerStep; Wheel_ -= QWheelEvent::DefaultDeltasPerStep)
        triggerAction(SliderSingleStepSub);
    for (; Wheel_ <= -QWheelEvent::DefaultDeltasPerStep; Wheel_ += QWheelEvent::DefaultDeltasPerStep)
        triggerAction(SliderSingleStepAdd);
    Event->accept();
}

// A track bar has no use for the other buttons; Qt's style would have the
// middle one put the thumb where it is pressed. Only a press makes QSlider
// move, so their moves and releases may go on to it.
void TTrackBar::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) return;
    // A press on the groove pages once, and only then starts its repeat: an
    // error in that first page is reported while QSlider is still in here, so
    // the press is ended after it returns.
    Pressing_ = true;
    CancelledInPress_ = false;
    QSlider::mousePressEvent(Event);
    Pressing_ = false;
    if (CancelledInPress_) EndPress();
}

void TTrackBar::CancelCapture() {
    if (Pressing_)
        CancelledInPress_ = true;
    else
        EndPress();
}

// As a release would end it; QSlider ignores one when nothing is pressed.
void TTrackBar::EndPress() {
    const QPointF Centre = QRectF(rect()).center();
    QMouseEvent Release(QEvent::MouseButtonRelease, Centre, mapToGlobal(Centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    Ending_ = true;
    QSlider::mouseReleaseEvent(&Release);
    Ending_ = false;
}

}  // namespace rotate3d
