// The tracing of the rivers image and the ribbons of the rivers.

#include "maprender/river_tracer.h"

#include "maths/mersenne_twister.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>

// Only a reference is kept, so the map view must outlive the tracer.
CRiverTracer::CRiverTracer(const CRiverMapView& map) : m_Map(map) {}

std::int64_t CRiverTracer::Key(int x, int y)
{
    // The row fills the upper 32 bits and the column the lower: (3, 2) becomes 2 * 2^32 + 3. The
    // unsigned cast keeps a negative x from spreading its sign bits over the row.
    return static_cast<std::int64_t>(y) << 32 | static_cast<std::uint32_t>(x);
}

bool CRiverTracer::IsRiverPixel(int x, int y) const
{
    const int value = m_Map.GetRiverValue(x, y);
    // The range takes in the exit values 12 to 22 as well, so a trace runs on through them;
    // sources and junction markers are not followed.
    return value >= RiverValues::FIRST_RIVER && value <= RiverValues::LAST_RIVER;
}

// A marker can be taken once in the tracer's lifetime. The claims outlast a single trace, so when
// two rivers end at the same marker, the one traced first gets it.
bool CRiverTracer::TakeJunction(int x, int y)
{
    if (m_Map.GetRiverValue(x, y) != RiverValues::JUNCTION || m_Claimed.count(Key(x, y)) != 0)
        return false;
    m_Claimed.insert(Key(x, y));
    return true;
}

std::vector<STracedRiver> CRiverTracer::TraceRivers(const std::vector<std::pair<std::int32_t, std::int32_t>>& sources)
{
    std::vector<STracedRiver> rivers;
    for (const auto& [x, y] : sources)
    {
        STracedRiver river = TraceRiver(x, y);
        if (river.m_Points.size() > 1)
            rivers.push_back(std::move(river));
    }
    return rivers;
}

