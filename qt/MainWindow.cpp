#include "MainWindow.h"

#include <utility>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "Application.h"
#include "LowerCase.h"
#include "PaintBox.h"
#include "Panel.h"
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

void Place(QWidget& Widget, const TBounds& B) { Widget.setGeometry(B.Left, B.Top, B.Width, B.Height); }

}  // namespace

TMainWindow::TMainWindow(TMainWindowOptions Options)
    : ExecutablePath_(Options.ExecutablePath.empty() ? QCoreApplication::applicationFilePath().toStdString()
                                                     : std::move(Options.ExecutablePath)),
      Layout_(LayoutForFont(Options.FontFamily, qRound(screen()->logicalDotsPerInchY()))) {
    setFont(Layout_.Font);
    setBackgroundRole(QPalette::Button);  // clBtnFace
    setAutoFillBackground(true);

    PaintBox_ = new TPaintBox(this, [this](QPainter& Painter) { PaintPaintBox(Painter); });
    Panel1_ = new TPanel(QString::fromUtf8(PanelCaption(TControl::Panel1)), this);
    Panel2_ = new TPanel(QString::fromUtf8(PanelCaption(TControl::Panel2)), this);
    TrackBar_ = new TTrackBar(this);
    for (const TControlBounds& C : Layout_.Controls) {
        Place(*Control(C.Control), C.Bounds);
        Router_.SetBounds(C.Control, C.Bounds);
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

    // The outer size binds; with no frame the client area is all of it.
    move(FormBounds.Left, FormBounds.Top);
    resize(FormBounds.Width, FormBounds.Height);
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

TRect TMainWindow::ClientRect(TControl Control) const {
    const QWidget* W = this->Control(Control);
    return {0, 0, W->width(), W->height()};
}

TPoint TMainWindow::ClientOrigin(TControl Control) const {
    const QPoint Origin = this->Control(Control)->mapToGlobal(QPoint(0, 0));
    return {Origin.x(), Origin.y()};
}

void TMainWindow::RepaintPaintBox() {
    const QRect Changed = std::exchange(BackBuffer_.Changed, QRect());
    if (BackBuffer_.Image)
        PaintBox_->Present(*BackBuffer_.Image, Changed);
    else
        PaintBox_->repaint();
}

void TMainWindow::BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) {
    if (!Painter_) return;
    const QImage& Image = static_cast<const TTrackedBitmap&>(Source).Image();
    Painter_->drawImage(QRect(0, 0, Width, Height), Image, QRect(0, 0, Width, Height));
}

int32_t TMainWindow::TrackBarPosition() const { return TrackBar_->value(); }

void TMainWindow::ClipCursor(const TRect* Rect) { ErrorReport_.ClipCursor(Rect); }

// ---- Events from Qt -----------------------------------------------------------

void TMainWindow::PaintPaintBox(QPainter& Painter) {
    Painter_ = &Painter;
    Guarded([this] { Form_.PaintBox1Paint(); });
    Painter_ = nullptr;
}

void TMainWindow::RouteMouse(const QMouseEvent& Event) {
    const QPoint Global = Event.globalPosition().toPoint();
    const bool Move = Event.type() == QEvent::MouseMove;
    if (Move && Reported_ && Reported_->Time == Event.timestamp() && Reported_->At == Global) return;
    if (ErrorReport_.IsRestoreMove(Move, {Global.x(), Global.y()})) return;
    const QPoint P = mapFromGlobal(Global);
    const TPoint At{P.x(), P.y()};
    Routing_ = TEventStamp{Event.timestamp(), Global};
    Guarded([&] {
        switch (Event.type()) {
            case QEvent::MouseButtonPress:
                if (const auto Button = ButtonOf(Event.button())) Router_.Press(*Button, At);
                break;
            case QEvent::MouseButtonRelease:
                if (const auto Button = ButtonOf(Event.button())) Router_.Release(*Button, At);
                break;
            default:
                Router_.Move(HeldOf(Event.buttons()), At);
                break;
        }
    });
    Routing_.reset();
}

// Watching the top-level QWindow sees every mouse event of the window before
// Qt picks a widget for it. Qt's own choice follows its implicit grab of every
// button, and it drops the moves and the release of a button held across a
// modal box; neither is what the handlers should hear. The slider then still
// gets its events from Qt as usual; the other widgets ignore theirs.
bool TMainWindow::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == WatchedWindows_[0] || Watched == WatchedWindows_[1]) {
        switch (Event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
                RouteMouse(*static_cast<QMouseEvent*>(Event));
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

void TMainWindow::DestroyForm() { ErrorReport_.FormDestroy(); }

// ---- The outer size -----------------------------------------------------------

// The window manager tells the frame only after the window is shown; the
// client area then shrinks, once, so that the frame keeps the design's outer
// size. Later changes (the user's resizing, a maximised frame) are left alone.
void TMainWindow::FitOuterSize() {
    if (OuterSizeFitted_ || !isVisible()) return;
    const QSize Margins = frameGeometry().size() - size();
    if (Margins.isNull()) return;
    OuterSizeFitted_ = true;
    resize(QSize(FormBounds.Width, FormBounds.Height) - Margins);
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

// ---- The error report ---------------------------------------------------------

// The sequence is TErrorReport's; these are its steps on Qt.

void TMainWindow::CancelOtherCaptures() { TrackBar_->CancelCapture(); }

void TMainWindow::Confine(const TRect& Rect) { CursorClip_.Confine(Rect); }

void TMainWindow::FreeCursor() { CursorClip_.Release(); }

void TMainWindow::ShowErrorBox(const std::string& Text) {
    QMessageBox Box(QMessageBox::Critical, QString::fromStdString(ApplicationTitle(ExecutablePath_, LowerCase)),
                    QString::fromStdString(Text), QMessageBox::Ok, this);
    Reported_ = Routing_;
    Box.exec();
}

TPoint TMainWindow::FormOrigin() const {
    const QPoint Origin = mapToGlobal(QPoint(0, 0));
    return {Origin.x(), Origin.y()};
}

std::optional<TPoint> TMainWindow::PointerPos() const {
    const QPoint At = QCursor::pos();
    return TPoint{At.x(), At.y()};
}

}  // namespace rotate3d
