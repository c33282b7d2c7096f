// Front lines: walking, joining, smoothing and the band mesh.

#include "mapobjects/front_lines.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

// Turns an operations area into drawable bands, each step working on the result of the one before.
// BuildFrontLines walks the area again and again, spending adjacency records in a shared SWalk
// until no foreign neighbour is left, and MergeFrontLines then joins lines whose ends meet.
// GetFrontLinePoints takes a line's midpoints by way of GetFrontLinePairs, SmoothFrontLine rounds
// them off and BuildFrontBands gives them width. A line's three lists are tied together by index,
// so an edit to one must keep the others in step. The walk uses province id 0 for "none yet", so
// the area must not contain it.
bool CFrontMapView::IsAdjacent(int province, int other) const
{
    const std::vector<int>& neighbours = GetNeighbours(province);
    return std::find(neighbours.begin(), neighbours.end(), other) != neighbours.end();
}

void CFrontLine::Reverse()
{
    std::reverse(m_Own.begin(), m_Own.end());
    std::reverse(m_Foreign.begin(), m_Foreign.end());
    std::reverse(m_Starts.begin(), m_Starts.end());
    // A count of foreign provinces before an own province becomes the count
    // after it, seen from the other end.
    const std::int32_t total = static_cast<std::int32_t>(m_Foreign.size());
    // Two own provinces with starts 0, 2, 3 give 3, 2, 0 after the turn of the list and 0, 1, 3
    // here: the province that faced one foreign province now comes first, the one that faced two
    // second.
    for (std::int32_t& start : m_Starts)
        start = total - start;
}

// The other line's foreign provinces land behind ours, so its starts are shifted by our old
// foreign count: starts 0, 2 followed by 0, 1, 3 become 0, 2, 3, 5.
void CFrontLine::Append(CFrontLine& other)
{
    const std::int32_t offset = static_cast<std::int32_t>(m_Foreign.size());
    m_Own.insert(m_Own.end(), other.m_Own.begin(), other.m_Own.end());
    m_Foreign.insert(m_Foreign.end(), other.m_Foreign.begin(), other.m_Foreign.end());
    // Our total is the start of the other's first own province.
    for (std::size_t i = 1; i < other.m_Starts.size(); ++i)
        m_Starts.push_back(other.m_Starts[i] + offset);
    // An empty own list marks the line as absorbed; MergeFrontLines skips such a line and erases
    // it at the end of the round.
    other.m_Own.clear();
}

void CFrontLine::DropLastOwn()
{
    if (m_Own.empty())
        return;
    m_Own.pop_back();
    // The last entry is the total and has to stay, so the entry before it goes. Starts 0, 2, 3
    // become 0, 3, and the foreign provinces of the dropped province fall into the range of the
    // one before it.
    if (m_Starts.size() >= 2)
        m_Starts.erase(m_Starts.end() - 2);
}

void CFrontLine::DropLastForeign()
{
    if (m_Foreign.empty())
        return;
    m_Foreign.pop_back();
    const std::int32_t total = static_cast<std::int32_t>(m_Foreign.size());
    // No start may point past the shortened list. Starts 0, 2, 3 become 0, 2, 2, which leaves the
    // last own province an empty range; GetFrontLinePairs has a case for that.
    for (std::int32_t& start : m_Starts)
        start = std::min(start, total);
}

// Keeps the order of first appearance, on which the walk depends. A repeated id is passed over
// without counting as dropped: with 8 provinces the area 5, 0, 5, 9 gives 5 alone and a dropped
// count of 2. A count of zero drops every id.
std::vector<int> CleanFrontArea(const std::vector<int>& area, int provinceCount, int& dropped)
{
    std::vector<int> clean;
    std::vector<std::uint8_t> listed(static_cast<std::size_t>(std::max(provinceCount, 0)), 0);
    dropped = 0;
    for (const int id : area)
    {
        if (id <= 0 || id >= provinceCount || static_cast<int>(clean.size()) >= provinceCount)
        {
            ++dropped;
            continue;
        }
        std::uint8_t& seen = listed[static_cast<std::size_t>(id)];
        if (seen == 0)
            clean.push_back(id);
        seen = 1;
    }
    return clean;
}

