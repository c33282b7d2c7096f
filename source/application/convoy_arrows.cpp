// The convoy routes on the player's map.

#include "application/convoy_arrows.h"

#include "application/graphical_map.h"
#include "application/path_arrow.h"
#include "country/convoy.h"
#include "country/country.h"
#include "map/map.h"
#include "map/map_point.h"
#include "map/province_template.h"
#include "mapobjects/unit_arrow.h"

#include <cstdlib>

namespace
{
// A map position in whole map units.
struct SRoutePlace
{
    int m_X = 0;
    int m_Y = 0;
};

class CRouteTracer
{
public:
    CRouteTracer(const CMap& map, int shift) : m_Map(map), m_Shift(shift) {}

    std::vector<SConvoyRoutePiece> Trace(int start, const std::vector<int>& path)
    {
        int previous = start;
        for (std::size_t k = 1; k <= path.size(); ++k)
        {
            const int current = path[k - 1];
            const bool fromLand = IsLand(previous);
            const bool toLand = IsLand(current);
            const SRoutePlace from = fromLand && !toLand ? PortOf(previous) : PlaceOf(previous);
            const SRoutePlace to = !fromLand && toLand ? PortOf(current) : PlaceOf(current);
            Append(from);
            const int width = m_Map.GetWidth();
            if (std::abs(to.m_X - from.m_X) > width / 2)
                CrossSeam(from, to, previous);
            if (k == path.size())
            {
                Append(to);
                Append({to.m_X + CPathArrow::Overshoot(to.m_X, from.m_X), to.m_Y + CPathArrow::Overshoot(to.m_Y, from.m_Y)});
                Close(previous);
            }
            previous = current;
        }
        return std::move(m_Pieces);
    }

private:
    // The route leaves past the edge it is nearer to and comes back in from
    // the other one.
    void CrossSeam(const SRoutePlace& from, const SRoutePlace& to, int previous)
    {
        const int width = m_Map.GetWidth();
        const int across = from.m_X < to.m_X ? to.m_X - width : to.m_X + width;
        const int overshootX = CPathArrow::Overshoot(across, from.m_X);
        const int overshootY = to.m_Y + CPathArrow::Overshoot(to.m_Y, from.m_Y);
        m_Open.push_back(PointAt(across, to.m_Y, to.m_X));
        m_Open.push_back(PointAt(across + overshootX, overshootY, to.m_X + overshootX));
        Close(previous);
        m_Open.push_back(PointAt(to.m_X + overshootX, overshootY, to.m_X + overshootX));
    }

    void Append(const SRoutePlace& place) { m_Open.push_back(PointAt(place.m_X, place.m_Y, place.m_X)); }

    // The point at x, its height looked up at heightX on the map.
    SVector3 PointAt(int x, int y, int heightX) const
    {
        SVector3 point = CPathArrow::PointAt(m_Map, heightX, y);
        point.x = static_cast<float>(x);
        return point;
    }

    void Close(int province)
    {
        m_Pieces.push_back({std::move(m_Open), province});
        m_Open.clear();
    }

    bool IsLand(int id) const { return m_Map.GetProvinceTemplate(id)->IsLand(); }

    SRoutePlace PlaceOf(int id) const
    {
        const CProvinceTemplate& place = *m_Map.GetProvinceTemplate(id);
        return {place.GetUnitX() + m_Shift, place.GetUnitY() + m_Shift};
    }

    // The position of the province's naval base; its own position when it
    // records none.
    SRoutePlace PortOf(int id) const
    {
        const CMapPoint port = m_Map.GetProvinceTemplate(id)->GetSpecialBuildingPosition();
        if (port.GetX() == 0.0f && port.GetY() == 0.0f)
            return PlaceOf(id);
        return {static_cast<int>(port.GetX()) + m_Shift, static_cast<int>(port.GetY()) + m_Shift};
    }

    const CMap& m_Map;
    int m_Shift;
    std::vector<SVector3> m_Open;
    std::vector<SConvoyRoutePiece> m_Pieces;
};
} // namespace

CConvoyArrows::CConvoyArrows(CGraphicalMap* map) : m_pMap(map)
{
}

CConvoyArrows::~CConvoyArrows()
{
    Clear();
}

