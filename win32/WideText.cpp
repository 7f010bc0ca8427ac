/*
 * Converts text between UTF-8 and UTF-16 through Win32, and builds lower-casing and the
 * executable's path on those conversions.
 */
#include "WideText.h"

#include <windows.h>

namespace rotate3d {

std::wstring Widen(std::string_view Utf8) {
    // The conversion call rejects a length of 0, so empty text returns early.
    if (Utf8.empty()) return {};
    const int Size = static_cast<int>(Utf8.size());
    // The first call just measures. With an explicit length no terminator is counted: the two
    // bytes of "é" give a size of 1.
    std::wstring Wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), Size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), Size, Wide.data(), static_cast<int>(Wide.size()));
    return Wide;
}

std::string Narrow(std::wstring_view Utf16) {
    if (Utf16.empty()) return {};
    const int Size = static_cast<int>(Utf16.size());
    std::string Utf8(
        static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), Size, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), Size, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, nullptr);
    return Utf8;
}

std::string LowerCase(std::string_view Utf8) {
    std::wstring Wide = Widen(Utf8);
    // Works in place, one UTF-16 unit for one, so the length stays the same.
    CharLowerBuffW(Wide.data(), static_cast<DWORD>(Wide.size()));
    return Narrow(Wide);
}

std::string ModulePath() {
    // The path may be longer than MAX_PATH; a full buffer means it was cut.
    std::wstring Path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
        if (Length < Path.size()) {
            Path.resize(Length);
            return Narrow(Path);
        }
        // A cut path returns the full buffer size, so 260 characters become 520 and the call is
        // repeated.
        Path.resize(Path.size() * 2);
    }
}

}  // namespace rotate3d
