// The military agent's power balance and its force counters: its own
// divisions and their power, the divisions it wants against the hostile
// armies around each area of its theatre, the divisions present around an
// area, and the transport sums the overseas and naval planners compare.

#include "ai/ai_unit.h"

#include "ai/ai_strategy.h"
#include "ai/ai_unit_rules.h"
#include "ai/ai_unit_scoring.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/area_group.h"
#include "map/owner_area.h"
#include "map/province_building.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "unitcommands/plan_commands.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
constexpr std::int64_t ONE_DIVISION = 1000;
// Areas with more provinces than this count as this many for the own-area want.
constexpr int AREA_SPREAD_LIMIT = 40;

int ClampToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void AddPower(int& power, std::int64_t amount)
{
    power = ClampToInt(std::int64_t{power} + amount);
}

template <class T>
void AddOnce(std::vector<T>& list, T value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// Per-thread lists of one area's pass; the recursion into the area group
// comes only after a call has finished with them.
std::vector<const COwnerArea*>& NearAreas()
{
    thread_local std::vector<const COwnerArea*> areas;
    return areas;
}

std::vector<const COwnerArea*>& ObjectiveAreas()
{
    thread_local std::vector<const COwnerArea*> areas;
    return areas;
}

std::vector<const COwnerArea*>& SeenAreas()
{
    thread_local std::vector<const COwnerArea*> areas;
    return areas;
}

bool IsInPlan(const CUnit& unit, const CProvince& province)
{
    const std::vector<CProvince*>& area = unit.GetPlan().GetOpsArea();
    return std::find(area.begin(), area.end(), &province) != area.end();
}

// A war with the holder that began fewer months ago than two thirds of the
// non-aggression pact's unbreakable months.
bool IsFreshWar(const CWar* war)
{
    if (war == nullptr)
        return false;
    const COrvDate& today = CCurrentGameState::Get().GetDate();
    const COrvDate start = war->GetStartDate();
    const int months = today.GetYear() * 12 + today.GetMonthOfYear() - (start.GetYear() * 12 + start.GetMonthOfYear());
    const int define = CDefines::GetInstance().Get(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS).GetRaw() / 1000;
    return months * 3 < define * 2;
}

// The owner may be weighed as an enemy's: a real country neither ours nor
// tied to us as master or puppet, nor fighting beside us unless an enemy.
bool IsUnfriendlyOwner(const CCountry& country, const CCountryTag& owner)
{
    if (!owner.IsValid() || owner.IsRebel() || country.IsMasterOrPuppetOf(owner))
        return false;
    const CDiplomacyStatus* relation = country.GetRelation(owner.GetIndex());
    return relation == nullptr || !relation->IsFightingWarTogether() || country.GetAIStrategy().IsEnemy(owner);
}

bool HasLandNeighbourIn(const CProvince& province, const COwnerArea& area)
{
    bool found = false;
    ForEachLandNeighbour(province, [&](const CProvince& neighbour) {
        found = found || (&neighbour.GetOwnerArea() == &area && GetRoadValue(neighbour) >= ROAD_FLOOR);
    });
    return found;
}

bool IsFactionLeader(const CCountry& country)
{
    const CFaction& faction = country.GetFaction();
    if (!faction.IsValid() || faction.GetNumberOfMembers() < 1)
        return false;
    const CList<CCountryTag>::CNode* first = faction.GetMembers().GetHead();
    while (first != nullptr && first->IsRemoved())
        first = first->GetNext();
    return first != nullptr && first->GetValue() == country.GetTag();
}

const COwnerArea* GetCapitalArea(const CCountry& country)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    return capital != nullptr ? &capital->GetOwnerArea() : nullptr;
}

// What one border province adds to an area's want.
struct SBorderWeight
{
    std::int64_t m_Want = 0;
    std::int64_t m_Power = 0;
};

bool IsEnteredOrHeld(const CUnit& unit)
{
    return unit.GetAIDestination() > 0;
}
} // namespace

std::int64_t GetRawTransportWeight(const CUnit& unit)
{
    std::int64_t sum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        sum += subUnit->GetType().GetStatistic(STAT_TRANSPORT_WEIGHT).GetRaw();
    return sum;
}

