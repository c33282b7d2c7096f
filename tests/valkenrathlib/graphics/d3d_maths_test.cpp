/*
 * Pins down the conventions of the matrix, plane, ray, bounds and curve functions with small
 * inputs whose results can be worked out by hand. Matrices are left-handed and act on row vectors,
 * so a product applies its left factor first and translations sit in the fourth row. Several tests
 * build on that order, joining view and projection or scale and translation into one matrix.
 * Degenerate input, such as a singular matrix, collinear points or an empty point list, has a
 * fixed outcome too.
 */
#include "graphics/device/curve_maths.h"
#include "graphics/device/d3d_maths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The tolerance is absolute and applies to each element, and a failure names its row and column.
void ExpectMatrixNear(const SMatrix& got, const SMatrix& want, float tolerance = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(got.m[i][j], want.m[i][j], tolerance) << i << "," << j;
}
} // namespace

TEST(D3dMaths, LookAtMovesTheEyeToTheOriginLookingDownZ)
{
    // Eye at (0, 0, -5) looking at the origin: the view only translates by +5 in z.
    const SMatrix view = MatrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
    ExpectMatrixNear(view, MatrixTranslation(0, 0, 5));
    // Eye at (10, 0, 0) looking at the origin: world -x is straight ahead.
    const SMatrix side = MatrixLookAtLH({10, 0, 0}, {0, 0, 0}, {0, 1, 0});
    // The origin lies 10 units in front of the eye, so it lands on the view's z axis at 10 with no
    // sideways part.
    const SVector3 ahead = Vec3TransformCoord({0, 0, 0}, side);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-5f);
    const SVector3 right = Vec3TransformCoord({0, 0, 1}, side);
    EXPECT_NEAR(right.x, 1.0f, 1e-5f) << "left-handed: +z is to the right when looking down -x";
}

TEST(D3dMaths, PerspectiveMapsNearToZeroAndFarToOne)
{
    const float fov = 3.14159265f / 2.0f;
    const SMatrix projection = MatrixPerspectiveFovLH(fov, 2.0f, 1.0f, 101.0f);
    // With a 90 degree field of view the y scale is 1 / tan(45 degrees) = 1, and the aspect ratio
    // of 2 halves it for x. Depth uses 101 / (101 - 1) = 1.01, and the same factor times the near
    // distance of 1, negated, as offset.
    EXPECT_NEAR(projection.m[0][0], 0.5f, 1e-5f);
    EXPECT_NEAR(projection.m[1][1], 1.0f, 1e-5f);
    EXPECT_NEAR(projection.m[2][2], 1.01f, 1e-5f);
    EXPECT_NEAR(projection.m[3][2], -1.01f, 1e-5f);
    // This element copies the view depth into w, and the transform divides by it. For z = 101 that
    // gives (101 * 1.01 - 1.01) / 101 = 1.
    EXPECT_EQ(projection.m[2][3], 1.0f);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 1}, projection).z, 0.0f, 1e-5f);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 101}, projection).z, 1.0f, 1e-5f);
    // A point on the upper edge of the view at distance 10.
    EXPECT_NEAR(Vec3TransformCoord({0, 10, 10}, projection).y, 1.0f, 1e-5f);
}

TEST(D3dMaths, InverseUndoesAMatrixAndASingularOneFailsWithoutTouchingTheResult)
{
    const SMatrix m = MatrixMultiply(MatrixMultiply(MatrixScaling(2, 3, 4), MatrixRotationY(0.7f)),
                                     MatrixTranslation(5, -6, 7));
    SMatrix inverse;
    float determinant = 0.0f;
    ASSERT_TRUE(MatrixInverse(m, inverse, &determinant));
    // Only the scaling changes volume, 2 * 3 * 4 = 24; rotation and translation both have
    // determinant 1.
    EXPECT_NEAR(determinant, 24.0f, 1e-3f);
    ExpectMatrixNear(MatrixMultiply(m, inverse), SMatrix::Identity());

    // A zero scale in y flattens space, so the determinant is 0 and no inverse exists.
    SMatrix singular = MatrixScaling(1, 0, 1);
    SMatrix untouched = MatrixTranslation(1, 2, 3);
    EXPECT_FALSE(MatrixInverse(singular, untouched, &determinant));
    // On failure the output matrix keeps its old contents, but the determinant is still written.
    // Callers may therefore pass a matrix they want to keep when the inversion fails.
    EXPECT_EQ(untouched, MatrixTranslation(1, 2, 3));
    EXPECT_EQ(determinant, 0.0f);
    SMatrix nan = SMatrix::Identity();
    // NaN does not compare equal to zero, so a check for a zero determinant alone would let this
    // matrix through.
    nan.m[0][0] = std::nanf("");
    EXPECT_FALSE(MatrixInverse(nan, untouched));
}

