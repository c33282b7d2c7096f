// Which province touches which, and how far apart provinces are: neighbours
// from the province-id image, the crossings of the adjacencies file, the map
// distance between province centres, and the table of shortest sea distances
// between the naval indices.

#include "map/map.h"

#include "map/binary_io.h"
#include "map/province_template.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/usable_cpus.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace
{
// The four directions of the neighbour scan, in the order they are tried.
constexpr int DIRECTIONS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The fields of a semicolon-separated text one after another: a field ends
// at ";", at a line end or at the end of the text.
class CFieldReader
{
public:
    explicit CFieldReader(const std::vector<std::uint8_t>& text) : m_Text(text) {}

    bool AtEnd() const { return m_Position >= m_Text.size(); }
    // The next field; false when the text had ended before it.
    bool Next(std::string& field)
    {
        field.clear();
        if (AtEnd())
            return false;
        m_LastEndedLine = false;
        while (m_Position < m_Text.size())
        {
            const char c = static_cast<char>(m_Text[m_Position++]);
            if (c == ';')
                return true;
            if (c == '\n')
            {
                m_LastEndedLine = true;
                return true;
            }
            field.push_back(c);
        }
        m_LastEndedLine = true;
        return true;
    }
    // Skips what is left of the line of the last field.
    void SkipRestOfLine()
    {
        if (m_LastEndedLine)
            return;
        while (m_Position < m_Text.size() && m_Text[m_Position++] != '\n')
        {
        }
        m_LastEndedLine = true;
    }

private:
    const std::vector<std::uint8_t>& m_Text;
    std::size_t m_Position = 0;
    bool m_LastEndedLine = true;
};

std::int32_t FieldToInt(const std::string& field)
{
    // Leading white space, an optional sign and the leading digits; no digits give 0.
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    std::int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (field[i] - '0'), std::int64_t{1} << 32);
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::int32_t GetAdjacencyTypeByName(const std::string& text)
{
    if (text == "sea")
        return ADJACENCY_SEA;
    if (text == "river")
        return ADJACENCY_RIVER;
    if (text == "impassable")
        return ADJACENCY_IMPASSABLE;
    return ADJACENCY_NONE;
}
} // namespace

void CMap::GenerateAdjacencies()
{
    // seen[j] == i marks j as met while province i is scanned, so the flags
    // need no clearing between provinces.
    std::vector<int> seen(static_cast<std::size_t>(m_MaxProvinces), 0);
    for (int i = 1; i < m_MaxProvinces; ++i)
    {
        CProvinceTemplate& province = *m_Templates[static_cast<std::size_t>(i)];
        for (const CPoint<int>& point : province.GetPixels())
            for (const auto& direction : DIRECTIONS)
            {
                int nx = point.m_X + direction[0];
                const int ny = point.m_Y + direction[1];
                if (nx < 0)
                    nx += m_Width;
                else if (nx >= m_Width)
                    nx -= m_Width;
                if (ny < 0 || ny >= m_Height)
                    continue;
                const int j = GetProvinceAtPixel(nx, ny);
                if (j == 0 || j == i || seen[static_cast<std::size_t>(j)] == i)
                    continue;
                CProvinceTemplate* neighbour = GetProvinceTemplate(j);
                if (neighbour == nullptr)
                    continue;
                SAdjacency record;
                record.m_Neighbour = i;
                neighbour->AddAdjacency(record);
                record.m_Neighbour = j;
                province.AddAdjacency(record);
                seen[static_cast<std::size_t>(j)] = i;
            }
    }

    for (const CProvinceTemplate* provinceTemplate : m_Templates)
    {
        std::ostringstream line;
        line << "Adjacencies for " << provinceTemplate->GetId() << " ==> ";
        if (provinceTemplate->GetAdjacencies().empty())
            line << "NONE";
        for (const SAdjacency& adjacency : provinceTemplate->GetAdjacencies())
            line << adjacency.m_Neighbour << ' ';
        LOG(LOG_CATEGORY_SETUP) << line.str() << std::endl;
    }
}

