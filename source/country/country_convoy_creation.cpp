// A country makes a convoy, removes one, and prices transports and escorts.

#include "country/country.h"

#include "country/convoy.h"
#include "gamestate/current_game_state.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The least a transport or escort costs or takes, in thousandths.
constexpr std::int64_t CONVOY_COST_FLOOR_RAW = 10;

// Scales a define by one plus the technology effect, all in thousandths. A base of 2000 with an
// effect of -250 gives 2000 * 750 / 1000 = 1500; an effect of -1000 or lower would give zero or
// less, and the floor of 10 applies instead. The product is taken in 64 bits.
CFixedPoint ConvoyCostScaled(EEconomyDefine base, CFixedPoint effect)
{
    const std::int64_t value =
        std::int64_t{CDefines::GetInstance().Get(base).GetRaw()} * (RAW_ONE + effect.GetRaw()) / RAW_ONE;
    return SaturatedRaw(std::max(value, CONVOY_COST_FLOOR_RAW));
}

// With no game state at all the answer is false, so convoys then get no starting ships.
bool IsConvoySetupPass()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->IsConvoySetupPass();
}
} // namespace

// The order of steps matters: the ports must be set before the route is built, and the route built
// before the convoy is listed along it and its need for transports worked out.
CConvoy& CCountry::CreateConvoy(CProvince& start, CProvince& end, bool supply, const CID& id,
                                const CCountryTag& lendLeaseTarget)
{
    auto made = std::make_unique<CConvoy>(m_Tag);
    CConvoy& convoy = *made;
    // A lend-lease target takes precedence over the supply flag. Only a convoy that is neither is
    // set to ship the four goods.
    if (lendLeaseTarget.GetIndex() > 0)
        convoy.SetLendLease(true, lendLeaseTarget);
    else if (supply)
        convoy.MakeSupplyConvoy();
    else
        for (const int goods : {GOODS_OIL, GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT})
            convoy.SetShips(goods, true);
    convoy.RegisterId(id);
    convoy.SetPorts(start.GetProvinceID(), end.GetProvinceID());
    convoy.RebuildRoute();
    // The whole route, start and end included, each province once: the
    // same lists the hourly rebuild makes, and the ones the convoy leaves.
    convoy.ListOnRoute();
    for (CProvince* port : {&start, &end})
        if (port->GetProvinceID() > 0)
            port->AddConvoy(&convoy);
    // Ownership passes to the country here. The reference taken earlier stays good, because only
    // the pointer moves.
    AddConvoy(std::move(made));
    // Outside the setup pass this method assigns no transports or escorts.
    if (IsConvoySetupPass())
    {
        convoy.SetTransports(convoy.CalculateNeededTransports());
        convoy.SetEscorts(1);
    }
    if (start.GetOwnerArea().IsValid())
        start.GetOwnerArea().AddDepartingConvoy(convoy);
    if (end.GetOwnerArea().IsValid())
        end.GetOwnerArea().AddArrivingConvoy(convoy);
    return convoy;
}

// Hands the convoy's ships back to the country's pool and then drops it. A convoy that is not this
// country's, or is already marked as removed, is left alone.
void CCountry::RemoveConvoy(CConvoy& convoy)
{
    const auto found = std::find_if(m_Convoys.begin(), m_Convoys.end(),
                                    [&convoy](const std::unique_ptr<CConvoy>& held) { return held.get() == &convoy; });
    if (found == m_Convoys.end() ||
        std::find(m_RemovedConvoys.begin(), m_RemovedConvoys.end(), &convoy) != m_RemovedConvoys.end())
        return;
    m_ConvoysChanged = 1;
    // Summed in 64 bits and capped, so a nearly full pool stays at INT32_MAX instead of wrapping.
    // The convoy's own counts are then zeroed, so its ships are not held in two places.
    m_Transports = static_cast<int>(std::min<std::int64_t>(std::int64_t{m_Transports} + convoy.GetTransports(), INT32_MAX));
    m_Escorts = static_cast<int>(std::min<std::int64_t>(std::int64_t{m_Escorts} + convoy.GetEscorts(), INT32_MAX));
    convoy.SetTransports(0);
    convoy.SetEscorts(0);
    // UpdateConvoysDaily removes convoys from inside its walk, where erasing would pull the list
    // out from under the loop. The convoy is only marked, and stays owned until
    // PurgeRemovedConvoys runs.
    if (m_WalkingConvoys)
    {
        m_RemovedConvoys.push_back(&convoy);
        return;
    }
    // The destructor leaves every province's and area's list and counts the
    // change.
    m_Convoys.erase(found);
}

// Must not run while the convoys are being walked, since this is where the marked ones are
// destroyed.
void CCountry::PurgeRemovedConvoys()
{
    if (m_RemovedConvoys.empty())
        return;
    std::erase_if(m_Convoys, [this](const std::unique_ptr<CConvoy>& held) {
        return std::find(m_RemovedConvoys.begin(), m_RemovedConvoys.end(), held.get()) != m_RemovedConvoys.end();
    });
    // Cleared last: the erase above looks convoys up in this list, and afterwards its pointers
    // lead to destroyed objects.
    m_RemovedConvoys.clear();
}

// True only between a removal during a walk and the purge. A convoy erased outright is never
// marked.
bool CCountry::IsConvoyRemoved(const CConvoy& convoy) const
{
    return std::find(m_RemovedConvoys.begin(), m_RemovedConvoys.end(), &convoy) != m_RemovedConvoys.end();
}

// A negative technology effect lowers the cost, but never below the floor in ConvoyCostScaled. The
// three prices that follow work the same way, each with its own define and effect.
CFixedPoint CCountry::GetConvoyBuildCost() const
{
    return ConvoyCostScaled(EEconomyDefine::CONVOY_BUILD_COST, GetTechnologyStatus().GetValue(TECH_CONVOY_BUILD_COST));
}

CFixedPoint CCountry::GetConvoyBuildTime() const
{
    return ConvoyCostScaled(EEconomyDefine::CONVOY_BUILD_TIME, GetTechnologyStatus().GetValue(TECH_CONVOY_BUILD_TIME));
}

CFixedPoint CCountry::GetEscortBuildCost() const
{
    return ConvoyCostScaled(EEconomyDefine::ESCORT_BUILD_COST, GetTechnologyStatus().GetValue(TECH_ESCORT_BUILD_COST));
}

CFixedPoint CCountry::GetEscortBuildTime() const
{
    return ConvoyCostScaled(EEconomyDefine::ESCORT_BUILD_TIME, GetTechnologyStatus().GetValue(TECH_ESCORT_BUILD_TIME));
}
