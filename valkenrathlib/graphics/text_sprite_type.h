#pragma once
// CTextSpriteType (keyword textSpriteType): the type of the text sprites: the
// frame count, the background picture, the effect and the click sound. Its
// objects are CTextSprite. The rest of the type's keys come with the unit
// models' issue.

#include "graphics/object_type.h"

#include <cstdint>
#include <string>

class CTextSpriteType : public C2dObjectType
{
public:
    // noOfFrames, textureFile, effectFile, clicksound.
    bool ReadMember(CReader& reader, int token) override;
    // Loads the effect, when the type names one.
    void Initialise(CGraphics& graphics) override;
    void RefreshEffect() override;
    C2dObject* CreateObject(CGraphics& graphics) override;

    std::uint32_t GetFrameCount() const { return m_FrameCount == 0 ? 1 : m_FrameCount; }
    const std::string& GetTextureFile() const { return m_TextureFile; }
    const std::string& GetClickSound() const { return m_ClickSound; }
    void SetTextureFile(const std::string& file) { m_TextureFile = file; }
    void SetFrameCount(std::uint32_t count) { m_FrameCount = count; }

private:
    CGraphics* m_Graphics = nullptr;
    std::uint32_t m_FrameCount = 1;
    std::string m_TextureFile;
    std::string m_EffectFile;
    std::string m_ClickSound;
    int m_EffectId = 0;
};
