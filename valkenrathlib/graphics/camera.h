#pragma once
// Cameras. C3dCamera is the 3-D part: the eye, the point looked at and the up
// direction, the projection, the view and derived matrices and six clip
// planes from their product. CCamera is what the graphics object draws
// through: a viewport, a C3dCamera, the picking flags and six frustum planes
// from the corners of the view volume. A camera whose eye, aim, up or aspect
// leave no view (eye on the point looked at, up along the view, zero aspect)
// keeps its last good matrices and says so once in the log.

#include "graphics/3d_object.h"

#include <array>
#include <memory>
#include <vector>

class C3dCamera : public C3dObject
{
public:
    // Eye (5, 0, 5) looking at the origin with y up, perspective projection.
    C3dCamera(float fieldOfView, float aspect, float zNear, float zFar);

    // Places the camera at its base position and aim moved by the offset:
    // calls do not add up.
    void Translate(const SVector3& offset) override;

    virtual SMatrix GetViewMatrix() const;
    virtual SMatrix GetInverseViewMatrix() const;
    virtual SMatrix GetProjectionMatrix() const;
    // Orthographic: width x height, right-handed, near 40 and far -40.
    // Otherwise the perspective of the camera's field of view, aspect, near and far.
    virtual void SetProjection(bool orthographic, float width, float height);
    using C3dObject::SetPosition;
    // Position and base position; the view follows.
    virtual void SetPosition(const SVector3& position);
    // Look-at point and base look-at point; the view follows.
    virtual void SetLookAt(const SVector3& point);
    virtual void SetUp(const SVector3& up);
    // The projection is not rebuilt.
    virtual void SetAspect(float aspect);
    // The eye at base look-at point - f x (base look-at point - base position).
    virtual void Zoom(float factor);
    // Turns the base direction of view by yaw and pitch and aims along it
    // from the current position.
    virtual void SetYawPitch(float yaw, float pitch);

    void UpdateView();
    void UpdateViewProjection();
    // Everything but the view-projection pair and the clip planes.
    void CopyFrom(const C3dCamera& other);
    void UpdateClipPlanes();
    enum EBoxClass
    {
        BOX_INSIDE = 0,
        BOX_OUTSIDE = 1,
        BOX_INTERSECTING = 2,
    };
    // Against the clip planes.
    int ClassifyBox(const SVector3& minimum, const SVector3& maximum) const;

    const SVector3& GetPositionVector() const { return m_Position; }
    const SVector3& GetLookAt() const { return m_LookAt; }
    const SVector3& GetUp() const { return m_Up; }
    const SVector3& GetBasePosition() const { return m_BasePosition; }
    const SVector3& GetBaseLookAt() const { return m_BaseLookAt; }
    float GetFieldOfView() const { return m_FieldOfView; }
    float GetAspect() const { return m_Aspect; }
    float GetNear() const { return m_Near; }
    float GetFar() const { return m_Far; }
    bool IsOrthographic() const { return m_Orthographic; }
    const SMatrix& GetViewProjectionMatrix() const { return m_ViewProjection; }
    const SMatrix& GetInverseViewProjectionMatrix() const { return m_InverseViewProjection; }
    // Left, right, top, bottom, near, far; inside has distance <= 0 to each.
    const std::array<SPlane, 6>& GetClipPlanes() const { return m_ClipPlanes; }
    // Whether the camera ever met a setting that leaves no view.
    bool WasDegenerate() const { return m_LoggedDegenerate; }

private:
    void SetPerspective();
    void ReportDegenerate(const char* what);

    SVector3 m_Position{5.0f, 0.0f, 5.0f};
    SVector3 m_LookAt;
    SVector3 m_Up{0.0f, 1.0f, 0.0f};
    SVector3 m_BasePosition{5.0f, 0.0f, 5.0f};
    SVector3 m_BaseLookAt;
    float m_FieldOfView;
    float m_Aspect;
    float m_Near;
    float m_Far;
    bool m_Orthographic = false;
    SMatrix m_Projection;
    SMatrix m_ViewProjection;
    SMatrix m_View;
    SMatrix m_InverseView;
    SMatrix m_InverseViewProjection;
    std::array<SPlane, 6> m_ClipPlanes{};
    bool m_LoggedDegenerate = false;
};

class CCamera
{
public:
    // The graphics object's camera for its 2-D passes: field of view pi / 4,
    // aspect 1, near 0.1, far 1000, the viewport of the screen.
    CCamera(int width, int height);
    // Origin and size each hold x (width) in the low and y (height) in the
    // high 16 bits.
    CCamera(const SVector3& position, const SVector3& lookAt, const SVector3& up, float fieldOfView, float aspect,
            float zNear, float zFar, std::uint32_t origin, std::uint32_t size);
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // The six frustum planes from the 3-D part's view and projection.
    void UpdateFrustum();
    // The planes of the volume that the view x projection matrix maps onto
    // the clip volume; false, planes untouched, for a singular matrix.
    static bool MakeFrustumPlanes(const SMatrix& viewProjection, std::array<SPlane, 6>& planes);

    const SViewport& GetViewport() const { return m_Viewport; }
    void SetViewport(const SViewport& viewport) { m_Viewport = viewport; }
    bool IsPickingAllowed() const { return m_PickingAllowed; }
    void SetPickingAllowed(bool allowed) { m_PickingAllowed = allowed; }
    bool GetPickMode() const { return m_PickMode; }
    void SetPickMode(bool mode) { m_PickMode = mode; }
    C3dCamera& Get3dCamera() { return m_3dCamera; }
    const C3dCamera& Get3dCamera() const { return m_3dCamera; }
    // Entries the modes hang on the camera; freed with it.
    std::vector<std::shared_ptr<void>>& GetAuxiliaryList() { return m_AuxiliaryList; }
    // Near, far, left, right, top, bottom; inside has a positive distance to each.
    const std::array<SPlane, 6>& GetFrustumPlanes() const { return m_FrustumPlanes; }

private:
    SViewport m_Viewport;
    bool m_PickingAllowed = true;
    C3dCamera m_3dCamera;
    bool m_PickMode = false;
    std::vector<std::shared_ptr<void>> m_AuxiliaryList;
    std::array<SPlane, 6> m_FrustumPlanes{};
};
