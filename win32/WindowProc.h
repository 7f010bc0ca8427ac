// The window procedure, and the window class, of a class whose objects each
// own one window: the object comes in CreateWindowExW's parameter and is kept
// in GWLP_USERDATA. The class befriends ObjectWindowProc and has Handle_ and
// Handle(Message, W, L).
#pragma once

#include <windows.h>

#include <stdexcept>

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

// Registers the class of T's windows once per module: ObjectWindowProc<T>,
// the arrow cursor, and the given background (none where WM_PAINT covers
// every pixel) and icon.
template <class T>
void RegisterObjectClass(HINSTANCE Instance, const wchar_t* Name, HBRUSH Background, HICON Icon = nullptr) {
    WNDCLASSEXW Class{};
    if (GetClassInfoExW(Instance, Name, &Class)) return;
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = &ObjectWindowProc<T>;
    Class.hInstance = Instance;
    Class.hIcon = Icon;
    Class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    Class.hbrBackground = Background;
    Class.lpszClassName = Name;
    if (!RegisterClassExW(&Class)) throw std::runtime_error("A window class could not be registered");
}

}  // namespace rotate3d
