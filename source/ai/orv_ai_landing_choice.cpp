// Where an invasion of an enemy owner area puts its troops ashore: the port
// of the area that is weakly held, valuable, close to the objectives, open
// to the sea and reachable from the capital's ports, with the running
// invasions spread over different ports.

#include "ai/orv_ai.h"

#include "ai/ai_agent.h"
#include "ai/ai_unit.h"
#include "ai/ai_unit_rules.h"
#include "ai/invasion_agents.h"
#include "country/country.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "units/unit.h"

#include <vector>

namespace
{
// Scores act as costs: the lowest wins. ChooseLandingProvince drops ports that fail its filters,
// scores the rest from their coast, objectives and own worth, and asks whether a port can be
// reached only once its score beats the best so far. The best starts at this ceiling, so a port
// scoring 1000000 or more is never taken, and null comes back when none gets below it.
constexpr float NO_LANDING_SCORE = 1000000.0F;
constexpr int SOVIET_SURRENDER_LEVEL = 200;
constexpr int SOVIET_MANPOWER = 100;

float NavalBaseLevel(const CProvince& province)
{
    // Raw sizes are in thousandths, so a raw 2500 reads as level 2.5.
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return base != nullptr ? static_cast<float>(base->GetCurrentSize().GetRaw()) / 1000.0F : 0.0F;
}

bool IsCapitalOfController(const CProvince& province)
{
    const CCountry* controller = province.GetController().GetCountry();
    return controller != nullptr && controller->GetCapital() == province.GetProvinceID();
}

// Germany's capital area while the Soviet Union is beaten: the second front.
bool IsSecondFront(const CCountry& country, const COwnerArea& area)
{
    const CCountry* germany = GetRuleTag(SLOT_GER).GetCountry();
    const CCountry* soviets = GetRuleTag(SLOT_SOV).GetCountry();
    if (germany == nullptr || soviets == nullptr || !country.IsMajor())
        return false;
    const CProvince* capital = germany->GetActingCapitalLocation();
    // Areas are compared by address, so the caller must pass the map's own area object, not a
    // copy.
    if (capital == nullptr || &capital->GetOwnerArea() != &area)
        return false;
    // Either sign of collapse is enough; a value exactly on its limit does not count.
    return soviets->GetSurrenderLevel() > CFixedPoint(SOVIET_SURRENDER_LEVEL) ||
           soviets->GetManpower() < CFixedPoint(SOVIET_MANPOWER);
}

// What the coast around a port tells about a landing there.
struct SCoastReading
{
    bool m_OpenSea = false;
    // Starts true and is cleared by the first hostile neighbour joined by another kind of link, so
    // it means something only when m_Hostile is above zero.
    bool m_OnlySeaLinks = true;
    float m_Bases = 0.0F;
    float m_Value = 0.0F;
    int m_Hostile = 0;
};

struct SObjectiveReading
{
    int m_Count = 0;
    // A sum while objectives are being added; the division by m_Count comes later.
    float m_Distance = 0.0F;
    bool m_IsObjective = false;
};

// Objectives outside the area are ignored. One named by several units is added once for each,
// which pulls the average towards it.
void AddObjective(SObjectiveReading& reading, const CProvince& port, const COwnerArea& area, int objective)
{
    const CProvince* province = CUnit::FindProvince(objective);
    const CMap* map = CMap::GetInstance();
    if (province == nullptr || &province->GetOwnerArea() != &area)
        return;
    ++reading.m_Count;
    if (map != nullptr)
        reading.m_Distance += static_cast<float>(map->GetDistance(port.GetProvinceID(), objective));
    reading.m_IsObjective = reading.m_IsObjective || objective == port.GetProvinceID();
}

// Some sea neighbour in play of the port is open to the invasion's first
// unit: its country may sail there (no canal is closed to it). Whether the
// unit could move there now is not asked: the first unit is an army, which
// enters a sea only onto a fleet waiting there, and the operation's fleet
// is still in port when the landing is chosen.
bool IsReachableBy(const CProvince& port, const CAIAgent& invasion)
{
    std::vector<CUnit*> units;
    CollectInvasionUnits(invasion, units);
    // The first collected unit's owner stands for the whole invasion; with no units the port
    // counts as unreachable.
    const CCountry* owner = units.empty() || units.front() == nullptr ? nullptr : units.front()->GetOwner().GetCountry();
    if (owner == nullptr || port.GetTemplate() == nullptr)
        return false;
    for (const SAdjacency& record : port.GetTemplate()->GetAdjacencies())
    {
        const CProvince* sea = CUnit::FindProvince(record.m_Neighbour);
        if (sea != nullptr && !IsLandProvince(*sea) && sea->GetTemplate() != nullptr && sea->GetTemplate()->IsInPlay() &&
            owner->CanEnterProvince(*sea, true))
            return true;
    }
    return false;
}

// One naval base port in the acting capital's area that passes the border check is enough. Without
// an acting capital or such a port the answer is false for every landing.
bool IsReachableFromCapital(const CCountry& country, const CProvince& port)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    if (capital == nullptr || !capital->GetOwnerArea().IsValid())
        return false;
    for (const CProvince* home : capital->GetOwnerArea().GetNavalBasePorts())
        if (CCountry::CheckProvinceRegionBorder(country, *home, port, true))
            return true;
    return false;
}
} // namespace

