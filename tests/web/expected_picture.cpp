// The picture the drawing area should show, drawn by the geometry library on
// the raster back buffer, for the browser tests to hold the page's pixels to.
//
//   expected_picture <width> <height> <left> <top> <right> <bottom> [<ax> <ay> <az> <distance>]
//
// With the rectangle alone: its outline after the selection. With angles and
// a distance: the turn's polygon in its blue frame, or only white where the
// geometry raises. Prints the RGBA bytes in hexadecimal, one line.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "RasterCanvas.h"
#include "iRotate.h"

using namespace rotate3d;

int main(int argc, char** argv) {
    if (argc != 7 && argc != 11) {
        std::fputs("usage: expected_picture width height left top right bottom [ax ay az distance]\n", stderr);
        return 2;
    }
    std::vector<int32_t> Numbers;
    for (int I = 1; I < argc; ++I) Numbers.push_back(static_cast<int32_t>(std::strtol(argv[I], nullptr, 10)));
    const int32_t Width = Numbers[0], Height = Numbers[1];
    const TRect Rect{Numbers[2], Numbers[3], Numbers[4], Numbers[5]};

    TRasterBitmap Picture(Width, Height);
    TCanvas& Canvas = Picture.Canvas();
    Canvas.Brush = {clWhite, TBrushStyle::bsSolid};
    Canvas.FillRect({0, 0, Width, Height});
    if (argc == 7) {
        Canvas.Rectangle(Rect);
    } else {
        Canvas.Brush.Color = clBlue;
        try {
            Canvas.FrameRect(iRotate::DrawRotatedRectAndBounds(Canvas, Rect, iRotate::dmPolygon, Numbers[6], Numbers[7],
                                                               Numbers[8], Numbers[9]));
        } catch (const iRotate::EError&) {
            // The window shows the clear alone.
        }
    }
    static const char Digits[] = "0123456789abcdef";
    std::vector<char> Line;
    Line.reserve(Picture.Bytes().size() * 2 + 1);
    for (const uint8_t Byte : Picture.Bytes()) {
        Line.push_back(Digits[Byte >> 4]);
        Line.push_back(Digits[Byte & 15]);
    }
    Line.push_back('\n');
    std::fwrite(Line.data(), 1, Line.size(), stdout);
    return 0;
}
