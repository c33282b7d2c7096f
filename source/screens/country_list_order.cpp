// The country screens' ordered inserts.

#include "screens/country_list_order.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "screens/threat_comparator.h"

#include <algorithm>
#include <string>

// Keeps country lists sorted while they are filled one entry at a time. InsertSortedCountry and
// InsertSortedByThreat wrap their comparison in a lambda, which InsertOrdered asks about the
// existing entries until it answers false. The scan stops there, so a list must already be sorted
// by the same order settings as the entry being added.
int CompareCountryNames(const CCountryTag& first, const CCountryTag& second)
{
    const std::string left = first.GetName();
    const std::string right = second.GetName();
    const std::size_t shared = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < shared; ++i)
    {
        // As a plain char, a byte such as 0xE9 is negative where char is signed and would sort
        // before 'A'.
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // All shared bytes are equal here, so the shorter name comes first: "Niger" before "Nigeria".
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

bool CompareCountryItems(const SCountryItemOrder& order, const SCountryItem& existing, const SCountryItem& added)
{
    if (order.m_ByName)
    {
        const int compared = CompareCountryNames(existing.m_Tag, added.m_Tag);
        return order.m_Descending ? compared <= 0 : compared > 0;
    }
    // Ascending, with 2 added to 1, 3: 3 > 2 moves on, 1 > 2 stops, and the list becomes 1, 2, 3.
    return order.m_Descending ? added.m_Value > existing.m_Value : existing.m_Value > added.m_Value;
}

void InsertSortedCountry(const SCountryItem& item, std::list<SCountryItem>& list, const SCountryItemOrder& order)
{
    InsertOrdered(item, list, [&order, &item](const SCountryItem& existing) {
        return CompareCountryItems(order, existing, item);
    });
}

int GetThreatTowards(const CCountryTag& owner, const CCountryTag& country)
{
    const CCountry* records = owner.GetCountry();
    const CDiplomacyStatus* relation = records != nullptr ? records->GetRelation(country.GetIndex()) : nullptr;
    return relation != nullptr ? relation->GetThreat().GetRaw() : 0;
}

void InsertSortedByThreat(const CCountryTag& tag, std::list<CCountryTag>& list, const SOwnerOrder& order)
{
    const CThreatComparator threat(order.m_Owner, order.m_Descending);
    // The new entry is the first argument here, while CompareCountryItems takes the existing one
    // first.
    InsertOrdered(tag, list, [&threat, &tag](const CCountryTag& existing) { return threat.Compare(tag, existing); });
}
