// The main window on Qt Widgets: the four controls at fixed positions, Qt's
// events translated for the form core, and the services the core asks for.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <QPointer>
#include <QSlider>
#include <QWidget>
#include <QWindow>

#include "ButtonWatch.h"
#include "CursorClip.h"
#include "FormDriver.h"
#include "FormFont.h"
#include "FrontEnd.h"
#include "HideAfterFrame.h"
#include "LowerCase.h"
#include "TrackBar.h"
#include "TrackedBitmap.h"

class QPainter;

namespace rotate3d {

class TPaintBox;
class TPanel;

// Before the QApplication is made: Qt is not to scale by the screen's dpi
// itself, which would stretch the back buffer; the window scales its layout
// in device pixels instead. QT_ENABLE_HIGHDPI_SCALING, when set, wins.
void KeepDevicePixels();

struct TMainWindowOptions {
    // Empty: the running executable's path.
    std::string ExecutablePath;
    QString FontFamily = DesignFontFamily();
};

class TMainWindow final : public QWidget, public TFrontEnd {
public:
    explicit TMainWindow(TMainWindowOptions Options = {});
    ~TMainWindow() override;

    TForm1& Form() { return Driver_.Form(); }
    const TFormLayout& FormLayout() const { return Layout_; }
    QWidget* Control(TControl Control) const;
    TTrackBar* TrackBar() const { return TrackBar_; }
    const TCursorClip& CursorClip() const { return CursorClip_; }
    // Device pixels to one of Qt's, as the window is laid out now: 1 on X11,
    // where Qt is told not to scale; a Wayland output's scale; QT_SCALE_FACTOR.
    qreal Ratio() const { return Ratio_; }

    // TFrontEnd
    std::string ExecutablePath() const override { return ExecutablePath_; }
    void SetCaption(const std::string& Caption) override;
    std::unique_ptr<TBitmap> CreateBitmap(int32_t Width, int32_t Height) override;
    TRect ClientRect(TControl Control) const override;
    TPoint ClientOrigin(TControl Control) const override;
    TPoint FormOrigin() const override;
    void RepaintPaintBox() override;
    void BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) override;
    int32_t TrackBarPosition() const override;
    void ConfinePointer(const TRect& Rect) override;
    void FreePointer() override;
    std::optional<TPoint> PointerPosition() const override;
    bool ButtonHeld(TMouseButton Button) const override;
    TButtonAfterBox ButtonAfterBox(TMouseButton Button) const override;
    void EndToolkitCaptures() override;
    void ShowErrorBox(const std::string& Title, const std::string& Text) override;
    void DescribePicture(const std::string& Description) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void PaintPaintBox(QPainter& Painter);
    // Whether the event, which came to Window, was for the handlers, and so
    // for no widget.
    bool RouteMouse(const QMouseEvent& Event, const QObject* Window);
    // The ratio Qt has for the window now.
    qreal QtRatio() const;
    // The font, the controls and the router's bounds at Ratio_.
    void LayOut();
    // Lays the window out again where its ratio changed (another output).
    void FollowRatio();
    std::optional<TControl> KeyedControl(const QObject* Watched) const;
    bool ControlEvent(TControl Control, QEvent& Event);
    void FitOuterSize();
    QSize DesignSize() const;
    void KeepOnScreen();
    QSize FittedSize(QSize Left) const;
    void WatchWindow();
    void DestroyForm();

    std::string ExecutablePath_;
    QString FontFamily_;
    TBackBufferChanges BackBuffer_;  // before Driver_, whose form's bitmap refers to it
    qreal Ratio_;
    // In device pixels; the font's pixel size too.
    TFormLayout Layout_{};
    TFormDriver Driver_{*this, LowerCase};
    TCursorClip CursorClip_{*this, [this] { return Ratio_; }};
    std::unique_ptr<TButtonWatch> ButtonWatch_ = MakeX11ButtonWatch(*this);
    bool OuterSizeFitted_ = false;
    THideAfterFrame HideAfterFrame_{*this, [this] { close(); }};

    TPaintBox* PaintBox_ = nullptr;
    TPanel* Panel1_ = nullptr;
    TPanel* Panel2_ = nullptr;
    TTrackBar* TrackBar_ = nullptr;
    QPainter* Painter_ = nullptr;  // during PaintBox1Paint from Qt's repaint only
    // During PaintBox1Paint from RepaintPaintBox where the back buffer goes
    // straight to the screen: the part of it that changed, in device pixels.
    std::optional<QRect> Sending_;
    // Whose mouse events feed the router: the window's, and the drawing area's
    // where it has a window of its own (X11).
    std::array<QPointer<QWindow>, 2> WatchedWindows_;
};

}  // namespace rotate3d
