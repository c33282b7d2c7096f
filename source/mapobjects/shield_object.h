#pragma once
// CShieldObject: a 2-D shield on the screen, the object of a masked shield
// type: its country's flag (or an override texture) cut out by the type's
// mask, in the button state of its frame (2 down, 3 over, 4 disabled), with
// the type's own picture laid over it. It draws itself through the type
// rather than through the scene's running effect.

#include "graphics/sprite.h"
#include "persistence/country_tag.h"

#include <array>

class CFlagTextureMap;
class CMaskedSpriteType;
class COrvGraphics;

class CShieldObject : public CSprite
{
public:
    // The country a new shield shows until a window sets one.
    static constexpr const char* DEFAULT_COUNTRY = "SWE";

    // One corner of the overlay: position and one coordinate pair.
    struct SOverlayVertex
    {
        float x, y, z;
        float u, v;
    };
    static_assert(sizeof(SOverlayVertex) == 20);

    CShieldObject(CMaskedSpriteType* type, COrvGraphics* graphics, CFlagTextureMap* flags, int screenWidth,
                  int screenHeight);

    // The country by index (0, the null country, shows country 1's flag);
    // clears the texture override.
    void SetCountryIndex(int index);
    int GetCountryIndex() const { return m_CountryIndex; }
    // A flag element's country reaches the shield as its parameter.
    void SetParameter(int index) override { SetCountryIndex(index); }
    const CCountryTag& GetCountry() const { return m_Country; }
    // Shows the slot's texture instead of the flag; -1 or a slot outside the
    // texture table clears the override.
    void SetTextureOverride(int slot);
    CBaseTexture* GetTextureOverride() const { return m_TextureOverride; }
    CMaskedSpriteType* GetMaskedType() const { return m_MaskedType; }
    // (columns, rows, u, v) of the country's cell in the atlas; (1, 1, 0, 0)
    // with an override.
    std::array<float, 4> GetFlagCoords() const;
    // The overlay's corners for the shield's size and orientation.
    std::array<SOverlayVertex, 4> GetOverlayVertices() const;

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;

private:
    void DrawOverlay(CGraphics& graphics, CDevice& device, const SMatrix& world) const;

    CMaskedSpriteType* m_MaskedType;
    COrvGraphics* m_pGraphics;
    CCountryTag m_Country;
    int m_Width = 0;
    int m_Height = 0;
    CFlagTextureMap* m_Flags;
    CBaseTexture* m_TextureOverride = nullptr;
    int m_CountryIndex = 0;
};
