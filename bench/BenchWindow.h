// A window for benchmarks of the window logic, on the tests' fake host with
// a real Qt back buffer at the design layout, with the benchmarks' rectangle
// selected, ready to be turned.
#pragma once

#include "QtFakeHost.h"

namespace rotate3d {

struct TBenchWindow {
    TQtFakeHost Host;
    TForm1 Form{Host};
    TBenchWindow() {
        Form.FormCreate();
        Form.PaintBox1MouseDown(40, 60);
        Form.PaintBox1MouseUp(250, 230);
    }
};

}  // namespace rotate3d
