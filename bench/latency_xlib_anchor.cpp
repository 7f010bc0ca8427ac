// The least an Xlib program does for what a panel drag shows: rotate3d's
// layout, and on each motion with a button held a white drawing area and one
// blue polygon, the rectangle turned three degrees a pixel. The latency
// benchmark's lower anchor.
//
//   latency_xlib_anchor X Y    the window's place on the screen
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "Layout.h"
#include "TurnedRect.h"

int main(int argc, char** argv) {
    Display* D = XOpenDisplay(nullptr);
    if (!D || argc < 3) return 1;
    const rotate3d::TBounds F = rotate3d::FormBounds, P = rotate3d::BoundsOf(rotate3d::TControl::PaintBox1);
    const Window W = XCreateSimpleWindow(D, DefaultRootWindow(D), std::atoi(argv[1]), std::atoi(argv[2]), F.Width,
                                         F.Height, 0, 0, 0xf0f0f0);
    const long Pid = getpid();
    XChangeProperty(D, W, XInternAtom(D, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&Pid), 1);
    XSelectInput(D, W, ExposureMask | ButtonPressMask | Button1MotionMask);
    XMapWindow(D, W);
    const GC G = XCreateGC(D, W, 0, nullptr);
    int StartX = 0, Angle = 0;
    for (XEvent E;;) {
        XNextEvent(D, &E);
        if (E.type == ButtonPress) StartX = E.xbutton.x;
        if (E.type == MotionNotify) Angle = 3 * (E.xmotion.x - StartX);
        if (E.type != Expose && E.type != MotionNotify) continue;
        XSetForeground(D, G, 0xffffff);
        XFillRectangle(D, W, G, P.Left, P.Top, P.Width, P.Height);
        XPoint Points[4];
        for (int I = 0; I < 4; ++I) {
            const rotate3d::TTurnedPoint T = rotate3d::TurnedCorner(I, Angle);
            Points[I] = {static_cast<short>(P.Left + T.X), static_cast<short>(P.Top + T.Y)};
        }
        XSetForeground(D, G, 0x0000ff);
        XFillPolygon(D, W, G, Points, 4, Convex, CoordModeOrigin);
        XFlush(D);
    }
}
