// The map side of a province: neighbours, the geometry of each crossing to a
// neighbour, and the province's record of the positions file.

#include "map/province_template.h"

#include "map/map.h"
#include "map/province.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

CProvinceTemplate::CProvinceTemplate(int colour, int id, bool land, bool keepPixels)
    : m_Land(land), m_Colour(colour), m_Id(id)
{
    m_Adjacencies.reserve(RESERVED_ADJACENCIES);
    if (keepPixels)
        m_Pixels.reserve(RESERVED_PIXELS);
    UpdateName();
}

CProvinceTemplate::~CProvinceTemplate() = default;

void CProvinceTemplate::UpdateName()
{
    m_Name = GetLocalisedText(m_Id == 0 ? std::string("ANY_ALL") : "PROV" + std::to_string(m_Id));
}

void CProvinceTemplate::SetBoundingBox(int left, int top, int width, int height)
{
    m_Left = left;
    m_Top = top;
    m_Width = width;
    m_Height = height;
}

int CProvinceTemplate::GetAdjacencyIndex(int provinceId) const
{
    for (std::size_t i = 0; i < m_Adjacencies.size(); ++i)
        if (m_Adjacencies[i].m_Neighbour == provinceId)
            return static_cast<int>(i);
    return -1;
}

bool CProvinceTemplate::AddAdjacency(const SAdjacency& adjacency)
{
    if (IsAdjacentTo(adjacency.m_Neighbour))
        return false;
    m_Adjacencies.push_back(adjacency);
    CProvince::NoteOwnerMapChange();
    return true;
}

bool CProvinceTemplate::IsEnclosedWater() const
{
    if (const CMap* map = CMap::GetInstance())
        return IsEnclosedWater(*map);
    return m_Land ? false : m_Lake || m_Adjacencies.empty();
}

bool CProvinceTemplate::IsEnclosedWater(const CMap& map) const
{
    if (m_Land)
        return false;
    if (m_Lake || m_Adjacencies.empty())
        return true;
    return std::none_of(m_Adjacencies.begin(), m_Adjacencies.end(),
                        [&map](const SAdjacency& a) { return map.IsSea(a.m_Neighbour); });
}

bool CProvinceTemplate::IsIsland() const
{
    if (const CMap* map = CMap::GetInstance())
        return IsIsland(*map);
    return m_Land && m_Adjacencies.empty();
}

bool CProvinceTemplate::IsIsland(const CMap& map) const
{
    if (!m_Land)
        return false;
    return std::all_of(m_Adjacencies.begin(), m_Adjacencies.end(),
                       [&map](const SAdjacency& a) { return map.IsSea(a.m_Neighbour); });
}

namespace
{
// The naval base position as whole pixels, as the crossing geometry takes it.
CPoint<int> GetNavalBasePixel(const CProvinceTemplate& provinceTemplate)
{
    const CMapPoint position = provinceTemplate.GetSpecialBuildingPosition();
    return {TruncateCoordinate(position.GetX(), 0), TruncateCoordinate(position.GetY(), 0)};
}

std::int64_t StepTowards(std::int64_t from, std::int64_t to)
{
    return from < to ? from + 1 : from > to ? from - 1 : from;
}

// A walk coordinate as the pixel lookups take it; beyond the int range is
// outside the image either way.
int ToPixel(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
} // namespace

void CProvinceTemplate::ComputeAdjacencyGeometry(const CMap& map)
{
    const int width = map.GetWidth();
    for (SAdjacency& adjacency : m_Adjacencies)
    {
        adjacency.m_Cost = 0;
        const CProvinceTemplate* neighbour = map.GetProvinceTemplate(adjacency.m_Neighbour);
        if (neighbour == nullptr)
            continue;

        CPoint<int> start(GetUnitX(), GetUnitY());
        if (m_Land && !neighbour->IsLand())
            start = GetNavalBasePixel(*this);
        CPoint<int> end(neighbour->GetUnitX(), neighbour->GetUnitY());
        if (neighbour->IsLand() && !m_Land)
            end = GetNavalBasePixel(*neighbour);

        // The angle looks the short way round the world: a neighbour more
        // than half the width away lies across the east-west seam.
        const std::int64_t half = width / 2;
        std::int64_t endX = end.m_X;
        if (static_cast<std::int64_t>(start.m_X) - endX > half)
            endX += width;
        else if (static_cast<std::int64_t>(start.m_X) - endX < -half)
            endX -= width;
        const float dy = static_cast<float>(static_cast<std::int64_t>(start.m_Y) - end.m_Y);
        const float dx = static_cast<float>(endX - start.m_X);
        const float turn = std::atan2(dy, dx) / 6.2831855f + 0.5f + 0.0005f;
        adjacency.m_Angle = static_cast<std::int32_t>(std::floor(turn * 1000.0f));

        // The walk moves diagonally until one coordinate matches, then
        // straight; across the seam x runs away from the end and wraps. Between
        // two pixels of the image that takes fewer than width + height steps;
        // the bound keeps positions outside it from walking any further.
        std::int64_t cost = 0;
        std::int64_t x = start.m_X;
        std::int64_t y = start.m_Y;
        const std::int64_t maxSteps = static_cast<std::int64_t>(width) + map.GetHeight();
        for (std::int64_t step = 0; step < maxSteps && (x != end.m_X || y != end.m_Y); ++step)
        {
            cost += map.GetMovementCostAtPixel(ToPixel(x), ToPixel(y));
            if (adjacency.m_Type == ADJACENCY_NONE && map.GetRiverAtPixel(ToPixel(x), ToPixel(y)) < 254)
                adjacency.m_Type = ADJACENCY_RIVER;
            if (width > 0 && std::abs(end.m_X - x) > half)
            {
                x = end.m_X > x ? x - 1 : x + 1;
                if (x < 0)
                    x += width;
                else if (x >= width)
                    x -= width;
            }
            else
                x = StepTowards(x, end.m_X);
            y = StepTowards(y, end.m_Y);
        }
        cost = std::clamp<std::int64_t>(cost, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
        adjacency.m_Cost = static_cast<std::int32_t>(cost);
    }
}

void CProvinceTemplate::Write(CWriter& writer) const
{
    // The name is a comment line: a line break inside it would end the
    // comment and leave the rest to be read as data.
    std::string comment = "#" + m_Name;
    std::replace(comment.begin(), comment.end(), '\n', ' ');
    std::replace(comment.begin(), comment.end(), '\r', ' ');
    writer.WriteToken(CToken(std::string_view(comment), TOKEN_STRING));
    writer.WriteNewline();
    writer.WriteMemberNameText(std::to_string(m_Id));
    writer.BeginBlock();
    m_Position.WriteMembers(writer, m_Land);
    writer.EndBlock();
    writer.WriteNewline();
}