// The invasion may be null: the test of its own units is then skipped, and every running invasion
// counts towards the spread.
CProvince* COrvAI::ChooseLandingProvince(const COwnerArea& area, const CAIAgent* invasion) const
{
    if (m_Country == nullptr)
        return nullptr;
    const CCountry& country = *m_Country;
    const bool secondFront = IsSecondFront(country, area);
    const CCountryTag& france = GetRuleTag(SLOT_FRA);
    CProvince* chosen = nullptr;
    float best = NO_LANDING_SCORE;
    for (CProvince* port : area.GetProvinces())
    {
        if (port == nullptr || port->GetTemplate() == nullptr)
            continue;
        const int seaZone = port->GetTemplate()->GetPortSeaZone();
        SCoastReading coast;
        for (const SAdjacency& record : port->GetTemplate()->GetAdjacencies())
        {
            CProvince* neighbour = CUnit::FindProvince(record.m_Neighbour);
            if (neighbour == nullptr || neighbour->GetTemplate() == nullptr || !neighbour->GetTemplate()->IsInPlay())
                continue;
            // Set before the hostility test below, because a sea province counts here whoever
            // controls it.
            if (!IsLandProvince(*neighbour) && !neighbour->GetTemplate()->IsLake())
                coast.m_OpenSea = true;
            const CCountryTag& holder = neighbour->GetController();
            if (!neighbour->GetOwnerArea().IsValid() || holder == m_Tag || !country.IsAtWarWith(holder, neighbour))
                continue;
            if (record.m_Type != ADJACENCY_SEA)
                coast.m_OnlySeaLinks = false;
            coast.m_Bases += NavalBaseLevel(*neighbour);
            // Only hostile neighbours whose port opens on the same sea zone add value; a port with
            // a zone below 1 gains nothing from them here.
            if (seaZone >= 1 && neighbour->GetTemplate()->GetPortSeaZone() == seaZone)
            {
                // With 5 victory points and defence 1 a neighbour adds 10 + 20 = 30; a defence
                // above 2 takes value away.
                coast.m_Value += 2.0F * static_cast<float>(neighbour->GetVictoryPoints()) +
                                 (2.0F - GetProvinceDefence(*neighbour)) * 20.0F;
                if (IsCapitalOfController(*neighbour))
                    coast.m_Value += 10.0F;
            }
            ++coast.m_Hostile;
        }
        // No data file names sea zones closed to landings, so no port is
        // passed over for its sea zone.
        if (!coast.m_OpenSea || NavalBaseLevel(*port) < 1.0F)
            continue;
        coast.m_Value += coast.m_Bases;

        const float defence = GetProvinceDefence(*port);
        SObjectiveReading objectives;
        if (IsInControl())
        {
            for (const CList<int>::CNode* node = m_AlliedObjectives.GetHead(); node != nullptr; node = node->GetNext())
                if (!node->IsRemoved())
                    AddObjective(objectives, *port, area, node->GetValue());
            // A strongly held port without objectives in its area is dropped, unless it is the
            // area's only province, which leaves no other port to take.
            if (area.GetProvinceCount() > 1 && defence > 5.0F && objectives.m_Count == 0)
                continue;
        }
        else
            for (const CList<CAIAgent*>::CNode* node = m_UnitAgents.GetHead(); node != nullptr; node = node->GetNext())
            {
                const auto* agent = node->IsRemoved() ? nullptr : dynamic_cast<const CAIUnit*>(node->GetValue());
                if (agent != nullptr && agent->GetUnit() != nullptr)
                    for (const CObjective& objective : agent->GetUnit()->GetPlan().GetObjectives())
                        AddObjective(objectives, *port, area, objective.GetProvince());
            }
        // No objectives gives 0, which also avoids dividing by zero.
        float average = objectives.m_Count > 0 ? objectives.m_Distance / static_cast<float>(objectives.m_Count) : 0.0F;
        if (objectives.m_IsObjective)
            average /= 10.0F;

        // An average of 150, capacity 5, coast value 30 and 3 hostile neighbours give 150 - 50 -
        // 15 - 3 = 82.
        float score = average - 10.0F * static_cast<float>(port->GetPortCapacity().GetRaw()) / 1000.0F -
                      0.5F * coast.m_Value - static_cast<float>(coast.m_Hostile);
        if (NavalBaseLevel(*port) > 0.0F)
            score -= (2.0F - defence) * 20.0F;
        // The penalty is far below NO_LANDING_SCORE, so such a port can still be chosen when
        // nothing better is left.
        if (coast.m_OnlySeaLinks && coast.m_Hostile > 0)
            score += 10000.0F;
        // Together with the step above, each point of defence costs 54. From 82, defence 1 and 5
        // victory points give 82 - 20 + 34 - 10 = 86.
        score = 34.0F * defence + score - 2.0F * static_cast<float>(port->GetVictoryPoints());
        // The factor depends on the sign so that it improves the score either way: 100 becomes
        // 37.5 or 50, and -100 becomes -250 or -200. The capital bonus and the spread penalty come
        // afterwards and keep their full weight.
        if (secondFront)
        {
            if (france.IsValid() && port->GetOwner() == france)
                score *= score < 0.0F ? 2.5F : 0.375F;
            else
                score *= score < 0.0F ? 2.0F : 0.5F;
        }
        if (IsCapitalOfController(*port))
            score -= 20.0F;
        // Each other invasion bound for this port adds 1000. The invasion being decided is left
        // out, so its present target does not count against itself.
        for (const CList<CAIAgent*>::CNode* node = m_InvasionAgents.GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved() && node->GetValue() != nullptr && node->GetValue() != invasion &&
                GetInvasionTarget(*node->GetValue()) == port)
                score += 1000.0F;

        // On a tie the earlier port stays.
        if (score >= best)
            continue;
        if (invasion != nullptr && invasion->IsInvasion() && !IsReachableBy(*port, *invasion))
            continue;
        if (!IsReachableFromCapital(country, *port))
            continue;
        // Raised only after both reach tests, so an unreachable port with a fine score cannot shut
        // out a reachable one.
        best = score;
        chosen = port;
    }
    return chosen;
}
