// Asset mesh objects: visibility, batching, picking and their attached objects.

#include "graphics/asset_mesh_object.h"

#include "graphics/3d_object_group.h"
#include "graphics/animation_registry.h"
#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "graphics/object_batches.h"
#include "graphics/qvx_mesh_type.h"

#include <cmath>
#include <utility>

// Places a mesh on the map without drawing it directly: Render and QueueForBatch append the object
// to its type's batch, and the attached children go in first. Visibility changes run down the same
// child list, and a change of the in-view flag also switches the animation instance on or off.
// Culling and the fallback for picking share the box from GetWorldBox, while exact picking moves
// the ray into mesh space and tests triangles. The animation instance exists only when the type
// has both a skeleton and a registry, so it may be null.
CAssetMeshObject::CAssetMeshObject(CQvxMeshType* type) : C3dVisibleObject(type), m_MeshType(type)
{
    if (type != nullptr && type->GetSkeleton() != nullptr && type->GetAnimationRegistry() != nullptr)
        m_Instance = CreateAnimationInstance(*type->GetAnimationRegistry(), type->GetSkeleton());
}

CAssetMeshObject::~CAssetMeshObject()
{
    CGraphics* graphics = m_MeshType != nullptr ? m_MeshType->GetGraphics() : nullptr;
    // The list is emptied before the first child is deleted, so code that reaches this object
    // during the deletions finds no half-deleted children. A child that has a graphics object
    // behind it is deleted through that, together with its container, instead of by a plain
    // delete.
    for (C3dObject* child : std::exchange(m_Children, {}))
    {
        if (graphics != nullptr)
            graphics->DeleteObject(child, static_cast<C3dObjectGroup*>(child->GetContainer()));
        else
            delete child;
    }
    DestroyAnimationInstance(m_Instance);
    // An object deleted between its queuing and the draw leaves no dangling
    // entry.
    if (m_MeshType != nullptr)
        for (int pass = 0; pass < ASSET_MESH_PASSES; ++pass)
            GetAssetMeshBatches(pass).Remove(m_MeshType->GetBatchIndex(), this);
}

void CAssetMeshObject::AttachChild(C3dObject* child)
{
    // Null and the object itself are ignored; attaching itself would make Show, Hide and queuing
    // recurse without end. Duplicates are not filtered, so a child must be attached once only,
    // because the destructor deletes each entry.
    if (child != nullptr && child != this)
        m_Children.push_back(child);
}

void CAssetMeshObject::Show()
{
    C3dVisibleObject::Show();
    for (C3dObject* child : m_Children)
        child->Show();
}

void CAssetMeshObject::Hide()
{
    C3dVisibleObject::Hide();
    for (C3dObject* child : m_Children)
        child->Hide();
}

void CAssetMeshObject::SetInView(bool inView)
{
    // Only a change reaches the registry, so repeated calls with the same value leave the active
    // list alone. The flag starts as true to match the enabled state of a new instance.
    if (inView != m_InViewFlag && m_Instance != nullptr)
        SetAnimationInstanceEnabled(m_Instance, inView);
    m_InViewFlag = inView;
    C3dVisibleObject::SetInView(inView);
    for (C3dObject* child : m_Children)
        child->SetInView(inView);
}

void CAssetMeshObject::GetWorldBox(SVector3& minimum, SVector3& maximum) const
{
    const float scale = GetScale() * (m_MeshType != nullptr ? m_MeshType->GetScale() : 1.0f);
    const SVector3 position{m_WorldMatrix.m[3][0], m_WorldMatrix.m[3][1], m_WorldMatrix.m[3][2]};
    if (m_MeshType == nullptr)
    {
        // Without a type there is no box, so both corners collapse to the object's position.
        minimum = maximum = position;
        return;
    }
    minimum = m_MeshType->GetBoxMinimum() * scale + position;
    maximum = m_MeshType->GetBoxMaximum() * scale + position;
}

