// The automatic convoys of a country: supply convoys to its overseas areas,
// resource convoys home from them and from its vassals, and the sharing of
// the transport and escort pools among all its convoys.

#include "country/country.h"

#include "country/convoy.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "rules/game_state_access.h"
#include "rules/goods_keys.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace
{
// A supply convoy at least this old may be removed as surplus.
constexpr std::int64_t AUTO_CONVOY_MIN_AGE_DAYS = 4;
// Only a convoy attacked within this many days takes escorts from the pool.
constexpr std::int64_t AUTO_CONVOY_ESCORT_ATTACK_DAYS = 100;
// The supply pass's score of the port that serves the area's first province.
constexpr std::int64_t AUTO_CONVOY_SERVING_PORT_SCORE = 100000000;
// Cargo values (thousandths) that order the maintained convoys.
constexpr std::int64_t AUTO_CONVOY_TOP_VALUE = 100000;
constexpr std::int64_t AUTO_CONVOY_HIGH_VALUE = 20000;
constexpr std::int64_t AUTO_CONVOY_LOW_VALUE = 1000;

CProvince* AutoConvoyProvince(int id)
{
    return id > 0 ? CCurrentGameState::Get().GetProvince(id) : nullptr;
}

// Accepts null, so callers can pass a failed province lookup straight in and dereference the
// result only after a true answer. A province with a port still fails when it has no valid owner
// or its naval base has no size left.
bool IsAutoConvoyPort(const CProvince* province)
{
    if (province == nullptr || !province->GetOwner().IsValid() || province->GetPort() == nullptr)
        return false;
    const CProvinceBuilding* base = province->GetNavalBaseBuilding();
    return base != nullptr && base->GetSize().GetRaw() > 0;
}

// The province itself when it is a naval-base port of its controller, else
// its area's first port; null for none.
CProvince* AutoConvoyServingPort(CProvince& province)
{
    if (IsAutoConvoyPort(&province))
        return &province;
    const COwnerArea& area = province.GetOwnerArea();
    return area.IsValid() ? AutoConvoyProvince(area.GetFirstPort()) : nullptr;
}

// The greater of the two needs stands for both, so supplies of 3000 and fuel of 5000 give 5000.
// The result is a raw fixed-point value, comparable with the raw port capacities subtracted from
// it later.
std::int64_t AutoConvoySupplyNeed(const CCountry& country, const CProvince& province)
{
    CFixedPoint supplies;
    CFixedPoint fuel;
    GetAreaSupplyNeed(country, province, supplies, fuel);
    return std::max(supplies.GetRaw(), fuel.GetRaw());
}

bool HasRawResources(const CGoodsPool& pool)
{
    for (const int goods : {GOODS_OIL, GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT})
        if (pool.Get(goods).GetRaw() > 0)
            return true;
    return false;
}

// Told by exclusion: whatever is not for a trade route or lend-lease and ships neither supplies
// nor fuel counts as a resource convoy. A new kind of convoy would land here too unless it is
// ruled out.
bool IsResourceConvoy(const CConvoy& convoy)
{
    return !convoy.IsForTradeRoute() && !convoy.IsLendLease() && !convoy.ShipsSupplies() && !convoy.ShipsFuel();
}

bool IsOwnedBy(const CConvoy& convoy, const CCountryTag& tag)
{
    return convoy.GetOwner().GetIndex() == tag.GetIndex();
}

// One of the port's convoys is a supply convoy of the country ending there.
bool ReceivesSupplyConvoy(CProvince& port, const CCountryTag& tag)
{
    for (const CConvoy* convoy : port.GetConvoys())
        if (IsOwnedBy(*convoy, tag) && convoy->IsSupplyConvoy() && convoy->GetEndProvinceId() == port.GetProvinceID())
            return true;
    return false;
}

// The division drops the part day: 95 hours give 3 days and 96 give 4, so an age limit of 4 days
// is met only after 96 full hours.
std::int64_t WholeDaysSince(const COrvDate& date)
{
    return (std::int64_t{GetCurrentGameDate().GetHours()} - date.GetHours()) / CGregorianDate::HOURS_PER_DAY;
}

bool IsArcadePlay()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->GetGamePlaySettings().GetArcade() > 0;
}

int SaturatedCount(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
}

const COwnerArea* ValidAreaOfProvince(const CProvince* province)
{
    return province != nullptr && province->GetOwnerArea().IsValid() ? &province->GetOwnerArea() : nullptr;
}

