// What the drawing area must show, checked pixel by pixel on a screenshot of
// it. Each check returns an empty string when the picture fits, otherwise the
// first mismatches with their positions and colours.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "iRotate.h"

namespace e2e {

inline constexpr unsigned White = 0xFFFFFF, Black = 0x000000, Blue = 0x0000FF;

// Every pixel white.
std::string CheckWhite(const QImage& Area);

// The distance of the point (PX, PY) from the nearest edge of the closed polygon P.
double EdgeDistance(double PX, double PY, const iRotate::TPointArray& P);

// How many pixels are clearly red (a stop icon's disc).
int CountRed(const QImage& Image);

// A rectangle dragged from corner A to corner B, in drawing-area pixels:
// the black one-pixel outline along the border of the normalised area
// (Left..Right-1, Top..Bottom-1), white outside. Inside: all white for the
// selected rectangle; for the rubber band, the black diagonal cross-hatch
// (black and white pixels only, some of each).
// Pixels inside Ignore (drawing-area coordinates, e.g. under another window)
// are not looked at.
enum class TFill { Plain, Hatch };
std::string CheckDraggedRect(const QImage& Area, iRotate::TPoint A, iRotate::TPoint B, TFill Fill,
                             std::optional<iRotate::TRect> Ignore = std::nullopt);

// Shown against the icon file it should be, pixel by pixel (premultiplied,
// each channel within 2: a platform may round its alpha).
std::string CheckSameIcon(const QImage& Shown, const QImage& File);

// A window's icons (WindowIcons) against the program's icon files: each of
// Sizes is offered, and each icon offered is the file of its size, FileOf(size).
std::string CheckWindowIcons(const std::vector<QImage>& Icons, const std::vector<int>& Sizes,
                             const std::function<std::string(int)>& FileOf);

// The turned rectangle as the geometry computes it for these angles and distance.
struct TTurned {
    iRotate::TRect Rect;
    int AX = 0, AY = 0, AZ = 0, Distance = -500;
};

struct TExpectedTurn {
    iRotate::TPointArray Polygon;  // the drawn vertices, closed
    iRotate::TRect Bounds;
};
TExpectedTurn Expect(const TTurned& T);

// The rotated redraw: the blue frame at the bounds (every border pixel that
// lies on the area blue: it is drawn last), the blue polygon with its black
// pen inside, white everywhere else. Pixels within a pixel and a half of the
// polygon's edges may be black, blue or white (the rasteriser's edge pixels
// are its own), but the pen must show along each edge. Ignore as above.
std::string CheckTurned(const QImage& Area, const TTurned& T, std::optional<iRotate::TRect> Ignore = std::nullopt);
// The same against vertices and bounds given as they are.
std::string CheckTurned(const QImage& Area, const TExpectedTurn& E,
                        std::optional<iRotate::TRect> Ignore = std::nullopt);

}  // namespace e2e
