/*
 * Checks the matrices, clip planes and frustum of the cameras against values worked out by hand or
 * by the matrix functions. Setters rebuild the view or projection, while the view-projection
 * matrix waits for UpdateViewProjection. Two sets of planes are tested with opposite signs: the
 * clip planes of C3dCamera point outwards, the frustum planes of CCamera inwards.
 */
#include "graphics/camera.h"
#include "platform/log.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A product with a computed inverse carries rounding errors, so it is compared within a tolerance
// and not for equality.
void ExpectCameraMatrixNear(const SMatrix& a, const SMatrix& b, float tolerance = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << r << "," << c;
}

bool AllCameraValuesFinite(const SMatrix& m)
{
    for (const auto& row : m.m)
        for (float value : row)
            if (!std::isfinite(value))
                return false;
    return true;
}

// The last two arguments pack two 16-bit values each, the low half first: x 10 and y 20, then
// width 640 and height 480. The field of view is 45 degrees, with near and far planes at 1 and
// 100.
CCamera MakeCamera(const SVector3& position, const SVector3& lookAt)
{
    return CCamera(position, lookAt, {0.0f, 1.0f, 0.0f}, 0.7853982f, 4.0f / 3.0f, 1.0f, 100.0f,
                   (20u << 16) | 10u, (480u << 16) | 640u);
}

TEST(Camera, LookAtCameraAndItsInverse)
{
    const CCamera camera = MakeCamera({0.0f, 10.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    const C3dCamera& part = camera.Get3dCamera();
    EXPECT_EQ(part.GetViewMatrix(),
              MatrixLookAtLH({0.0f, 10.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}));
    ExpectCameraMatrixNear(MatrixMultiply(part.GetInverseViewMatrix(), part.GetViewMatrix()), SMatrix::Identity());
    EXPECT_EQ(camera.GetViewport(), (SViewport{10, 20, 640, 480, 0.0f, 1.0f}));
    EXPECT_TRUE(camera.IsPickingAllowed());
    EXPECT_FALSE(camera.GetPickMode());
}

TEST(Camera, PlacingTheEyeDoesNotAccumulate)
{
    C3dCamera camera(0.7853982f, 1.0f, 0.1f, 1000.0f);
    EXPECT_EQ(camera.GetPositionVector(), (SVector3{5.0f, 0.0f, 5.0f}));
    camera.Translate({1.0f, 0.0f, 0.0f});
    camera.Translate({1.0f, 0.0f, 0.0f});
    // Two equal moves leave the eye at 6 and not at 7, because each starts from the base position.
    // The point looked at moves along.
    EXPECT_EQ(camera.GetPositionVector(), (SVector3{6.0f, 0.0f, 5.0f}));
    EXPECT_EQ(camera.GetLookAt(), (SVector3{1.0f, 0.0f, 0.0f}));

    // Zoom scales the base offset from the point looked at, here (5, 0, 5) from the origin. Had
    // factor 0 been applied to the current eye, the later factors could not bring it back.
    const struct
    {
        float factor;
        SVector3 eye;
    } zooms[] = {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {5.0f, 0.0f, 5.0f}}, {2.0f, {10.0f, 0.0f, 10.0f}}};
    for (const auto& zoom : zooms)
    {
        camera.Zoom(zoom.factor);
        EXPECT_EQ(camera.GetPositionVector(), zoom.eye) << zoom.factor;
    }

    // Yaw and pitch of 0 aim along the base direction from where the eye is.
    camera.SetPosition({0.0f, 3.0f, 0.0f});
    camera.SetLookAt({0.0f, 3.0f, 4.0f});
    // Halving the offset of 4 puts the eye at (0, 3, 2). Yaw and pitch of 0 then aim along z at
    // the base distance of 4, which gives z = 6.
    camera.Zoom(0.5f);
    camera.SetYawPitch(0.0f, 0.0f);
    EXPECT_EQ(camera.GetLookAt(), (SVector3{0.0f, 3.0f, 6.0f}));
}

TEST(Camera, AspectAloneKeepsTheProjection)
{
    C3dCamera camera(0.7853982f, 1.0f, 0.1f, 1000.0f);
    const SMatrix before = camera.GetProjectionMatrix();
    // SetAspect just stores the value. The projection changes when SetProjection builds it, and
    // its perspective form makes no use of the two zeros.
    camera.SetAspect(2.0f);
    EXPECT_EQ(camera.GetProjectionMatrix(), before);
    camera.SetProjection(false, 0.0f, 0.0f);
    EXPECT_EQ(camera.GetProjectionMatrix(), MatrixPerspectiveFovLH(0.7853982f, 2.0f, 0.1f, 1000.0f));
    camera.SetProjection(true, 200.0f, 100.0f);
    EXPECT_TRUE(camera.IsOrthographic());
    // 2 / 200 for the width. The depth term is one over a range of 80, so the orthographic form
    // does not use the 0.1 and 1000 given above.
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix().m[0][0], 0.01f);
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix().m[2][2], 1.0f / 80.0f);
}

