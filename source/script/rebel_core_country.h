#pragma once
// The country whose cores "is_core = REB" tests: the one that stands for the
// scope's rebel faction, found by its identity. A faction whose type has
// "independence" stands for its independence country; a defecting one for
// the country its province would defect to (which, being chosen among the
// province's cores, makes the test whether there is such a country); any
// other stands for none and is named by the country it rises in.

#include "persistence/country_tag.h"

class CEventScope;
class CProvince;

struct SRebelCoreCountry
{
    // The scope names a rebel faction that exists.
    bool m_Found = false;
    // The country tested; the null tag tests nothing.
    CCountryTag m_Tested;
    // The country the text shows.
    CCountryTag m_Shown;
};

// province: the province tested, null for none.
SRebelCoreCountry GetRebelCoreCountry(const CEventScope& scope, const CProvince* province);
