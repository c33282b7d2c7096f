#pragma once
// CShield3dObject: a country's flag as a small card on the map, always facing
// the camera, with a slightly larger frame quad behind it filled with the one
// colour at the atlas's top-left corner. Unit counters and the provinces'
// unit markers carry one. While its unit retreats (state value 2) the card is
// cut out by the alpha of the retreat texture.

#include "graphics/3d_object.h"
#include "persistence/country_tag.h"

#include <array>
#include <cstdint>

class CFlagTextureMap;

class CShield3dObject : public C3dVisibleObject
{
public:
    static constexpr const char* RETREAT_TEXTURE = "gfx/interface/flag_retreat.tga";
    // The state value the map province sets while the unit retreats.
    static constexpr std::uint16_t STATE_RETREATING = 2;
    static constexpr int VERTEX_COUNT = 8;
    static constexpr int TRIANGLE_COUNT = 4;
    // The frame quad is this much larger than the card.
    static constexpr float FRAME_SCALE = 1.12f;

    // Position, then the atlas coordinates (set 0) and the card's own ones (set 1).
    struct SVertex
    {
        float x, y, z;
        float u0, v0;
        float u1, v1;
    };
    static_assert(sizeof(SVertex) == 28);

    // Loads the retreat texture; the vertices are laid out by SetCountry.
    CShield3dObject(CGraphics* graphics, CFlagTextureMap* flagAtlas, float width, float height);
    // Releases the retreat texture.
    ~CShield3dObject() override;

    // Stores the tag and lays out the card on the country's atlas cell.
    void SetCountry(const CCountryTag& country);
    const CCountryTag& GetCountry() const { return m_Country; }

    // The card facing the camera at the world matrix's translation, frame
    // first, through the fixed-function stages; the retreat overlay on state 2.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;

    // The state value: 2 while the unit retreats, else 1.
    void SetFrame(std::uint16_t state) override { m_State = state; }
    std::uint16_t GetFrame() const override { return m_State; }

    const std::array<SVertex, VERTEX_COUNT>& GetVertices() const { return m_Vertices; }
    int GetRetreatTexture() const { return m_RetreatTexture; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }

    // The origin (u, v) of the index's atlas cell: index 0 counts as 1, an
    // index past the atlas's countries as its last one.
    static SVector2 FindCell(const CFlagTextureMap& atlas, int index);

private:
    void SetStageStates(CDevice& device, bool overlay) const;
    void RestoreStageStates(CDevice& device, bool overlay) const;

    CGraphics* m_pGraphics;
    CFlagTextureMap* m_pFlagAtlas;
    CCountryTag m_Country;
    int m_RetreatTexture = -1;
    std::array<SVertex, VERTEX_COUNT> m_Vertices{};
    float m_Width;
    float m_Height;
    std::uint16_t m_State = 1;
};
