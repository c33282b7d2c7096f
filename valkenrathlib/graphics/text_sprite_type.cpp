// The text sprite type.

#include "graphics/text_sprite_type.h"

#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/text_sprite.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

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

void CTextSpriteType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_Effect = nullptr;
    if (m_EffectFile.empty() || graphics.GetDevice() == nullptr)
        return;
    std::string path = m_EffectFile;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    m_EffectId = graphics.GetEffectHandler().LoadEffect(path, path, *graphics.GetDevice());
    m_Effect = graphics.GetEffectHandler().GetEffect(m_EffectId);
}

void CTextSpriteType::RefreshEffect()
{
    if (m_Graphics != nullptr && m_EffectId != 0)
        m_Effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectId);
}

C2dObject* CTextSpriteType::CreateObject(CGraphics& graphics) { return new CTextSprite(this, graphics); }
