#include "orders/searching_unit.h"

#include "map/map.h"
#include "map/province.h"
#include "units/unit.h"

#include <cstdint>
#include <vector>

namespace
{
thread_local CSearchingUnit* t_Searching = nullptr;

// The unit's entry answers of this thread's search by province id: twice the
// search's generation, plus one for a yes. No search has to clear them.
struct SEntryMarks
{
    std::vector<std::uint32_t> m_Marks;
    std::uint32_t m_Generation = 0;

    void Begin()
    {
        const CMap* map = CMap::GetInstance();
        const std::size_t count = map != nullptr ? map->GetProvinces().size() : 0;
        if (m_Marks.size() != count)
            m_Marks.assign(count, 0);
        if (++m_Generation > UINT32_MAX / 2)
        {
            m_Marks.assign(count, 0);
            m_Generation = 1;
        }
    }
};

thread_local SEntryMarks t_EntryMarks;

bool IsFitForEnemyProvince(const CUnit& army)
{
    if (army.GetStrengthShare() < army.GetRequiredOrganisationRatio())
        return false;
    if (army.GetSupplyRatio().GetRaw() <= 0 && army.GetSupplyConsumption().GetRaw() > 0)
        return false;
    return !(army.GetFuel().GetRaw() <= 0 && army.GetFuelConsumption().GetRaw() > 0);
}
} // namespace

CSearchingUnit::CSearchingUnit(const CUnit& unit)
    : m_Unit(unit), m_Owner(unit.GetOwner().GetCountry()), m_Previous(t_Searching)
{
    t_Searching = this;
    t_EntryMarks.Begin();
}

CSearchingUnit::~CSearchingUnit()
{
    t_Searching = m_Previous;
}

const CCountry* CSearchingUnit::GetOwner(const CUnit& unit)
{
    const CSearchingUnit* searching = t_Searching;
    return searching != nullptr && &searching->m_Unit == &unit ? searching->m_Owner : unit.GetOwner().GetCountry();
}

bool CSearchingUnit::CanEnterEnemyProvince(const CUnit& army)
{
    const CSearchingUnit* searching = t_Searching;
    if (searching == nullptr || &searching->m_Unit != &army)
        return IsFitForEnemyProvince(army);
    if (searching->m_EnemyEntry < 0)
        searching->m_EnemyEntry = IsFitForEnemyProvince(army) ? 1 : 0;
    return searching->m_EnemyEntry == 1;
}

bool CSearchingUnit::CanEnter(const CUnit& unit, const CProvince& province)
{
    const CSearchingUnit* searching = t_Searching;
    std::vector<std::uint32_t>& marks = t_EntryMarks.m_Marks;
    const auto id = static_cast<std::size_t>(province.GetProvinceID());
    if (searching == nullptr || &searching->m_Unit != &unit || id >= marks.size())
        return unit.CanEnter(province);
    const std::uint32_t known = t_EntryMarks.m_Generation * 2;
    if ((marks[id] & ~1U) == known)
        return (marks[id] & 1U) != 0;
    const bool answer = unit.CanEnter(province);
    marks[id] = known | (answer ? 1U : 0U);
    return answer;
}
