// Cornered tile sprites: reading, the pieces, drawing and the hit test.

#include "graphics/cornered_tile_sprite_type.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>

namespace
{
// Cuts a small picture into textured triangles that cover a bordered rectangle of any size, keeps
// them and draws them. Initialise loads the effect and texture first, because the pieces depend on
// the texture's size, and then empties the piece cache. A draw runs from the object's Render
// through DrawTiles to GetPieces, which calls BuildPieces only for a state and size it does not
// hold yet. Objects share their type, colour included, so each one writes its own alpha there just
// before it draws.
float CorneredPowerOfTwo(int value)
{
    // 100 gives 128 and 64 stays 64. Zero or less gives 1, so the writer never divides by zero,
    // and the loop ends at 2^30 at the latest.
    std::int64_t power = 1;
    while (power < value && power < (std::int64_t{1} << 30))
        power <<= 1;
    return static_cast<float>(power);
}

// A rectangle of pixels (x right, y down from the sprite's top-left corner)
// and the texels it shows: column c0 at x0, c1 at x1, row r0 at y0, r1 at y1.
struct SPiece
{
    // c0 may be greater than c1, which shows the texels mirrored; the top edge relies on this.
    int x0, y0, x1, y1;
    float c0, r0, c1, r1;
};

class CPieceWriter
{
public:
    // Keeps a reference to the output vector, which must outlive the writer. Texture coordinates
    // are fractions of the picture's size rounded up to powers of two, not of the picture's own
    // size.
    CPieceWriter(const SCorneredLayout& layout, std::vector<CCorneredTileSpriteType::SVertex>& out)
        : m_Out(out), m_P(CorneredPowerOfTwo(layout.m_TextureWidth)), m_Q(CorneredPowerOfTwo(layout.m_TextureHeight))
    {
        const std::uint32_t frames = layout.m_FrameCount == 0 ? 1 : layout.m_FrameCount;
        // The frames lie side by side. With a picture 96 texels wide and 3 frames, frame 1 starts
        // at 1 * (96 / 128) / 3 = 0.25, which is texel 32 of 128.
        m_FrameU = static_cast<float>(layout.m_Frame) * (static_cast<float>(layout.m_TextureWidth) / m_P) /
                   static_cast<float>(frames);
        // Whole-number division: 100 texels in 3 frames give 33 for each.
        m_FrameTexels = static_cast<float>(layout.m_TextureWidth / static_cast<int>(frames));
        m_Rows = static_cast<float>(layout.m_TextureHeight);
    }

    void Write(const SPiece& piece)
    {
        // Texels outside the frame are never sampled: a missing picture gives
        // empty ranges.
        const auto column = [this](float c) { return m_FrameU + std::clamp(c, 0.0f, m_FrameTexels) / m_P; };
        const auto row = [this](float r) { return std::clamp(r, 0.0f, m_Rows) / m_Q; };
        const float u0 = column(piece.c0);
        const float u1 = column(piece.c1);
        const float v0 = row(piece.r0);
        const float v1 = row(piece.r1);
        const auto vertex = [this](int x, int y, float u, float v) {
            // Pieces count y downwards while the world's y points up, hence the sign change: y =
            // -1 lands at 0.5, above the sprite's corner.
            m_Out.push_back({static_cast<float>(x) - 0.5f, -static_cast<float>(y) - 0.5f, 1.0f, u, v});
        };
        // Two triangles share the diagonal from bottom-left to top-right. Both run clockwise on
        // the screen, so culling treats them alike.
        vertex(piece.x0, piece.y1, u0, v1);
        vertex(piece.x0, piece.y0, u0, v0);
        vertex(piece.x1, piece.y0, u1, v0);
        vertex(piece.x1, piece.y0, u1, v0);
        vertex(piece.x1, piece.y1, u1, v1);
        vertex(piece.x0, piece.y1, u0, v1);
    }

private:
    std::vector<CCorneredTileSpriteType::SVertex>& m_Out;
    float m_P;
    float m_Q;
    float m_FrameU = 0.0f;
    float m_FrameTexels = 0.0f;
    float m_Rows = 0.0f;
};

// One run of repeats along an axis: whole steps, then the rest.
struct SRun
{
    int m_Start = 0;     // pixel where the first repeat begins
    int m_Step = 1;      // pixels (and texels) of one repeat
    int m_Whole = 0;     // whole repeats
    int m_Rest = 0;      // pixels of the closing repeat, 0 for none

