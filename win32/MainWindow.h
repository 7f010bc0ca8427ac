// The main window on the Win32 API: the form with its windowless drawing
// area, the two panels and the track bar, the host services TForm1 asks for,
// the form's messages handed on to the controls and the edge's platform
// steps on Win32.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FloatingPoint.h"
#include "Form1.h"
#include "FormEdge.h"
#include "FormFont.h"
#include "FormHost.h"
#include "PaintBox.h"
#include "Panel.h"
#include "WideText.h"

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

class TMainWindow final : public TFormHost, private TFormEdgePlatform {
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
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT Handle(UINT Message, WPARAM W, LPARAM L);
    void CreateTrackBar(const RECT& Bounds);
    void OnPanelMouse(TControl Sender, TPanelMouse Event, int32_t X, int32_t Y, int Button);
    void Paint();
    void DestroyForm();

    // The edge's steps on Win32. Every call into TForm1 goes through the
    // edge; nothing unwinds into user32.
    void CancelCaptures() override;
    void Confine(const TRect& Rect) override;
    void FreeCursor() override { ::ClipCursor(nullptr); }
    void ShowErrorBox(const std::string& Title, const std::string& Text) override;
    TPoint FormOrigin() const override;
    std::optional<TPoint> PointerPos() const override;
    bool ButtonHeld(int Button) const override;
    TButtonAfterBox ButtonAfterBox(int Button) const override;
    // The geometry's precision, whatever a DLL in the process did to it.
    void PrepareHandler() override { SetUpFloatingPoint(); }

    std::string ExecutablePath_;
    TMainWindowOptions Options_;
    TFormFont Font_;
    TForm1 Form_{*this};
    TFormEdge Edge_{Form_, *this, ExecutablePath_, LowerCase};
    HWND Handle_ = nullptr;
    std::unique_ptr<TPaintBox> PaintBox_;
    std::unique_ptr<TPanel> Panel1_;
    std::unique_ptr<TPanel> Panel2_;
    HWND TrackBar_ = nullptr;
    // WM_HSCROLL reaches TrackBar1Change only once range and position are set.
    bool TrackBarConnected_ = false;
};

}  // namespace rotate3d
