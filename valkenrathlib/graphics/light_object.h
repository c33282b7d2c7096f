#pragma once
// CLightObject: a 3-D object that carries one fixed-function light
// description (the object groups apply the visible ones to the device) and
// the orthographic camera the shadow map is drawn from.

#include "graphics/3d_object.h"
#include "graphics/device/device_types.h"

class CLightObject : public C3dObject
{
public:
    // The default orthographic bounds of the light camera.
    static constexpr float DEFAULT_LEFT = -10.0f;
    static constexpr float DEFAULT_RIGHT = 10.0f;
    static constexpr float DEFAULT_BOTTOM = -10.0f;
    static constexpr float DEFAULT_TOP = 10.0f;
    static constexpr float DEFAULT_NEAR = 1.0f;
    static constexpr float DEFAULT_FAR = 50.0f;

    // A spot light record with nothing else set; the camera looks down -y
    // from the origin over the default bounds.
    CLightObject();

    const SLight& GetLight() const { return m_Light; }
    void SetLight(const SLight& light) { m_Light = light; }

    // The light camera for the zoom, around the shadow focus point along
    // the light's direction; before each shadow pass.
    void UpdateShadowCamera(float zoom);
    const SMatrix& GetShadowView() const { return m_View; }
    const SMatrix& GetShadowProjection() const { return m_Projection; }

private:
    SLight m_Light;
    SMatrix m_View;
    SMatrix m_Projection;
};

// The point the light camera looks at, one for the program; the shadow map
// sets it.
SVector3& GetShadowFocusPoint();
