// The pointer's confinement during a panel drag, the same on every display
// server: it stops at the panel's edges however far it is moved, is free
// after the release and while an error box is up, and confined again after
// OK. Each server is driven as far as it can be (absolute moves, relative
// ones), and the pictures are checked where it gives them.
#pragma once

#include "Steps.h"

namespace e2e {

// A drag in Panel with Button, pressed at (60, 60) of the panel, moved out of
// every edge; returns the angles it leaves, turned from Before (the left
// button's drag; the picture is checked for it alone).
TTurned PanelDragStopsAtItsEdges(TSteps& S, rotate3d::TControl Panel, int Button, const TTurned& Before);

// At distance 0 a turn about X fails in the middle of a left-button drag in
// "XY": the pointer is free while the box is up, no second box comes with no
// move, the next move with the button held reports again, and once the
// slider is off 0 the drag is confined again; free after the release.
void BoxFreesThePointerAndAfterOkTheDragIsConfinedAgain(TSteps& S);

}  // namespace e2e
