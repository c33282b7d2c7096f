// The unit's daily draw of supplies and fuel: from the store of the province
// it draws in, through an ally that controls the source at a surcharge paid
// from the supplying country's pool, or, in arcade play, from the pool.

#include "units/unit.h"

#include "country/country.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "maths/fixed_point.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_services.h"

#include <algorithm>

namespace
{
// Moves supplies and fuel between goods pools and records how well the unit is provided.
// DrawSupplies picks the place and the payer, settles any ally's surcharge and sets m_Supplies and
// m_Fuel to the share of the need covered, from 0 to 1.000. The stocking methods instead carry
// several days of use into a province's store, and share MoveDaysOfUse. Amounts are raw
// thousandths.
constexpr std::int64_t SURCHARGE_WEIGHT = 250;

CFixedPoint Get(const CGoodsPool& pool, int good)
{
    return pool.Get(good);
}

void Add(CGoodsPool& pool, int good, std::int64_t amount)
{
    // amount may be negative to take goods out. Callers limit it to what the pool holds, as
    // nothing here stops at 0.
    pool.Set(good, SaturatedRaw(std::int64_t{pool.Get(good).GetRaw()} + amount));
}

// 1.000 + (1.000 - fullness) x 0.250, where fullness is the store against
// the days of demand the pool should hold. Above fullness 5.000 the factor
// would turn negative and move goods from the ally to the payer: it stays
// at 0 or more.
std::int64_t Surcharge(CProvince& location, int good)
{
    // At least one day is assumed, so the divisor below cannot become 0 through the define.
    const std::int64_t days =
        std::max<std::int64_t>(CDefines::GetInstance().Get(EMilitaryDefine::SUPPLYPOOL_DAYS).GetTruncated(), 1);
    const std::int64_t demand = Get(location.GetSupplyRequirement(), good).GetRaw();
    std::int64_t fullness = RAW_ONE;
    // With 10 days, a demand of 2.000 and a store of 10.000, fullness is 10000 * 1000 / 20000 =
    // 500 and the factor 1.125. Without demand fullness stays 1.000 and the factor is 1.000.
    if (demand != 0)
        fullness = std::int64_t{Get(location.GetPool(), good).GetRaw()} * RAW_ONE / (days * demand);
    return std::max<std::int64_t>(0, RAW_ONE + (RAW_ONE - fullness) * SURCHARGE_WEIGHT / RAW_ONE);
}

// What the store gives for the need: all of it while the store holds a day's
// demand, else the need's share of the store; the ratio of the need covered.
std::int64_t Available(CProvince& location, int good, std::int64_t need)
{
    std::int64_t available = Get(location.GetPool(), good).GetRaw();
    const std::int64_t demand = Get(location.GetSupplyRequirement(), good).GetRaw();
    // A short store is shared out by need: with 4.000 in store, a demand of 10.000 and a need of
    // 5.000, the unit gets 4 * 5 / 10 = 2.000. So the first unit to draw does not empty it.
    if (available < demand && demand > 0)
        available = available * need / demand;
    return std::max<std::int64_t>(0, std::min(need, available));
}
} // namespace

// Tries the base's province first, then the unit's own location, then the owner's acting capital.
// The result is null if none of these exists.
CProvince* CUnit::GetSupplyLocation() const
{
    const CUnit* drawer = this;
    // Carried troops use the base of the fleet or air unit that carries them. If that has no base,
    // the search goes on with the army's own location.
    if (const CArmy* army = AsArmy())
    {
        if (army->GetCarryingNavy() != nullptr)
            drawer = army->GetCarryingNavy();
        else if (army->GetCarryingAir() != nullptr)
            drawer = army->GetCarryingAir();
    }
    if (drawer->GetBase() != nullptr && drawer->GetBase()->GetProvince() != nullptr)
        return drawer->GetBase()->GetProvince();
    if (GetLocation() != nullptr)
        return GetLocation();
    const CCountry* owner = GetOwner().GetCountry();
    return owner != nullptr ? owner->GetActingCapitalLocation() : nullptr;
}