void CMap::ReadAdjacencyFile()
{
    const std::string& path = m_FilePaths[FILE_ADJACENCIES];
    std::vector<std::uint8_t> text;
    if (!MapBinary::ReadWholeFile(path, text))
        throw CFileException(__FILE__, __LINE__, "Could not open file: " + path);

    CFieldReader fields(text);
    std::string field;
    // The header line.
    while (fields.Next(field))
    {
        fields.SkipRestOfLine();
        break;
    }
    int record = 0;
    for (;;)
    {
        std::int32_t from = 0;
        // Empty fields and fields without digits are passed over.
        while (from == 0)
        {
            if (!fields.Next(field))
                return;
            from = FieldToInt(field);
        }
        if (from < 0)
            return;
        ++record;
        std::string to;
        std::string type;
        std::string through;
        const bool whole = fields.Next(to) && fields.Next(type) && fields.Next(through);
        fields.SkipRestOfLine();
        if (!whole)
            return;

        const std::int32_t toId = FieldToInt(to);
        const std::int32_t throughId = FieldToInt(through);
        const auto isProvince = [this](std::int32_t id) { return id >= 1 && id < m_MaxProvinces; };
        if (!isProvince(from) || !isProvince(toId) || from == toId || (throughId != 0 && !isProvince(throughId)))
        {
            LOG(LOG_CATEGORY_ERROR) << "Adjacency " << record << " in " << path << " (" << from << " to " << toId
                                    << " through " << throughId << ") names no pair of provinces below "
                                    << m_MaxProvinces << "; skipped" << std::endl;
            continue;
        }

        CProvinceTemplate& first = *m_Templates[static_cast<std::size_t>(from)];
        CProvinceTemplate& second = *m_Templates[static_cast<std::size_t>(toId)];
        const std::int32_t typeValue = GetAdjacencyTypeByName(type);
        if (first.IsAdjacentTo(toId))
        {
            for (SAdjacency& adjacency : first.GetAdjacencies())
                if (adjacency.m_Neighbour == toId)
                {
                    adjacency.m_Type = typeValue;
                    adjacency.m_Through = throughId;
                }
            for (SAdjacency& adjacency : second.GetAdjacencies())
                if (adjacency.m_Neighbour == from)
                {
                    adjacency.m_Type = typeValue;
                    adjacency.m_Through = throughId;
                }
        }
        else
        {
            first.AddAdjacency({typeValue, toId, throughId, 0, 0});
            second.AddAdjacency({typeValue, from, throughId, 0, 0});
        }
        if (throughId != 0)
            m_Templates[static_cast<std::size_t>(throughId)]->SetStrait(true);
    }
}

int CMap::GetDistance(int a, int b) const
{
    const CProvinceTemplate* first = GetProvinceTemplate(a);
    const CProvinceTemplate* second = GetProvinceTemplate(b);
    if (first == nullptr || second == nullptr)
        return 0;
    return GetDistance(*first, *second);
}

int CMap::GetDistance(const CProvinceTemplate& a, const CProvinceTemplate& b) const
{
    std::int64_t dx = static_cast<std::int64_t>(a.GetCentreX()) - b.GetCentreX();
    const std::int64_t dy = static_cast<std::int64_t>(a.GetCentreY()) - b.GetCentreY();
    if (std::abs(dx) > m_Width / 2)
        dx = m_Width - std::abs(dx);
    const std::int64_t s = 16 * (dx * dx + dy * dy);
    if (s <= 1)
        return static_cast<int>(s);
    // The whole square root, rounded down: the double's root is off by at
    // most one for any square the map can give, and the steps mend that.
    auto d = static_cast<std::int64_t>(std::sqrt(static_cast<double>(s)));
    while (d * d > s)
        --d;
    while ((d + 1) * (d + 1) <= s)
        ++d;
    return static_cast<int>(std::min<std::int64_t>(d, INT32_MAX));
}

std::size_t CMap::GetSeaDistanceIndex(int a, int b, int n)
{
    if (a > b)
        std::swap(a, b);
    const auto ua = static_cast<std::size_t>(a);
    return ua * static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(b) - ua * (ua - 1) / 2;
}

int CMap::GetSeaDistance(int navalIndexA, int navalIndexB) const
{
    if (navalIndexA < 0 || navalIndexB < 0 || navalIndexA >= m_NavalIndexCount || navalIndexB >= m_NavalIndexCount)
        return 0;
    const std::size_t index = GetSeaDistanceIndex(navalIndexA, navalIndexB, m_NavalIndexCount);
    return index < m_SeaDistances.size() ? m_SeaDistances[index] : 0;
}

void CMap::ComputeSeaDistances()
{
    if (!m_Stale && ReadSeaDistanceCache())
        return;
    SearchSeaDistances();
    WriteSeaDistanceCache();
}

