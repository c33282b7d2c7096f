// The owner-area flood behind the early answer of the safe army searches.

#include "orders/safe_army_reach.h"

#include "country/country.h"
#include "map/adjacency.h"
#include "map/id_marks.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
// Beyond this many remembered areas the owner answers start afresh.
constexpr std::size_t MAX_REMEMBERED_AREAS = 16384;

// The marks of one flood, kept per thread: areas are marked by their lowest
// province id, which no two areas share.
struct SReachScratch
{
    CIdMarks m_Flooded;
    CIdMarks m_BesideGoal;
    std::vector<const COwnerArea*> m_Open;
    // Whether all of an area's provinces have one owner, by the area's stamp,
    // which changes with its provinces and their owners.
    std::unordered_map<std::uint64_t, bool> m_OneOwner;
};

thread_local SReachScratch t_ReachScratch;

std::size_t AreaMark(const COwnerArea& area)
{
    return static_cast<std::size_t>(area.GetFirstProvinceId());
}

const std::vector<SAdjacency>& RecordsOf(const CProvince& province)
{
    static const std::vector<SAdjacency> s_None;
    return province.GetTemplate() != nullptr ? province.GetTemplate()->GetAdjacencies() : s_None;
}

bool HasRecordTo(const CProvince& from, int id)
{
    for (const SAdjacency& record : RecordsOf(from))
        if (record.m_Neighbour == id)
            return true;
    return false;
}

// Whether every record of the map has one back: only then do a province's
// own records name every province with a step into it. Taken once for each
// shape of the map and kept per thread.
struct SMapShape
{
    const CMap* m_Map = nullptr;
    std::uint64_t m_Revision = 0;
    std::size_t m_Count = 0;
    bool m_Mutual = false;

    bool IsOf(const CMap& map) const
    {
        return m_Map == &map && m_Revision == map.GetNeighbourRevision() && m_Count == map.GetProvinces().size();
    }
};

bool AreRecordsMutual(const CMap& map)
{
    if (map.GetNeighbourRevision() == 0)
        return false;
    for (const CMapProvince* province : map.GetProvinces())
        if (province != nullptr)
            for (const SAdjacency& record : RecordsOf(*province))
            {
                const CProvince* neighbour = map.GetProvince(record.m_Neighbour);
                if (neighbour == nullptr || !HasRecordTo(*neighbour, province->GetProvinceID()))
                    return false;
            }
    return true;
}

bool HasMutualRecords(const CMap& map)
{
    thread_local SMapShape t_Known;
    if (t_Known.IsOf(map))
        return t_Known.m_Mutual;
    static std::mutex s_Lock;
    static SMapShape s_Known;
    const std::lock_guard<std::mutex> guard(s_Lock);
    if (!s_Known.IsOf(map))
        s_Known = {&map, map.GetNeighbourRevision(), map.GetProvinces().size(), AreRecordsMutual(map)};
    t_Known = s_Known;
    return t_Known.m_Mutual;
}

bool HasOneOwner(const COwnerArea& area)
{
    std::unordered_map<std::uint64_t, bool>& known = t_ReachScratch.m_OneOwner;
    if (const auto found = known.find(area.GetStamp()); found != known.end())
        return found->second;
    if (known.size() >= MAX_REMEMBERED_AREAS)
        known.clear();
    const std::vector<CProvince*>& provinces = area.GetProvinces();
    const CCountryTag& first = provinces.front()->GetOwner();
    bool one = true;
    for (const CProvince* province : provinces)
        one = one && province->GetOwner() == first;
    known.emplace(area.GetStamp(), one);
    return one;
}

// False only when the army may enter none of the area's provinces on a
// search that keeps out of enemy-held land. Its provinces share their
// controller; where they share their owner too, the first answers for all
// (one out of play answers for none).
bool MayEnterArea(const CCountry& owner, const CUnit& army, const COwnerArea& area)
{
    const CProvince& first = *area.GetProvinces().front();
    const CCountryTag& controller = first.GetController();
    if (owner.IsEnemy(controller))
        return false;
    const CProvince* location = army.GetLocation();
    if (location != nullptr && controller == location->GetController())
        return true;
    return !IsProvinceInPlay(first) || owner.CanEnterProvince(first, false) || !HasOneOwner(area);
}