    int Count() const { return m_Whole + (m_Rest > 0 ? 1 : 0); }
    int From(int i) const { return m_Start + i * m_Step; }
    int To(int i) const { return i < m_Whole ? From(i) + m_Step : From(i) + m_Rest; }
    // The share of a repeat that piece i shows.
    float Share(int i) const { return i < m_Whole ? 1.0f : static_cast<float>(m_Rest) / static_cast<float>(m_Step); }
};

// Size 100, border 8 and middle 16 leave 84 pixels inside: 5 whole repeats and a rest of 4, so
// Count() is 6 and the last Share is 0.25. Without a middle section the step falls back to the
// border, or to 1, so it is never zero for the division. Borders that fill the size leave no
// repeats at all.
SRun MakeRun(int size, int border, int middle)
{
    SRun run;
    run.m_Start = border;
    run.m_Step = middle > 0 ? middle : std::max(border, 1);
    const int inner = std::max(0, size - 2 * border);
    run.m_Whole = inner / run.m_Step;
    run.m_Rest = inner % run.m_Step;
    return run;
}

// The texel range cut to the share, from its start.
float Cut(float from, float to, float share) { return from + (to - from) * share; }
} // namespace

std::vector<CCorneredTileSpriteType::SVertex> CCorneredTileSpriteType::BuildPieces(const SCorneredLayout& layout)
{
    std::vector<SVertex> vertices;
    CPieceWriter writer(layout, vertices);
    const int frames = static_cast<int>(layout.m_FrameCount == 0 ? 1 : layout.m_FrameCount);
    const int W = layout.m_Width;
    const int H = layout.m_Height;
    const int bx = layout.m_BorderWidth;
    const int by = layout.m_BorderHeight;
    const float fw = static_cast<float>(layout.m_TextureWidth / frames);
    const float th = static_cast<float>(layout.m_TextureHeight);
    const float fbx = static_cast<float>(bx);
    const float fby = static_cast<float>(by);
    // What one frame has left between its borders: a frame of 32 with a border of 8 gives 16. It
    // can be zero or negative for a small or missing picture, which MakeRun handles.
    const int middleWidth = layout.m_TextureWidth / frames - 2 * bx;
    const int middleHeight = layout.m_TextureHeight - 2 * by;
    const float mw = static_cast<float>(middleWidth);
    const float mh = static_cast<float>(middleHeight);
    const SRun across = MakeRun(W, bx, middleWidth);
    const SRun down = MakeRun(H, by, middleHeight);
    // Four corners, two strips in each direction and the centre grid. With 6 repeats across and 3
    // down that is 4 + 12 + 6 + 18 = 40 pieces, or 240 vertices. Keep it in step with the writes
    // below to avoid reallocation.
    vertices.reserve(static_cast<std::size_t>(6) *
                     (4 + 2 * across.Count() + 2 * down.Count() + across.Count() * down.Count()));

    // The top row reaches one pixel above the sprite and one texel row further down.
    writer.Write({0, -1, bx, by, 0.0f, 0.0f, fbx, fby + 1.0f});
    // From -1 to by there are by + 1 pixels, matched by fby + 1 texel rows, so the border is not
    // stretched in height.
    writer.Write({W - bx, -1, W, by, fw - fbx, 0.0f, fw, fby + 1.0f});
    writer.Write({W - bx, H - by, W, H, fw - fbx, th - fby, fw, th});
    writer.Write({0, H - by, bx, H, 0.0f, th - fby, fbx, th});
    // The top edge shows the middle columns right to left.
    for (int k = 0; k < across.Count(); ++k)
        writer.Write({across.From(k), -1, across.To(k), by, fbx + mw, 0.0f, Cut(fbx + mw, fbx, across.Share(k)),
                      fby + 1.0f});
    // The bottom edge runs left to right and skips the first middle column. With border 8 and
    // middle 16 a whole repeat shows columns 9 to 24, and a closing piece with share 0.25 ends at
    // 9 + 15 * 0.25 = 12.75.
    for (int k = 0; k < across.Count(); ++k)
        writer.Write({across.From(k), H - by, across.To(k), H, fbx + 1.0f, th - fby,
                      Cut(fbx + 1.0f, fbx + mw, across.Share(k)), th});
    // The side strips follow the same rule downwards: they start one row into the middle section
    // and cut the last repeat by its share.
    for (int j = 0; j < down.Count(); ++j)
        writer.Write({0, down.From(j), bx, down.To(j), 0.0f, fby + 1.0f, fbx, Cut(fby + 1.0f, fby + mh, down.Share(j))});
    for (int j = 0; j < down.Count(); ++j)
        writer.Write({W - bx, down.From(j), W, down.To(j), fw - fbx, fby + 1.0f, fw,
                      Cut(fby + 1.0f, fby + mh, down.Share(j))});
    for (int j = 0; j < down.Count(); ++j)
        for (int k = 0; k < across.Count(); ++k)
        {
            // Without tiling, both row coordinates are fby + 1, so a single texel row is stretched
            // over the height of the piece. With tiling, the middle section is shown in both
            // directions and cut at the right and bottom.
            if (layout.m_TilingCenter)
                writer.Write({across.From(k), down.From(j), across.To(k), down.To(j), fbx, fby,
                              Cut(fbx, fbx + mw, across.Share(k)), Cut(fby, fby + mh, down.Share(j))});
            else
                writer.Write({across.From(k), down.From(j), across.To(k), down.To(j), fbx + 1.0f, fby + 1.0f,
                              Cut(fbx + 1.0f, fbx + mw, across.Share(k)), fby + 1.0f});
        }
    return vertices;
}

