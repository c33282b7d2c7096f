#pragma once
// The collision object of a province: the root of the map objects placed in
// the province, holder of its in-view flag, with a ray test and a frustum
// test. Land provinces have a CProvinceObject, sea provinces a
// CProvinceWaterObject. Nothing gives a land object a collision mesh, so its
// ray test finds nothing: the map is picked through the province image.

#include "graphics/3d_object.h"

class CCamera;
class CGraphics;

class CProvinceCollisionObject : public C3dVisibleObject
{
public:
    CProvinceCollisionObject(CGraphics* graphics, int x, int z, int index);

    // The distance along the ray (the direction given in the space of the
    // matrix) to the province's shape, -1 when it is not hit.
    virtual float IntersectRay(const SMatrix& space, const SVector3& direction) const;
    virtual void DrawPickShape() = 0;
    virtual bool IsLandProvince() const = 0;

    // An object that may never come into view (a province without pixels)
    // keeps its in-view flag cleared.
    void SetInView(bool inView) override;
    void SetNeverInView(bool never) { m_NeverInView = never; }
    // Whether map objects are placed in the province (their tree is walked
    // even while the province is out of view).
    bool HasPlacedObjects() const { return m_HasPlacedObjects; }
    void SetHasPlacedObjects(bool placed) { m_HasPlacedObjects = placed; }

    int GetX() const { return m_X; }
    int GetZ() const { return m_Z; }
    int GetIndex() const { return m_Index; }

protected:
    CGraphics* m_pGraphics;
    int m_X;
    int m_Z;
    int m_Index;
    bool m_NeverInView = false;
    bool m_HasPlacedObjects = false;
};

class CProvinceObject : public CProvinceCollisionObject
{
public:
    CProvinceObject(int x, int z, CGraphics* graphics, int index);
    ~CProvinceObject() override;

    // -1 out of view; else the collision mesh decides, and there is none.
    float IntersectRay(const SMatrix& space, const SVector3& direction) const override;
    // Whether the bounding sphere lies inside the camera's frustum.
    bool IsInFrustum(const CCamera& camera) const override;
    // The frustum test, kept as the in-view flag.
    bool UpdateInView(const CCamera& camera);
    void DrawPickShape() override {}
    bool IsLandProvince() const override { return true; }

    static int GetLiveCount() { return s_LiveCount; }

private:
    static int s_LiveCount;
};

class CProvinceWaterObject : public CProvinceCollisionObject
{
public:
    // Sea objects float a little over the map plane.
    static constexpr float HEIGHT = 0.3f;

    CProvinceWaterObject(int x, int z, CGraphics* graphics, int index);
    ~CProvinceWaterObject() override;

    // The in-view flag as it is: sea objects take no frustum test.
    bool IsInFrustum(const CCamera& camera) const override;
    // Lets the type draw its square, when it has one.
    void DrawPickShape() override;
    bool IsLandProvince() const override { return false; }

    static int GetLiveCount() { return s_LiveCount; }

private:
    static int s_LiveCount;
};