void CMap::SearchSeaDistances()
{
    const int n = std::max(0, m_NavalIndexCount);
    m_SeaDistances.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2, 0);
    if (n == 0)
        return;

    // The searches run in template id order, and a later search overwrites
    // what an earlier one wrote for the same pair. Since neighbours list each
    // other and distances are symmetric, the value of a pair is what the
    // search from the later of the two finds; each search writes only those
    // pairs, so searches may run at once without changing the result.
    std::vector<int> templateOfIndex(static_cast<std::size_t>(n), -1);
    std::vector<int> rank(static_cast<std::size_t>(n), -1);
    int nextRank = 0;
    for (const CProvinceTemplate* provinceTemplate : m_Templates)
    {
        const int index = provinceTemplate->GetNavalIndex();
        if (index < 0 || index >= n || templateOfIndex[static_cast<std::size_t>(index)] >= 0)
            continue;
        templateOfIndex[static_cast<std::size_t>(index)] = provinceTemplate->GetId();
        rank[static_cast<std::size_t>(index)] = nextRank++;
    }

    // The routes out of each naval index, in the order of its records.
    struct SEdge
    {
        int m_To;
        int m_Distance;
    };
    std::vector<std::vector<SEdge>> edges(static_cast<std::size_t>(n));
    for (int index = 0; index < n; ++index)
    {
        const CProvinceTemplate* from = GetProvinceTemplate(templateOfIndex[static_cast<std::size_t>(index)]);
        if (from == nullptr)
            continue;
        for (const SAdjacency& adjacency : from->GetAdjacencies())
        {
            const CProvinceTemplate* to = GetProvinceTemplate(adjacency.m_Neighbour);
            if (to == nullptr || to->GetNavalIndex() < 0 || to->GetNavalIndex() >= n)
                continue;
            edges[static_cast<std::size_t>(index)].push_back({to->GetNavalIndex(), GetDistance(*from, *to)});
        }
    }

    std::vector<int> sources;
    for (int index = 0; index < n; ++index)
        if (rank[static_cast<std::size_t>(index)] >= 0)
            sources.push_back(index);

    // The inner loops walk raw arrays: the debug and sanitizer builds run
    // the search once per new map, and iterator calls there cost more than
    // the search itself.
    std::vector<std::size_t> firstEdge(static_cast<std::size_t>(n) + 1, 0);
    std::vector<SEdge> edgeList;
    for (int index = 0; index < n; ++index)
    {
        const std::vector<SEdge>& out = edges[static_cast<std::size_t>(index)];
        edgeList.insert(edgeList.end(), out.begin(), out.end());
        firstEdge[static_cast<std::size_t>(index) + 1] = edgeList.size();
    }
    const SEdge* const allEdges = edgeList.data();
    const std::size_t* const edgeStart = firstEdge.data();
    const int* const ranks = rank.data();

    std::atomic<std::size_t> next{0};
    const auto work = [&]() {
        std::vector<float> distanceStore(static_cast<std::size_t>(n));
        float* const distance = distanceStore.data();
        std::vector<int> queue;
        for (;;)
        {
            const std::size_t job = next.fetch_add(1);
            if (job >= sources.size())
                return;
            const int source = sources[job];
            std::fill(distance, distance + n, 9999999.0f);
            distance[source] = 0.0f;
            queue.clear();
            queue.push_back(source);
            for (std::size_t head = 0; head < queue.size(); ++head)
            {
                const int p = queue[head];
                const float base = distance[p];
                const SEdge* const end = allEdges + edgeStart[p + 1];
                for (const SEdge* edge = allEdges + edgeStart[p]; edge != end; ++edge)
                {
                    const float t = base + static_cast<float>(edge->m_Distance);
                    if (t < distance[edge->m_To])
                    {
                        distance[edge->m_To] = t;
                        queue.push_back(edge->m_To);
                    }
                }
                // A long queue of settled entries is dropped from the front.
                if (head > 65536 && head * 2 > queue.size())
                {
                    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head + 1));
                    head = static_cast<std::size_t>(-1);
                }
            }
            const int sourceRank = ranks[source];
            for (int h = 0; h < n; ++h)
            {
                const float value = distance[h];
                if (h == source || ranks[h] < 0 || value >= 9999999.0f)
                    continue;
                // Pairs with a later source are that source's to write.
                if (ranks[h] > sourceRank)
                    continue;
                m_SeaDistances[GetSeaDistanceIndex(source, h, n)] =
                    static_cast<std::uint16_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
            }
        }
    };
    const unsigned workers = std::min<unsigned>(static_cast<unsigned>(GetUsableCpuCount()), 16u);
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers && i < sources.size(); ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
}
