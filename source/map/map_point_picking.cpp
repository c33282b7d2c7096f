// Screen picking: unprojecting a screen point through the camera and meeting
// the map plane.

#include "map/map_point_picking.h"

#include "map/map_point.h"

#include <cmath>

namespace
{
// a * b for row-major 4 x 4 matrices.
void Multiply(const double* a, const double* b, double* out)
{
    // Each result is stored while the inputs are still being read, so out must not overlap a or b.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[row * 4 + k] * b[k * 4 + column];
            out[row * 4 + column] = sum;
        }
}

// Gauss-Jordan elimination with partial pivoting; false for a singular matrix.
bool Invert(const double* matrix, double* inverse)
{
    // The left half starts as the matrix and the right half as the identity. The row operations
    // that turn the left half into the identity turn the right half into the inverse.
    double work[4][8];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            work[row][column] = matrix[row * 4 + column];
            work[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; ++column)
    {
        // Takes the row with the largest absolute value on or below the diagonal, to avoid
        // dividing by zero or a tiny number: of 0, 2, -5, 1 it picks the row of -5.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column]))
                pivot = row;
        // Written as a negated comparison so that a NaN pivot fails too.
        if (!(std::fabs(work[pivot][column]) > 1e-12))
            return false;
        if (pivot != column)
            for (int k = 0; k < 8; ++k)
            {
                const double swap = work[column][k];
                work[column][k] = work[pivot][k];
                work[pivot][k] = swap;
            }
        // Kept in a variable because the loop overwrites the diagonal element it is derived from;
        // the factor below is saved for the same reason.
        const double scale = 1.0 / work[column][column];
        for (int k = 0; k < 8; ++k)
            work[column][k] *= scale;
        for (int row = 0; row < 4; ++row)
            if (row != column && work[row][column] != 0.0)
            {
                const double factor = work[row][column];
                for (int k = 0; k < 8; ++k)
                    work[row][k] -= factor * work[column][k];
            }
    }
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            inverse[row * 4 + column] = work[row][column + 4];
    return true;
}

struct SVector
{
    double x, y, z;
};

// The world point of a screen point at a depth, through the inverse of
// view x projection (the world matrix is the identity).
bool Unproject(const SMapCamera& camera, const double* inverse, double screenX, double screenY, double depth,
               SVector& out)
{
    const double depthRange = static_cast<double>(camera.m_MaxZ) - camera.m_MinZ;
    // Each of these three is a divisor below.
    if (camera.m_ViewportWidth == 0.0f || camera.m_ViewportHeight == 0.0f || depthRange == 0.0)
        return false;
    // Maps the viewport to -1 to 1. With a left edge of 0 and a width of 800, screen x 0, 400 and
    // 800 give -1, 0 and 1. Vertically the sign is flipped, since screen y grows downwards: the
    // top edge gives 1.
    const double x = (screenX - camera.m_ViewportX) * 2.0 / camera.m_ViewportWidth - 1.0;
    const double y = 1.0 - (screenY - camera.m_ViewportY) * 2.0 / camera.m_ViewportHeight;
    const double z = (depth - camera.m_MinZ) / depthRange;
    const double in[4] = {x, y, z, 1.0};
    double result[4] = {0.0, 0.0, 0.0, 0.0};
    // The point is a row vector multiplied from the left, which matches the view-times-projection
    // order used by PickWorldPoint.
    for (int column = 0; column < 4; ++column)
        for (int k = 0; k < 4; ++k)
            result[column] += in[k] * inverse[k * 4 + column];
    // The perspective divide needs a usable fourth component.
    if (result[3] == 0.0 || !std::isfinite(result[3]))
        return false;
    out = {result[0] / result[3], result[1] / result[3], result[2] / result[3]};
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}
} // namespace