CCorneredTileSpriteType::CCorneredTileSpriteType(CGraphics* graphics) : m_Graphics(graphics) {}

// Releasing goes through m_Graphics, so the graphics object must still exist if a slot is held at
// this point.
CCorneredTileSpriteType::~CCorneredTileSpriteType() { ReleaseTextureSlot(); }

// True means the token belongs to this type, whatever the reader made of its value. Border, frame
// count and tiling are not part of the cache key, so a change to them reaches pieces already built
// only after Initialise or Uninitialise has emptied the cache.
bool CCorneredTileSpriteType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_textureFile: reader.ReadString(m_TextureFile); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    case TOKEN_noOfFrames: reader.ReadUnsigned(m_FrameCount); return true;
    case TOKEN_size: reader.ReadPoint(m_Width, m_Height); return true;
    case TOKEN_borderSize: reader.ReadPoint(m_BorderWidth, m_BorderHeight); return true;
    case TOKEN_allwaystransparent: reader.ReadBool(m_AlwaysTransparent); return true;
    case TOKEN_tilingCenter: reader.ReadBool(m_TilingCenter); return true;
    default: return CObjectType::ReadMember(reader, token);
    }
}

void CCorneredTileSpriteType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    TakeEffect(graphics);
    // Gives back the slot of an earlier Initialise before m_TextureSlot is overwritten; otherwise
    // that slot could no longer be released.
    ReleaseTextureSlot();
    CTextureHandler& textures = graphics.GetTextureHandler();
    m_TextureSlot = textures.LoadTexture(m_TextureFile, true);
    m_Texture = textures.GetTexture(m_TextureSlot);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    textures.GetTextureSize(m_TextureSlot, width, height);
    m_TextureWidth = static_cast<int>(width);
    m_TextureHeight = static_cast<int>(height);
    // Kept pieces hold texture coordinates worked out from the former picture size.
    m_Layouts.clear();
    // Builds the plain state at the type's own size ahead of the first draw.
    GetPieces(STATE_PLAIN, m_Width, m_Height);
}

void CCorneredTileSpriteType::TakeEffect(CGraphics& graphics)
{
    // Reset first, so that a type without an effect file or a device does not keep the effect of
    // an earlier call.
    m_EffectId = 0;
    m_Effect = nullptr;
    CDevice* device = graphics.GetDevice();
    if (m_EffectFile.empty() || device == nullptr)
        return;
    const std::string path = MakeForwardSlashPath(m_EffectFile);
    // Only the id is used for drawing; DrawTiles looks the effect up again each time. A failed
    // load is therefore just logged, and the states take the path without an effect.
    m_EffectId = graphics.GetEffectHandler().LoadEffect(path, EFFECT_KEY, *device);
    if (graphics.GetEffectHandler().GetEffect(m_EffectId) == nullptr)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The effect " << m_EffectFile << " of the cornered tile sprite "
                                           << GetName() << " did not load; its states draw without it" << std::endl;
}

// Can be called repeatedly: the slot becomes -1, so a second call releases nothing. The texture
// pointer came from that slot and is cleared with it.
void CCorneredTileSpriteType::ReleaseTextureSlot()
{
    if (m_TextureSlot >= 0 && m_Graphics != nullptr)
        m_Graphics->GetTextureHandler().ReleaseTexture(m_TextureSlot);
    m_TextureSlot = -1;
    m_Texture = nullptr;
}

