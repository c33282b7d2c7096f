#pragma once
// CAreaCircleObject: a flat disc on the map around a point, marking the area
// of a map-mode icon. It has no object type: it draws itself with the
// "circle" effect and the sector picture, mirrored into the four quadrants of
// a square of twice its radius. SetScale sets the radius; red and alpha of
// its colour are the effect's strength.

#include "graphics/3d_object.h"

#include <array>
#include <cstdint>

class CAreaCircleObject : public C3dVisibleObject
{
public:
    struct SVertex
    {
        float x, y, z;
        float u, v;
    };
    static constexpr int VERTEX_COUNT = 9;
    static constexpr int TRIANGLE_COUNT = 8;
    static constexpr const char* SECTOR_TEXTURE = "map/Sector.dds";
    static constexpr const char* EFFECT_FILE = "/FX/circle.fx";
    static constexpr const char* EFFECT_KEY = "circle";
    static const std::array<std::uint16_t, TRIANGLE_COUNT * 3> INDICES;

    explicit CAreaCircleObject(CGraphics& graphics);
    ~CAreaCircleObject() override;

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The radius; the same radius writes nothing.
    void SetScale(float radius) override;
    float GetScale() const override { return m_Radius; }

    const std::array<SVertex, VERTEX_COUNT>& GetVertices() const { return m_Vertices; }
    int GetTextureSlot() const { return m_TextureSlot; }
    int GetEffectId() const { return m_EffectId; }
    // How often the vertices were written.
    int GetVertexWrites() const { return m_VertexWrites; }

private:
    float m_Radius = 0.0f;
    CGraphics* m_Graphics;
    int m_TextureSlot = -1;
    int m_EffectId = 0;
    std::array<SVertex, VERTEX_COUNT> m_Vertices{};
    int m_VertexWrites = 0;
};
