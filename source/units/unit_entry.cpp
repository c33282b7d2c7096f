// Where a unit may be and where it may be ordered: hostility between owners,
// entry into a province by kind, moves, landings from the sea, leaving a
// fight, and the province to fall back to.

#include "units/unit.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/undeclared_war.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/port.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/adjacency.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/rebel_faction.h"
#include "map/rebel_type.h"
#include "map/weather.h"
#include "maths/fixed_point.h"
#include "orders/path_find.h"
#include "units/country_values.h"
#include "units/owned_units.h"
#include "units/readiness.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit_kinds.h"
#include "units/unit_base.h"
#include "units/unit_list.h"

namespace
{
// Cloud coverage of 0.800 or more keeps aircraft from being ordered.
const CFixedPoint CLOUD_LIMIT = CFixedPoint::FromRaw(800);

CProvince* FindProvince(int id)
{
    // Gives null without a map, so callers test the result before using it.
    CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(id) : nullptr;
}

// The sea province of the land province's port; null without a port.
CProvince* GetPortSea(const CProvince& province)
{
    return province.GetPort() != nullptr ? FindProvince(province.GetPort()->GetSeaProvince()) : nullptr;
}

} // namespace

// Undeclared war is judged at the place where the other unit stands, not where this one does.
bool CUnit::IsHostileTo(const CUnit& other) const
{
    return IsHostileToCountry(other.GetOwner(), other.GetLocation());
}

bool CUnit::IsHostileToCountry(const CCountryTag& other, const CProvince* where) const
{
    const CCountry* owner = m_Owner.GetCountry();
    if (owner == nullptr)
        return false;
    const CDiplomacyStatus* status = owner->GetRelation(other.GetIndex());
    if (status == nullptr)
        return false;
    if (status->HasWar())
        return true;
    // An undeclared war holds in the provinces it covers. Without a place, declared war alone
    // makes the two hostile.
    return where != nullptr && status->GetUndeclaredWar() != nullptr && status->GetUndeclaredWar()->CoversProvince(*where);
}

// The rules shared by all kinds of unit; CArmy and CNavy put their own in front and end here.
bool CUnit::CanEnter(const CProvince& province) const
{
    const CProvinceTemplate* definition = province.GetTemplate();
    if (definition == nullptr || !definition->IsInPlay())
        return false;
    // Under one and the same controller a unit moves on without asking for access.
    if (m_Location != nullptr && province.GetController() == m_Location->GetController())
        return true;
    const CCountry* owner = m_Owner.GetCountry();
    if (owner != nullptr && owner->CanEnterProvince(province, false))
        return true;
    // A unit that may not stay where it stands may put out to its port's sea.
    return m_Location != nullptr && IsLandProvince(*m_Location) && GetPortSea(*m_Location) == &province &&
           !CanEnter(*m_Location);
}

bool CArmy::CanEnter(const CProvince& province) const
{
    if (!IsLandProvince(province))
    {
        // At sea an army depends on a fleet there that can load it. Access and control of the sea
        // are not asked.
        for (const CUnit* unit : province.GetUnits())
            if (const CNavy* navy = unit->AsNavy(); navy != nullptr && navy->CanLoadArmy(*this))
                return true;
        return false;
    }
    if (!province.GetOwnerArea().IsValid())
        return false;
    // An army outside access may still walk through the land of the owner it stands on, so that it
    // can get out.
    if (IsOutsideAccess() && GetLocation() != nullptr && province.GetOwner() == GetLocation()->GetOwner())
        return true;
    return CUnit::CanEnter(province);
}

