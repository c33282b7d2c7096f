// A convoy's day: what it takes from the source, what the destination can
// take in and needs, and where the goods and their statistics go.

#include "country/convoy.h"

#include "country/country.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "rules/game_state_access.h"
#include "rules/goods_keys.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace
{
// What a puppet keeps of each goods type, and the most a convoy takes of
// it, in thousandths.
constexpr std::int64_t PUPPET_RESERVE = 1000 * RAW_ONE;
constexpr std::int64_t PUPPET_SHIPMENT_CAP = 99999 * RAW_ONE;

using CAmounts = std::array<std::int64_t, CConvoy::SHIP_COUNT>;

// Adds the amounts for sign 1 and takes them away for sign -1. The sum is formed in 64 bits and
// only then saturated, so a full pool stays at its limit instead of wrapping round.
void AddTo(CGoodsPool& pool, const CAmounts& amounts, int sign)
{
    for (int good = 0; good < CConvoy::SHIP_COUNT; ++good)
        pool.Set(good, SaturatedRaw(std::int64_t{pool.Get(good).GetRaw()} + sign * amounts[good]));
}

bool InSameArea(const CProvince& a, const CProvince& b)
{
    // Checking one area for validity is enough, because the second must be the same object.
    // Without that check two provinces outside every area could pass as neighbours.
    return a.GetOwnerArea().IsValid() && &a.GetOwnerArea() == &b.GetOwnerArea();
}
} // namespace

void CConvoy::DailyTransport()
{
    // Cleared before the tests, so a convoy that does not sail today shows no goods from an
    // earlier day.
    m_Daily.Clear();
    if (!HasRoute() || m_Transports == 0 || !IsRouteValid())
        return;
    DailyTransportOnValidRoute();
}

// Expects a route that IsRouteValid has accepted, since TransportGoods uses both end provinces
// without a null test. A lend-lease convoy moves no pool goods here and goes straight to the
// attack check.
void CConvoy::DailyTransportOnValidRoute()
{
    m_Daily.Clear();
    if (!m_LendLease && !TransportGoods())
        return;
    const std::int64_t sinceAttack =
        (std::int64_t{GetCurrentGameDate().GetHours()} - m_LastAttack.GetHours()) / CGregorianDate::HOURS_PER_DAY;
    // The division drops part days, so with 24-hour days an attack 30 hours ago gives 1 and one 50
    // hours ago gives 2. The route is thus planned again only during the second day after an
    // attack.
    if (sinceAttack == 1)
        RebuildRoute();
}

bool CConvoy::TransportGoods()
{
    CProvince& start = *GetStartProvince();
    CProvince& end = *GetEndProvince();
    CCountry* controller = start.GetController().GetCountry();
    if (controller == nullptr)
        return false;
    const bool puppet = controller->IsPuppet() && controller->GetOverlord().GetIndex() == m_Owner.GetIndex();
    const CProvince* capital = controller->GetActingCapitalLocation();
    const bool home = capital != nullptr && InSameArea(start, *capital);
    // A start connected to the controller's acting capital draws on the country's pool; one cut
    // off from it has only the goods lying in the province.
    CGoodsPool& source = home ? controller->GetPool() : start.GetPool();

    CAmounts amounts{};
    const std::int64_t efficiency = GetEfficiency().GetRaw();
    const std::int64_t capacity = end.GetPortCapacity().GetRaw();
    for (int good = 0; good < SHIP_COUNT; ++good)
    {
        std::int64_t amount = source.Get(good).GetRaw();
        // For a puppet's stock of 1500 the reserve leaves 500, and an efficiency of 0.8 then ships
        // 400, if the port's capacity allows it. A stock below the reserve ships nothing.
        if (home && puppet)
            amount = std::clamp<std::int64_t>(amount - PUPPET_RESERVE, 0, PUPPET_SHIPMENT_CAP);
        amount = amount * efficiency / RAW_ONE;
        // A negative stock overseas ships nothing rather than drawing on the destination.
        amount = home ? std::clamp<std::int64_t>(amount, 0, std::max<std::int64_t>(capacity, 0))
                      : std::clamp<std::int64_t>(amount, 0, INT32_MAX);
        amounts[good] = amount;
    }
    // No pool has been touched up to here, so stopping now loses no goods.
    if (!IsOwnerOrPuppet(start.GetController()))
        return false;
    for (int good = 0; good < SHIP_COUNT; ++good)
        if (!Ships(good))
            amounts[good] = 0;
    CFixedPoint supplyNeed;
    CFixedPoint fuelNeed;
    GetAreaSupplyNeed(*controller, end, supplyNeed, fuelNeed);
    // Supplies and fuel are cut to what the destination's area still needs; a negative need counts
    // as 0.
    if (ShipsSupplies())
        amounts[GOODS_SUPPLIES] = std::min<std::int64_t>(amounts[GOODS_SUPPLIES], std::max(supplyNeed.GetRaw(), 0));
    if (ShipsFuel())
        amounts[GOODS_FUEL] = std::min<std::int64_t>(amounts[GOODS_FUEL], std::max(fuelNeed.GetRaw(), 0));
    // The source loses exactly the amounts that Deliver books, so every cut has to be made before
    // this line.
    AddTo(source, amounts, -1);
    Deliver(start, end, home, amounts);
    return true;
}

void CConvoy::Deliver(CProvince& start, CProvince& end, bool home, const std::array<std::int64_t, SHIP_COUNT>& amounts)
{
    CCountry* receiver = end.GetController().GetCountry();
    const bool overseas = !InSameArea(start, end);
    // Goods from the country's pool go into the destination province's pool, and they count as
    // convoyed only when they change owner area. Goods from a cut-off province go into the
    // receiving country's own pool.
    if (home)
    {
        if (overseas)
            if (CCountry* sender = start.GetController().GetCountry())
                AddTo(sender->GetGoods(COUNTRY_GOODS_CONVOYED_OUT), amounts, 1);
        AddTo(end.GetPool(), amounts, 1);
        if (overseas && receiver != nullptr)
            AddTo(receiver->GetGoods(COUNTRY_GOODS_CONVOYED_IN), amounts, 1);
    }
    else if (receiver != nullptr)
    {
        AddTo(receiver->GetPool(), amounts, 1);
        AddTo(receiver->GetGoods(COUNTRY_GOODS_CONVOYED_IN), amounts, 1);
    }
    AddTo(end.GetThroughput(), amounts, 1);
    AddTo(m_Daily, amounts, 1);
}
