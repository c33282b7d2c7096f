// The military agent's power balance and its force counters: its own
// divisions and their power, the divisions it wants against the hostile
// armies around each area of its theatre, the divisions present around an
// area, and the transport sums the overseas and naval planners compare.

#include "ai/ai_unit.h"
#include "units/owned_units.h"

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
// Wants are added up in thousandths, the same scale as the raw fixed-point values, so half a
// division is 500 and nothing is rounded until the whole border has been summed.
constexpr std::int64_t ONE_DIVISION = 1000;
// Areas with more provinces than this count as this many for the own-area want.
constexpr int AREA_SPREAD_LIMIT = 40;

// Values outside the int range stick at its ends instead of wrapping, so a huge power total can't
// turn negative and look like weakness.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The addition runs in 64 bits, so it can't overflow before the clamp. It adds to what the caller
// already holds, which is why UpdatePowerBalance sets both totals to zero first.
void AddPower(int& power, std::int64_t amount)
{
    power = ClampToInt(std::int64_t{power} + amount);
}

// Keeps the order in which values were first met. The search is linear, which suits the short
// lists used here.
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
    // Each call on a thread returns the same vector, still holding what the last use left in it,
    // so the user has to clear it before filling it.
    thread_local std::vector<const COwnerArea*> areas;
    return areas;
}

std::vector<const COwnerArea*>& ObjectiveAreas()
{
    // CountObjectivesIn fills this list and ScanBorder reads it straight afterwards. Scanning
    // another area in between would replace its contents.
    thread_local std::vector<const COwnerArea*> areas;
    return areas;
}

std::vector<const COwnerArea*>& SeenAreas()
{
    // Unlike the two lists above, this one lives through the whole recursion: GetEnemyPower clears
    // it and hands it down by reference, so it must not be cleared inside an area's pass.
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
    // No war is not a fresh war, so a border held by a country at peace with us still goes on to
    // the later tests.
    if (war == nullptr)
        return false;
    const COrvDate& today = CCurrentGameState::Get().GetDate();
    const COrvDate start = war->GetStartDate();
    const int months = today.GetYear() * 12 + today.GetMonthOfYear() - (start.GetYear() * 12 + start.GetMonthOfYear());
    const int define = CDefines::GetInstance().Get(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS).GetRaw() / 1000;
    // Multiplying both sides keeps the two thirds exact in whole numbers. With a define of 6
    // months, 3 months give 9 < 12 and are fresh, while 4 give 12 and are not. Days are ignored,
    // so a war begun on the last day of a month is one month old the next day.
    return months * 3 < define * 2;
}

// The owner may be weighed as an enemy's: a real country neither ours nor
// tied to us as master or puppet, nor fighting beside us unless an enemy.
bool IsUnfriendlyOwner(const CCountry& country, const CCountryTag& owner)
{
    if (!owner.IsValid() || owner.IsRebel() || country.IsMasterOrPuppetOf(owner))
        return false;
    const CDiplomacyStatus* relation = country.GetRelation(owner.GetIndex());
    // A missing relation counts as unfriendly. An enemy stays unfriendly even while it fights some
    // war on our side.
    return relation == nullptr || !relation->IsFightingWarTogether() || country.GetAIStrategy().IsEnemy(owner);
}

bool HasLandNeighbourIn(const CProvince& province, const COwnerArea& area)
{
    bool found = false;
    // The callback returns nothing and so can't end the walk; the flag therefore keeps its first
    // hit. The road value tested is that of the neighbour inside the area, not that of the
    // province passed in.
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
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
    // The leader is taken to be the first member still in the list. Removed nodes can remain
    // linked at the head and have to be stepped over first.
    while (first != nullptr && first->IsRemoved())
        first = first->GetNext();
    return first != nullptr && first->GetValue() == country.GetTag();
}

const COwnerArea* GetCapitalArea(const CCountry& country)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    return capital != nullptr ? &capital->GetOwnerArea() : nullptr;
}

// What the border scan of one area found: the want in thousandths of a
// division, whether a hostile neighbour faces it, and the provinces and
// sub-units of the neighbouring areas it met.
struct SBorderScan
{
    std::int64_t m_Want = 0;
    // Set by hostile holders and by holders near an objective, but not by a weak enemy. Only when
    // it is set does the area's own want enter the total.
    bool m_Hostile = false;
    // Counts the whole of each neighbouring area that was weighed, not just its border provinces.
    int m_NearProvinces = 0;
    int m_NearSubUnits = 0;
};