void CAIUnit::UpdatePowerBalance()
{
    m_OurPower = 0;
    m_OwnDivisions = GetOwnPower(*this, m_OurPower);
    m_TheirPower = 0;
    m_EnemyDivisions = GetEnemyPower(m_TheirPower);
    if (m_Unit == nullptr)
        return;
    const CUnitPlan& plan = m_Unit->GetPlan();
    if (plan.GetOurPower().GetRaw() / 1000 == m_OurPower / 1000 && plan.GetTheirPower().GetRaw() / 1000 == m_TheirPower / 1000)
        return;
    PostCommand(std::make_unique<CSetPlanAttributesCommand>(
        *m_Unit, CSetPlanAttributesCommand::KEEP_STANCE, CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE,
        CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE, CFixedPoint::FromRaw(m_OurPower),
        CFixedPoint::FromRaw(m_TheirPower)));
}

int CAIUnit::GetOwnPower(const CAIUnit& agent, int& power) const
{
    const bool defending = agent.m_Unit != nullptr && agent.m_Unit->GetPlan().GetStance() < STANCE_ATTACK;
    int count = 0;
    for (const CArmy* army : agent.m_Armies)
    {
        if (army->GetLevel() != LEVEL_DIVISION)
            continue;
        std::int64_t value = army->GetCombatValue().GetRaw();
        const int order = army->GetOrder().GetType();
        const bool standing = !IsEnteredOrHeld(*army) &&
                              (order == TOKEN_support_attack || order == TOKEN_carrier_protection || order == TOKEN_none);
        if (standing && defending && army->GetLocation() != nullptr)
        {
            // Eight percent more per whole fort level.
            const std::int64_t fort = std::int64_t{army->GetLocation()->GetFortLevel()} * 1000;
            value = value * (1000 + fort * 80 / 1000) / 1000;
        }
        AddPower(power, value);
        ++count;
    }
    return count;
}

int CAIUnit::GetEnemyPower(int& power) const
{
    const CTheatre* theatre = GetTheatre(*this);
    if (theatre == nullptr)
        return 0;
    std::vector<const COwnerArea*>& seen = SeenAreas();
    seen.clear();
    int total = 0;
    for (const COwnerArea* area : theatre->GetAreas())
    {
        // An area the group walk of an earlier one counted is not counted again.
        if (area == nullptr || std::find(seen.begin(), seen.end(), area) != seen.end())
            continue;
        seen.push_back(area);
        total += GetEnemyPowerNear(*area, power, seen, true);
    }
    seen.clear();
    return total;
}

