// Spline helpers.

#include "graphics/device/curve_maths.h"

// Blends four points with cubic weights that sum to 1 for any s; at s = 0.5 they are -0.0625,
// 0.5625, 0.5625 and -0.0625.
SVector3 Vec3CatmullRom(const SVector3& p0, const SVector3& p1, const SVector3& p2, const SVector3& p3, float s)
{
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float c0 = 0.5f * (-s3 + 2.0f * s2 - s);
    const float c1 = 0.5f * (3.0f * s3 - 5.0f * s2 + 2.0f);
    const float c2 = 0.5f * (-3.0f * s3 + 4.0f * s2 + s);
    const float c3 = 0.5f * (s3 - s2);
    return {c0 * p0.x + c1 * p1.x + c2 * p2.x + c3 * p3.x, c0 * p0.y + c1 * p1.y + c2 * p2.y + c3 * p3.y,
            c0 * p0.z + c1 * p1.z + c2 * p2.z + c3 * p3.z};
}
