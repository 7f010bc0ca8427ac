// The back buffer on a QImage with a record of where it changed since the
// drawing area last showed it (TTrackingCanvas), so that only that part
// reaches the screen.
#pragma once

#include <QImage>
#include <QRect>

#include "QtCanvas.h"
#include "TrackingCanvas.h"

namespace rotate3d {

// Shared by the bitmap and the window, which may outlive it.
struct TBackBufferChanges {
    const QImage* Image = nullptr;  // while the bitmap lives
    TRect Changed{};
};

// The area in Qt's terms: a null QRect when empty.
QRect ToQRect(const TRect& Area);

class TTrackedBitmap final : public TBitmap {
public:
    // On Image in Format_RGB32, which it makes white; the whole buffer counts
    // as changed to begin with.
    TTrackedBitmap(QImage Image, TBackBufferChanges& Changes);
    ~TTrackedBitmap() override;

    int32_t Width() const override { return Image_.width(); }
    int32_t Height() const override { return Image_.height(); }
    TCanvas& Canvas() override { return Canvas_; }

    const QImage& Image() const { return Image_; }

private:
    QImage Image_;
    TQtCanvas Target_;  // after Image_: it paints on it for its whole life
    TBackBufferChanges& Changes_;
    TTrackingCanvas Canvas_;
};

}  // namespace rotate3d
