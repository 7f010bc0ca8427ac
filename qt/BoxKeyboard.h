// The keyboard stays with an error box while it is up, as a modal box's does
// on Windows.
#pragma once

class QMessageBox;
class QWidget;

namespace rotate3d {

// Where Window takes the focus while Box is up (a click on it), Box asks for it
// back; and Return or Enter answer Box wherever the focus is, since Wayland
// compositors leave it where the user clicked.
void KeepKeyboardWithBox(QMessageBox& Box, QWidget& Window);

}  // namespace rotate3d
