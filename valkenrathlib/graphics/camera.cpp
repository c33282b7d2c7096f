// Cameras: views, projections, clip planes and frustum planes.
#include "graphics/camera.h"

#include "platform/log.h"

#include <cmath>

namespace
{
// A degenerate setting shows up as infinity or NaN in the matrix, for example after a division by
// a zero aspect. This test keeps such values out of the stored matrices.
bool IsFiniteMatrix(const SMatrix& matrix)
{
    for (const auto& row : matrix.m)
        for (float value : row)
            if (!std::isfinite(value))
                return false;
    return true;
}

// Scales the plane to a unit normal, so that plane tests give true distances, and reverses it. (0,
// 0, 2, -4), positive beyond z = 2, becomes (0, 0, -1, 2), and a point at z = 5 gets -3. A zero
// normal has no direction and is not divided.
SPlane NormalizeAndFlip(float a, float b, float c, float d)
{
    const float length = std::sqrt(a * a + b * b + c * c);
    if (length == 0.0f)
        return {};
    return {-a / length, -b / length, -c / length, -d / length};
}
}

// The zero offset copies the base position and aim into the current ones and builds the first
// view. In a constructor the call reaches this class's Translate, not an override in a derived
// class.
C3dCamera::C3dCamera(float fieldOfView, float aspect, float zNear, float zFar)
    : m_FieldOfView(fieldOfView), m_Aspect(aspect), m_Near(zNear), m_Far(zFar)
{
    SetPerspective();
    Translate({0.0f, 0.0f, 0.0f});
}

// The flag is never cleared, so a camera that stays degenerate from frame to frame writes one
// line, not one per update.
void C3dCamera::ReportDegenerate(const char* what)
{
    if (m_LoggedDegenerate)
        return;
    m_LoggedDegenerate = true;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Camera: the " << what
                                       << " leaves no view; the last good matrices are kept" << std::endl;
}

void C3dCamera::SetPerspective()
{
    const SMatrix projection = MatrixPerspectiveFovLH(m_FieldOfView, m_Aspect, m_Near, m_Far);
    if (!IsFiniteMatrix(projection))
    {
        ReportDegenerate("projection");
        return;
    }
    m_Projection = projection;
}

// Starts from the base values, so it also discards what Zoom or SetYawPitch did to the current
// position and aim.
void C3dCamera::Translate(const SVector3& offset)
{
    m_Position = m_BasePosition + offset;
    m_LookAt = m_BaseLookAt + offset;
    UpdateView();
}

SMatrix C3dCamera::GetViewMatrix() const
{
    return m_View;
}

SMatrix C3dCamera::GetInverseViewMatrix() const
{
    return m_InverseView;
}

SMatrix C3dCamera::GetProjectionMatrix() const
{
    return m_Projection;
}

void C3dCamera::SetProjection(bool orthographic, float width, float height)
{
    // The flag changes even if the matrix is then rejected, for example for a zero width, and the
    // earlier projection stays in use.
    m_Orthographic = orthographic;
    if (!orthographic)
    {
        SetPerspective();
        return;
    }
    const SMatrix projection = MatrixOrthoRH(width, height, 40.0f, -40.0f);
    if (!IsFiniteMatrix(projection))
    {
        ReportDegenerate("projection");
        return;
    }
    m_Projection = projection;
}

// Moves the base too, so later calls to Translate and Zoom start from here. The position is stored
// even when UpdateView rejects it; only the matrices stay behind.
void C3dCamera::SetPosition(const SVector3& position)
{
    m_Position = position;
    m_BasePosition = position;
    UpdateView();
}

void C3dCamera::SetLookAt(const SVector3& point)
{
    m_LookAt = point;
    m_BaseLookAt = point;
    UpdateView();
}

void C3dCamera::SetUp(const SVector3& up)
{
    m_Up = up;
    UpdateView();
}

// The new value reaches the projection with the next SetProjection(false, ...), which builds it
// from the stored fields.
void C3dCamera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    UpdateView();
}

