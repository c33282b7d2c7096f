// A new game's economy made ready before its first hour: the world starts
// with empty supply lines, so the daily flow runs as many days as the
// longest chain needs, without spending the stockpiles, and the automatic
// convoys are made once the first day's deliveries have shown the needs.

#include "gamestate/game_state.h"

#include "country/convoy.h"
#include "country/country.h"
#include "institutions/goods_pool.h"
#include "map/province.h"
#include "rules/goods_keys.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// The pass in which the automatic convoys are made: the second, after the
// first day's flow and deliveries.
constexpr int CONVOY_MAKING_PASS = 1;

// The convoy carries its cargo on this settling day: resource convoys only
// on the first, supply convoys on every one, trade convoys never.
bool RunsOnSettlingDay(const CConvoy& convoy, int pass)
{
    return (pass == 0 || convoy.IsSupplyConvoy()) && !convoy.IsForTradeRoute() && convoy.HasRoute() &&
           convoy.GetTransports() >= 1 && convoy.IsRouteValid();
}

// The stockpile is the acting capital's store (or the exile pool) only
// while the acting capital is found.
bool HasStockpileAtActingCapital(const CCountry& country)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    return capital != nullptr && capital->GetProvinceID() == country.GetActingCapital();
}

// The most provinces a supply request passes on its way to its source. The
// supply distance weighs each step by size and infrastructure (up to
// hundreds for a chain of a few dozen provinces); a day's flow moves goods
// one step, so the steps are the days the chain needs.
int LongestSupplyChain(const std::vector<CProvince*>& provinces)
{
    int longest = 0;
    for (const CProvince* province : provinces)
        if (province != nullptr && province->GetSupplyDistance() < CSupplyNetwork::UNREACHED)
            longest = std::max(longest, province->GetSupplyPassValue());
    return std::min(longest, CSupplyNetwork::MAX_DISTANCE);
}

void CopyAmounts(const CGoodsPool& from, CGoodsPool& to)
{
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        to.Set(goods, from.Get(goods));
}
} // namespace

void CGameState::SettleStartingEconomy(const std::vector<CCountry*>* countries, bool keepTransports)
{
    SettleStartingSupplies(countries, keepTransports);
    DailyUpdate();
    DrainRemovalQueue();
    MonthlyUpdate();
    DrainRemovalQueue();
    HourlyUpdate();
    DrainRemovalQueue();
}

int CGameState::SettleStartingSupplies(const std::vector<CCountry*>* countries, bool keepTransports)
{
    std::vector<CCountry*> listed;
    for (CCountry* country : countries != nullptr ? *countries : m_Countries)
        if (country != nullptr)
            listed.push_back(country);
    const bool singleDay = IsTutorialRunning() || m_GamePlaySettings.IsArcade();
    const int passes = singleDay ? 1 : LongestSupplyChain(m_Provinces) + 2;
    std::vector<CGoodsPool> working(listed.size());
    for (int pass = 0; pass < passes; ++pass)
        RunSettlingPass(listed, pass, keepTransports, working);
    for (CCountry* country : listed)
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            if (unit->GetSupplyRatio().GetRaw() == 0)
                unit->StockStartingSupplies();
    return passes;
}

void CGameState::RunSettlingPass(const std::vector<CCountry*>& countries, int pass, bool keepTransports,
                                 std::vector<CGoodsPool>& working)
{
    for (std::size_t i = 0; i < countries.size(); ++i)
        CopyAmounts(countries[i]->GetPool(), working[i]);
    // The units' needs and the provinces' costs stay as the first day found
    // them: only stores move during the passes.
    DistributeSupplies(pass == 0);
    for (std::size_t i = 0; i < countries.size(); ++i)
    {
        CCountry& country = *countries[i];
        // A delivery plans its route again at most; no convoy leaves the list.
        for (const std::unique_ptr<CConvoy>& convoy : country.GetConvoys())
            if (RunsOnSettlingDay(*convoy, pass))
                convoy->DailyTransport();
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
            unit->DrawSupplies();
        if (HasStockpileAtActingCapital(country))
            CopyAmounts(working[i], country.GetPool());
        if (pass != CONVOY_MAKING_PASS)
            continue;
        country.UpdateAutomaticSupplyConvoys();
        country.UpdateAutomaticResourceConvoys();
        if (!keepTransports && country.GetTransports() == 0)
            country.SetTransports(country.GetTotalIC() / 2);
        country.UpdateConvoyShipNeeds();
    }
}
