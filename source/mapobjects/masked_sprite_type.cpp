// Masked shield sprites: reading, loading, the quad, drawing and the hit tests.

#include "mapobjects/masked_sprite_type.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/texture_handler.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/shield_object.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <cmath>

namespace
{
// Draws a flag cut out by a mask picture and answers where a shield can be hit. Reading the type
// only collects file names; Initialise turns them into texture slots, picture sizes and an effect,
// and may run again because it first lets go of the old slots. The sizes then feed the quad, the
// hit test and the transparency test. DrawMasked drives the rest: it refreshes the mask offset
// that the transparency test reads, rebuilds the quad when the scale in the world matrix changes,
// and draws it through the technique of the button state.
constexpr int MASKED_QUAD_VERTICES = 4;

// Doubles from 1 until the value is reached: 100 gives 128, 64 stays 64, and zero or a negative
// value gives 1. The second condition ends the doubling at 1 << 30, before a signed int would
// overflow.
int SmallestPowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

// The alpha of a texel of level 0: the explicit alpha of a DXT3 block, the
// fourth byte of a 32-bit texel otherwise; 0 outside the texture.
int ReadAlpha(CBaseTexture& texture, int x, int y)
{
    SSurfaceDesc desc;
    // The coordinates must be checked before the lock, because the offsets below index raw texture
    // memory without any further test.
    if (!texture.GetLevelDesc(0, desc) || x < 0 || y < 0 || x >= desc.m_Width || y >= desc.m_Height)
        return 0;
    SLockedRect locked;
    if (!texture.LockRect(0, locked, LOCK_READONLY))
        return 0;
    const auto* bits = static_cast<const std::uint8_t*>(locked.m_Bits);
    int alpha = 0;
    if (desc.m_Format == FMT_DXT3)
    {
        // DXT3 stores blocks of 4 by 4 texels in 16 bytes, the alpha in the first 8, so the pitch
        // spans a row of blocks. Texel (5, 6) lies in block (1, 1), which starts at one pitch plus
        // 16 bytes.
        const std::uint8_t* block = bits + static_cast<std::ptrdiff_t>(y / 4) * locked.m_Pitch +
                                    static_cast<std::ptrdiff_t>(x / 4) * 16;
        // Each alpha takes 4 bits, the even texel in the low half of the byte. Texel (5, 6) has i
        // = 2 * 4 + 1 = 9, the high half of byte 4. The result runs from 0 to 15 here but to 255
        // for 32-bit texels, so callers may only compare it with zero.
        const int i = (y % 4) * 4 + (x % 4);
        alpha = (i % 2 == 0) ? (block[i / 2] & 0x0F) : (block[i / 2] >> 4);
    }
    else
        alpha = bits[static_cast<std::ptrdiff_t>(y) * locked.m_Pitch + static_cast<std::ptrdiff_t>(x) * 4 + 3];
    texture.UnlockRect(0);
    return alpha;
}
} // namespace

CMaskedSpriteType::CMaskedSpriteType(COrvGraphics* graphics, CFlagTextureMap* flags)
    : CSpriteType(graphics), m_OrvGraphics(graphics), m_Flags(flags)
{
}

// The graphics object must still exist at this point, since the slots are given back through its
// texture handler.
CMaskedSpriteType::~CMaskedSpriteType() { ReleaseSlots(); }

// Each slot is set to -1 once handled, so the destructor may follow Uninitialise without releasing
// a texture twice.
void CMaskedSpriteType::ReleaseSlots()
{
    if (m_OrvGraphics == nullptr)
        return;
    CTextureHandler& textures = m_OrvGraphics->GetTextureHandler();
    for (int* slot : {&m_MaskSlot, &m_OuterSlot})
    {
        if (*slot >= 0 && *slot < CTextureHandler::SLOT_COUNT)
            textures.ReleaseTexture(*slot);
        *slot = -1;
    }
}

