/*
 * Builds 4 x 4 matrices for row vectors, with the translation in the last row, so in a product the
 * left matrix applies first. Each function returns out, which lets calls be nested.
 */
#include "platform/render_d3d8/SD8MatrixMath.h"

#include <cmath>

SD8Matrix* SD8MatrixIdentity(SD8Matrix* out)
{
    *out = SD8Matrix{};
    for (int i = 0; i < 4; ++i)
        out->m[i][i] = 1.0f;
    return out;
}

SD8Matrix* SD8MatrixMultiply(SD8Matrix* out, const SD8Matrix* a, const SD8Matrix* b)
{
    // Summed in a local so that out may be the same matrix as a or b.
    SD8Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

SD8Matrix* SD8MatrixTranslation(SD8Matrix* out, float x, float y, float z)
{
    SD8MatrixIdentity(out);
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

SD8Matrix* SD8MatrixPerspectiveFovLH(SD8Matrix* out, float fovY, float aspect, float zn, float zf)
{
    const float yScale = 1.0f / std::tan(fovY * 0.5f);
    *out = SD8Matrix{};
    out->m[0][0] = yScale / aspect;
    out->m[1][1] = yScale;
    // Depth runs from 0 at zn to 1 at zf after the divide by w, which is z: with 1 and 101, z =
    // 101 gives (102.01 - 1.01) / 101 = 1.
    out->m[2][2] = zf / (zf - zn);
    out->m[2][3] = 1.0f;
    out->m[3][2] = -zn * zf / (zf - zn);
    return out;
}

SD8Matrix* SD8MatrixOrthoOffCenterLH(SD8Matrix* out, float l, float r, float b, float t, float zn, float zf)
{
    SD8MatrixIdentity(out);
    // With l = 0 and r = 800 the scale is 0.0025 and the offset -1, so x = 800 lands on 1.
    out->m[0][0] = 2.0f / (r - l);
    out->m[1][1] = 2.0f / (t - b);
    out->m[2][2] = 1.0f / (zf - zn);
    out->m[3][0] = (l + r) / (l - r);
    out->m[3][1] = (t + b) / (b - t);
    out->m[3][2] = zn / (zn - zf);
    return out;
}
