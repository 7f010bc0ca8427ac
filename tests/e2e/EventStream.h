// A seeded stream of real input for the program's window, as xdotool command
// lines: mouse gestures with buttons 1 to 3 over every control, the window's
// face and the screen outside it, and keys to the slider, some of which run it
// to distance 0 where a tilted rectangle cannot be projected. The same seed
// always gives the same stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "iRotate.h"

namespace e2e {

// Screen rectangles (Right and Bottom excluded) of what the stream aims at.
struct TStreamTargets {
    iRotate::TRect Screen, Window, PaintBox, Panel1, Panel2, TrackBar;
};

// One xdotool command line (without the program), ending with every button up.
struct TStreamBatch {
    std::vector<std::string> Args;
    int Events = 0;  // X input events it makes: a move, a press or a release is one, a key two
};

// About Events events (the last gesture may go over), cut into batches of
// about BatchEvents; a run of the slider to 0 comes whole in one batch.
std::vector<TStreamBatch> EventStream(uint64_t Seed, int Events, const TStreamTargets& Targets, int BatchEvents = 60);

// The stream as an xdotool script, one batch a line, for replaying by hand:
// DISPLAY=... xdotool FILE
std::string AsScript(const std::vector<TStreamBatch>& Stream);

}  // namespace e2e