CID NextConvoyId()
{
    return CCurrentGameState::Get().MakeConvoyId();
}
} // namespace

// An index outside the range is ignored without a message. The flags are read by position in
// UpdateAutomaticConvoys: 1 opens and removes supply convoys, 2 does so for resource convoys, and
// 0 shares out the ships.
void CCountry::SetAutomation(int index, bool on)
{
    if (index >= 0 && index < AUTOMATION_COUNT)
        m_Automation[static_cast<std::size_t>(index)] = on ? 1 : 0;
}

void CCountry::UpdateAutomaticConvoys()
{
    if (GetAutomation(1))
        UpdateAutomaticSupplyConvoys();
    if (GetAutomation(2))
        UpdateAutomaticResourceConvoys();
    // Comes last so that convoys opened by the two passes above take part in the sharing at once,
    // and those they removed no longer claim ships.
    if (GetAutomation(0))
        MaintainConvoys();
}

// Refreshes the wanted number only and moves no ships. A convoy without a valid route keeps the
// number it had.
void CCountry::UpdateConvoyShipNeeds()
{
    for (const std::unique_ptr<CConvoy>& convoy : m_Convoys)
        if (convoy->HasRoute() && convoy->IsRouteValid())
            convoy->SetDesiredTransports(convoy->CalculateNeededTransports());
}

void CCountry::UpdateAutomaticSupplyConvoys()
{
    const CProvince* capital = GetActingCapitalLocation();
    const COwnerArea* home = ValidAreaOfProvince(capital);
    // Without a valid area around the acting capital there is no home to ship from, so the pass
    // neither opens nor removes convoys. A country with a single area still goes on while it has
    // convoys, since those may have to be removed.
    if ((m_OwnerAreas.size() == 1 && m_Convoys.empty()) || home == nullptr)
        return;
    // The need each overseas area has left, by the area's serial.
    std::map<int, std::int64_t> remaining;
    // Arcade play opens no supply convoys, and IsSurplusSupplyConvoy then calls each one surplus,
    // so the existing ones go as they reach the minimum age.
    if (!IsArcadePlay())
    {
        const std::vector<COwnerArea*> areas = m_OwnerAreas;
        for (COwnerArea* area : areas)
            if (area != home && !area->IsEmpty())
                remaining[area->GetSerial()] = CreateSupplyConvoysTo(*area, *home);
    }
    // Opening convoys is allowed before the game runs; removing them is not.
    if (!GetCountryGameState().IsGameRunning())
        return;
    WalkConvoys([&](CConvoy& convoy) {
        if (convoy.IsSupplyConvoy() && WholeDaysSince(convoy.GetStartDate()) >= AUTO_CONVOY_MIN_AGE_DAYS &&
            IsSurplusSupplyConvoy(convoy, *home, remaining))
            RemoveConvoy(convoy);
    });
}

// Returns the need still unmet, which is negative when the convoys' port capacity exceeds it; the
// surplus check relies on that sign. The area must hold at least one province, because the first
// is read unchecked; the caller skips empty areas.
std::int64_t CCountry::CreateSupplyConvoysTo(COwnerArea& area, const COwnerArea& home)
{
    CProvince* served = AutoConvoyServingPort(*area.GetProvinces().front());
    if (served == nullptr || served->GetTemplate() == nullptr || !served->GetTemplate()->IsCoastalLand())
        return 0;
    std::int64_t need = AutoConvoySupplyNeed(*this, *served);
    bool isServed = false;
    if (need > 0)
        for (const CConvoy* convoy : area.GetArrivingConvoys())
            if (IsOwnedBy(*convoy, m_Tag) && convoy->IsSupplyConvoy())
            {
                // Each supply convoy of this country already arriving covers as much need as its
                // end port can take, whatever number of ships it has now.
                if (const CProvince* end = convoy->GetEndProvince())
                    need -= end->GetPortCapacity().GetRaw();
                isServed = isServed || convoy->GetEndProvinceId() == served->GetProvinceID();
            }
    // During war only an unmet need opens new convoys. The loop also stops when no port of the
    // area is free or no usable home port is found.
    while (need > 0 || (!isServed && !IsAtWar()))
    {
        CProvince* port = nullptr;
        std::int64_t best = 0;
        for (CProvince* candidate : area.GetNavalBasePorts())
        {
            if (ReceivesSupplyConvoy(*candidate, m_Tag))
                continue;
            // The serving port wins over ordinary bases: one with a raw usable size of 10000
            // scores 10000000, a tenth of the fixed score. Among equal scores the first port in
            // the list is kept.
            const std::int64_t score = candidate == served ? AUTO_CONVOY_SERVING_PORT_SCORE
                                                           : std::int64_t{candidate->GetUsableNavalBaseSize().GetRaw()} * 1000;
            if (port == nullptr || score > best)
            {
                port = candidate;
                best = score;
            }
        }
        if (port == nullptr)
            break;
        CProvince* from = AutoConvoyProvince(FindNearestReachableProvince(port->GetProvinceID(), home, m_Tag));
        if (!IsAutoConvoyPort(from))
            break;
        CreateConvoy(*from, *port, true, NextConvoyId(), CCountryTag());
        // With a need of 12000 and ports of capacity 5000, three convoys leave 7000, 2000 and then
        // -3000, and -3000 is returned.
        need -= port->GetPortCapacity().GetRaw();
    }
    return need;
}