STracedRiver CRiverTracer::TraceRiver(int sourceX, int sourceY)
{
    STracedRiver river;
    m_Claimed.insert(Key(sourceX, sourceY));
    river.m_Points.push_back({sourceX, sourceY, 1, 1});
    // Pixels of this trace only. Pixels of other rivers do not stop it, since m_Claimed is asked
    // about junction markers alone.
    std::unordered_set<std::int64_t> held{Key(sourceX, sourceY)};
    // The width is widened to 64 bits before the product, so a large map cannot overflow it.
    const std::int64_t maxSteps =
        static_cast<std::int64_t>(std::max(m_Map.GetWidth(), 0)) * std::max(m_Map.GetHeight(), 0);
    int px = sourceX;
    int py = sourceY;
    EMove last = MOVE_NONE;
    bool horizontal = false;
    std::int64_t steps = 0;
    while (true)
    {
        struct SStep
        {
            EMove m_Move;
            EMove m_Reverse;
            int m_Dx;
            int m_Dy;
        };
        // The order decides at a fork: with river pixels both to the right and below, the trace
        // goes right. The reverse of the last move is skipped, or the trace would turn straight
        // back.
        static constexpr SStep STEPS[] = {{MOVE_RIGHT, MOVE_LEFT, 1, 0},
                                          {MOVE_LEFT, MOVE_RIGHT, -1, 0},
                                          {MOVE_DOWN, MOVE_UP, 0, 1},
                                          {MOVE_UP, MOVE_DOWN, 0, -1}};
        const SStep* taken = nullptr;
        for (const SStep& step : STEPS)
            if (last != step.m_Reverse && IsRiverPixel(px + step.m_Dx, py + step.m_Dy))
            {
                taken = &step;
                break;
            }
        if (taken != nullptr)
        {
            const int nx = px + taken->m_Dx;
            const int ny = py + taken->m_Dy;
            if (held.count(Key(nx, ny)) != 0 || ++steps > maxSteps)
            {
                LOG(LOG_CATEGORY_ERROR) << "The river from (" << sourceX << ", " << sourceY
                                        << ") closes into a loop at (" << nx << ", " << ny
                                        << "); its trace stops there" << std::endl;
                // The last move is still set here, so a stopped trace also gets the extra point
                // added at the end.
                break;
            }
            const int value = m_Map.GetRiverValue(nx, ny);
            const bool water = m_Map.IsWaterPixel(nx, ny);
            // Values 12 to 22 become types 0 to 10, so 15 gives 3. If several exit pixels are
            // crossed, the last one counts.
            if (value >= RiverValues::FIRST_EXIT)
                river.m_ExitType = value - RiverValues::FIRST_EXIT;
            const bool vertical = taken->m_Move == MOVE_DOWN || taken->m_Move == MOVE_UP;
            // A turn from horizontal to vertical on land drops the corner pixel: (4, 5), (5, 5),
            // then down to (5, 6) leaves (4, 5), (5, 6), a diagonal. The source is never dropped,
            // because horizontal is set only after another point was added.
            if (vertical && horizontal && !water)
                river.m_Points.pop_back();
            // River values 2 to 22 give width classes 0 to 20.
            river.m_Points.push_back({nx, ny, value - 2, 0});
            held.insert(Key(nx, ny));
            m_Claimed.insert(Key(nx, ny));
            px = nx;
            py = ny;
            last = taken->m_Move;
            horizontal = !vertical;
            // The water pixel itself has been added, so the river reaches into the water.
            if (water)
                break;
            continue;
        }
        // A dead end: a junction marker beside it leads into another river.
        const SRiverPoint end = river.m_Points.back();
        const auto append = [&](int x, int y) { river.m_Points.push_back({x, y, end.m_Width, end.m_Flag}); };
        // The marker and the pixel beyond it are added, to join the other river: a dead end at (7,
        // 3) with a marker at (8, 3) gains (8, 3) and (9, 3). Clearing the last move keeps the
        // extra point off.
        if (TakeJunction(px + 1, py))
        {
            append(px + 1, py);
            append(px + 2, py);
            last = MOVE_NONE;
        }
        if (TakeJunction(px - 1, py))
        {
            append(px - 1, py);
            px -= 1;
            append(px - 1, py);
            last = MOVE_NONE;
        }
        if (TakeJunction(px, py + 1))
        {
            append(px, py + 1);
            py += 1;
            append(px, py + 1);
            last = MOVE_NONE;
        }
        if (TakeJunction(px, py - 1))
        {
            append(px, py - 1);
            append(px, py - 2);
            last = MOVE_NONE;
        }
        break;
    }
    // A river with a mouth gives up its last two points, then usually regains one below: six
    // points become four, then five. The size test leaves at least one point for back() to read.
    if (river.m_Points.size() > 2 && river.m_ExitType != -1)
    {
        river.m_Points.pop_back();
        river.m_Points.pop_back();
    }
    // Either a junction was joined or the source had no river beside it; in the latter case the
    // single point is dropped by TraceRivers.
    if (last == MOVE_NONE)
        return river;
    // The river is drawn one pixel further in its last direction, with the width and flag of its
    // last point.
    SRiverPoint extra = river.m_Points.back();
    switch (last)
    {
    case MOVE_RIGHT: ++extra.m_X; break;
    case MOVE_LEFT: --extra.m_X; break;
    case MOVE_DOWN: ++extra.m_Y; break;
    case MOVE_UP: --extra.m_Y; break;
    case MOVE_NONE: break;
    }
    river.m_Points.push_back(extra);
    return river;
}