// Unprojects the screen point at depths 0 and 1 and finds where the line through both meets the
// ground plane. A null camera, a singular matrix or a line that misses the plane gives a default
// SPickedPoint, which callers cannot tell apart from a real hit with the same values.
SPickedPoint PickWorldPoint(const SMapCamera* camera, int screenX, int screenY)
{
    SPickedPoint picked;
    if (camera == nullptr)
        return picked;
    double view[16];
    double projection[16];
    for (int i = 0; i < 16; ++i)
    {
        view[i] = camera->m_View[i];
        projection[i] = camera->m_Projection[i];
    }
    double viewProjection[16];
    double inverse[16];
    Multiply(view, projection, viewProjection);
    if (!Invert(viewProjection, inverse))
        return picked;
    SVector nearPoint{};
    SVector farPoint{};
    if (!Unproject(*camera, inverse, screenX, screenY, 0.0, nearPoint) ||
        !Unproject(*camera, inverse, screenX, screenY, 1.0, farPoint))
        return picked;
    // The plane through (0, 0, 0), (1, 0, 0) and (0, 0, 1) is y = 0.
    const double rise = farPoint.y - nearPoint.y;
    // Equal heights mean the line runs parallel to the plane.
    if (rise == 0.0)
        return picked;
    // The fraction of the way from near to far at which y reaches 0: heights 10 and -30 give -10 /
    // -40 = 0.25, so x values of 100 and 180 meet the plane at 120.
    const double t = -nearPoint.y / rise;
    picked.m_X = static_cast<float>(nearPoint.x + t * (farPoint.x - nearPoint.x));
    picked.m_Y = 0.0f;
    picked.m_Z = static_cast<float>(nearPoint.z + t * (farPoint.z - nearPoint.z));
    if (!std::isfinite(picked.m_X) || !std::isfinite(picked.m_Z))
        picked = SPickedPoint();
    return picked;
}

SPickedPoint PickMapPosition(const SMapCamera* camera, int screenX, int screenY, float offsetX, float offsetZ,
                             int width, int height, bool wrap)
{
    SPickedPoint position;
    if (camera == nullptr)
        return position;
    const SPickedPoint world = PickWorldPoint(camera, screenX, screenY);
    position.m_X = offsetX + world.m_X;
    position.m_Z = offsetZ + world.m_Z;
    if (wrap)
    {
        // Shifts by one width at most: for a width of 100, -5 becomes 95 and 105 becomes 5.
        if (position.m_X < 0.0f)
            position.m_X += static_cast<float>(width);
        else if (position.m_X >= static_cast<float>(width))
            position.m_X -= static_cast<float>(width);
    }
    // The upper limit goes first so that a height of 0, whose limit is -1, still ends at 0.
    if (position.m_Z > static_cast<float>(height - 1))
        position.m_Z = static_cast<float>(height - 1);
    if (position.m_Z < 0.0f)
        position.m_Z = 0.0f;
    return position;
}

// Gives whole pixels and, unlike PickMapPosition, shifts both axes by one map size instead of
// clamping z.
CPoint<int> PickMapPixel(const SMapCamera* camera, int screenX, int screenY, float offsetX, float offsetZ, int width,
                         int height)
{
    if (camera == nullptr)
        return CPoint<int>(0, 0);
    const SPickedPoint world = PickWorldPoint(camera, screenX, screenY);
    // Whole pixels in 64 bits, so that adding or taking a width cannot overflow.
    long long x = TruncateCoordinate(offsetX + world.m_X, -1);
    long long y = TruncateCoordinate(offsetZ + world.m_Z, -1);
    if (x < 0)
        x += width;
    else if (x >= width)
        x -= width;
    if (y < 0)
        y += height;
    else if (y >= height)
        y -= height;
    // One shift may not be enough: for a width of 100, -150 becomes -50 and the result falls back
    // to (0, 0).
    if (x < 0 || y < 0 || x > 2147483647LL || y > 2147483647LL)
        return CPoint<int>(0, 0);
    return CPoint<int>(static_cast<int>(x), static_cast<int>(y));
}
