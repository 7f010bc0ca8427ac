// The ids of rotate3d.exe's resources (rotate3d.rc.in).
#pragma once

#define IDI_ROTATE3D 1