void CCorneredTileSpriteType::Uninitialise(CGraphics&)
{
    ReleaseTextureSlot();
    m_Layouts.clear();
}

// The returned reference stays valid while other layouts are added, since a std::map does not move
// its elements. It ends when the cache is emptied, so use it before asking for further pieces.
const std::vector<CCorneredTileSpriteType::SVertex>& CCorneredTileSpriteType::GetPieces(std::uint16_t state, int width,
                                                                                        int height)
{
    const auto key = std::make_tuple(state, width, height);
    const auto found = m_Layouts.find(key);
    if (found != m_Layouts.end())
        return found->second;
    // No order of use is kept, so a full cache is dropped whole and refilled by the following
    // draws.
    if (m_Layouts.size() >= MAX_CACHED_LAYOUTS)
        m_Layouts.clear();
    SCorneredLayout layout;
    layout.m_Width = width;
    layout.m_Height = height;
    layout.m_BorderWidth = m_BorderWidth;
    layout.m_BorderHeight = m_BorderHeight;
    layout.m_TextureWidth = m_TextureWidth;
    layout.m_TextureHeight = m_TextureHeight;
    layout.m_FrameCount = m_FrameCount;
    // States count from 1 and frames from 0: state 3 shows frame 2. The plain state and states
    // above the frame count show frame 0, so a picture with one frame serves every state.
    layout.m_Frame = state >= 1 && state <= m_FrameCount ? state - 1u : 0u;
    layout.m_TilingCenter = m_TilingCenter;
    ++m_Builds;
    return m_Layouts[key] = BuildPieces(layout);
}

void CCorneredTileSpriteType::DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float,
                                         std::int16_t frame, CBaseTexture* texture)
{
    DrawTiles(graphics, device, world, static_cast<std::uint16_t>(frame), m_Width, m_Height, texture);
}

void CCorneredTileSpriteType::DrawTiles(CGraphics& graphics, CDevice& device, const SMatrix& world, std::uint16_t state,
                                   int width, int height, CBaseTexture* texture)
{
    const std::vector<SVertex>& pieces = GetPieces(state, width, height);
    if (pieces.empty())
        return;
    // The two blend factors are put back after the draw. The blending switch is not saved: it is
    // off afterwards, whatever it was before.
    const std::uint32_t source = device.GetRenderState(RS_SRCBLEND);
    const std::uint32_t destination = device.GetRenderState(RS_DESTBLEND);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    // The plain state never uses the effect. The other states fall back to the path below when the
    // effect is not there.
    CShaderEffect* effect = state != STATE_PLAIN ? graphics.GetEffectHandler().GetEffect(m_EffectId) : nullptr;
    if (effect != nullptr)
        DrawWithEffect(device, world, state, pieces);
    else
    {
        device.SetTransform(TS_WORLD, world);
        // A texture passed by the caller replaces the type's own only on this path; DrawWithEffect
        // binds m_Texture.
        device.SetTexture(0, texture ? texture : m_Texture);
        // The same flag guards BeginTint and EndTint, so the two stay paired around the draw.
        const bool tinted = !m_Color.IsOpaque();
        if (tinted)
            graphics.BeginTint(m_Color.ToARGB(), true, true);
        device.SetFVF(FVF_XYZ | FVF_TEX1);
        device.DrawPrimitiveUP(PT_TRIANGLELIST, static_cast<int>(pieces.size() / 3), pieces.data(), sizeof(SVertex));
        if (tinted)
            graphics.EndTint();
    }
    device.SetRenderState(RS_SRCBLEND, source);
    device.SetRenderState(RS_DESTBLEND, destination);
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
}

void CCorneredTileSpriteType::DrawWithEffect(CDevice& device, const SMatrix& world, std::uint16_t state,
                                             const std::vector<SVertex>& pieces)
{
    // Dereferenced without a test: DrawTiles comes here only after the same lookup has given an
    // effect.
    CShaderEffect& effect = *m_Graphics->GetEffectHandler().GetEffect(m_EffectId);
    // The effect does not use the device's world transform, so the full matrix is built here:
    // world first, then a projection in which one unit is one screen pixel.
    const SMatrix projection = MatrixOrthoRH(static_cast<float>(m_Graphics->GetScreenWidth()),
                                             static_cast<float>(m_Graphics->GetScreenHeight()), 0.0f, 1.0f);
    effect.SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(world, projection));
    effect.SetTexture("tex0", m_Texture);
    // The button effect is shared with the sprites, which leave their own colour and frame offset on it.
    effect.SetVector("Color", {1.0f, 1.0f, 1.0f, m_Color.m_A});
    effect.SetFloat("vXOffset", 0.0f);
    // Any state other than down, over and disable draws as "up", including numbers beyond the
    // enum.
    const char* technique = state == STATE_DOWN      ? "down"
                            : state == STATE_OVER    ? "over"
                            : state == STATE_DISABLE ? "disable"
                                                     : "up";
    // The technique is chosen before Begin, which starts the one active at that time. Begin and
    // End, like BeginPass and EndPass, must stay paired around the draw.
    effect.SetTechniqueByName(technique);
    effect.Begin();
    effect.BeginPass(0);
    effect.CommitChanges();
    device.SetFVF(FVF_XYZ | FVF_TEX1);
    device.DrawPrimitiveUP(PT_TRIANGLELIST, static_cast<int>(pieces.size() / 3), pieces.data(), sizeof(SVertex));
    effect.EndPass();
    effect.End();
}