// One border province's want and power. The factor doubles against a
// hostile holder and halves against a weak one; the want of its armies is
// capped by the roads; a faction leader's home area adds its factor; a want
// above one division next to the own capital's area is held to one.
void WeighBorderProvince(const CCountry& country, const CProvince& border, const COwnerArea& area, bool quiet,
                         bool isHostile, bool weak, const CWar* war, SBorderScan& scan, int& power)
{
    const COwnerArea& borderArea = border.GetOwnerArea();
    std::int64_t factor = 0;
    // Any war with the holder cancels the quiet discount. In quiet times without a war the factor
    // is 1000 or 500, otherwise 2000 or 1000.
    if (!quiet || war != nullptr)
        factor = isHostile ? 2000 : 1000;
    else
        factor = isHostile ? 1000 : 500;
    const std::int64_t scale = weak ? factor / 2 : factor;
    // The whole "or" is the condition: a poor road or a weak holder limits the want to half a
    // division, and everything else to one.
    const std::int64_t cap = GetRoadValue(border) <= 300 || weak ? 500 : 1000;

    std::int64_t units = 0;
    std::int64_t strength = 0;
    for (const CUnit* unit : border.GetUnits())
        if (unit->IsLand() && IsUnfriendlyOwner(country, unit->GetOwner()))
        {
            ++units;
            strength += unit->GetCombatValue().GetRaw();
        }
    // The cap limits only the divisions wanted, not the power. Three units at scale 500 ask for
    // 1500 and get 1000, yet their full strength goes into the weight below.
    std::int64_t want = std::min(units * scale, cap);
    std::int64_t weight = strength * scale / 1000;
    const CCountry* holder = border.GetController().GetCountry();
    if (holder != nullptr && GetCapitalArea(*holder) == &borderArea && IsFactionLeader(*holder))
    {
        // Added after the cap, and with the unhalved factor, so the leader's home can exceed one
        // division: 1000 from the armies plus a factor of 2000 gives 3000. The weight grows by the
        // scale instead, so a scale of 2000 triples it.
        want += factor;
        weight += weight * scale / 1000;
    }
    const COwnerArea* capitalArea = GetCapitalArea(country);
    // The cap never exceeds one division, so only the faction leader's extra can bring the want
    // over it here. The capital's own area is left out and keeps the full want.
    if (want > ONE_DIVISION && capitalArea != nullptr && capitalArea->IsValid() && capitalArea != &area &&
        borderArea.IsNeighbourOf(*capitalArea))
    {
        // The power shrinks in the same proportion as the want, so it has to be worked out before
        // the want is overwritten. A want of 3000 with a weight of 9000 becomes 1000 with 3000.
        weight = weight * ONE_DIVISION / want;
        want = ONE_DIVISION;
    }
    scan.m_Want += want;
    AddPower(power, weight);
}

// The border provinces next to the area, weighed; a province of a country
// that is no enemy counts only when its area lies next to an objective.
SBorderScan ScanBorder(const CCountry& country, const std::vector<CProvince*>& borders, const COwnerArea& area,
                       const std::vector<const COwnerArea*>& objectiveAreas, bool quiet, int& power)
{
    const CAIStrategy& strategy = country.GetAIStrategy();
    std::vector<const COwnerArea*>& near = NearAreas();
    near.clear();
    SBorderScan scan;
    for (const CProvince* border : borders)
    {
        const COwnerArea& borderArea = border->GetOwnerArea();
        // The border list belongs to the whole agent, so provinces that don't touch this area by a
        // usable road are dropped here.
        if (!borderArea.IsValid() || !HasLandNeighbourIn(*border, area))
            continue;
        const CCountryTag& enemy = border->GetController();
        const CDiplomacyStatus* relation = country.GetRelation(enemy.GetIndex());
        const CWar* war = relation != nullptr ? relation->GetWar() : nullptr;
        // A holder in a fresh war adds neither want nor power, and doesn't mark the border as
        // hostile.
        if (IsFreshWar(war))
            continue;
        const bool isEnemy = strategy.IsEnemy(enemy);
        const bool isHostile = strategy.IsHostile(enemy);
        bool weak = false;
        if (isEnemy)
        {
            const CCountry* enemyCountry = enemy.GetCountry();
            // An enemy not marked hostile whose surrender level is above a tenth counts as weak.
            // It is still weighed, at half scale, but leaves m_Hostile unset.
            if (!isHostile && enemyCountry != nullptr && enemyCountry->GetSurrenderLevel().GetRaw() / 1000.0F > 0.1F)
                weak = true;
            else
                scan.m_Hostile = true;
        }
        else
        {
            if (std::find(objectiveAreas.begin(), objectiveAreas.end(), &borderArea) == objectiveAreas.end())
                continue;
            scan.m_Hostile = true;
        }
        // Several border provinces can share an area. Listing it once keeps its provinces and
        // sub-units from being counted again for each of them.
        AddOnce<const COwnerArea*>(near, &borderArea);
        WeighBorderProvince(country, *border, area, quiet, isHostile, weak, war, scan, power);
    }
    for (const COwnerArea* nearArea : near)
    {
        scan.m_NearProvinces += nearArea->GetProvinceCount();
        const CCountryTag nearHolder = nearArea->GetOwnerTag();
        for (const CProvince* province : nearArea->GetProvinces())
            for (const CUnit* unit : province->GetUnits())
                if (unit->IsLand() && unit->GetOwner() == nearHolder)
                    scan.m_NearSubUnits += unit->GetSubUnitCount();
    }
    return scan;
}

