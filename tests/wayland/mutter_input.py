#!/usr/bin/env python3
"""Input to and pictures from a headless Mutter, through its remote desktop
and screen cast D-Bus interfaces. Commands come one a line on the socket whose
descriptor is the first argument; each is answered with one line, "ok" or
"error: why":

  move X Y          the pointer to the screen's (X, Y)
  by DX DY          the pointer moved by (DX, DY), as a mouse moves it
  button 1|0        the left button pressed or let go
  key KEYSYM 1|0    a key pressed or let go
  shot PATH         one frame of the screen, cursor drawn in, as PNG
"""
import os
import socket
import subprocess
import sys

from gi.repository import Gio, GLib

BUTTON_LEFT = 272  # BTN_LEFT


def main():
    channel = socket.socket(fileno=int(sys.argv[1]))
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(name, path, interface, method, args=None, reply=None):
        return bus.call_sync(name, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                             Gio.DBusCallFlags.NONE, 10000, None)

    remote = call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                  "org.gnome.Mutter.RemoteDesktop", "CreateSession", None, "(o)").unpack()[0]
    session_id = call("org.gnome.Mutter.RemoteDesktop", remote, "org.freedesktop.DBus.Properties", "Get",
                      GLib.Variant("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session", "SessionId")),
                      "(v)").unpack()[0]
    cast = call("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast",
                "CreateSession", GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                                           GLib.Variant("s", session_id)},)), "(o)").unpack()[0]
    stream = call("org.gnome.Mutter.ScreenCast", cast, "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                  GLib.Variant("(sa{sv})", ("Meta-0", {"cursor-mode": GLib.Variant("u", 1)})), "(o)").unpack()[0]

    node = []
    loop = GLib.MainLoop()

    def added(_connection, _sender, _path, _interface, _signal, parameters):
        node.append(parameters.unpack()[0])
        loop.quit()

    bus.signal_subscribe(None, "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded", stream, None,
                         Gio.DBusSignalFlags.NONE, added)
    call("org.gnome.Mutter.RemoteDesktop", remote, "org.gnome.Mutter.RemoteDesktop.Session", "Start")
    GLib.timeout_add_seconds(30, loop.quit)
    loop.run()
    if not node:
        channel.sendall(b"error: no PipeWire stream from the screen cast\n")
        return 1
    channel.sendall(b"ok\n")

    def session(method, signature, args):
        call("org.gnome.Mutter.RemoteDesktop", remote, "org.gnome.Mutter.RemoteDesktop.Session", method,
             GLib.Variant(signature, args))

    for line in channel.makefile("r"):
        words = line.split()
        try:
            if words[0] == "move":
                session("NotifyPointerMotionAbsolute", "(sdd)", (stream, float(words[1]), float(words[2])))
            elif words[0] == "by":
                session("NotifyPointerMotionRelative", "(dd)", (float(words[1]), float(words[2])))
            elif words[0] == "button":
                session("NotifyPointerButton", "(ib)", (BUTTON_LEFT, words[1] == "1"))
            elif words[0] == "key":
                session("NotifyKeyboardKeysym", "(ub)", (int(words[1]), words[2] == "1"))
            elif words[0] == "shot":
                out = subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % node[0], "num-buffers=1",
                                      "!", "videoconvert", "!", "pngenc", "!", "filesink", "location=" + words[1]],
                                     capture_output=True, text=True, timeout=20)
                if out.returncode != 0:
                    raise RuntimeError("gst-launch-1.0: " + (out.stderr or out.stdout).strip())
            else:
                raise RuntimeError("unknown command " + words[0])
            channel.sendall(b"ok\n")
        except Exception as error:  # the test says what went wrong
            channel.sendall(("error: %s\n" % str(error).replace("\n", " ")).encode())
    return 0


if __name__ == "__main__":
    sys.exit(main())
