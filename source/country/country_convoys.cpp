// The country's convoys: its list and saved blocks, and the daily work that
// drives each convoy through transport, re-planning and lend-lease regain.

#include "country/country.h"

#include "country/convoy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/trade_route.h"
#include "map/convoy_list_edits.h"
#include "map/province.h"
#include "persistence/reader.h"
#include "rules/goods_keys.h"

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
    CConvoyListEdits::NoteConvoys();
    return *m_Convoys.back();
}

void CCountry::DeleteConvoys()
{
    // Each convoy leaves the lists while the country still holds its areas.
    while (!m_Convoys.empty())
        m_Convoys.pop_back();
    m_RemovedConvoys.clear();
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
    WalkConvoys([this](CConvoy& convoy) {
        // A convoy not transported today delivers nothing, whatever it
        // delivered yesterday.
        convoy.ClearDaily();
        if (!convoy.GetRoute().empty())
        {
            if (IsServed(convoy))
                convoy.DailyTransportOnValidRoute();
            else if (!convoy.HasRoute() || convoy.IsRouteBlocked())
                convoy.RebuildRoute();
        }
        if (convoy.IsLendLease())
            convoy.RegainLendLeaseEfficiency();
        else if (IsConvoyToDisband(convoy))
            RemoveConvoy(convoy);
    });
}

bool CCountry::IsConvoyToDisband(const CConvoy& convoy) const
{
    const CProvince* start = convoy.GetStartProvince();
    const CProvince* end = convoy.GetEndProvince();
    const CCountryTag startController = start != nullptr ? start->GetController() : CCountryTag();
    const CCountryTag endController = end != nullptr ? end->GetController() : CCountryTag();
    const bool mine = endController.GetIndex() == m_Tag.GetIndex();
    if (convoy.IsForTradeRoute())
    {
        if (!IsTradeConvoyListed(convoy, mine ? startController : endController))
            return true;
    }
    else if (convoy.ShipsSupplies() || convoy.ShipsFuel())
    {
        if (!mine)
            return true;
    }
    else if (!IsOwnOrVassalController(startController))
        return true;
    for (const CCountryTag& port : {startController, endController})
        if (port.IsValid() && port.GetIndex() != m_Tag.GetIndex() &&
            (port.IsRebel() || m_Tag.IsRebel() || IsAtWarWith(port, nullptr)))
            return true;
    return !convoy.IsForTradeRoute() && convoy.Ships(GOODS_MONEY);
}

bool CCountry::IsOwnOrVassalController(const CCountryTag& controller) const
{
    if (controller.GetIndex() == m_Tag.GetIndex())
        return true;
    const CCountry* country = controller.GetCountry();
    return country != nullptr && country->GetOverlord().IsValid() && country->GetOverlord().GetIndex() == m_Tag.GetIndex();
}

bool CCountry::IsTradeConvoyListed(const CConvoy& convoy, const CCountryTag& other) const
{
    const CDiplomacyStatus* record = other.IsValid() ? GetRelation(other.GetIndex()) : nullptr;
    if (record == nullptr)
        return false;
    for (const CTradeRoute* route : record->GetTradeRoutes())
        if (route->GetConvoyId() == convoy.GetId())
            return true;
    return false;
}

void CCountry::ReplanConvoys()
{
    for (const std::unique_ptr<CConvoy>& convoy : m_Convoys)
        convoy->RebuildRoute();
}