// The divisions the own area asks for by the worth of its provinces in the
// agent's theatre (else its plan's area): a quarter of its provinces at most.
int GetOwnAreaWant(const CAIUnit& agent, const CTheatre* theatre, const COwnerArea& area, bool quiet)
{
    float sum = 0.0F;
    for (const CProvince* province : area.GetProvinces())
        if (theatre != nullptr ? IsTheatreProvince(*theatre, *province)
                               : agent.GetUnit() != nullptr && IsInPlan(*agent.GetUnit(), *province))
            sum += CAIUnit::GetProvinceValue(*province, agent, false);
    const int count = area.GetProvinceCount();
    int quarter = count / 4;
    if (!quiet)
        quarter = std::max(quarter, 1);
    // An empty area asks for nothing rather than dividing by nothing.
    const int spread = std::min(count, AREA_SPREAD_LIMIT);
    const int share = spread > 0 ? static_cast<int>(sum / static_cast<float>(spread)) : 0;
    // The smaller of size and worth wins. Thirty provinces with a sum of 120 give a quarter of 7
    // and a share of 4, so 4. Sixty provinces divide the sum by 40 only, which raises the share of
    // large areas.
    int want = std::min(quarter, share);
    const CCountry* country = agent.GetCountry();
    // An area without neighbour links needs fewer divisions, unless it holds our capital. Twelve
    // provinces would allow a quarter of 3, but the want is held to 2.
    if (area.GetNeighbourLinks().empty() && (country == nullptr || GetCapitalArea(*country) != &area))
    {
        if (want > 1 && count < 3)
            want = 1;
        else if (want > 2 && count < 15)
            want = 2;
    }
    // Gives a small but valuable area its one division. In quiet times three provinces have a
    // quarter of 0, which would otherwise always win.
    if (want == 0 && sum > 2.0F)
        want = 1;
    return want;
}

// The major power's capital area keeps a garrison for its ports.
int GetCapitalPortWant(const COwnerArea& area, bool quiet)
{
    const std::vector<CProvince*>& ports = area.GetNavalBasePorts();
    if (!quiet)
        return 3 * static_cast<int>(ports.size());
    int levels = 0;
    for (const CProvince* port : ports)
        if (const CProvinceBuilding* base = port->GetNavalBaseBuilding())
            levels += base->GetSize().GetTruncated();
    // In quiet times base levels and port count compete. Four ports with 20 levels in all give
    // max(5, 2) = 5 divisions, against 12 when not quiet. A port without a base building adds no
    // levels but still counts as a port.
    return std::max(levels / 4, static_cast<int>(ports.size()) / 2);
}

// The second naval power wants a third around the watched province's area.
bool IsWatchedArea(const CCountryTag& country, const COwnerArea& area)
{
    if (!IsRuleCountry(country, AI_UNIT_RULES.m_SecondNavalPower))
        return false;
    const CProvince* watched = CUnit::FindProvince(AI_UNIT_RULES.m_WatchedProvince);
    if (watched == nullptr)
        return false;
    const COwnerArea& watchedArea = watched->GetOwnerArea();
    const CCountry* holder = watched->GetController().GetCountry();
    // The watched area itself always qualifies. A neighbour of it does so only while the watched
    // province is controlled by a country whose overlord is the asking one.
    return &watchedArea == &area || (watchedArea.IsValid() && area.IsNeighbourOf(watchedArea) && holder != nullptr &&
                                     holder->GetOverlord() == country);
}
} // namespace

