#pragma once
// CAssetMeshObject: one object of an asset mesh type (CQvxMeshType) on the
// map. It may carry an animation instance of the type's skeleton and owns
// the 3-D objects attached to it; it queues itself (after its children) in
// its type's batch of a pass instead of drawing, answers visibility by its
// box against the camera's side planes, and is picked by the type's
// collision triangles or, without them, by its box.

#include "graphics/3d_object.h"

#include <vector>

class CAnimationInstance;
class CQvxMeshType;

class CAssetMeshObject : public C3dVisibleObject
{
public:
    explicit CAssetMeshObject(CQvxMeshType* type);
    // Deletes the attached objects through the graphics object (each from its
    // container) and gives back the animation instance.
    ~CAssetMeshObject() override;

    // Shows or hides the attached objects too.
    void Show() override;
    void Hide() override;
    // Passed on to the animation instance (which animates only in view) and
    // to the attached objects.
    void SetInView(bool inView) override;
    bool IsInFrustum(const CCamera& camera) const override;
    // The attached objects first, then this one, into the batch of the pass.
    void QueueForPass(int pass);
    bool QueueForBatch() override;
    // Queues for pass 0: the type draws the batch after the scene's walk.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // 1.0 on a hit, -1.0 otherwise (also without a current camera).
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;

    // The object is owned from now on.
    void AttachChild(C3dObject* child);
    const std::vector<C3dObject*>& GetChildren() const { return m_Children; }
    CQvxMeshType* GetMeshType() const { return m_MeshType; }
    CAnimationInstance* GetAnimationInstance() const { return m_Instance; }
    // The type's box times the scales, moved to the object's position.
    void GetWorldBox(SVector3& minimum, SVector3& maximum) const;
    // The ray through the screen point of the camera: origin and unit direction.
    static void MakeScreenRay(const CCamera& camera, float screenX, float screenY, SVector3& origin,
                              SVector3& direction);
    // Whether the world ray meets one of the type's collision triangles.
    bool HitsTriangles(const SVector3& origin, const SVector3& direction) const;

private:
    CQvxMeshType* m_MeshType;
    CAnimationInstance* m_Instance = nullptr;
    std::vector<C3dObject*> m_Children;
    bool m_InViewFlag = true;
};

// Whether the box lies outside one of the planes (outward normals): the
// corner nearest to the inside is tested against each.
bool IsBoxOutsidePlanes(const SVector3& minimum, const SVector3& maximum, const SPlane* planes, int count);
// The slab test of the ray origin + t * direction, t from near to far, against
// the box.
bool RayMeetsBox(const SVector3& minimum, const SVector3& maximum, const SVector3& origin, const SVector3& direction,
                 float nearT, float farT);
// The triangle test: determinant outside +-0.0001, u in [0, 1], v >= 0,
// u + v <= 1, and the point in front of the origin.
bool RayMeetsTriangle(const SVector3& v0, const SVector3& v1, const SVector3& v2, const SVector3& origin,
                      const SVector3& direction);
