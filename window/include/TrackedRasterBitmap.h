// The raster back buffer with a record of where it changed since the
// drawing area last showed it.
#pragma once

#include "RasterCanvas.h"
#include "TrackingCanvas.h"

namespace rotate3d {

class TTrackedRasterBitmap final : public TBitmap {
public:
    // White; the whole of it counts as changed to begin with.
    TTrackedRasterBitmap(int32_t Width, int32_t Height, TRect& Changed)
        : Plain_(Width, Height), Canvas_(Plain_.Canvas(), Width, Height, Changed) {
        Changed = {0, 0, Width, Height};
    }

    int32_t Width() const override { return Plain_.Width(); }
    int32_t Height() const override { return Plain_.Height(); }
    TCanvas& Canvas() override { return Canvas_; }

    const TRasterBitmap& Raster() const { return Plain_; }

private:
    TRasterBitmap Plain_;
    TTrackingCanvas Canvas_;
};

}  // namespace rotate3d