bool IsBoxOutsidePlanes(const SVector3& minimum, const SVector3& maximum, const SPlane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const SPlane& plane = planes[i];
        // Takes, per axis, the corner that gives the smallest plane value; if even that is
        // positive, the whole box is outside. With a = 1, b = c = 0 and d = -10, a box from x = 12
        // to 15 gives 12 - 10 = 2 and is outside, while one from 8 to 15 gives -2 and is kept.
        const float x = plane.a > 0.0f ? minimum.x : maximum.x;
        const float y = plane.b > 0.0f ? minimum.y : maximum.y;
        const float z = plane.c > 0.0f ? minimum.z : maximum.z;
        if (plane.a * x + plane.b * y + plane.c * z + plane.d > 0.0f)
            return true;
    }
    return false;
}

bool CAssetMeshObject::IsInFrustum(const CCamera& camera) const
{
    SVector3 minimum;
    SVector3 maximum;
    GetWorldBox(minimum, maximum);
    // Left, right, top and bottom: near and far do not cull here.
    return !IsBoxOutsidePlanes(minimum, maximum, camera.Get3dCamera().GetClipPlanes().data(), 4);
}

void CAssetMeshObject::QueueForPass(int pass)
{
    for (C3dObject* child : m_Children)
    {
        // Mesh children are queued for the same pass, and their own children with them. Other
        // children have no pass to choose and are queued through QueueForBatch whatever the pass
        // is.
        if (auto* mesh = dynamic_cast<CAssetMeshObject*>(child))
            mesh->QueueForPass(pass);
        else
            child->QueueForBatch();
    }
    if (m_MeshType != nullptr)
        GetAssetMeshBatches(pass).Append(m_MeshType->GetBatchIndex(), this);
}

bool CAssetMeshObject::QueueForBatch()
{
    QueueForPass(0);
    return true;
}

void CAssetMeshObject::Render(CGraphics&, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    // Brings the object up to date before it is queued; QueueForBatch queues without this step.
    Update();
    QueueForPass(0);
}