// Only stores the names; nothing is loaded until Initialise, so the order of the keys does not
// matter.
bool CMaskedSpriteType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_textureFile1:
        reader.ReadString(m_OuterFile);
        return true;
    case TOKEN_textureFile2:
        reader.ReadString(m_MaskFile);
        return true;
    case TOKEN_effectFile:
        reader.ReadString(m_MaskedEffectFile);
        return true;
    default:
        return CSpriteType::ReadMember(reader, token);
    }
}

void CMaskedSpriteType::Initialise(CGraphics& graphics)
{
    ReleaseSlots();
    CTextureHandler& textures = graphics.GetTextureHandler();
    m_MaskSlot = textures.LoadTexture(m_MaskFile, true);
    m_OuterSlot = textures.LoadTexture(m_OuterFile, true);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    textures.GetTextureSize(m_MaskSlot, width, height);
    m_MaskWidth = static_cast<int>(width);
    m_MaskHeight = static_cast<int>(height);
    textures.GetTextureSize(m_OuterSlot, width, height);
    m_OuterWidth = static_cast<int>(width);
    m_OuterHeight = static_cast<int>(height);

    // Cleared first, so that a missing file name or device leaves a null effect, which DrawMasked
    // tests, and no pointer from an earlier call.
    m_Effect = nullptr;
    m_MaskedEffectId = 0;
    if (!m_MaskedEffectFile.empty() && graphics.GetDevice() != nullptr)
    {
        const std::string path = MakeForwardSlashPath(m_MaskedEffectFile);
        m_MaskedEffectId = graphics.GetEffectHandler().LoadEffect(path, path, *graphics.GetDevice());
        m_Effect = graphics.GetEffectHandler().GetEffect(m_MaskedEffectId);
    }
    if (m_Effect == nullptr && !m_MissingEffectLogged)
    {
        m_MissingEffectLogged = true;
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The masked shield type " << GetName() << " has no effect ("
                                           << (m_MaskedEffectFile.empty() ? "no effectFile" : m_MaskedEffectFile)
                                           << "): its shields are not drawn" << std::endl;
    }
    m_TechniqueName = "tec0";
}

void CMaskedSpriteType::Uninitialise(CGraphics&) { ReleaseSlots(); }

// The effect pointer is only a cached lookup. The id is kept to fetch it again from the handler;
// id 0 means that no effect was loaded.
void CMaskedSpriteType::RefreshEffect()
{
    if (m_OrvGraphics != nullptr && m_MaskedEffectId != 0)
        m_Effect = m_OrvGraphics->GetEffectHandler().GetEffect(m_MaskedEffectId);
}

void CMaskedSpriteType::AcquireTexture() { ++m_ShownObjects; }

void CMaskedSpriteType::ReleaseTexture()
{
    if (m_ShownObjects > 0)
        --m_ShownObjects;
}

// Changes the numbers only: the mask offset follows at the next DrawMasked, the quad at its next
// rebuild.
void CMaskedSpriteType::SetPictureSizes(int maskWidth, int maskHeight, int outerWidth, int outerHeight)
{
    m_MaskWidth = maskWidth;
    m_MaskHeight = maskHeight;
    m_OuterWidth = outerWidth;
    m_OuterHeight = outerHeight;
}

// Half the size difference, cut to whole pixels: an outer width of 41 and a mask width of 32 give
// 4.
void CMaskedSpriteType::UpdateMaskOffset()
{
    m_MaskOffsetX = static_cast<int>(static_cast<float>(m_OuterWidth - m_MaskWidth) * 0.5f);
    m_MaskOffsetY = static_cast<int>(static_cast<float>(m_OuterHeight - m_MaskHeight) * 0.5f);
}

bool CMaskedSpriteType::HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX,
                                std::int16_t positionY, float) const
{
    const int x = pointX;
    const int y = pointY;
    // Both edges are excluded: at position 10 with a width of 50, x hits from 11 to 59.
    return positionX < x && x < positionX + m_OuterWidth && positionY < y && y < positionY + m_OuterHeight;
}