namespace
{
// The walk's scratch: per area province its count of unused foreign
// neighbours and the used mark of each adjacency record.
struct SWalk
{
    // Held by reference, so the view must outlive the walk. The three lists below share one index,
    // the position in m_Area and not the province id.
    const CFrontMapView& m_Map;
    std::vector<int> m_Area;
    std::vector<int> m_Counts;
    std::vector<std::vector<std::uint8_t>> m_Used;
};

SWalk StartWalk(const CFrontMapView& map, const std::vector<int>& area)
{
    SWalk walk{map, {}, {}, {}};
    std::unordered_set<int> seen;
    for (const int id : area)
        if (seen.insert(id).second)
            walk.m_Area.push_back(id);
    for (const int id : walk.m_Area)
    {
        const std::vector<int>& neighbours = map.GetNeighbours(id);
        walk.m_Counts.push_back(static_cast<int>(
            std::count_if(neighbours.begin(), neighbours.end(), [&map](int n) { return map.IsForeign(n); })));
        // The marks belong to an own province's records and not to the foreign province, so two
        // own provinces can both use the same foreign one. They are matched by position, so a
        // neighbour list must not change during the walk.
        walk.m_Used.emplace_back(neighbours.size(), 0);
    }
    return walk;
}

// Scans one own province for foreign neighbours; true when it took one.
bool ScanProvince(SWalk& walk, std::size_t a, CFrontLine& line, int& previousForeign, bool& ownAdded)
{
    const int province = walk.m_Area[a];
    const std::vector<int>& neighbours = walk.m_Map.GetNeighbours(province);
    std::vector<std::uint8_t>& used = walk.m_Used[a];
    int& count = walk.m_Counts[a];
    // Taken before this scan adds anything, so a start recorded below leaves out the foreign
    // provinces that the same scan takes.
    const std::int32_t foreignBefore = static_cast<std::int32_t>(line.m_Foreign.size());
    bool took = false;
    for (std::size_t k = 0; k < neighbours.size(); ++k)
    {
        const int neighbour = neighbours[k];
        // The first foreign province of a line is free to choose; each later one must touch the
        // one taken before it, which keeps the foreign side of the line connected.
        if (used[k] == 0 && count > 0 && walk.m_Map.IsForeign(neighbour) &&
            (previousForeign == 0 || walk.m_Map.IsAdjacent(neighbour, previousForeign)))
        {
            used[k] = 1;
            --count;
            line.m_Foreign.push_back(neighbour);
            previousForeign = neighbour;
            // Own provinces are added only in the branch below, on meeting a used record or once
            // the count is zero. WalkLine marks the record that leads into a province as used, so
            // a province that takes nothing itself still joins the line.
            took = true;
        }
        else if ((used[k] != 0 || count == 0) && !ownAdded)
        {
            line.m_Own.push_back(province);
            line.m_Starts.push_back(foreignBefore);
            ownAdded = true;
        }
    }
    return took;
}

// One pass: false when it recorded no point.
bool WalkLine(SWalk& walk, CFrontLine& line)
{
    const auto first = std::find_if(walk.m_Counts.begin(), walk.m_Counts.end(), [](int c) { return c > 0; });
    if (first == walk.m_Counts.end())
        return false;
    bool recorded = false;
    int previousOwn = 0;
    int previousForeign = 0;
    for (std::size_t a = static_cast<std::size_t>(first - walk.m_Counts.begin()); a < walk.m_Area.size(); ++a)
    {
        const int province = walk.m_Area[a];
        // A province that does not touch the last own one is passed over without ending the line;
        // a later one may still touch it.
        if (previousOwn != 0 && !walk.m_Map.IsAdjacent(province, previousOwn))
            continue;
        if (previousForeign != 0)
        {
            const std::vector<int>& neighbours = walk.m_Map.GetNeighbours(province);
            const auto found = std::find(neighbours.begin(), neighbours.end(), previousForeign);
            // The next own province has to share the foreign province the line stands at. If it
            // does not, or that record is already spent, the line ends here.
            if (found == neighbours.end())
                break;
            std::uint8_t& used = walk.m_Used[a][static_cast<std::size_t>(found - neighbours.begin())];
            if (used != 0)
                break;
            used = 1;
            if (walk.m_Counts[a] > 0)
                --walk.m_Counts[a];
            recorded = true;
        }
        bool ownAdded = false;
        // Scanned again because a province taken late in the list can open up an earlier one. With
        // neighbours A, C, B where only B touches both others, the first scan takes A and B, the
        // second takes C and the third ends the loop.
        while (ScanProvince(walk, a, line, previousForeign, ownAdded))
            recorded = true;
        previousOwn = province;
    }
    line.m_Starts.push_back(static_cast<std::int32_t>(line.m_Foreign.size()));
    return recorded;
}

// The first of the eight joins that fits the pair; true when one was made.
bool TryJoin(const CFrontMapView& map, CFrontLine& a, CFrontLine& b)
{
    if (a.m_Foreign.empty() || b.m_Foreign.empty())
        return false;
    const auto adjacent = [&map](int x, int y) { return map.IsAdjacent(x, y); };
    const int aFirstOwn = a.m_Own.front(), aLastOwn = a.m_Own.back();
    const int bFirstOwn = b.m_Own.front(), bLastOwn = b.m_Own.back();
    const int aFirstForeign = a.m_Foreign.front(), aLastForeign = a.m_Foreign.back();
    const int bFirstForeign = b.m_Foreign.front(), bLastForeign = b.m_Foreign.back();
    struct SCase
    {
        bool m_Holds;
        bool m_ReverseA;
        bool m_ReverseB;
        bool m_DropOwn;
    };
    // The first four cases share an own province at the meeting ends, the last four a foreign one.
    // The reversals bring the meeting ends to the back of a and the front of b; the shared
    // province is then dropped from a, so that it appears once in the joined line.
    const SCase cases[] = {
        {aLastOwn == bFirstOwn && adjacent(aLastForeign, bFirstForeign), false, false, true},
        {aFirstOwn == bFirstOwn && adjacent(aFirstForeign, bFirstForeign), true, false, true},
        {aLastOwn == bLastOwn && adjacent(aLastForeign, bLastForeign), false, true, true},
        {aFirstOwn == bLastOwn && adjacent(aFirstForeign, bLastForeign), true, true, true},
        {adjacent(aLastOwn, bFirstOwn) && aLastForeign == bFirstForeign, false, false, false},
        {adjacent(aLastOwn, bLastOwn) && aLastForeign == bLastForeign, false, true, false},
        {adjacent(aFirstOwn, bFirstOwn) && aFirstForeign == bFirstForeign, true, false, false},
        {adjacent(aFirstOwn, bLastOwn) && aFirstForeign == bLastForeign, true, true, false},
    };
    for (const SCase& join : cases)
    {
        if (!join.m_Holds)
            continue;
        if (join.m_ReverseA)
            a.Reverse();
        if (join.m_ReverseB)
            b.Reverse();
        if (join.m_DropOwn)
            a.DropLastOwn();
        else
            a.DropLastForeign();
        a.Append(b);
        return true;
    }
    return false;
}
} // namespace

