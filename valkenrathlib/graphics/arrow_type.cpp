// The unit arrows' type: its keys, textures and effect.

#include "graphics/arrow_type.h"

#include "graphics/color_io.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

// Holds what a definition says about an arrow's look, then turns the file names into loaded
// resources. ReadMember only stores values, so the definition must be read before Initialise,
// which loads the two textures and the optional effect. Texture slots and the effect id use -1 for
// nothing held, and ReleaseTextures and RefreshEffect test for that before they act. The texture
// handler pointer set in Initialise is the one that later releases go through.
CArrowType::CArrowType(CGraphics* graphics) : C3dObjectType(graphics) {}

CArrowType::~CArrowType() = default;

bool CArrowType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_size: reader.ReadFloat(m_Size); return true;
    case TOKEN_endAt: reader.ReadFloat(m_EndAt); return true;
    case TOKEN_height: reader.ReadFloat(m_Height); return true;
    case TOKEN_heading: reader.ReadFloat(m_Heading); return true;
    case TOKEN_type: reader.ReadInt(m_Type); return true;
    case TOKEN_textureFile: reader.ReadString(m_TextureFile); return true;
    case TOKEN_bodytexture: reader.ReadString(m_BodyTexture); return true;
    case TOKEN_effect: reader.ReadString(m_EffectFile); return true;
    case TOKEN_color: ReadColor(reader, m_Color); return true;
    case TOKEN_colortwo: ReadColor(reader, m_SecondColor); return true;
    default: return CObjectType::ReadMember(reader, token);
    }
}

void CArrowType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_Device = graphics.GetDevice();
    m_TextureHandler = &graphics.GetTextureHandler();
    // Gives back the slots of an earlier Initialise before they are overwritten; on the first call
    // both are -1 and nothing is released.
    ReleaseTextures();
    m_TextureSlot = m_TextureHandler->LoadTexture(m_TextureFile, true);
    m_BodyTextureSlot = m_TextureHandler->LoadTexture(m_BodyTexture, true);
    if (m_EffectFile.empty() || m_Device == nullptr)
        return;
    m_EffectId = graphics.GetEffectHandler().LoadEffect(MakeForwardSlashPath(m_EffectFile), "ArrowEffect", *m_Device);
    m_ArrowEffect = graphics.GetEffectHandler().GetEffect(m_EffectId);
}

void CArrowType::Uninitialise(CGraphics&) { ReleaseTextures(); }

void CArrowType::RefreshEffect()
{
    // The effect is held as a plain pointer, so it must be fetched again by its id after a reload;
    // the id itself stays the same.
    if (m_Graphics && m_EffectId >= 0)
        m_ArrowEffect = m_Graphics->GetEffectHandler().GetEffect(m_EffectId);
}

void CArrowType::ReleaseTextures()
{
    if (m_TextureHandler == nullptr)
        return;
    if (m_TextureSlot >= 0)
        m_TextureHandler->ReleaseTexture(m_TextureSlot);
    if (m_BodyTextureSlot >= 0)
        m_TextureHandler->ReleaseTexture(m_BodyTextureSlot);
    // Marks the slots as given back, so a second Uninitialise or a later Initialise does not
    // release them twice.
    m_TextureSlot = -1;
    m_BodyTextureSlot = -1;
}
