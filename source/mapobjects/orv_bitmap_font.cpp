// The game's bitmap font: flags, icons and counter pictures inside a line.

#include "mapobjects/orv_bitmap_font.h"

#include "country/country_database.h"
#include "graphics/device/device.h"
#include "graphics/object_type_tables.h"
#include "graphics/sprite_type.h"
#include "graphics/texture_handler.h"
#include "mapobjects/orv_graphics.h"

#include <algorithm>
#include <string>

namespace
{
// Draws the small pictures inside a line of text as textured quads, in a space where y grows
// upwards. Indexed icons are described in a table built on first use, whose texture slots are held
// until the font is destroyed. Flags and named counter pictures are looked up again at each draw
// and leave nothing to release. All three ways end in DrawIconQuad, which leaves its texture and
// vertex format set on the device.
struct SIconVertex
{
    float x, y, z;
    float u, v;
};

// 20 gives 32. The upper bound matters: one more doubling would wrap to 0 and the loop would never
// end. The float result keeps the callers' divisions from being whole-number ones.
float SmallestPowerOfTwo(std::uint32_t value)
{
    std::uint32_t power = 1;
    while (power < value && power < 0x80000000u)
        power <<= 1;
    return static_cast<float>(power);
}

// Four corners as a fan: top-left, bottom-left, bottom-right, top-right.
void DrawIconQuad(CDevice& device, CBaseTexture* texture, float left, float right, float top, float bottom,
                  float uLeft, float uRight, float vTop, float vBottom)
{
    const SIconVertex quad[4] = {
        {left, top, 0.0f, uLeft, vTop},
        {left, bottom, 0.0f, uLeft, vBottom},
        {right, bottom, 0.0f, uRight, vBottom},
        {right, top, 0.0f, uRight, vTop},
    };
    device.SetTexture(0, texture);
    // The format describes five floats, 20 bytes, and must stay in step with SIconVertex.
    device.SetFVF(FVF_XYZ | FVF_TEX1);
    device.DrawPrimitiveUP(PT_TRIANGLEFAN, 2, quad, sizeof(SIconVertex));
}
} // namespace

COrvBitmapFont::COrvBitmapFont(COrvGraphics* graphics) : CBitmapFont(graphics), m_OrvGraphics(graphics) {}

COrvBitmapFont::~COrvBitmapFont()
{
    if (m_OrvGraphics == nullptr)
        return;
    // Entries that never loaded a texture keep slot -1 and are passed over.
    for (SIcon& icon : m_Icons)
        if (icon.m_TextureSlot >= 0)
            m_OrvGraphics->GetTextureHandler().ReleaseTexture(icon.m_TextureSlot);
}

const COrvBitmapFont::SIcon& COrvBitmapFont::GetIcon(int index)
{
    BuildIcons();
    // An index outside the table is clamped, so -1 gives entry 0 and 9 gives entry 3.
    return m_Icons[static_cast<std::size_t>(std::clamp(index, 0, ICON_COUNT - 1))];
}

void COrvBitmapFont::BuildIcons()
{
    if (m_IconsBuilt || m_OrvGraphics == nullptr)
        return;
    // Set before the icons are made, so a sprite type that does not exist is not sought again at
    // each draw.
    m_IconsBuilt = true;
    // Entries 1 and 2 keep their defaults: no texture and a size of zero.
    m_Icons[0] = MakeIcon(MONEY_ICON);
    m_Icons[3] = MakeIcon(STRENGTH_ICON);
}

// Needs a graphics object, which BuildIcons has checked. An unknown sprite type yields the default
// icon.
COrvBitmapFont::SIcon COrvBitmapFont::MakeIcon(const char* spriteType) const
{
    SIcon icon;
    const auto* type = dynamic_cast<const CSpriteType*>(m_OrvGraphics->GetTypes().FindSpriteType(spriteType));
    if (type == nullptr)
        return icon;
    CTextureHandler& textures = m_OrvGraphics->GetTextureHandler();
    // At least one frame, because the width below and the step in DrawIndexedIcon are divided by
    // this count.
    icon.m_FrameCount = static_cast<int>(std::max<std::uint32_t>(type->GetFrameCount(), 1));
    icon.m_TextureSlot = textures.LoadTexture(type->GetTextureFile(), true);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    textures.GetTextureSize(icon.m_TextureSlot, width, height);
    // Texture coordinates cover the whole power-of-two texture, so a picture 48 wide in 64 ends at
    // 0.75.
    icon.m_UExtent = width > 0 ? static_cast<float>(width) / SmallestPowerOfTwo(width) : 0.0f;
    icon.m_VExtent = height > 0 ? static_cast<float>(height) / SmallestPowerOfTwo(height) : 0.0f;
    icon.m_FrameWidth = static_cast<int>(width / static_cast<std::uint32_t>(icon.m_FrameCount));
    icon.m_Height = static_cast<int>(height);
    return icon;
}

