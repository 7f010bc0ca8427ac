// The names of the window's controls, for the layout, the router and the host.
#pragma once

namespace rotate3d {

// The controls of the window, also used to name the sender of an event.
enum class TControl { PaintBox1, Panel1, Panel2, TrackBar1 };

}  // namespace rotate3d