std::vector<CFrontLine> BuildFrontLines(const CFrontMapView& map, const std::vector<int>& area)
{
    std::vector<CFrontLine> lines;
    if (area.empty())
        return lines;
    SWalk walk = StartWalk(map, area);
    // A pass that finds a province to start from spends at least one adjacency record, so the loop
    // comes to an end.
    for (;;)
    {
        CFrontLine line;
        if (!WalkLine(walk, line))
            break;
        lines.push_back(std::move(line));
    }
    if (!lines.empty() && lines.back().m_Own.empty())
        lines.pop_back();
    MergeFrontLines(map, lines);
    return lines;
}

void MergeFrontLines(const CFrontMapView& map, std::vector<CFrontLine>& lines)
{
    for (;;)
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t j = 0; j < lines.size(); ++j)
                if (i != j && !lines[i].m_Own.empty() && !lines[j].m_Own.empty())
                    TryJoin(map, lines[i], lines[j]);
        const std::size_t before = lines.size();
        // Absorbed lines are erased only after the round, because the loops above address lines by
        // index. Each join removes a line, so an unchanged count means that nothing was joined.
        std::erase_if(lines, [](const CFrontLine& line) { return line.m_Own.empty(); });
        if (lines.size() == before)
            return;
    }
}

std::vector<std::pair<int, int>> GetFrontLinePairs(const CFrontMapView& map, const CFrontLine& line)
{
    std::vector<std::pair<int, int>> pairs;
    const std::int32_t foreignCount = static_cast<std::int32_t>(line.m_Foreign.size());
    for (std::size_t j = 0; j < line.m_Own.size() && j + 1 < line.m_Starts.size(); ++j)
    {
        const int own = line.m_Own[j];
        const std::int32_t begin = std::clamp(line.m_Starts[j], 0, foreignCount);
        // Holding the end at or above the beginning, and both within the foreign list, keeps the
        // indexing below in range whatever joins and turns did to the starts. With starts 0, 2, 3
        // the first own province faces entries 0 and 1, the second entry 2 and, if it touches it,
        // entry 1.
        const std::int32_t end = std::clamp(line.m_Starts[j + 1], begin, foreignCount);
        // The walk reached this province across the last foreign province of
        // the one before; after a join or a turn that one may lie elsewhere.
        if (begin > 0 && map.IsAdjacent(own, line.m_Foreign[static_cast<std::size_t>(begin - 1)]))
            pairs.emplace_back(own, line.m_Foreign[static_cast<std::size_t>(begin - 1)]);
        for (std::int32_t f = begin; f < end; ++f)
            pairs.emplace_back(own, line.m_Foreign[static_cast<std::size_t>(f)]);
        // A province whose foreign neighbour a join kept only once faces the
        // next one when it touches it.
        if (begin == end && end < foreignCount && map.IsAdjacent(own, line.m_Foreign[static_cast<std::size_t>(end)]))
            pairs.emplace_back(own, line.m_Foreign[static_cast<std::size_t>(end)]);
    }
    return pairs;
}

