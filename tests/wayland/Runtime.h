// What the compositors of the Wayland tests share: private directories,
// waiting, finding their sockets.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "Harness.h"

namespace wayland_test {

// A place on the compositor's screen, in its pixels.
struct TPos {
    int X = 0, Y = 0;
    bool operator==(const TPos&) const = default;
};

inline std::ostream& operator<<(std::ostream& Os, const TPos& P) { return Os << "(" << P.X << ", " << P.Y << ")"; }

// A new directory under the temporary one, from a mkdtemp pattern; empty on failure.
inline std::string MakeDir(const std::string& Pattern) {
    std::string Path = (std::filesystem::temp_directory_path() / Pattern).string();
    if (!mkdtemp(Path.data())) return "";
    return Path;
}

// Polls Done until it holds or Timeout passes; whether it held.
inline bool WaitUntil(const std::function<bool()>& Done, e2e::Clock::duration Timeout) {
    const auto Deadline = e2e::Clock::now() + Timeout;
    while (!Done()) {
        if (e2e::Clock::now() >= Deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The first socket in Dir whose name starts with Prefix and ends with Suffix.
inline std::string FirstSocket(const std::string& Dir, const std::string& Prefix, const std::string& Suffix) {
    std::error_code Ignored;
    for (const auto& E : std::filesystem::directory_iterator(Dir, Ignored)) {
        const std::string Name = E.path().filename().string();
        if (Name.rfind(Prefix, 0) == 0 && Name.size() >= Suffix.size() &&
            Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) == 0 && E.is_socket())
            return E.path().string();
    }
    return "";
}

}  // namespace wayland_test
