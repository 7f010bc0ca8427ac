/*
 * Passes each drawing operation on to a wrapped canvas and adds a rectangle around it to two
 * areas: the change record shared with the window, and what was drawn since the last whole fill.
 * The second area lets a repeated clear in the same colour repaint just the rows that were
 * touched. The bitmap owns the image and both canvases, and puts the image's address in the shared
 * record while it lives.
 */
#include "TrackedBitmap.h"

#include <algorithm>

namespace rotate3d {

TTrackingCanvas::TTrackingCanvas(TCanvas& Target, QSize Size, TBackBufferChanges& Changes)
    : Target_(Target), Size_(Size), Changes_(Changes) {}

TCanvas& TTrackingCanvas::Target() {
    Target_.Brush = Brush;
    return Target_;
}

// Clamps in 64 bits before narrowing, then turns the excluded Right and Bottom into QRect's
// included corners. In a buffer 100 wide, Left -5 and Right 20 give columns 0 to 19; an area
// wholly to the right gives 100 to 99, which is empty and dropped.
void TTrackingCanvas::Note(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
    const auto Clamp = [](int64_t V, int Size) { return static_cast<int>(std::clamp<int64_t>(V, 0, Size)); };
    const QRect Area(QPoint(Clamp(Left, Size_.width()), Clamp(Top, Size_.height())),
                     QPoint(Clamp(Right, Size_.width()) - 1, Clamp(Bottom, Size_.height()) - 1));
    if (Area.isEmpty()) return;
    Changes_.Changed |= Area;
    SinceCleared_ |= Area;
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
    // Right and Bottom are excluded, so a single vertex at X 10 covers columns 9 to 11.
    Note(Left - 1, Top - 1, Right + 2, Bottom + 2);
}

void TTrackingCanvas::FillRect(const TRect& R) {
    const bool Whole = Brush.Style == TBrushStyle::bsSolid && R.Left <= 0 && R.Top <= 0 && R.Right >= Size_.width() &&
                       R.Bottom >= Size_.height();
    if (!Whole) {
        Target().FillRect(R);
        return Note(R);
    }
    if (Brush.Color == Cleared_) {
        // The rest is that colour already. Whole lines, which are one block
        // of memory, fill quicker than the part of each.
        const QRect& S = SinceCleared_;
        if (!S.isEmpty()) Target().FillRect({0, S.top(), Size_.width(), S.bottom() + 1});
        // The record gets the drawn area alone, as the rest of those rows kept its colour.
        Changes_.Changed |= S;
    } else {
        Target().FillRect(R);
        Changes_.Changed = QRect(QPoint(0, 0), Size_);
    }
    Cleared_ = Brush.Color;
    SinceCleared_ = QRect();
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

namespace {

QImage White(QImage Image) {
    Image.fill(Qt::white);
    return Image;
}

}  // namespace

TTrackedBitmap::TTrackedBitmap(QImage Image, TBackBufferChanges& Changes)
    : Image_(White(std::move(Image))), Target_(Image_), Changes_(Changes), Canvas_(Target_, Image_.size(), Changes) {
    // White matches the canvas's first Cleared_, so a white fill before any drawing paints
    // nothing.
    Changes_.Image = &Image_;
    Changes_.Changed = Image_.rect();
}

TTrackedBitmap::~TTrackedBitmap() {
    // Another bitmap may have put its own image in the record by now, and that one must stay.
    if (Changes_.Image == &Image_) Changes_.Image = nullptr;
}

}  // namespace rotate3d