void CUnit::SetLowSupplyMarker(bool low)
{
    // Only a unit the map shows has counters to mark.
    if (m_Graphics != nullptr)
        m_LowSupplyFlag = low;
}

// Takes supplies and fuel straight from the country's pool, with no store and no surcharge. A need
// of 4.000 against a pool of 3.000 takes all 3.000 and sets the ratio to 0.750.
void CUnit::DrawFromPool(CCountry& country)
{
    CGoodsPool& pool = country.GetPool();
    const auto draw = [&pool](int good, std::int64_t need, CFixedPoint& ratio) {
        // Without a need the old ratio stays, unlike in DrawSupplies, which sets it to 1.000.
        if (need <= 0)
            return;
        // A negative pool counts as empty, so the draw cannot turn into a gift.
        const std::int64_t taken = std::min<std::int64_t>(need, std::max(0, pool.Get(good).GetRaw()));
        Add(pool, good, -taken);
        ratio = SaturatedRaw(taken * RAW_ONE / need);
    };
    draw(GOODS_SUPPLIES, GetSupplyConsumption().GetRaw(), m_Supplies);
    // Fuel is drawn only on the move or by a fleet away from its base. Otherwise m_Fuel keeps its
    // last value.
    if (HasPath() || (IsNaval() && !IsAtBase()))
        draw(GOODS_FUEL, GetFuelConsumption().GetRaw(), m_Fuel);
}

void CUnit::StockStartingSupplies()
{
    CCountry* owner = GetOwner().GetCountry();
    CProvince* location = GetLocation();
    if (owner != nullptr && location != nullptr)
        MoveDaysOfUse(owner->GetPool(), location->GetPool(), EMilitaryDefine::SUPPLYPOOL_DAYS);
}

// Moves up to the given days of this unit's use from source to target, limited by what source
// holds. At 10 days and a use of 0.500 the unit wants 5.000; a source with 3.000 gives 3.000.
// Goods are neither made nor lost unless a pool saturates.
void CUnit::MoveDaysOfUse(CGoodsPool& source, CGoodsPool& target, EMilitaryDefine daysDefine) const
{
    const std::int64_t days = std::max<std::int64_t>(CDefines::GetInstance().Get(daysDefine).GetTruncated(), 1);
    // An empty source moves nothing, whatever the use: it is worked out
    // only for a good the source holds.
    const std::int64_t heldSupplies = source.Get(GOODS_SUPPLIES).GetRaw();
    const std::int64_t heldFuel = source.Get(GOODS_FUEL).GetRaw();
    CFixedPoint supplyUse;
    CFixedPoint fuelUse;
    GetConsumptions(heldSupplies > 0, heldFuel > 0, supplyUse, fuelUse);
    const auto move = [&](int good, std::int64_t held, CFixedPoint use) {
        if (held <= 0)
            return;
        const std::int64_t wanted = days * std::max<std::int64_t>(use.GetRaw(), 0);
        const std::int64_t moved = std::min<std::int64_t>(wanted, held);
        if (moved <= 0)
            return;
        Add(source, good, -moved);
        Add(target, good, moved);
    };
    move(GOODS_SUPPLIES, heldSupplies, supplyUse);
    move(GOODS_FUEL, heldFuel, fuelUse);
}

CGoodsPool* CUnit::FindBroughtSupplySource(CProvince& entered, bool poolOnly) const
{
    CCountry* owner = GetOwner().GetCountry();
    if (owner == nullptr)
        return nullptr;
    // A unit that came from a land province brings goods from that province's store; one that came
    // from elsewhere, such as the sea, brings them from the owner's pool.
    if (m_Previous != nullptr)
        return IsLandProvince(*m_Previous) ? &m_Previous->GetPool() : &owner->GetPool();
    if (poolOnly || !GetUnitServices().IsGameRunning() || entered.GetOwner() == GetOwner())
        return &owner->GetPool();
    // Without a previous province, a foreign province the owner does not control brings nothing.
    if (entered.GetController() != GetOwner())
        return nullptr;
    // Ids of 0 or less mean that the province has no supply source, so they are not looked up.
    CProvince* supplier = entered.GetSupplySource() > 0 ? FindProvince(entered.GetSupplySource()) : nullptr;
    return supplier != nullptr ? &supplier->GetPool() : nullptr;
}

