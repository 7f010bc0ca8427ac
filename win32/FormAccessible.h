// What screen readers get of the form's client area on Windows (MSAA): the
// standard object Windows makes for it, its child windows (the panels and
// the slider) as ever, and one more child, the windowless drawing area, as a
// graphic whose description is the picture's.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>

namespace rotate3d {

// The drawing area's child id in the form's client object.
inline constexpr LONG DrawingAreaChild = 1000;

class TFormAccessible;

// Lives as long as the form's window; WM_GETOBJECT hands it out.
class TFormAccessibility {
public:
    TFormAccessibility(HWND Form, std::wstring Name);
    ~TFormAccessibility();
    TFormAccessibility(const TFormAccessibility&) = delete;
    TFormAccessibility& operator=(const TFormAccessibility&) = delete;

    // The answer to WM_GETOBJECT, or 0 to leave it to DefWindowProc.
    LRESULT ObjectFor(WPARAM W, LPARAM L);
    // Where the area is, in the form's client pixels, and what it shows; a
    // new description is announced (EVENT_OBJECT_DESCRIPTIONCHANGE).
    void SetArea(const RECT& Area);
    void SetDescription(const std::wstring& Description);

private:
    HWND Form_;
    TFormAccessible* Object_ = nullptr;  // null without COM or oleacc
};

}  // namespace rotate3d
