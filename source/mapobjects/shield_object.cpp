// Shield objects: a country's flag in a masked shield on the screen.

#include "mapobjects/shield_object.h"

#include "country/country.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "mapobjects/flag_texture_map.h"
#include "mapobjects/masked_sprite_type.h"
#include "mapobjects/orv_graphics.h"

#include <cmath>
#include <numbers>

namespace
{
// Gives the smallest power of two not below the value: 48 becomes 64, 64 stays 64, and 0 or less
// gives 1. The bound at 1 << 30 stops the shift before it would overflow an int.
int OverlayPowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}
} // namespace

// m_Country is declared before m_CountryIndex, so it is already built when its index is read here.
// Swapping the two declarations would read an unset tag.
CShieldObject::CShieldObject(CMaskedSpriteType* type, COrvGraphics* graphics, CFlagTextureMap* flags, int screenWidth,
                             int screenHeight)
    : CSprite(type, screenWidth, screenHeight), m_MaskedType(type), m_pGraphics(graphics),
      m_Country(CCountryTag::FromText(DEFAULT_COUNTRY)), m_Flags(flags), m_CountryIndex(m_Country.GetIndex())
{
    // Without that country in the database the letters stay, on the null index.
    if (!m_Country.IsValid())
        m_Country = CCountryTag(DEFAULT_COUNTRY, 0);
    // The type begins and ends its own effect for each shield.
    SetEffectSource(nullptr);
    // Without a type the size stays 0 by 0, and Render returns before using it.
    if (type != nullptr)
        type->GetTextureSize(m_Width, m_Height);
}

// An index that finds no country leaves an empty tag, yet m_CountryIndex keeps the number as
// given, and that number selects the atlas cell. The override goes too, so the new flag is what
// shows.
void CShieldObject::SetCountryIndex(int index)
{
    m_CountryIndex = index;
    const CCountryLookup* lookup = CCountryTag::GetCountryLookup();
    const CCountry* country = lookup != nullptr ? lookup->GetCountryByIndex(index) : nullptr;
    m_Country = country != nullptr ? country->GetTag() : CCountryTag();
    m_TextureOverride = nullptr;
}

// Clearing first means that each rejected slot ends without an override. The slot is resolved to a
// texture pointer here, not at each draw.
void CShieldObject::SetTextureOverride(int slot)
{
    m_TextureOverride = nullptr;
    if (m_pGraphics != nullptr && slot >= 0 && slot < CTextureHandler::SLOT_COUNT)
        m_TextureOverride = m_pGraphics->GetTextureHandler().GetTexture(slot);
}

// Columns and rows act as divisors of the texture, so 1, 1, 0, 0 stands for the whole picture. The
// choice must match the one Render makes for the texture itself, or an override would be cut up
// like an atlas.
std::array<float, 4> CShieldObject::GetFlagCoords() const
{
    if (m_TextureOverride != nullptr || m_Flags == nullptr)
        return {1.0f, 1.0f, 0.0f, 0.0f};
    const SVector2 origin = m_Flags->GetFlagCoords(m_CountryIndex);
    return {static_cast<float>(m_Flags->GetColumns()), static_cast<float>(m_Flags->GetRows()), origin.x, origin.y};
}

std::array<CShieldObject::SOverlayVertex, 4> CShieldObject::GetOverlayVertices() const
{
    const auto w = static_cast<float>(m_Width);
    const auto h = static_cast<float>(m_Height);
    // Orientation counts quarter turns, so 1 gives pi / 2.
    const float r = GetOrientationTurns() * std::numbers::pi_v<float> / 2.0f;
    // The picture is taken to fill part of a texture whose sides are powers of two. A width of 48
    // in a texture of 64 gives sw = 0.75, which leaves the padding unsampled.
    const float sw = w / static_cast<float>(OverlayPowerOfTwo(m_Width));
    const float sh = h / static_cast<float>(OverlayPowerOfTwo(m_Height));
    const float corners[4][2] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
    const float uv[4][2] = {{0.0f, sh}, {0.0f, 0.0f}, {sw, 0.0f}, {sw, sh}};
    std::array<SOverlayVertex, 4> vertices{};
    for (int i = 0; i < 4; ++i)
    {
        const float dx = corners[i][0];
        const float dy = corners[i][1];
        // Each corner turns about the centre and is then moved by half the size, so an unturned
        // shield spans 0 to w and 0 to h. For 48 by 32 and one turn, the corner (-24, -16) becomes
        // (16 + 24, -24 + 16) = (40, -8): the turned shield keeps its centre at (24, 16).
        vertices[i] = {dx * std::cos(r) - dy * std::sin(r) + w / 2, dy * std::cos(r) + dx * std::sin(r) + h / 2, 1.0f,
                       uv[i][0], uv[i][1]};
    }
    return vertices;
}

// Relies on Render having checked m_MaskedType and set the blend factors; blending itself is
// switched on and off here.
void CShieldObject::DrawOverlay(CGraphics& graphics, CDevice& device, const SMatrix& world) const
{
    // A type without a picture of its own has nothing to lay over the flag.
    CBaseTexture* picture = m_MaskedType->GetTexture();
    if (picture == nullptr)
        return;
    const std::array<SOverlayVertex, 4> vertices = GetOverlayVertices();
    // The overlay goes through the fixed-function transforms, where the last element feeds w, so
    // it is set to 1 on a copy.
    SMatrix placed = world;
    placed.m[3][3] = 1.0f;
    device.SetTransform(TS_WORLD, placed);
    device.SetTransform(TS_VIEW, SMatrix::Identity());
    // The projection spans the screen's size in pixels, so one unit of the overlay covers one
    // pixel.
    device.SetTransform(TS_PROJECTION, MatrixOrthoRH(static_cast<float>(graphics.GetScreenWidth()),
                                                     static_cast<float>(graphics.GetScreenHeight()), 0.0f, 1.0f));
    device.SetTexture(0, picture);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetFVF(FVF_XYZ | FVF_TEX1);
    device.DrawPrimitiveUP(PT_TRIANGLEFAN, 2, vertices.data(), sizeof(SOverlayVertex));
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
}

void CShieldObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t frame,
                           CBaseTexture*)
{
    Update();
    if (m_MaskedType == nullptr)
        return;
    // The depth states are read before they are changed, so the caller gets its own values back at
    // the end. The return for a missing type comes earlier and leaves the device untouched.
    const std::uint32_t zEnable = device.GetRenderState(RS_ZENABLE);
    const std::uint32_t zWrite = device.GetRenderState(RS_ZWRITEENABLE);
    device.SetRenderState(RS_ZENABLE, 1);
    device.SetRenderState(RS_ZWRITEENABLE, 1);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    // The turns are handed to the type, not kept in the draw call, so this has to come right
    // before DrawMasked.
    m_MaskedType->ApplyOrientation(GetOrientationTurns());
    SMatrix scaled = world;
    // The scale travels to DrawMasked in the matrix's last element. It is written to a copy
    // because DrawOverlay takes the unscaled world.
    scaled.m[3][3] = GetScale();
    CBaseTexture* flag = m_TextureOverride != nullptr ? m_TextureOverride
                                                      : (m_Flags != nullptr ? m_Flags->GetAtlas() : nullptr);
    m_MaskedType->DrawMasked(graphics, scaled, flag, GetFlagCoords(), frame);
    // Drawn after the masked flag so that the type's picture blends over it.
    DrawOverlay(graphics, device, world);
    device.SetRenderState(RS_ZENABLE, zEnable);
    device.SetRenderState(RS_ZWRITEENABLE, zWrite);
}
