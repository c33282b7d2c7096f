// The object-type bases: the base keys and the default of every operation.
#include "graphics/object_type.h"

#include "graphics/3d_object.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <limits>

// Gives the object types their fallback behaviour: it reads the shared keys, counts references and
// answers neutral values wherever a derived type has nothing of its own to say. ReadMember tells
// by its result whether it used the key, so a derived reader can try its own keys and pass the
// rest down. The remaining operations do nothing or report "no hit", "no parts" or "visible", so
// callers can treat the types alike.
CMeshPart::~CMeshPart() = default;

CObjectType::CObjectType()
{
    // A placeholder: the definition reader replaces it with the keyword that created the type.
    SetKeywordToken(TOKEN_none);
}

bool CObjectType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name:
        reader.ReadString(m_Name);
        return true;
    case TOKEN_loadType:
    {
        // The text is consumed whatever it says. An unknown one also resets a group set earlier,
        // and the type then loads with the ungrouped ones in LoadAllTypes.
        const std::string group = reader.ReadString();
        if (group == "FRONTEND")
            m_LoadGroup = LOAD_GROUP_FRONTEND;
        else if (group == "BACKEND")
            m_LoadGroup = LOAD_GROUP_BACKEND;
        else if (group == "INGAME")
            m_LoadGroup = LOAD_GROUP_INGAME;
        else
            m_LoadGroup = LOAD_GROUP_NONE;
        return true;
    }
    case TOKEN_norefcount:
        reader.ReadBool(m_NoRefCount);
        return true;
    default:
        return false;
    }
}

// An empty body lets a type without resources take part in loading. The initialised flag is not
// touched here, because the tables set and clear it around these calls.
void CObjectType::Initialise(CGraphics&) {}
void CObjectType::Uninitialise(CGraphics&) {}
void CObjectType::DrawObject(CGraphics&, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*) {}
void CObjectType::Draw(CGraphics&, int) {}

void CObjectType::AddReference()
{
    ++m_ReferenceCount;
}

void CObjectType::RemoveReference()
{
    // An unmatched release leaves the count at 0. Reaching 0 frees nothing here.
    if (m_ReferenceCount > 0)
        --m_ReferenceCount;
}

void CObjectType::OnDeviceLost() {}
void CObjectType::OnDeviceReset() {}

bool CObjectType::IsValid() const
{
    return true;
}

void CObjectType::RefreshEffect() {}

C3dObjectType::C3dObjectType(CGraphics* graphics) : m_Graphics(graphics) {}

void C3dObjectType::ComputeBoundingBox()
{
    m_BoundingBoxMin = SVector4();
}

void C3dObjectType::ComputeBoundingSphere()
{
    m_BoundingSphereCentre = SVector4();
    m_BoundingSphereRadius = 0.0f;
}

C3dVisibleObject* C3dObjectType::CreateObject()
{
    return new C3dVisibleObject(this);
}

std::vector<CMeshPart*>* C3dObjectType::GetMeshParts()
{
    return nullptr;
}

void C3dObjectType::RegisterMaterialParts(std::vector<CMeshPart*>&) {}

float C3dObjectType::IntersectRay(SVector3, SVector3, bool, SPickHit*)
{
    // Negative, so it cannot be taken for a hit at distance 0.
    return -1.0f;
}

float C3dObjectType::GetHeightAt(float, float) const
{
    return -1.0f;
}

void C3dObjectType::SetTime(float) {}

SVector4 C3dObjectType::GetBoundingBoxMax() const
{
    return m_BoundingBoxMax;
}

SVector4 C3dObjectType::GetBoundingBoxMin() const
{
    return m_BoundingBoxMin;
}

bool C3dObjectType::IsInFrustum(const SMatrix&, const CCamera&) const
{
    // Without an override this test rejects no object.
    return true;
}

bool C3dObjectType::UsesAnimation() const
{
    return false;
}

float C3dObjectType::GetMaxDistance() const
{
    // Being the largest finite float, it is exceeded by no finite squared distance, so distance
    // culling is off unless a type overrides it.
    return std::numeric_limits<float>::max();
}

C2dObject* C2dObjectType::CreateObject(CGraphics&)
{
    return nullptr;
}

bool C2dObjectType::HitTest(std::uint16_t, std::uint16_t, std::int16_t, std::int16_t, float) const
{
    return false;
}

void C2dObjectType::GetTextureSize(int& width, int& height) const
{
    // Both outputs are written, so a caller's uninitialised variables get a defined size.
    width = 0;
    height = 0;
}

bool C2dObjectType::HasMask() const
{
    return false;
}

bool C2dObjectType::IsMaskTransparentAt(int, int) const
{
    return false;
}

bool C2dObjectType::IsTransparentAt(int, int, int) const
{
    return false;
}

void C2dObjectType::SetTransparencyCheck(bool) {}
void C2dObjectType::SetAlwaysTransparent() {}
void C2dObjectType::AcquireTexture() {}
void C2dObjectType::ReleaseTexture() {}
