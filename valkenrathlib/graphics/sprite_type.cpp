// Sprite types: reading, effect and texture, the quad of frame 0, drawing and
// the hit tests.

#include "graphics/sprite_type.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/sprite.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

namespace
{
// Draws sprites as a textured four-vertex strip and answers whether a point hits them. Initialise
// loads the effect, and the texture too for types without reference counting; the others load it
// through AcquireTexture while sprites are shown. The quad covers frame 0 only and is rebuilt when
// scale or orientation changes, while DrawSprite reaches the other frames by a horizontal texture
// offset. Texture size, crop margins and built scale are shared by all objects of the type, so
// callers set their state before each draw. The tile variant swaps in a quad of fixed size that
// repeats the texture.
constexpr int SPRITE_QUAD_VERTICES = 4;

// Rounds up, so 200 gives 256 and 256 stays 256. Zero gives 1, which keeps the divisions in
// BuildQuad defined without a texture; the second condition stops the shift before it overflows to
// 0.
std::uint32_t SmallestPowerOfTwo(int value)
{
    std::uint32_t power = 1;
    while (power < static_cast<std::uint32_t>(value) && power < 0x80000000u)
        power <<= 1;
    return power;
}

// IsTransparentAt can read only DXT3 alpha or four-byte texels, so these two formats are kept away
// from it.
bool IsForbiddenCompression(const CBaseTexture& texture)
{
    return texture.GetFileFormat() == FMT_DXT1 || texture.GetFileFormat() == FMT_DXT5;
}

// The explicit alpha of a texel in a level of DXT3 blocks.
int Dxt3Alpha(const std::uint8_t* bits, int pitch, int x, int y)
{
    // Blocks cover 4 x 4 texels in 16 bytes, alpha first at 4 bits per texel, and the pitch spans
    // one row of blocks. Texel (5, 6) lies in block (1, 1) with i = 2 * 4 + 1 = 9, so its alpha is
    // the high half of byte 4. The result runs from 0 to 15.
    const std::uint8_t* block = bits + static_cast<std::ptrdiff_t>(y / 4) * pitch + static_cast<std::ptrdiff_t>(x / 4) * 16;
    const int i = (y % 4) * 4 + (x % 4);
    const std::uint8_t pair = block[i / 2];
    return (i % 2 == 0) ? (pair & 0x0F) : (pair >> 4);
}
} // namespace

CSpriteType::CSpriteType(CGraphics* graphics) : m_Graphics(graphics) {}

CSpriteType::~CSpriteType()
{
    // Uninitialise sets the slot to -1, so a texture already given back there is not released a
    // second time.
    if (IsNoRefCount() && m_TextureSlot >= 0 && m_Graphics)
        m_Graphics->GetTextureHandler().ReleaseTexture(m_TextureSlot);
    m_Quad.Release();
}

bool CSpriteType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_noOfFrames:
        reader.ReadUnsigned(m_FrameCount);
        return true;
    case TOKEN_textureFile:
        reader.ReadString(m_TextureFile);
        return true;
    case TOKEN_defaultAnimationTime:
        reader.ReadFloat(m_DefaultAnimationTime);
        return true;
    case TOKEN_effectFile:
        reader.ReadString(m_EffectFile);
        return true;
    case TOKEN_transparencecheck:
        reader.ReadBool(m_TransparencyCheck);
        // A value from the file wins: SetTransparencyCheck does nothing from here on.
        m_TransparencyCheckFixed = true;
        return true;
    case TOKEN_clicksound:
        reader.ReadString(m_ClickSound);
        return true;
    case TOKEN_allwaystransparent:
        reader.ReadBool(m_AlwaysTransparent);
        return true;
    default:
        // Tokens not handled here go to the base class, whose result tells the caller whether the
        // member was known.
        return CObjectType::ReadMember(reader, token);
    }
}

CDevice* CSpriteType::GetDevice() const { return m_Graphics ? m_Graphics->GetDevice() : nullptr; }

