// The fake host with the back buffer the Qt front end draws on: a
// TTrackedBitmap on a QImage.
#pragma once

#include <memory>

#include <QImage>

#include "FakeHost.h"
#include "TrackedBitmap.h"

namespace rotate3d {

class TQtFakeHost : public TFakeHost {
public:
    using TFakeHost::TFakeHost;

    std::unique_ptr<TBitmap> CreateBitmap(int32_t W, int32_t H) override {
        return std::make_unique<TTrackedBitmap>(QImage(W, H, QImage::Format_RGB32), Changes);
    }

    // Where the buffer changed: nothing here shows it, so it only grows.
    TBackBufferChanges Changes;
};

}  // namespace rotate3d
