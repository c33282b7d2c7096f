// The script face of a country, third of three files: industrial capacity and
// its distribution, leadership and manpower, the day's goods, the stockpile,
// build costs and times, the production queue, bases, convoys, trade routes
// and lend-lease.
//
// The trade-route list is built afresh by each call and owned by the iterator
// that walks it; nothing here writes into a country.

#include "ai/script_binding.h"
#include "ai/script_reads.h"
#include "ai/script_values.h"

#include "country/convoy.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/trade_convoy.h"
#include "diplomacy/trade_route.h"
#include "institutions/goods_pool.h"
#include "rules/goods_keys.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "units/construction.h"
#include "units/owned_units.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// The shared gate for script-supplied goods numbers in this file. It returns the index, so a
// getter can wrap it straight into its call, with GOODS_TRADED_COUNT as the bound and "goods" as
// the label passed to CheckScriptIndex.
int EconomyCheckGoods(int goods)
{
    return CheckScriptIndex(goods, GOODS_TRADED_COUNT, "goods");
}

// The number comes straight from a script, so it goes through EconomyCheckGoods before the country
// sees it. The expense, balance and income readers below follow the same order, and a new
// per-goods getter should too.
CFixedPoint EconomyDailyNeed(const CCountry& country, int goods)
{
    return country.GetDailyNeed(EconomyCheckGoods(goods));
}

// What every unit of the country burns a day, wherever it stands: the figure
// the supply setting must cover for the stock to last.
CFixedPoint EconomyUnitsSupplyConsumption(const CCountry& country)
{
    // The raw thousandths are added in 64 bits, because the total over a large army could pass the
    // 32-bit range that a single raw amount fits in. SaturatedRaw turns the sum into a CFixedPoint
    // only after the loop. With no units the result is 0.
    std::int64_t sum = 0;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        sum += unit->GetSupplyConsumption().GetRaw();
    return SaturatedRaw(sum);
}

CFixedPoint EconomyDailyExpense(const CCountry& country, int goods)
{
    return country.GetDailyExpense(EconomyCheckGoods(goods));
}

CFixedPoint EconomyDailyBalance(const CCountry& country, int goods)
{
    return country.GetDailyBalance(EconomyCheckGoods(goods));
}

CFixedPoint EconomyDailyIncome(const CCountry& country, int goods)
{
    return country.GetDailyIncome(EconomyCheckGoods(goods));
}

CFixedPoint EconomyManpower(const CCountry& country)
{
    return country.GetManpower();
}

// Hands out the address of the country's own slider, not a copy, so the script reads the live
// setting through the CDistributionSetting binding. The pointer is const, and the category is
// checked against PRODUCTION_SLIDER_COUNT before it selects a slider.
const CDistributionSetting* EconomyProductionSetting(const CCountry& country, int category)
{
    return &country.GetProductionSlider(CheckScriptIndex(category, PRODUCTION_SLIDER_COUNT, "production category"));
}

// Works like EconomyProductionSetting but counts in the leadership categories. The two index
// ranges are separate, so the bound here must stay LEADERSHIP_SLIDER_COUNT.
const CDistributionSetting* EconomyLeadershipSetting(const CCountry& country, int category)
{
    return &country.GetLeadershipSlider(CheckScriptIndex(category, LEADERSHIP_SLIDER_COUNT, "leadership category"));
}

const CGoodsPool* EconomyPool(const CCountry& country)
{
    return &country.GetPool();
}

CFixedPoint EconomyBuildCostMP(const CCountry& country, const CSubUnitDefinition& type, bool reserve)
{
    return country.GetBuildCostMP(type, reserve);
}

CFixedPoint EconomyBuildCostIC(const CCountry& country, const CSubUnitDefinition& type, int count, bool reserve)
{
    return country.GetBuildCostIC(type, count, reserve);
}

int EconomyBuildTime(const CCountry& country, const CSubUnitDefinition& type, int count)
{
    return country.GetBuildTime(type, count);
}

CFixedPoint EconomyBuildingCost(const CCountry& country, const CBuilding& building)
{
    return country.GetBuildCost(building);
}

bool EconomyBuildingAllowed(const CCountry& country, const CBuilding& building, const CProvince& province)
{
    return country.IsBuildingAllowed(building, province);
}

CFixedPoint EconomyUsedIC(const CCountry& country)
{
    return country.GetUsedIC();
}

