// A control's name, for test traces and failure messages.
#pragma once

#include "FormHost.h"

namespace rotate3d {

inline const char* ControlName(TControl C) {
    switch (C) {
        case TControl::PaintBox1: return "PaintBox1";
        case TControl::Panel1: return "Panel1";
        case TControl::Panel2: return "Panel2";
        case TControl::TrackBar1: return "TrackBar1";
    }
    return "?";
}

}  // namespace rotate3d
