/*
 * Passes each drawing call to another canvas and keeps a bounding box of the pixels it may have
 * touched. One box, Changed_, belongs to the caller and only grows here; the other, SinceCleared_,
 * starts again at each fill of the whole canvas. With the second box, a repeated clear in the same
 * colour repaints only the rows drawn on since. That holds only while all drawing on the target
 * comes through here and each call notes at least what it draws.
 */
#include "TrackingCanvas.h"

#include <algorithm>

namespace rotate3d {

bool IsEmpty(const TRect& Area) { return Area.Left >= Area.Right || Area.Top >= Area.Bottom; }

TRect Union(const TRect& A, const TRect& B) {
    if (IsEmpty(A)) return B;
    if (IsEmpty(B)) return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

TTrackingCanvas::TTrackingCanvas(TCanvas& Target, int32_t Width, int32_t Height, TRect& Changed)
    : Target_(Target), Width_(Width), Height_(Height), Changed_(Changed) {}

TCanvas& TTrackingCanvas::Target() {
    // Callers set the brush on this object, so it is copied over before each call that draws.
    Target_.Brush = Brush;
    return Target_;
}

void TTrackingCanvas::Note(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
    const auto Clamp = [](int64_t V, int32_t Size) { return static_cast<int32_t>(std::clamp<int64_t>(V, 0, Size)); };
    // Clamped in 64 bits before narrowing, so the margins added around extreme vertices cannot
    // overflow; an area wholly off the canvas becomes empty and is dropped.
    const TRect Area{Clamp(Left, Width_), Clamp(Top, Height_), Clamp(Right, Width_), Clamp(Bottom, Height_)};
    if (IsEmpty(Area)) return;
    Changed_ = Union(Changed_, Area);
    SinceCleared_ = Union(SinceCleared_, Area);
}

// Either corner may come first.
void TTrackingCanvas::Note(const TRect& R) {
    Note(std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right), std::max(R.Top, R.Bottom));
}

// The vertices' pixels and the pen's pixel around them.
void TTrackingCanvas::Note(const TPointArray& Points) {
    if (Points.empty()) return;
    int64_t Left = Points[0].X, Top = Points[0].Y, Right = Left, Bottom = Top;
    for (const TPoint& P : Points) {
        Left = std::min<int64_t>(Left, P.X);
        Top = std::min<int64_t>(Top, P.Y);
        Right = std::max<int64_t>(Right, P.X);
        Bottom = std::max<int64_t>(Bottom, P.Y);
    }
    // Right and bottom are exclusive, so + 2 leaves one pixel of margin like the - 1: a vertex at
    // 10 notes 9 up to 12, pixels 9, 10 and 11.
    Note(Left - 1, Top - 1, Right + 2, Bottom + 2);
}

void TTrackingCanvas::FillRect(const TRect& R) {
    const bool Whole = Brush.Style == TBrushStyle::bsSolid && R.Left <= 0 && R.Top <= 0 && R.Right >= Width_ &&
                       R.Bottom >= Height_;
    if (!Whole) {
        Target().FillRect(R);
        return Note(R);
    }
    if (Brush.Color == Cleared_) {
        // The rest is that colour already. Whole lines, which are one block
        // of memory, fill quicker than the part of each.
        const TRect& S = SinceCleared_;
        if (!IsEmpty(S)) Target().FillRect({0, S.Top, Width_, S.Bottom});
        // Only S is noted although whole rows were filled, since the rest of those rows kept its
        // colour.
        Changed_ = Union(Changed_, S);
    } else {
        Target().FillRect(R);
        Changed_ = {0, 0, Width_, Height_};
    }
    Cleared_ = Brush.Color;
    // Reset last, because S above refers to this same box.
    SinceCleared_ = {};
}

void TTrackingCanvas::Rectangle(const TRect& R) {
    Target().Rectangle(R);
    Note(R);
}

void TTrackingCanvas::FrameRect(const TRect& R) {
    Target().FrameRect(R);
    Note(R);
}

void TTrackingCanvas::Polyline(const TPointArray& Points) {
    Target().Polyline(Points);
    Note(Points);
}

void TTrackingCanvas::Polygon(const TPointArray& Points) {
    Target().Polygon(Points);
    Note(Points);
}

}  // namespace rotate3d
