#pragma once
// The countries the intelligence screen lists: which ones (all, majors,
// neighbours, unaligned, one faction's members, or those whose capital lies
// on one continent; never the player, never a country without provinces)
// and in which order (name, threat, covert points, spy level or priority,
// all from the player's records). Every sort flips the direction, so the
// next sort runs the other way; a new filter sorts again in the direction
// of the last sort. The list keeps country tags only.

#include "persistence/country_tag.h"

#include <list>

class CContinent;
class CFaction;

enum class EEspionageSort
{
    NAME,
    THREAT,
    COVERT,
    SPY_LEVEL,
    PRIORITY,
};

enum class EEspionageFilter
{
    NONE,
    ALL,
    MAJORS,
    NEIGHBOURS,
    UNALIGNED,
};

class CEspionageCountryList
{
public:
    // The filtered countries in the sort's order, descending when the
    // direction flag was set (the priority sort always), the flag flipped.
    std::list<CCountryTag> Sort(EEspionageSort sort, const CCountryTag& player);
    // A plain filter; the faction and continent filters are cleared. The
    // unaligned filter leaves the target out.
    void Filter(EEspionageFilter filter, const CCountryTag& player, const CCountryTag& target);
    void FilterByFaction(const CFaction* faction, const CCountryTag& player);
    void FilterByContinent(const CContinent* continent, const CCountryTag& player);
    // The current sort again in the direction of the last one.
    std::list<CCountryTag> Resort(const CCountryTag& player);

    EEspionageSort GetSort() const { return m_Sort; }
    EEspionageFilter GetFilter() const { return m_Filter; }
    const CFaction* GetFaction() const { return m_Faction; }
    const CContinent* GetContinent() const { return m_Continent; }
    bool IsNextSortDescending() const { return m_Descending; }
    const std::list<CCountryTag>& GetFiltered() const { return m_Filtered; }

private:
    void SetFiltered(std::list<CCountryTag> countries);

    EEspionageSort m_Sort = EEspionageSort::NAME;
    EEspionageFilter m_Filter = EEspionageFilter::ALL;
    const CFaction* m_Faction = nullptr;
    const CContinent* m_Continent = nullptr;
    bool m_Descending = true;
    std::list<CCountryTag> m_Filtered;
};
