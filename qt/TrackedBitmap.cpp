/*
 * Ties the back buffer's image to the shared change record for as long as the bitmap lives.
 */
#include "TrackedBitmap.h"

namespace rotate3d {

QRect ToQRect(const TRect& Area) {
    if (IsEmpty(Area)) return {};
    // QRect's corner points are inclusive: {0, 0, 10, 5} gives (0, 0) to (9, 4).
    return {QPoint(Area.Left, Area.Top), QPoint(Area.Right - 1, Area.Bottom - 1)};
}

namespace {

QImage White(QImage Image) {
    Image.fill(Qt::white);
    return Image;
}

}  // namespace

TTrackedBitmap::TTrackedBitmap(QImage Image, TBackBufferChanges& Changes)
    : Image_(White(std::move(Image))),
      Target_(Image_),
      Changes_(Changes),
      Canvas_(Target_, Image_.width(), Image_.height(), Changes.Changed) {
    Changes_.Image = &Image_;
    Changes_.Changed = {0, 0, Image_.width(), Image_.height()};
}

TTrackedBitmap::~TTrackedBitmap() {
    // A newer bitmap may have registered its own image since; that pointer must stay.
    if (Changes_.Image == &Image_) Changes_.Image = nullptr;
}

}  // namespace rotate3d
