#pragma once
// The ordered inserts that the country screens' lists are built with. Each
// scans the list from its tail towards its head and puts the new entry
// right after the first entry that must not stand behind it (at the head
// when there is none), so that entries of equal keys keep the order in
// which they came in.

#include "persistence/country_tag.h"

#include <iterator>
#include <list>

// A country and the value it is ordered by (the by-name order ignores it).
struct SCountryItem
{
    CCountryTag m_Tag;
    float m_Value = 0.0f;
};

struct SCountryItemOrder
{
    bool m_Descending = false;
    bool m_ByName = false;
};

// The player's (or any owner's) records order the countries.
struct SOwnerOrder
{
    CCountryTag m_Owner;
    bool m_Descending = false;
};

// True when the added item must stand before the existing one. By name the
// localised names compare byte by byte as unsigned characters: ascending
// moves on while the existing name is greater, descending while it is
// smaller or equal (a later equal name goes first). By value ascending
// moves on while the existing value is greater, descending while the added
// one is; equal values keep their order.
bool CompareCountryItems(const SCountryItemOrder& order, const SCountryItem& existing, const SCountryItem& added);
void InsertSortedCountry(const SCountryItem& item, std::list<SCountryItem>& list, const SCountryItemOrder& order);
// By the threat of the owner's relation record towards each country.
void InsertSortedByThreat(const CCountryTag& tag, std::list<CCountryTag>& list, const SOwnerOrder& order);
// The threat value of the owner's record towards the country (thousandths);
// 0 without a record.
int GetThreatTowards(const CCountryTag& owner, const CCountryTag& country);
// Signed byte-wise comparison of two localised country names as unsigned
// characters: below 0, 0 or above 0.
int CompareCountryNames(const CCountryTag& first, const CCountryTag& second);

// The scan of every ordered insert: movesOn(existing) true while the new
// entry must stand before the existing one.
template <typename T, typename FMovesOn>
void InsertOrdered(const T& entry, std::list<T>& list, FMovesOn movesOn)
{
    auto position = list.end();
    while (position != list.begin())
    {
        auto before = std::prev(position);
        if (!movesOn(*before))
            break;
        position = before;
    }
    list.insert(position, entry);
}