namespace
{
struct SPoint3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

SPoint3 operator+(SPoint3 a, SPoint3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
SPoint3 operator-(SPoint3 a, SPoint3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
SPoint3 operator*(SPoint3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }

SPoint3 Normalised(SPoint3 a)
{
    const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    // A zero vector stays zero instead of dividing by zero.
    return length > 0.0f ? a * (1.0f / length) : SPoint3{};
}

// The cardinal spline of tension 0.7 through B (t = 0) and C (t = 1).
struct SSplineWeights
{
    float a, b, c, d;
};
// The weights sum to 1 for every t. At t = 0 only b counts, at t = 1 only c, and at t = 0.5 they
// are -0.0875, 0.5875, 0.5875 and -0.0875.
SSplineWeights Weights(float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return {-0.7f * t3 + 1.4f * t2 - 0.7f * t, 1.3f * t3 - 2.3f * t2 + 1.0f, -1.3f * t3 + 1.6f * t2 + 0.7f * t,
            0.7f * t3 - 0.7f * t2};
}
SPoint3 Spline(const SPoint3 (&p)[4], float t)
{
    const SSplineWeights w = Weights(t);
    return p[0] * w.a + p[1] * w.b + p[2] * w.c + p[3] * w.d;
}

float RandomFraction(CMersenneTwister& random)
{
    // The mask leaves 31 bits, so the result runs from 0 up to 1; the largest draws round to
    // exactly 1 as a float.
    return static_cast<float>(static_cast<double>(random.Next() & 0x7FFFFFFF) * (1.0 / 2147483648.0));
}

float HeightAt(const CRiverMapView& map, const SPoint3& q)
{
    // The cast cuts towards zero after the shift by one: 5.7 reads pixel 4.
    const auto x = static_cast<int>(q.x - 1.0f);
    const auto z = static_cast<int>(q.z - 1.0f);
    return map.IsSeaProvincePixel(x, z) ? RIVER_SEA_HEIGHT : RIVER_LAND_HEIGHT;
}
} // namespace

SRiverMesh BuildRiverMesh(const STracedRiver& river, const CRiverMapView& map, CMersenneTwister& random, float exitStep)
{
    SRiverMesh mesh;
    const std::deque<SRiverPoint>& points = river.m_Points;
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return mesh;
    const auto position = [&](int j) {
        return SPoint3{static_cast<float>(points[static_cast<std::size_t>(j)].m_X), 0.0f,
                       static_cast<float>(points[static_cast<std::size_t>(j)].m_Y)};
    };
    const auto width = [&](int j) { return static_cast<float>(points[static_cast<std::size_t>(j)].m_Width); };
    // The spline needs a point before the first, so the second is mirrored through it: (4, 5) and
    // (5, 5) give (3, 5).
    const SPoint3 before = position(0) * 2.0f - position(1);

    SRiverBox& box = mesh.m_Box;
    box = {points[0].m_X, points[0].m_Y, 1, 1};
    for (int j = 1; j < n; ++j)
    {
        const SRiverPoint& p = points[static_cast<std::size_t>(j)];
        if (p.m_X < box.m_X)
        {
            // The width grows by the shift so that the right edge stays put: x 10 with width 1 and
            // a point at 7 becomes x 7 with width 4.
            box.m_Width += box.m_X - p.m_X;
            box.m_X = p.m_X;
        }
        if (p.m_X > box.m_X + box.m_Width)
            box.m_Width = p.m_X - box.m_X;
        if (p.m_Y < box.m_Y)
        {
            box.m_Height += box.m_Y - p.m_Y;
            box.m_Y = p.m_Y;
        }
        if (p.m_Y > box.m_Y + box.m_Height)
            box.m_Height = p.m_Y - box.m_Y;
    }

    std::vector<SRiverVertex>& vertices = mesh.m_Ribbon;
    vertices.reserve(static_cast<std::size_t>(6 * (n - 1)));
    int counter = 0;
    float flaggedValue = 0.0f;
    for (int j = 0; j + 1 < n; ++j)
    {
        const SPoint3 a = j == 0 ? before : position(j - 1);
        const SPoint3 b = position(j);
        const SPoint3 c = position(j + 1);
        const float wa = j == 0 ? 1.0f : width(j - 1);
        const float wb = width(j);
        const float wc = width(j + 1);
        const bool last = j == n - 2;
        const SPoint3 d = last ? c + (b - a) : position(j + 2);
        // The width past the end carries on the last change: 3 then 4 gives 5.
        const float wd = last ? 2.0f * wc - wb : width(j + 2);
        const SPoint3 controls[4] = {a, b, c, d};
        const auto flag = static_cast<float>(points[static_cast<std::size_t>(j)].m_Flag);
        if (flag != 0.0f && j > 0 && flaggedValue == 0.0f)
            flaggedValue = 0.25f * flag + 0.25f;
        for (int k = 0; k < 3; ++k)
        {
            const float t = static_cast<float>(k) / 2.0f;
            const SPoint3 s = Spline(controls, t);
            const SSplineWeights weights = Weights(t);
            const float omega = wa * weights.a + wb * weights.b + wc * weights.c + wd * weights.d;
            // The direction points to the spline half a segment on; at t = 1 that evaluates it at
            // 1.5, beyond the segment's end.
            const SPoint3 direction = Normalised(Spline(controls, t + 0.5f) - s);
            const SPoint3 side = Normalised({-direction.z, 0.0f, direction.x});
            // Drawn before the reuse below, so that step consumes a number too; moving it would
            // change the widths of everything after.
            const float r = RandomFraction(random);
            // A later segment starts with copies of the previous two vertices, so the ribbon has
            // no gap. Only the first texture coordinates change, because each segment starts its
            // own stretch of the texture.
            if (j >= 1 && k == 0)
            {
                const float v = 0.25f + 0.25f * flag;
                SRiverVertex first = vertices[vertices.size() - 2];
                SRiverVertex second = vertices[vertices.size() - 1];
                first.m_U0 = 1.0f;
                first.m_V0 = v;
                second.m_U0 = 0.0f;
                second.m_V0 = v;
                vertices.push_back(first);
                vertices.push_back(second);
                continue;
            }
            // Half the ribbon's width: a width class of 5 and a draw of 0.5 give 0.05 + 0.7 - 0.05
            // = 0.7, so 0.35 to each side.
            const float half = (0.1f * r + (0.1f * omega + 0.2f) - 0.05f) / 2.0f;
            SPoint3 left = s + side * half;
            SPoint3 right = s - side * half;
            const float centre = HeightAt(map, s);
            // An edge is never lower than the centre: at a shore with land under the centre, an
            // edge over sea also stays at 0.42.
            left.y = std::max(HeightAt(map, left), centre);
            right.y = std::max(HeightAt(map, right), centre);
            // The first segment runs from 0 to 0.125, later ones from 0.25 to 0.375, and later
            // ones with flag 1 from 0.5 to 0.625.
            float v = 0.125f * t;
            if (j > 0)
                v += 0.25f + (flag != 0.0f ? 0.25f * flag : 0.0f);
            vertices.push_back({left.x, left.y, left.z, 1.0f, v, 1.0f, static_cast<float>(counter) / 3.0f});
            ++counter;
            vertices.push_back({right.x, right.y, right.z, 0.0f, v, 0.0f, static_cast<float>(counter) / 3.0f});
            ++counter;
        }
    }
    // Flagged segments after the first (rivers copied from a source point)
    // are noted once per river rather than once per vertex.
    if (flaggedValue != 0.0f)
        LOG(LOG_CATEGORY_MEMORY) << "River from (" << points[0].m_X << ", " << points[0].m_Y
                                 << ") has flagged segments: " << flaggedValue << std::endl;

    if (river.m_ExitType >= 0)
    {
        // At least two points mean at least six vertices, so the final pair exists. The quad spans
        // a full ribbon width to each side of the middle, twice the ribbon in all, and reaches 3
        // pixels downstream.
        const SRiverVertex& v1 = vertices[vertices.size() - 2];
        const SRiverVertex& v2 = vertices[vertices.size() - 1];
        const SPoint3 d{v1.m_X - v2.m_X, v1.m_Y - v2.m_Y, v1.m_Z - v2.m_Z};
        const SPoint3 middle = SPoint3{v2.m_X, v2.m_Y, v2.m_Z} + d * 0.5f;
        const SPoint3 u = Normalised(d);
        const SPoint3 forward = Normalised({u.z, 0.0f, -u.x}) * 3.0f;
        // Type 3 with a step of 0.125 uses the columns' range from 0.375 to 0.5.
        const float e = static_cast<float>(river.m_ExitType) * exitStep;
        const auto corner = [](SPoint3 p, float u0, float v0, float u1, float v1c) {
            return SRiverVertex{p.x, p.y, p.z, u0, v0, u1, v1c};
        };
        const auto nc = static_cast<float>(counter);
        mesh.m_Exit = {corner(middle + d, e + exitStep, 0.0f, 1.0f, nc),
                       corner(middle - d, e, 0.0f, 0.0f, nc + 1.0f),
                       corner(middle + d + forward, e + exitStep, 1.0f, 1.0f, nc + 2.0f),
                       corner(middle - d + forward, e, 1.0f, 0.0f, nc + 3.0f)};
    }
    return mesh;
}
