#include "gamestate/convoy_list_marks.h"

#include "country/country.h"
#include "map/convoy_list_edits.h"

CConvoyListMarks::SStale CConvoyListMarks::FindStale(const std::vector<CCountry*>& countries)
{
    // A country that comes into being or ceases to be changes no convoy,
    // but its convoys are listed only while it exists.
    m_Reading.clear();
    for (const CCountry* country : countries)
        if (country != nullptr && country->Exists() && !country->GetConvoys().empty())
            m_Reading.push_back(country);
    const bool moved = !m_Built || CConvoyListEdits::GetConvoys() != m_Convoys || m_Reading != m_Listing;
    m_Listing.swap(m_Reading);
    SStale stale;
    stale.m_Provinces = moved || CConvoyListEdits::GetProvinceLists() != m_ProvinceLists;
    stale.m_Areas = moved || CConvoyListEdits::GetAreaLists() != m_AreaLists;
    return stale;
}

void CConvoyListMarks::NoteBuilt()
{
    m_Built = true;
    m_ProvinceLists = CConvoyListEdits::GetProvinceLists();
    m_AreaLists = CConvoyListEdits::GetAreaLists();
    m_Convoys = CConvoyListEdits::GetConvoys();
}
