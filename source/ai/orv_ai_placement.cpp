// Where the computer opponent puts land units that stand idle outside the
// war, and which theatre's headquarters takes a unit that has just arrived
// somewhere. Everything leaves as commands posted into the running call's
// outbox.

#include "ai/orv_ai.h"

#include "ai/ai_area_tests.h"

#include "ai/ai_agent.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "country/country.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/organisation_commands.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace orv_placement
{
// Map distances at or above this never choose a province.
constexpr int DISTANCE_BOUND = 1000000;
// Own provinces in the capital's owner area count at this share of their distance.
constexpr float CAPITAL_AREA_SHARE = 0.25F;
// What standing on its own ground is worth in a partner's area.
constexpr int OWN_GROUND_BONUS = 10000;
// The sea distance a landed unit's fallback theatre must beat.
constexpr int SEA_DISTANCE_START = 10000000;
constexpr int RAW_PER_UNIT = 1000;

bool Controls(const CCountry& country, const CProvince& province)
{
    return province.GetController() == country.GetTag();
}

bool IsHeldByEnemy(const CCountry& country, const CProvince& province)
{
    return country.IsAtWarWith(province.GetController(), &province);
}

bool IsTargeted(const CCountry& country, const COwnerArea& area)
{
    bool out = false;
    return IsTargetArea(country, area, out, false);
}

// Null when the country has none (an id of 0 names no province).
CProvince* FindActingCapital(const CCountry& country)
{
    return country.GetActingCapital() > 0 ? country.GetActingCapitalLocation() : nullptr;
}

bool HasNavalBase(const CProvince& province)
{
    const CProvinceBuilding* naval = province.GetNavalBaseBuilding();
    return naval != nullptr && naval->GetSize().GetRaw() >= RAW_PER_UNIT;
}

// Where placement sends a unit: a port of its own area, else a province of
// home, a partner's or the capital.
struct SPlacement
{
    CProvince* m_Port = nullptr;
    CProvince* m_Home = nullptr;

    CProvince* GetTarget() const { return m_Port != nullptr ? m_Port : m_Home; }
};

// A unit that stands still on neither own nor enemy ground and is not
// heading home, into a fight or into an area the country aims at.
bool IsIdleAbroad(const CCountry& country, const CUnit& unit)
{
    const CProvince* location = unit.GetLocation();
    if (location == nullptr || !unit.IsLand() || Controls(country, *location))
        return false;
    if (IsTargeted(country, location->GetOwnerArea()) || unit.IsInCombat() || unit.IsCarried() ||
        unit.IsRetreating())
        return false;
    if (location->GetOwnerArea().IsValid() && IsHeldByEnemy(country, *location))
        return false;
    const int destination = COrvAI::GetUnitDestination(unit);
    const CProvince* heading = destination != 0 ? CUnit::FindProvince(destination) : nullptr;
    if (heading == nullptr || heading == location || !heading->GetOwnerArea().IsValid())
        return true;
    return !IsHeldByEnemy(country, *heading) && !Controls(country, *heading) &&
           !IsTargeted(country, heading->GetOwnerArea());
}

// The nearest own province the unit can be ordered to, those of the
// capital's area at a quarter of their distance.
CProvince* FindNearestHome(const CCountry& country, const CUnit& unit, const CMap& map)
{
    const CProvince* capital = FindActingCapital(country);
    const COwnerArea* capitalArea =
        capital != nullptr && capital->GetOwnerArea().IsValid() ? &capital->GetOwnerArea() : nullptr;
    const int from = unit.GetLocation()->GetProvinceID();
    CProvince* nearest = nullptr;
    float best = static_cast<float>(DISTANCE_BOUND);
    for (const COwnerArea* area : country.GetOwnerAreas())
        for (CProvince* province : area->GetProvinces())
        {
            if (!province->GetOwnerArea().IsValid())
                continue;
            float distance = static_cast<float>(map.GetDistance(province->GetProvinceID(), from));
            if (&province->GetOwnerArea() == capitalArea)
                distance *= CAPITAL_AREA_SHARE;
            // Reachability is the dear test: asked only of a better province.
            if (distance < best && province->CanBeReachedBy(unit, false, false))
            {
                best = distance;
                nearest = province;
            }
        }
    return nearest;
}

// The nearest province of a partner's area next to the unit's, one that
// borders no enemy; the country's own ground there counts as much nearer.
CProvince* FindPartnerGround(const CCountry& country, const CUnit& unit, const CMap& map)
{
    const CProvince& location = *unit.GetLocation();
    CProvince* nearest = nullptr;
    int best = DISTANCE_BOUND;
    for (const COwnerArea::SNeighbourLink& link : location.GetOwnerArea().GetNeighbourLinks())
    {
        const COwnerArea* area = link.m_Area;
        if (area == nullptr || !country.IsWarPartnerOf(area->GetOwnerTag()) || area->BordersEnemy())
            continue;
        for (CProvince* province : area->GetProvinces())
        {
            int distance = map.GetDistance(province->GetProvinceID(), location.GetProvinceID());
            if (Controls(country, *province))
                distance -= OWN_GROUND_BONUS;
            if (distance < best)
            {
                best = distance;
                nearest = province;
            }
        }
    }
    return nearest;
}

// The nearest port of the unit's own area.
CProvince* FindAreaPort(const CUnit& unit, const CMap& map)
{
    const CProvince& location = *unit.GetLocation();
    CProvince* nearest = nullptr;
    int best = DISTANCE_BOUND;
    for (CProvince* province : location.GetOwnerArea().GetProvinces())
    {
        if (!HasNavalBase(*province) || !province->GetOwnerArea().IsValid())
            continue;
        const int distance = map.GetDistance(province->GetProvinceID(), location.GetProvinceID());
        if (distance < best)
        {
            best = distance;
            nearest = province;
        }
    }
    return nearest;
}

SPlacement ChoosePlacement(const CCountry& country, const CUnit& unit, const CMap& map)
{
    SPlacement placement;
    placement.m_Home = FindNearestHome(country, unit, map);
    if (placement.m_Home == nullptr)
        placement.m_Home = FindPartnerGround(country, unit, map);
    if (placement.m_Home != nullptr)
        return placement;
    if (!unit.IsHeadquarters())
        placement.m_Port = FindAreaPort(unit, map);
    if (placement.m_Port == nullptr)
        placement.m_Home = FindActingCapital(country);
    return placement;
}

// The army's AI target as this run left it: this run's clears are posted,
// so the army itself still shows the old one.
int CurrentTarget(const CArmy& army, const std::vector<const CArmy*>& cleared)
{
    return std::find(cleared.begin(), cleared.end(), &army) != cleared.end() ? 0 : army.GetTargetProvince();
}

// ---- The theatre a unit arriving in a province joins ----

CTheatre* FindCountryTheatre(const CCountry& country, const CProvince& province)
{
    CTheatre* theatre = FindTheatreById(province.GetTheatre());
    return theatre != nullptr && theatre->GetCountry() == country.GetTag() ? theatre : nullptr;
}

// What the province tells of the theatre: the theatre itself, or the owner
// area whose military agent names it; neither sends the choice to the
// nearest own theatre by sea.
struct SArrival
{
    CID m_Theatre;
    const COwnerArea* m_Area = nullptr;
};

CID OwnTheatreOf(const CCountry& country, const CProvince& province)
{
    const CTheatre* theatre = FindCountryTheatre(country, province);
    return theatre != nullptr ? theatre->GetId() : CID();
}

// In enemy ground, a neighbour the country holds in its own theatre decides;
// else the last neighbour a war partner holds gives the area.
SArrival ReadEnemyNeighbours(const CCountry& country, const CProvince& province)
{
    SArrival arrival;
    if (province.GetTemplate() == nullptr)
        return arrival;
    for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
    {
        if (adjacency.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        const CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
        if (neighbour == nullptr || !IsLandProvince(*neighbour) || !IsProvinceInPlay(*neighbour))
            continue;
        if (Controls(country, *neighbour))
        {
            if (const CID theatre = OwnTheatreOf(country, *neighbour); !theatre.IsNull())
                return SArrival{theatre, nullptr};
        }
        else if (country.IsWarPartnerOf(neighbour->GetController()))
            arrival.m_Area = &neighbour->GetOwnerArea();
    }
    return arrival;
}

SArrival ReadArrival(const CCountry& country, const CProvince& province)
{
    if (Controls(country, province))
        return SArrival{OwnTheatreOf(country, province), nullptr};
    if (country.IsWarPartnerOf(province.GetController()))
        return SArrival{CID(), &province.GetOwnerArea()};
    if (IsHeldByEnemy(country, province))
        return ReadEnemyNeighbours(country, province);
    return SArrival{};
}

// The bound theatre of the first root military agent whose areas hold the
// area; null for none.
CID FindAgentTheatre(const CList<CAIAgent*>& agents, const COwnerArea& area)
{
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr; node = node->GetNext())
    {
        const auto* agent = node->IsRemoved() ? nullptr : dynamic_cast<const CAIUnit*>(node->GetValue());
        if (agent == nullptr)
            continue;
        const std::vector<COwnerArea*>& areas = agent->m_TheatreAreas;
        if (std::find(areas.begin(), areas.end(), &area) != areas.end())
            return agent->GetTheatreId();
    }
    return CID();
}

// The own theatre of the country's province nearest by sea (a province
// without a sea zone counts as at 0), else the acting capital's theatre.
CID FindTheatreBySea(const CCountry& country, const CProvince& province)
{
    CID nearest;
    int best = SEA_DISTANCE_START;
    for (const COwnerArea* area : country.GetOwnerAreas())
        for (const CProvince* own : area->GetProvinces())
        {
            if (!own->GetOwnerArea().IsValid())
                continue;
            const int distance = own->GetNavalDistance(province.GetProvinceID()).GetRaw() / RAW_PER_UNIT;
            if (distance >= best)
                continue;
            if (const CID theatre = OwnTheatreOf(country, *own); !theatre.IsNull())
            {
                best = distance;
                nearest = theatre;
            }
        }
    if (!nearest.IsNull())
        return nearest;
    const CProvince* capital = FindActingCapital(country);
    return capital != nullptr ? capital->GetTheatre() : CID();
}

CID ChooseArrivalTheatre(const CCountry& country, const CList<CAIAgent*>& agents, const CProvince& province)
{
    const SArrival arrival = ReadArrival(country, province);
    if (!arrival.m_Theatre.IsNull())
        return arrival.m_Theatre;
    if (arrival.m_Area != nullptr)
        if (const CID theatre = FindAgentTheatre(agents, *arrival.m_Area); !theatre.IsNull())
            return theatre;
    return FindTheatreBySea(country, province);
}

const CUnit& TopOf(const CUnit& unit)
{
    const CUnit* top = &unit;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    return *top;
}
} // namespace orv_placement

