// The running executable's name as the captions take it, and window titles
// left empty where the caption rule gives none.
#pragma once

#include <string>

class QByteArray;
class QCoreApplication;

namespace rotate3d {

// The path's bytes in the locale's decoding, U+FFFD for what does not
// decode, as UTF-8.
std::string DecodedPath(const QByteArray& Bytes);

// The running executable's path (its file, not a link to it), from its
// bytes: where they do not decode, Qt's own path is empty.
std::string RunningExecutablePath();

// Qt gives a window with an empty title the application's name on the
// screen; on X11 its windows are then given the empty name back.
void KeepEmptyTitlesEmpty(QCoreApplication& Application);

}  // namespace rotate3d