int CAIUnit::GetEnemyPowerNear(const COwnerArea& area, int& power, std::vector<const COwnerArea*>& seen,
                               bool quiet) const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return 0;
    const CCountryTag& tag = country->GetTag();
    const CAIStrategy& strategy = country->GetAIStrategy();
    const CCountryTag holder = area.GetOwnerTag();
    if (holder.IsValid() && country->IsAtWarWith(holder, nullptr))
        return strategy.GetAreaForceRequirement(&area, false);
    if (IsRuleCountry(tag, AI_UNIT_RULES.m_SecondNavalPower) && IsRuleCountry(holder, AI_UNIT_RULES.m_QuietNeighbour))
        return 0;

    const CTheatre* theatre = GetTheatre(*this);
    std::vector<const COwnerArea*>& objectiveAreas = ObjectiveAreas();
    objectiveAreas.clear();
    int wanted = 0;
    if (m_Unit != nullptr)
        for (const CObjective& objective : m_Unit->GetPlan().GetObjectives())
        {
            const CProvince* province = CUnit::FindProvince(objective.GetProvince());
            if (province == nullptr)
                continue;
            const COwnerArea& at = province->GetOwnerArea();
            if (&at == &area)
            {
                if (theatre != nullptr ? IsTheatreProvince(*theatre, *province) : IsInPlan(*m_Unit, *province))
                    ++wanted;
            }
            else if (!m_AI->IsInControl() && at.IsValid() && at.IsNeighbourOf(area))
                AddOnce<const COwnerArea*>(objectiveAreas, &at);
        }

    std::vector<const COwnerArea*>& near = NearAreas();
    near.clear();
    std::int64_t want = 0;
    bool hostile = false;
    const COwnerArea* ownCapitalArea = GetCapitalArea(*country);
    for (const CProvince* border : m_BorderProvinces)
    {
        const COwnerArea& borderArea = border->GetOwnerArea();
        if (!borderArea.IsValid() || !HasLandNeighbourIn(*border, area))
            continue;
        const CCountryTag& enemy = border->GetController();
        const CDiplomacyStatus* relation = country->GetRelation(enemy.GetIndex());
        const CWar* war = relation != nullptr ? relation->GetWar() : nullptr;
        if (IsFreshWar(war))
            continue;
        const bool isEnemy = strategy.IsEnemy(enemy);
        const bool isHostile = strategy.IsHostile(enemy);
        bool weak = false;
        if (isEnemy)
        {
            const CCountry* enemyCountry = enemy.GetCountry();
            if (isHostile)
                hostile = true;
            else if (enemyCountry != nullptr && enemyCountry->GetSurrenderLevel().GetRaw() / 1000.0F > 0.1F)
                weak = true;
            else
                hostile = true;
        }
        else
        {
            if (std::find(objectiveAreas.begin(), objectiveAreas.end(), &borderArea) == objectiveAreas.end())
                continue;
            hostile = true;
        }
        AddOnce<const COwnerArea*>(near, &borderArea);

        std::int64_t factor = 0;
        if (!quiet || war != nullptr)
            factor = isHostile ? 2000 : 1000;
        else
            factor = isHostile ? 1000 : 500;
        const std::int64_t scale = weak ? factor / 2 : factor;
        const std::int64_t cap = GetRoadValue(*border) <= 300 || weak ? 500 : 1000;

        std::int64_t units = 0;
        std::int64_t strength = 0;
        for (const CUnit* unit : border->GetUnits())
            if (unit->IsLand() && IsUnfriendlyOwner(*country, unit->GetOwner()))
            {
                ++units;
                strength += unit->GetCombatValue().GetRaw();
            }
        SBorderWeight weight{std::min(units * scale, cap), strength * scale / 1000};
        const CCountry* enemyCountry = enemy.GetCountry();
        if (enemyCountry != nullptr && GetCapitalArea(*enemyCountry) == &borderArea && IsFactionLeader(*enemyCountry))
        {
            weight.m_Want += factor;
            weight.m_Power += weight.m_Power * scale / 1000;
        }
        if (weight.m_Want > ONE_DIVISION && ownCapitalArea != nullptr && ownCapitalArea->IsValid() &&
            ownCapitalArea != &area && borderArea.IsNeighbourOf(*ownCapitalArea))
        {
            weight.m_Power = weight.m_Power * ONE_DIVISION / weight.m_Want;
            weight.m_Want = ONE_DIVISION;
        }
        want += weight.m_Want;
        AddPower(power, weight.m_Power);
    }

    int nearProvinces = 0;
    int nearSubUnits = 0;
    for (const COwnerArea* nearArea : near)
    {
        nearProvinces += nearArea->GetProvinceCount();
        const CCountryTag nearHolder = nearArea->GetOwnerTag();
        for (const CProvince* province : nearArea->GetProvinces())
            for (const CUnit* unit : province->GetUnits())
                if (unit->IsLand() && unit->GetOwner() == nearHolder)
                    nearSubUnits += unit->GetSubUnitCount();
    }
    const int divisions = ClampToInt((want + ONE_DIVISION / 2) / ONE_DIVISION);

    int own = 0;
    if (holder == tag)
    {
        float sum = 0.0F;
        for (const CProvince* province : area.GetProvinces())
            if (theatre != nullptr ? IsTheatreProvince(*theatre, *province)
                                  : m_Unit != nullptr && IsInPlan(*m_Unit, *province))
                sum += GetProvinceValue(*province, *this, false);
        const int count = area.GetProvinceCount();
        int quarter = count / 4;
        if (!quiet)
            quarter = std::max(quarter, 1);
        const int spread = std::min(count, AREA_SPREAD_LIMIT);
        const int share = spread > 0 ? static_cast<int>(sum / static_cast<float>(spread)) : 0;
        own = std::min(quarter, share);
        if (area.GetNeighbourLinks().empty() && ownCapitalArea != &area)
        {
            if (own > 1 && count < 3)
                own = 1;
            else if (own > 2 && count < 15)
                own = 2;
        }
        if (own == 0 && sum > 2.0F)
            own = 1;
    }
    wanted += hostile ? std::max(divisions, own) : divisions;

    if (const CAreaGroup* group = area.GetOwnerAreaGroup())
    {
        int groupProvinces = 0;
        for (const COwnerArea* member : group->GetAreas())
            if (member != nullptr && member->IsValid())
                groupProvinces += member->GetProvinceCount();
        if (groupProvinces > 1)
            for (const COwnerArea* other : m_TheatreAreas)
            {
                if (other == nullptr || other == &area || other->GetOwnerAreaGroup() != group ||
                    std::find(seen.begin(), seen.end(), other) != seen.end())
                    continue;
                seen.push_back(other);
                wanted += GetEnemyPowerNear(*other, power, seen, quiet);
            }
    }

    int result = wanted;
    if (holder == tag && ownCapitalArea != &area && area.BordersEnemy() && nearProvinces > 3)
        result = wanted + 4;
    if (strategy.GetTheatres().size() > 1 && result > 2 * nearSubUnits)
        result = std::max(std::max(result / 2, 2 * nearSubUnits), 1);
    if (ownCapitalArea == &area && country->IsMajor())
    {
        const std::vector<CProvince*>& ports = area.GetNavalBasePorts();
        int bases = 3 * static_cast<int>(ports.size());
        if (quiet)
        {
            int levels = 0;
            for (const CProvince* port : ports)
                levels += port->GetNavalBaseBuilding() != nullptr ? port->GetNavalBaseBuilding()->GetSize().GetTruncated()
                                                                  : 0;
            bases = std::max(levels / 4, static_cast<int>(ports.size()) / 2);
        }
        result = std::max(result, bases);
    }
    result = std::max(result, 1);
    const CCountry* held = holder.GetCountry();
    if (!(holder == tag) && (held == nullptr || !(held->GetOverlord() == tag)) && result > 1)
        result /= 2;
    if (IsRuleCountry(tag, AI_UNIT_RULES.m_SecondNavalPower))
        if (const CProvince* watched = CUnit::FindProvince(AI_UNIT_RULES.m_WatchedProvince))
        {
            const COwnerArea& watchedArea = watched->GetOwnerArea();
            const CCountry* watchedHolder = watched->GetController().GetCountry();
            if (&watchedArea == &area || (watchedArea.IsValid() && area.IsNeighbourOf(watchedArea) &&
                                          watchedHolder != nullptr && watchedHolder->GetOverlord() == tag))
                result /= 3;
        }
    return result;
}

