#pragma once
// CMapCamera: the camera of the 3-D map: where it stands over the map (x and
// z in map pixels), its height and the heights it may take.

#include "graphics/camera.h"

class CMapCamera : public CCamera
{
public:
    static constexpr int DEFAULT_LOWEST_HEIGHT = 50;
    static constexpr int DEFAULT_HIGHEST_HEIGHT = 1000;

    // A camera of the screen's size.
    CMapCamera(int width, int height) : CCamera(width, height) {}

    float m_X = 0.0f;
    float m_Z = 0.0f;
    float m_Height = static_cast<float>(DEFAULT_HIGHEST_HEIGHT);
    int m_LowestHeight = DEFAULT_LOWEST_HEIGHT;
    int m_HighestHeight = DEFAULT_HIGHEST_HEIGHT;
};
