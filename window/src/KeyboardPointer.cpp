/*
 * Turns key presses into the presses, moves and releases a mouse would have made, which the caller
 * then plays to the form's handlers in order. A panel key is a whole drag at once and keeps no
 * state. The picture area instead keeps a pointer position and a pressed flag between keys, so a
 * drag there can span many keys.
 */
#include "KeyboardPointer.h"

#include <algorithm>

namespace rotate3d {

std::optional<TPoint> ArrowDirection(TKey Key) {
    switch (Key) {
        case TKey::Left: return TPoint{-1, 0};
        case TKey::Right: return TPoint{1, 0};
        case TKey::Up: return TPoint{0, -1};
        case TKey::Down: return TPoint{0, 1};
        default: return std::nullopt;
    }
}

namespace {

int32_t StepOf(bool Shift) { return Shift ? ShiftKeyStep : KeyStep; }

}  // namespace

TKeyMice PanelKey(TKey Key, bool Shift, int32_t Width, int32_t Height) {
    const std::optional<TPoint> Direction = ArrowDirection(Key);
    if (!Direction) return {};
    const TPoint Centre{Width / 2, Height / 2};
    const TPoint To{Centre.X + Direction->X * StepOf(Shift), Centre.Y + Direction->Y * StepOf(Shift)};
    return {{TKeyMouse::TKind::Press, Centre}, {TKeyMouse::TKind::Move, To}, {TKeyMouse::TKind::Release, To}};
}

// At_ is built from Width_ and Height_, so those must be declared before it. At least 1 each way
// keeps the clamp range 0 to size - 1 valid for an empty area.
TKeyboardPointer::TKeyboardPointer(int32_t Width, int32_t Height)
    : Width_(std::max(Width, 1)), Height_(std::max(Height, 1)), At_{Width_ / 2, Height_ / 2} {}

TKeyMice TKeyboardPointer::Key(TKey Key, bool Shift) {
    if (Key == TKey::Space || Key == TKey::Return) {
        // The flag flips first, so the event reports the new state: the first Space presses, the
        // next releases.
        Pressed_ = !Pressed_;
        return {{Pressed_ ? TKeyMouse::TKind::Press : TKeyMouse::TKind::Release, At_}};
    }
    const std::optional<TPoint> Direction = ArrowDirection(Key);
    if (!Direction) return {};
    // It stays on the area's pixels, as a pointer on the screen stays on the screen.
    const TPoint To{std::clamp(At_.X + Direction->X * StepOf(Shift), 0, Width_ - 1),
                    std::clamp(At_.Y + Direction->Y * StepOf(Shift), 0, Height_ - 1)};
    // At the area's edge the clamp gives the same point back, and no move is sent.
    if (To == At_) return {};
    At_ = To;
    return {{TKeyMouse::TKind::Move, At_}};
}

TKeyMice TKeyboardPointer::FocusLost() {
    if (!Pressed_) return {};
    // Cleared here, so a second loss of focus sends no second release.
    Pressed_ = false;
    return {{TKeyMouse::TKind::Release, At_}};
}

}  // namespace rotate3d
