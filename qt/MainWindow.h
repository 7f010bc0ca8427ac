// The main window on Qt Widgets: the four controls at fixed positions, the
// host services TForm1 asks for, the routing of Qt's events into its
// handlers and the edge's platform steps on Qt.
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
#include "Form1.h"
#include "FormEdge.h"
#include "FormFont.h"
#include "FormHost.h"
#include "HideAfterFrame.h"
#include "LowerCase.h"
#include "MouseRouter.h"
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

class TMainWindow final : public QWidget, public TFormHost, private TFormEdgePlatform {
public:
    explicit TMainWindow(TMainWindowOptions Options = {});
    ~TMainWindow() override;

    TForm1& Form() { return Form_; }
    const TFormLayout& FormLayout() const { return Layout_; }
    QWidget* Control(TControl Control) const;
    TTrackBar* TrackBar() const { return TrackBar_; }
    const TCursorClip& CursorClip() const { return CursorClip_; }

    // TFormHost
    std::string ExecutablePath() const override { return ExecutablePath_; }
    void SetCaption(const std::string& Caption) override;
    std::unique_ptr<TBitmap> CreateBitmap(int32_t Width, int32_t Height) override;
    TRect ClientRect(TControl Control) const override;
    TPoint ClientOrigin(TControl Control) const override;
    void RepaintPaintBox() override;
    void BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) override;
    int32_t TrackBarPosition() const override;
    void ClipCursor(const TRect* Rect) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // Every call from Qt into TForm1 goes through here.
    template <class F>
    void Guarded(F&& Handler) {
        Edge_.Guarded(Handler);
    }
    // TFormEdgePlatform
    void CancelCaptures() override;
    void Confine(const TRect& Rect) override;
    void FreeCursor() override;
    void ShowErrorBox(const std::string& Title, const std::string& Text) override;
    TPoint FormOrigin() const override;
    std::optional<TPoint> PointerPos() const override;
    bool ButtonHeld(int Button) const override;
    TButtonAfterBox ButtonAfterBox(int Button) const override;
    void PaintPaintBox(QPainter& Painter);
    // Whether the event was for the handlers, and so for no widget.
    bool RouteMouse(const QMouseEvent& Event);
    void FitOuterSize();
    QSize FittedSize(QSize Left) const;
    void WatchWindow();
    void DestroyForm();

    std::string ExecutablePath_;
    TBackBufferChanges BackBuffer_;  // before Form_, whose bitmap refers to it
    // Device pixels to one of Qt's: 1 on X11, where Qt is told not to scale;
    // a Wayland output's scale; QT_SCALE_FACTOR.
    qreal Ratio_;
    // In device pixels; the font's pixel size too.
    TFormLayout Layout_;
    TForm1 Form_{*this};
    TMouseRouter<TForm1> Router_{Form_};
    TCursorClip CursorClip_{*this};
    TFormEdge Edge_{Form_, *this, ExecutablePath_, LowerCase};
    // A mouse event by its time stamp and place.
    struct TEventStamp {
        quint64 Time;
        TPoint At;  // on the screen, in device pixels
    };
    // The event being routed, and the one whose handler raised the last error
    // report: Qt may hand a failed move to the window again once the box has
    // gone, and turning on it would only raise the same error again.
    std::optional<TEventStamp> Routing_, Reported_;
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
