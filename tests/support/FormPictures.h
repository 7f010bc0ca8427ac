// The pictures the window draws, for holding one canvas to another: the
// rubber band, the selected rectangle, rectangles turned at many angles and
// distances, and shapes far off the picture. Each starts from a white clear
// of the drawing area, as the window's redraws do.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Canvas.h"
#include "RecordingCanvas.h"

namespace rotate3d {

inline constexpr int32_t FormPictureSize = 289;

struct TFormPicture {
    std::string Name;
    std::function<void(TCanvas&)> Draw;
    // The polygon drawn, its last point its first; empty for none.
    TPointArray Polygon;
};

inline void ClearWhite(TCanvas& C) {
    C.Brush = {clWhite, TBrushStyle::bsSolid};
    C.FillRect({0, 0, FormPictureSize, FormPictureSize});
}

// The rubber band from a press at (R.Left, R.Top) to the pointer at (R.Right, R.Bottom).
inline TFormPicture Band(const TRect& R) {
    return {"band " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
                std::to_string(R.Bottom),
            [R](TCanvas& C) {
                ClearWhite(C);
                C.Brush = {clBlack, TBrushStyle::bsDiagCross};
                C.Rectangle(R);
            },
            {}};
}

// The selected rectangle after the release.
inline TFormPicture Selected(const TRect& R) {
    return {"selected " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
                std::to_string(R.Bottom),
            [R](TCanvas& C) {
                ClearWhite(C);
                C.Rectangle(R);
            },
            {}};
}

// A turn's redraw: the polygon and its bounds' frame; none where the
// geometry raises, as the window then shows only the clear.
inline std::vector<TFormPicture> Turned(const TRect& R, int32_t AX, int32_t AY, int32_t AZ, int32_t Distance) {
    TRecordingCanvas Recorder;
    try {
        iRotate::DrawRotatedRectAndBounds(Recorder, R, iRotate::dmPolygon, AX, AY, AZ, Distance);
    } catch (const iRotate::EError&) {
        return {};
    }
    return {{"turned " + std::to_string(AX) + "," + std::to_string(AY) + "," + std::to_string(AZ) + " at " +
                 std::to_string(Distance) + " of " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," +
                 std::to_string(R.Right) + "," + std::to_string(R.Bottom),
             [=](TCanvas& C) {
                 ClearWhite(C);
                 C.Brush.Color = clBlue;
                 C.FrameRect(iRotate::DrawRotatedRectAndBounds(C, R, iRotate::dmPolygon, AX, AY, AZ, Distance));
             },
             Recorder.Calls.at(0).Points}};
}

// A polygon as given, filled with Brush.
inline TFormPicture Shape(const std::string& Name, TPointArray Points, TBrushStyle Brush = TBrushStyle::bsSolid) {
    TPointArray Closed = Points;
    Closed.push_back(Points.at(0));
    return {Name,
            [Points, Brush](TCanvas& C) {
                ClearWhite(C);
                C.Brush = {clBlue, Brush};
                C.Polygon(Points);
            },
            Closed};
}

inline std::vector<TFormPicture> FormPictures() {
    constexpr int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
    std::vector<TFormPicture> All;
    for (const TRect& R : std::vector<TRect>{{20, 30, 120, 90},
                                             {250, 230, 12, 3},
                                             {100, 100, 101, 101},
                                             {7, 3, 8, 200},
                                             {-50, -60, 400, 500},
                                             {5, 5, 300, 40},
                                             {Min, Min, Max, Max},
                                             {Max, 10, Min, 20}}) {
        All.push_back(Band(R));
        All.push_back(Selected(R));
    }
    const auto Add = [&](std::vector<TFormPicture> P) { All.insert(All.end(), P.begin(), P.end()); };
    // Angles and distances spread over the window's whole range, reproducibly.
    const std::vector<TRect> Rects{{40, 60, 250, 230}, {0, 0, 100, 100}, {120, 90, 20, 30}, {222, 222, 250, 101}};
    const std::vector<int32_t> Distances{-1000, -500, -150, -50, -1, 1, 100, 826};
    for (int32_t I = 0; I < 240; ++I)
        Add(Turned(Rects[I % Rects.size()], I * 37 % 719 - 359, I * 53 % 719 - 359, I * 71 % 719 - 359,
                   Distances[I / 4 % Distances.size()]));
    Add(Turned({40, 60, 250, 230}, 0, 0, 0, -500));
    Add(Turned({40, 60, 250, 230}, 90, 0, 0, -500));  // edge-on
    Add(Turned({40, 60, 250, 230}, 0, 0, 45, -1000));
    Add(Turned({0, 0, 1, 1}, 0, 0, 0, -500));
    Add(Turned({100, 100, 100, 100}, 10, 10, 0, -500));
    Add(Turned({-Max, -Max, Max, Max}, 0, 0, 0, -500));
    Add(Turned({0, 0, 5, 5}, 0, 0, 180, -500));
    Add(Turned({222, 222, 250, 101}, 79, -225, 268, 826));
    // Close to the eye: vertices thousands to millions of pixels off.
    for (const int32_t D : {-60, -80, -100, -120})
        for (const int32_t A : {60, 75, 85, 89, 91, 100, 120}) Add(Turned({40, 60, 250, 230}, A, A / 3, 0, D));
    All.push_back(
        Shape("shape, one vertex a million pixels up", {{579, -459}, {397822, -955975}, {72, 198}, {131, 101}}));
    All.push_back(Shape("shape, far left to far right", {{-1000000, -3}, {1000000, 290}, {-1000000, 500000}}));
    All.push_back(Shape("shape, hatched far left to far right", {{-1000000, -3}, {1000000, 290}, {-1000000, 500000}},
                        TBrushStyle::bsDiagCross));
    All.push_back(Shape("shape, the 32-bit extremes", {{Min, Min}, {Max, 100}, {150, Max}}));
    All.push_back(Shape("shape, covering the picture", {{Min, Min}, {Max, Min}, {Max, Max}, {Min, Max}}));
    All.push_back(Shape("shape, a thin sliver across", {{-700000, 144}, {700000, 145}, {700000, 147}}));
    All.push_back(Shape("shape, a bow tie", {{10, 10}, {280, 280}, {280, 10}, {10, 280}}));
    All.push_back(Shape("shape, partly off every side", {{-300, 144}, {144, -500}, {700, 144}, {144, 900}}));
    All.push_back(Shape("shape, a dot", {{100, 100}, {101, 101}, {100, 101}}));
    All.push_back(
        Shape("shape, hatched bow tie", {{10, 10}, {280, 280}, {280, 10}, {10, 280}}, TBrushStyle::bsDiagCross));
    return All;
}

}  // namespace rotate3d
