// Resizeable sprites: the frame, the copies over the box and their drawing.

#include "graphics/resizeable_sprite_type.h"

#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "gui/animated_2d_object.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <algorithm>
#include <cmath>

namespace
{
// Gives the smallest power of two not below the value, so 300 gives 512, 256 stays 256, and zero
// or a negative value gives 1. The search stops at 2^30, and the 64-bit counter keeps the shift
// from overflowing. BuildCopies divides picture sizes by it, because its texture coordinates
// assume a picture stored in the corner of a power-of-two texture.
float ResizeablePowerOfTwo(int value)
{
    std::int64_t power = 1;
    while (power < value && power < (std::int64_t{1} << 30))
        power <<= 1;
    return static_cast<float>(power);
}
} // namespace

CResizeableSpriteType::CResizeableSpriteType(CGraphics* graphics) : m_Graphics(graphics) {}

// Uninitialise sets the slot to -1, so a type that was already uninitialised releases nothing
// here. The graphics object must still exist while a slot is held.
CResizeableSpriteType::~CResizeableSpriteType()
{
    if (m_Graphics != nullptr && m_TextureSlot >= 0)
        m_Graphics->GetTextureHandler().ReleaseTexture(m_TextureSlot);
}

bool CResizeableSpriteType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_textureFile: reader.ReadString(m_TextureFile); return true;
    case TOKEN_noOfFrames: reader.ReadUnsigned(m_FrameCount); return true;
    case TOKEN_defaultAnimationTime: reader.ReadFloat(m_AnimationTime); return true;
    case TOKEN_size: reader.ReadPoint(m_BoxWidth, m_BoxHeight); return true;
    default: return CObjectType::ReadMember(reader, token);
    }
}

// Kept geometry depends on the texture's size, which is not part of the cache key, so the cache is
// emptied before a texture is loaded.
void CResizeableSpriteType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_Copies.clear();
    CTextureHandler& textures = graphics.GetTextureHandler();
    const int slot = textures.LoadTexture(m_TextureFile, true);
    // After a failed first load the texture size is still 0 by 0; BuildCopies then returns nothing
    // and DrawBox leaves without touching the device.
    if (slot < 0)
        return;
    m_TextureSlot = slot;
    m_Texture = textures.GetTexture(slot);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    textures.GetTextureSize(slot, width, height);
    m_TextureWidth = static_cast<int>(width);
    m_TextureHeight = static_cast<int>(height);
}

void CResizeableSpriteType::Uninitialise(CGraphics& graphics)
{
    if (m_TextureSlot >= 0)
        graphics.GetTextureHandler().ReleaseTexture(m_TextureSlot);
    // The slot is marked as given back so that the destructor does not release it a second time.
    m_TextureSlot = -1;
    m_Texture = nullptr;
    m_Copies.clear();
}

// The animation time is the length of the whole cycle, not of one frame. With 4 frames and a cycle
// of 2 seconds, time 1.3 gives floor(2.6) = 2, and time 5 gives step 10, which wraps to frame 2.
std::uint32_t CResizeableSpriteType::ChooseFrame(float time, std::uint16_t frame) const
{
    const std::uint32_t frames = m_FrameCount == 0 ? 1 : m_FrameCount;
    // Frame numbers count from 1 because 0 asks for the time. Of 4 frames, number 4 gives index 3
    // and number 5 falls back to 0.
    if (frame != 0)
        return frame - 1u < frames ? frame - 1u : 0u;
    // Written as a negated comparison so that a NaN is caught together with zero and negative
    // times.
    if (!(m_AnimationTime > 0.0f))
        return 0;
    const double steps = std::floor(static_cast<double>(time) / m_AnimationTime * frames);
    if (!std::isfinite(steps))
        return 0;
    const double wrapped = std::fmod(steps, static_cast<double>(frames));
    // fmod keeps the sign of its first operand, so a negative time needs the frame count added:
    // step -1 of 4 frames becomes frame 3.
    return static_cast<std::uint32_t>(wrapped < 0.0 ? wrapped + frames : wrapped);
}

