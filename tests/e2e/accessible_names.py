#!/usr/bin/python3
"""What a screen reader gets from the Qt program over AT-SPI: every control's
name and description. Starts its own X server and runs the program on it;
run it inside a private session bus (dbus-run-session), on which AT-SPI's
bus is started and switched on.

    accessible_names.py <rotate3d program> <Xvfb program>
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

# Role, name and description of the window and each control, as the user
# hears them. The drawing area's description starts with the picture's state.
PICTURE_AT_START = "rectangle 0,0 to 1,1, turned 0\u00b0 about X, 0\u00b0 about Y, 0\u00b0 about Z, eye distance \u2212500"
EXPECTED = [
    ("frame", "rotate3d", ""),
    ("image", "Drawing area",
     PICTURE_AT_START + ". Drag out a rectangle here with any mouse button, or with the arrow keys between two "
     "presses of Space; it is drawn turned and in perspective"),
    ("panel", "XY",
     "Turns the rectangle about the X axis by a horizontal drag or Left and Right, about the Y axis by a vertical "
     "drag or Up and Down"),
    ("panel", "XZ",
     "Turns the rectangle about the X axis by a horizontal drag or Left and Right, about the Z axis by a vertical "
     "drag or Up and Down"),
    ("slider", "Eye distance", "The eye's distance in the perspective projection, from -1000 to 1000"),
]
TIMEOUT = 60


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def start_server(xvfb):
    read, write = os.pipe()
    server = subprocess.Popen([xvfb, "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        got = os.read(read, 16)
        if not got:
            fail("Xvfb did not report its display")
        number += got
    os.close(read)
    return server, ":" + number.decode().strip()


def switch_on_accessibility():
    """As a desktop's accessibility setting does: org.a11y.Status.IsEnabled."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)


def tree(node):
    """The accessible objects below node, depth first."""
    found = []
    for child in node:
        if child is not None:
            found.append(child)
            found.extend(tree(child))
    return found


def nodes_of(pid):
    """The accessible objects of the program's windows, or None before it has any."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return tree(app)
    return None


def controls_of(pid):
    """(role, name, description) of everything the program's window holds."""
    nodes = nodes_of(pid)
    return None if nodes is None else [(n.getRoleName(), n.name, n.description) for n in nodes]


def start(program, xvfb):
    """The X server, its display and the program on it, with AT-SPI switched on."""
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        fail("no session bus: run this under dbus-run-session")
    server, display = start_server(xvfb)
    switch_on_accessibility()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", WAYLAND_DISPLAY="")
    return server, display, subprocess.Popen([program], env=env)


def stop(server, app):
    app.terminate()
    app.wait(10)
    server.terminate()
    server.wait(10)


def main():
    program, xvfb = sys.argv[1], sys.argv[2]
    server, _, app = start(program, xvfb)
    try:
        deadline = time.monotonic() + TIMEOUT
        seen = None
        while time.monotonic() < deadline:
            if app.poll() is not None:
                fail("the program ended with status %d" % app.returncode)
            seen = controls_of(app.pid)
            if seen and all(control in seen for control in EXPECTED):
                print("\n".join("%s %r %r" % control for control in seen))
                return
            time.sleep(0.5)
        fail("after %d s the program's controls are, as (role, name, description):\n%s"
             % (TIMEOUT, "\n".join(map(repr, seen or []))))
    finally:
        stop(server, app)


if __name__ == "__main__":
    main()
