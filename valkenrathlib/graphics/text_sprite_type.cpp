// The text sprite type.

#include "graphics/text_sprite_type.h"

#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/text_sprite.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

// Holds what text sprites share: frame count, background file, effect and click sound. ReadMember
// fills in the file names, Initialise turns them into an effect and, for some types, a texture,
// and CreateObject makes sprites that ask the type for these values.
CTextSpriteType::CTextSpriteType(const std::string& name, const std::string& textureFile, std::uint32_t frameCount)
    : m_FrameCount(frameCount), m_TextureFile(textureFile)
{
    SetName(name);
}

CTextSpriteType::~CTextSpriteType() { ReleaseOwnTexture(); }

bool CTextSpriteType::ReadMember(CReader& reader, int token)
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
    case TOKEN_clicksound:
        reader.ReadString(m_ClickSound);
        return true;
    default:
        return CObjectType::ReadMember(reader, token);
    }
}

// Keeps the graphics object, which releasing the texture and refreshing the effect need later.
void CTextSpriteType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_Effect = nullptr;
    if (!m_EffectFile.empty() && graphics.GetDevice() != nullptr)
    {
        CEffectHandler& effects = graphics.GetEffectHandler();
        m_EffectId = effects.LoadEffect(MakeForwardSlashPath(m_EffectFile), BUTTON_EFFECT_KEY, *graphics.GetDevice());
        m_Effect = effects.GetEffect(m_EffectId);
    }
    // Only a type marked as not reference counted holds the texture itself. A slot of 0 or more
    // means it is already held, so a second call does not load it twice.
    if (!IsNoRefCount() || m_TextureFile.empty() || m_TextureSlot >= 0)
        return;
    CTextureHandler& textures = graphics.GetTextureHandler();
    m_TextureSlot = textures.LoadTexture(m_TextureFile, true);
    if (textures.GetTexture(m_TextureSlot) == nullptr)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error initialising texture: " << m_TextureFile
                                           << " for textspritetype " << GetName() << std::endl;
}

void CTextSpriteType::Uninitialise(CGraphics&) { ReleaseOwnTexture(); }

// Resetting the slot to -1 makes a repeated call do nothing, as when the destructor follows
// Uninitialise.
void CTextSpriteType::ReleaseOwnTexture()
{
    if (m_TextureSlot < 0 || m_Graphics == nullptr)
        return;
    m_Graphics->GetTextureHandler().ReleaseTexture(m_TextureSlot);
    m_TextureSlot = -1;
}

// Fetches the effect pointer again by its id; an id of 0 counts as no effect.
void CTextSpriteType::RefreshEffect()
{
    if (m_Graphics != nullptr && m_EffectId != 0)
        m_Effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectId);
}

// The sprite keeps a plain pointer to this type, so the type must outlive it.
C2dObject* CTextSpriteType::CreateObject(CGraphics& graphics) { return new CTextSprite(this, graphics); }