void CMaskedSpriteType::GetTextureSize(int& width, int& height) const
{
    width = m_OuterWidth;
    height = m_OuterHeight;
}

CBaseTexture* CMaskedSpriteType::GetSlotTexture(int slot) const
{
    if (m_OrvGraphics == nullptr || slot < 0 || slot >= CTextureHandler::SLOT_COUNT)
        return nullptr;
    return m_OrvGraphics->GetTextureHandler().GetTexture(slot);
}

bool CMaskedSpriteType::IsTransparentAt(int x, int y, int) const
{
    if (IsAlwaysTransparent())
        return true;
    // Points left of or above the mask use its first column or row: with an offset of 4, x = 3
    // reads column 0 and x = 10 reads column 6.
    const int maskX = x > m_MaskOffsetX ? x - m_MaskOffsetX : 0;
    const int maskY = y > m_MaskOffsetY ? y - m_MaskOffsetY : 0;
    if (maskX >= m_MaskWidth || maskY >= m_MaskHeight)
        return true;
    if (CBaseTexture* mask = GetSlotTexture(m_MaskSlot); mask != nullptr && ReadAlpha(*mask, maskX, maskY) != 0)
        return false;
    CBaseTexture* outer = m_OrvGraphics != nullptr ? m_OrvGraphics->GetTextureHandler().GetTextureByName(m_OuterFile)
                                                   : nullptr;
    // The outer picture is read at the unshifted point, because x and y are relative to that
    // picture.
    return outer == nullptr || ReadAlpha(*outer, x, y) == 0;
}

C2dObject* CMaskedSpriteType::CreateObject(CGraphics& graphics)
{
    return new CShieldObject(this, m_OrvGraphics, m_Flags, graphics.GetScreenWidth(), graphics.GetScreenHeight());
}

void CMaskedSpriteType::CreateGeometry()
{
    // A new buffer holds no vertices yet; -1 differs from the scales in normal use, so the next
    // DrawMasked fills it.
    m_BuiltScale = -1.0f;
    m_Quad.Release();
    CDevice* device = GetDevice();
    if (device == nullptr)
        return;
    m_Quad.SetManaged(false);
    m_Quad.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_FAN);
    // The format means three position floats and two pairs of texture coordinates, 28 bytes, and
    // must change together with SMaskedVertex.
    m_Quad.CreateVertexBuffer(*device, MASKED_QUAD_VERTICES, sizeof(SMaskedVertex), FVF_XYZ | FVF_TEX2, false);
}

