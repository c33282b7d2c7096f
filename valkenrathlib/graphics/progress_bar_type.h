#pragma once
// progressbartype: an interface bar drawn as one textured quad through its
// effect. The progress (0 to 100) moves the border between the done part
// (first colour, first texture) and the rest (second colour, second
// texture); with one texture or none the effect's plain technique "tec0"
// draws it, with both "ColorProgress". The second texture's size sets the
// part of the padded texture the quad spans. CProgressBar is the object.

#include "core/color.h"
#include "graphics/2d_object.h"
#include "graphics/object_type.h"

#include <cstdint>
#include <string>

class CProgressBarType : public C2dObjectType
{
public:
    struct SVertex
    {
        float x, y, z;
        float u, v;
    };

    explicit CProgressBarType(CGraphics* graphics);
    ~CProgressBarType() override;

    bool ReadMember(CReader& reader, int token) override;
    // Loads the effect and the textures and builds the quad.
    void Initialise(CGraphics& graphics) override;
    // Releases both textures.
    void Uninitialise(CGraphics& graphics) override;
    // Strictly inside the size at the position.
    bool HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX, std::int16_t positionY,
                 float scale) const override;
    bool IsTransparentAt(int, int, int) const override { return m_AlwaysTransparent; }
    void SetAlwaysTransparent() override { m_AlwaysTransparent = true; }
    C2dObject* CreateObject(CGraphics& graphics) override;

    // Draws the quad with the world matrix (its translation the bottom-left
    // corner), the border at the value, clamped to 0 to 100.
    void Render(CGraphics& graphics, const SMatrix& world, int value, const CColor& first, const CColor& second);
    // The value "CurrentState" takes for the progress.
    float GetCurrentState(int value) const;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    const CColor& GetColor() const { return m_Color; }
    const CColor& GetSecondColor() const { return m_SecondColor; }
    bool IsHorizontal() const { return m_Horizontal; }
    float GetScaleU() const { return m_ScaleU; }
    float GetScaleV() const { return m_ScaleV; }
    int GetEffectId() const { return m_EffectId; }
    const SVertex (&GetQuad() const)[4] { return m_Quad; }

private:
    void BuildQuad();
    void ReleaseTextureSlots();

    CGraphics* m_Graphics;
    std::string m_EffectFile;
    CColor m_Color;
    CColor m_SecondColor;
    std::string m_TextureFile1;
    std::string m_TextureFile2;
    int m_TextureSlot1 = -1;
    int m_TextureSlot2 = -1;
    int m_Width = 0;
    int m_Height = 0;
    int m_EffectId = 0;
    bool m_Horizontal = true;
    SVertex m_Quad[4] = {};
    bool m_AlwaysTransparent = false;
    float m_ScaleU = 1.0f;
    float m_ScaleV = 1.0f;
};
