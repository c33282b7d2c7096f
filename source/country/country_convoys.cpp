// The country's convoys: its list and saved blocks, and the daily work that
// drives each convoy through transport, re-planning and lend-lease regain.

#include "country/country.h"

#include "country/convoy.h"
#include "persistence/reader.h"

#include <algorithm>
#include <utility>

namespace
{
// A convoy the day's transport serves: not a trade convoy (trade moves its
// own goods), a route beyond its start, transports, and a valid route.
bool IsServed(const CConvoy& convoy)
{
    return !convoy.IsForTradeRoute() && convoy.HasRoute() && convoy.GetTransports() != 0 && convoy.IsRouteValid();
}
} // namespace

CConvoy& CCountry::AddConvoy(std::unique_ptr<CConvoy> convoy)
{
    m_Convoys.push_back(std::move(convoy));
    m_ConvoysChanged = 1;
    return *m_Convoys.back();
}

bool CCountry::RemoveConvoy(const CConvoy& convoy)
{
    const auto found = std::find_if(m_Convoys.begin(), m_Convoys.end(),
                                    [&convoy](const std::unique_ptr<CConvoy>& held) { return held.get() == &convoy; });
    if (found == m_Convoys.end())
        return false;
    m_Convoys.erase(found);
    m_ConvoysChanged = 1;
    return true;
}

void CCountry::DeleteConvoys()
{
    // Each convoy leaves the lists while the country still holds its areas.
    while (!m_Convoys.empty())
        m_Convoys.pop_back();
    m_ConvoysChanged = 1;
}

void CCountry::ReadConvoy(CReader& reader)
{
    auto convoy = std::make_unique<CConvoy>(m_Tag);
    reader.ReadBlock(*convoy);
    if (convoy->IsRefused())
        return;
    // Listed at once, so that a route rebuilt before the next hour's lists
    // finds the convoy where it leaves them.
    convoy->ListOnRoute();
    AddConvoy(std::move(convoy));
}

void CCountry::UpdateConvoysDaily()
{
    for (const std::unique_ptr<CConvoy>& convoy : m_Convoys)
    {
        // A convoy not transported today delivers nothing, whatever it
        // delivered yesterday.
        convoy->ClearDaily();
        if (!convoy->GetRoute().empty())
        {
            if (IsServed(*convoy))
                convoy->DailyTransport();
            else if (!convoy->HasRoute() || convoy->IsRouteBlocked())
                convoy->RebuildRoute();
        }
        if (convoy->IsLendLease())
            convoy->RegainLendLeaseEfficiency();
    }
}

void CCountry::TransportConvoysAtStart()
{
    for (const std::unique_ptr<CConvoy>& convoy : m_Convoys)
        if (IsServed(*convoy))
            convoy->DailyTransport();
}

void CCountry::ReplanConvoys()
{
    for (const std::unique_ptr<CConvoy>& convoy : m_Convoys)
        convoy->RebuildRoute();
}
