// The light type.

#include "graphics/light_type.h"

#include "graphics/light_object.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

namespace
{
// Keeps one light description read from the definition files and turns it into light records and
// light objects. ReadMember stores each value as plain floats or text, MakeLight converts them to
// the device's structures, and CreateLight puts that record into a new object. The record is
// copied, so reading more members later does not change objects that already exist.
SColorValue ToColor(const float (&values)[4]) { return {values[0], values[1], values[2], values[3]}; }

SVector3 ToVector(const float (&values)[3]) { return {values[0], values[1], values[2]}; }

// The comparison is exact and case-sensitive. A definition without the light key also ends up as a
// spot light.
ELightType KindToType(const std::string& kind)
{
    if (kind == CLightType::DIRECTIONAL_LIGHT)
        return LIGHT_DIRECTIONAL;
    if (kind == CLightType::POINT_LIGHT)
        return LIGHT_POINT;
    return LIGHT_SPOT;
}
} // namespace

// True means that the token is one of this type's keys, not that a value was read. Tokens not
// listed here go to the base class.
bool CLightType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_diffuse:
        reader.ReadVector4(m_Diffuse);
        return true;
    case TOKEN_specular:
        reader.ReadVector4(m_Specular);
        return true;
    case TOKEN_ambient:
        reader.ReadVector4(m_Ambient);
        return true;
    case TOKEN_position:
        reader.ReadVector3(m_Position);
        return true;
    case TOKEN_direction:
        reader.ReadVector3(m_Direction);
        return true;
    case TOKEN_attenuation:
        reader.ReadVector3(m_Attenuation);
        return true;
    case TOKEN_falloff:
        reader.ReadFloat(m_Falloff);
        return true;
    case TOKEN_range:
        reader.ReadFloat(m_Range);
        return true;
    case TOKEN_theta:
        reader.ReadFloat(m_Theta);
        return true;
    case TOKEN_phi:
        reader.ReadFloat(m_Phi);
        return true;
    case TOKEN_light:
        reader.ReadString(m_Kind);
        return true;
    default:
        return CObjectType::ReadMember(reader, token);
    }
}

// The record is built anew on each call from the members as they are now. A key that was not read
// contributes zeros.
SLight CLightType::MakeLight() const
{
    SLight light;
    light.m_Type = KindToType(m_Kind);
    light.m_Diffuse = ToColor(m_Diffuse);
    light.m_Specular = ToColor(m_Specular);
    light.m_Ambient = ToColor(m_Ambient);
    light.m_Position = ToVector(m_Position);
    light.m_Direction = ToVector(m_Direction);
    light.m_Range = m_Range;
    light.m_Falloff = m_Falloff;
    light.m_Attenuation0 = m_Attenuation[0];
    light.m_Attenuation1 = m_Attenuation[1];
    light.m_Attenuation2 = m_Attenuation[2];
    light.m_Theta = m_Theta;
    light.m_Phi = m_Phi;
    return light;
}

// Only the light record is set here; the object's shadow camera keeps what its constructor gave it
// until UpdateShadowCamera runs.
CLightObject* CLightType::CreateLight() const
{
    auto* object = new CLightObject;
    object->SetLight(MakeLight());
    return object;
}
