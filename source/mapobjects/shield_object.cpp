// Shield objects: a country's flag in a masked shield on the screen.

#include "mapobjects/shield_object.h"

#include "mapobjects/flag_texture_map.h"
#include "mapobjects/masked_sprite_type.h"

CShieldObject::CShieldObject(CMaskedSpriteType* type, COrvGraphics*, CFlagTextureMap* flags, int screenWidth,
                             int screenHeight)
    : CSprite(type, screenWidth, screenHeight), m_MaskedType(type), m_Flags(flags)
{
    // The type begins and ends its own effect for each shield.
    SetEffectSource(nullptr);
}

std::array<float, 4> CShieldObject::GetFlagCoords() const
{
    if (m_Flags == nullptr)
        return {1.0f, 1.0f, 0.0f, 0.0f};
    const SVector2 origin = m_Flags->GetFlagCoords(m_Country);
    return {static_cast<float>(m_Flags->GetColumns()), static_cast<float>(m_Flags->GetRows()), origin.x, origin.y};
}

void CShieldObject::Render(CGraphics& graphics, CDevice&, const SMatrix& world, float, std::int16_t frame,
                           CBaseTexture*)
{
    Update();
    if (m_MaskedType == nullptr)
        return;
    if (m_MaskedType->GetOrientation() != GetOrientationTurns())
    {
        m_MaskedType->SetOrientation(GetOrientationTurns());
        m_MaskedType->BuildQuad();
    }
    SMatrix scaled = world;
    scaled.m[3][3] = GetScale();
    m_MaskedType->DrawMasked(graphics, scaled, m_Flags != nullptr ? m_Flags->GetAtlas() : nullptr, GetFlagCoords(),
                             frame);
}
