// The main window on the Win32 API: the form with its windowless drawing
// area, the two panels and the track bar, the form's messages translated for
// the form core, and the services the core asks for.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FloatingPoint.h"
#include "FormAccessible.h"
#include "FormDriver.h"
#include "FormFont.h"
#include "FrontEnd.h"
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

class TMainWindow final : public TFrontEnd {
public:
    // Creates the window hidden, with its controls, and runs FormCreate.
    explicit TMainWindow(HINSTANCE Instance, TMainWindowOptions Options = {});
    ~TMainWindow() override;
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    HWND Handle() const { return Handle_; }
    // Before a message is dispatched: Tab's moves of the focus, which no
    // control does itself. Whether the message is done with.
    bool PreTranslate(const MSG& Message);
    // The control's own window; the drawing area has none and names the form's.
    HWND ControlHandle(TControl Control) const;
    // Where the control sits in the form's client area.
    RECT Bounds(TControl Control) const;
    TForm1& Form() { return Driver_.Form(); }
    const TFormFont& Font() const { return Font_; }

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
    void FreePointer() override { ::ClipCursor(nullptr); }
    std::optional<TPoint> PointerPosition() const override;
    bool ButtonHeld(TMouseButton Button) const override;
    TButtonAfterBox ButtonAfterBox(TMouseButton Button) const override;
    void HoldMouseCapture(bool Hold) override;
    void EndToolkitCaptures() override;
    void ShowErrorBox(const std::string& Title, const std::string& Text) override;
    // The geometry's precision, whatever a DLL in the process did to it.
    void PrepareHandler() override { SetUpFloatingPoint(); }
    void DescribePicture(const std::string& Description) override;

private:
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT Handle(UINT Message, WPARAM W, LPARAM L);
    void CreateTrackBar(const RECT& Bounds);
    void Mouse(UINT Message, WPARAM W, LPARAM L);
    void Paint();
    void InvalidateAroundArea();
    bool OnKey(WPARAM VirtualKey);

    std::string ExecutablePath_;
    TMainWindowOptions Options_;
    TFormFont Font_;
    TFormDriver Driver_{*this, LowerCase};
    HWND Handle_ = nullptr;
    std::unique_ptr<TPaintBox> PaintBox_;
    std::unique_ptr<TFormAccessibility> Accessibility_;
    std::unique_ptr<TPanel> Panel1_;
    std::unique_ptr<TPanel> Panel2_;
    HWND TrackBar_ = nullptr;
    // Which of the form's controls has the keyboard while the form is active:
    // the form itself for the drawing area.
    HWND Focus_ = nullptr;
};

}  // namespace rotate3d
