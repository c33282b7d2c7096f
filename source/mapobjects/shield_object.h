#pragma once
// CShieldObject: a 2-D shield on the screen, the object of a masked shield
// type: its country's flag cut out by the type's mask, in the button state of
// its frame (2 down, 3 over, 4 disabled). It draws itself through the type
// rather than through the scene's running effect.

#include "graphics/sprite.h"

#include <array>

class CFlagTextureMap;
class CMaskedSpriteType;
class COrvGraphics;

class CShieldObject : public CSprite
{
public:
    CShieldObject(CMaskedSpriteType* type, COrvGraphics* graphics, CFlagTextureMap* flags, int screenWidth,
                  int screenHeight);

    // The country by index (0, the null country, shows country 1's flag).
    void SetCountry(int index) { m_Country = index; }
    int GetCountry() const { return m_Country; }
    // (columns, rows, u, v) of the country's cell in the atlas.
    std::array<float, 4> GetFlagCoords() const;

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;

private:
    CMaskedSpriteType* m_MaskedType;
    CFlagTextureMap* m_Flags;
    int m_Country = 1;
};
