#include "ai/country_units_memo.h"

#include "country/country.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_list.h"

namespace
{
thread_local CCountryUnitsMemo* g_CurrentMemo = nullptr;
} // namespace

std::shared_ptr<CUnitList> CCountryUnitsMemo::BuildList(const CCountry& country)
{
    auto list = std::make_shared<CUnitList>();
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        list->AddTail(unit.get());
    return list;
}

// A unit that joins makes the list longer and one that leaves counts as
// leaving, so a list whose length and leave count still match holds the
// country's units as they are.
std::shared_ptr<CUnitList> CCountryUnitsMemo::GetList(const CCountry& country)
{
    const COwnedUnits& units = country.GetUnits();
    for (SEntry& entry : m_Entries)
        if (entry.m_Country == &country)
        {
            if (entry.m_Count != units.GetUnits().size() || entry.m_LeaveCount != units.GetLeaveCount())
                entry = SEntry{&country, units.GetUnits().size(), units.GetLeaveCount(), BuildList(country)};
            return entry.m_List;
        }
    m_Entries.push_back(SEntry{&country, units.GetUnits().size(), units.GetLeaveCount(), BuildList(country)});
    return m_Entries.back().m_List;
}

CCountryUnitsMemo* CCountryUnitsMemo::GetCurrent()
{
    return g_CurrentMemo;
}

CCountryUnitsMemoScope::CCountryUnitsMemoScope() : m_Previous(g_CurrentMemo)
{
    g_CurrentMemo = &m_Memo;
}

CCountryUnitsMemoScope::~CCountryUnitsMemoScope()
{
    g_CurrentMemo = m_Previous;
}