void CMaskedSpriteType::BuildQuad()
{
    const float w = static_cast<float>(m_MaskWidth);
    const float h = static_cast<float>(m_MaskHeight);
    const float wDiv = static_cast<float>(m_MaskWidth / 2);
    const float hDiv = static_cast<float>(m_MaskHeight / 2);
    const float cx = static_cast<float>(m_OuterWidth - m_MaskWidth) * 0.5f;
    const float cy = static_cast<float>(m_OuterHeight - m_MaskHeight) * 0.5f;
    // The part of a power-of-two texture that the mask fills: 48 pixels in 64 give 0.75. An empty
    // mask gives 0 and avoids dividing a zero size.
    const float su = m_MaskWidth > 0 ? w / static_cast<float>(SmallestPowerOfTwo(m_MaskWidth)) : 0.0f;
    const float sv = m_MaskHeight > 0 ? h / static_cast<float>(SmallestPowerOfTwo(m_MaskHeight)) : 0.0f;
    const float r = GetOrientation();
    const float cosR = std::cos(r);
    const float sinR = std::sin(r);
    struct SCorner
    {
        float x, y, moveX, moveY, u0, v0, u1, v1;
    };
    // Each corner is turned about the origin and then moved by its own amount. Without rotation, a
    // 32 by 32 mask in a 40 by 40 picture has cx = 4, so its left edge is 4 - 16 + 16 = 4 and its
    // right edge 4 + 16 + 16 = 36.
    const SCorner corners[MASKED_QUAD_VERTICES] = {
        {cx - wDiv, cy - hDiv, wDiv, hDiv, 0.0f, 1.0f, 0.0f, sv},
        {cx - w / 2, cy + h / 2, w / 2, h / 2, 0.0f, 0.0f, 0.0f, 0.0f},
        {cx + w / 2, cy + h / 2, w / 2, h / 2, 1.0f, 0.0f, su, 0.0f},
        {cx + wDiv, cy - hDiv, w / 2, h / 2, 1.0f, 1.0f, su, sv},
    };
    for (int i = 0; i < MASKED_QUAD_VERTICES; ++i)
    {
        const SCorner& c = corners[i];
        m_Vertices[static_cast<std::size_t>(i)] = {c.x * cosR - c.y * sinR + c.moveX,
                                                   c.x * sinR + c.y * cosR + c.moveY,
                                                   1.0f,
                                                   c.u0,
                                                   c.v0,
                                                   c.u1,
                                                   c.v1};
    }
    if (m_Quad.GetVertexCount() == 0)
    {
        // CreateGeometry resets the built scale, which DrawMasked has just set; without restoring
        // it the next draw would build the same quad again.
        const float scale = m_BuiltScale;
        CreateGeometry();
        m_BuiltScale = scale;
    }
    auto* target = static_cast<SMaskedVertex*>(m_Quad.LockVertices());
    if (target == nullptr)
        return;
    std::copy(m_Vertices.begin(), m_Vertices.end(), target);
    m_Quad.UnlockVertices();
}

// The names must match techniques in the effect file. A state without a case, such as 0 or 1, gets
// the normal one.
const char* CMaskedSpriteType::GetTechniqueOfState(int state)
{
    switch (state)
    {
    case STATE_DOWN: return "down";
    case STATE_OVER: return "over";
    case STATE_DISABLED: return "disable";
    default: return "tec0";
    }
}

void CMaskedSpriteType::DrawMasked(CGraphics& graphics, const SMatrix& world, CBaseTexture* flagTexture,
                                   const std::array<float, 4>& flagCoords, int state)
{
    UpdateMaskOffset();
    // Element [3][3] carries the shield's scale here instead of the usual 1.
    if (world.m[3][3] != m_BuiltScale)
    {
        m_BuiltScale = world.m[3][3];
        BuildQuad();
    }
    CDevice* device = graphics.GetDevice();
    if (m_Effect == nullptr || device == nullptr)
        return;
    m_Effect->SetTechniqueByName(GetTechniqueOfState(state));
    SMatrix placed = world;
    // Put back to 1 in a copy, since any other value would end up in w and scale the projected
    // position.
    placed.m[3][3] = 1.0f;
    m_Effect->SetMatrix("WorldViewProjectionMatrix",
                        MatrixMultiply(placed, MatrixOrthoRH(static_cast<float>(graphics.GetScreenWidth()),
                                                             static_cast<float>(graphics.GetScreenHeight()), 0.0f,
                                                             1.0f)));
    m_Effect->SetTexture("tex0", flagTexture);
    m_Effect->SetTexture("tex1", GetSlotTexture(m_MaskSlot));
    m_Effect->SetVector("FlagCoords", {flagCoords[0], flagCoords[1], flagCoords[2], flagCoords[3]});
    m_Effect->Begin();
    // EndPass belongs only to a pass that began, while End must answer Begin in either case.
    if (m_Effect->BeginPass(0))
    {
        m_Effect->CommitChanges();
        m_Quad.Draw(*device);
        m_Effect->EndPass();
    }
    m_Effect->End();
}
