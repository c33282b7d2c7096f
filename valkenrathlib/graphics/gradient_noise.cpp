// Gradient noise: the tables, filled once on first use, and the evaluation.
#include "graphics/gradient_noise.h"

#include "graphics/device/d3d_maths.h"
#include "maths/mersenne_twister.h"

#include <cmath>

namespace
{
// Must stay a power of two, because NOISE_MASK wraps lattice indices with a bitwise and. The noise
// repeats every 256 units along each axis.
constexpr int NOISE_B = 256;
constexpr int NOISE_MASK = 255;
// The cast to int cuts towards zero, which equals rounding down only for positive numbers; the
// offset makes inputs above -4096 positive. As a multiple of 256 it leaves the wrapped index
// unchanged.
constexpr float NOISE_OFFSET = 4096.0f;
constexpr int NOISE_TABLE_SIZE = NOISE_B + NOISE_B + 2;
// The tables' own generator seed: changing it changes the look of the map.
constexpr int NOISE_SEED = 1985;

struct SNoiseTables
{
    int p[NOISE_TABLE_SIZE];
    float g1[NOISE_TABLE_SIZE];
    float g2[NOISE_TABLE_SIZE][2];
    float g3[NOISE_TABLE_SIZE][3];

    // GradientNoise3 reads only p and g3, but filling g1 and g2 advances the same generator, so
    // leaving them out or reordering the draws would change the noise.
    SNoiseTables()
    {
        CMersenneTwister random;
        random.Seed(NOISE_SEED);
        const auto gradient = [&random] { return static_cast<float>(random.Next() % (NOISE_B + NOISE_B) - NOISE_B) / NOISE_B; };
        for (int i = 0; i < NOISE_B; ++i)
        {
            p[i] = i;
            g1[i] = gradient();
            for (float& value : g2[i])
                value = gradient();
            for (float& value : g3[i])
                value = gradient();
        }
        // Entries are only swapped, so p still holds each of 0 to 255 once, which keeps the sums
        // used as indices within the tables.
        for (int i = NOISE_B - 1; i > 0; --i)
        {
            const int j = random.Next() % NOISE_B;
            const int kept = p[i];
            p[i] = p[j];
            p[j] = kept;
        }
        // Repeating the start lets a sum of two indices, at most 255 + 255 = 510, be looked up
        // without wrapping. The order must ascend: entry 512 copies 256, which was itself filled
        // from 0.
        for (int i = 0; i < NOISE_B + 2; ++i)
        {
            p[NOISE_B + i] = p[i];
            g1[NOISE_B + i] = g1[i];
            for (int k = 0; k < 2; ++k)
                g2[NOISE_B + i][k] = g2[i][k];
            for (int k = 0; k < 3; ++k)
                g3[NOISE_B + i][k] = g3[i][k];
        }
    }
};

// A function-local static: filled once, before its first use, on whichever
// thread comes first.
const SNoiseTables& GetNoiseTables()
{
    static const SNoiseTables tables;
    return tables;
}

struct SLatticeAxis
{
    int m_B0;
    int m_B1;
    float m_R0;
    float m_R1;
};

// Gives the two lattice indices around the value and the signed distances from them. For -0.25, t
// is 4095.75: the indices are 255 and 0, the distances 0.75 and -0.25.
SLatticeAxis SetupAxis(float value)
{
    float t = value + NOISE_OFFSET;
    // Out of the integers' range (or not a number) the lattice would be undefined.
    if (!(t > -2.0e9f && t < 2.0e9f))
        t = 0.0f;
    const int whole = static_cast<int>(t);
    SLatticeAxis axis;
    axis.m_B0 = whole & NOISE_MASK;
    axis.m_B1 = (axis.m_B0 + 1) & NOISE_MASK;
    axis.m_R0 = t - static_cast<float>(whole);
    axis.m_R1 = axis.m_R0 - 1.0f;
    return axis;
}

// The slope is 0 at both 0 and 1, so neighbouring cells join without a crease; 0.25 gives 0.15625.
float SCurve(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

float At3(const float* q, float rx, float ry, float rz)
{
    return rx * q[0] + ry * q[1] + rz * q[2];
}
}

// Blends the gradient contributions of the cell's eight corners. At whole-number coordinates
// within range the result is 0, since the distances to the one corner that counts are all 0.
float GradientNoise3(const SVector3& point)
{
    const SNoiseTables& tables = GetNoiseTables();
    const SLatticeAxis x = SetupAxis(point.x);
    const SLatticeAxis y = SetupAxis(point.y);
    const SLatticeAxis z = SetupAxis(point.z);

    const int i = tables.p[x.m_B0];
    const int j = tables.p[x.m_B1];
    // Chained lookups mix x and y into one number per cell edge; z is added when the gradient is
    // fetched.
    const int b00 = tables.p[i + y.m_B0];
    const int b10 = tables.p[j + y.m_B0];
    const int b01 = tables.p[i + y.m_B1];
    const int b11 = tables.p[j + y.m_B1];

    const float sx = SCurve(x.m_R0);
    const float sy = SCurve(y.m_R0);
    const float sz = SCurve(z.m_R0);

    const auto corner = [&tables](int b, float rx, float ry, float rz) { return At3(tables.g3[b], rx, ry, rz); };

    // The four corners on the lower z side are blended along x, then y; the block below repeats
    // this for the upper side with m_B1 and m_R1 of z.
    float u = corner(b00 + z.m_B0, x.m_R0, y.m_R0, z.m_R0);
    float v = corner(b10 + z.m_B0, x.m_R1, y.m_R0, z.m_R0);
    float a = Lerp(sx, u, v);
    u = corner(b01 + z.m_B0, x.m_R0, y.m_R1, z.m_R0);
    v = corner(b11 + z.m_B0, x.m_R1, y.m_R1, z.m_R0);
    float b = Lerp(sx, u, v);
    const float c = Lerp(sy, a, b);

    u = corner(b00 + z.m_B1, x.m_R0, y.m_R0, z.m_R1);
    v = corner(b10 + z.m_B1, x.m_R1, y.m_R0, z.m_R1);
    a = Lerp(sx, u, v);
    u = corner(b01 + z.m_B1, x.m_R0, y.m_R1, z.m_R1);
    v = corner(b11 + z.m_B1, x.m_R1, y.m_R1, z.m_R1);
    b = Lerp(sx, u, v);
    const float d = Lerp(sy, a, b);

    return Lerp(sz, c, d);
}
