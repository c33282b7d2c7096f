#pragma once
// The order of countries by the threat each poses to one country (the
// player's): the threat of that country's relation record about each.

#include "persistence/country_tag.h"

class CThreatComparator
{
public:
    // Descending: the highest threat first.
    CThreatComparator(const CCountryTag& owner, bool descending) : m_Owner(owner), m_Descending(descending) {}

    // Whether a goes before b; equal threats go before neither.
    bool Compare(const CCountryTag& a, const CCountryTag& b) const;
    bool operator()(const CCountryTag& a, const CCountryTag& b) const { return Compare(a, b); }

private:
    CCountryTag m_Owner;
    bool m_Descending;
};