// A camera whose view and projection are both the identity.
class CIdentityCamera : public C3dCamera
{
public:
    // UpdateClipPlanes has to read the matrices through the virtual getters for these overrides to
    // take effect; the constructor's values do not matter to the planes.
    CIdentityCamera() : C3dCamera(0.7853982f, 1.0f, 0.1f, 1000.0f) {}
    SMatrix GetViewMatrix() const override { return SMatrix::Identity(); }
    SMatrix GetProjectionMatrix() const override { return SMatrix::Identity(); }
};

TEST(Camera, ClipPlanesOfIdentityMatricesAndBoxes)
{
    CIdentityCamera camera;
    camera.UpdateClipPlanes();
    const auto& planes = camera.GetClipPlanes();
    // Near: z >= 0 inside, so the outward plane is -z.
    EXPECT_FLOAT_EQ(planes[4].c, -1.0f);
    EXPECT_FLOAT_EQ(planes[5].c, 1.0f);
    EXPECT_FLOAT_EQ(planes[5].d, -1.0f);

    // Identity matrices leave a volume from -1 to 1 in x and y and from 0 to 1 in z. The boxes lie
    // within it, beyond z = 1, and across z = 0.
    const struct
    {
        SVector3 minimum;
        SVector3 maximum;
        int result;
    } boxes[] = {
        {{-0.5f, -0.5f, 0.2f}, {0.5f, 0.5f, 0.8f}, C3dCamera::BOX_INSIDE},
        {{-0.5f, -0.5f, 1.5f}, {0.5f, 0.5f, 2.0f}, C3dCamera::BOX_OUTSIDE},
        {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, C3dCamera::BOX_INTERSECTING},
    };
    for (const auto& box : boxes)
        EXPECT_EQ(camera.ClassifyBox(box.minimum, box.maximum), box.result) << box.minimum.z;
}

TEST(Camera, FrustumOfIdentityMatrices)
{
    std::array<SPlane, 6> planes{};
    ASSERT_TRUE(CCamera::MakeFrustumPlanes(SMatrix::Identity(), planes));
    // Near comes first here, while the clip planes above keep it at index 4. A point inside has a
    // positive distance to each plane: z = 0.5 gives 0.5 for both near and far.
    const SPlane& nearPlane = planes[0];
    const SPlane& farPlane = planes[1];
    EXPECT_FLOAT_EQ(nearPlane.c, 1.0f);
    EXPECT_FLOAT_EQ(nearPlane.d, 0.0f);
    EXPECT_FLOAT_EQ(farPlane.c, -1.0f);
    EXPECT_FLOAT_EQ(farPlane.d, 1.0f);
    for (const SPlane& plane : planes)
        EXPECT_GT(PlaneDotCoord(plane, {0.0f, 0.0f, 0.5f}), 0.0f);

    // A real camera: a point ahead of it is inside, one behind it is not.
    const CCamera camera = MakeCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    for (const SPlane& plane : camera.GetFrustumPlanes())
    {
        EXPECT_GT(PlaneDotCoord(plane, {0.0f, 0.0f, 0.0f}), 0.0f);
    }
    EXPECT_LT(PlaneDotCoord(camera.GetFrustumPlanes()[0], {0.0f, 0.0f, -20.0f}), 0.0f);
}

