// The keyboard's rules for the controls that take the focus by Tab: which
// key makes which press, move and release of the mouse handlers, at which
// point of the control. The handlers are the mouse's; the keys never move
// nor confine the mouse pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Canvas.h"

namespace rotate3d {

// The keys the drawing area and the panels answer, as a front end names them.
enum class TKey : uint8_t { Left, Right, Up, Down, Space, Return };

// Pixels an arrow key goes: one, or ten with Shift.
inline constexpr int32_t KeyStep = 1;
inline constexpr int32_t ShiftKeyStep = 10;

// One handler call a key makes, at a point in the control's own pixels.
struct TKeyMouse {
    enum class TKind : uint8_t { Press, Move, Release };
    TKind Kind;
    TPoint At;
    friend bool operator==(const TKeyMouse&, const TKeyMouse&) = default;
};

using TKeyMice = std::vector<TKeyMouse>;

// The arrow's direction, one pixel long; none for another key.
std::optional<TPoint> ArrowDirection(TKey Key);

// On a focused panel an arrow turns as a drag of one pixel that way would
// (ten with Shift): a press at the panel's centre, a move, a release.
TKeyMice PanelKey(TKey Key, bool Shift, int32_t Width, int32_t Height);

// The drawing area's keyboard pointer, which the program draws: the arrows
// move it within the area, each move a mouse move there; Space or Return
// presses it, and the next one releases it, so a rubber band follows the
// arrows between them and the release selects.
class TKeyboardPointer {
public:
    // At the centre of an area of Width x Height.
    TKeyboardPointer(int32_t Width, int32_t Height);

    TKeyMice Key(TKey Key, bool Shift);
    // The focus left the area with the pointer pressed: it is released there.
    TKeyMice FocusLost();

    TPoint At() const { return At_; }
    bool Pressed() const { return Pressed_; }

private:
    int32_t Width_;
    int32_t Height_;
    TPoint At_;
    bool Pressed_ = false;
};

}  // namespace rotate3d
