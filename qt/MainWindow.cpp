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
      Ratio_(UsableRatio(screen()->devicePixelRatio())),
      Layout_(LayoutForFont(Options.FontFamily, LayoutPixelsPerInch(screen()->logicalDotsPerInchY() * Ratio_))) {
    // The layout is in device pixels; Qt's widgets take its own.
    QFont Font = Layout_.Font;
    Font.setPixelSize(qMax(1, qRound(Layout_.Font.pixelSize() / Ratio_)));
    setFont(Font);
    setBackgroundRole(QPalette::Button);  // clBtnFace
    setAutoFillBackground(true);

    PaintBox_ = new TPaintBox(this, [this](QPainter& Painter) { PaintPaintBox(Painter); });
    Panel1_ = new TPanel(QString::fromUtf8(PanelCaption(TControl::Panel1)), this);
    Panel2_ = new TPanel(QString::fromUtf8(PanelCaption(TControl::Panel2)), this);
    TrackBar_ = new TTrackBar(this);
    for (const TControlBounds& C : Layout_.Controls) {
        QWidget* Widget = Control(C.Control);
        Widget->setGeometry(Logical(C.Bounds, Ratio_));
        Widget->setAccessibleName(QString::fromUtf8(AccessibleText(C.Control).Name));
        Widget->setAccessibleDescription(QString::fromUtf8(AccessibleText(C.Control).Description));
        // Where it really is, in device pixels, after the rounding.
        Router_.SetBounds(C.Control, Device(Widget->geometry(), Ratio_));
    }

    // QSlider has no thumb length and no selection range.
    const TTrackBarSettings& Settings = TrackBar1Settings;
    TrackBar_->setRange(Settings.Min, Settings.Max);
    TrackBar_->setValue(Settings.Position);
    TrackBar_->setSingleStep(Settings.LineSize);
    TrackBar_->setPageStep(Settings.PageSize);
    TrackBar_->setTickInterval(Settings.Frequency);
    TrackBar_->setTickPosition(QSlider::TicksBothSides);
    TrackBar_->setFocusPolicy(Qt::StrongFocus);
    // Only now, so setting the start position raised no change.
    TrackBar_->ConnectChange([this] { Guarded([this] { Form_.TrackBar1Change(); }); });
    TrackBar_->setFocus();

    Guarded([this] { Form_.FormCreate(); });

    // The outer size binds; with no frame the client area is all of it,
    // grown where it would cut off the scaled controls.
    move(qRound(FormBounds.Left / Ratio_), qRound(FormBounds.Top / Ratio_));
    resize(FittedSize({FormBounds.Width, FormBounds.Height}));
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

// ---- Host services ------------------------------------------------------------

void TMainWindow::SetCaption(const std::string& Caption) { setWindowTitle(QString::fromStdString(Caption)); }

std::unique_ptr<TBitmap> TMainWindow::CreateBitmap(int32_t Width, int32_t Height) {
    return std::make_unique<TTrackedBitmap>(PaintBox_->NewBackBuffer(Width, Height), BackBuffer_);
}

// Everything TForm1 and the error report are told is in device pixels, on
// the screen too: one pixel of the back buffer is one of the screen's.

TRect TMainWindow::ClientRect(TControl Control) const {
    const TBounds B = Device(this->Control(Control)->rect(), Ratio_);
    return {0, 0, B.Width, B.Height};
}

TPoint TMainWindow::ClientOrigin(TControl Control) const {
    return DeviceCorner(this->Control(Control)->mapToGlobal(QPointF(0, 0)), Ratio_);
}

void TMainWindow::RepaintPaintBox() {
    const QRect Changed = std::exchange(BackBuffer_.Changed, QRect());
    if (!BackBuffer_.Image) {
        PaintBox_->repaint();
    } else if (!PaintBox_->SendsStraight(*BackBuffer_.Image)) {
        PaintBox_->RepaintPart(Changed);
    } else {
        // PaintBox1Paint runs here as well; its BitBlt sends what changed.
        Sending_ = Changed;
        const auto Sent = qScopeGuard([this] { Sending_.reset(); });
        Form_.PaintBox1Paint();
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

void TMainWindow::ClipCursor(const TRect* Rect) { Edge_.ClipCursor(Rect); }

// ---- Events from Qt -----------------------------------------------------------

void TMainWindow::PaintPaintBox(QPainter& Painter) {
    Painter_ = &Painter;
    Guarded([this] { Form_.PaintBox1Paint(); });
    Painter_ = nullptr;
}

bool TMainWindow::RouteMouse(const QMouseEvent& Event) {
    const TPoint Global = DevicePoint(Event.globalPosition(), Ratio_);
    const bool Move = Event.type() == QEvent::MouseMove;
    const TPoint At = DevicePoint(mapFromGlobal(Event.globalPosition()), Ratio_);
    // Presses and releases on the drawing area and the panels, and every event
    // under their capture, are the handlers' alone. The slider's and the
    // face's go on to Qt, and so do moves with no capture: Qt keeps the
    // slider's hover from them.
    const bool Taken = Router_.PressTarget(At) && (!Move || Router_.Capture());
    if (Move && Reported_ && Reported_->Time == Event.timestamp() && Reported_->At == Global) return Taken;
    Routing_ = TEventStamp{Event.timestamp(), Global};
    Edge_.MouseEvent(Move, Global, [&] {
        switch (Event.type()) {
            case QEvent::MouseButtonPress:
                if (const auto Button = ButtonOf(Event.button())) {
                    const std::optional<TControl> Target = Router_.PressTarget(At);
                    if (Target == TControl::Panel1 || Target == TControl::Panel2)
                        Edge_.PanelPressed(*Target, Event.button());
                    Router_.Press(*Button, At);
                }
                break;
            case QEvent::MouseButtonRelease:
                if (const auto Button = ButtonOf(Event.button())) Router_.Release(*Button, At);
                break;
            default: Router_.Move(HeldOf(Event.buttons()), At); break;
        }
    });
    Routing_.reset();
    return Taken;
}

// Watching the top-level QWindow sees every mouse event of the window before
// Qt picks a widget for it. Qt's own choice follows its implicit grab of every
// button, and it drops the moves and the release of a button held across a
// modal box; neither is what the handlers should hear. What the router took
// goes no further; the slider gets its own events from Qt as usual.
bool TMainWindow::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == WatchedWindows_[0] || Watched == WatchedWindows_[1]) {
        switch (Event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
                if (RouteMouse(*static_cast<QMouseEvent*>(Event))) return true;
                break;
            default:  // a double click comes as a press first, routed already
                break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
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

void TMainWindow::DestroyForm() { Edge_.FormDestroy(); }

// ---- The outer size -----------------------------------------------------------

// The window manager tells the frame only after the window is shown; the
// client area then shrinks, once, so that the frame keeps the design's outer
// size. Later changes (the user's resizing, a maximised frame) are left alone.
void TMainWindow::FitOuterSize() {
    if (OuterSizeFitted_ || !isVisible()) return;
    const QSize Margins = frameGeometry().size() - size();
    if (Margins.isNull()) return;
    OuterSizeFitted_ = true;
    resize(FittedSize(QSize(qRound(FormBounds.Width / Ratio_), qRound(FormBounds.Height / Ratio_)) - Margins));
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
}

void TMainWindow::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    FitOuterSize();
}

void TMainWindow::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FitOuterSize();
}

// ---- The edge's steps -----------------------------------------------------------

// The sequence is TFormEdge's; these are its steps on Qt.

void TMainWindow::CancelCaptures() {
    Guarded([this] { Router_.CancelCapture(); });
    TrackBar_->CancelCapture();
}

// Back to the control's own rectangle in Qt's pixels.
void TMainWindow::Confine(const TRect& Rect) { CursorClip_.Confine(LogicalClip(Rect, Ratio_)); }

void TMainWindow::FreeCursor() { CursorClip_.Release(); }

void TMainWindow::ShowErrorBox(const std::string& Title, const std::string& Text) {
    TErrorBox Box(QString::fromStdString(Title), QString::fromStdString(Text), *this);
    Reported_ = Routing_;
    if (ButtonWatch_) ButtonWatch_->Begin();
    Box.exec();
    if (ButtonWatch_) ButtonWatch_->End();
}

TPoint TMainWindow::FormOrigin() const { return DeviceCorner(mapToGlobal(QPointF(0, 0)), Ratio_); }

std::optional<TPoint> TMainWindow::PointerPos() const { return DevicePoint(QCursor::pos(), Ratio_); }

// As of the events handled so far: the box has not yet taken any.
bool TMainWindow::ButtonHeld(int Button) const { return (QGuiApplication::mouseButtons() & Button) != 0; }

// The X server knows what became of a button behind the box; elsewhere Qt's
// own count of the events it was handed, blocked ones among them, is all there is.
TButtonAfterBox TMainWindow::ButtonAfterBox(int Button) const {
    return ButtonWatch_ ? ButtonWatch_->After(Button) : TButtonAfterBox{ButtonHeld(Button), std::nullopt};
}

}  // namespace rotate3d