// Takes the same category numbers as EconomyProductionSetting and checks them against the same
// bound, but returns an amount by value where that one returns the slider itself.
CFixedPoint EconomyICPart(const CCountry& country, int category)
{
    return country.GetICPart(CheckScriptIndex(category, PRODUCTION_SLIDER_COUNT, "production category"));
}

CFixedPoint EconomyTotalLeadership(const CCountry& country)
{
    return country.GetTotalLeadership();
}

// The tag check is called for its effect alone and its result is dropped. It has to run before
// NeedConvoyToTradeWith, which receives the tag as the script gave it.
bool EconomyNeedConvoy(const CCountry& country, const CCountryTag& tag)
{
    CheckScriptCountryTag(country, tag);
    return NeedConvoyToTradeWith(country, tag);
}

// Derived from the size of the air base list, so it agrees with the number of entries a script
// meets when it walks GetAirBases.
int EconomyAirfieldCount(const CCountry& country)
{
    return static_cast<int>(country.GetAirBases().size());
}

// The stored average is already in raw thousandths, so it is wrapped with FromRaw and not scaled:
// an m_Average of 2500 reads as 2.5. EconomyMoneyBalanceAverage does the same for money.
CFixedPoint EconomySupplyBalanceAverage(const CCountry& country)
{
    return CFixedPoint::FromRaw(country.GetSupplyBalance().m_Average);
}

CFixedPoint EconomyMoneyBalanceAverage(const CCountry& country)
{
    return CFixedPoint::FromRaw(country.GetMoneyBalance().m_Average);
}

// Compares the raw value, so even 0.001 of free manpower counts as some left, while zero or a
// negative amount gives false.
bool EconomyExtraManpowerLeft(const CCountry& country)
{
    return country.GetFreeManpower().GetRaw() > 0;
}

// The goods block is a template argument, not a parameter, so each instantiation is an ordinary
// function taking only the country and can be registered under its own script name. It returns the
// address of the country's own pool, without copying it.
template <int Block>
const CGoodsPool* EconomyGoodsBlock(const CCountry& country)
{
    return &country.GetGoods(Block);
}

CFixedPoint EconomyCoreBuildingLevels(const CCountry& country, int building)
{
    // A whole number of levels becomes raw thousandths, so 7 levels give 7000, which reads as 7.0.
    // The product is formed in 64 bits and clamped before it is narrowed: 3,000,000 levels would
    // need 3,000,000,000, which does not fit in 32 bits and is held at 2,147,483,647.
    return CFixedPoint::FromRaw(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{country.GetTotalCoreBuildingLevels(building)} * 1000,
                                                           INT32_MIN, INT32_MAX)));
}

// Each call gets its own route list: the iterator owns the copy.
void EconomyTradeRoutes(lua_State* state, const CCountry& country)
{
    PushOwnedScriptIterator(state, GetScriptTradeRoutes(country));
}

bool EconomyUnitsAvailable(const CCountry& country, const CSubUnitDefinition& type, int count)
{
    return country.IsUnitsAvailable(type, count);
}

int EconomyMaxUnitsStillBuildable(const CCountry& country, const CSubUnitDefinition& type)
{
    return country.CountMaxUnitsStillBuildable(type);
}

CFixedPoint EconomyMaxLendLease(const CCountry& country)
{
    return country.GetMaxLendLease();
}

CFixedPoint EconomyMaxLendLeaseFraction(const CCountry& country)
{
    return country.GetMaxLendLeaseFraction();
}

// Looks only at whether the list of given lend-lease has an entry. Neither the targets nor any
// amounts are examined.
bool EconomyLendLeaseToAnyone(const CCountry& country)
{
    return !country.GetLendLeaseGiven().empty();
}

bool EconomyGivingLendLeaseTo(const CCountry& country, const CCountryTag& tag)
{
    CheckScriptCountryTag(country, tag);
    // A linear search that stops at the first entry for the target, so several entries for one
    // country would make no difference.
    for (const SLendLeaseGiven& given : country.GetLendLeaseGiven())
    {
        if (given.m_Target == tag)
            return true;
    }
    return false;
}