// The checks run from certain to doubtful: a lost end port, no need at the serving port, or a
// start outside the home area each make the convoy surplus. Only a convoy to a secondary port is
// then weighed against the area's remaining need.
bool CCountry::IsSurplusSupplyConvoy(const CConvoy& convoy, const COwnerArea& home,
                                     const std::map<int, std::int64_t>& remaining) const
{
    if (IsArcadePlay())
        return true;
    CProvince* end = convoy.GetEndProvince();
    const CProvince* start = convoy.GetStartProvince();
    if (end == nullptr || start == nullptr || end->GetController().GetIndex() != m_Tag.GetIndex())
        return true;
    const CProvince* serving = AutoConvoyServingPort(*end);
    if (serving == nullptr || AutoConvoySupplyNeed(*this, *serving) <= 0)
        return true;
    const COwnerArea* endArea = ValidAreaOfProvince(end);
    const COwnerArea* startArea = ValidAreaOfProvince(start);
    if ((endArea != &home && endArea == startArea) || startArea != &home)
        return true;
    // The convoy to the serving port stays even when the area is oversupplied, so the capacity
    // test below thins out the secondary ports only.
    if (end == serving)
        return false;
    std::int64_t need = 0;
    if (endArea != nullptr)
        if (const auto found = remaining.find(endArea->GetSerial()); found != remaining.end())
            need = found->second;
    // Twice the port's capacity must be in excess, which leaves a margin against removing and
    // reopening the same convoy. With a capacity of 5000, a remaining need of -12000 makes it
    // surplus and -9000 does not. An area absent from the map counts as 0 and keeps its convoy.
    return need < 0 && -need >= 2 * std::int64_t{end->GetPortCapacity().GetRaw()};
}

void CCountry::UpdateAutomaticResourceConvoys()
{
    const COwnerArea* home = ValidAreaOfProvince(GetActingCapitalLocation());
    if ((m_OwnerAreas.size() == 1 && m_Convoys.empty()) || home == nullptr)
        return;
    const std::vector<COwnerArea*> areas = m_OwnerAreas;
    for (COwnerArea* area : areas)
        if (area != home && !area->GetNavalBasePorts().empty())
            CreateResourceConvoyFrom(*area, *home);
    for (const CCountryTag& vassal : GetVassals())
        CreateVassalResourceConvoy(vassal, *home);
    // Runs after the openings and, unlike the supply pass, has no minimum age. A resource convoy
    // stays while both ends are held by friends and lie in different areas; trade, lend-lease and
    // supply convoys are left alone.
    WalkConvoys([&](CConvoy& convoy) {
        if (!IsResourceConvoy(convoy))
            return;
        const CProvince* start = convoy.GetStartProvince();
        const CProvince* end = convoy.GetEndProvince();
        const bool stays = start != nullptr && end != nullptr && IsFriend(end->GetController(), true) &&
                           IsFriend(start->GetController(), true) && &start->GetOwnerArea() != &end->GetOwnerArea();
        if (!stays)
            RemoveConvoy(convoy);
    });
}