// The 16-bit values are compared as int, so negative positions and sums beyond 65535 do not wrap.
// The scale is ignored.
bool CCorneredTileSpriteType::HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX,
                                      std::int16_t positionY, float) const
{
    return positionX <= pointX && pointX <= positionX + m_Width && positionY <= pointY &&
           pointY <= positionY + m_Height;
}

// The whole picture with all its frames, not the size at which the sprite is drawn.
void CCorneredTileSpriteType::GetTextureSize(int& width, int& height) const
{
    width = m_TextureWidth;
    height = m_TextureHeight;
}

// No texel is looked at; the flag from the data answers for every position and frame.
bool CCorneredTileSpriteType::IsTransparentAt(int, int, int) const { return m_AlwaysTransparent; }

// The object is allocated with new and points back to this type, so the type must outlive it.
C2dObject* CCorneredTileSpriteType::CreateObject(CGraphics& graphics)
{
    return new CCorneredTileSpriteObject(this, graphics.GetScreenWidth(), graphics.GetScreenHeight());
}

// The type is read at once and must not be null. Its sizes are copied and narrowed to 16 bits, so
// a later SetSize changes this object alone.
CCorneredTileSpriteObject::CCorneredTileSpriteObject(CCorneredTileSpriteType* type, int screenWidth,
                                                     int screenHeight)
    : C2dVisibleObject(screenWidth, screenHeight), m_Type(type),
      m_Width(static_cast<std::uint16_t>(type->GetWidth())), m_Height(static_cast<std::uint16_t>(type->GetHeight())),
      m_BorderWidth(static_cast<std::uint16_t>(type->GetBorderWidth())),
      m_BorderHeight(static_cast<std::uint16_t>(type->GetBorderHeight()))
{
}

void CCorneredTileSpriteObject::SetSize(std::uint16_t width, std::uint16_t height)
{
    // The new size is stored first, so that it is already in place when SetPosition runs.
    m_Width = width;
    m_Height = height;
    // The corner stays where it was: the matrix holds the bottom-left corner.
    SetPosition({static_cast<int>(GetStoredX()), static_cast<int>(GetStoredY())});
}

SScreenSize CCorneredTileSpriteObject::GetSize() const { return {m_Width, m_Height}; }

// The result is a plain yes or no as 1 or 0, not a distance, and the hit record is left untouched.
// An always transparent type is never picked.
float CCorneredTileSpriteObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*,
                                      bool)
{
    const SVector2 corner = GetScreenPosition();
    const bool inside = corner.x <= screenX && screenX <= corner.x + m_Width && corner.y <= screenY &&
                        screenY <= corner.y + m_Height;
    return inside && !m_Type->IsAlwaysTransparent() ? 1.0f : 0.0f;
}

void CCorneredTileSpriteObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                                       CBaseTexture* texture)
{
    Update();
    // The alpha travels through the type's shared colour. UpdateOpaque has to follow the change of
    // m_A, because DrawTiles asks IsOpaque to decide on the tint.
    CColor colour = m_Type->GetColor();
    colour.m_A = m_Alpha;
    colour.UpdateOpaque();
    m_Type->SetColor(colour);
    // The pieces hang down from the top-left corner; the matrix holds the bottom-left one.
    SMatrix corner = world;
    // Row 3 holds the translation and y points up: a bottom edge at 100 with height 40 puts the
    // top-left corner at 140. The change is made on a copy, as the caller's matrix is const.
    corner.m[3][1] += static_cast<float>(m_Height);
    m_Type->DrawTiles(graphics, device, corner, m_State, m_Width, m_Height, texture);
}