int CAIUnit::CountDivisionsAround(const COwnerArea& area, int& power, bool all) const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return 0;
    int count = 0;
    const auto take = [&](const CUnit& unit) {
        if (!unit.IsLand() || unit.GetLevel() != LEVEL_DIVISION || unit.GetSubUnitCount() == 0)
            return;
        const CProvince* position = unit.GetAIDestination() > 0 ? CUnit::FindProvince(unit.GetAIDestination())
                                                                 : unit.GetLocation();
        if (position == nullptr || &position->GetOwnerArea() != &area)
            return;
        AddPower(power, unit.GetCombatValue().GetRaw());
        ++count;
    };
    if (all)
    {
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            take(*unit);
    }
    else
        for (const CArmy* army : m_Armies)
            take(*army);
    return count;
}

int CAIUnit::SumSubUnits(const CList<CID>& ids)
{
    int total = 0;
    for (const CList<CID>::CNode* node = ids.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            if (const auto* unit = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(node->GetValue())))
                total += unit->GetSubUnitCount();
    return total;
}

int CAIUnit::GetTransportCapability(const CAIUnit& agent)
{
    int total = 0;
    for (const CNavy* fleet : agent.m_TransportFleets)
        total += fleet->GetTransportCapability();
    return total;
}

float CAIUnit::GetLandingWeight(const CAIUnit& agent)
{
    const CCountry* country = agent.GetCountry();
    if (country == nullptr || agent.m_Unit == nullptr)
        return 0.0F;
    const int debark = agent.m_Unit->GetPlan().GetDebark();
    const CProvince* landing = debark > 0 ? CUnit::FindProvince(debark) : nullptr;
    if (landing == nullptr || !country->IsAtWarWith(landing->GetController(), nullptr))
        return 0.0F;
    float weight = 0.0F;
    for (const CArmy* army : agent.m_Armies)
        if (army->GetTargetProvince() == debark)
            weight += static_cast<float>(GetRawTransportWeight(*army)) / 1000.0F;
    return weight;
}
