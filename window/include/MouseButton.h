// The mouse buttons the handlers know, by one name on every platform.
#pragma once

#include <cstdint>

namespace rotate3d {

enum class TMouseButton : uint8_t { Left = 1, Right = 2, Middle = 4 };

// The buttons held while an event happens, as a set of TMouseButton bits.
using TMouseButtons = uint8_t;

inline constexpr TMouseButtons ButtonBit(TMouseButton B) { return static_cast<TMouseButtons>(B); }

}  // namespace rotate3d
