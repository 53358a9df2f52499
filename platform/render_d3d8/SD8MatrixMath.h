#pragma once

#include "platform/render_d3d8/SD8Types.h"

// The matrix helpers of the software device, for row vectors and a left-handed
// view space (z grows into the screen). Each writes its result to `out` and
// returns it; `out` may alias an input of SD8MatrixMultiply.
SD8Matrix* SD8MatrixIdentity(SD8Matrix* out);
SD8Matrix* SD8MatrixMultiply(SD8Matrix* out, const SD8Matrix* a, const SD8Matrix* b);
SD8Matrix* SD8MatrixTranslation(SD8Matrix* out, float x, float y, float z);
// fovY in radians; the projection maps z from zn..zf to 0..1.
SD8Matrix* SD8MatrixPerspectiveFovLH(SD8Matrix* out, float fovY, float aspect, float zn, float zf);
SD8Matrix* SD8MatrixOrthoOffCenterLH(SD8Matrix* out, float l, float r, float b, float t, float zn, float zf);
