// A window for benchmarks of the window logic, on the tests' fake host at the
// design layout, with the benchmarks' rectangle selected, ready to be turned:
// on the Qt program's back buffer, or on the raster one.
#pragma once

#include "QtFakeHost.h"
#include "RasterFakeHost.h"

namespace rotate3d {

template <class THost>
struct TBenchWindowOn {
    THost Host;
    TForm1 Form{Host};
    TBenchWindowOn() {
        Form.FormCreate();
        Form.PaintBox1MouseDown(40, 60);
        Form.PaintBox1MouseUp(250, 230);
    }
};

using TBenchWindow = TBenchWindowOn<TQtFakeHost>;
using TRasterBenchWindow = TBenchWindowOn<TRasterFakeHost>;

}  // namespace rotate3d