TEST(Camera, CopyFromLeavesTheViewProjectionForLater)
{
    CCamera source = MakeCamera({3.0f, 4.0f, -5.0f}, {1.0f, 0.0f, 0.0f});
    C3dCamera copy(0.5f, 1.0f, 0.5f, 50.0f);
    // Gives the copy a product of its own first, so that the later comparison can tell a kept
    // matrix from a copied one.
    copy.UpdateViewProjection();
    const SMatrix before = copy.GetViewProjectionMatrix();
    copy.CopyFrom(source.Get3dCamera());
    EXPECT_EQ(copy.GetViewMatrix(), source.Get3dCamera().GetViewMatrix());
    EXPECT_EQ(copy.GetProjectionMatrix(), source.Get3dCamera().GetProjectionMatrix());
    EXPECT_EQ(copy.GetViewProjectionMatrix(), before);
    copy.UpdateViewProjection();
    EXPECT_EQ(copy.GetViewProjectionMatrix(),
              MatrixMultiply(source.Get3dCamera().GetViewMatrix(), source.Get3dCamera().GetProjectionMatrix()));
}

TEST(Camera, DegenerateSettingsKeepTheLastGoodMatricesAndLogOnce)
{
    std::vector<SLoggedLine> log;
    SetLogger(new CRecordingLogger(&log));
    CCamera camera = MakeCamera({0.0f, 10.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    C3dCamera& part = camera.Get3dCamera();
    // Taken while the settings are still good; the rejected ones below must leave exactly these
    // two in place.
    const SMatrix view = part.GetViewMatrix();
    const SMatrix projection = part.GetProjectionMatrix();

    // A zero-length view direction and an up vector parallel to the view would both put a division
    // by zero into the view matrix, as the zero aspect would into the projection.
    part.SetPosition({0.0f, 0.0f, 0.0f});            // the eye on the point looked at
    part.SetPosition({0.0f, 10.0f, 0.0f});           // up along the view
    part.SetAspect(0.0f);
    part.SetProjection(false, 0.0f, 0.0f);           // zero aspect
    part.UpdateViewProjection();
    camera.UpdateFrustum();
    EXPECT_EQ(part.GetViewMatrix(), view);
    EXPECT_EQ(part.GetProjectionMatrix(), projection);
    EXPECT_TRUE(AllCameraValuesFinite(part.GetInverseViewMatrix()));
    EXPECT_TRUE(AllCameraValuesFinite(part.GetViewProjectionMatrix()));
    EXPECT_TRUE(AllCameraValuesFinite(part.GetInverseViewProjectionMatrix()));
    for (const SPlane& plane : camera.GetFrustumPlanes())
        EXPECT_TRUE(std::isfinite(plane.a) && std::isfinite(plane.b) && std::isfinite(plane.c) &&
                    std::isfinite(plane.d));
    EXPECT_TRUE(part.WasDegenerate());
    // Three settings were rejected in a row, yet the camera logs once.
    EXPECT_EQ(log.size(), 1u);
    ResetLogging();

    // A new camera has no earlier projection to fall back on, so the constructor itself must end
    // with finite values.
    C3dCamera zeroAspect(0.7853982f, 0.0f, 0.1f, 100.0f);
    EXPECT_TRUE(AllCameraValuesFinite(zeroAspect.GetProjectionMatrix()));
}
}
