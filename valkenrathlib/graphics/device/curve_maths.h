#pragma once
// Curves of the maths module: the spline helpers the map's paths are drawn
// along, in the shape of the other vector helpers (graphics/device/d3d_maths.h).

#include "graphics/device/d3d_maths.h"

// The Catmull-Rom spline through p1 (s = 0) and p2 (s = 1), p0 and p3 its
// control points.
SVector3 Vec3CatmullRom(const SVector3& p0, const SVector3& p1, const SVector3& p2, const SVector3& p3, float s);
