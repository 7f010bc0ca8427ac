// The browser front end: the form core's services on a web page. The page's
// JavaScript (web/page_services.js) does what only a browser can; everything
// here is in device pixels of the page's viewport, which stands for the screen.
#pragma once

#include <optional>
#include <string>

#include "FormDriver.h"
#include "FormMetrics.h"
#include "FrontEnd.h"
#include "TrackedRasterBitmap.h"

namespace rotate3d {

class TWebFrontEnd final : public TFrontEnd {
public:
    // PagePath is the page's own path (location.pathname), which names it
    // as an executable's path names a desktop program.
    TWebFrontEnd(std::string PagePath, double DevicePixelRatio);

    TFormDriver& Driver() { return Driver_; }
    const TFormMetrics& Metrics() const { return Metrics_; }

    // The page's events, translated: the form's client origin in the viewport,
    // the buttons held as of the event being handled, and a button let go
    // while the error box was up.
    void SetFormOrigin(TPoint Origin) { FormOrigin_ = Origin; }
    void SetHeld(TMouseButtons Held) { Held_ = Held; }
    void SetPointer(TPoint At) { Pointer_ = At; }
    void ReleasedUnderBox(TMouseButton Button, TPoint At);
    // The confinement in force, if any, in the viewport.
    const std::optional<TRect>& Confinement() const { return Confinement_; }

    std::string ExecutablePath() const override { return PagePath_; }
    void SetCaption(const std::string& Caption) override;
    std::unique_ptr<TBitmap> CreateBitmap(int32_t Width, int32_t Height) override;
    TRect ClientRect(TControl Control) const override;
    TPoint ClientOrigin(TControl Control) const override;
    TPoint FormOrigin() const override { return FormOrigin_; }
    void RepaintPaintBox() override { Driver_.Paint(); }
    void BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) override;
    int32_t TrackBarPosition() const override;
    void ConfinePointer(const TRect& Rect) override;
    void FreePointer() override;
    std::optional<TPoint> PointerPosition() const override { return Pointer_; }
    bool ButtonHeld(TMouseButton Button) const override { return (Held_ & ButtonBit(Button)) != 0; }
    TButtonAfterBox ButtonAfterBox(TMouseButton Button) const override;
    void HoldMouseCapture(bool Hold) override;
    void ShowErrorBox(const std::string& Title, const std::string& Text) override;
    // The page's <dialog> returns at once; the page tells the core when it is answered.
    bool ErrorBoxWaits() const override { return false; }
    void DescribePicture(const std::string& Description) override;

private:
    std::string PagePath_;
    TFormMetrics Metrics_;
    TFormDriver Driver_;
    TPoint FormOrigin_{0, 0};
    TMouseButtons Held_ = 0;
    std::optional<TPoint> Pointer_;
    std::optional<TRect> Confinement_;
    // Where the back buffer changed since the page last showed it.
    TRect Changed_{};
    // The buttons let go while a box was up, and where, since the box opened.
    TMouseButtons ReleasedUnderBox_ = 0;
    std::optional<TPoint> ReleasedAt_[3];
};

}  // namespace rotate3d
