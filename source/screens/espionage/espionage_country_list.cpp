// The intelligence screen's country filters and sorts.

#include "screens/espionage/espionage_country_list.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/spy_presence.h"
#include "map/continent.h"
#include "map/province.h"
#include "screens/country_list_order.h"

#include <utility>

namespace
{
// The null test comes first, so callers may pass the result of a lookup straight in. Countries are
// compared by tag index, and one that no longer exists is refused along with the player.
bool IsListable(const CCountry* country, const CCountryTag& player)
{
    return country != nullptr && country->Exists() && country->GetTag().GetIndex() != player.GetIndex();
}

// Index 0 stands for no country and gives null without asking the tag. Callers still test the
// result, because GetTag or GetNeighbours on a null country would crash.
const CCountry* FindCountry(const CCountryTag& tag)
{
    return tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
}

// By localised name, ascending; equal names keep their order.
std::list<CCountryTag> ByNameAscending(const std::list<CCountryTag>& countries)
{
    std::list<SCountryItem> items;
    const SCountryItemOrder order{false, true};
    // Each item carries the same figure, 0.0f, so the figure cannot separate two countries and the
    // name has to.
    for (const CCountryTag& tag : countries)
        InsertSortedCountry(SCountryItem{tag, 0.0f}, items, order);
    std::list<CCountryTag> sorted;
    for (const SCountryItem& item : items)
        sorted.push_back(item.m_Tag);
    return sorted;
}

// The key of a country in the player's records, thousandths or a priority.
int SortKey(EEspionageSort sort, const CCountryTag& player, const CCountryTag& country)
{
    // Threat is read before the presence lookup, so a country where the player has no spy record
    // still sorts by its real threat.
    if (sort == EEspionageSort::THREAT)
        return GetThreatTowards(player, country);
    const CCountry* records = FindCountry(player);
    const CSpyPresence* presence = records != nullptr ? records->GetSpyPresence(country.GetIndex()) : nullptr;
    // Missing records and a missing presence both count as 0, so such a country ties with one
    // whose points, level or priority really are 0.
    if (presence == nullptr)
        return 0;
    switch (sort)
    {
    // Raw thousandths keep the fraction in the comparison: 1250 and 1500 sort apart although both
    // are 1 when cut to whole units.
    case EEspionageSort::COVERT: return presence->GetCovertPoints().GetRaw();
    case EEspionageSort::SPY_LEVEL: return presence->GetLevel().GetRaw();
    case EEspionageSort::PRIORITY: return presence->GetPriority();
    default: return 0;
    }
}

// Walks the game's countries in their own order and keeps the tags of those the predicate accepts.
// Null entries are dropped before the predicate runs, so it can take a reference.
template <typename FKeep>
std::list<CCountryTag> CollectFromState(FKeep keep)
{
    std::list<CCountryTag> countries;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && keep(*country))
            countries.push_back(country->GetTag());
    return countries;
}
} // namespace

std::list<CCountryTag> CEspionageCountryList::Sort(EEspionageSort sort, const CCountryTag& player)
{
    // Remembered so that Resort can repeat this sort after the filter has changed.
    m_Sort = sort;
    // A priority sort ignores the flag but still flips it below. With the flag set, a priority
    // sort runs descending and clears it, so a name sort straight after runs ascending.
    const bool descending = sort == EEspionageSort::PRIORITY ? true : m_Descending;
    m_Descending = !m_Descending;
    std::list<CCountryTag> sorted;
    for (const CCountryTag& tag : m_Filtered)
    {
        if (sort == EEspionageSort::NAME)
        {
            // The test compares a country already placed with the new one. Equal names give false
            // in both directions, so a tie never asks for the new tag to go first.
            InsertOrdered(tag, sorted, [&tag, descending](const CCountryTag& existing) {
                const int compared = CompareCountryNames(existing, tag);
                return descending ? compared < 0 : compared > 0;
            });
            continue;
        }
        const int key = SortKey(sort, player, tag);
        // Descending with 5 to insert and 3 already placed gives 3 < 5, true; ascending gives 3 >
        // 5, false. The existing country's key is read again for each comparison, so the sort
        // needs no table of keys.
        InsertOrdered(tag, sorted, [&](const CCountryTag& existing) {
            const int existingKey = SortKey(sort, player, existing);
            return descending ? existingKey < key : existingKey > key;
        });
    }
    return sorted;
}

