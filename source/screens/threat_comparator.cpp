// Countries ordered by threat.

#include "screens/threat_comparator.h"

#include "screens/country_list_order.h"

bool CThreatComparator::Compare(const CCountryTag& a, const CCountryTag& b) const
{
    const int first = GetThreatTowards(m_Owner, a);
    const int second = GetThreatTowards(m_Owner, b);
    // Both branches stay strict, since with >= or <= std::sort would have undefined behaviour on
    // equal threats.
    return m_Descending ? first > second : first < second;
}
