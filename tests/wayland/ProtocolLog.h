// The program's own view of the compositor, from its WAYLAND_DEBUG=client
// log: where the pointer is on which of its surfaces, which windows it has
// up, the keys that reached it. Where a compositor gives no pixels this is
// all a test can see, and where it does, it is what the program was told.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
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

// Reads a log as it grows, each line once: a run's log is read again and
// again while it grows to megabytes. Objects whose ids come back after a
// destroy are told apart.
class TProtocolReader {
public:
    // More of the log; a last line without its end waits for the rest.
    void Read(const std::string& More);
    const TProtocolView& View();

private:
    void Line(const std::string& Line);

    TProtocolView View_;
    std::map<uint32_t, uint32_t> SurfaceOfXdg_;
    std::set<uint32_t> Toplevels_;
    uint32_t Asked_ = 0;  // the confinement asked for last, until destroyed; no object has id 0
    std::string Partial_;
};

// Reads the whole log so far.
TProtocolView ReadProtocolLog(const std::string& Text);

// The windows whose wl_surface was destroyed while a frame callback asked for
// on it was not yet done, one line each; empty when every one was answered
// first.
std::string FramesUndoneAtDestroy(const std::string& Text);

}  // namespace wayland_test
