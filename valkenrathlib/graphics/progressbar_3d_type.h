#pragma once
// progressbar3dType: a flat bar in the 3-D scene over a black frame, filled
// from one side by a percentage through its effect ("CurrentState" is the
// share filled, "vFirstColor" the filled colour, "vSecondColor" the empty
// one). It lies flat on the map or, with `vertical`, stands upright. A type
// whose effect did not load draws nothing (said once, at load).

#include "core/color.h"
#include "graphics/3d_object.h"
#include "graphics/object_type.h"

#include <cstdint>
#include <string>

class CProgressbar3dType : public C3dObjectType
{
public:
    struct SVertex
    {
        float x, y, z;
        float u, v;
    };

    explicit CProgressbar3dType(CGraphics* graphics);

    bool ReadMember(CReader& reader, int token) override;
    void Initialise(CGraphics& graphics) override;
    C3dVisibleObject* CreateObject() override;

    // Draws the frame, then the bar filled to the progress (0 to 100).
    void DrawBar(CGraphics& graphics, const SMatrix& world, std::uint16_t progress);
    // The two quads from the size, border and orientation (world units: pixels / 50).
    void BuildQuads();

    const SVertex (&GetBarQuad() const)[4] { return m_BarQuad; }
    const SVertex (&GetFrameQuad() const)[4] { return m_FrameQuad; }
    const CColor& GetColor() const { return m_Color; }
    const CColor& GetSecondColor() const { return m_SecondColor; }
    float GetBorderSize() const { return m_BorderSize; }
    bool IsVertical() const { return m_Vertical; }
    int GetEffectId() const { return m_EffectId; }

private:
    CColor m_Color;
    CColor m_SecondColor;
    float m_Width = 0.0f;
    float m_Length = 0.0f;
    std::string m_EffectFile;
    float m_BorderSize = 3.0f;
    bool m_Vertical = true;
    int m_EffectId = 0;
    SVertex m_BarQuad[4] = {};
    SVertex m_FrameQuad[4] = {};
};

class CProgressbar3dObject : public C3dVisibleObject
{
public:
    explicit CProgressbar3dObject(CProgressbar3dType* type);

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // Values above 100 are 100.
    void SetProgress(std::uint16_t progress) { m_Progress = progress > 100 ? 100 : progress; }
    std::uint16_t GetProgress() const { return m_Progress; }
    void SetParameter(int parameter) override { SetProgress(static_cast<std::uint16_t>(parameter)); }

private:
    CProgressbar3dType* m_BarType;
    std::uint16_t m_Progress = 0;
};
