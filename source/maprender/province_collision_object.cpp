// The collision objects of the provinces.

#include "maprender/province_collision_object.h"

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "graphics/object_type.h"

// Places provinces in the world as collision objects and decides whether they are in view.
// Province objects test their origin against the camera's frustum and store the result through
// SetInView, while water objects report the flag already stored. The ray tests here always miss,
// with -1. Both kinds count their live objects in constructor and destructor.
int CProvinceObject::s_LiveCount = 0;
int CProvinceWaterObject::s_LiveCount = 0;

CProvinceCollisionObject::CProvinceCollisionObject(CGraphics* graphics, int x, int z, int index)
    : C3dVisibleObject(nullptr), m_pGraphics(graphics), m_X(x), m_Z(z), m_Index(index)
{
}

float CProvinceCollisionObject::IntersectRay(const SMatrix&, const SVector3&) const { return -1.0f; }

// m_NeverInView overrides the caller: while it is set, even true is passed on as false.
void CProvinceCollisionObject::SetInView(bool inView) { C3dVisibleObject::SetInView(inView && !m_NeverInView); }

CProvinceObject::CProvinceObject(int x, int z, CGraphics* graphics, int index)
    : CProvinceCollisionObject(graphics, x, z, index)
{
    SetTranslation({static_cast<float>(x), 0.0f, static_cast<float>(z)});
    ++s_LiveCount;
}

CProvinceObject::~CProvinceObject() { --s_LiveCount; }

float CProvinceObject::IntersectRay(const SMatrix&, const SVector3&) const
{
    // Without a collision mesh the intersection reports an error: no hit.
    return -1.0f;
}

bool CProvinceObject::IsInFrustum(const CCamera& camera) const
{
    // The object has no type: its bounding sphere is its origin.
    const SVector3 centre = Vec3TransformCoord({0.0f, 0.0f, 0.0f}, GetWorldMatrix());
    constexpr float radius = 0.0f;
    // One plane with the centre on its negative side is enough to reject. For the plane (0, 1, 0,
    // -5), a centre at height 3 gives -2 and is out; at height 5 it gives 0 and stays in.
    for (const SPlane& plane : camera.GetFrustumPlanes())
        if (plane.a * centre.x + plane.b * centre.y + plane.c * centre.z + plane.d < -radius)
            return false;
    return true;
}

bool CProvinceObject::UpdateInView(const CCamera& camera)
{
    SetInView(IsInFrustum(camera));
    // Read back instead of returning the test's result, because SetInView can turn a passed test
    // into false.
    return IsInView();
}

CProvinceWaterObject::CProvinceWaterObject(int x, int z, CGraphics* graphics, int index)
    : CProvinceCollisionObject(graphics, x, z, index)
{
    SetTranslation({static_cast<float>(x), HEIGHT, static_cast<float>(z)});
    ++s_LiveCount;
}

CProvinceWaterObject::~CProvinceWaterObject() { --s_LiveCount; }

bool CProvinceWaterObject::IsInFrustum(const CCamera&) const { return IsInView(); }

void CProvinceWaterObject::DrawPickShape()
{
    C3dObjectType* type = GetType();
    if (type != nullptr && m_pGraphics != nullptr && m_pGraphics->GetDevice() != nullptr)
        type->DrawObject(*m_pGraphics, *m_pGraphics->GetDevice(), SMatrix{}, 0.0f, 0, nullptr);
}