void CSpriteType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    if (m_EffectFile.empty())
        m_EffectFile = EMPTY_EFFECT_FILE;
    // Without a device the effect stays null, and DrawSprite then returns before drawing anything.
    m_Effect = nullptr;
    if (CDevice* device = graphics.GetDevice())
    {
        const std::string path = MakeForwardSlashPath(m_EffectFile);
        m_EffectId = graphics.GetEffectHandler().LoadEffect(path, path, *device);
        m_Effect = graphics.GetEffectHandler().GetEffect(m_EffectId);
    }
    m_TechniqueName = "up";
    // Reference-counted types stop here; their texture is loaded by AcquireTexture instead.
    if (!IsNoRefCount())
        return;
    const int slot = graphics.GetTextureHandler().LoadTexture(m_TextureFile, true);
    TakeTexture(slot);
    if (m_Texture == nullptr)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error initialising texture: " << m_TextureFile << " for spritetype "
                                           << GetName() << std::endl;
}

void CSpriteType::RefreshEffect()
{
    // The id outlives the pointer: after the handler has replaced an effect, the cached pointer
    // must be fetched again through it.
    if (m_Graphics)
        m_Effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectId);
}

// Caches the texture pointer and size for a slot. Needs m_Graphics to be set; a slot outside the
// table leaves the texture null.
void CSpriteType::TakeTexture(int slot)
{
    m_TextureSlot = slot;
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    m_Texture = slot >= 0 && slot < CTextureHandler::SLOT_COUNT ? textures.GetTexture(slot) : nullptr;
    if (m_Texture && m_TransparencyCheck && IsForbiddenCompression(*m_Texture))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Texture " << m_TextureFile
                                           << " have forbidden compression, have you tried DXT3?" << std::endl;
        // With the check off, IsTransparentAt treats the whole rectangle as solid instead of
        // reading alpha it cannot decode.
        m_TransparencyCheck = false;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    textures.GetTextureSize(slot, width, height);
    m_TextureWidth = static_cast<int>(width);
    m_TextureHeight = static_cast<int>(height);
}

void CSpriteType::ClearTexture()
{
    m_TextureSlot = -1;
    m_Texture = nullptr;
    m_TextureWidth = 0;
    m_TextureHeight = 0;
}

void CSpriteType::Uninitialise(CGraphics& graphics)
{
    // Counted types are left alone, since their references are returned through ReleaseTexture.
    if (!IsNoRefCount() || m_TextureSlot < 0)
        return;
    graphics.GetTextureHandler().ReleaseTexture(m_TextureSlot);
    ClearTexture();
}

void CSpriteType::AcquireTexture()
{
    if (IsNoRefCount() || m_Graphics == nullptr)
        return;
    // The load runs on every call, not just the first, so that each ReleaseTexture has a load to
    // pair with. Only the first reference fills the cached pointer and size.
    const int slot = m_Graphics->GetTextureHandler().LoadTexture(m_TextureFile, true);
    if (++m_OwnReferences == 1)
        TakeTexture(slot);
}

void CSpriteType::ReleaseTexture()
{
    if (IsNoRefCount() || m_Graphics == nullptr || m_OwnReferences == 0)
        return;
    m_Graphics->GetTextureHandler().ReleaseTexture(m_TextureSlot);
    // The cached slot must survive until the last reference is gone, because each earlier release
    // still needs it.
    if (--m_OwnReferences == 0)
        ClearTexture();
}

void CSpriteType::OnDeviceLost() { ReleaseGeometry(); }
void CSpriteType::OnDeviceReset() { CreateGeometry(); }

void CSpriteType::ReleaseGeometry() { m_Quad.Release(); }

void CSpriteType::CreateGeometry()
{
    // No ordinary scale equals -1, so the next DrawSprite sees a difference and fills the new,
    // still empty buffer.
    m_BuiltScale = -1.0f;
    m_Quad.Release();
    CDevice* device = GetDevice();
    if (device == nullptr)
        return;
    // An unmanaged buffer does not survive a device reset, hence the release in OnDeviceLost and
    // the new buffer in OnDeviceReset.
    m_Quad.SetManaged(false);
    m_Quad.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_STRIP);
    m_Quad.CreateVertexBuffer(*device, SPRITE_QUAD_VERTICES, sizeof(SQuadVertex), FVF_XYZ | FVF_TEX1, true);
}

