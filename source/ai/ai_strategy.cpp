// The strategy record's goal lists.

#include "ai/ai_strategy.h"

#include "ai/goal_list.h"
#include "country/country.h"
#include "map/map.h"
#include "map/map_province.h"
#include "rules/defines.h"
#include "rules/value_records.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace
{
// Keeps the strategy's goals as lists in descending order of value, where repeated changes to one
// goal add up in a single entry. The add methods first refuse goals that make no sense for the
// country, then AddValue takes out, changes and reinserts the entry, and the limited lists are
// trimmed at the end. The country lists share AddCountryGoal, with limits that depend on the list
// and partly on the personality. Normalise relies on the descending order, because it takes the
// first entry as the top. Sums are clamped to the int range, so a large change cannot wrap a value
// round to the other sign.
int SaturatedSum(int value, int change)
{
    const std::int64_t sum = static_cast<std::int64_t>(value) + change;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Rounds thousandths to whole numbers, ties to even.
std::int64_t RoundRawTiesEven(std::int64_t raw)
{
    // Division truncates towards 0 and the rest keeps the sign of raw, so the rest is compared by
    // size and the step goes away from 0. Examples: 2500 stays 2, 3500 becomes 4 and -1500 becomes
    // -2.
    std::int64_t whole = raw / RAW_ONE;
    const std::int64_t rest = raw % RAW_ONE;
    const std::int64_t twice = 2 * std::llabs(rest);
    if (twice > RAW_ONE || (twice == RAW_ONE && whole % 2 != 0))
        whole += raw < 0 ? -1 : 1;
    return whole;
}

// Takes the entry out, adds the change and puts it back by value, or makes
// a new one; an entry at 0 or below goes, and a change below 1 makes none.
template <class TEntry, class FMatch>
void AddValue(std::vector<TEntry>& list, int change, TEntry made, FMatch matches)
{
    if (change == 0)
        return;
    auto found = std::find_if(list.begin(), list.end(), matches);
    if (found != list.end())
    {
        // The entry is moved out before the erase, which invalidates the iterator, and goes back
        // in by its new value, since a changed value in the old place could break the order. A
        // goal of 30 changed by -30 reaches 0 and is not put back.
        made = std::move(*found);
        made.m_Value = SaturatedSum(made.m_Value, change);
        list.erase(found);
        if (made.m_Value <= 0)
            return;
    }
    else
    {
        if (change < 1)
            return;
        made.m_Value = change;
    }
    InsertGoalByValue(list, std::move(made));
}

// A new entry for the country that would go behind a full list and be cut
// at once: the list stays as it is.
bool WouldBeTrimmed(const std::vector<CAIStrategy::SGoal>& list, int change, const CCountryTag& country, int limit)
{
    // Applies to a list exactly at its limit. An equal value counts as ahead of the newcomer: with
    // four rivals at 90, 60, 50 and 50, a new country with 50 is refused and one with 51 goes on.
    // A country already listed goes on too, as its entry changes instead of adding one.
    if (limit < 0 || list.size() != static_cast<std::size_t>(limit))
        return false;
    for (const CAIStrategy::SGoal& goal : list)
        if (goal.m_Value < change || goal.m_Country == country)
            return false;
    return true;
}
} // namespace

int RoundFixedTiesEven(CFixedPoint value)
{
    return static_cast<int>(RoundRawTiesEven(value.GetRaw()));
}

CAIStrategy::CAIStrategy(const CCountryTag& country)
    : m_Country(country), m_LastEvaluation(CDefines::GetInstance().GetStartDate())
{
}

CCountry* CAIStrategy::GetOwnerCountry() const
{
    return m_Country.GetCountry();
}

void CAIStrategy::AddConquerProvince(int province, int change)
{
    const CMap* map = CMap::GetInstance();
    const CProvince* owned = map != nullptr ? map->GetProvince(province) : nullptr;
    // A province that cannot be looked up, as when there is no map, is still accepted here, while
    // AddDefendProvince refuses it because control cannot be shown.
    if (owned != nullptr && owned->GetOwner() == m_Country)
        return;
    AddValue(m_Conquer, change, SProvinceGoal{province, 0},
             [province](const SProvinceGoal& goal) { return goal.m_Province == province; });
    TrimGoals(m_Conquer, m_Personality == AI_MILITARIST ? MAX_CONQUER_MILITARIST : MAX_CONQUER);
}

void CAIStrategy::AddDefendProvince(int province, int change)
{
    const CMap* map = CMap::GetInstance();
    const CProvince* held = map != nullptr ? map->GetProvince(province) : nullptr;
    if (held == nullptr || held->GetController() != m_Country)
        return;
    AddValue(m_Defend, change, SProvinceGoal{province, 0},
             [province](const SProvinceGoal& goal) { return goal.m_Province == province; });
    TrimGoals(m_Defend, MAX_DEFEND);
}

void CAIStrategy::AddBuildingProvince(int province, const std::string& building, int change)
{
    AddValue(m_Buildings, change, SBuildingGoal{province, building, 0},
             [province, &building](const SBuildingGoal& goal)
             { return goal.m_Province == province && goal.m_Building == building; });
}

int CAIStrategy::GetListLimit(ECountryList list) const
{
    // SetPersonality does not cut the lists; a smaller limit takes effect at the next add that
    // reaches the trim, or in TrimAll. A list constant added without a case here gets 0, and
    // WouldBeTrimmed then refuses every new goal for its empty list.
    switch (list)
    {
    case LIST_THREAT: return std::numeric_limits<int>::max();
    case LIST_ANTAGONIZE: return MAX_ANTAGONIZE;
    case LIST_BEFRIEND: return m_Personality == AI_DIPLOMAT ? MAX_BEFRIEND_DIPLOMAT : MAX_BEFRIEND;
    case LIST_PROTECT: return m_Personality == AI_DIPLOMAT ? MAX_PROTECT_DIPLOMAT : MAX_PROTECT;
    case LIST_VASSAL: return MAX_VASSAL;
    case LIST_MILITARY_ACCESS: return MAX_MILITARY_ACCESS;
    case LIST_RIVAL: return MAX_RIVAL;
    default: return 0;
    }
}

void CAIStrategy::AddCountryGoal(ECountryList list, int change, const CCountryTag& country)
{
    if (country == m_Country || !country.IsValid())
        return;
    std::vector<SGoal>& goals = m_Lists[list];
    const int limit = GetListLimit(list);
    if (WouldBeTrimmed(goals, change, country, limit))
        return;
    AddValue(goals, change, SGoal{country, 0}, [&country](const SGoal& goal) { return goal.m_Country == country; });
    TrimGoals(goals, limit);
}

void CAIStrategy::AddThreat(int change, const CCountryTag& country)
{
    AddCountryGoal(LIST_THREAT, change, country);
}

void CAIStrategy::AddAntagonize(int change, const CCountryTag& country)
{
    AddCountryGoal(LIST_ANTAGONIZE, change, country);
}

void CAIStrategy::AddBefriend(int change, const CCountryTag& country)
{
    AddCountryGoal(LIST_BEFRIEND, change, country);
}

void CAIStrategy::AddProtect(int change, const CCountryTag& country)
{
    AddCountryGoal(LIST_PROTECT, change, country);
}

void CAIStrategy::AddVassal(int change, const CCountryTag& country)
{
    AddCountryGoal(LIST_VASSAL, change, country);
}

void CAIStrategy::AddMilitaryAccess(int change, const CCountryTag& country)
{
    AddCountryGoal(LIST_MILITARY_ACCESS, change, country);
}

void CAIStrategy::AddRival(int change, const CCountryTag& country)
{
    AddCountryGoal(LIST_RIVAL, change, country);
}

int CAIStrategy::GetValue(ECountryList list, int countryIndex) const
{
    for (const SGoal& goal : m_Lists[list])
        if (goal.m_Country.GetIndex() == countryIndex)
            return goal.m_Value;
    return 0;
}

int CAIStrategy::GetDefendValue(int province) const
{
    for (const SProvinceGoal& goal : m_Defend)
        if (goal.m_Province == province)
            return goal.m_Value;
    return 0;
}

void CAIStrategy::TrimAll()
{
    // The building goals are left out because that list has no limit.
    TrimGoals(m_Conquer, m_Personality == AI_MILITARIST ? MAX_CONQUER_MILITARIST : MAX_CONQUER);
    TrimGoals(m_Defend, MAX_DEFEND);
    for (int list = 0; list < COUNTRY_LIST_COUNT; ++list)
        TrimGoals(m_Lists[list], GetListLimit(static_cast<ECountryList>(list)));
}

void CAIStrategy::AddSubUnit(const CSubUnitDefinition& type, int amount)
{
    const int index = type.GetIndex();
    if (index < 0)
        return;
    // The type count sizes the list in one step, and index + 1 makes the entry fit even if the
    // count is smaller: index 3 of 10 types gives 10 entries, index 12 gives 13. A negative count
    // is raised to 0 first, since the cast would turn it into a huge size.
    const std::size_t size =
        std::max(static_cast<std::size_t>(index) + 1,
                 static_cast<std::size_t>(std::max(CSubUnitDataBase::GetInstance().GetTypeCount(), 0)));
    if (m_WantedSubUnits.size() < size)
        m_WantedSubUnits.resize(size, 0);
    int& wanted = m_WantedSubUnits[static_cast<std::size_t>(index)];
    // Unlike a goal's value, this sum may fall below 0 and is kept so.
    wanted = SaturatedSum(wanted, amount);
}

int CAIStrategy::GetWantedSubUnits(const CSubUnitDefinition& type) const
{
    const int index = type.GetIndex();
    return index >= 0 && static_cast<std::size_t>(index) < m_WantedSubUnits.size()
               ? m_WantedSubUnits[static_cast<std::size_t>(index)]
               : 0;
}

void CAIStrategy::Clear(bool full)
{
    m_Conquer.clear();
    m_Defend.clear();
    m_Buildings.clear();
    for (std::vector<SGoal>& list : m_Lists)
        list.clear();
    // Zeroed in place, so the list keeps its length and the type indexes stay valid.
    std::fill(m_WantedSubUnits.begin(), m_WantedSubUnits.end(), 0);
    m_MaxSubUnits = 0;
    m_LandShare = CFixedPoint();
    m_AirShare = CFixedPoint();
    m_NavalShare = CFixedPoint();
    m_ArmourBias = CFixedPoint();
    if (!full)
        return;
    m_WarTargets.clear();
    DeleteTheatres();
}

void CAIStrategy::Reset()
{
    Clear(true);
    m_Personality = AI_UNDEFINED;
    m_Initialised = false;
    m_Static = false;
    m_Consolidate = false;
    m_LastEvaluation = CDefines::GetInstance().GetStartDate();
}

void CAIStrategy::Add(const CAIStrategy& other)
{
    // Adding a record to itself would change the lists while the loops below walk them, which
    // invalidates their iterators.
    if (&other == this)
        return;
    // Each value passes this record's own checks and limits: 20 there and 30 here make 50, but a
    // province this country owns is skipped. War targets, shares and wanted sub-units are not
    // merged.
    for (const SProvinceGoal& goal : other.m_Conquer)
        AddConquerProvince(goal.m_Province, goal.m_Value);
    for (const SProvinceGoal& goal : other.m_Defend)
        AddDefendProvince(goal.m_Province, goal.m_Value);
    for (const SBuildingGoal& goal : other.m_Buildings)
        AddBuildingProvince(goal.m_Province, goal.m_Building, goal.m_Value);
    for (int list = 0; list < COUNTRY_LIST_COUNT; ++list)
        for (const SGoal& goal : other.m_Lists[list])
            AddCountryGoal(static_cast<ECountryList>(list), goal.m_Value, goal.m_Country);
}

void CAIStrategy::Normalise(ECountryList list)
{
    std::vector<SGoal>& goals = m_Lists[list];
    // Past this test the top is at least 401, so the factor below is above 1 and never 0 as a
    // divisor.
    if (goals.empty() || goals.front().m_Value <= NORMAL_TOP)
        return;
    // The factor in thousandths, truncated as the fixed-point quotient is.
    const std::int64_t factor = std::int64_t{goals.front().m_Value} * RAW_ONE / NORMAL_TOP;
    goals.front().m_Value = NORMAL_TOP;
    // The two multiplications by RAW_ONE keep the quotient in thousandths. With a top of 1000 the
    // factor is 2500, and a value of 500 gives 200000, which rounds to 200. The same factor for
    // each entry keeps the descending order, so no new sort is needed; small values can round to 0
    // and stay listed.
    for (std::size_t at = 1; at < goals.size(); ++at)
        goals[at].m_Value =
            SaturateToInt32(RoundRawTiesEven(std::int64_t{goals[at].m_Value} * RAW_ONE * RAW_ONE / factor));
}
