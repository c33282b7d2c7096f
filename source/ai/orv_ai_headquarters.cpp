// How the computer opponent keeps its units under the headquarters of the
// theatre they stand in: the province that decides a unit's theatre, the
// climb up each unit's chain of command, and the detach and attach commands
// it posts for the units whose chain leaves their theatre.

#include "ai/orv_ai.h"

#include "ai/ai_agent.h"
#include "ai/ai_strategy.h"
#include "country/country.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "unitcommands/organisation_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Map distances at or above this never pick a headquarters.
constexpr int FALLBACK_DISTANCE_BOUND = 1000000;

// The province of the path's first step, when there is one on the map.
CProvince* FirstStep(const CUnit& unit)
{
    // HasPath has to be asked first, since front() needs a path with at least one step.
    return unit.HasPath() ? CUnit::FindProvince(unit.GetPath().front()) : nullptr;
}

// Looks for a carrying fleet before a carrying air unit; null for a unit that is no army or is not
// aboard anything.
const CUnit* FindTransport(const CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    if (army == nullptr)
        return nullptr;
    if (army->GetCarryingNavy() != nullptr)
        return army->GetCarryingNavy();
    return army->GetCarryingAir();
}

bool CarriesArmy(const CUnit& unit)
{
    const CNavy* navy = unit.AsNavy();
    return navy != nullptr && !navy->GetCarriedUnits().empty();
}

// One carrier air group among the sub-units is enough, so a mixed air unit counts as well.
bool HoldsCarrierAirGroup(const CUnit& unit)
{
    return unit.IsAir() && std::any_of(unit.GetSubUnits().begin(), unit.GetSubUnits().end(),
                                       [](const std::unique_ptr<CSubUnit>& subUnit) {
                                           return subUnit->GetType().IsCag();
                                       });
}

// The unit that holds the agent governing the unit: its own, else its
// nearest ancestor's; null for none.
const CUnit* FindAgentHolder(const CUnit& unit)
{
    for (const CUnit* current = &unit; current != nullptr; current = current->GetParent())
        if (current->GetAIAgent() != nullptr)
            return current;
    return nullptr;
}
} // namespace

// Control decides, not ownership: our own land under foreign control fails the test, and foreign
// land we control passes it.
bool COrvAI::IsOwnProvince(const CProvince& province) const
{
    return m_Country != nullptr && province.GetController() == m_Country->GetTag();
}

// A theatre of another country gives null just as a missing one does, so callers need a single
// test.
CTheatre* COrvAI::FindOwnTheatre(const CProvince* province) const
{
    if (province == nullptr || m_Country == nullptr)
        return nullptr;
    CTheatre* theatre = FindTheatreById(province->GetTheatre());
    return theatre != nullptr && theatre->GetCountry() == m_Country->GetTag() ? theatre : nullptr;
}

// The first source that applies wins: a first step onto own land, then the carrier's location,
// then the destination or location, and last the fallback search. The result is null when the unit
// or its carrier has no location, so callers must test it.
CProvince* COrvAI::GetUnitTheatreProvince(const CUnit& unit) const
{
    if (unit.IsLand())
    {
        if (CProvince* step = FirstStep(unit); step != nullptr && IsLandProvince(*step) && IsOwnProvince(*step))
            return step;
        if (const CUnit* transport = FindTransport(unit))
            return transport->GetLocation();
    }
    if (CarriesArmy(unit))
        if (CProvince* step = FirstStep(unit); step != nullptr && IsLandProvince(*step) && IsOwnProvince(*step))
            return step;
    if (const CUnit* transport = FindTransport(unit))
        return transport->GetLocation();

    const int destination = GetUnitDestination(unit);
    CProvince* province = destination > 0 ? CUnit::FindProvince(destination) : nullptr;
    CProvince* location = unit.GetLocation();
    // An own destination stands. A foreign destination yields to an own location; when neither is
    // own, the destination is kept and goes to the fallback search. Without a destination the
    // location is used, whoever controls it.
    if (province == nullptr || !IsOwnProvince(*province))
        if ((location != nullptr && IsOwnProvince(*location)) || province == nullptr)
            province = location;
    if (province == nullptr || IsOwnProvince(*province))
        return province;
    return FindFallbackTheatreProvince(*province);
}