TEST(D3dMaths, RotationsFollowRowVectors)
{
    // Row vectors: x rotated a quarter turn about z becomes y.
    const SVector3 turned = Vec3TransformNormal({1, 0, 0}, MatrixRotationZ(3.14159265f / 2));
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    ExpectMatrixNear(MatrixRotationAxis({0, 1, 0}, 0.3f), MatrixRotationY(0.3f));
    ExpectMatrixNear(MatrixRotationYawPitchRoll(0.3f, 0, 0), MatrixRotationY(0.3f));
    // A product applies the left matrix first.
    const SVector3 moved = Vec3TransformCoord({1, 0, 0}, MatrixMultiply(MatrixScaling(2, 2, 2), MatrixTranslation(1, 0, 0)));
    // Scaling first gives 1 * 2 + 1 = 3; the other order would give (1 + 1) * 2 = 4.
    EXPECT_NEAR(moved.x, 3.0f, 1e-6f);
}

TEST(D3dMaths, PlaneFromPointsAndDegenerateTriangles)
{
    // The order of the points sets the side the normal faces: the edges (0, 0, 1) and (1, 0, 0)
    // have the cross product (0, 1, 0). The height of 2 then makes d = -2.
    const SPlane plane = PlaneFromPoints({0, 2, 0}, {0, 2, 1}, {1, 2, 0});
    EXPECT_NEAR(plane.a, 0.0f, 1e-6f);
    EXPECT_NEAR(plane.b, 1.0f, 1e-6f);
    EXPECT_NEAR(plane.c, 0.0f, 1e-6f);
    EXPECT_NEAR(plane.d, -2.0f, 1e-6f);
    // The result is the signed distance from the plane: 7 - 2 = 5.
    EXPECT_NEAR(PlaneDotCoord(plane, {5, 7, 5}), 5.0f, 1e-6f);
    // Points on one line span no plane. The normal comes out as zero instead of NaN from dividing
    // by its length.
    const SPlane flat = PlaneFromPoints({1, 1, 1}, {2, 2, 2}, {3, 3, 3});
    EXPECT_EQ(flat.a, 0.0f);
    EXPECT_EQ(flat.b, 0.0f);
    EXPECT_EQ(flat.c, 0.0f);
}

TEST(D3dMaths, RayAgainstTriangle)
{
    const SVector3 a{0, 0, 5};
    const SVector3 b{4, 0, 5};
    const SVector3 c{0, 4, 5};
    float u = 0, v = 0, distance = 0;
    ASSERT_TRUE(IntersectTriangle(a, b, c, {1, 1, 0}, {0, 0, 1}, u, v, distance));
    // The ray meets the plane z = 5 at (1, 1). That is a quarter of the way along each leg of
    // length 4, u towards b and v towards c.
    EXPECT_NEAR(u, 0.25f, 1e-6f);
    EXPECT_NEAR(v, 0.25f, 1e-6f);
    EXPECT_NEAR(distance, 5.0f, 1e-6f);
    // Here u and v would both be 0.75; their sum of 1.5 exceeds 1, so the point is past the long
    // side.
    EXPECT_FALSE(IntersectTriangle(a, b, c, {3, 3, 0}, {0, 0, 1}, u, v, distance)) << "outside the hypotenuse";
    EXPECT_FALSE(IntersectTriangle(a, b, c, {1, 1, 0}, {0, 0, -1}, u, v, distance)) << "behind the origin";
    EXPECT_FALSE(IntersectTriangle(a, b, c, {1, 1, 0}, {1, 0, 0}, u, v, distance)) << "parallel";
}

