// The program's own view of the compositor, from its WAYLAND_DEBUG=client
// log: where the pointer is on which of its surfaces, which windows it has
// up, the keys that reached it. Where a compositor gives no pixels this is
// all a test can see, and where it does, it is what the program was told.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace wayland_test {

struct TProtocolView {
    // The wl_surface of the first window, the main one.
    std::optional<uint32_t> MainSurface;
    int Windows = 0;  // toplevels up now
    // The surface the pointer is over, and where on it (surface pixels).
    std::optional<uint32_t> PointerSurface;
    double X = 0, Y = 0;
    // Presses of each key code that reached the program.
    std::map<uint32_t, int> KeyPresses;
    // Whether the compositor draws the main window's decoration.
    bool ServerDecoration = false;
    // Whether the confinement asked for last is in force.
    bool Confined = false;

    bool PointerOnMain() const { return PointerSurface && PointerSurface == MainSurface; }
};

// Reads the log so far; objects whose ids come back after a destroy are told apart.
TProtocolView ReadProtocolLog(const std::string& Text);

// The windows whose wl_surface was destroyed while a frame callback asked for
// on it was not yet done, one line each; empty when every one was answered
// first.
std::string FramesUndoneAtDestroy(const std::string& Text);

}  // namespace wayland_test