bool CSpriteType::SetState(int state)
{
    if (m_StateLocked)
        return false;
    m_State = state;
    return true;
}

void CSpriteType::ApplyOrientation(float orientation)
{
    // Rebuilding writes the vertex buffer, so it is skipped while successive sprites share an
    // orientation.
    if (m_Orientation == orientation)
        return;
    m_Orientation = orientation;
    BuildQuad();
}

// Only stores the margins; the vertices take them up the next time BuildQuad runs.
void CSpriteType::SetCrop(std::uint16_t left, std::uint16_t top, std::uint16_t right, std::uint16_t bottom)
{
    m_CropLeft = left;
    m_CropTop = top;
    m_CropRight = right;
    m_CropBottom = bottom;
}

void CSpriteType::WriteQuad(const SQuadVertex (&vertices)[4])
{
    auto* target = static_cast<SQuadVertex*>(m_Quad.LockVertices());
    // A failed lock leaves the old vertices and the build counter unchanged.
    if (target == nullptr)
        return;
    for (int i = 0; i < SPRITE_QUAD_VERTICES; ++i)
        target[i] = vertices[i];
    m_Quad.UnlockVertices();
    ++m_QuadBuilds;
}

void CSpriteType::BuildQuad()
{
    if (m_Quad.GetVertexCount() == 0)
    {
        // CreateGeometry resets the built scale to -1, but DrawSprite has just stored the scale
        // wanted here, so it is kept across the call.
        const float scale = m_BuiltScale;
        CreateGeometry();
        m_BuiltScale = scale;
    }
    const int w = m_TextureWidth;
    const int h = m_TextureHeight;
    const float pw = static_cast<float>(SmallestPowerOfTwo(w));
    const float ph = static_cast<float>(SmallestPowerOfTwo(h));
    const std::uint32_t n = m_FrameCount == 0 ? 1 : m_FrameCount;
    const float s = m_BuiltScale;
    const int frameTexels = static_cast<int>(static_cast<std::uint32_t>(w) / n);

    const float uL = static_cast<float>(m_CropLeft) / pw;
    // Texture coordinates are relative to the power-of-two size. For a 200 texel wide texture with
    // 4 frames and no crop, this is 200 / 256 / 4 = 0.1953125, the step DrawSprite multiplies by
    // the frame index.
    m_FrameWidth = (static_cast<float>(w - m_CropRight) / pw - uL) / static_cast<float>(n);
    const float uR = uL + m_FrameWidth;
    const float vT = static_cast<float>(m_CropTop) / ph;
    const float vB = static_cast<float>(h - m_CropBottom) / ph;

    const float width = static_cast<float>(frameTexels - m_CropRight) * s;
    const float height = static_cast<float>(h - m_CropTop) * s;
    // Leaves the buffer untouched when there is no area to draw. This includes the built scale of
    // -1 after CreateGeometry, where the height is negative; the negated comparison also catches a
    // NaN scale.
    if (!(height > 0.0f) || width < 0.0f || frameTexels == m_CropLeft)
        return;
    const float bottom = static_cast<float>(m_CropBottom) - 0.5f;
    // The half-pixel shift lines texels up with pixel centres under Direct3D 9 rasterisation: a
    // width of 64 runs from -0.5 to 63.5.
    const float left = -0.5f;
    const float right = width - 0.5f;
    const float top = height - 0.5f;
    struct SUv
    {
        float u, v;
    };
    // Bottom-left, top-left, bottom-right, top-right per quarter turn.
    const SUv corners[4][4] = {
        {{uL, vB}, {uL, vT}, {uR, vB}, {uR, vT}},
        {{uL, vT}, {uR, vT}, {uL, vB}, {uR, vB}},
        {{uR, vT}, {uR, vB}, {uL, vT}, {uL, vB}},
        {{uR, vB}, {uL, vB}, {uR, vT}, {uL, vT}},
    };
    int orientation = static_cast<int>(m_Orientation);
    // Anything but exactly 0, 1, 2 or 3 is drawn unturned; 1.5, for example, truncates to 1, fails
    // the comparison and becomes 0.
    if (orientation < 0 || orientation > 3 || static_cast<float>(orientation) != m_Orientation)
        orientation = 0;
    const SUv* uv = corners[orientation];
    const SQuadVertex vertices[4] = {
        {left, bottom, 1.0f, uv[0].u, uv[0].v},
        {left, top, 1.0f, uv[1].u, uv[1].v},
        {right, bottom, 1.0f, uv[2].u, uv[2].v},
        {right, top, 1.0f, uv[3].u, uv[3].v},
    };
    WriteQuad(vertices);
}

