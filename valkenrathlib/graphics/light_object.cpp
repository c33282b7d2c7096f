// The light object and its shadow camera.

#include "graphics/light_object.h"

#include <cmath>

namespace
{
// The 2-D vector normalised; the zero vector stays zero.
SVector2 Normalised(float x, float y)
{
    const float length = std::sqrt(x * x + y * y);
    if (length == 0.0f)
        return {};
    return {x / length, y / length};
}
} // namespace

SVector3& GetShadowFocusPoint()
{
    static SVector3 focus;
    return focus;
}

CLightObject::CLightObject()
{
    SetScale(1.0f);
    m_Light = SLight{};
    m_Light.m_Type = LIGHT_SPOT;
    m_Light.m_Direction = {};
    m_View = MatrixLookAtLH({0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    m_Projection =
        MatrixOrthoOffCenterLH(DEFAULT_LEFT, DEFAULT_RIGHT, DEFAULT_BOTTOM, DEFAULT_TOP, DEFAULT_NEAR, DEFAULT_FAR);
}

void CLightObject::UpdateShadowCamera(float zoom)
{
    const SVector3& d = m_Light.m_Direction;
    // The cosine is of the normalised component itself, a number from -1 to 1.
    const SVector2 a = Normalised(d.x, d.y);
    const float height = std::cos(a.x) * (200.0f * zoom + 50.0f);
    const SVector2 b = Normalised(d.z, d.y);
    const float width = std::cos(b.x) * (158.0f * zoom + 42.0f);
    m_Projection = MatrixOrthoLH(width, height, 40.0f * zoom + 10.0f, 120.0f * zoom + 80.0f);
    const SVector3 eye = GetShadowFocusPoint() - d * 60.0f;
    m_View = MatrixLookAtLH(eye, eye + d, {1.0f, 0.0f, 0.0f});
}