// Gives the location of a theatre headquarters to stand in for a province we do not control. If no
// headquarters qualifies, the province itself comes back, so the caller then works with foreign
// ground.
CProvince* COrvAI::FindFallbackTheatreProvince(CProvince& province) const
{
    if (m_Country == nullptr)
        return &province;
    const COwnerArea& area = province.GetOwnerArea();
    const bool partnerArea = area.IsValid() && m_Country->IsWarPartnerOf(province.GetController());
    const CMap* map = CMap::GetInstance();
    CProvince* nearest = nullptr;
    int best = FALLBACK_DISTANCE_BOUND;
    for (const std::unique_ptr<CTheatre>& theatre : m_Country->GetAIStrategy().GetTheatres())
    {
        const CUnit* headquarters = theatre->GetUnit();
        if (headquarters == nullptr)
            continue;
        // In an area held by a war partner, the first theatre that covers the area wins at once,
        // even over a nearer headquarters found earlier in the loop.
        if (partnerArea && theatre->IsAreaOfTheatre(area))
            return headquarters->GetLocation();
        CProvince* location = headquarters->GetLocation();
        if (location == nullptr || map == nullptr)
            continue;
        const int distance = map->GetDistance(location->GetProvinceID(), province.GetProvinceID());
        // The strict comparison keeps the earlier theatre on a tie: with distances 400, 250 and
        // 250 the second one is chosen.
        if (distance < best)
        {
            best = distance;
            nearest = location;
        }
    }
    return nearest != nullptr ? nearest : &province;
}

// Only the nearest agent up the chain counts. If that agent sits at theatre level the unit is not
// held, and agents further up are not looked at.
bool COrvAI::IsHeldByLowerAgent(const CUnit& unit)
{
    const CUnit* holder = FindAgentHolder(unit);
    return holder != nullptr && holder->GetAIAgent()->IsUnitAgent() && holder->GetLevel() > LEVEL_THEATRE;
}

// Climbs while each parent stands in the given theatre and returns the last unit below the break.
// For a division under a corps in the theatre and an army outside it, the corps is returned, so
// the division moves along with it. Null means the climb met no break.
CUnit* COrvAI::FindUnitLeavingTheatre(CUnit& unit, const CTheatre& theatre) const
{
    CUnit* current = &unit;
    while (current->GetParent() != nullptr && current->GetLevel() != LEVEL_THEATRE)
    {
        const CProvince* parentProvince = GetUnitTheatreProvince(*current->GetParent());
        // A parent that stands nowhere decides nothing: the chain is cut here.
        if (parentProvince == nullptr || !(parentProvince->GetTheatre() == theatre.GetId()))
            return current;
        current = current->GetParent();
    }
    return nullptr;
}

// Works in two passes: the first collects the units to move, the second posts their commands. The
// tree of command is therefore read as a whole before the first command goes out.
void COrvAI::AttachUnitsToHeadquarters(bool localPlayer)
{
    if (m_Country == nullptr)
        return;
    std::vector<CUnit*> queued;
    for (const std::unique_ptr<CUnit>& owned : m_Country->GetUnits().GetUnits())
    {
        CUnit& unit = *owned;
        if (unit.GetLevel() == LEVEL_THEATRE)
            continue;
        const CTheatre* theatre = FindOwnTheatre(GetUnitTheatreProvince(unit));
        if (theatre == nullptr)
            continue;
        const CUnit* headquarters = theatre->GetUnit();
        // For the local player, units under an agent below theatre level are left where they are,
        // provided the headquarters has an agent of its own.
        if (localPlayer && headquarters != nullptr && headquarters->GetAIAgent() != nullptr &&
            IsHeldByLowerAgent(unit))
            continue;
        CUnit* leaving = unit.GetParent() == nullptr ? &unit : FindUnitLeavingTheatre(unit, *theatre);
        // Several subordinates can lead to the same ancestor; queuing it once keeps its commands
        // from being posted twice.
        if (leaving != nullptr && std::find(queued.begin(), queued.end(), leaving) == queued.end())
            queued.push_back(leaving);
    }
    for (CUnit* unit : queued)
    {
        if (HoldsCarrierAirGroup(*unit))
            continue;
        const CTheatre* theatre = FindOwnTheatre(GetUnitTheatreProvince(*unit));
        CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr;
        // Nothing is posted without a headquarters, for the headquarters itself, or for a unit
        // that already stands somewhere below it.
        if (headquarters == nullptr || headquarters == unit || unit->IsDescendant(*headquarters))
            continue;
        // The detach goes out before the attach, so the old tie is dropped before the new one is
        // made; a unit without a parent needs only the attach.
        if (unit->GetParent() != nullptr)
            PostUnitCommand(std::make_unique<CDetachUnitCommand>(*unit));
        PostUnitCommand(std::make_unique<CAttachUnitCommand>(*unit, *headquarters));
    }
}