void CCountry::CreateResourceConvoyFrom(COwnerArea& area, const COwnerArea& home)
{
    CProvince* start = AutoConvoyProvince(area.GetFirstPort());
    if (start == nullptr || !HasRawResources(start->GetPool()))
        return;
    // One outgoing convoy of this country is enough for an area, and a trade or lend-lease convoy
    // counts as that one. A supply convoy leaving the area does not block a new one.
    for (const CConvoy* convoy : area.GetDepartingConvoys())
        if (IsOwnedBy(*convoy, m_Tag) && (convoy->IsForTradeRoute() || convoy->IsLendLease() || IsResourceConvoy(*convoy)))
            return;
    CProvince* end = AutoConvoyProvince(FindNearestReachableProvince(start->GetProvinceID(), home, m_Tag));
    if (IsAutoConvoyPort(start) && IsAutoConvoyPort(end))
        CreateConvoy(*start, *end, false, NextConvoyId(), CCountryTag());
}

void CCountry::CreateVassalResourceConvoy(const CCountryTag& vassal, const COwnerArea& home)
{
    const CCountry* country = vassal.GetCountry();
    const COwnerArea* area = country != nullptr ? ValidAreaOfProvince(country->GetActingCapitalLocation()) : nullptr;
    // Stricter than for the country's own areas: a departing convoy of whatever owner or kind
    // stops a new one here.
    if (area == nullptr || !area->GetDepartingConvoys().empty())
        return;
    // A vassal area linked to an area whose first province this country controls gets no convoy.
    for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
        if (link.m_Count > 0 && link.m_Area != nullptr && !link.m_Area->IsEmpty() &&
            link.m_Area->GetProvinces().front()->GetController().GetIndex() == m_Tag.GetIndex())
            return;
    CProvince* start = AutoConvoyProvince(area->GetFirstPort());
    if (start == nullptr)
        return;
    CProvince* end = AutoConvoyProvince(FindNearestReachableProvince(start->GetProvinceID(), home, m_Tag));
    if (IsAutoConvoyPort(start) && IsAutoConvoyPort(end))
        CreateConvoy(*start, *end, false, NextConvoyId(), CCountryTag());
}

// Works in local 64-bit counts and writes the pools at the end. Convoys are first sorted by
// importance, then hand back ships, and finally draw from the pool in list order; the return must
// be finished before the first draw, or early convoys would miss ships freed by later ones.
void CCountry::MaintainConvoys()
{
    std::int64_t total = m_Transports;
    std::int64_t reported = 0;
    std::int64_t kept = 0;
    std::int64_t escortTotal = m_Escorts;
    std::int64_t deficit = 0;
    std::int64_t escortNeed = 0;
    std::int64_t pool = m_Transports;
    std::int64_t escortPool = m_Escorts;
    std::deque<CConvoy*> high;
    std::deque<CConvoy*> low;
    std::vector<CConvoy*> dropped;
    for (const std::unique_ptr<CConvoy>& held : m_Convoys)
    {
        CConvoy& convoy = *held;
        total += convoy.GetTransports();
        reported += convoy.GetTransports();
        escortTotal += convoy.GetEscorts();
        const bool special = convoy.IsForTradeRoute() || convoy.IsLendLease() || IsResourceConvoy(convoy);
        // The potential must be fresh before the test below, which drops a special convoy that
        // would carry no raw resources.
        if (special)
            convoy.ComputePotential();
        if (!convoy.HasRoute() || !convoy.IsRouteValid() || (special && !HasRawResources(convoy.GetPotential())))
        {
            dropped.push_back(&convoy);
            continue;
        }
        convoy.SetDesiredTransports(convoy.CalculateNeededTransports());
        convoy.ComputeEscortPriority();
        escortNeed += convoy.GetDesiredEscorts();
        if (!special)
        {
            high.push_front(&convoy);
            // Only shortages of supply and fuel convoys count as deficit, as these may strip the
            // low list of its ships.
            deficit += std::max(0, convoy.GetDesiredTransports() - convoy.GetTransports());
            continue;
        }
        const std::int64_t value = convoy.GetCargoValue().GetRaw();
        // Special convoys are ranked by value: 100000 goes to the front of the high list, 20001 to
        // its back, 20000 to the front of the low list and 1000 to its back.
        if (value >= AUTO_CONVOY_TOP_VALUE)
            high.push_front(&convoy);
        else if (value > AUTO_CONVOY_HIGH_VALUE)
            high.push_back(&convoy);
        else if (value > AUTO_CONVOY_LOW_VALUE)
            low.push_front(&convoy);
        else
            low.push_back(&convoy);
    }
    const auto giveBack = [&pool](CConvoy& convoy, std::int64_t count) {
        pool += count;
        convoy.SetTransports(SaturatedCount(convoy.GetTransports() - count));
        return count;
    };
    for (CConvoy* convoy : dropped)
    {
        giveBack(*convoy, convoy->GetTransports());
        escortPool += convoy->GetEscorts();
        convoy->SetEscorts(0);
    }
    deficit -= pool;
    // Goes from the least valuable convoy upwards. With a deficit of 5, a convoy holding 6 ships
    // and wanting 4 gives all 6, the deficit falls to -1, and a like convoy after it gives only
    // its 2 spare ships. A convoy below its wanted number is emptied in either case.
    for (auto it = low.rbegin(); it != low.rend(); ++it)
    {
        CConvoy& convoy = **it;
        const int above = convoy.GetTransports() - convoy.GetDesiredTransports();
        const bool all = deficit > 0 || above < 0;
        deficit -= giveBack(convoy, all ? convoy.GetTransports() : above);
    }
    for (CConvoy* convoy : high)
    {
        giveBack(*convoy, std::max(0, convoy->GetTransports() - convoy->GetDesiredTransports()));
        // An understrength convoy gives up everything so that list order decides who is filled
        // first, not who happened to hold ships before.
        if (convoy->GetTransports() > 0 && convoy->GetTransports() < convoy->GetDesiredTransports())
            giveBack(*convoy, convoy->GetTransports());
    }
    for (const std::deque<CConvoy*>* list : {&high, &low})
        for (CConvoy* convoy : *list)
        {
            kept += convoy->GetDesiredTransports();
            const std::int64_t take = std::min<std::int64_t>(convoy->GetDesiredTransports() - convoy->GetTransports(), pool);
            if (take > 0)
            {
                pool -= take;
                convoy->SetTransports(SaturatedCount(std::int64_t{convoy->GetTransports()} + take));
            }
        }
    if (!m_Convoys.empty())
        ShareEscorts(escortTotal, escortNeed, escortPool);
    else
        m_Escorts = SaturatedCount(escortPool);
    m_Transports = SaturatedCount(pool);
    m_TotalConvoyTransports = SaturatedCount(total);
    m_KeptNeededTransports = SaturatedCount(kept);
    m_ReportedNeededTransports = SaturatedCount(reported + kept);
}

