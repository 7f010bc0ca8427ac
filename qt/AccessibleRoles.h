// The roles screen readers are told: the main window a frame, the drawing
// area an image, the panels panes. Qt would call each of them a plain widget
// (a filler).
#pragma once

namespace rotate3d {

// Once, before the window's controls are first asked for.
void InstallAccessibleRoles();

}  // namespace rotate3d
