// The progress bar object: its value, angle and colours.

#include "gui/progress_bar.h"

#include "graphics/graphics.h"
#include "graphics/progress_bar_type.h"

#include <cmath>

// Draws and hit-tests one bar from its own progress, angle and colours, while the type supplies
// the size, the drawing and the rectangle test. Render turns the bar by m_Angle and Pick turns the
// point back by it, so the direction of the turn must change in both together. The type is held by
// reference and must outlive the bar.
CProgressBar::CProgressBar(CProgressBarType& type, CGraphics& graphics)
    : C2dObject(graphics.GetScreenWidth(), graphics.GetScreenHeight()), m_Type(type),
      m_FirstColor(type.GetColor()), m_SecondColor(type.GetSecondColor())
{
}

void CProgressBar::SetProgress(int value)
{
    // Negative input therefore reads as large: -1 becomes 65535 and then 100, while 65536 becomes
    // 0.
    const int low = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
    m_Progress = low > 100 ? 100 : low;
}

SScreenSize CProgressBar::GetSize() const
{
    return {static_cast<std::uint16_t>(m_Type.GetWidth()), static_cast<std::uint16_t>(m_Type.GetHeight())};
}

void CProgressBar::Render(CGraphics& graphics, CDevice&, const SMatrix& world, float, std::int16_t, CBaseTexture*)
{
    Update();
    const float c = std::cos(m_Angle);
    const float s = std::sin(m_Angle);
    SMatrix rotation = SMatrix::Identity();
    rotation.m[0][0] = c;
    rotation.m[0][1] = s;
    rotation.m[1][0] = -s;
    rotation.m[1][1] = c;
    SMatrix turned = MatrixMultiply(rotation, world);
    // Row 3 is the translation; taking it from world keeps the pivot in place at any angle.
    for (int column = 0; column < 4; ++column)
        turned.m[3][column] = world.m[3][column];
    m_Type.Render(graphics, turned, m_Progress, m_FirstColor, m_SecondColor);
}

float CProgressBar::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    // The bar turns about its bottom-left corner, counter-clockwise with y
    // up (as drawn): the point is turned back about the same corner.
    const SVector2 corner = GetScreenPosition();
    const float pivotY = corner.y + static_cast<float>(m_Type.GetHeight());
    const float dx = screenX - corner.x;
    const float dyUp = pivotY - screenY;
    const float c = std::cos(m_Angle);
    const float s = std::sin(m_Angle);
    // The inverse of the drawn turn. At 90 degrees a point 10 pixels above the pivot comes out 10
    // pixels to its right, on the unturned bar's bottom edge.
    const float x = corner.x + dx * c + dyUp * s;
    const float y = pivotY - (-dx * s + dyUp * c);
    // The step through int keeps negative coordinates defined; they wrap, so -5 becomes 65531.
    const auto pointX = static_cast<std::uint16_t>(static_cast<int>(x));
    const auto pointY = static_cast<std::uint16_t>(static_cast<int>(y));
    if (!m_Type.HitTest(pointX, pointY, static_cast<std::int16_t>(corner.x), static_cast<std::int16_t>(corner.y),
                        GetScale()))
        return 0.0f;
    return m_Type.IsTransparentAt(static_cast<int>(x), static_cast<int>(y), m_Progress) ? 0.0f : 1.0f;
}
