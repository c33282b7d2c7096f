#pragma once
// Screen picking: the point of the map under a screen point, through the
// camera of the map's 3-D view. The map plane is y = 0; the map view's
// offsets move the picked point into map coordinates.

#include "persistence/point.h"

// A camera as the graphics device gives it: the viewport and the view and
// projection matrices, 4 x 4 row-major for row vectors (a point p is p * M),
// the way the 3-D view keeps them. The world matrix is the identity.
struct SMapCamera
{
    float m_ViewportX = 0.0f;
    float m_ViewportY = 0.0f;
    float m_ViewportWidth = 0.0f;
    float m_ViewportHeight = 0.0f;
    float m_MinZ = 0.0f;
    float m_MaxZ = 1.0f;
    float m_View[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_Projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct SPickedPoint
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Z = 0.0f;
};

// Where the camera ray through the screen point meets the plane y = 0. The
// origin when there is no camera, when the camera's matrices cannot be
// inverted or when the ray runs parallel to the plane.
SPickedPoint PickWorldPoint(const SMapCamera* camera, int screenX, int screenY);

// The map position (x, 0, z) under the screen point: the picked point moved by
// the map view's offsets; with wrap, x is brought into 0 .. width by one
// width; z is clamped to 0 .. height - 1. The origin without a camera.
SPickedPoint PickMapPosition(const SMapCamera* camera, int screenX, int screenY, float offsetX, float offsetZ,
                             int width, int height, bool wrap);

// The map pixel under the screen point: the integer parts of the offset
// position, each wrapped once by the width and the height; (0, 0) without a
// camera or when a coordinate stays negative.
CPoint<int> PickMapPixel(const SMapCamera* camera, int screenX, int screenY, float offsetX, float offsetZ, int width,
                         int height);
