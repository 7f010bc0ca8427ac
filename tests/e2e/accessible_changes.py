#!/usr/bin/python3
"""What a screen reader hears change, over AT-SPI: the drawing area's
description after a rectangle is dragged out and turned, and after the
slider's value is set through accessibility, which redraws the picture as
the keys would. Run inside a private session bus (dbus-run-session).

    accessible_changes.py <rotate3d program> <Xvfb program> <xdotool> <import>
"""
import subprocess
import sys
import time

from accessible_names import TIMEOUT, fail, nodes_of, start, stop

# The design layout's places, in the window's client pixels; with no window
# manager the client area is the whole window.
PAINT_BOX = (8, 8, 289, 289)
PANEL1 = (304, 8)


def degrees(x, y, z, distance):
    minus = lambda v: str(v) if v >= 0 else "\u2212" + str(-v)  # noqa: E731
    return "turned %s\u00b0 about X, %s\u00b0 about Y, %s\u00b0 about Z, eye distance %s" % (
        minus(x), minus(y), minus(z), minus(distance))


class Program:
    def __init__(self, program, xvfb, xdotool, imagemagick_import):
        self.server, self.display, self.app = start(program, xvfb)
        self.xdotool, self.import_ = xdotool, imagemagick_import
        self.window = None

    def xdo(self, *args):
        return subprocess.run([self.xdotool] + [str(a) for a in args], check=True, capture_output=True, text=True,
                              env={"DISPLAY": self.display}).stdout

    def node(self, role):
        for n in nodes_of(self.app.pid) or []:
            if n.getRoleName() == role:
                return n
        return None

    def wait(self, what, check):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if self.app.poll() is not None:
                fail("the program ended with status %d" % self.app.returncode)
            got = check()
            if got:
                return got
            time.sleep(0.2)
        fail("after %d s: %s" % (TIMEOUT, what))

    def description_says(self, text):
        area = self.wait("no drawing area over AT-SPI", lambda: self.node("image"))
        self.wait("the drawing area's description never said %r; it says %r" % (text, area.description),
                  lambda: text in area.description)

    def find_window(self):
        self.window = self.wait("no window", lambda: self.xdo("search", "--onlyvisible", "--pid",
                                                               self.app.pid).split()[0:1])[0]

    def drag(self, origin, start_at, end_at):
        x, y = origin[0], origin[1]
        self.xdo("mousemove", "--window", self.window, x + start_at[0], y + start_at[1], "mousedown", 1,
                 "mousemove", "--window", self.window, x + end_at[0], y + end_at[1], "mouseup", 1)

    def area(self):
        """The drawing area's pixels as the screen shows them."""
        left, top, width, height = PAINT_BOX
        return subprocess.run([self.import_, "-window", self.window, "-crop", "%dx%d+%d+%d" % (width, height, left, top),
                               "+repage", "-depth", "8", "rgb:-"], check=True, capture_output=True,
                              env={"DISPLAY": self.display}).stdout

    def settled_area(self):
        """The area once two shots a moment apart agree."""
        last = self.area()
        while True:
            time.sleep(0.3)
            now = self.area()
            if now == last:
                return now
            last = now


def main():
    program = Program(*sys.argv[1:5])
    try:
        program.description_says(degrees(0, 0, 0, -500))
        program.find_window()
        program.drag(PAINT_BOX, (40, 50), (200, 150))
        program.description_says("rectangle 40,50 to 200,150, " + degrees(0, 0, 0, -500))
        # 10 pixels right and 15 down in XY: 30 degrees about X, 45 about Y.
        program.drag(PANEL1, (60, 60), (70, 75))
        program.description_says("rectangle 40,50 to 200,150, " + degrees(30, 45, 0, -500))
        turned = program.settled_area()

        slider = program.node("slider")
        slider.queryValue().currentValue = -30
        program.description_says(degrees(30, 45, 0, -30))
        set_accessibly = program.settled_area()
        if set_accessibly == turned:
            fail("the value set through accessibility left the picture as it was")
        # The same distance by the keys: one step down and up again.
        program.xdo("windowfocus", "--sync", program.window, "key", "Left", "key", "Right")
        program.wait("the keys did not bring the slider back to -30",
                     lambda: slider.queryValue().currentValue == -30 and program.node("image").description.find(
                         degrees(30, 45, 0, -30)) >= 0)
        by_keys = program.settled_area()
        if by_keys != set_accessibly:
            fail("the picture after the value set through accessibility is not the one the keys draw")
        print("the description follows the turn and the distance; the value set through accessibility redraws")
    finally:
        stop(program.server, program.app)


if __name__ == "__main__":
    main()
