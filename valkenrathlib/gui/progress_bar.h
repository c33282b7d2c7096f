#pragma once
// CProgressBar: the 2-D object of a progressbartype. It holds how far the
// bar is filled, its angle and its two colours (the type's at construction)
// and hands them to the type each frame.

#include "core/color.h"
#include "graphics/2d_object.h"

#include <cstdint>

class CProgressBarType;

class CProgressBar : public C2dObject
{
public:
    CProgressBar(CProgressBarType& type, CGraphics& graphics);

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The point turned by the angle about the bar's corner, then the type's
    // rectangle test; inside, a hit unless the type is transparent.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    SScreenSize GetSize() const override;
    // Only the low 16 bits count, read unsigned; above 100 is 100.
    void SetProgress(int value);
    int GetProgress() const { return m_Progress; }
    void SetParameter(int parameter) override { SetProgress(parameter); }

    void SetAngle(float radians) { m_Angle = radians; }
    float GetAngle() const { return m_Angle; }
    const CColor& GetFirstColor() const { return m_FirstColor; }
    const CColor& GetSecondColor() const { return m_SecondColor; }
    void SetColors(const CColor& first, const CColor& second)
    {
        m_FirstColor = first;
        m_SecondColor = second;
    }
    CProgressBarType& GetType() const { return m_Type; }

private:
    int m_Progress = 0;
    float m_Angle = 0.0f;
    CProgressBarType& m_Type;
    CColor m_FirstColor;
    CColor m_SecondColor;
};