// A fleet of the owner's at sea that could take the army aboard. Every unit
// is listed by its owner.
bool HasShipsAtSea(const CArmy& army, const CCountry& owner)
{
    for (const std::unique_ptr<CUnit>& unit : owner.GetUnits().GetUnits())
        if (const CNavy* navy = unit->AsNavy(); navy != nullptr && navy->GetLocation() != nullptr &&
                                                !IsLandProvince(*navy->GetLocation()) && navy->CanLoadArmy(army))
            return true;
    return false;
}

const COwnerArea* FindAreaOf(const CMap& map, int id)
{
    const CProvince* province = map.GetProvince(id);
    if (province == nullptr || !province->GetOwnerArea().IsValid() || province->GetOwnerArea().IsEmpty())
        return nullptr;
    return &province->GetOwnerArea();
}

// The areas from which a step into the goal may be taken: on a mutual map
// those of the provinces the goal's own records name, else the goal's area
// and every area with a link into it.
class CBesideGoal
{
public:
    CBesideGoal(const CMap& map, const CProvince& goal, CIdMarks& marks)
        : m_Marks(marks), m_Goal(goal.GetOwnerArea()), m_Mutual(HasMutualRecords(map))
    {
        m_Marks.Begin();
        if (m_Mutual)
            for (const SAdjacency& record : RecordsOf(goal))
                if (const COwnerArea* area = FindAreaOf(map, record.m_Neighbour))
                    m_Marks.Mark(AreaMark(*area));
    }

    bool Holds(const COwnerArea& area) const
    {
        return m_Mutual ? m_Marks.IsMarked(AreaMark(area)) : &area == &m_Goal || area.GetLinkCount(m_Goal) > 0;
    }

private:
    CIdMarks& m_Marks;
    const COwnerArea& m_Goal;
    bool m_Mutual;
};

// The flood over the links from the areas of the start's neighbours; true
// once it meets an area beside the goal.
bool FloodMeetsGoal(const CMap& map, const CCountry& owner, const CUnit& army, const CProvince& start,
                    const CBesideGoal& besideGoal, SReachScratch& scratch)
{
    scratch.m_Flooded.Begin();
    scratch.m_Open.clear();
    const auto take = [&](const COwnerArea& area) {
        if (!scratch.m_Flooded.Mark(AreaMark(area)) || !MayEnterArea(owner, army, area))
            return false;
        scratch.m_Open.push_back(&area);
        return besideGoal.Holds(area);
    };
    for (const SAdjacency& record : RecordsOf(start))
        if (record.m_Type != ADJACENCY_IMPASSABLE && record.m_Neighbour != start.GetProvinceID())
            if (const COwnerArea* area = FindAreaOf(map, record.m_Neighbour); area != nullptr && take(*area))
                return true;
    while (!scratch.m_Open.empty())
    {
        const COwnerArea& area = *scratch.m_Open.back();
        scratch.m_Open.pop_back();
        for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
            if (!link.m_Area->IsEmpty() && take(*link.m_Area))
                return true;
    }
    return false;
}
} // namespace

bool CSafeArmyReach::MayReach(const CUnit& army, const CProvince& start, const CProvince& goal)
{
    const CArmy* soldiers = army.AsArmy();
    const CCountry* owner = army.GetOwner().GetCountry();
    const CMap* map = CMap::GetInstance();
    if (soldiers == nullptr || owner == nullptr || map == nullptr || army.IsOutsideAccess() ||
        !IsLandProvince(start) || !IsLandProvince(goal))
        return true;
    const COwnerArea& from = start.GetOwnerArea();
    const COwnerArea& to = goal.GetOwnerArea();
    if (!from.IsValid() || !to.IsValid() || from.IsEmpty() || to.IsEmpty() || &from == &to ||
        HasRecordTo(start, goal.GetProvinceID()))
        return true;
    SReachScratch& scratch = t_ReachScratch;
    const CBesideGoal besideGoal(*map, goal, scratch.m_BesideGoal);
    return FloodMeetsGoal(*map, *owner, army, start, besideGoal, scratch) || HasShipsAtSea(*soldiers, *owner);
}
