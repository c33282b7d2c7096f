#pragma once
// CTextSpriteType (keyword textSpriteType): the type of the text sprites: the
// frame count, the background picture, the default animation time, the
// button effect and the click sound. Its objects are CTextSprite.

#include "graphics/object_type.h"

#include <cstdint>
#include <string>

class CTextSpriteType : public C2dObjectType
{
public:
    // Every text sprite type keeps its effect under this one key of the
    // effect table, so the first type loaded with an effect file decides the
    // effect of all of them.
    static constexpr const char* BUTTON_EFFECT_KEY = "ButtonEffect";

    CTextSpriteType() = default;
    // A type made at run time, without a definition of its own.
    CTextSpriteType(const std::string& name, const std::string& textureFile, std::uint32_t frameCount);
    ~CTextSpriteType() override;
    CTextSpriteType(const CTextSpriteType&) = delete;
    CTextSpriteType& operator=(const CTextSpriteType&) = delete;

    // noOfFrames, textureFile, defaultAnimationTime, effectFile, clicksound.
    bool ReadMember(CReader& reader, int token) override;
    // Loads the effect under the button effect's key, when the type names an
    // effect file; a type with the no-reference-count flag also takes its
    // texture now and holds it until Uninitialise.
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    void RefreshEffect() override;
    C2dObject* CreateObject(CGraphics& graphics) override;

    std::uint32_t GetFrameCount() const { return m_FrameCount == 0 ? 1 : m_FrameCount; }
    float GetDefaultAnimationTime() const { return m_DefaultAnimationTime; }
    const std::string& GetTextureFile() const { return m_TextureFile; }
    const std::string& GetEffectFile() const { return m_EffectFile; }
    const std::string& GetClickSound() const { return m_ClickSound; }
    // The effect's id in the effect table, 0 for none.
    int GetEffectId() const { return m_EffectId; }
    // The texture the type holds itself, -1 for none.
    int GetTextureSlot() const { return m_TextureSlot; }

private:
    void ReleaseOwnTexture();

    CGraphics* m_Graphics = nullptr;
    std::uint32_t m_FrameCount = 1;
    float m_DefaultAnimationTime = 1.0f;
    std::string m_TextureFile;
    std::string m_EffectFile;
    std::string m_ClickSound;
    int m_EffectId = 0;
    int m_TextureSlot = -1;
};
