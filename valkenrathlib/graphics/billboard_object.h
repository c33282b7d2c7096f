#pragma once
// CBillboardObject: one placed billboard. Its Render only queues it with its
// type; the type's batch calls DrawQueued (which runs the idle animation of
// types with more than two frames) and then DrawLabel. Owners choose the
// frame with SetFrameOverride, advance the value and write the label.

#include "graphics/3d_object.h"
#include "maths/mersenne_twister.h"

#include <cstdint>
#include <string>

class CBillboardType;
class CEffectHandler;
class CTextureHandler;

class CBillboardObject : public C3dVisibleObject
{
public:
    // The rest of the idle animation before another frame shows, and how long
    // that frame stays, in units of the value.
    static constexpr double IDLE_REST = 15000.0;
    static constexpr double IDLE_SHOW = 1000.0;
    static constexpr float IDLE_EXTRA_REST = 10000.0f;

    CBillboardObject(CBillboardType* type, CGraphics* graphics, CTextureHandler* textures, CEffectHandler* effects);
    // Leaves the engine's queue when it is still in it.
    ~CBillboardObject() override;

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    TMeshParts* GetMeshParts() const override { return nullptr; }
    // 1.0 when the type's hit test finds an opaque texel under the point, else -1.0.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    void SetValue(float value) override { m_Value = value; }
    float GetValue() const override { return m_Value; }
    // The highlight: 1 brightens the square.
    void SetFrame(std::uint16_t frame) override { m_Highlight = frame; }
    // Turns the square about the axis towards the viewer; the local matrix stays.
    void SetRotationY(float angle) override;
    void AddValue(float delta) override { m_Value += delta; }
    // The object's text is its label.
    bool SetText(const std::string& text) override;

    // Chooses the idle frame and draws the square through the type.
    void DrawQueued(CGraphics& graphics, CDevice& device, const SMatrix& world, float value);
    // The label beside the square, in the screen plane.
    void DrawLabel(CGraphics& graphics, CDevice& device, const SMatrix& world);

    // Whether labels are depth-tested: 1 at start; the graphical map turns it off.
    static void SetLabelDepthTest(std::uint32_t value);
    static std::uint32_t GetLabelDepthTest();

    CBillboardType* GetBillboardType() const { return m_BillboardType; }
    std::uint16_t GetHighlight() const { return m_Highlight; }
    bool IsFlipped() const { return m_Flip; }
    int GetAnimationFrame() const { return m_AnimationFrame; }
    float GetLastChange() const { return m_LastChange; }
    float GetRandomPhase() const { return m_RandomPhase; }
    float GetRotation() const { return m_Rotation; }
    float GetBillboardSize() const { return m_Size; }
    CGraphics* GetGraphics() const { return m_Graphics; }
    CTextureHandler* GetTextureHandler() const { return m_TextureHandler; }
    CEffectHandler* GetEffectHandler() const { return m_EffectHandler; }
    const std::string& GetLabel() const { return m_Label; }
    void SetLabel(const std::string& label) { m_Label = label; }

private:
    // A fraction in [0, 1) from the object's generator.
    float NextFraction();
    void Animate(float value);

    CBillboardType* m_BillboardType;
    CGraphics* m_Graphics;
    CTextureHandler* m_TextureHandler;
    CEffectHandler* m_EffectHandler;
    std::uint16_t m_Highlight = 0;
    bool m_Flip = false;
    float m_Value = 0.0f;
    int m_AnimationFrame = 0;
    float m_LastChange = 0.0f;
    float m_RandomPhase = 0.0f;
    CMersenneTwister m_Random;
    float m_Rotation = 0.0f;
    float m_Size = 1.0f;
    std::string m_Label;
};
