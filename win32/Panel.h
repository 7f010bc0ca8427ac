// The rotation panels: child windows with a raised one-pixel edge and a
// centred caption in the form's font. A left press captures the mouse for
// the panel; every mouse event goes to the owner in the panel's own pixels.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace rotate3d {

enum class TPanelMouse { Down, Move, Up };

// Called from the panel's window procedure; must not throw. Button is the
// pressed button's virtual key on Down, 0 otherwise.
using TPanelMouseHandler = std::function<void(TPanelMouse Event, int32_t X, int32_t Y, int Button)>;

class TPanel {
public:
    // A visible child of Parent at Bounds (in Parent's client pixels).
    TPanel(HWND Parent, const RECT& Bounds, std::wstring Caption, TPanelMouseHandler OnMouse);
    ~TPanel();
    TPanel(const TPanel&) = delete;
    TPanel& operator=(const TPanel&) = delete;

    HWND Handle() const { return Handle_; }

private:
    template <class T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT Handle(UINT Message, WPARAM W, LPARAM L);
    void Paint();

    std::wstring Caption_;
    TPanelMouseHandler OnMouse_;
    HFONT Font_ = nullptr;  // set by WM_SETFONT, owned by the form
    HWND Handle_ = nullptr;
};

}  // namespace rotate3d