void CAssetMeshObject::MakeScreenRay(const CCamera& camera, float screenX, float screenY, SVector3& origin,
                                     SVector3& direction)
{
    const SViewport& viewport = camera.GetViewport();
    const SMatrix projection = camera.Get3dCamera().GetProjectionMatrix();
    // A viewport without width or height would otherwise divide by zero below.
    const float width = viewport.m_Width > 0 ? static_cast<float>(viewport.m_Width) : 1.0f;
    const float height = viewport.m_Height > 0 ? static_cast<float>(viewport.m_Height) : 1.0f;
    // Maps pixels to -1 to 1, with y turned over because screen y grows downwards. In an 800 by
    // 600 viewport the point (400, 300) becomes (0, 0) and the top left corner (0, 0) becomes (-1,
    // 1).
    const float x = screenX / width * 2.0f - 1.0f;
    const float y = -(screenY / height * 2.0f - 1.0f);
    // Dividing by the projection's scale terms undoes the projection at depth 1, which gives a
    // direction in view space.
    const SVector3 view{x / projection.m[0][0], y / projection.m[1][1], 1.0f};
    const SMatrix inverse = camera.Get3dCamera().GetInverseViewMatrix();
    // The translation row of the inverse view matrix is the camera's position in the world, where
    // the ray starts.
    origin = {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
    direction = Vec3Normalize(Vec3TransformNormal(view, inverse));
}

bool RayMeetsTriangle(const SVector3& v0, const SVector3& v1, const SVector3& v2, const SVector3& origin,
                      const SVector3& direction)
{
    const SVector3 edge1 = v1 - v0;
    const SVector3 edge2 = v2 - v0;
    const SVector3 p = Vec3Cross(direction, edge2);
    const float determinant = Vec3Dot(edge1, p);
    // A determinant near zero means the ray runs parallel to the triangle, and the division below
    // would blow up. Both signs pass, so triangles are hit from either side.
    if (determinant > -0.0001f && determinant < 0.0001f)
        return false;
    const float inverse = 1.0f / determinant;
    const SVector3 t = origin - v0;
    const float u = Vec3Dot(t, p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    const SVector3 q = Vec3Cross(t, edge1);
    const float v = Vec3Dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    // This is the distance along the ray in units of the direction's length; a negative one lies
    // behind the origin.
    return Vec3Dot(edge2, q) * inverse >= 0.0f;
}

bool RayMeetsBox(const SVector3& minimum, const SVector3& maximum, const SVector3& origin, const SVector3& direction,
                 float nearT, float farT)
{
    const float low[3] = {minimum.x, minimum.y, minimum.z};
    const float high[3] = {maximum.x, maximum.y, maximum.z};
    const float start[3] = {origin.x, origin.y, origin.z};
    const float step[3] = {direction.x, direction.y, direction.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to this pair of faces never crosses them, so it can only meet the box if
        // it starts between them. Handling it here also avoids a division by zero.
        if (step[axis] == 0.0f)
        {
            if (start[axis] < low[axis] || start[axis] > high[axis])
                return false;
            continue;
        }
        float enter = (low[axis] - start[axis]) / step[axis];
        float leave = (high[axis] - start[axis]) / step[axis];
        // A ray running towards the lower side reaches the high face first. From 6 with step -1
        // against the range 2 to 4, enter is 4 and leave is 2, so they change places.
        if (enter > leave)
            std::swap(enter, leave);
        nearT = std::max(nearT, enter);
        farT = std::min(farT, leave);
        // The ray must be inside all the slabs at the same time; once the shared range is empty,
        // no further axis can bring it back.
        if (nearT > farT)
            return false;
    }
    return true;
}

bool CAssetMeshObject::HitsTriangles(const SVector3& origin, const SVector3& direction) const
{
    const std::vector<SVector3>& positions = m_MeshType->GetCollisionPositions();
    const std::vector<std::uint16_t>& indices = m_MeshType->GetCollisionIndices();
    // Mesh space: the inverse of the type's scale times the object's world
    // matrix.
    const float typeScale = m_MeshType->GetScale();
    SMatrix inverse;
    // A matrix without an inverse, such as one with a scale of zero, counts as a miss. One inverse
    // for the ray is cheaper than transforming each triangle.
    if (!MatrixInverse(MatrixMultiply(MatrixScaling(typeScale, typeScale, typeScale), m_WorldMatrix), inverse))
        return false;
    const SVector3 localOrigin = Vec3TransformCoord(origin, inverse);
    const SVector3 localDirection = Vec3TransformNormal(direction, inverse);
    // Written as i + 2 so that an empty or short list does not wrap below zero, and an incomplete
    // last triple is left out: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const std::size_t a = indices[i];
        const std::size_t b = indices[i + 1];
        const std::size_t c = indices[i + 2];
        // A triangle that names a position beyond the list is skipped, and the remaining ones are
        // still tested.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        if (RayMeetsTriangle(positions[a], positions[b], positions[c], localOrigin, localDirection))
            return true;
    }
    return false;
}

float CAssetMeshObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    CGraphics* graphics = m_MeshType != nullptr ? m_MeshType->GetGraphics() : nullptr;
    const CCamera* camera = graphics != nullptr ? graphics->GetCurrentCamera() : nullptr;
    // This also covers a missing type, because graphics and then camera are null in that case; the
    // code below relies on it when it uses the type.
    if (camera == nullptr)
        return -1.0f;
    SVector3 origin;
    SVector3 direction;
    MakeScreenRay(*camera, screenX, screenY, origin, direction);
    // Where collision indices exist they decide alone: a ray that misses the triangles but crosses
    // the box is a miss.
    if (m_MeshType->GetCollisionIndices().size() > 1)
        return HitsTriangles(origin, direction) ? 1.0f : -1.0f;
    SVector3 minimum;
    SVector3 maximum;
    GetWorldBox(minimum, maximum);
    // The direction has unit length, so the box test reaches 1000 world units from the camera; the
    // triangle test has no such limit.
    return RayMeetsBox(minimum, maximum, origin, direction, 0.0f, 1000.0f) ? 1.0f : -1.0f;
}
