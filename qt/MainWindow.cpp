#include "MainWindow.h"

#include <utility>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>
#include <QtMath>

#include <cmath>

#include "AccessibleRoles.h"
#include "ControlKeys.h"
#include "DevicePixels.h"
#include "ErrorBox.h"
#include "PaintBox.h"
#include "Panel.h"
#include "Titles.h"
#include "TrackedBitmap.h"

namespace rotate3d {

namespace {

std::optional<TMouseButton> ButtonOf(Qt::MouseButton Button) {
    switch (Button) {
        case Qt::LeftButton: return TMouseButton::Left;
        case Qt::RightButton: return TMouseButton::Right;
        case Qt::MiddleButton: return TMouseButton::Middle;
        default: return std::nullopt;  // the handlers know only these three
    }
}

Qt::MouseButton QtButton(TMouseButton Button) {
    switch (Button) {
        case TMouseButton::Left: return Qt::LeftButton;
        case TMouseButton::Right: return Qt::RightButton;
        case TMouseButton::Middle: return Qt::MiddleButton;
    }
    return Qt::NoButton;
}

TMouseButtons HeldOf(Qt::MouseButtons Buttons) {
    TMouseButtons Held = 0;
    if (Buttons & Qt::LeftButton) Held |= ButtonBit(TMouseButton::Left);
    if (Buttons & Qt::RightButton) Held |= ButtonBit(TMouseButton::Right);
    if (Buttons & Qt::MiddleButton) Held |= ButtonBit(TMouseButton::Middle);
    return Held;
}

}  // namespace

void KeepDevicePixels() {
    KeepScaleFactorUsable();
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

TMainWindow::TMainWindow(TMainWindowOptions Options)
    : ExecutablePath_(Options.ExecutablePath.empty() ? RunningExecutablePath() : std::move(Options.ExecutablePath)),
      FontFamily_(std::move(Options.FontFamily)),
      Ratio_(QtRatio()) {
    InstallAccessibleRoles();
    setBackgroundRole(QPalette::Button);  // clBtnFace
    setAutoFillBackground(true);

    PaintBox_ = new TPaintBox(this, [this](QPainter& Painter) { PaintPaintBox(Painter); });
    Panel1_ = new TPanel(QString::fromUtf8(PanelCaption(TControl::Panel1)), this);
    Panel2_ = new TPanel(QString::fromUtf8(PanelCaption(TControl::Panel2)), this);
    TrackBar_ = new TTrackBar(this);
    for (const TControl C : {TControl::PaintBox1, TControl::Panel1, TControl::Panel2, TControl::TrackBar1}) {
        Control(C)->setAccessibleName(QString::fromUtf8(AccessibleText(C).Name));
        Control(C)->setAccessibleDescription(QString::fromUtf8(AccessibleText(C).Description));
    }
    LayOut();

    // QSlider has no thumb length and no selection range.
    const TTrackBarSettings& Settings = TrackBar1Settings;
    TrackBar_->setRange(Settings.Min, Settings.Max);
    TrackBar_->setValue(Settings.Position);
    TrackBar_->setSingleStep(Settings.LineSize);
    TrackBar_->setPageStep(Settings.PageSize);
    TrackBar_->setTickInterval(Settings.Frequency);
    TrackBar_->setTickPosition(QSlider::TicksBothSides);
    TrackBar_->setFocusPolicy(Qt::StrongFocus);
    TrackBar_->ConnectChange([this] { Driver_.SliderChanged(); });
    TrackBar_->setFocus();
    // The drawing area and the panels take the focus by Tab only, as clicks
    // on them never reach a widget: in the layout's order, the slider last.
    for (QWidget* Keyed :
         {static_cast<QWidget*>(PaintBox_), static_cast<QWidget*>(Panel1_), static_cast<QWidget*>(Panel2_)}) {
        Keyed->setFocusPolicy(Qt::TabFocus);
        Keyed->installEventFilter(this);
    }
    setTabOrder(PaintBox_, Panel1_);
    setTabOrder(Panel1_, Panel2_);
    setTabOrder(Panel2_, TrackBar_);

    Driver_.Create();

    // The outer size binds; with no frame the client area is all of it,
    // grown where it would cut off the scaled controls.
    move(qRound(FormBounds.Left / Ratio_), qRound(FormBounds.Top / Ratio_));
    resize(DesignSize());
}

// Before the window has a QWindow of its own, its screen's.
qreal TMainWindow::QtRatio() const {
    const QWindow* Handle = windowHandle();
    return UsableRatio(Handle ? Handle->devicePixelRatio() : screen()->devicePixelRatio());
}

void TMainWindow::LayOut() {
    Layout_ = LayoutForScreen(FontFamily_, screen()->logicalDotsPerInchY() * Ratio_);
    // The layout is in device pixels; Qt's widgets take its own.
    QFont Font = Layout_.Font;
    Font.setPixelSize(qMax(1, qRound(Layout_.Font.pixelSize() / Ratio_)));
    setFont(Font);
    for (const TControlBounds& C : Layout_.Controls) {
        QWidget* Widget = Control(C.Control);
        Widget->setGeometry(Logical(C.Bounds, Ratio_));
        // Where it really is, in device pixels, after the rounding.
        Driver_.Place(C.Control, Device(Widget->geometry(), Ratio_));
    }
}

// As the window would have been laid out had it started where it is now.
void TMainWindow::FollowRatio() {
    const qreal Ratio = QtRatio();
    if (Ratio == Ratio_) return;
    Ratio_ = Ratio;
    LayOut();
    resize(DesignSize());
    Driver_.Rescale();
}

TMainWindow::~TMainWindow() { DestroyForm(); }

QWidget* TMainWindow::Control(TControl Control) const {
    switch (Control) {
        case TControl::PaintBox1: return PaintBox_;
        case TControl::Panel1: return Panel1_;
        case TControl::Panel2: return Panel2_;
        case TControl::TrackBar1: return TrackBar_;
    }
    return nullptr;
}

// ---- Services -----------------------------------------------------------------

void TMainWindow::SetCaption(const std::string& Caption) { setWindowTitle(QString::fromStdString(Caption)); }

std::unique_ptr<TBitmap> TMainWindow::CreateBitmap(int32_t Width, int32_t Height) {
    return std::make_unique<TTrackedBitmap>(PaintBox_->NewBackBuffer(Width, Height), BackBuffer_);
}

TRect TMainWindow::ClientRect(TControl Control) const {
    const TBounds B = Device(this->Control(Control)->rect(), Ratio_);
    return {0, 0, B.Width, B.Height};
}

TPoint TMainWindow::ClientOrigin(TControl Control) const {
    return DeviceCorner(this->Control(Control)->mapToGlobal(QPointF(0, 0)), Ratio_);
}

void TMainWindow::RepaintPaintBox() {
    const QRect Changed = ToQRect(std::exchange(BackBuffer_.Changed, TRect{}));
    if (!BackBuffer_.Image) {
        PaintBox_->repaint();
    } else if (!PaintBox_->SendsStraight(*BackBuffer_.Image, Ratio_)) {
        PaintBox_->RepaintPart(Changed, Ratio_);
    } else {
        // The core's paint runs here as well; its BitBlt sends what changed.
        Sending_ = Changed;
        const auto Sent = qScopeGuard([this] { Sending_.reset(); });
        Driver_.Paint();
    }
}

void TMainWindow::BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) {
    const QImage& Image = static_cast<const TTrackedBitmap&>(Source).Image();
    if (Sending_) {
        PaintBox_->Send(Image, *Sending_ & QRect(0, 0, Width, Height));
        return;
    }
    if (!Painter_) return;
    // Pixel for pixel of the device, however Qt scales its own.
    Painter_->drawImage(QRectF(0, 0, Width / Ratio_, Height / Ratio_), Image, QRectF(0, 0, Width, Height));
}

int32_t TMainWindow::TrackBarPosition() const { return TrackBar_->value(); }

// ---- Events from Qt -----------------------------------------------------------

void TMainWindow::PaintPaintBox(QPainter& Painter) {
    Painter_ = &Painter;
    Driver_.Paint();
    Painter_ = nullptr;
}

bool TMainWindow::RouteMouse(const QMouseEvent& Event, const QObject* Window) {
    const bool IsMove = Event.type() == QEvent::MouseMove;
    // From the event's own window: on Wayland, Qt's idea of where the window
    // is on the screen changes with its output a while before the events'
    // screen positions do.
    const QPointF At = Window == PaintBox_->windowHandle() ? PaintBox_->mapTo(this, Event.position())
                                                           : Event.position();
    const TMouseEvent Translated{ButtonOf(Event.button()).value_or(TMouseButton::Left), HeldOf(Event.buttons()),
                                 DevicePoint(At, Ratio_), DevicePoint(mapToGlobal(At), Ratio_), Event.timestamp()};
    const bool Taken = Driver_.TakesMouse(Translated.At, IsMove);
    switch (Event.type()) {
        case QEvent::MouseButtonPress:
            if (ButtonOf(Event.button())) Driver_.Press(Translated);
            break;
        case QEvent::MouseButtonRelease:
            if (ButtonOf(Event.button())) Driver_.Release(Translated);
            break;
        default: Driver_.Move(Translated); break;
    }
    return Taken;
}

// Qt tells screen readers of the change (QAccessible::DescriptionChanged).
void TMainWindow::DescribePicture(const std::string& Description) {
    PaintBox_->setAccessibleDescription(QString::fromStdString(Description));
}

// Watching the top-level QWindow sees every mouse event of the window before
// Qt picks a widget for it. Qt's own choice follows its implicit grab of every
// button, and it drops the moves and the release of a button held across a
// modal box; neither is what the handlers should hear. What the router took
// goes no further; the slider gets its own events from Qt as usual.
bool TMainWindow::eventFilter(QObject* Watched, QEvent* Event) {
    if (const std::optional<TControl> Keyed = KeyedControl(Watched)) {
        if (ControlEvent(*Keyed, *Event)) return true;
    } else if (Watched == WatchedWindows_[0] || Watched == WatchedWindows_[1]) {
        switch (Event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
                if (RouteMouse(*static_cast<QMouseEvent*>(Event), Watched)) return true;
                break;
            // On another output Qt 6.4 exposes the window at its new ratio
            // before it paints there; no event of its own tells of the ratio.
            case QEvent::Expose:
                if (Watched == WatchedWindows_[0]) FollowRatio();
                break;
            default:  // a double click comes as a press first, routed already
                break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

std::optional<TControl> TMainWindow::KeyedControl(const QObject* Watched) const {
    if (Watched == PaintBox_) return TControl::PaintBox1;
    if (Watched == Panel1_) return TControl::Panel1;
    if (Watched == Panel2_) return TControl::Panel2;
    return std::nullopt;
}

// A key on the drawing area or a panel with the focus, and the focus frames.
bool TMainWindow::ControlEvent(TControl Control, QEvent& Event) {
    switch (Event.type()) {
        case QEvent::KeyPress: {
            const auto& Key = static_cast<const QKeyEvent&>(Event);
            const std::optional<TKey> Translated = KeyOf(Key);
            if (!Translated || !Driver_.Key(Control, *Translated, ShiftHeld(Key))) return false;
            if (Control == TControl::PaintBox1) update(AroundArea(PaintBox_->geometry()));
            return true;
        }
        case QEvent::FocusOut:
            // Not for the error box: the keyboard comes back after it.
            if (static_cast<const QFocusEvent&>(Event).reason() != Qt::ActiveWindowFocusReason &&
                static_cast<const QFocusEvent&>(Event).reason() != Qt::PopupFocusReason) {
                Driver_.FocusLost(Control);
            }
            [[fallthrough]];
        case QEvent::FocusIn:
            if (Control != TControl::PaintBox1) {
                this->Control(Control)->update();
                return false;
            }
            // Its frame is on the face around it. Qt's own answer would repaint
            // the area through Qt's backing store, which the back buffer passes
            // by on X11, and the box's going would later show that stale copy.
            update(AroundArea(PaintBox_->geometry()));
            return true;
        default: return false;
    }
}

void TMainWindow::paintEvent(QPaintEvent* Event) {
    QWidget::paintEvent(Event);
    if (!PaintBox_->hasFocus()) return;
    QPainter Painter(this);
    const TKeyboardPointer& Pointer = Driver_.KeyboardPointer();
    PaintFocusedArea(Painter, PaintBox_->geometry(), Pointer.At(), Ratio_, Pointer.Pressed());
}

void TMainWindow::WatchWindow() {
    const std::array<QWindow*, 2> Handles{windowHandle(), PaintBox_->windowHandle()};
    for (size_t I = 0; I < Handles.size(); ++I) {
        if (Handles[I] == WatchedWindows_[I]) continue;
        if (WatchedWindows_[I]) WatchedWindows_[I]->removeEventFilter(this);
        WatchedWindows_[I] = Handles[I];
        if (Handles[I]) Handles[I]->installEventFilter(this);
    }
}

void TMainWindow::closeEvent(QCloseEvent* Event) {
    DestroyForm();
    QWidget::closeEvent(Event);
}

void TMainWindow::DestroyForm() { Driver_.Destroy(); }

// ---- The outer size -----------------------------------------------------------

// The window manager tells the frame only after the window is shown; the
// client area then shrinks, once, so that the frame keeps the design's outer
// size. Later changes (the user's resizing, a maximised frame) are left alone.
void TMainWindow::FitOuterSize() {
    if (OuterSizeFitted_ || !isVisible() || (frameGeometry().size() - size()).isNull()) return;
    OuterSizeFitted_ = true;
    resize(DesignSize());
    KeepOnScreen();
}

// The client size that keeps the design's outer size, once the frame is
// known; the design's outer size in Qt's pixels before.
QSize TMainWindow::DesignSize() const {
    if (!OuterSizeFitted_) return FittedSize({FormBounds.Width, FormBounds.Height});
    const QSize Margins = frameGeometry().size() - size();
    return FittedSize(QSize(qRound(FormBounds.Width / Ratio_), qRound(FormBounds.Height / Ratio_)) - Margins);
}

// Once shown, and again once the frame is known: a screen too small for the
// window at its design place would cut off its right or lower part. Later
// moves are the user's. (On Wayland the compositor places the window.)
void TMainWindow::KeepOnScreen() {
    const QRect Frame = frameGeometry();
    const QRect Available = screen()->availableGeometry();
    const TBounds Kept = KeptOnScreen({Frame.x(), Frame.y(), Frame.width(), Frame.height()},
                                      {Available.x(), Available.y(), Available.width(), Available.height()});
    if (Kept.Left != Frame.x() || Kept.Top != Frame.y()) move(Kept.Left, Kept.Top);
}

// Left (in Qt's pixels), grown to hold the scaled controls.
QSize TMainWindow::FittedSize(QSize Left) const {
    const TSize Fitted = FittedClientSize(Layout_.TextHeight,
                                          {qRound(Left.width() * Ratio_), qRound(Left.height() * Ratio_)});
    return {qCeil(Fitted.Width / Ratio_), qCeil(Fitted.Height / Ratio_)};
}

void TMainWindow::showEvent(QShowEvent* Event) {
    WatchWindow();
    QWidget::showEvent(Event);
    FitOuterSize();
    // Not on a restore from the taskbar: where the user put it stays.
    if (!Event->spontaneous()) KeepOnScreen();
}

void TMainWindow::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    FitOuterSize();
}

void TMainWindow::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FitOuterSize();
}

// ---- The pointer and the error box -------------------------------------------

void TMainWindow::EndToolkitCaptures() { TrackBar_->CancelCapture(); }

// Back to the control's own rectangle in Qt's pixels.
void TMainWindow::ConfinePointer(const TRect& Rect) { CursorClip_.Confine(LogicalClip(Rect, Ratio_)); }

void TMainWindow::FreePointer() { CursorClip_.Release(); }

void TMainWindow::ShowErrorBox(const std::string& Title, const std::string& Text) {
    TErrorBox Box(QString::fromStdString(Title), QString::fromStdString(Text), *this);
    if (ButtonWatch_) ButtonWatch_->Begin();
    Box.exec();
    if (ButtonWatch_) ButtonWatch_->End();
    // With no window manager X gives the keyboard to the root window once
    // the box has gone; the window takes it back, to the control that had it.
    // (A Wayland compositor hands it back itself.)
    if (QGuiApplication::platformName() == QLatin1String("xcb")) activateWindow();
}

TPoint TMainWindow::FormOrigin() const { return DeviceCorner(mapToGlobal(QPointF(0, 0)), Ratio_); }

// On Wayland, where Qt heard the pointer last.
std::optional<TPoint> TMainWindow::PointerPosition() const { return DevicePoint(QCursor::pos(), Ratio_); }

// As of the events handled so far: the box has not yet taken any.
bool TMainWindow::ButtonHeld(TMouseButton Button) const {
    return (QGuiApplication::mouseButtons() & QtButton(Button)) != 0;
}

// The X server knows what became of a button behind the box; elsewhere Qt's
// own count of the events it was handed, blocked ones among them, is all there is.
TButtonAfterBox TMainWindow::ButtonAfterBox(TMouseButton Button) const {
    return ButtonWatch_ ? ButtonWatch_->After(QtButton(Button)) : TButtonAfterBox{ButtonHeld(Button), std::nullopt};
}

}  // namespace rotate3d