// Answered from the giver's side: the other country's list of given lend-lease is searched for
// this country's tag. A tag that resolves to no country gives false. Example: when A asks about B,
// B's list is searched for A.
bool EconomyLendLeaseFrom(const CCountry& country, const CCountryTag& tag)
{
    CheckScriptCountryTag(country, tag);
    const CCountry* giver = tag.GetCountry();
    return giver != nullptr && EconomyGivingLendLeaseTo(*giver, country.GetTag());
}
} // namespace

// Gathers the routes of every relation into one flat list, in the order of the relations and then
// of the routes within each. Only the pointers are copied, so the list must not be used after a
// route it names is gone. A country without routes gives an empty list.
std::vector<const CTradeRoute*> GetScriptTradeRoutes(const CCountry& country)
{
    std::vector<const CTradeRoute*> routes;
    for (const CDiplomacyStatus& status : country.GetDiplomacy())
        for (const CTradeRoute* route : status.GetTradeRoutes())
            routes.push_back(route);
    return routes;
}

CFixedPoint GetScriptReinforcementMultiplier(const CCountry& country)
{
    // The bonus is an addition to a base of 1.0, which is 1000 in raw thousandths. A bonus of 0.25
    // gives 1000 + 250 = 1250, or 1.25, and one of -0.1 gives 0.9. The sum is taken in 64 bits so
    // that an extreme modifier is clamped and does not wrap.
    const std::int64_t raw =
        1000 + std::int64_t{country.GetGlobalModifier().GetValue(MODIFIER_REINFORCEMENT_BONUS).GetRaw()};
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
}

// Returns the larger of the day's actual expense and a floor derived from the country's industry.
// CResourceValues uses the same function for vDailyExpense, so a change here reaches scripts by
// both ways.
float GetScriptExpenseEstimate(const CCountry& country, int goods)
{
    EconomyCheckGoods(goods);
    const double expense = static_cast<double>(country.GetDailyExpense(goods).GetRaw()) / 1000.0;
    // Goods other than metal, energy and rare materials keep this floor of 0, so for them the
    // estimate is the expense itself, or 0 if that is negative.
    double floor = 0.0;
    if (goods == GOODS_METAL || goods == GOODS_ENERGY || goods == GOODS_RAREMAT)
    {
        const double base = static_cast<double>(country.GetMaxIC());
        const double factor = static_cast<double>(country.GetTechnologyStatus().GetIcModifier().GetRaw()) / 1000.0 +
                              static_cast<double>(country.GetGlobalModifier().GetValue(MODIFIER_GLOBAL_IC).GetRaw()) /
                                  1000.0;
        // The industry is raised by the sum of both modifiers, not by their product. With a base
        // of 100 and modifiers of 0.2 and 0.1 the factor is 0.3 and the floor 130. Metal keeps
        // 130, energy doubles it to 260 and rare materials halve it to 65. An actual metal expense
        // of 90 would then be reported as 130.
        floor = base * factor + base;
        if (goods == GOODS_ENERGY)
            floor *= 2.0;
        else if (goods == GOODS_RAREMAT)
            floor *= 0.5;
    }
    return static_cast<float>(expense > floor ? expense : floor);
}

