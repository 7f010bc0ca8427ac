#include "MainWindow.h"

#include <QAbstractNativeEventFilter>
#include <utility>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtMath>

#include <cmath>
#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include "Application.h"
#include "BoxKeyboard.h"
#include "DevicePixels.h"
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

// The X server's numbers for the three buttons, 0 for any other.
int XButtonOf(int Button) {
    switch (Button) {
        case Qt::LeftButton: return 1;
        case Qt::MiddleButton: return 2;
        case Qt::RightButton: return 3;
        default: return 0;
    }
}

xcb_connection_t* XConnection() {
    const auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return X11 ? X11->connection() : nullptr;
}

// The button releases the X server sends while a modal box is up, whatever
// window they are for: Qt drops those that are for a window the box blocks.
class TReleaseWatch final : public QAbstractNativeEventFilter {
public:
    // Seen: where each button went up, in the server's pixels, which are the device's.
    TReleaseWatch(xcb_connection_t* Connection, std::array<std::optional<TPoint>, 3>& Seen) : Seen_(Seen) {
        const xcb_query_extension_reply_t* Input = xcb_get_extension_data(Connection, &xcb_input_id);
        if (Input && Input->present) InputOpcode_ = Input->major_opcode;
        qApp->installNativeEventFilter(this);
    }
    ~TReleaseWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
        if (Type != "xcb_generic_event_t") return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        const uint8_t Kind = Event->response_type & 0x7F;
        if (Kind == XCB_BUTTON_RELEASE) {
            const auto* R = reinterpret_cast<const xcb_button_release_event_t*>(Event);
            Note(R->detail, R->root_x, R->root_y);
        } else if (Kind == XCB_GE_GENERIC && InputOpcode_) {
            const auto* G = reinterpret_cast<const xcb_ge_generic_event_t*>(Event);
            if (G->extension == *InputOpcode_ && G->event_type == XCB_INPUT_BUTTON_RELEASE) {
                const auto* R = reinterpret_cast<const xcb_input_button_release_event_t*>(Event);
                Note(R->detail, R->root_x / 65536.0, R->root_y / 65536.0);  // 16.16 fixed point
            }
        }
        return false;
    }

private:
    // The first release ends the drag; a later one is a click, on OK perhaps.
    void Note(uint32_t Button, double X, double Y) {
        if (Button < 1 || Button > Seen_.size() || Seen_[Button - 1]) return;
        Seen_[Button - 1] = TPoint{static_cast<int32_t>(std::floor(X)), static_cast<int32_t>(std::floor(Y))};
    }

    std::array<std::optional<TPoint>, 3>& Seen_;
    std::optional<uint8_t> InputOpcode_;
};

}  // namespace

void KeepDevicePixels() {
    KeepScaleFactorUsable();
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

TMainWindow::TMainWindow(TMainWindowOptions Options)
    : ExecutablePath_(Options.ExecutablePath.empty() ? QCoreApplication::applicationFilePath().toStdString()
                                                     : std::move(Options.ExecutablePath)),
      Ratio_(UsableRatio(screen()->devicePixelRatio())),
      Layout_(LayoutForFont(Options.FontFamily, qRound(screen()->logicalDotsPerInchY() * Ratio_))) {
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
    if (BackBuffer_.Image)
        PaintBox_->Present(*BackBuffer_.Image, Changed);
    else
        PaintBox_->repaint();
}

void TMainWindow::BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) {
    if (!Painter_) return;
    const QImage& Image = static_cast<const TTrackedBitmap&>(Source).Image();
    // Pixel for pixel of the device, however Qt scales its own.
    Painter_->drawImage(QRectF(0, 0, Width / Ratio_, Height / Ratio_), Image, QRectF(0, 0, Width, Height));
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
    const TPoint Global = DevicePoint(Event.globalPosition(), Ratio_);
    const bool Move = Event.type() == QEvent::MouseMove;
    if (Move && Reported_ && Reported_->Time == Event.timestamp() && Reported_->At == Global) return;
    if (ErrorReport_.IsRestoreMove(Move, Global)) return;
    const TPoint At = DevicePoint(mapFromGlobal(Event.globalPosition()), Ratio_);
    Routing_ = TEventStamp{Event.timestamp(), Global};
    Guarded([&] {
        switch (Event.type()) {
            case QEvent::MouseButtonPress:
                if (const auto Button = ButtonOf(Event.button())) {
                    const std::optional<TControl> Target = Router_.PressTarget(At);
                    if (Target == TControl::Panel1 || Target == TControl::Panel2)
                        ErrorReport_.PanelPressed(*Target, Event.button());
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
            case QEvent::MouseMove: RouteMouse(*static_cast<QMouseEvent*>(Event)); break;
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

// ---- The error report ---------------------------------------------------------

// The sequence is TErrorReport's; these are its steps on Qt.

void TMainWindow::CancelOtherCaptures() { TrackBar_->CancelCapture(); }

// Back to the control's own rectangle in Qt's pixels.
void TMainWindow::Confine(const TRect& Rect) { CursorClip_.Confine(LogicalClip(Rect, Ratio_)); }

void TMainWindow::FreeCursor() { CursorClip_.Release(); }

void TMainWindow::ShowErrorBox(const std::string& Text) {
    QMessageBox Box(QMessageBox::Critical, QString::fromStdString(ApplicationTitle(ExecutablePath_, LowerCase)),
                    QString::fromStdString(Text), QMessageBox::Ok, this);
    KeepKeyboardWithBox(Box, *this);
    Reported_ = Routing_;
    ReleasedDuringBox_ = {};
    std::optional<TReleaseWatch> Watch;
    if (xcb_connection_t* X = XConnection()) Watch.emplace(X, ReleasedDuringBox_);
    Box.exec();
}

TPoint TMainWindow::FormOrigin() const { return DeviceCorner(mapToGlobal(QPointF(0, 0)), Ratio_); }

std::optional<TPoint> TMainWindow::PointerPos() const { return DevicePoint(QCursor::pos(), Ratio_); }

// As of the events handled so far: the box has not yet taken any.
bool TMainWindow::ButtonHeld(int Button) const { return (QGuiApplication::mouseButtons() & Button) != 0; }

// The X server knows the buttons held now; elsewhere Qt's own count of the
// events it was handed, blocked ones among them, is all there is.
TButtonAfterBox TMainWindow::ButtonAfterBox(int Button) const {
    const int XButton = XButtonOf(Button);
    xcb_connection_t* X = XConnection();
    if (!X || !XButton || !windowHandle()) return {(QGuiApplication::mouseButtons() & Button) != 0, std::nullopt};
    xcb_query_pointer_reply_t* Pointer = xcb_query_pointer_reply(
        X, xcb_query_pointer(X, static_cast<xcb_window_t>(windowHandle()->winId())), nullptr);
    const bool Held = !Pointer || (Pointer->mask & (XCB_BUTTON_MASK_1 << (XButton - 1)));
    std::free(Pointer);
    return {Held, Held ? std::nullopt : ReleasedDuringBox_[static_cast<size_t>(XButton - 1)]};
}

}  // namespace rotate3d
