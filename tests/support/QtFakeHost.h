// The fake host with the back buffer on a real QImage, as the Qt front end
// keeps it.
#pragma once

#include <memory>

#include "FakeHost.h"
#include "QtBitmap.h"

namespace rotate3d {

class TQtFakeHost : public TFakeHost {
public:
    using TFakeHost::TFakeHost;

    std::unique_ptr<TBitmap> CreateBitmap(int32_t W, int32_t H) override { return std::make_unique<TQtBitmap>(W, H); }
};

}  // namespace rotate3d
