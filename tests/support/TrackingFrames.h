// Frames drawn one after another on a back buffer that records where it
// changed: rubber bands, turns, the whole buffer in other colours and
// cross-hatched, shapes beyond the buffer. A screen brought up to date only
// where the record says must show what the buffer holds after each.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "Canvas.h"

namespace rotate3d {

inline constexpr int32_t TrackedSize = 289;

struct TFrame {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
};

// As the window's redraw of a turn: the clear, the polygon, its bounds' frame.
inline TFrame TurnFrame(const char* Name, int AX, int AY, int AZ, int Distance, TRect R = {40, 60, 250, 230}) {
    return {Name, [=](TCanvas& C) {
                C.Brush = {clWhite, TBrushStyle::bsSolid};
                C.FillRect({0, 0, TrackedSize, TrackedSize});
                C.Brush.Color = clBlue;
                C.FrameRect(iRotate::DrawRotatedRectAndBounds(C, R, iRotate::dmPolygon, AX, AY, AZ, Distance));
            }};
}

// As the window's rubber band: the clear and a cross-hatched rectangle.
inline TFrame BandFrame(const char* Name, TRect R) {
    return {Name, [=](TCanvas& C) {
                C.Brush = {clWhite, TBrushStyle::bsSolid};
                C.FillRect({0, 0, TrackedSize, TrackedSize});
                C.Brush = {clBlack, TBrushStyle::bsDiagCross};
                C.Rectangle(R);
            }};
}

inline std::vector<TFrame> TrackedFrames() {
    constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();
    return {
        BandFrame("rubber band", {40, 60, 250, 230}),
        BandFrame("rubber band drawn up and left", {250, 230, 12, 3}),
        TurnFrame("unturned", 0, 0, 0, -500),
        TurnFrame("a step", 3, 0, 0, -500),
        TurnFrame("edge-on", 90, 0, 0, -500),
        TurnFrame("a jump about Y", 90, 123, 0, -500),
        TurnFrame("about Z", 0, 0, 45, -1000),
        TurnFrame("eye close", 20, 30, 0, -150),
        TurnFrame("beyond the buffer", 0, 0, 0, -500, {-Max32, -Max32, Max32, Max32}),
        TurnFrame("a click", 10, 10, 0, -500, {100, 100, 100, 100}),
        TurnFrame("at the corner", 0, 0, 180, -500, {0, 0, 5, 5}),
        // Qt's pen paints a pixel past the lowest and the rightmost vertex here.
        TurnFrame("the pen a pixel past the far corners", 79, -225, 268, 826, {222, 222, 250, 101}),
        {"a fill of part in another colour",
         [](TCanvas& C) {
             C.Brush = {clBlue, TBrushStyle::bsSolid};
             C.FillRect({10, 280, 400, 300});
         }},
        {"a polyline",
         [](TCanvas& C) {
             C.Polyline({{-5, 3}, {288, 288}, {140, 0}});
         }},
        {"the whole in another colour",
         [](TCanvas& C) {
             C.Brush = {clBlack, TBrushStyle::bsSolid};
             C.FillRect({-10, -10, 300, 300});
         }},
        TurnFrame("white again", 33, 0, 0, -500),
        {"the whole cross-hatched",
         [](TCanvas& C) {
             C.Brush = {clBlue, TBrushStyle::bsDiagCross};
             C.FillRect({0, 0, TrackedSize, TrackedSize});
         }},
        TurnFrame("after the hatch", 34, 0, 0, -500),
        TurnFrame("the next step", 37, 0, 0, -500),
    };
}

}  // namespace rotate3d
