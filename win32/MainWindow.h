// The main window on the Win32 API: the form with its windowless drawing
// area, the two panels and the track bar, the host services TForm1 asks for,
// the routing of window messages into its handlers and the error report's
// steps on Win32.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ErrorReport.h"
#include "FloatingPoint.h"
#include "Form1.h"
#include "FormFont.h"
#include "FormHost.h"
#include "Panel.h"

namespace rotate3d {

// Shows the error box: MessageBoxW by default, a recorder in tests.
using TErrorBox = std::function<void(HWND Owner, const std::wstring& Title, const std::wstring& Text)>;

struct TMainWindowOptions {
    // Empty: the running executable's path.
    std::string ExecutablePath;
    const wchar_t* FontFace = DesignFontFace;
    TErrorBox ErrorBox;
    // The program ends with its window; a test builds several in turn.
    bool QuitOnDestroy = true;
};

class TMainWindow final : public TFormHost, private TErrorReportPlatform {
public:
    // Creates the window hidden, with its controls, and runs FormCreate.
    explicit TMainWindow(HINSTANCE Instance, TMainWindowOptions Options = {});
    ~TMainWindow() override;
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    HWND Handle() const { return Handle_; }
    // The control's own window; the drawing area has none and names the form's.
    HWND ControlHandle(TControl Control) const;
    // Where the control sits in the form's client area.
    RECT Bounds(TControl Control) const;
    TForm1& Form() { return Form_; }
    const TFormFont& Font() const { return Font_; }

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

private:
    // Who holds the form's mouse capture, taken by a left press on it: the
    // drawing area, or the form's own face (which has no handlers).
    enum class TCapture { None, PaintBox, Face };

    template <class T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT Handle(UINT Message, WPARAM W, LPARAM L);
    void CreateTrackBar(const RECT& Bounds);
    void OnMouse(UINT Message, LPARAM L);
    void OnPanelMouse(TControl Sender, TPanelMouse Event, int32_t X, int32_t Y);
    void OnCancelMode();
    void EraseBackground(HDC Dc);
    void Paint();
    void DestroyForm();

    // Every call into TForm1 goes through here; nothing unwinds into user32.
    template <class F>
    void Guarded(F&& Handler) {
        ErrorReport_.Guarded([&] {
            // The geometry's precision, whatever a DLL in the process did to it.
            SetUpFloatingPoint();
            Handler();
        });
    }

    // The error report's steps on Win32. CancelCapture sends WM_CANCELMODE to
    // whoever holds the capture: the drawing area gets its release, a panel
    // only lets go, the track bar ends its own drag.
    friend class TErrorReport<TMainWindow>;
    void CancelCapture();
    void CancelOtherCaptures() override {}
    void Confine(const TRect& Rect) override;
    void FreeCursor() override { ::ClipCursor(nullptr); }
    void ShowErrorBox(const std::string& Text) override;
    TPoint FormOrigin() const override;
    std::optional<TPoint> PointerPos() const override;

    std::string ExecutablePath_;
    TMainWindowOptions Options_;
    TFormFont Font_;
    TForm1 Form_{*this};
    TErrorReport<TMainWindow> ErrorReport_{*this, Form_, *this};
    HWND Handle_ = nullptr;
    std::unique_ptr<TPanel> Panel1_;
    std::unique_ptr<TPanel> Panel2_;
    HWND TrackBar_ = nullptr;
    // WM_HSCROLL reaches TrackBar1Change only once range and position are set.
    bool TrackBarConnected_ = false;
    TCapture Capture_ = TCapture::None;
    bool CancellingForReport_ = false;
    HDC PaintDc_ = nullptr;  // during PaintBox1Paint only, origin at the drawing area's
};

}  // namespace rotate3d