void CSpriteType::DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float value,
                             std::int16_t frame, CBaseTexture* texture)
{
    // The -1 means no frame override, so the frame argument decides.
    DrawSprite(graphics, device, world, value, static_cast<std::uint16_t>(frame), texture, -1);
}

void CSpriteType::DrawSprite(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::uint16_t frame,
                             CBaseTexture* texture, int frameOverride)
{
    // The scale travels in this matrix element and is compared exactly, so sprites of different
    // scales sharing the type rebuild the quad in turn.
    if (world.m[3][3] != m_BuiltScale)
    {
        m_BuiltScale = world.m[3][3];
        BuildQuad();
    }
    const std::uint32_t n = m_FrameCount == 0 ? 1 : m_FrameCount;
    // Frames count from 1 and wrap: with 4 frames, 1 gives index 0 and 5 gives 0 again. Frame 0
    // wraps below zero in unsigned arithmetic and gives index 3.
    m_CurrentFrame = (static_cast<std::uint32_t>(frame) - 1u) % n;
    // An override of 0 selects the first frame and a positive one is counted from 1 without
    // wrapping; a negative one keeps the index above.
    if (frameOverride == 0)
        m_CurrentFrame = 0;
    else if (frameOverride > 0)
        m_CurrentFrame = static_cast<std::uint32_t>(frameOverride - 1);
    if (m_Effect == nullptr)
        return;
    SMatrix placed = world;
    // Left in place, the scale would act as the homogeneous w and distort the position; the quad's
    // vertices already contain it.
    placed.m[3][3] = 1.0f;
    m_Effect->SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(placed, graphics.GetScreenProjection()));
    CBaseTexture* drawn = texture ? texture : m_Texture;
    if (drawn == nullptr)
        return;
    m_Effect->SetTexture("tex0", drawn);
    // The separate alpha counts only while the colour is opaque, and the tint is then plain white.
    // Any other colour brings its own alpha.
    const SVector4 colour = m_Color.IsOpaque() ? SVector4{1.0f, 1.0f, 1.0f, m_Alpha}
                                               : SVector4{m_Color.m_R, m_Color.m_G, m_Color.m_B, m_Color.m_A};
    m_Effect->SetVector("Color", colour);
    m_Effect->SetFloat("vXOffset", m_FrameWidth * static_cast<float>(m_CurrentFrame));
    // Parameters changed inside a running effect pass reach the draw only after this commit.
    m_Effect->CommitChanges();
    m_Quad.Draw(device);
}

bool CSpriteType::HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX, std::int16_t positionY,
                          float scale) const
{
    const float n = static_cast<float>(m_FrameCount == 0 ? 1 : m_FrameCount);
    const float x = pointX;
    const float y = pointY;
    // Left and top edges are inside, right and bottom outside, so adjoining sprites never share a
    // point. A 256 wide texture with 4 frames at scale 1 and position 10 covers x from 10 to 73.
    // Crop margins are not considered.
    return x >= positionX && x < static_cast<float>(m_TextureWidth) * scale / n + positionX && y >= positionY &&
           y < static_cast<float>(m_TextureHeight) * scale + positionY;
}

void CSpriteType::GetTextureSize(int& width, int& height) const
{
    width = m_TextureWidth;
    height = m_TextureHeight;
}

