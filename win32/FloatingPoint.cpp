/*
 * One call sets three control fields; the mask spares the rest.
 */
#include "FloatingPoint.h"

#include <float.h>

namespace rotate3d {

void SetUpFloatingPoint() { _controlfp(_PC_64 | _RC_NEAR | _MCW_EM, _MCW_PC | _MCW_RC | _MCW_EM); }

}  // namespace rotate3d