void CUnit::StockProvinceSupplies(CProvince& province, bool fromAir, bool poolOnly)
{
    CGoodsPool* source = FindBroughtSupplySource(province, poolOnly);
    // A province that would supply itself is skipped, since moving goods within one pool changes
    // nothing.
    if (source != nullptr && source != &province.GetPool())
        MoveDaysOfUse(*source, province.GetPool(),
                      fromAir ? EMilitaryDefine::PARASUPPLYPOOL_DAYS : EMilitaryDefine::SUPPLYPOOL_DAYS);
}

void CUnit::DrawSupplies()
{
    CCountry* payer = GetNameOwner();
    if (payer == nullptr)
        return;
    if (GetUnitServices().IsArcade())
    {
        DrawFromPool(*payer);
        return;
    }
    CProvince* location = GetSupplyLocation();
    if (location == nullptr)
        return;
    const CCountry* owner = GetOwner().GetCountry();
    CProvince* source = FindProvince(location->GetSupplySource());
    // A rebasing fleet has its source judged at the owner's acting capital. The goods still come
    // from the store at location.
    if (IsNaval() && GetOrder().GetType() == TOKEN_rebase && owner != nullptr)
        source = owner->GetActingCapitalLocation();
    // A source held by a country that is no friend of the owner cuts the unit off: both ratios
    // drop to 0 and nothing is drawn or paid.
    if (source != nullptr && owner != nullptr && source->GetController().IsValid() &&
        !owner->IsFriend(source->GetController(), false))
    {
        m_Supplies = CFixedPoint();
        m_Fuel = CFixedPoint();
        SetLowSupplyMarker(GetOwner() == GetUnitServices().GetLocalPlayer());
        return;
    }
    // Stays null when the payer controls the source itself or is a government in exile, and then
    // no surcharge is paid.
    CCountry* ally = nullptr;
    if (source != nullptr && source->GetController() != payer->GetTag() &&
        payer->IsFriend(source->GetController(), false) && !payer->IsGovernmentInExile())
        ally = source->GetController().GetCountry();

    const auto draw = [&](int good, std::int64_t need, CFixedPoint& ratio, bool takeFromStore) {
        if (need <= 0)
        {
            // A unit that needs nothing counts as fully provided, which keeps the low supply
            // marker off.
            ratio = CFixedPoint(1);
            return;
        }
        if (ally != nullptr)
        {
            // The supplying country pays the ally for what passes its hands.
            CGoodsPool& pool = payer->GetPool();
            // A need of 2.000 at a factor of 1.125 costs 2.250. The payer gives at most what its
            // pool holds, so the payment cannot push it below 0.
            const std::int64_t price = std::min<std::int64_t>(need * Surcharge(*location, good) / RAW_ONE,
                                                              std::max(0, pool.Get(good).GetRaw()));
            Add(pool, good, -price);
            Add(ally->GetPool(), good, price);
        }
        const std::int64_t taken = Available(*location, good, need);
        // The ratio is set even when nothing leaves the store. An idle unit thus shows what fuel
        // it could get without using it up.
        ratio = SaturatedRaw(taken * RAW_ONE / need);
        if (takeFromStore)
            Add(location->GetPool(), good, -taken);
    };
    CFixedPoint supplyUse;
    CFixedPoint fuelUse;
    GetConsumptions(true, true, supplyUse, fuelUse);
    draw(GOODS_SUPPLIES, supplyUse.GetRaw(), m_Supplies, true);
    draw(GOODS_FUEL, fuelUse.GetRaw(), m_Fuel, HasPath() || (IsNaval() && !IsAtBase()));
    const CFixedPoint low = CFixedPoint::FromRaw(50);
    // Compared after both draws, and only for the local player's units. A ratio of exactly 0.050
    // does not count as low.
    SetLowSupplyMarker(GetOwner() == GetUnitServices().GetLocalPlayer() && (m_Supplies < low || m_Fuel < low));
}
