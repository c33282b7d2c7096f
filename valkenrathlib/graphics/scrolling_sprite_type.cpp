// Scrolling sprites: reading, the quad, the effect's draw and the rotation.

#include "graphics/scrolling_sprite_type.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <cmath>

// Draws a quad through an effect that receives a scroll value worked out from an object's state.
// The type is read first, and Initialise then loads the effect and texture and builds the quad
// from the size and direction, so later changes to those need another Initialise. The sprite
// object keeps its own state and angle and, when rendered, hands a turned world matrix and the
// state to its type for drawing. Sprites hold a plain pointer to the type, which must outlive
// them.
CScrollingSpriteType::CScrollingSpriteType(CGraphics* graphics) : m_Graphics(graphics) {}

CScrollingSpriteType::~CScrollingSpriteType() { ReleaseTextureSlot(); }

bool CScrollingSpriteType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_textureFile1: reader.ReadString(m_TextureFile); return true;
    case TOKEN_size: reader.ReadPoint(m_Width, m_Height); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    case TOKEN_horizontal: reader.ReadBool(m_Horizontal); return true;
    case TOKEN_step: reader.ReadInt(m_Step); return true;
    case TOKEN_allwaystransparent: reader.ReadBool(m_AlwaysTransparent); return true;
    default: return CObjectType::ReadMember(reader, token);
    }
}

void CScrollingSpriteType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_EffectId = 0;
    if (CDevice* device = graphics.GetDevice(); device != nullptr && !m_EffectFile.empty())
    {
        const std::string path = MakeForwardSlashPath(m_EffectFile);
        m_EffectId = graphics.GetEffectHandler().LoadEffect(path, m_EffectFile, *device);
    }
    // This one check covers a missing device, an empty file name and a failed load. Initialise
    // carries on regardless, and DrawScroll tests the effect again.
    if (graphics.GetEffectHandler().GetEffect(m_EffectId) == nullptr)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The scrolling sprite " << GetName() << " has no effect ("
                                           << m_EffectFile << "); it draws nothing" << std::endl;
    m_Scale = 1.0f;
    m_SecondScale = 1.0f;
    // Giving back the old slot first means that initialising again does not hold two textures.
    ReleaseTextureSlot();
    // Without a file name the slot stays -1, which DrawScroll reads as an untextured sprite.
    if (!m_TextureFile.empty())
        m_TextureSlot = graphics.GetTextureHandler().LoadTexture(m_TextureFile, true);
    BuildQuad();
}

// Harmless to call repeatedly: the slot becomes -1, so Uninitialise followed by the destructor
// releases the texture once.
void CScrollingSpriteType::ReleaseTextureSlot()
{
    if (m_TextureSlot >= 0 && m_Graphics != nullptr)
        m_Graphics->GetTextureHandler().ReleaseTexture(m_TextureSlot);
    m_TextureSlot = -1;
}

// Only the texture is given back. The effect id and the quad stay, so a draw after this would take
// the untextured technique.
void CScrollingSpriteType::Uninitialise(CGraphics&) { ReleaseTextureSlot(); }

// The corners are ordered for a triangle strip: both at x 0, then both at the full width, each
// pair from y 0 upwards.
void CScrollingSpriteType::BuildQuad()
{
    const float w = static_cast<float>(m_Width);
    const float h = static_cast<float>(m_Height);
    // Without horizontal the texture's u axis runs along y.
    if (m_Horizontal)
    {
        m_Quad[0] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        m_Quad[1] = {0.0f, h, 0.0f, 0.0f, 1.0f};
        m_Quad[2] = {w, 0.0f, 0.0f, 1.0f, 0.0f};
        m_Quad[3] = {w, h, 0.0f, 1.0f, 1.0f};
    }
    else
    {
        // Swapping u and v turns the picture's axes: the corner at (0, h) gets u 1 and v 0, where
        // the horizontal quad gives it u 0 and v 1. A shift along u therefore moves the picture
        // along the quad's height.
        m_Quad[0] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        m_Quad[1] = {0.0f, h, 0.0f, 1.0f, 0.0f};
        m_Quad[2] = {w, 0.0f, 0.0f, 0.0f, 1.0f};
        m_Quad[3] = {w, h, 0.0f, 1.0f, 1.0f};
    }
}