std::int64_t GetRawTransportWeight(const CUnit& unit)
{
    // Stays in raw thousandths in 64 bits; GetLandingWeight divides by 1000 to get whole weight.
    std::int64_t sum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        sum += subUnit->GetType().GetStatistic(STAT_TRANSPORT_WEIGHT).GetRaw();
    return sum;
}

void CAIUnit::UpdatePowerBalance()
{
    m_OurPower = 0;
    // Both helpers add to the power passed by reference, so each member has to be zeroed before
    // its call. The four members are refreshed even when the agent has no unit and no plan to
    // write to.
    m_OwnDivisions = GetOwnPower(*this, m_OurPower);
    m_TheirPower = 0;
    m_EnemyDivisions = GetEnemyPower(m_TheirPower);
    if (m_Unit == nullptr)
        return;
    const CUnitPlan& plan = m_Unit->GetPlan();
    // Compares whole points only, so changes in the thousandths post no command: 12345 and 12900
    // both count as 12.
    if (plan.GetOurPower().GetRaw() / 1000 == m_OurPower / 1000 &&
        plan.GetTheirPower().GetRaw() / 1000 == m_TheirPower / 1000)
        return;
    // The keep values leave the stances as they are, so this command changes just the two powers.
    PostCommand(std::make_unique<CSetPlanAttributesCommand>(
        *m_Unit, CSetPlanAttributesCommand::KEEP_STANCE, CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE,
        CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE, CFixedPoint::FromRaw(m_OurPower),
        CFixedPoint::FromRaw(m_TheirPower)));
}