void COrvBitmapFont::DrawFlagIcon(std::string_view tag, int x, int y)
{
    CDevice* device = GetDevice();
    if (device == nullptr || m_OrvGraphics == nullptr)
        return;
    // Index 0 has no flag of its own here and shows that of index 1.
    int index = CCountryDataBase::GetInstance().GetTag(tag).GetIndex();
    if (index == 0)
        index = 1;
    const CFlagTextureMap& flags = m_OrvGraphics->GetFlagTextureMap();
    const SVector2 origin = flags.GetFlagCoords(index);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // The quad is 23 wide and 11 high, and its texture part is one cell: with 16 columns, u spans
    // 1/16.
    DrawIconQuad(*device, flags.GetAtlas(), fx - 0.5f, fx + 22.5f, fy - 3.5f, fy - 14.5f, origin.x,
                 origin.x + 1.0f / static_cast<float>(flags.GetColumns()), origin.y,
                 origin.y + 1.0f / static_cast<float>(flags.GetRows()));
}

void COrvBitmapFont::DrawIndexedIcon(int index, int x, int y, int frame)
{
    CDevice* device = GetDevice();
    if (device == nullptr || m_OrvGraphics == nullptr || index < 0 || index >= ICON_COUNT)
        return;
    const SIcon& icon = GetIcon(index);
    // With an extent of 0.75 and three frames the step is 0.25, so frame 1 covers 0.25 to 0.5.
    const float step = icon.m_UExtent / static_cast<float>(icon.m_FrameCount);
    // A frame code of other bytes than digits reads as a frame below 0: the first.
    const int shown = std::max(frame, 0);
    // A frame past the last one has both edges clamped to the extent and so never reads the unused
    // part of the texture.
    const float uLeft = std::min(static_cast<float>(shown) * step, icon.m_UExtent);
    const float uRight = std::min(static_cast<float>(shown + 1) * step, icon.m_UExtent);
    CTextureHandler& textures = m_OrvGraphics->GetTextureHandler();
    CBaseTexture* texture = icon.m_TextureSlot >= 0 && icon.m_TextureSlot < CTextureHandler::SLOT_COUNT
                                ? textures.GetTexture(icon.m_TextureSlot)
                                : nullptr;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    DrawIconQuad(*device, texture, fx - 0.5f, fx + static_cast<float>(icon.m_FrameWidth) - 0.5f, fy - 0.5f,
                 fy - static_cast<float>(icon.m_Height) - 0.5f, uLeft, uRight, 0.0f, icon.m_VExtent);
}

void COrvBitmapFont::DrawNamedIcon(std::string_view name, int x, int y)
{
    CDevice* device = GetDevice();
    if (device == nullptr || m_OrvGraphics == nullptr)
        return;
    const auto* type = dynamic_cast<const CSpriteType*>(
        m_OrvGraphics->GetTypes().FindSpriteType(COUNTER_PREFIX + std::string(name)));
    if (type == nullptr)
        return;
    // The filter is put back after the draw, so that the text that follows keeps its own setting.
    const std::uint32_t filter = device->GetSamplerState(0, SAMP_MINFILTER);
    device->SetSamplerState(0, SAMP_MINFILTER, FILTER_LINEAR);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // The quad is 30 wide, which must agree with NAMED_ICON_WIDTH.
    DrawIconQuad(*device, type->GetTexture(), fx - 0.5f, fx + 29.5f, fy - 0.5f, fy - 16.5f, 0.26f, 0.75f, 0.23f,
                 0.55f);
    device->SetSamplerState(0, SAMP_MINFILTER, filter);
}
