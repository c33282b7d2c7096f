/*
 * Holds one count per sub-unit type in a vector sized once, at construction, and guards each
 * access by index.
 */
#include "orders/subunit_type_count.h"

#include "units/subunit_database.h"

#include <algorithm>

CSubUnitTypeCount::CSubUnitTypeCount()
    : m_Counts(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0)
{
}

std::int32_t CSubUnitTypeCount::Get(int type) const
{
    // The cast turns a negative type into a huge number, so one comparison rejects both ends.
    return static_cast<unsigned>(type) < m_Counts.size() ? m_Counts[static_cast<unsigned>(type)] : 0;
}

void CSubUnitTypeCount::Set(int type, std::int32_t count)
{
    if (static_cast<unsigned>(type) < m_Counts.size())
        m_Counts[static_cast<unsigned>(type)] = count;
}

bool CSubUnitTypeCount::IsEmpty() const
{
    return std::none_of(m_Counts.begin(), m_Counts.end(), [](std::int32_t count) { return count > 0; });
}
