/*
 * Translates virtual keys and paints the focus frame and pointer marks just outside the drawing
 * area. AroundArea and PaintFocusedArea share the same two distances, so the rectangle the one
 * returns covers what the other draws.
 */
#include "ControlKeys.h"

namespace rotate3d {

namespace {

// The design's margin around the drawing area is 8 pixels: the frame 3 out,
// the marks beyond it.
constexpr int FrameGap = 3;
// Counted from the frame outwards: 3 + 5 = 8 pixels, the whole margin.
constexpr int MarkLength = 5;

}  // namespace

std::optional<TKey> KeyOf(WPARAM VirtualKey) {
    // GetKeyState sets the high bit while a key is down, which makes its SHORT negative.
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return std::nullopt;
    switch (VirtualKey) {
        case VK_LEFT: return TKey::Left;
        case VK_RIGHT: return TKey::Right;
        case VK_UP: return TKey::Up;
        case VK_DOWN: return TKey::Down;
        case VK_SPACE: return TKey::Space;
        case VK_RETURN: return TKey::Return;
        default: return std::nullopt;
    }
}

bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

RECT AroundArea(const RECT& Area) {
    const int Out = FrameGap + MarkLength;
    return {Area.left - Out, Area.top - Out, Area.right + Out, Area.bottom + Out};
}

// DrawFocusRect inverts pixels, so a second call over an unerased frame removes it. Each mark is a
// triangle with its tip 4 pixels from the area and its base 8 out, reaching 3 to either side of
// At.
void PaintFocusedArea(HDC Dc, const RECT& Area, TPoint At, bool Pressed) {
    RECT Frame{Area.left - FrameGap, Area.top - FrameGap, Area.right + FrameGap, Area.bottom + FrameGap};
    DrawFocusRect(Dc, &Frame);
    const int X = Area.left + At.X, Y = Area.top + At.Y;
    const int Tip = FrameGap + 1, Base = FrameGap + MarkLength;
    const POINT Above[] = {{X, Area.top - Tip}, {X - 3, Area.top - Base}, {X + 3, Area.top - Base}};
    const POINT Left[] = {{Area.left - Tip, Y}, {Area.left - Base, Y - 3}, {Area.left - Base, Y + 3}};
    const HGDIOBJ OldPen = SelectObject(Dc, GetStockObject(BLACK_PEN));
    const HGDIOBJ OldBrush = SelectObject(Dc, GetStockObject(Pressed ? BLACK_BRUSH : NULL_BRUSH));
    Polygon(Dc, Above, 3);
    Polygon(Dc, Left, 3);
    SelectObject(Dc, OldBrush);
    SelectObject(Dc, OldPen);
}

}  // namespace rotate3d