// With a step of 10, state 1 gives 0, state 9 gives 0.8 and state 0 gives -0.1. The division is
// done in floats, and GetStep is at least 1, so it cannot divide by zero.
float CScrollingSpriteType::GetCurrentState(int state) const
{
    return (static_cast<float>(state) - 1.0f) / static_cast<float>(GetStep()) * m_Scale;
}

void CScrollingSpriteType::DrawScroll(const SMatrix& world, CGraphics& graphics, int state)
{
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(m_EffectId);
    CDevice* device = graphics.GetDevice();
    if (effect == nullptr || device == nullptr)
        return;
    // The technique depends on whether a texture slot is held, so an effect used with both kinds
    // of sprite needs both technique names.
    if (m_TextureSlot < 0)
        effect->SetTechniqueByName("tec0");
    else
    {
        effect->SetTexture("tex0", graphics.GetTextureHandler().GetTexture(m_TextureSlot));
        effect->SetTechniqueByName("ScrollTech");
    }
    // This projection puts the origin at the centre of the screen with y up, so the world matrix
    // must carry positions relative to the centre.
    const SMatrix projection = MatrixOrthoRH(static_cast<float>(graphics.GetScreenWidth()),
                                             static_cast<float>(graphics.GetScreenHeight()), 0.0f, 1.0f);
    // Vertices are row vectors here, so the world matrix comes first and the projection second.
    effect->SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(world, projection));
    effect->SetFloat("CurrentState", GetCurrentState(state));
    effect->Begin();
    // Only the technique's first pass is drawn, however many it has.
    effect->BeginPass(0);
    device->SetFVF(FVF_XYZ | FVF_TEX1);
    device->DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, m_Quad, sizeof(SVertex));
    effect->EndPass();
    effect->End();
}

// Tests the upright rectangle at the position. The angle belongs to the sprite object and is not
// known here, so a turned sprite is still hit where it would be unturned.
bool CScrollingSpriteType::HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX,
                                   std::int16_t positionY, float) const
{
    return positionX < pointX && pointX < positionX + m_Width && positionY < pointY &&
           pointY < positionY + m_Height;
}

C2dObject* CScrollingSpriteType::CreateObject(CGraphics& graphics) { return new CScrollingSprite(this, graphics); }

CScrollingSprite::CScrollingSprite(CScrollingSpriteType* type, CGraphics& graphics)
    : C2dVisibleObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_Type(type)
{
}

// Keeps the state from 0 to step - 1: with a step of 8, frame 19 becomes state 3.
void CScrollingSprite::SetFrame(std::uint16_t frame) { m_State = frame % m_Type->GetStep(); }

// A negative frame passes through unsigned 16 bits before it wraps, so -1 becomes 65535 and with a
// step of 10 gives state 5, not 9.
void CScrollingSprite::SetFrameOverride(std::int16_t frame) { SetFrame(static_cast<std::uint16_t>(frame)); }

SScreenSize CScrollingSprite::GetSize() const
{
    return {static_cast<std::uint16_t>(m_Type->GetWidth()), static_cast<std::uint16_t>(m_Type->GetHeight())};
}

// The value, frame and texture arguments are ignored; the picture depends on the state from
// SetFrame and on the type's own texture.
void CScrollingSprite::Render(CGraphics& graphics, CDevice&, const SMatrix& world, float, std::int16_t, CBaseTexture*)
{
    Update();
    const float c = std::cos(m_Angle);
    const float s = std::sin(m_Angle);
    SMatrix rotation = SMatrix::Identity();
    // With row vectors and y up, a positive angle turns counter-clockwise: at a quarter turn the
    // corner (w, 0) goes to (0, w).
    rotation.m[0][0] = c;
    rotation.m[0][1] = s;
    rotation.m[1][0] = -s;
    rotation.m[1][1] = c;
    SMatrix turned = MatrixMultiply(rotation, world);
    // The position row is taken unchanged from the world matrix, so the sprite turns about its own
    // corner at (0, 0) and not about its centre.
    for (int column = 0; column < 4; ++column)
        turned.m[3][column] = world.m[3][column];
    m_Type->DrawScroll(turned, graphics, m_State);
}