// With base position (5, 0, 5) and base aim at the origin, factor 0.5 puts the eye at (2.5, 0,
// 2.5). The base is untouched, so factors do not multiply over several calls and 1 returns to the
// base position.
void C3dCamera::Zoom(float factor)
{
    m_Position = m_BaseLookAt - (m_BaseLookAt - m_BasePosition) * factor;
    UpdateView();
}

void C3dCamera::SetYawPitch(float yaw, float pitch)
{
    // Taken from the base values, so the angles are absolute and repeated calls do not add up.
    const SVector3 d = m_BaseLookAt - m_BasePosition;
    const SMatrix m = MatrixRotationYawPitchRoll(yaw, pitch, 0.0f);
    // The matrix applied to d as a column: the inverse of the row-vector rotation.
    SVector3 turned;
    turned.x = m.m[0][0] * d.x + m.m[0][1] * d.y + m.m[0][2] * d.z + m.m[0][3];
    turned.y = m.m[1][0] * d.x + m.m[1][1] * d.y + m.m[1][2] * d.z + m.m[1][3];
    turned.z = m.m[2][0] * d.x + m.m[2][1] * d.y + m.m[2][2] * d.z + m.m[2][3];
    m_LookAt = m_Position + turned;
    UpdateView();
}

// The view and its inverse are replaced together or not at all, so a rejected setting cannot leave
// one new and the other old.
void C3dCamera::UpdateView()
{
    const SMatrix view = MatrixLookAtLH(m_Position, m_LookAt, m_Up);
    SMatrix inverse;
    if (!IsFiniteMatrix(view) || !MatrixInverse(view, inverse))
    {
        ReportDegenerate("eye, aim or up direction");
        return;
    }
    m_View = view;
    m_InverseView = inverse;
}

// The setters do not call this, so the stored product is as old as the last call. The getters are
// virtual, so a derived camera's own matrices are used.
void C3dCamera::UpdateViewProjection()
{
    const SMatrix product = MatrixMultiply(GetViewMatrix(), GetProjectionMatrix());
    SMatrix inverse;
    if (!IsFiniteMatrix(product) || !MatrixInverse(product, inverse))
    {
        ReportDegenerate("view and projection");
        return;
    }
    m_ViewProjection = product;
    m_InverseViewProjection = inverse;
}

void C3dCamera::CopyFrom(const C3dCamera& other)
{
    m_Position = other.m_Position;
    m_LookAt = other.m_LookAt;
    m_Up = other.m_Up;
    m_BasePosition = other.m_BasePosition;
    m_BaseLookAt = other.m_BaseLookAt;
    m_FieldOfView = other.m_FieldOfView;
    m_Aspect = other.m_Aspect;
    m_Near = other.m_Near;
    m_Far = other.m_Far;
    m_Orthographic = other.m_Orthographic;
    // Copied, not rebuilt, because the projection may differ from what the fields would give, for
    // instance after SetAspect.
    m_Projection = other.m_Projection;
    m_View = other.m_View;
    SetLocalMatrix(other.GetLocalMatrix());
    SetWorldMatrix(other.GetWorldMatrix());
    // The inverse view is not among the copied fields and is derived here from the copied eye, aim
    // and up direction.
    UpdateView();
}

// With row vectors, clip x, y, z and w are the dot products of a point with the columns of the
// product. Inside means -w <= x <= w, so w + x >= 0 gives the left plane and w - x >= 0 the right
// one. Must be called again after the view or projection changes.
void C3dCamera::UpdateClipPlanes()
{
    const SMatrix product = MatrixMultiply(GetViewMatrix(), GetProjectionMatrix());
    const auto& m = product.m;
    const auto column = [&m](float sign, int other) {
        return std::array<float, 4>{m[0][3] + sign * m[0][other], m[1][3] + sign * m[1][other],
                                    m[2][3] + sign * m[2][other], m[3][3] + sign * m[3][other]};
    };
    const std::array<std::array<float, 4>, 6> planes = {
        column(1.0f, 0),
        column(-1.0f, 0),
        column(-1.0f, 1),
        column(1.0f, 1),
        std::array<float, 4>{m[0][2], m[1][2], m[2][2], m[3][2]},
        column(-1.0f, 2),
    };
    for (std::size_t i = 0; i < planes.size(); ++i)
        m_ClipPlanes[i] = NormalizeAndFlip(planes[i][0], planes[i][1], planes[i][2], planes[i][3]);
}

