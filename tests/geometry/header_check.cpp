// Compiled on its own: the public header needs nothing before it.
#include "iRotate.h"

#if defined(QT_VERSION) || defined(_WINDOWS_)
#error "iRotate.h must not pull in a toolkit"
#endif
