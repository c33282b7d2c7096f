#pragma once
// CLightType (keyword lightType): a fixed-function light described in the
// definition files. The graphics object makes light objects from it by name;
// the map's light "MapSetLight" is one.

#include "graphics/device/device_types.h"
#include "graphics/object_type.h"

#include <string>

class CLightObject;

class CLightType : public CObjectType
{
public:
    // The kinds of the "light" key; any other text leaves the spot light.
    static constexpr const char* SPOT_LIGHT = "SpotLight";
    static constexpr const char* DIRECTIONAL_LIGHT = "DirectionalLight";
    static constexpr const char* POINT_LIGHT = "PointLight";

    // diffuse, specular, ambient (blocks of four plain floats), position,
    // direction, attenuation (blocks of three), falloff, range, theta, phi
    // and light.
    bool ReadMember(CReader& reader, int token) override;

    // A new light object, owned by the caller, whose light record is filled
    // from the type.
    CLightObject* CreateLight() const;
    // The light record CreateLight gives its objects.
    SLight MakeLight() const;

    const std::string& GetKind() const { return m_Kind; }

private:
    float m_Diffuse[4] = {};
    float m_Specular[4] = {};
    float m_Ambient[4] = {};
    float m_Position[3] = {};
    float m_Direction[3] = {};
    float m_Attenuation[3] = {};
    float m_Falloff = 0.0f;
    float m_Range = 0.0f;
    float m_Theta = 0.0f;
    float m_Phi = 0.0f;
    std::string m_Kind;
};
