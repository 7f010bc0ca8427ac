// A back buffer in plain memory, drawn without a toolkit: each operation by
// exact integer arithmetic for any 32-bit coordinates, to the pixel rules of
// Qt's raster engine (the fill's pixel centres, its one-pixel pen, its
// diagonal cross-hatch), so that its pictures are the Qt program's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace rotate3d {

// Which colour each of a pixel's four bytes holds, in memory order; the
// fourth is 255, opaque.
enum class TByteOrder : uint8_t { RGBA, BGRA };

// Pixels owned elsewhere: 4 bytes a pixel, row Y at Bits + Y * BytesPerLine.
struct TPixels {
    uint8_t* Bits;
    int32_t Width;
    int32_t Height;
    ptrdiff_t BytesPerLine;
    TByteOrder Order;
};

class TRasterCanvas final : public TCanvas {
public:
    explicit TRasterCanvas(TPixels Pixels);
    ~TRasterCanvas() override;
    TRasterCanvas(const TRasterCanvas&) = delete;
    TRasterCanvas& operator=(const TRasterCanvas&) = delete;

    void FillRect(const TRect& R) override;
    void Rectangle(const TRect& R) override;
    using TCanvas::Rectangle;
    void FrameRect(const TRect& R) override;
    void Polyline(const TPointArray& Points) override;
    void Polygon(const TPointArray& Points) override;

private:
    // Paints the part of [Left, Right) x [Top, Bottom) on the picture in
    // Color, only on the hatch's lines when Hatched.
    void Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, TColor Color, bool Hatched);
    void FillWithBrush(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom);
    // Fills Run_ with Color.
    void RunOf(TColor Color);
    // The even-odd fill of the polygon with the brush: a pixel is inside when its centre is.
    void FillEvenOdd(const TPointArray& Points);
    // The pen's pixels from A to B, both ends included.
    void Pen(TPoint A, TPoint B);

    struct TEdge;

    TPixels Pixels_;
    // Kept, so that a redraw asks the heap for nothing.
    std::vector<TEdge> Edges_;
    std::vector<int64_t> Crossings_;
    // Pixels of one colour, copied into runs of it.
    std::array<uint8_t, 256> Run_{};
    TColor RunColor_{};
};

// An RGBA picture, 4 bytes a pixel, rows top to bottom with nothing between
// them: what a browser's ImageData holds. White when created.
class TRasterBitmap final : public TBitmap {
public:
    TRasterBitmap(int32_t Width, int32_t Height);
    TRasterBitmap(const TRasterBitmap&) = delete;
    TRasterBitmap& operator=(const TRasterBitmap&) = delete;

    int32_t Width() const override { return Width_; }
    int32_t Height() const override { return Height_; }
    TCanvas& Canvas() override { return Canvas_; }

    const std::vector<uint8_t>& Bytes() const { return Bytes_; }
    TColor Pixel(int32_t X, int32_t Y) const;

private:
    int32_t Width_;
    int32_t Height_;
    std::vector<uint8_t> Bytes_;
    TRasterCanvas Canvas_;  // after Bytes_: it paints on them for its whole life
};

}  // namespace rotate3d