// On land a fleet needs a harbour: a port with a naval base above size 0, held by a friendly
// controller who is not at war with the fleet's owner. The canal check follows for land and sea
// alike.
bool CNavy::CanEnter(const CProvince& province) const
{
    if (IsLandProvince(province))
    {
        const CProvinceBuilding* naval = province.GetNavalBaseBuilding();
        const CCountry* controller = province.GetController().GetCountry();
        if (!province.GetOwner().IsValid() || province.GetPort() == nullptr || naval == nullptr ||
            naval->GetSize().GetRaw() <= 0 || controller == nullptr || ControllerAtWarWith(province, GetOwner()) ||
            !controller->IsFriend(GetOwner(), true) || !province.GetOwnerArea().IsValid())
            return false;
    }
    if (province.IsCanalClosedFor(GetOwner()))
        return false;
    return CUnit::CanEnter(province);
}

// Adds to CanEnter what depends on the unit's present state: the coast it lands on, a running
// fight, its strength, supplies and fuel, and for fleets the route and the armies aboard.
bool CUnit::CanMoveTo(const CProvince& province) const
{
    if (!CanEnter(province))
        return false;
    const bool army = AsArmy() != nullptr;
    // From the sea an army can step just onto land next to its sea province; a missing template
    // refuses it.
    if (army && m_Location != nullptr && !IsLandProvince(*m_Location) && IsLandProvince(province) &&
        (m_Location->GetTemplate() == nullptr || !m_Location->GetTemplate()->IsAdjacentTo(province.GetProvinceID())))
        return false;
    if (IsInCombat() && !CanDisengageTo(province))
        return false;
    const bool hostile = ControllerAtWarWith(province, m_Owner);
    // These demands apply when an army goes onto enemy ground, so a weak or unsupplied army can
    // still go elsewhere.
    if (army && hostile)
    {
        // GetStrengthShare gives -0.001 for a unit without a maximum, which falls below a ratio of
        // zero or more and refuses the attack.
        if (GetStrengthShare() < GetRequiredOrganisationRatio())
            return false;
        // An army aboard a fleet is excused from the supply check, but not from the fuel check
        // below.
        if (AsArmy()->GetCarryingNavy() == nullptr && m_Supplies.GetRaw() == 0 && GetSupplyConsumption().GetRaw() > 0)
            return false;
        if (GetFuelConsumption().GetRaw() > 0 && m_Fuel.GetRaw() == 0)
            return false;
    }
    // While the unit fights for the next province on its path, it takes no new destination.
    if (!m_Path.empty() && IsInCombat())
        if (const CProvince* first = FindProvince(m_Path.front()); first != nullptr && IsInCombatIn(*first))
            return false;
    if (const CNavy* navy = AsNavy())
    {
        const CProvince* start = m_Location;
        // Sea routes are measured between sea provinces, so a fleet in port starts from the sea
        // its port opens to.
        if (start != nullptr && IsLandProvince(*start))
            start = GetPortSea(*start);
        CMap* map = CMap::GetInstance();
        if (start == nullptr || map == nullptr ||
            !map->CanCrossBetween(start->GetProvinceID(), province.GetProvinceID(), m_Owner))
            return false;
        // An army aboard with a path is on its way off the ships, and the fleet must stay until it
        // is done.
        for (const CArmy* carried : navy->GetCarriedUnits())
            if (!carried->GetPath().empty())
                return false;
    }
    return true;
}

bool CAir::CanMoveTo(const CProvince& province) const
{
    if (province.GetWeather().GetCloudCoverage() >= CLOUD_LIMIT)
        return false;
    return CUnit::CanMoveTo(province);
}

// The present province counts as reachable, any other must be adjacent. Enemy ground also needs an
// average organisation of at least 1.000, and hostile land strength there must be below 1.
bool CUnit::CanDisengageTo(const CProvince& province) const
{
    if (&province != m_Location &&
        (m_Location == nullptr || m_Location->GetTemplate() == nullptr ||
         !m_Location->GetTemplate()->IsAdjacentTo(province.GetProvinceID())))
        return false;
    const CCountry* owner = m_Owner.GetCountry();
    if (owner != nullptr && owner->IsAtWarWith(province.GetController(), &province) &&
        GetAverageOrganisation() < CFixedPoint(1))
        return false;
    return province.GetUnits().GetHostileLandStrength(m_Owner) < 1;
}