int C3dCamera::ClassifyBox(const SVector3& minimum, const SVector3& maximum) const
{
    bool intersecting = false;
    for (const SPlane& plane : m_ClipPlanes)
    {
        // The corner with the smallest distance to the plane. If even that one is positive, the
        // whole box is outside.
        const SVector3 nearCorner{plane.a >= 0.0f ? minimum.x : maximum.x, plane.b >= 0.0f ? minimum.y : maximum.y,
                                  plane.c >= 0.0f ? minimum.z : maximum.z};
        const SVector3 farCorner{plane.a >= 0.0f ? maximum.x : minimum.x, plane.b >= 0.0f ? maximum.y : minimum.y,
                                 plane.c >= 0.0f ? maximum.z : minimum.z};
        if (PlaneDotCoord(plane, nearCorner) > 0.0f)
            return BOX_OUTSIDE;
        // Only noted, because a later plane may still put the box outside. For the plane x = 10
        // facing +x, a box from 8 to 12 gives -2 and 2 and intersects, while one from 11 to 12
        // gives 1 and is outside.
        if (PlaneDotCoord(plane, farCorner) >= 0.0f)
            intersecting = true;
    }
    return intersecting ? BOX_INTERSECTING : BOX_INSIDE;
}

CCamera::CCamera(int width, int height) : m_3dCamera(0.7853982f, 1.0f, 0.1f, 1000.0f)
{
    m_Viewport = {0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f};
    UpdateFrustum();
}

CCamera::CCamera(const SVector3& position, const SVector3& lookAt, const SVector3& up, float fieldOfView,
                 float aspect, float zNear, float zFar, std::uint32_t origin, std::uint32_t size)
    : m_3dCamera(fieldOfView, aspect, zNear, zFar)
{
    // A size of 0x02580320 unpacks to width 0x0320 = 800 and height 0x0258 = 600.
    m_Viewport = {origin & 0xFFFFu, origin >> 16, size & 0xFFFFu, size >> 16, 0.0f, 1.0f};
    m_3dCamera.SetLookAt(lookAt);
    m_3dCamera.SetPosition(position);
    m_3dCamera.SetUp(up);
    UpdateFrustum();
}

// Nothing here calls this when the 3-D part is changed through Get3dCamera, so the caller has to
// do so after moving it.
void CCamera::UpdateFrustum()
{
    // The camera keeps non-singular matrices; should the product still be
    // singular, the planes stay as they were.
    MakeFrustumPlanes(MatrixMultiply(m_3dCamera.GetViewMatrix(), m_3dCamera.GetProjectionMatrix()),
                      m_FrustumPlanes);
}

bool CCamera::MakeFrustumPlanes(const SMatrix& viewProjection, std::array<SPlane, 6>& planes)
{
    SMatrix inverse;
    if (!MatrixInverse(viewProjection, inverse))
        return false;
    static constexpr SVector3 CLIP_CORNERS[8] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0},
                                                 {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    SVector3 c[8];
    // Takes the corners of the clip volume back into world space. In the index, bit 0 selects x,
    // bit 1 y and bit 2 depth, so c[5] is right, bottom, far.
    for (int i = 0; i < 8; ++i)
        c[i] = Vec3TransformCoord(CLIP_CORNERS[i], inverse);
    // The order of the three points sets the side each normal faces. Swapping two of them would
    // turn that plane's inside into its outside.
    planes = {PlaneFromPoints(c[0], c[1], c[2]), PlaneFromPoints(c[6], c[7], c[5]),
              PlaneFromPoints(c[2], c[6], c[4]), PlaneFromPoints(c[7], c[3], c[5]),
              PlaneFromPoints(c[2], c[3], c[6]), PlaneFromPoints(c[1], c[0], c[4])};
    return true;
}
