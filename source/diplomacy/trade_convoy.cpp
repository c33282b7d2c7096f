// The convoy side of trade agreements: need, ports and the convoy itself.

#include "diplomacy/trade_convoy.h"

#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/trade_route.h"
#include "gamestate/current_game_state.h"
#include "map/area_group.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"

#include <algorithm>

namespace
{
// Null when the country has no acting capital or the capital's area belongs to no group.
// NeedConvoyToTradeWith treats both cases as needing a convoy.
CAreaGroup* CapitalGroup(const CCountry& country)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    return capital != nullptr ? capital->GetOwnerArea().GetOwnerAreaGroup() : nullptr;
}

// A group is its own neighbour. Otherwise one link with a count above 0 from any area of ours into
// theirs is enough; links that have dropped to 0 are passed over.
bool AreGroupsNeighbours(const CAreaGroup& ours, const CAreaGroup& theirs)
{
    if (&ours == &theirs)
        return true;
    for (const COwnerArea* area : ours.GetAreas())
        for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
            if (link.m_Count > 0 && link.m_Area != nullptr && link.m_Area->GetOwnerAreaGroup() == &theirs)
                return true;
    return false;
}

const COwnerArea* ValidAreaOf(const CProvince* province)
{
    if (province == nullptr)
        return nullptr;
    const COwnerArea& area = province->GetOwnerArea();
    return area.IsValid() ? &area : nullptr;
}

// A port alone is not enough: the province needs a valid owner and a naval base whose size is
// above 0.
bool IsUsablePort(const CProvince* province)
{
    if (province == nullptr || !province->GetOwner().IsValid() || province->GetPort() == nullptr)
        return false;
    const CProvinceBuilding* base = province->GetNavalBaseBuilding();
    return base != nullptr && base->GetSize().GetRaw() > 0;
}

// The province of the area nearest by sea to the province that the country may reach.
int NearestReachable(int provinceId, const CProvince* inArea, const CCountryTag& country)
{
    const COwnerArea* area = ValidAreaOf(inArea);
    return area != nullptr ? FindNearestReachableProvince(provinceId, *area, country) : 0;
}

} // namespace

// Tests run from the plainest sign of a land route to the widest: shared border, same continent,
// touching area groups. Whatever cannot be decided, such as a missing country or capital, counts
// as needing a convoy.
bool NeedConvoyToTradeWith(const CCountry& country, const CCountryTag& other)
{
    const CCountry* them = other.GetCountry();
    if (them == nullptr)
        return true;
    const std::vector<CCountryTag>& neighbours = country.GetNeighbours();
    if (std::find(neighbours.begin(), neighbours.end(), other) != neighbours.end())
        return false;
    const CAreaGroup* ours = CapitalGroup(country);
    const CAreaGroup* theirs = CapitalGroup(*them);
    if (ours == nullptr || theirs == nullptr)
        return true;
    if (country.GetAreActingCapitalsOnSameContinent(them))
        return false;
    return !AreGroupsNeighbours(*ours, *theirs);
}

bool FindTradePorts(const CTradeRoute& route, STradePorts& ports)
{
    ports = STradePorts();
    const CCountryTag& carrierTag = route.GetConvoyResponsible();
    const CCountryTag& otherTag = carrierTag == route.GetFrom() ? route.GetTo() : route.GetFrom();
    const CCountry* carrier = carrierTag.GetCountry();
    const CCountry* other = otherTag.GetCountry();
    if (carrier == nullptr || other == nullptr)
        return false;
    // The search starts from the area of the carrier's own capital, while both port searches use
    // the acting capitals. The two differ when a capital has moved.
    const COwnerArea* home = ValidAreaOf(carrier->GetCapitalLocation());
    const int start = home != nullptr ? home->GetFirstProvinceId() : 0;
    ports.m_Far = NearestReachable(start, other->GetActingCapitalLocation(), carrierTag);
    // The home port is sought from the far port, so the far one must be found first. A result of 0
    // means no province, and both must be non-zero before they are looked up.
    ports.m_Home = NearestReachable(ports.m_Far, carrier->GetActingCapitalLocation(), carrierTag);
    const CGameState& state = CCurrentGameState::Get();
    return ports.m_Far != 0 && ports.m_Home != 0 && IsUsablePort(state.GetProvince(ports.m_Far)) &&
           IsUsablePort(state.GetProvince(ports.m_Home));
}

void MakeTradeConvoy(CTradeRoute& route)
{
    STradePorts ports;
    CCountry* carrier = route.GetConvoyResponsible().GetCountry();
    if (carrier == nullptr || !FindTradePorts(route, ports))
        return;
    // An id is drawn only after both ports are found, so a route without ports uses none up and
    // simply stays without a convoy.
    const CID id = CCurrentGameState::Get().MakeConvoyId();
    CConvoy* convoy = CreateConvoyForTrade(*carrier, ports.m_Home, ports.m_Far, id);
    if (convoy == nullptr)
        return;
    route.AssignConvoy(convoy);
    // One convoy serves both directions, so goods are marked when either side sends them: 5 metal
    // one way and 0 the other still marks metal.
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        convoy->SetShips(goods, route.GetTradedFromOf(goods).GetRaw() != 0 || route.GetTradedToOf(goods).GetRaw() != 0);
}

CConvoy* CreateConvoyForTrade(CCountry& carrier, int homePort, int farPort, const CID& id)
{
    const CGameState& state = CCurrentGameState::Get();
    CProvince* home = state.GetProvince(homePort);
    CProvince* far = state.GetProvince(farPort);
    if (home == nullptr || far == nullptr)
        return nullptr;
    // The carrier creates the convoy and hands back a reference, so the caller receives a pointer
    // to the carrier's object and must not delete it.
    return &carrier.CreateConvoy(*home, *far, false, id, CCountryTag());
}
