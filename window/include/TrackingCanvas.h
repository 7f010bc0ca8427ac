// A canvas that records where the back buffer changed since the drawing area
// last showed it, so that only that part need reach the screen. A mouse move
// of a turn clears the buffer and draws the polygon and its frame: what
// changed is what the last frame drew and what this one draws.
#pragma once

#include "Canvas.h"

namespace rotate3d {

// Whether the area [Left, Right) x [Top, Bottom) holds no pixel.
bool IsEmpty(const TRect& Area);
// The smallest area holding both; an empty one adds nothing.
TRect Union(const TRect& A, const TRect& B);

// Draws on Target, a picture of Width x Height pixels, and adds a rectangle
// around each operation to Changed. A fill of the whole buffer in one colour
// after another such fill in the same colour changes only what was drawn in
// between, and only that is filled.
class TTrackingCanvas final : public TCanvas {
public:
    TTrackingCanvas(TCanvas& Target, int32_t Width, int32_t Height, TRect& Changed);

    void FillRect(const TRect& R) override;
    void Rectangle(const TRect& R) override;
    using TCanvas::Rectangle;
    void FrameRect(const TRect& R) override;
    void Polyline(const TPointArray& Points) override;
    void Polygon(const TPointArray& Points) override;

private:
    // Area of the buffer in [Left, Right) x [Top, Bottom), any 64-bit values.
    void Note(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom);
    void Note(const TRect& R);
    void Note(const TPointArray& Points);
    TCanvas& Target();

    TCanvas& Target_;
    const int32_t Width_;
    const int32_t Height_;
    TRect& Changed_;
    TColor Cleared_ = clWhite;  // a new buffer is white
    TRect SinceCleared_{};
};

}  // namespace rotate3d
