#pragma once
// arrowType: the textures, colours, sizes and effect the map's unit arrows
// are drawn with. The type draws nothing and makes plain visible objects; the
// arrows find it by name and read what they need.

#include "core/color.h"
#include "graphics/object_type.h"

#include <string>

class CArrowType : public C3dObjectType
{
public:
    explicit CArrowType(CGraphics* graphics);
    ~CArrowType() override;

    bool ReadMember(CReader& reader, int token) override;
    // Loads both textures and, when one is named, the effect.
    void Initialise(CGraphics& graphics) override;
    // Releases both textures; the effect stays loaded.
    void Uninitialise(CGraphics& graphics) override;
    // Takes the reloaded effect of its id.
    void RefreshEffect() override;

    float GetSize() const { return m_Size; }
    float GetEndAt() const { return m_EndAt; }
    float GetHeight() const { return m_Height; }
    float GetHeading() const { return m_Heading; }
    int GetArrowKind() const { return m_Type; }
    const CColor& GetColor() const { return m_Color; }
    const CColor& GetSecondColor() const { return m_SecondColor; }
    const std::string& GetTextureFile() const { return m_TextureFile; }
    const std::string& GetBodyTextureFile() const { return m_BodyTexture; }
    int GetTextureSlot() const { return m_TextureSlot; }
    int GetBodyTextureSlot() const { return m_BodyTextureSlot; }
    const std::string& GetEffectFile() const { return m_EffectFile; }
    // -1 until an effect was loaded; 0 when the file named failed.
    int GetEffectId() const { return m_EffectId; }
    CShaderEffect* GetArrowEffect() const { return m_ArrowEffect; }
    CDevice* GetDevice() const { return m_Device; }

private:
    void ReleaseTextures();

    // A definition without size, height or type draws a flat arrow of no width.
    float m_Size = 0.0f;
    float m_EndAt = 1.0f;
    std::string m_TextureFile;
    int m_TextureSlot = -1;
    CColor m_Color;
    CColor m_SecondColor;
    CDevice* m_Device = nullptr;
    float m_Height = 0.0f;
    int m_Type = 0;
    float m_Heading = 0.2f;
    std::string m_BodyTexture;
    int m_BodyTextureSlot = -1;
    std::string m_EffectFile;
    CShaderEffect* m_ArrowEffect = nullptr;
    int m_EffectId = -1;
};
