#include "gamestate/convoy_list_marks.h"

#include "country/convoy.h"
#include "country/country.h"
#include "map/convoy_list_edits.h"

#include <memory>

CConvoyListMarks::SStale CConvoyListMarks::FindStale(const std::vector<CCountry*>& countries)
{
    // A convoy is known by its address: a new one at a freed one's address
    // with the same ports and route is listed exactly as the old one was.
    m_Reading.clear();
    for (const CCountry* country : countries)
        if (country != nullptr && country->Exists())
            for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoys())
            {
                m_Reading.push_back(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(convoy.get())));
                m_Reading.push_back(convoy->GetStartProvinceId());
                m_Reading.push_back(convoy->GetEndProvinceId());
                const std::vector<int>& route = convoy->GetRoute();
                m_Reading.push_back(static_cast<std::int64_t>(route.size()));
                m_Reading.insert(m_Reading.end(), route.begin(), route.end());
            }
    const bool moved = !m_Built || m_Reading != m_Routes;
    if (moved)
        m_Routes.swap(m_Reading);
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
}
