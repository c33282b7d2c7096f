// The work list that the reinforcement and upgrade settings share.

#include "country/distribute_manpower.h"

#include "country/country.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>

template <class TVisit>
void CDistributionWorkList::ForEachCandidate(const CCountry& country, bool hostedFirst, TVisit visit)
{
    const auto own = [&country, &visit] {
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
            if (!unit->GetExpeditionaryOwner().IsValid())
                visit(*unit);
    };
    const auto hosted = [&country, &visit] {
        for (CUnit* unit : country.GetExpeditionaryUnits())
            visit(*unit);
    };
    if (hostedFirst)
    {
        hosted();
        own();
    }
    else
    {
        own();
        hosted();
    }
}

// The prioritised units are gathered first and turned round; the others
// follow in a second walk, so the one buffer needs no second list.
void CDistributionWorkList::Build(const CCountry& country, bool hostedFirst, bool (CUnit::*allowed)() const)
{
    m_Units.clear();
    ForEachCandidate(country, hostedFirst, [this, allowed](CUnit& unit) {
        if (unit.IsPrioritised() && (unit.*allowed)())
            m_Units.push_back(&unit);
    });
    std::reverse(m_Units.begin(), m_Units.end());
    ForEachCandidate(country, hostedFirst, [this, allowed](CUnit& unit) {
        if (!unit.IsPrioritised() && (unit.*allowed)())
            m_Units.push_back(&unit);
    });
}