void AddCountryEconomyMembers(luabind::class_<CCountry>& country)
{
    // The strings are the names scripts call, and some differ from the function behind them:
    // GetTotalNeededTransports, for one, reads GetNeededTransportsOfKeptConvoys. Members that
    // return a country's own list need valkenrath_iterator_policy to reach the script as an
    // iterator. AIGetTradeRoutes goes without it, since EconomyTradeRoutes pushes its own.
    country.def("GetDailyNeed", &EconomyDailyNeed)
        .def("GetDailyExpense", &EconomyDailyExpense)
        .def("GetUnitsSupplyConsumption", &EconomyUnitsSupplyConsumption)
        .def("GetDailyBalance", &EconomyDailyBalance)
        .def("GetDailyIncome", &EconomyDailyIncome)
        .def("GetManpower", &EconomyManpower)
        .def("HasConstruction", &CCountry::HasConstruction)
        .def("GetProductionDistributionAt", &EconomyProductionSetting)
        .def("GetLeadershipDistributionAt", &EconomyLeadershipSetting)
        .def("GetTotalIC", &CCountry::GetTotalIC)
        .def("GetAvailableIC", &CCountry::GetAvailableIC)
        .def("GetPool", &EconomyPool)
        .def("GetBuildCostMP", &EconomyBuildCostMP)
        .def("GetBuildCostIC", &EconomyBuildCostIC)
        .def("GetBuildTime", &EconomyBuildTime)
        .def("GetBuildCost", &EconomyBuildingCost)
        .def("IsBuildingAllowed", &EconomyBuildingAllowed)
        .def("GetUsedIC", &EconomyUsedIC)
        .def("GetICPart", &EconomyICPart)
        .def("GetNavalBases", &CCountry::GetNavalBases, valkenrath_iterator_policy)
        .def("GetAirBases", &CCountry::GetAirBases, valkenrath_iterator_policy)
        .def("GetTotalLeadership", &EconomyTotalLeadership)
        .def("GetConvoyBuildCost", &CCountry::GetConvoyBuildCost)
        .def("GetConvoyBuildTime", &CCountry::GetConvoyBuildTime)
        .def("GetEscortBuildCost", &CCountry::GetEscortBuildCost)
        .def("GetEscortBuildTime", &CCountry::GetEscortBuildTime)
        .def("GetConvoys", &CCountry::GetConvoys, valkenrath_iterator_policy)
        .def("NeedConvoyToTradeWith", &EconomyNeedConvoy)
        .def("GetTotalNeededTransports", &CCountry::GetNeededTransportsOfKeptConvoys)
        .def("GetTransports", &CCountry::GetTransports)
        .def("GetTotalConvoyTransports", &CCountry::GetTotalConvoyTransports)
        .def("GetTotalNeededConvoyTransports", &CCountry::GetTotalNeededConvoyTransports)
        .def("GetEscorts", &CCountry::GetEscorts)
        .def("GetNumOfPorts", &CCountry::GetNumOfPorts)
        .def("GetNumOfAirfields", &EconomyAirfieldCount)
        .def("GetMaxIC", &CCountry::GetMaxIC)
        .def("GetSupplyBalanceAverage", &EconomySupplyBalanceAverage)
        .def("GetMoneyBalanceAverage", &EconomyMoneyBalanceAverage)
        .def("CalculateReinforcementMultiplier", &GetScriptReinforcementMultiplier)
        .def("HasExtraManpowerLeft", &EconomyExtraManpowerLeft)
        .def("GetTotalProduced", &EconomyGoodsBlock<COUNTRY_GOODS_PRODUCED_TOTAL>)
        .def("GetHomeProduced", &EconomyGoodsBlock<COUNTRY_GOODS_HOME_PRODUCED>)
        .def("GetConvoyedIn", &EconomyGoodsBlock<COUNTRY_GOODS_CONVOYED_IN>)
        .def("GetConvoyedOut", &EconomyGoodsBlock<COUNTRY_GOODS_CONVOYED_OUT>)
        .def("GetTradedAway", &EconomyGoodsBlock<COUNTRY_GOODS_TRADED_AWAY>)
        .def("GetTradedFor", &EconomyGoodsBlock<COUNTRY_GOODS_TRADED_FOR>)
        .def("GetTradedAwaySansAlliedSupply", &EconomyGoodsBlock<COUNTRY_GOODS_TRADED_AWAY_SANS_ALLIED>)
        .def("GetTradedForSansAlliedSupply", &EconomyGoodsBlock<COUNTRY_GOODS_TRADED_FOR_SANS_ALLIED>)
        .def("GetTotalCoreBuildingLevels", &EconomyCoreBuildingLevels)
        .def("HasIncomingTradeOffer", &CCountry::HasIncomingTradeOffer)
        .def("GetConstructions", &CCountry::GetConstructions, valkenrath_iterator_policy)
        .def("AICalculateExpense", &GetScriptExpenseEstimate)
        .def("AIGetTradeRoutes", &EconomyTradeRoutes)
        .def("IsUnitsAvailable", &EconomyUnitsAvailable)
        .def("CountMaxUnitsStillBuildable", &EconomyMaxUnitsStillBuildable)
        .def("GetMaxLendLease", &EconomyMaxLendLease)
        .def("GetMaxLendLeaseFraction", &EconomyMaxLendLeaseFraction)
        .def("HasActiveLendLeaseToAnyone", &EconomyLendLeaseToAnyone)
        .def("HasActiveLendLeaseFrom", &EconomyLendLeaseFrom)
        .def("HasActiveLendLeaseFromAnyone", &CCountry::HasActiveLendLeaseFromAnyone)
        .def("IsGivingLendLeaseToTarget", &EconomyGivingLendLeaseTo);
}