void COrvAI::PlaceUnits()
{
    const CMap* map = CMap::GetInstance();
    if (m_Country == nullptr || map == nullptr)
        return;
    std::vector<const CArmy*> cleared;
    for (const std::unique_ptr<CUnit>& owned : m_Country->GetUnits().GetUnits())
    {
        CUnit& unit = *owned;
        if (!orv_placement::IsIdleAbroad(*m_Country, unit))
            continue;
        const orv_placement::SPlacement choice = orv_placement::ChoosePlacement(*m_Country, unit, *map);
        CArmy* army = unit.AsArmy();
        if (unit.IsOutsideAccess() && army != nullptr && orv_placement::CurrentTarget(*army, cleared) > 0)
        {
            // Out of access, the army goes only where it is welcome; its old
            // target is dropped for the way there.
            const CProvince* target = choice.GetTarget();
            const CCountry* holder = target != nullptr ? target->GetController().GetCountry() : nullptr;
            if (holder == nullptr || !holder->IsFriend(unit.GetOwner(), true))
                continue;
            PostUnitCommand(std::make_unique<CSetAIParamCommand>(*army, 0, army->GetStagingProvince()));
            cleared.push_back(army);
        }
        if (const CProvince* target = choice.GetTarget())
            MoveUnit(&unit, target->GetProvinceID(), 0, true, false);
        else
            PostUnitCommand(std::make_unique<CDisbandCommand>(unit));
    }
}

void COrvAI::AttachToTheatre(CUnit* unit, CProvince* province)
{
    if (unit == nullptr || province == nullptr || m_Country == nullptr || !IsInControl() ||
        !province->GetOwnerArea().IsValid() || !(unit->GetOwner() == m_Country->GetTag()))
        return;
    const CUnit& top = orv_placement::TopOf(*unit);
    if (top.GetLevel() != LEVEL_THEATRE)
        return;
    const CID chosen = orv_placement::ChooseArrivalTheatre(*m_Country, m_UnitAgents, *province);
    const CTheatre* theatre = chosen.IsNull() ? nullptr : FindTheatreById(chosen);
    CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr;
    if (headquarters == nullptr || theatre == top.GetTheatre())
        return;
    PostUnitCommand(std::make_unique<CAttachUnitCommand>(*unit, *headquarters));
}
