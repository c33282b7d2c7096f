#pragma once
// CLineDrawer: the layer's line helper. It draws an open poly-line in screen
// pixels as one quad of the line's width per segment, coloured by its
// vertices, without anti-aliasing. Begin sets the states it draws with and
// End gives the previous ones back. A lost device stops it drawing until the
// device is reset.

#include "graphics/device/d3d_maths.h"

#include <cstdint>

class CDevice;

class CLineDrawer
{
public:
    struct SVertex
    {
        float x, y, z, rhw;
        std::uint32_t colour;
    };
    static_assert(sizeof(SVertex) == 20);
    static constexpr int VERTICES_PER_SEGMENT = 6;

    explicit CLineDrawer(CDevice& device) : m_Device(device) {}

    void SetWidth(float width) { m_Width = width; }
    float GetWidth() const { return m_Width; }
    void Begin();
    // Segments between consecutive points; one point draws nothing.
    void Draw(const SVector2* points, int count, std::uint32_t argb);
    void End();
    void OnLostDevice() { m_Lost = true; }
    void OnResetDevice() { m_Lost = false; }
    bool IsLost() const { return m_Lost; }

    // The six vertices of the segment's quad: the segment widened by half the
    // width to each side.
    void BuildSegment(const SVector2& from, const SVector2& to, std::uint32_t argb, SVertex* out) const;

private:
    CDevice& m_Device;
    float m_Width = 1.0f;
    bool m_Lost = false;
    bool m_Begun = false;
    std::uint32_t m_SavedStates[5] = {};
};
