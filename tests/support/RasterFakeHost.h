// The fake host with a back buffer that needs no toolkit: a
// TTrackedRasterBitmap, so the window logic's pixel tests run in every tree.
#pragma once

#include <memory>

#include "FakeHost.h"
#include "TrackedRasterBitmap.h"

namespace rotate3d {

class TRasterFakeHost : public TFakeHost {
public:
    using TFakeHost::TFakeHost;

    std::unique_ptr<TBitmap> CreateBitmap(int32_t W, int32_t H) override {
        return std::make_unique<TTrackedRasterBitmap>(W, H, Changed);
    }

    // Where the buffer changed: nothing here shows it, so it only grows.
    TRect Changed{};
};

}  // namespace rotate3d