// Aircraft are not bound to adjacent provinces or to organisation; hostile air strength at the
// target is what holds them.
bool CAir::CanDisengageTo(const CProvince& province) const
{
    return province.GetUnits().GetHostileAirStrength(GetOwner(), GetOwner().GetIndex()) <= 0;
}

// Looks at the first step of the path, not its end: an army at sea whose next province is land.
// With anyController the enemy test is left out.
bool CUnit::IsAmphibiousLanding(bool anyController) const
{
    if (AsArmy() == nullptr || m_Path.empty() || m_Location == nullptr || IsLandProvince(*m_Location))
        return false;
    const CProvince* first = FindProvince(m_Path.front());
    if (first == nullptr || !IsLandProvince(*first))
        return false;
    if (anyController)
        return true;
    const CCountry* controller = first->GetController().GetCountry();
    return controller != nullptr && controller->IsEnemy(m_Owner);
}

// Compares the last province of each path, so armies merely passing through do not count, nor do
// those that HasReadySubUnit finds unready.
bool CUnit::IsOtherArmyHeadingTo(const CProvince& province) const
{
    const CCountry* owner = m_Owner.GetCountry();
    if (owner == nullptr)
        return false;
    for (const std::unique_ptr<CUnit>& unit : owner->GetUnits().GetUnits())
        if (unit.get() != this && unit->AsArmy() != nullptr && !unit->m_Path.empty() && unit->HasReadySubUnit() &&
            unit->m_Path.back() == province.GetProvinceID())
            return true;
    return false;
}

namespace
{
// Equal to 0.010, and a score must be above it, which shuts out scores of zero.
const CFixedPoint CHOICE_THRESHOLD = CFixedPoint::FromRaw(10);

// An army's score of a land province by its surroundings: own and partners'
// ground counts 1.000, neutral 0.500, enemy ground nothing and halves it.
std::int64_t ScoreSurroundings(const CProvince& candidate, const CCountryTag& owner)
{
    const CCountry* country = owner.GetCountry();
    std::int64_t score = 0;
    bool threatened = false;
    // The caller has checked the candidate's template, which is used here without a test.
    for (const SAdjacency& adjacency : candidate.GetTemplate()->GetAdjacencies())
    {
        const CProvince* around = FindProvince(adjacency.m_Neighbour);
        if (adjacency.m_Type == ADJACENCY_IMPASSABLE || around == nullptr || around == &candidate || !IsLandProvince(*around) ||
            !IsProvinceInPlay(*around))
            continue;
        const CCountryTag& controller = around->GetController();
        if (controller == owner || (country != nullptr && country->IsWarPartnerOf(controller)))
            score += 1000;
        else if (country != nullptr && country->IsAtWarWith(controller, around))
            threatened = true;
        else
            score += 500;
    }
    // The halving happens once, however many enemy neighbours there are. Two own, one neutral and
    // one enemy province give 2500, then 1250.
    return threatened ? score * 1000 / 2000 : score;
}

std::int64_t ScoreSea(const CUnit& unit, const CProvince& candidate)
{
    // A flat 0.300 puts the sea behind a single quiet neutral neighbour at 0.500, but ahead of one
    // that is also threatened, at 0.250.
    if (unit.AsArmy() != nullptr)
        return 300;
    std::int64_t score = 1000;
    for (const SAdjacency& adjacency : candidate.GetTemplate()->GetAdjacencies())
    {
        const CProvince* around = FindProvince(adjacency.m_Neighbour);
        if (adjacency.m_Type == ADJACENCY_IMPASSABLE || around == nullptr || !IsLandProvince(*around) || !IsProvinceInPlay(*around))
            continue;
        const CProvinceBuilding* naval = around->GetNavalBaseBuilding();
        // Two usable naval bases make 5.000. A port scores 10.000 for a fleet in
        // ChooseRebelMoveTarget, so open sea wins from five bases on, at 11.000.
        if (naval != nullptr && naval->GetSize() >= CFixedPoint(1) && unit.CanEnter(*around))
            score += 2000;
    }
    return score;
}
} // namespace

