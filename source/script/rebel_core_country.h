#pragma once
// The country whose cores "is_core = REB" tests: the one that stands for the
// scope's rebel faction, found by its identity.

#include "persistence/country_tag.h"

class CEventScope;

struct SRebelCoreCountry
{
    // The scope names a rebel faction that exists.
    bool m_Found = false;
    // The country tested; the null tag tests nothing.
    CCountryTag m_Tested;
    // The country the text shows.
    CCountryTag m_Shown;
};

SRebelCoreCountry GetRebelCoreCountry(const CEventScope& scope);
