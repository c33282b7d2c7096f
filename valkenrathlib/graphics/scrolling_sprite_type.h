#pragma once
// Scrolling sprites: one quad of a fixed size drawn through an effect whose
// technique scrolls the texture by the object's state ("CurrentState" runs
// over (state - 1) / step). CScrollingSprite is the object: its state, and a
// rotation about the screen's z axis. A type whose effect did not load draws
// nothing (said once, at load); a step of 0 counts as 1.

#include "graphics/2d_object.h"
#include "graphics/object_type.h"

#include <cstdint>
#include <string>

class CScrollingSpriteType : public C2dObjectType
{
public:
    struct SVertex
    {
        float x, y, z;
        float u, v;
    };

    explicit CScrollingSpriteType(CGraphics* graphics);
    ~CScrollingSpriteType() override;

    bool ReadMember(CReader& reader, int token) override;
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    // Strictly inside the size.
    bool HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX, std::int16_t positionY,
                 float scale) const override;
    bool IsTransparentAt(int, int, int) const override { return m_AlwaysTransparent; }
    void SetAlwaysTransparent() override { m_AlwaysTransparent = true; }
    C2dObject* CreateObject(CGraphics& graphics) override;

    // Draws the quad with the world matrix (its translation the bottom-left corner).
    void DrawScroll(const SMatrix& world, CGraphics& graphics, int state);
    // The value "CurrentState" takes for the state.
    float GetCurrentState(int state) const;
    // The step that states wrap at: never 0.
    int GetStep() const { return m_Step > 0 ? m_Step : 1; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool IsHorizontal() const { return m_Horizontal; }
    int GetTextureSlot() const { return m_TextureSlot; }
    const SVertex (&GetQuad() const)[4] { return m_Quad; }

private:
    void BuildQuad();
    void ReleaseTextureSlot();

    CGraphics* m_Graphics;
    std::string m_EffectFile;
    std::string m_TextureFile;
    int m_TextureSlot = -1;
    int m_Width = 0;
    int m_Height = 0;
    int m_Step = 0;
    int m_EffectId = 0;
    bool m_Horizontal = false;
    SVertex m_Quad[4] = {};
    bool m_AlwaysTransparent = false;
    float m_Scale = 1.0f;
    float m_SecondScale = 1.0f;
};

class CScrollingSprite : public C2dVisibleObject
{
public:
    CScrollingSprite(CScrollingSpriteType* type, CGraphics& graphics);

    // The state becomes the frame (as unsigned 16 bits) modulo the step.
    void SetFrame(std::uint16_t frame) override;
    void SetFrameOverride(std::int16_t frame) override;
    std::uint16_t GetFrame() const override { return static_cast<std::uint16_t>(m_State); }
    // The rotation angle in radians.
    void SetRotation(float angle) { m_Angle = angle; }
    SScreenSize GetSize() const override;
    C2dObjectType* GetType() const override { return m_Type; }
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;

    int GetState() const { return m_State; }
    float GetRotation() const { return m_Angle; }

private:
    int m_State = 0;
    float m_Angle = 0.0f;
    CScrollingSpriteType* m_Type;
};