std::vector<SVector2> GetFrontLinePoints(const CFrontMapView& map, const CFrontLine& line)
{
    std::vector<SVector2> points;
    for (const auto& [own, foreign] : GetFrontLinePairs(map, line))
    {
        const SVector2 a = map.GetPosition(own);
        const SVector2 b = map.GetPosition(foreign);
        points.push_back({(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f});
    }
    return points;
}

namespace
{
SVector2 UnitDirection(const SVector2& from, const SVector2& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as a negated test so that a length that is not a number also gives the zero vector
    // instead of being divided by.
    if (!(length > 0.0f))
        return {0.0f, 0.0f};
    return {dx / length, dy / length};
}

// Shifts each inner point by the difference between the directions out of it and into it, which
// pulls bends flat: coming in along (1, 0) and leaving along (0, 1) moves it by (-1, 1) at weight
// 1. A shift is at most twice the weight.
void Relax(std::vector<SVector2>& points, float weight)
{
    const std::size_t n = points.size();
    if (n < 5)
        return;
    // All directions are taken before any point moves, so the result does not depend on the order
    // of the loop.
    std::vector<SVector2> directions(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        directions[i] = UnitDirection(points[i], points[i + 1]);
    // The first two and last two points stay put, so the ends of the line hold; five points are
    // the fewest that leave one to move.
    for (std::size_t k = 2; k + 3 <= n; ++k)
    {
        points[k].x += weight * (directions[k].x - directions[k - 1].x);
        points[k].y += weight * (directions[k].y - directions[k - 1].y);
    }
}
} // namespace

std::vector<SVector2> SmoothFrontLine(std::vector<SVector2> points)
{
    const std::size_t n = points.size();
    if (n < 2)
        return points;
    Relax(points, 1.0f);
    Relax(points, 0.5f);
    std::vector<SVector2> cut;
    cut.reserve(2 * n - 2);
    cut.push_back(points.front());
    // Each inner point is replaced by two, a quarter of the way towards either neighbour: x values
    // 0, 4, 8 become 0, 3, 5, 8. The end points are kept, which gives 2n - 2 in all.
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        const SVector2& p = points[i];
        cut.push_back({0.75f * p.x + 0.25f * points[i - 1].x, 0.75f * p.y + 0.25f * points[i - 1].y});
        cut.push_back({0.75f * p.x + 0.25f * points[i + 1].x, 0.75f * p.y + 0.25f * points[i + 1].y});
    }
    cut.push_back(points.back());
    return cut;
}

namespace
{
SVector2 SegmentNormal(const SVector2& from, const SVector2& to)
{
    const SVector2 d = UnitDirection(from, to);
    // A quarter turn anticlockwise: direction (1, 0) gives (0, 1).
    return {-d.y, d.x};
}

// The corner direction of two normals; where they cancel (the line turns
// back on itself) the segment's own normal.
SVector2 CornerDirection(const SVector2& normal, const SVector2& previous)
{
    const float x = normal.x + previous.x;
    const float y = normal.y + previous.y;
    const float length = std::sqrt(x * x + y * y);
    if (length < 1e-4f)
        return normal;
    // The result has unit length, so corner vertices stay 3 units from the point. The band grows
    // thinner at a sharp corner instead of throwing out a long spike.
    return {x / length, y / length};
}

// Needs at least two points, which BuildFrontBands makes sure of. Point i yields vertices 2i and
// 2i + 1, one on each side, and u is the distance walked so far in map units.
std::vector<SFrontVertex> BandVertices(const std::vector<SVector2>& q)
{
    const std::size_t m = q.size();
    std::vector<SVector2> normals(m - 1);
    for (std::size_t i = 0; i + 1 < m; ++i)
        normals[i] = SegmentNormal(q[i], q[i + 1]);
    std::vector<SFrontVertex> vertices;
    vertices.reserve(2 * m);
    float along = 0.0f;
    for (std::size_t i = 0; i < m; ++i)
    {
        if (i > 0)
            along += std::hypot(q[i].x - q[i - 1].x, q[i].y - q[i - 1].y);
        // The first point has no segment before it and the last none after it, so each takes the
        // normal of its single segment.
        const SVector2 b = i + 1 < m ? CornerDirection(normals[i], normals[i == 0 ? 0 : i - 1]) : normals[m - 2];
        vertices.push_back({q[i].x + FRONT_HALF_WIDTH * b.x, q[i].y + FRONT_HALF_WIDTH * b.y, along, 0.0f});
        vertices.push_back({q[i].x - FRONT_HALF_WIDTH * b.x, q[i].y - FRONT_HALF_WIDTH * b.y, along, 1.0f});
    }
    return vertices;
}
} // namespace

std::vector<SFrontBand> BuildFrontBands(const std::vector<SVector2>& points)
{
    std::vector<SFrontBand> bands;
    const std::size_t m = points.size();
    if (m < 2)
        return bands;
    const std::vector<SFrontVertex> vertices = BandVertices(points);
    const std::size_t limit = MAX_FRONT_BAND_POINTS;
    // Stepping by one less than the limit makes a piece begin at the point where the last one
    // ended: 40000 points give 0 to 32766 and 32766 to 39999. A full piece has 65534 vertices, so
    // its highest index, 65533, fits 16 bits. Since u was summed over the whole line, it runs on
    // across the cut.
    for (std::size_t first = 0; first + 1 < m; first += limit - 1)
    {
        const std::size_t last = std::min(first + limit - 1, m - 1);
        SFrontBand band;
        band.m_Vertices.assign(vertices.begin() + static_cast<std::ptrdiff_t>(2 * first),
                               vertices.begin() + static_cast<std::ptrdiff_t>(2 * last + 2));
        for (std::size_t k = 0; k < last - first; ++k)
        {
            // Indices count from zero in each band, because each has its own copy of its vertices.
            // The first quad is 0, 1, 2 and 1, 3, 2, both triangles wound the same way.
            const auto b = static_cast<std::uint16_t>(2 * k);
            band.m_Indices.insert(band.m_Indices.end(), {b, static_cast<std::uint16_t>(b + 1),
                                                         static_cast<std::uint16_t>(b + 2),
                                                         static_cast<std::uint16_t>(b + 1),
                                                         static_cast<std::uint16_t>(b + 3),
                                                         static_cast<std::uint16_t>(b + 2)});
        }
        bands.push_back(std::move(band));
    }
    return bands;
}
