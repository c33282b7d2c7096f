// Matrix, vector, plane and ray maths of the graphics layer.

#include "graphics/device/d3d_maths.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Does the linear algebra behind cameras, rotations, screen mapping, bounding volumes and ray
// tests, in free functions that keep no state and so need no order of calls. The small vector
// helpers carry the rest: Vec4Transform serves both Vec3 transforms, and these map points to and
// from the screen together with MatrixMultiply and MatrixInverse. The matrix builders start from a
// default SMatrix, which is the identity, and write just the elements that differ. Rotations about
// a free axis go through a quaternion, so the sign conventions of the matrix and quaternion
// functions must stay in step.
float Vec3Dot(const SVector3& a, const SVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

SVector3 Vec3Cross(const SVector3& a, const SVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vec3Length(const SVector3& v) { return std::sqrt(Vec3Dot(v, v)); }

SVector3 Vec3Normalize(const SVector3& v)
{
    const float length = Vec3Length(v);
    // An exact zero would make the reciprocal infinite. A vector so short that its squares
    // underflow to zero lands here too. Otherwise (3, 0, 4) has length 5 and becomes (0.6, 0,
    // 0.8).
    if (length == 0.0f)
        return {};
    return v * (1.0f / length);
}

SVector4 Vec4Transform(const SVector4& v, const SMatrix& m)
{
    SVector4 r;
    // Each result component is v against one column of m. Row 3 is weighted by v.w, which is why w
    // decides whether a translation takes part.
    r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
    r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
    r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
    r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
    return r;
}

SVector3 Vec3TransformCoord(const SVector3& v, const SMatrix& m)
{
    const SVector4 r = Vec4Transform({v.x, v.y, v.z, 1.0f}, m);
    if (r.w == 0.0f)
        return {r.x, r.y, r.z};
    // After a perspective projection w holds the view-space depth, so this division is what makes
    // distant points shrink towards the centre.
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

SVector3 Vec3TransformNormal(const SVector3& v, const SMatrix& m)
{
    const SVector4 r = Vec4Transform({v.x, v.y, v.z, 0.0f}, m);
    // The result is not renormalised, so a scaling in m changes the length of the direction.
    return {r.x, r.y, r.z};
}

SVector3 Vec3Project(const SVector3& point, const SViewport& viewport, const SMatrix& projection, const SMatrix& view,
                     const SMatrix& world)
{
    const SVector3 clip = Vec3TransformCoord(point, MatrixMultiply(MatrixMultiply(world, view), projection));
    SVector3 screen;
    screen.x = static_cast<float>(viewport.m_X) + (clip.x + 1.0f) * 0.5f * static_cast<float>(viewport.m_Width);
    // Clip y points up while pixel y points down, hence 1 - y. In an 800 x 600 viewport at 0, 0,
    // clip (0.5, 0.5) gives x = 1.5 * 0.5 * 800 = 600 and y = 0.5 * 0.5 * 600 = 150.
    screen.y = static_cast<float>(viewport.m_Y) + (1.0f - clip.y) * 0.5f * static_cast<float>(viewport.m_Height);
    screen.z = viewport.m_MinZ + clip.z * (viewport.m_MaxZ - viewport.m_MinZ);
    return screen;
}

SVector3 Vec3Unproject(const SVector3& screen, const SViewport& viewport, const SMatrix& projection,
                       const SMatrix& view, const SMatrix& world)
{
    // The product must be formed in the same order as in Vec3Project, or the inverse would undo a
    // different mapping.
    const SMatrix all = MatrixMultiply(MatrixMultiply(world, view), projection);
    SMatrix inverse;
    if (!MatrixInverse(all, inverse))
        return {};
    const float depthRange = viewport.m_MaxZ - viewport.m_MinZ;
    SVector3 clip;
    // Undoes the pixel mapping of Vec3Project: x = 600 in a width of 800 gives 0.75 * 2 - 1 = 0.5.
    clip.x = (screen.x - static_cast<float>(viewport.m_X)) / static_cast<float>(viewport.m_Width) * 2.0f - 1.0f;
    clip.y = 1.0f - (screen.y - static_cast<float>(viewport.m_Y)) / static_cast<float>(viewport.m_Height) * 2.0f;
    // A viewport with a flat depth range would divide by zero, so depth 0 is taken instead.
    clip.z = depthRange != 0.0f ? (screen.z - viewport.m_MinZ) / depthRange : 0.0f;
    // The inverse yields a homogeneous point whose w is generally not 1, so the division in
    // Vec3TransformCoord is needed here as well.
    return Vec3TransformCoord(clip, inverse);
}

SMatrix MatrixMultiply(const SMatrix& a, const SMatrix& b)
{
    SMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

SMatrix MatrixTranspose(const SMatrix& a)
{
    SMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[j][i];
    return r;
}

float MatrixDeterminant(const SMatrix& a)
{
    SMatrix unused;
    // Starts at zero so that a failed inversion reads as determinant 0. The inverse itself is
    // thrown away.
    float determinant = 0.0f;
    MatrixInverse(a, unused, &determinant);
    return determinant;
}

bool MatrixInverse(const SMatrix& a, SMatrix& out, float* determinant)
{
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double work[4][8];
    // The left half of work is the matrix and the right half the identity. The row operations that
    // turn the left half into the identity turn the right half into the inverse.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            work[i][j] = a.m[i][j];
            work[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    double det = 1.0;
    for (int column = 0; column < 4; ++column)
    {
        // Taking the largest remaining element keeps the factors small, and also handles an
        // invertible matrix that happens to have a zero on its diagonal.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column]))
                pivot = row;
        // The pivot is the largest candidate, so if it is too small no other row could serve. The
        // limit is absolute: an identity scaled by 1e-13 counts as singular.
        if (!std::isfinite(work[pivot][column]) || std::fabs(work[pivot][column]) < 1e-12)
        {
            if (determinant)
                *determinant = 0.0f;
            return false;
        }
        if (pivot != column)
        {
            std::swap(work[pivot], work[column]);
            // Exchanging two rows changes the sign of the determinant.
            det = -det;
        }
        const double p = work[column][column];
        // The determinant is the signed product of the pivots: the diagonal 2, 3, 4, 1 gives 24.
        // The pivot is copied to p first because the loop below overwrites it with 1.
        det *= p;
        for (double& value : work[column])
            value /= p;
        for (int row = 0; row < 4; ++row)
        {
            if (row == column)
                continue;
            // Copied before the loop, which clears this very element when j reaches column.
            const double factor = work[row][column];
            for (int j = 0; j < 8; ++j)
                work[row][j] -= factor * work[column][j];
        }
    }
    SMatrix result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            result.m[i][j] = static_cast<float>(work[i][j + 4]);
            // A value that is finite in double can overflow when narrowed to float, so the check
            // follows the cast.
            if (!std::isfinite(result.m[i][j]))
                return false;
        }
    // Written only after every element has passed, and since a was copied into work at the start,
    // out may be the same object as a.
    out = result;
    if (determinant)
        *determinant = static_cast<float>(det);
    return true;
}

SMatrix MatrixTranslation(float x, float y, float z)
{
    SMatrix r;
    // With row vectors the translation sits in the last row, where Vec4Transform multiplies it by
    // w.
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

SMatrix MatrixScaling(float x, float y, float z)
{
    SMatrix r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

SMatrix MatrixRotationX(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    SMatrix r;
    // A positive angle turns +y towards +z: a quarter turn maps (0, 1, 0) to (0, 0, 1).
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

SMatrix MatrixRotationY(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    SMatrix r;
    r.m[0][0] = c;
    // The signs are mirrored against the X and Z rotations because the cycle runs from z to x: a
    // quarter turn maps (0, 0, 1) to (1, 0, 0).
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

SMatrix MatrixRotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    SMatrix r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

SMatrix MatrixRotationQuaternion(const SQuaternion& q)
{
    SMatrix r;
    // Expects a unit quaternion, as any other length distorts the matrix. A quarter turn about z,
    // (0, 0, 0.7071, 0.7071), gives m[0][0] = 0 and m[0][1] = 1, just as MatrixRotationZ does.
    r.m[0][0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    r.m[0][1] = 2.0f * (q.x * q.y + q.z * q.w);
    r.m[0][2] = 2.0f * (q.x * q.z - q.y * q.w);
    r.m[1][0] = 2.0f * (q.x * q.y - q.z * q.w);
    r.m[1][1] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    r.m[1][2] = 2.0f * (q.y * q.z + q.x * q.w);
    r.m[2][0] = 2.0f * (q.x * q.z + q.y * q.w);
    r.m[2][1] = 2.0f * (q.y * q.z - q.x * q.w);
    r.m[2][2] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return r;
}

SQuaternion QuaternionRotationAxis(const SVector3& axis, float angle)
{
    // A zero axis stays zero and leaves just w, which MatrixRotationQuaternion turns into the
    // identity whatever the angle.
    const SVector3 n = Vec3Normalize(axis);
    const float s = std::sin(angle * 0.5f);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f)};
}

SQuaternion QuaternionRotationMatrix(const SMatrix& m)
{
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
    if (trace + 1.0f > 0.00001f)
    {
        // For a rotation matrix trace + 1 equals 4 * w * w, so s is 4w and each difference divided
        // by it yields one component. A quarter turn about z has trace 1, s = 2.828 and z = 2 /
        // 2.828 = 0.7071.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        return {(m.m[1][2] - m.m[2][1]) / s, (m.m[2][0] - m.m[0][2]) / s, (m.m[0][1] - m.m[1][0]) / s, 0.25f * s};
    }
    if (m.m[0][0] > m.m[1][1] && m.m[0][0] > m.m[2][2])
    {
        // Near a half turn w approaches zero and cannot be the divisor, so s is built from the
        // largest component, here 4x. A half turn about x has the diagonal 1, -1, -1, giving s = 4
        // and x = 1.
        const float s = std::sqrt(1.0f + m.m[0][0] - m.m[1][1] - m.m[2][2]) * 2.0f;
        return {0.25f * s, (m.m[0][1] + m.m[1][0]) / s, (m.m[2][0] + m.m[0][2]) / s, (m.m[1][2] - m.m[2][1]) / s};
    }
    if (m.m[1][1] > m.m[2][2])
    {
        const float s = std::sqrt(1.0f + m.m[1][1] - m.m[0][0] - m.m[2][2]) * 2.0f;
        return {(m.m[0][1] + m.m[1][0]) / s, 0.25f * s, (m.m[1][2] + m.m[2][1]) / s, (m.m[2][0] - m.m[0][2]) / s};
    }
    const float s = std::sqrt(1.0f + m.m[2][2] - m.m[0][0] - m.m[1][1]) * 2.0f;
    return {(m.m[2][0] + m.m[0][2]) / s, (m.m[1][2] + m.m[2][1]) / s, 0.25f * s, (m.m[0][1] - m.m[1][0]) / s};
}

SMatrix MatrixRotationAxis(const SVector3& axis, float angle)
{
    return MatrixRotationQuaternion(QuaternionRotationAxis(axis, angle));
}

SMatrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll)
{
    return MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)), MatrixRotationY(yaw));
}

SQuaternion QuaternionMultiply(const SQuaternion& a, const SQuaternion& b)
{
    // The rotation a followed by b, as the matrices multiply.
    return {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
            b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

SQuaternion QuaternionSlerp(const SQuaternion& a, const SQuaternion& b, float t)
{
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1.0f;
    // A quaternion and its negative are the same rotation. Flipping the sign of b's weight makes
    // the blend take the shorter way round.
    if (cosine < 0.0f)
    {
        cosine = -cosine;
        sign = -1.0f;
    }
    float wa = 1.0f - t;
    float wb = t;
    // For nearly equal rotations the sine goes to zero and rounding could push the cosine above 1,
    // so the plain linear weights stand.
    if (cosine < 0.9999f)
    {
        const float angle = std::acos(cosine);
        const float s = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    wb *= sign;
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

SMatrix MatrixLookAtLH(const SVector3& eye, const SVector3& at, const SVector3& up)
{
    // If eye equals at, or up is parallel to the line of sight, an axis becomes zero and the
    // resulting matrix has no inverse.
    const SVector3 zaxis = Vec3Normalize(at - eye);
    const SVector3 xaxis = Vec3Normalize(Vec3Cross(up, zaxis));
    const SVector3 yaxis = Vec3Cross(zaxis, xaxis);
    SMatrix r;
    // The axes go in as columns, the transpose of the camera's own rotation and therefore its
    // inverse.
    r.m[0][0] = xaxis.x;
    r.m[0][1] = yaxis.x;
    r.m[0][2] = zaxis.x;
    r.m[1][0] = xaxis.y;
    r.m[1][1] = yaxis.y;
    r.m[1][2] = zaxis.y;
    r.m[2][0] = xaxis.z;
    r.m[2][1] = yaxis.z;
    r.m[2][2] = zaxis.z;
    // Moves the eye to the origin, measured along the camera's axes.
    r.m[3][0] = -Vec3Dot(xaxis, eye);
    r.m[3][1] = -Vec3Dot(yaxis, eye);
    r.m[3][2] = -Vec3Dot(zaxis, eye);
    return r;
}

SMatrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = 1.0f / std::tan(fovY * 0.5f);
    const float xScale = yScale / aspect;
    SMatrix r;
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    // Maps zNear to 0 and zFar to 1 after the division by w, so the two must differ. With 1 and
    // 101, a depth of 2 gives 2 * 1.01 - 1.01 = 1.01, and divided by w = 2 it is 0.505.
    r.m[2][2] = zFar / (zFar - zNear);
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    // Clears the identity's 1, so that w is the view-space z alone.
    r.m[3][3] = 0.0f;
    return r;
}

SMatrix MatrixOrthoLH(float width, float height, float zNear, float zFar)
{
    SMatrix r;
    r.m[0][0] = 2.0f / width;
    r.m[1][1] = 2.0f / height;
    // With zNear 1 and zFar 5 the scale is 0.25 and the offset -0.25, so z = 1 gives 0 and z = 5
    // gives 1.
    r.m[2][2] = 1.0f / (zFar - zNear);
    r.m[3][2] = zNear / (zNear - zFar);
    return r;
}

SMatrix MatrixOrthoRH(float width, float height, float zNear, float zFar)
{
    SMatrix r;
    r.m[0][0] = 2.0f / width;
    r.m[1][1] = 2.0f / height;
    // The scale is negative here: with 1 and 5, z = -1 gives 0 and z = -5 gives 1.
    r.m[2][2] = 1.0f / (zNear - zFar);
    r.m[3][2] = zNear / (zNear - zFar);
    return r;
}

SMatrix MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SMatrix r;
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = 1.0f / (zFar - zNear);
    // Shifts the middle of the range to 0: left 0 and right 800 give scale 0.0025 and offset -1,
    // so 800 lands on 1. A bottom greater than top is allowed and turns y over.
    r.m[3][0] = (left + right) / (left - right);
    r.m[3][1] = (top + bottom) / (bottom - top);
    r.m[3][2] = zNear / (zNear - zFar);
    return r;
}

SPlane PlaneFromPoints(const SVector3& a, const SVector3& b, const SVector3& c)
{
    const SVector3 normal = Vec3Normalize(Vec3Cross(b - a, c - a));
    return {normal.x, normal.y, normal.z, -Vec3Dot(normal, a)};
}

SPlane PlaneNormalize(const SPlane& p)
{
    const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (length == 0.0f)
        return {};
    // d is scaled along with the normal, which keeps the plane in place and makes PlaneDotCoord a
    // signed distance: (0, 2, 0, -6) becomes (0, 1, 0, -3), and (0, 5, 0) lies at 2.
    return {p.a / length, p.b / length, p.c / length, p.d / length};
}

float PlaneDotCoord(const SPlane& p, const SVector3& v) { return p.a * v.x + p.b * v.y + p.c * v.z + p.d; }

bool ComputeBoundingBox(const SVector3* points, int count, SVector3& minimum, SVector3& maximum)
{
    if (points == nullptr || count <= 0)
        return false;
    // Seeding from the first point, not from zero, keeps the origin out of a box that does not
    // contain it.
    minimum = maximum = points[0];
    for (int i = 1; i < count; ++i)
    {
        minimum = {std::min(minimum.x, points[i].x), std::min(minimum.y, points[i].y), std::min(minimum.z, points[i].z)};
        maximum = {std::max(maximum.x, points[i].x), std::max(maximum.y, points[i].y), std::max(maximum.z, points[i].z)};
    }
    return true;
}

bool ComputeBoundingSphere(const SVector3* points, int count, SVector3& centre, float& radius)
{
    SVector3 minimum;
    SVector3 maximum;
    if (!ComputeBoundingBox(points, count, minimum, maximum))
        return false;
    centre = (minimum + maximum) * 0.5f;
    // The radius reaches to the farthest point from the box's centre, which can be less than the
    // distance to the box's corners.
    radius = 0.0f;
    for (int i = 0; i < count; ++i)
        radius = std::max(radius, Vec3Length(points[i] - centre));
    return true;
}

bool IntersectTriangle(const SVector3& v0, const SVector3& v1, const SVector3& v2, const SVector3& origin,
                       const SVector3& direction, float& u, float& v, float& distance)
{
    // Moeller-Trumbore, both faces.
    const SVector3 edge1 = v1 - v0;
    const SVector3 edge2 = v2 - v0;
    const SVector3 p = Vec3Cross(direction, edge2);
    const float det = Vec3Dot(edge1, p);
    // A determinant near zero means a ray parallel to the triangle or a triangle without area.
    // Testing the magnitude lets either facing through.
    if (std::fabs(det) < 1e-9f)
        return false;
    const float inverse = 1.0f / det;
    const SVector3 t = origin - v0;
    const float hitU = Vec3Dot(t, p) * inverse;
    if (hitU < 0.0f || hitU > 1.0f)
        return false;
    const SVector3 q = Vec3Cross(t, edge1);
    const float hitV = Vec3Dot(direction, q) * inverse;
    if (hitV < 0.0f || hitU + hitV > 1.0f)
        return false;
    // Measured in lengths of direction: a triangle 10 units away gives 5 for the direction (0, 0,
    // 2).
    const float hitDistance = Vec3Dot(edge2, q) * inverse;
    if (hitDistance < 0.0f)
        return false;
    // The outputs are written on a hit alone, so a caller's earlier values survive a miss.
    u = hitU;
    v = hitV;
    distance = hitDistance;
    return true;
}

bool BoxBoundProbe(const SVector3& minimum, const SVector3& maximum, const SVector3& origin,
                   const SVector3& direction)
{
    // The ray starts as an endless interval, and each axis cuts it down to the part between that
    // pair of faces.
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {minimum.x, minimum.y, minimum.z};
    const float hi[3] = {maximum.x, maximum.y, maximum.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to these faces would divide by zero. It either lies between them for its
        // whole length or misses the box.
        if (d[axis] == 0.0f)
        {
            if (o[axis] < lo[axis] || o[axis] > hi[axis])
                return false;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        // A negative direction meets the upper face first.
        if (t1 > t2)
            std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far)
            return false;
    }
    // near may be negative, so an origin inside the box counts as a hit. The box is missed when it
    // lies wholly behind.
    return far >= 0.0f;
}