std::vector<const CConvoy*> CConvoyArrows::FindDrawnConvoys(const CCountry& player)
{
    std::vector<const CConvoy*> drawn;
    for (const std::unique_ptr<CConvoy>& convoy : player.GetConvoys())
        drawn.push_back(convoy.get());
    for (const SLendLeaseGiven& given : player.GetLendLeaseGiven())
    {
        const CCountry* receiver = given.m_Target.IsValid() ? given.m_Target.GetCountry() : nullptr;
        if (receiver == nullptr)
            continue;
        for (const std::unique_ptr<CConvoy>& convoy : receiver->GetConvoys())
            if (convoy->IsLendLease() && convoy->GetLendLeaseTarget() == player.GetTag())
            {
                drawn.push_back(convoy.get());
                break;
            }
    }
    return drawn;
}

// The route's provinces the map knows, from the start on; an index the map
// has no province for is passed over.
std::vector<SConvoyRoutePiece> CConvoyArrows::TraceRoute(const CConvoy& convoy, const CMap& map)
{
    std::vector<int> known;
    for (const int id : convoy.GetRoute())
        if (id > 0 && map.GetProvinceTemplate(id) != nullptr)
            known.push_back(id);
    if (known.size() < 2)
        return {};
    const int shift = convoy.IsSupplyConvoy() ? SUPPLY_ROUTE_SHIFT : 0;
    return CRouteTracer(map, shift).Trace(known.front(), std::vector<int>(known.begin() + 1, known.end()));
}

const char* CConvoyArrows::ChooseArrowType(const CConvoy& convoy)
{
    if (convoy.IsLendLease())
        return LEND_LEASE_ARROW;
    return convoy.IsSupplyConvoy() ? SUPPLY_ARROW : RESOURCE_ARROW;
}

void CConvoyArrows::Place(const CCountry& player)
{
    Clear();
    const std::vector<const CConvoy*> drawn = FindDrawnConvoys(player);
    float depth = 0.0f;
    for (const CConvoy* convoy : drawn)
    {
        BuildConvoyArrows(*convoy, depth);
        depth -= DEPTH_STEP;
    }
    m_PlacedConvoys = static_cast<int>(drawn.size());
    m_Placed = true;
    ++m_Placements;
}

void CConvoyArrows::BuildConvoyArrows(const CConvoy& convoy, float depth)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    const std::string type = ChooseArrowType(convoy);
    for (SConvoyRoutePiece& piece : TraceRoute(convoy, *map))
    {
        SConvoyArrow& arrow = m_Arrows.emplace_back();
        arrow.m_Type = type;
        arrow.m_Depth = depth;
        arrow.m_Piece = std::move(piece);
        arrow.m_pArrow = MakeArrow(arrow.m_Piece, type, depth);
        if (arrow.m_pArrow != nullptr)
            arrow.m_Sequence = arrow.m_pArrow->GetCreationSequence();
    }
}

// An arrow's curve runs between its outer points, which only steer it: the
// piece's first point is given twice, so that the arrow starts where the
// piece does and a piece of one step (or the end of a route past the seam)
// shows at all.
CUnitArrow* CConvoyArrows::MakeArrow(const SConvoyRoutePiece& piece, const std::string& type, float depth)
{
    if (m_pMap == nullptr || piece.m_Points.empty())
        return nullptr;
    std::vector<SVector3> points;
    points.reserve(piece.m_Points.size() + 1);
    points.push_back(piece.m_Points.front());
    points.insert(points.end(), piece.m_Points.begin(), piece.m_Points.end());
    return CPathArrow::MakeRegistered(*m_pMap, type, CGraphicalMap::ARROW_GROUP, points, piece.m_Province, depth);
}

// An arrow its group no longer holds went with the group's objects.
void CConvoyArrows::Clear()
{
    if (m_pMap != nullptr)
        for (const SConvoyArrow& arrow : m_Arrows)
            CPathArrow::Remove(*m_pMap, arrow.m_pArrow, arrow.m_Sequence, CGraphicalMap::ARROW_GROUP);
    m_Arrows.clear();
    m_PlacedConvoys = 0;
    m_Placed = false;
}

bool CConvoyArrows::IsPlacementDue(int dueConvoys, bool convoysChanged) const
{
    return !m_Placed || convoysChanged || dueConvoys > m_PlacedConvoys;
}