// Scores each neighbouring province the unit can enter and returns the best, or null. It serves
// other owners too: their faction stays null, which turns off the rebel tests in the loop.
CProvince* CUnit::ChooseRebelMoveTarget() const
{
    // Rebel units fall back only within a resilient faction, onto land the
    // faction may take.
    const CRebelFaction* faction = nullptr;
    if (m_Owner.IsRebel())
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        faction = state != nullptr ? state->FindRebelFactionOfUnit(*this) : nullptr;
        if (faction == nullptr || faction->GetType() == nullptr || !faction->GetType()->IsResilient())
            return nullptr;
    }
    if (m_Location == nullptr || m_Location->GetTemplate() == nullptr)
        return nullptr;
    CProvince* choice = nullptr;
    std::int64_t best = 0;
    for (const SAdjacency& adjacency : m_Location->GetTemplate()->GetAdjacencies())
    {
        CProvince* candidate = FindProvince(adjacency.m_Neighbour);
        // The template check here is what lets the scoring functions use it directly.
        if (candidate == nullptr || candidate->GetTemplate() == nullptr || !IsProvinceInPlay(*candidate) ||
            CPathFind::IsCrossingBlocked(adjacency, this) || !CanEnter(*candidate))
            continue;
        std::int64_t score = 0;
        if (IsLandProvince(*candidate))
        {
            // From the sea, land is open only if its port leads to this very sea province.
            if (!IsLandProvince(*m_Location) && GetPortSea(*candidate) != m_Location)
                continue;
            if (faction != nullptr && !faction->IsValidTarget(*candidate))
                continue;
            if (!CanDisengageTo(*candidate))
                continue;
            // Aircraft score 0 on land, so no land neighbour can pass the threshold for them.
            score = AsArmy() != nullptr ? ScoreSurroundings(*candidate, m_Owner) : (AsNavy() != nullptr ? 10000 : 0);
        }
        else
        {
            if (faction != nullptr)
                continue;
            score = ScoreSea(*this, *candidate);
        }
        // On equal scores the earlier neighbour stays chosen.
        if (score > CHOICE_THRESHOLD.GetRaw() && (choice == nullptr || score > best))
        {
            choice = candidate;
            best = score;
        }
    }
    // Aircraft with no choice go back to their base, without the entry and disengage tests made
    // above.
    if (choice == nullptr && AsAir() != nullptr && m_Base != nullptr)
        return m_Base->GetProvince();
    return choice;
}

CFixedPoint CUnit::GetStrengthShare() const
{
    const std::int64_t highest = GetHighestTotal().GetRaw();
    // The result -0.001 marks a unit without a maximum and avoids dividing by zero. Otherwise
    // 15.000 of 20.000 gives 0.750.
    if (highest == 0)
        return CFixedPoint::FromRaw(-1);
    return SaturatedRaw(std::int64_t{GetStrength().GetRaw()} * 1000 / highest);
}

// A land unit is ready by the averages of its fighting sub-units; support
// brigades do not count.
bool CArmy::HasReadySubUnit() const
{
    // Despite its name the method does not look for one ready sub-unit: a strong one can carry a
    // weak one, as strengths of 30.000 and 10.000 average 20.000.
    std::int64_t strength = 0;
    std::int64_t organisation = 0;
    std::int64_t count = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : GetSubUnits())
    {
        if (subUnit->GetType().GetStatistic(STAT_COMBAT_WIDTH).GetRaw() <= 0)
            continue;
        strength += subUnit->GetStrength().GetRaw();
        organisation += subUnit->GetOrganisation().GetRaw();
        ++count;
    }
    // An army made up of support brigades alone is not ready, and the division below is spared a
    // zero.
    if (count == 0)
        return false;
    // Both averages must reach their threshold; high organisation does not make up for low
    // strength.
    return strength / count >= READY_STRENGTH_RAW && organisation / count >= READY_ORGANISATION_RAW;
}
