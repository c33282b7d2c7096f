// The strategy record's goal lists.

#include "ai/ai_strategy.h"

#include "map/map.h"
#include "map/map_province.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
int SaturatedSum(int value, int change)
{
    const std::int64_t sum = static_cast<std::int64_t>(value) + change;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Takes the entry out, adds the change and puts it back by value, or makes
// a new one; an entry at 0 or below goes, and a change below 1 makes none.
// An entry is placed behind every entry of the same or a greater value, so
// the older of two equal entries stays in front. Then the list is cut.
template <class TEntry, class FMatch>
void AddValue(std::vector<TEntry>& list, int change, TEntry made, FMatch matches, int limit)
{
    auto found = std::find_if(list.begin(), list.end(), matches);
    if (found != list.end())
    {
        made = *found;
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
    auto place = std::find_if(list.begin(), list.end(),
                              [&made](const TEntry& entry) { return entry.m_Value < made.m_Value; });
    list.insert(place, made);
    if (list.size() > static_cast<std::size_t>(limit))
        list.resize(static_cast<std::size_t>(limit));
}
} // namespace

void CAIStrategy::AddConquerProvince(int province, int change)
{
    const CMap* map = CMap::GetInstance();
    const CProvince* owned = map != nullptr ? map->GetProvince(province) : nullptr;
    if (change == 0 || (owned != nullptr && owned->GetOwner() == m_Country))
        return;
    AddValue(m_Conquer, change, SProvinceGoal{province, 0},
             [province](const SProvinceGoal& goal) { return goal.m_Province == province; },
             m_Personality == AI_MILITARIST ? MAX_CONQUER_MILITARIST : MAX_CONQUER);
}

void CAIStrategy::AddBuildingProvince(int province, const std::string& building, int change)
{
    if (change == 0)
        return;
    AddValue(m_Buildings, change, SBuildingGoal{province, building, 0},
             [province, &building](const SBuildingGoal& goal)
             { return goal.m_Province == province && goal.m_Building == building; },
             std::numeric_limits<int>::max());
}

void CAIStrategy::AddCountryValue(std::vector<SGoal>& list, int change, const CCountryTag& country, int limit)
{
    if (change == 0 || country == m_Country)
        return;
    AddValue(list, change, SGoal{country, 0}, [&country](const SGoal& goal) { return goal.m_Country == country; },
             limit);
}

void CAIStrategy::AddAntagonize(int change, const CCountryTag& country)
{
    AddCountryValue(m_Antagonize, change, country, MAX_ANTAGONIZE);
}

void CAIStrategy::AddBefriend(int change, const CCountryTag& country)
{
    AddCountryValue(m_Befriend, change, country, m_Personality == AI_DIPLOMAT ? MAX_BEFRIEND_DIPLOMAT : MAX_BEFRIEND);
}

void CAIStrategy::AddVassal(int change, const CCountryTag& country)
{
    AddCountryValue(m_Vassal, change, country, MAX_VASSAL);
}

void CAIStrategy::AddSubUnit(const CSubUnitDefinition& type, int amount)
{
    const int index = type.GetIndex();
    if (index < 0)
        return;
    const std::size_t size =
        std::max(static_cast<std::size_t>(index) + 1,
                 static_cast<std::size_t>(std::max(CSubUnitDataBase::GetInstance().GetTypeCount(), 0)));
    if (m_WantedSubUnits.size() < size)
        m_WantedSubUnits.resize(size, 0);
    int& wanted = m_WantedSubUnits[static_cast<std::size_t>(index)];
    wanted = SaturatedSum(wanted, amount);
}

int CAIStrategy::GetWantedSubUnits(const CSubUnitDefinition& type) const
{
    const int index = type.GetIndex();
    return index >= 0 && static_cast<std::size_t>(index) < m_WantedSubUnits.size()
               ? m_WantedSubUnits[static_cast<std::size_t>(index)]
               : 0;
}
