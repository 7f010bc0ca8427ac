// The window procedure of a class whose objects each own one window: the
// object comes in CreateWindowExW's parameter and is kept in GWLP_USERDATA.
// The class befriends it and has Handle_ and Handle(Message, W, L).
#pragma once

#include <windows.h>

namespace rotate3d {

template <class T>
LRESULT CALLBACK ObjectWindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L) {
    if (Message == WM_NCCREATE) {
        auto* Self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams);
        SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Self));
        Self->Handle_ = Window;
    }
    auto* Self = reinterpret_cast<T*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (!Self) return DefWindowProcW(Window, Message, W, L);
    // Nothing may unwind into user32. The handlers report their own errors;
    // this catches what the plumbing around them throws.
    try {
        return Self->Handle(Message, W, L);
    } catch (...) {
        return DefWindowProcW(Window, Message, W, L);
    }
}

}  // namespace rotate3d