bool CSpriteType::IsTransparentAt(int x, int y, int frame) const
{
    // The order of these tests matters: always-transparent wins over a disabled check, and a
    // missing texture lets the point through.
    if (m_AlwaysTransparent || m_Texture == nullptr)
        return true;
    if (!m_TransparencyCheck)
        return false;
    const int n = static_cast<int>(m_FrameCount == 0 ? 1 : m_FrameCount);
    // A frame outside 1..n reads the nearest frame, never outside the picture.
    const int f = frame < 1 ? 1 : (frame > n ? n : frame);
    // Needed although TakeTexture turns the check off, because SetTransparencyCheck can turn it on
    // again later.
    if (IsForbiddenCompression(*m_Texture))
        return false;
    SSurfaceDesc desc;
    if (!m_Texture->GetLevelDesc(0, desc))
        return true;
    // Multiplying before dividing keeps the fraction until the end: with width 130 and 4 frames,
    // frame 3 starts at 2 * 130 / 4 = 65, not at 64.
    const int texelX = x + (f - 1) * m_TextureWidth / n;
    if (texelX < 0 || y < 0 || texelX >= desc.m_Width || y >= desc.m_Height)
        return true;
    SLockedRect locked;
    if (!m_Texture->LockRect(0, locked, LOCK_READONLY))
        return true;
    const auto* bits = static_cast<const std::uint8_t*>(locked.m_Bits);
    int alpha = 0;
    if (desc.m_Format == FMT_DXT3)
        alpha = Dxt3Alpha(bits, locked.m_Pitch, texelX, y);
    else
        alpha = bits[static_cast<std::ptrdiff_t>(y) * locked.m_Pitch + static_cast<std::ptrdiff_t>(texelX) * 4 + 3];
    m_Texture->UnlockRect(0);
    // Only a fully clear texel lets the point through, so the differing alpha ranges of the two
    // formats do not matter.
    return alpha == 0;
}

void CSpriteType::SetTransparencyCheck(bool check)
{
    if (!m_TransparencyCheckFixed)
        m_TransparencyCheck = check;
}

void CSpriteType::SetAlwaysTransparent() { m_AlwaysTransparent = true; }

C2dObject* CSpriteType::CreateObject(CGraphics& graphics)
{
    // The type keeps no pointer to the new object; the caller receives it.
    return new CSprite(this, graphics.GetScreenWidth(), graphics.GetScreenHeight());
}

CTileSpriteType::CTileSpriteType(CGraphics* graphics) : CSpriteType(graphics) {}

bool CTileSpriteType::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_size)
    {
        reader.ReadPoint(m_TileWidth, m_TileHeight);
        return true;
    }
    return CSpriteType::ReadMember(reader, token);
}

void CTileSpriteType::BuildQuad()
{
    if (m_Quad.GetVertexCount() == 0)
    {
        const float scale = m_BuiltScale;
        CreateGeometry();
        m_BuiltScale = scale;
    }
    // The division comes before the cast, so only whole repeats result: a tile width of 300 over a
    // 128 texel texture gives 2. Without a texture the factor is 0, which avoids dividing by zero.
    const float rx = m_TextureWidth > 0 ? static_cast<float>(m_TileWidth / m_TextureWidth) : 0.0f;
    const float ry = m_TextureHeight > 0 ? static_cast<float>(m_TileHeight / m_TextureHeight) : 0.0f;
    const float bottom = static_cast<float>(m_CropBottom) - 0.5f;
    // The quad takes its size from the tile alone; the built scale does not enter into it.
    const float top = static_cast<float>(m_TileHeight) - 0.5f;
    const float right = static_cast<float>(m_TileWidth) - 0.5f;
    // As a strip: bottom-left, top-left, bottom-right, top-right.
    const SQuadVertex vertices[4] = {
        {-0.5f, bottom, 1.0f, 0.0f, ry},
        {-0.5f, top, 1.0f, 0.0f, 0.0f},
        {right, bottom, 1.0f, rx, ry},
        {right, top, 1.0f, rx, 0.0f},
    };
    WriteQuad(vertices);
}