TEST(D3dMaths, RayAgainstBox)
{
    const SVector3 low{-1, -1, -1};
    const SVector3 high{1, 1, 1};
    EXPECT_TRUE(BoxBoundProbe(low, high, {-5, 0, 0}, {1, 0, 0}));
    EXPECT_TRUE(BoxBoundProbe(low, high, {0, 0, 0}, {0, 1, 0})) << "from inside";
    EXPECT_FALSE(BoxBoundProbe(low, high, {-5, 0, 0}, {-1, 0, 0})) << "pointing away";
    EXPECT_FALSE(BoxBoundProbe(low, high, {-5, 2, 0}, {1, 0, 0})) << "parallel and outside";
    // The diagonal enters exactly at the edge x = -1, y = -1, and touching counts as a hit.
    EXPECT_TRUE(BoxBoundProbe(low, high, {-5, -5, 0}, {1, 1, 0}));
    // This ray follows y = x - 2.5, so at x = 1 it has only climbed to -1.5 and leaves the box's x
    // range before reaching y = -1.
    EXPECT_FALSE(BoxBoundProbe(low, high, {-5, -7.5f, 0}, {1, 1, 0})) << "passes below the corner";
}

TEST(D3dMaths, UnprojectReturnsThePointUnderThePixel)
{
    const SMatrix view = MatrixLookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    const SMatrix projection = MatrixPerspectiveFovLH(1.0f, 1.0f, 1.0f, 100.0f);
    const SViewport viewport{0, 0, 200, 200, 0.0f, 1.0f};
    const SVector3 world{2, -3, 4};
    const SVector3 clip = Vec3TransformCoord(world, MatrixMultiply(view, projection));
    // Clip space from -1 to 1 is spread over 200 pixels, hence the factor 100, with y turned over
    // because pixels count downwards. The depth is passed on as it is, since the viewport's range
    // is 0 to 1.
    const SVector3 screen{(clip.x + 1) * 100, (1 - clip.y) * 100, clip.z};
    const SVector3 projected = Vec3Project(world, viewport, projection, view, SMatrix::Identity());
    EXPECT_NEAR(projected.x, screen.x, 1e-3f);
    EXPECT_NEAR(projected.y, screen.y, 1e-3f);
    EXPECT_NEAR(projected.z, screen.z, 1e-5f);
    // The third screen value must be the projected depth; without it a pixel stands for a whole
    // ray and not one point.
    const SVector3 back = Vec3Unproject(screen, viewport, projection, view, SMatrix::Identity());
    EXPECT_NEAR(back.x, 2.0f, 1e-3f);
    EXPECT_NEAR(back.y, -3.0f, 1e-3f);
    EXPECT_NEAR(back.z, 4.0f, 1e-3f);
}

TEST(D3dMaths, BoundsOfPoints)
{
    const SVector3 points[3] = {{1, 2, 3}, {-1, 5, 0}, {4, -2, 1}};
    SVector3 low, high, centre;
    float radius = 0;
    ASSERT_TRUE(ComputeBoundingBox(points, 3, low, high));
    EXPECT_EQ(low, (SVector3{-1, -2, 0}));
    EXPECT_EQ(high, (SVector3{4, 5, 3}));
    ASSERT_TRUE(ComputeBoundingSphere(points, 3, centre, radius));
    // Only containment is checked, so the sphere may be larger than the smallest possible one.
    for (const SVector3& p : points)
        EXPECT_LE(Vec3Length(p - centre), radius + 1e-5f);
    // With no points there is no box, and the call reports failure.
    EXPECT_FALSE(ComputeBoundingBox(points, 0, low, high));
}

TEST(D3dMaths, CatmullRomRunsThroughTheInnerPointsOfItsFour)
{
    // Only p3 has a z other than 0, so z shows the last weight alone: at s = 0.5 it is -0.0625 * 4
    // = -0.25. The curve dips below zero although no point does.
    const SVector3 p0{0, 0, 0}, p1{1, 0, 0}, p2{2, 1, 0}, p3{3, 1, 4};
    // Worked by hand from the four weights at s = 0.25:
    // -0.0703125, 0.8671875, 0.2265625, -0.0234375.
    const struct { float s; SVector3 want; } cases[] = {
        {0.0f, {1, 0, 0}}, {1.0f, {2, 1, 0}}, {0.5f, {1.5f, 0.5f, -0.25f}}, {0.25f, {1.25f, 0.203125f, -0.09375f}}};
    for (const auto& c : cases)
    {
        const SVector3 got = Vec3CatmullRom(p0, p1, p2, p3, c.s);
        EXPECT_NEAR(got.x, c.want.x, 1e-6f) << c.s;
        EXPECT_NEAR(got.y, c.want.y, 1e-6f) << c.s;
        EXPECT_NEAR(got.z, c.want.z, 1e-6f) << c.s;
    }
}
