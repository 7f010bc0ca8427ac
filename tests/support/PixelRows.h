// A picture read back as text, for tests that pin pixels: any bitmap with
// Pixel(X, Y), Width() and Height(), whichever canvas drew it.
#pragma once

#include <cstdint>
#include <string>

#include "Canvas.h"

namespace rotate3d {

// [Left, Right) x [Top, Bottom) as rows of characters, one a pixel: '.'
// white, '#' black, 'b' blue, '?' anything else.
template <class TPicture>
std::string PixelRows(const TPicture& Picture, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    std::string Rows;
    for (int32_t Y = Top; Y < Bottom; ++Y) {
        for (int32_t X = Left; X < Right; ++X) {
            const TColor C = Picture.Pixel(X, Y);
            Rows += C == clWhite ? '.' : C == clBlack ? '#' : C == clBlue ? 'b' : '?';
        }
        Rows += '\n';
    }
    return Rows;
}

// The pixels of the whole picture in Colour.
template <class TPicture>
int CountPixels(const TPicture& Picture, TColor Colour) {
    int Count = 0;
    for (int32_t Y = 0; Y < Picture.Height(); ++Y)
        for (int32_t X = 0; X < Picture.Width(); ++X) Count += Picture.Pixel(X, Y) == Colour;
    return Count;
}

}  // namespace rotate3d