// The flag holds the direction of the next sort, so it is flipped back before Sort flips it again.
// After a descending sort it is false; here it becomes true, Sort runs descending and leaves it
// false, so repeated calls keep the direction. Before the first sort it starts true, which makes
// this an ascending name sort.
std::list<CCountryTag> CEspionageCountryList::Resort(const CCountryTag& player)
{
    m_Descending = !m_Descending;
    return Sort(m_Sort, player);
}

void CEspionageCountryList::SetFiltered(std::list<CCountryTag> countries)
{
    m_Filtered = std::move(countries);
}

// Records the filter and replaces the unsorted base list; the order on screen comes from a later
// Sort or Resort. Clearing the faction and continent first leaves one kind of filter on record.
void CEspionageCountryList::Filter(EEspionageFilter filter, const CCountryTag& player, const CCountryTag& target)
{
    m_Filter = filter;
    m_Faction = nullptr;
    m_Continent = nullptr;
    switch (filter)
    {
    case EEspionageFilter::ALL:
        SetFiltered(ByNameAscending(CollectFromState([&player](const CCountry& country) {
            return IsListable(&country, player);
        })));
        return;
    case EEspionageFilter::MAJORS:
        SetFiltered(CollectFromState([&player](const CCountry& country) {
            return IsListable(&country, player) && country.IsMajor();
        }));
        return;
    case EEspionageFilter::NEIGHBOURS:
    {
        std::list<CCountryTag> neighbours;
        // If the player's tag finds no country, the loop is skipped and the list ends up empty.
        // Each neighbour is looked up again so that countries that no longer exist are left out.
        if (const CCountry* records = FindCountry(player))
            for (const CCountryTag& tag : records->GetNeighbours())
                if (const CCountry* neighbour = FindCountry(tag); neighbour != nullptr && neighbour->Exists())
                    neighbours.push_back(neighbour->GetTag());
        SetFiltered(std::move(neighbours));
        return;
    }
    case EEspionageFilter::UNALIGNED:
        // The current target is compared by index, so the list depends on the target at the time
        // of the call and does not follow a later change.
        SetFiltered(CollectFromState([&player, &target](const CCountry& country) {
            return IsListable(&country, player) && country.GetTag().GetIndex() != target.GetIndex() &&
                   !country.GetFaction().IsValid();
        }));
        return;
    case EEspionageFilter::NONE: SetFiltered({}); return;
    }
}

// The filter is set to NONE and the faction pointer tells what is listed. The pointer is kept
// without ownership, so the faction must outlive its use here. A null faction gives an empty list.
void CEspionageCountryList::FilterByFaction(const CFaction* faction, const CCountryTag& player)
{
    m_Filter = EEspionageFilter::NONE;
    m_Continent = nullptr;
    m_Faction = faction;
    std::list<CCountryTag> members;
    if (faction != nullptr)
        for (const CCountryTag& tag : faction->GetMembers())
            if (const CCountry* member = FindCountry(tag); IsListable(member, player))
                members.push_back(member->GetTag());
    SetFiltered(ByNameAscending(members));
}

void CEspionageCountryList::FilterByContinent(const CContinent* continent, const CCountryTag& player)
{
    m_Filter = EEspionageFilter::NONE;
    m_Faction = nullptr;
    m_Continent = continent;
    SetFiltered(ByNameAscending(CollectFromState([&player, continent](const CCountry& country) {
        // A country without a capital location is on no continent and drops out. Continents are
        // compared by pointer, so the argument must be the same object the provinces refer to.
        const CProvince* capital = country.GetCapitalLocation();
        return continent != nullptr && capital != nullptr && capital->GetContinent() == continent &&
               IsListable(&country, player);
    })));
}
