#pragma once
// The matrix and vector maths of the graphics layer, in the form the drawing
// code is written against: row vectors, row-major 4 x 4 matrices, a product
// A * B applying A first, left-handed views and projections with depth 0 to 1.
// No GL here.

#include <cstdint>

struct SVector2
{
    float x = 0.0f;
    float y = 0.0f;
};

struct SVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    SVector3 operator+(const SVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    SVector3 operator-(const SVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    SVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const SVector3&) const = default;
};

struct SVector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct SQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// ax + by + cz + d = 0.
struct SPlane
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

struct SMatrix
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static SMatrix Identity() { return SMatrix(); }
    bool operator==(const SMatrix&) const = default;
};

// A viewport in pixels with its depth range.
struct SViewport
{
    std::uint32_t m_X = 0;
    std::uint32_t m_Y = 0;
    std::uint32_t m_Width = 0;
    std::uint32_t m_Height = 0;
    float m_MinZ = 0.0f;
    float m_MaxZ = 1.0f;
    bool operator==(const SViewport&) const = default;
};

float Vec3Dot(const SVector3& a, const SVector3& b);
SVector3 Vec3Cross(const SVector3& a, const SVector3& b);
float Vec3Length(const SVector3& v);
// The zero vector stays zero.
SVector3 Vec3Normalize(const SVector3& v);
// v * m with w = 1, divided by the resulting w (w of 0 leaves the point undivided).
SVector3 Vec3TransformCoord(const SVector3& v, const SMatrix& m);
// v * m with w = 0.
SVector3 Vec3TransformNormal(const SVector3& v, const SMatrix& m);
SVector4 Vec4Transform(const SVector4& v, const SMatrix& m);
// A point of world space onto the screen: x, y in pixels, z the depth 0 to 1.
SVector3 Vec3Project(const SVector3& point, const SViewport& viewport, const SMatrix& projection, const SMatrix& view,
                     const SMatrix& world);
// A point of the screen (x, y in pixels, z depth 0 to 1) back into the space of world.
SVector3 Vec3Unproject(const SVector3& screen, const SViewport& viewport, const SMatrix& projection,
                       const SMatrix& view, const SMatrix& world);

SMatrix MatrixMultiply(const SMatrix& a, const SMatrix& b);
SMatrix MatrixTranspose(const SMatrix& a);
// False, with out untouched, when the matrix is singular (no NaNs ever reach
// the caller); the determinant when asked for.
bool MatrixInverse(const SMatrix& a, SMatrix& out, float* determinant = nullptr);
float MatrixDeterminant(const SMatrix& a);
SMatrix MatrixTranslation(float x, float y, float z);
SMatrix MatrixScaling(float x, float y, float z);
SMatrix MatrixRotationX(float angle);
SMatrix MatrixRotationY(float angle);
SMatrix MatrixRotationZ(float angle);
SMatrix MatrixRotationAxis(const SVector3& axis, float angle);
// Roll about z, then pitch about x, then yaw about y.
SMatrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
SMatrix MatrixRotationQuaternion(const SQuaternion& q);
SMatrix MatrixLookAtLH(const SVector3& eye, const SVector3& at, const SVector3& up);
SMatrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
SMatrix MatrixOrthoLH(float width, float height, float zNear, float zFar);
// Right-handed: depth runs along -z.
SMatrix MatrixOrthoRH(float width, float height, float zNear, float zFar);
SMatrix MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);

SQuaternion QuaternionRotationAxis(const SVector3& axis, float angle);
// The rotation of the matrix's upper 3 x 3 part: from the trace when
// trace + 1 is above 0.00001, else from the largest diagonal element.
SQuaternion QuaternionRotationMatrix(const SMatrix& m);
SQuaternion QuaternionMultiply(const SQuaternion& a, const SQuaternion& b);
SQuaternion QuaternionSlerp(const SQuaternion& a, const SQuaternion& b, float t);

// The plane through three points, its normal (b - a) x (c - a) normalised; a
// degenerate triangle gives the zero plane.
SPlane PlaneFromPoints(const SVector3& a, const SVector3& b, const SVector3& c);
SPlane PlaneNormalize(const SPlane& p);
float PlaneDotCoord(const SPlane& p, const SVector3& v);

// The smallest box and a sphere around the box of the points; false for none.
bool ComputeBoundingBox(const SVector3* points, int count, SVector3& minimum, SVector3& maximum);
bool ComputeBoundingSphere(const SVector3* points, int count, SVector3& centre, float& radius);

// The ray (origin, direction) against the triangle: the barycentric u and v of
// the hit and its distance along the direction; false for a miss or a hit behind the origin.
bool IntersectTriangle(const SVector3& v0, const SVector3& v1, const SVector3& v2, const SVector3& origin,
                       const SVector3& direction, float& u, float& v, float& distance);
// The ray against the axis-aligned box; true when it meets it in front of its origin.
bool BoxBoundProbe(const SVector3& minimum, const SVector3& maximum, const SVector3& origin,
                   const SVector3& direction);
