// The x87 unit as the geometry needs it.
#pragma once

namespace rotate3d {

// 64-bit mantissa, rounding to nearest, every exception masked (the geometry
// tests its results itself). Windows starts threads with a 53-bit mantissa,
// and DLLs loaded into the process may set it so too; on the thread that
// calls this, long double is then the full extended format again.
void SetUpFloatingPoint();

}  // namespace rotate3d
