#pragma once
// CCounterType (keyword CounterType): the look shared by unit counters: the
// background, mask, size-strip and fourth pictures, the counter effect, the
// quad every plate is drawn with and the font of the counter texts. Its
// objects are CCounterObject (mapobjects/counter_object.h).

#include "core/color.h"
#include "graphics/object_type.h"
#include "graphics/primitives_container.h"

#include <string>

class CBaseTexture;
class CFont;
class CShaderEffect;
class CVertexDeclaration;

class CCounterType : public C3dObjectType
{
public:
    static constexpr float DEFAULT_SCALE = 12.0f;
    static constexpr float DEFAULT_TEXT_SIZE = 3.5f;
    static constexpr float DEFAULT_SHIELD_WIDTH = 0.3f;
    static constexpr float DEFAULT_SHIELD_HEIGHT = 0.21f;
    // The quad's vertex: position then one texture coordinate pair.
    struct SVertex
    {
        float x, y, z;
        float u, v;
    };
    static_assert(sizeof(SVertex) == 20);

    explicit CCounterType(CGraphics* graphics);
    ~CCounterType() override;

    // noOfFrames, font, textureFile to textureFile4, size, effect,
    // effectFile, scale, offset, offset2, offset3, shieldtype, color1,
    // color2, level_scale and delayAfterAttackColor; the rest are the base's.
    bool ReadMember(CReader& reader, int token) override;
    // The four pictures, the effect, the quad, its declaration and the font.
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    // Releases the pictures, the declaration and the quad.
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    C3dVisibleObject* CreateObject() override;

    // The texture of a slot; null for -1 or a slot outside the table.
    CBaseTexture* GetSlotTexture(int slot) const;
    CShaderEffect* GetCounterEffect() const;
    // False, logged once, when the background gave the quad no size: such a
    // type draws no plates.
    bool CanDraw() const;

    int GetFrameCount() const { return m_FrameCount; }
    const std::string& GetFontName() const { return m_FontName; }
    const std::string& GetTextureFile(int index) const { return m_TextureFiles[index]; }
    int GetTextureSlot(int index) const { return m_TextureSlots[index]; }
    float GetTextSize() const { return m_TextSize; }
    const std::string& GetEffectKey() const { return m_EffectKey; }
    const std::string& GetEffectFile() const { return m_EffectFile; }
    float GetScale() const { return m_Scale; }
    const SVector3& GetShieldOffset() const { return m_ShieldOffset; }
    const SVector3& GetFirstTextOffset() const { return m_FirstTextOffset; }
    const SVector3& GetSecondTextOffset() const { return m_SecondTextOffset; }
    bool HasShield() const { return m_HasShield; }
    float GetShieldWidth() const { return m_ShieldWidth; }
    float GetShieldHeight() const { return m_ShieldHeight; }
    const CColor& GetSelectionColor2() const { return m_Color1; }
    const CColor& GetSelectionColor3() const { return m_Color2; }
    float GetLevelScale() const { return m_LevelScale; }
    const CColor& GetDelayAfterAttackColor() const { return m_DelayAfterAttackColor; }
    int GetEffectId() const { return m_EffectId; }
    float GetFrameWidth() const { return m_FrameWidth; }
    float GetHalfWidth() const { return m_HalfWidth; }
    float GetMaxU() const { return m_MaxU; }
    float GetMaxV() const { return m_MaxV; }
    // The background's size in texels (0, 0 without one).
    int GetBackgroundWidth() const { return m_BackgroundWidth; }
    int GetBackgroundHeight() const { return m_BackgroundHeight; }
    const CPrimitivesContainer& GetQuad() const { return m_Quad; }
    CPrimitivesContainer& GetQuad() { return m_Quad; }
    CVertexDeclaration* GetDeclaration() const { return m_Declaration; }
    CFont* GetFont() const { return m_Font; }

    static constexpr int TEXTURE_COUNT = 4;
    enum ETexture
    {
        TEXTURE_BACKGROUND = 0,
        TEXTURE_MASK = 1,
        TEXTURE_SIZE = 2,
        TEXTURE_FOURTH = 3,
    };

private:
    void LoadTextures();
    void ReleaseTextures();
    void MeasureBackground();
    void BuildQuad(CDevice& device);

    int m_FrameCount = 1;
    std::string m_FontName;
    std::string m_TextureFiles[TEXTURE_COUNT];
    int m_TextureSlots[TEXTURE_COUNT] = {-1, -1, -1, -1};
    float m_TextSize = DEFAULT_TEXT_SIZE;
    std::string m_EffectKey;
    std::string m_EffectFile;
    float m_Scale = DEFAULT_SCALE;
    SVector3 m_ShieldOffset;
    SVector3 m_FirstTextOffset;
    SVector3 m_SecondTextOffset;
    bool m_HasShield = false;
    float m_ShieldWidth = DEFAULT_SHIELD_WIDTH;
    float m_ShieldHeight = DEFAULT_SHIELD_HEIGHT;
    CColor m_Color1;
    CColor m_Color2;
    float m_LevelScale = 0.0f;
    CColor m_DelayAfterAttackColor;

    int m_EffectId = 0;
    float m_FrameWidth = 0.0f;
    float m_HalfWidth = 0.0f;
    float m_MaxU = 0.0f;
    float m_MaxV = 0.0f;
    int m_BackgroundWidth = 0;
    int m_BackgroundHeight = 0;
    CPrimitivesContainer m_Quad;
    CVertexDeclaration* m_Declaration = nullptr;
    CFont* m_Font = nullptr;
    mutable bool m_ReportedNoSize = false;
};