int CAIUnit::GetOwnPower(const CAIUnit& agent, int& power) const
{
    // The fort bonus applies only under a stance below attack, and an agent without a unit has no
    // stance and gets none.
    const bool defending = agent.m_Unit != nullptr && agent.m_Unit->GetPlan().GetStance() < STANCE_ATTACK;
    int count = 0;
    for (const CArmy* army : agent.m_Armies)
    {
        if (army->GetLevel() != LEVEL_DIVISION)
            continue;
        std::int64_t value = army->GetCombatValue().GetRaw();
        const int order = army->GetOrder().GetType();
        const bool idle = order == TOKEN_support_attack || order == TOKEN_carrier_protection || order == TOKEN_none;
        // A division on its way somewhere, or busy with another order, can't use the fort it
        // happens to stand in.
        const bool standing = army->GetAIDestination() <= 0 && idle;
        if (standing && defending && army->GetLocation() != nullptr)
        {
            // Eight percent more per whole fort level.
            const std::int64_t fort = std::int64_t{army->GetLocation()->GetFortLevel()} * 1000;
            // Fort level 3 gives 3000 * 80 / 1000 = 240, so a value of 10000 becomes 12400.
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
    // Without a theatre there are no areas to walk, and the caller's power stays as it was.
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
        // The result may already include other areas of the same group, which the call adds to the
        // seen list. The order of the theatre's areas therefore decides which area carries the
        // group's sum.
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
    const CCountryTag holder = area.GetOwnerTag();
    // An area of the enemy's: its count of the hostile forces in it answers,
    // and their power is the enemy's there.
    if (holder.IsValid() && country->IsAtWarWith(holder, nullptr))
    {
        const CAIStrategy& strategy = country->GetAIStrategy();
        AddPower(power, strategy.GetAreaHostilePower(&area));
        return strategy.GetAreaForceRequirement(&area, false);
    }
    if (IsRuleCountry(tag, AI_UNIT_RULES.m_SecondNavalPower) && IsRuleCountry(holder, AI_UNIT_RULES.m_QuietNeighbour))
        return 0;

    const CTheatre* theatre = GetTheatre(*this);
    // Has to run before the border scan, as it also rebuilds the list of objective areas that the
    // scan takes as an argument.
    const int objectives = CountObjectivesIn(area, theatre);
    const SBorderScan scan = ScanBorder(*country, m_BorderProvinces, area, ObjectiveAreas(), quiet, power);
    // Rounds to the nearest division: 1499 gives 1 and 1500 gives 2.
    const int divisions = ClampToInt((scan.m_Want + ONE_DIVISION / 2) / ONE_DIVISION);
    const int own = holder == tag ? GetOwnAreaWant(*this, theatre, area, quiet) : 0;
    // The own want and the border want cover the same ground, so the larger one is taken rather
    // than their sum. Without a hostile neighbour the own want is ignored.
    int wanted = objectives + (scan.m_Hostile ? std::max(divisions, own) : divisions);
    // The group's divisions join the sum here, so the raises, cuts and halvings below act on the
    // group's share too. The recursion reuses the per-thread lists, which is why the scan is
    // already a finished value.
    wanted += CountAreaGroup(area, power, seen, quiet);

    const COwnerArea* capitalArea = GetCapitalArea(*country);
    int result = wanted;
    if (holder == tag && capitalArea != &area && area.BordersEnemy() && scan.m_NearProvinces > 3)
        result = wanted + 4;
    // With several theatres a want above twice the neighbours' sub-units is cut, but to no less
    // than half. For a want of 12, five sub-units give 10, and three or none give 6.
    if (country->GetAIStrategy().GetTheatres().size() > 1 && result > 2 * scan.m_NearSubUnits)
        result = std::max(std::max(result / 2, 2 * scan.m_NearSubUnits), 1);
    // Comes after the cut for several theatres, so the port garrison is a floor which that cut
    // can't lower.
    if (capitalArea == &area && country->IsMajor())
        result = std::max(result, GetCapitalPortWant(area, quiet));
    result = std::max(result, 1);
    const CCountry* held = holder.GetCountry();
    // Land held by neither us nor a country under us gets half. A want of 1 is left alone, because
    // halving it would give zero.
    if (!(holder == tag) && (held == nullptr || !(held->GetOverlord() == tag)) && result > 1)
        result /= 2;
    // Runs after the floor of one and so may reach zero: 2 / 3 gives 0.
    if (IsWatchedArea(tag, area))
        result /= 3;
    return result;
}

int CAIUnit::CountObjectivesIn(const COwnerArea& area, const CTheatre* theatre) const
{
    std::vector<const COwnerArea*>& objectiveAreas = ObjectiveAreas();
    // Cleared before the early return, so an agent without a unit leaves an empty list rather than
    // the objectives of an earlier area.
    objectiveAreas.clear();
    if (m_Unit == nullptr)
        return 0;
    int count = 0;
    for (const CObjective& objective : m_Unit->GetPlan().GetObjectives())
    {
        const CProvince* province = CUnit::FindProvince(objective.GetProvince());
        if (province == nullptr)
            continue;
        const COwnerArea& at = province->GetOwnerArea();
        if (&at == &area)
        {
            if (theatre != nullptr ? IsTheatreProvince(*theatre, *province) : IsInPlan(*m_Unit, *province))
                ++count;
        }
        else if (!m_AI->IsInControl() && at.IsValid() && at.IsNeighbourOf(area))
            AddOnce<const COwnerArea*>(objectiveAreas, &at);
    }
    return count;
}

int CAIUnit::CountAreaGroup(const COwnerArea& area, int& power, std::vector<const COwnerArea*>& seen,
                            bool quiet) const
{
    const CAreaGroup* group = area.GetOwnerAreaGroup();
    if (group == nullptr)
        return 0;
    int provinces = 0;
    for (const COwnerArea* member : group->GetAreas())
        if (member != nullptr && member->IsValid())
            provinces += member->GetProvinceCount();
    // A group of one province or none has no other area worth asking, so the walk is saved.
    if (provinces <= 1)
        return 0;
    int wanted = 0;
    // Walks the agent's own areas and filters by group, so members of the group outside this
    // agent's list are never asked for divisions.
    for (const COwnerArea* other : m_TheatreAreas)
    {
        if (other == nullptr || other == &area || other->GetOwnerAreaGroup() != group ||
            std::find(seen.begin(), seen.end(), other) != seen.end())
            continue;
        // Marked before the call, because the call walks the same group again. Without the mark
        // two areas would keep calling each other.
        seen.push_back(other);
        wanted += GetEnemyPowerNear(*other, power, seen, quiet);
    }
    return wanted;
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
        // A division under way counts where it is going, not where it stands, so troops already
        // sent to an area aren't asked for twice.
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
    // An id that no longer leads to a unit makes the cast null and adds nothing.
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
    // Without a landing province, or when its controller is not at war with us, there is no
    // hostile landing to weigh and the result is zero.
    if (landing == nullptr || !country->IsAtWarWith(landing->GetController(), nullptr))
        return 0.0F;
    float weight = 0.0F;
    for (const CArmy* army : agent.m_Armies)
        if (army->GetTargetProvince() == debark)
            weight += static_cast<float>(GetRawTransportWeight(*army)) / 1000.0F;
    return weight;
}