void CCountry::ShareEscorts(std::int64_t escortTotal, std::int64_t escortNeed, std::int64_t escortPool)
{
    // The share is in thousandths and at most 1000: 30 escorts for a need of 40 give 750. A need
    // of 0 gives a share of 0, so convoys return their escorts.
    const std::int64_t share = escortNeed == 0 ? 0 : std::min<std::int64_t>(escortTotal * 1000 / escortNeed, 1000);
    for (const std::unique_ptr<CConvoy>& held : m_Convoys)
    {
        CConvoy& convoy = *held;
        // At a share of 750, a convoy wanting 8 and holding 2 is due (6000 - 2000) / 1000 = 4
        // more. The division cuts towards zero, so a difference of less than one whole escort
        // moves nothing either way.
        const std::int64_t difference =
            (std::int64_t{convoy.GetDesiredEscorts()} * share - std::int64_t{convoy.GetEscorts()} * 1000) / 1000;
        // A convoy without a recent attack gains nothing but keeps what it has, while a surplus is
        // taken back regardless of attacks.
        if (difference > 0 && WholeDaysSince(convoy.GetLastAttack()) < AUTO_CONVOY_ESCORT_ATTACK_DAYS)
        {
            const std::int64_t taken = std::min(difference, escortPool);
            escortPool -= taken;
            convoy.SetEscorts(SaturatedCount(std::int64_t{convoy.GetEscorts()} + taken));
        }
        else if (difference < 0)
        {
            escortPool -= difference;
            convoy.SetEscorts(SaturatedCount(std::int64_t{convoy.GetEscorts()} + difference));
        }
        // Escorts without transports have nothing to guard. This also takes back what a convoy
        // dropped by MaintainConvoys may just have been given, so it must follow the sharing.
        if (convoy.GetTransports() == 0)
        {
            escortPool += convoy.GetEscorts();
            convoy.SetEscorts(0);
        }
    }
    m_Escorts = SaturatedCount(escortPool);
}
