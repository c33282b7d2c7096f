#pragma once
// CMapCamera: the camera of the 3-D map: where it stands over the map (x and
// z in map pixels), its height and the heights it may take.

#include "graphics/camera.h"

class CMapCamera : public CCamera
{
public:
    static constexpr int DEFAULT_LOWEST_HEIGHT = 50;
    static constexpr int DEFAULT_HIGHEST_HEIGHT = 1000;

    // The lens of the map: field of view, near and far planes.
    static constexpr float FIELD_OF_VIEW = 0.785f;
    static constexpr float NEAR_PLANE = 8.0f;
    static constexpr float FAR_PLANE = 1200.0f;
    // The eye looks at this point relative to its ground point, a little
    // ahead, so that the view tilts towards the horizon as it comes down.
    static constexpr float LOOK_AHEAD_HEIGHT = 12.0f;
    static constexpr float LOOK_AHEAD_DEPTH = 30.0f;

    // A camera of the screen's size over the map's origin at its highest
    // height.
    CMapCamera(int width, int height)
        : CCamera({0.0f, static_cast<float>(DEFAULT_HIGHEST_HEIGHT), 0.0f}, {0.0f, LOOK_AHEAD_HEIGHT, LOOK_AHEAD_DEPTH},
                  {0.0f, 0.0f, 1.0f}, FIELD_OF_VIEW,
                  height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f, NEAR_PLANE, FAR_PLANE,
                  0, static_cast<std::uint32_t>(width & 0xFFFF) | static_cast<std::uint32_t>(height & 0xFFFF) << 16)
    {
    }

    // The eye over the ground point at the height, drawn relative to it:
    // at (0, height, 0), looking ahead.
    void ApplyHeight()
    {
        Get3dCamera().SetPosition({0.0f, m_Height, 0.0f});
        Get3dCamera().SetLookAt({0.0f, LOOK_AHEAD_HEIGHT, LOOK_AHEAD_DEPTH});
        UpdateFrustum();
    }

    float m_X = 0.0f;
    float m_Z = 0.0f;
    float m_Height = static_cast<float>(DEFAULT_HIGHEST_HEIGHT);
    int m_LowestHeight = DEFAULT_LOWEST_HEIGHT;
    int m_HighestHeight = DEFAULT_HIGHEST_HEIGHT;
};