// Each copy is one pixel wider and higher than the frame while the copies advance by the frame's
// size, so neighbours overlap by one pixel. Take a 256 by 64 picture of 4 frames and a box of 150
// by 100: columns start at 0, 64 and 128, rows at y 65 and 1, which makes six copies and 36
// vertices.
std::vector<CResizeableSpriteType::SVertex> CResizeableSpriteType::BuildCopies(std::uint32_t frame, int boxWidth,
                                                                               int boxHeight) const
{
    std::vector<SVertex> vertices;
    const std::uint32_t frames = m_FrameCount == 0 ? 1 : m_FrameCount;
    // With more frames than pixels of width this division gives 0, which the size check below
    // turns into an empty result.
    const int frameWidth = m_TextureWidth / static_cast<int>(frames);
    const int height = m_TextureHeight;
    // A picture of no size would repeat without advancing.
    if (frameWidth <= 0 || height <= 0)
        return vertices;
    const float vExtent = static_cast<float>(height) / ResizeablePowerOfTwo(height);
    const float frameU = static_cast<float>(m_TextureWidth) / ResizeablePowerOfTwo(m_TextureWidth) / frames;
    const float u0 = static_cast<float>(frame) * frameU;
    const int top = height + 1;
    const int bottom = top - boxHeight;
    // The first row and column are made even for an empty box. Their quads then have no area, so
    // the result is not empty but shows nothing.
    for (int row = 0; row == 0 || row * height < boxHeight; ++row)
    {
        const int y0 = top - row * height;
        // The lower edge is the copy's full height or the box's bottom, whichever comes first. For
        // the 64-pixel frame and box height 100 the bottom is -35: row 0 runs from 65 to 0, and
        // row 1 from 1 to -35 instead of -64.
        const int y1 = std::max(y0 - (height + 1), std::min(bottom, y0));
        const float v1 = vExtent * static_cast<float>(y0 - y1) / static_cast<float>(height + 1);
        for (int column = 0; column == 0 || column * frameWidth < boxWidth; ++column)
        {
            const int x0 = column * frameWidth;
            const int x1 = std::min(x0 + frameWidth + 1, std::max(boxWidth, x0));
            // A cut copy gets the matching share of the frame's texture width, so the picture is
            // cropped and not squeezed. The column at 128 in a box 150 wide keeps 22 of its 65
            // pixels and 22/65 of the frame's u range.
            const float u1 = u0 + frameU * static_cast<float>(x1 - x0) / static_cast<float>(frameWidth + 1);
            const auto vertex = [&vertices](int x, int y, float u, float v) {
                vertices.push_back({static_cast<float>(x), static_cast<float>(y), 1.0f, u, v});
            };
            vertex(x0, y1, u0, v1);
            vertex(x0, y0, u0, 0.0f);
            vertex(x1, y0, u1, 0.0f);
            vertex(x1, y0, u1, 0.0f);
            vertex(x1, y1, u1, v1);
            vertex(x0, y1, u0, v1);
        }
    }
    return vertices;
}

// The reference points into the cache and holds only until the cache is next emptied, so it must
// be used before another call can do that.
const std::vector<CResizeableSpriteType::SVertex>& CResizeableSpriteType::GetCopies(std::uint32_t frame, int boxWidth,
                                                                                    int boxHeight)
{
    const auto key = std::make_tuple(frame, boxWidth, boxHeight);
    const auto found = m_Copies.find(key);
    if (found != m_Copies.end())
        return found->second;
    // Emptying everything keeps the map bounded when a box is resized continuously; sizes still in
    // use are simply built again at their next draw.
    if (m_Copies.size() >= MAX_CACHED_BOXES)
        m_Copies.clear();
    ++m_Builds;
    return m_Copies[key] = BuildCopies(frame, boxWidth, boxHeight);
}

// The cast turns a negative frame into a large number, -1 into 65535, which ChooseFrame treats as
// past the last frame unless there are that many.
void CResizeableSpriteType::DrawObject(CGraphics&, CDevice& device, const SMatrix& world, float value,
                                       std::int16_t frame, CBaseTexture* texture)
{
    DrawBox(device, world, value, static_cast<std::uint16_t>(frame), texture, m_BoxWidth, m_BoxHeight);
}

void CResizeableSpriteType::DrawBox(CDevice& device, const SMatrix& world, float time, std::uint16_t frame,
                                    CBaseTexture* texture, int boxWidth, int boxHeight)
{
    const std::vector<SVertex>& copies = GetCopies(ChooseFrame(time, frame), boxWidth, boxHeight);
    if (copies.empty())
        return;
    // The copies' upper-left corner, (0, texture height + 1), goes to the box's.
    SMatrix corner = world;
    // For a box 100 high and a texture 64 high the shift is 100 - 65 = 35. The top vertices at 65
    // land at 100 and the cut bottom at -35 lands at 0, the box's lower edge.
    corner.m[3][1] += static_cast<float>(boxHeight - (m_TextureHeight + 1));
    device.SetTransform(TS_WORLD, corner);
    // A texture passed by the caller replaces the type's own for this draw, but the geometry still
    // follows the size of the type's texture.
    device.SetTexture(0, texture ? texture : m_Texture);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    // The format must describe SVertex exactly: three position floats followed by one pair of
    // texture coordinates.
    device.SetFVF(FVF_XYZ | FVF_TEX1);
    device.DrawPrimitiveUP(PT_TRIANGLELIST, static_cast<int>(copies.size() / 3), copies.data(), sizeof(SVertex));
    // Blending is switched off afterwards whatever it was before, so a caller that wants it must
    // set it again.
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
}

// The comparisons run in int, so the 16-bit values cannot wrap at the far edge. A box at 10 with
// width 20 is hit from 11 to 29. The scale is ignored.
bool CResizeableSpriteType::HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX,
                                    std::int16_t positionY, float) const
{
    return positionX < pointX && pointX < positionX + m_BoxWidth && positionY < pointY &&
           pointY < positionY + m_BoxHeight;
}

void CResizeableSpriteType::GetTextureSize(int& width, int& height) const
{
    width = m_TextureWidth;
    height = m_TextureHeight;
}

// No pixel is looked up, so the whole box counts as solid, including see-through parts of the
// picture.
bool CResizeableSpriteType::IsTransparentAt(int, int, int) const { return false; }

C2dObject* CResizeableSpriteType::CreateObject(CGraphics& graphics)
{
    return new CAnimated2dObject(this, graphics, m_BoxWidth, m_BoxHeight);
}
