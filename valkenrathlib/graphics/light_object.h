#pragma once
// CLightObject: a 3-D object that carries one fixed-function light
// description; the object groups apply the visible ones to the device.

#include "graphics/3d_object.h"
#include "graphics/device/device_types.h"

class CLightObject : public C3dObject
{
public:
    const SLight& GetLight() const { return m_Light; }
    void SetLight(const SLight& light) { m_Light = light; }

private:
    SLight m_Light;
};
