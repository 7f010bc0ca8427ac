// The messages of the program's five errors, as the user reads them in the
// error box (without its closing full stop).
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace rotate3d {

inline constexpr std::array<std::string_view, 5> ErrorMessages{
    "Integer overflow", "Range check error", "Floating point division by zero", "Floating point overflow",
    "Invalid floating point operation"};

inline bool IsErrorMessage(std::string_view Text) {
    return std::find(ErrorMessages.begin(), ErrorMessages.end(), Text) != ErrorMessages.end();
}

}  // namespace rotate3d
