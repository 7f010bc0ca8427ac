// The rotation panels: child windows with a raised one-pixel edge and a
// centred caption in the form's font, and a dotted frame inside the edge
// while one has the keyboard focus, which it takes by Tab. Their mouse
// messages go on to the form, in its client pixels, so that one router and
// one capture serve every control; their keys go on to the form too.
#pragma once

#include <windows.h>

#include <string>

namespace rotate3d {

class TPanel {
public:
    // A visible child of Parent at Bounds (in Parent's client pixels).
    TPanel(HWND Parent, const RECT& Bounds, std::wstring Caption);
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
    HFONT Font_ = nullptr;  // set by WM_SETFONT, owned by the form
    HWND Handle_ = nullptr;
};

}  // namespace rotate3d
