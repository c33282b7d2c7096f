// The country's day of goods: the provinces' production collected into the
// pool, a puppet's tribute, debt repayment, the statistics blocks in which
// every movement is booked and their daily sums, the consumer-goods demand
// and the resource tooltip.

#include "country/country.h"

#include "country/convoy.h"
#include "country/country_database.h"
#include "country/country_game_state.h"
#include "country/distribute_consumer_goods.h"
#include "country/province_walk.h"
#include "institutions/law.h"
#include "diplomacy/diplomacy_status.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "platform/prefetch.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Named apart from the helpers of the files built in one batch with this one.
namespace goods_flow
{
// Money, crude oil and the raw materials: what provinces produce and
// puppets send; supplies and fuel come from IC and refining.
constexpr int FIRST_PRODUCED = GOODS_MONEY;
constexpr int LAST_PRODUCED = GOODS_RAREMAT;
// In thousandths, like the other raw amounts: a puppet keeps 2,000 of each goods.
constexpr std::int64_t TRIBUTE_KEPT_RAW = 2000000;
constexpr std::int64_t POOL_MAXIMUM_RAW = 999999000;
// Demand stays between 0.01 and 0.99 of the whole, so neither consumer goods nor the rest of the
// IC is ever left with nothing.
constexpr std::int64_t LEAST_DEMAND_RAW = 10;
constexpr std::int64_t MOST_DEMAND_RAW = 990;
constexpr std::int64_t TROOP_DEMAND_PART = 250;
constexpr std::int64_t FULL_NEUTRALITY_RAW = 100000;
// A law's money is weighed at a consumer-goods rate of 30.
constexpr std::int64_t NEED_RATE_RAW = 30000;

// Goods convoyed in are missing here because GetDailyIncome adds them only for some goods.
constexpr int INCOME_BLOCKS[] = {
    COUNTRY_GOODS_HOME_PRODUCED, COUNTRY_GOODS_PUPPET_FROM,     COUNTRY_GOODS_TRADED_FOR,
    COUNTRY_GOODS_FROM_EXILES,   COUNTRY_GOODS_CONVERTED_TO,    COUNTRY_GOODS_INCOMING_DEBT,
    COUNTRY_GOODS_BACK_TO_STOCKPILE,
};
// The sent-to-overlord block holds its amounts negative: it is subtracted.
// The industry need is what the whole IC would burn, a figure of the IC
// update: the goods the IC burns are booked as usage when it is spent.
constexpr int EXPENSE_BLOCKS[] = {
    COUNTRY_GOODS_TRADED_AWAY,    COUNTRY_GOODS_REPAID_DEBT, COUNTRY_GOODS_CONVOYED_OUT,
    COUNTRY_GOODS_CONVERTED_FROM, COUNTRY_GOODS_USED_TROOPS, COUNTRY_GOODS_INTO_NETWORK,
};
// Home production and the produced total are not listed: CollectDailyProduction clears both itself
// just before it fills them.
constexpr int DAILY_RESET_BLOCKS[] = {
    COUNTRY_GOODS_USED_INDUSTRY, COUNTRY_GOODS_USED_TROOPS, COUNTRY_GOODS_INTO_NETWORK,
    COUNTRY_GOODS_BACK_TO_STOCKPILE, COUNTRY_GOODS_FROM_EXILES, COUNTRY_GOODS_PUPPET_FROM,
    COUNTRY_GOODS_DAILY_WORK_2, COUNTRY_GOODS_DAILY_WORK_3,
};
constexpr int TRADE_RESET_BLOCKS[] = {
    COUNTRY_GOODS_CONVOYED_IN,       COUNTRY_GOODS_CONVOYED_OUT,           COUNTRY_GOODS_TRADED_AWAY,
    COUNTRY_GOODS_TRADED_AWAY_SANS_ALLIED, COUNTRY_GOODS_REPAID_DEBT,      COUNTRY_GOODS_INCOMING_DEBT,
    COUNTRY_GOODS_TRADED_FOR,        COUNTRY_GOODS_TRADED_FOR_SANS_ALLIED,
};
// Indexed by goods number, so the order must follow that of the goods constants.
constexpr int GLOBAL_KEYS[] = {
    MODIFIER_GLOBAL_SUPPLIES, MODIFIER_GLOBAL_FUEL,  MODIFIER_GLOBAL_MONEY,          MODIFIER_GLOBAL_CRUDE_OIL,
    MODIFIER_GLOBAL_METAL,    MODIFIER_GLOBAL_ENERGY, MODIFIER_GLOBAL_RARE_MATERIALS,
};

// The hex escape ends at G because G is no hex digit. A letter from A to F written straight after
// it would be read as part of the escape.
const char* const GOOD_PLUS = "\xA7G+";
const char* const BAD = "\xA7R";
const char* const WHITE = "\xA7W";

// Does not check that the source holds the amount; callers do. The amount is passed by value, so a
// caller may hand over the source's own holding to empty it.
void Move(CGoodsPool& from, CGoodsPool& to, int goods, std::int64_t amount)
{
    from.AddRaw(goods, -amount);
    to.AddRaw(goods, amount);
}

bool IsSupplyOrFuel(int goods)
{
    return goods == GOODS_SUPPLIES || goods == GOODS_FUEL;
}

// Ids of 0 or below stand for "no province" and give null, as does a missing map.
// FindDeliveryProvince's 0 can therefore be passed in directly.
CProvince* FindProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr && id > 0 ? map->GetProvince(id) : nullptr;
}

bool IsInArea(const COwnerArea* area, int provinceId)
{
    const CProvince* province = FindProvince(provinceId);
    return area != nullptr && province != nullptr && &province->GetOwnerArea() == area;
}

// Where the goods of a cut-off area gather: the start of the country's first
// convoy out of the area that carries trade, lend-lease or neither supplies
// nor fuel; failing that the area's first port; 0 when there is neither.
int FindDeliveryProvince(const CCountry& country, const COwnerArea& area)
{
    for (const CConvoy* convoy : area.GetDepartingConvoys())
        if (convoy->GetOwner() == country.GetTag() &&
            (convoy->IsForTradeRoute() || convoy->IsLendLease() || (!convoy->ShipsSupplies() && !convoy->ShipsFuel())))
            return convoy->GetStartProvinceId();
    return area.GetFirstPort();
}

// A connected province's output goes straight into the country's pool. A cut-off one stores it in
// its own pool and passes it on to the area's delivery province. Both add to the produced total,
// but only connected output is booked as home production, so cut-off goods stay out of the daily
// income.
void CollectFromProvince(CCountry& country, CProvince& province, const COwnerArea* home, CGoodsPool& pool)
{
    CGoodsPool& total = country.GetGoods(COUNTRY_GOODS_PRODUCED_TOTAL);
    // Connected means lying in the capital's area, or drawing supply from a province there.
    // Without a home area both tests fail and every province counts as cut off.
    const bool connected = (home != nullptr && &province.GetOwnerArea() == home) ||
                           IsInArea(home, province.GetSupplySource());
    if (connected)
    {
        CGoodsPool& homeBlock = country.GetGoods(COUNTRY_GOODS_HOME_PRODUCED);
        for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
        {
            const std::int64_t produced = province.GetProduction(goods).GetRaw();
            pool.AddRaw(goods, produced);
            homeBlock.AddRaw(goods, produced);
            total.AddRaw(goods, produced);
        }
        return;
    }
    CGoodsPool& own = province.GetPool();
    for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
    {
        const std::int64_t produced = province.GetProduction(goods).GetRaw();
        own.AddRaw(goods, produced);
        total.AddRaw(goods, produced);
    }
    CProvince* delivery = FindProvince(FindDeliveryProvince(country, province.GetOwnerArea()));
    // Goods stay where they were produced when there is no delivery point or the province is that
    // point itself.
    if (delivery == nullptr || delivery == &province)
        return;
    // The whole of each goods moves: nothing stays behind to be moved twice.
    for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
        Move(own, delivery->GetPool(), goods, own.GetRaw(goods));
}

// Creditors are served in index order from one shrinking pool. With 5 money and instalments of 3
// and then 2, the first is paid and leaves 2; the second is cancelled, because the pool must hold
// more than the instalment.
void RepayDebts(CCountry& country)
{
    const CCountryDataBase& database = CCountryDataBase::GetInstance();
    CGoodsPool& pool = country.GetPool();
    for (int index = 0; index < country.GetPerCountryTableSize(); ++index)
    {
        CDiplomacyStatus* status = country.GetRelation(index);
        CCountry* creditor = database.GetCountryByIndex(index);
        if (status == nullptr || creditor == nullptr || creditor == &country)
            continue;
        const std::int64_t repay = status->GetDailyRepay().GetRaw();
        if (repay <= 0)
            continue;
        if (country.IsAtWar() || pool.GetRaw(GOODS_MONEY) <= repay)
        {
            // War or lack of money sets the instalment to zero, not just skips the day: nothing is
            // paid on later days until it is set again.
            status->SetDailyRepay(CFixedPoint());
            continue;
        }
        Move(pool, creditor->GetPool(), GOODS_MONEY, repay);
        // The payment is booked on both sides, so it shows as the debtor's expense and the
        // creditor's income.
        country.GetGoods(COUNTRY_GOODS_REPAID_DEBT).AddRaw(GOODS_MONEY, repay);
        creditor->GetGoods(COUNTRY_GOODS_INCOMING_DEBT).AddRaw(GOODS_MONEY, repay);
    }
}

// The puppet's delivery point among the areas bordering its capital's area
// that the overlord holds: direct into the overlord's pool for the area of
// the overlord's acting capital or one without a port (the search stops
// there), else the port of the last such area met. Null for direct delivery;
// false when the overlord holds no bordering area.
bool FindTributeDelivery(const COwnerArea& home, const CCountry& overlord, CProvince*& port)
{
    const CProvince* overlordCapital = overlord.GetActingCapitalLocation();
    const COwnerArea* overlordHome = overlordCapital != nullptr ? &overlordCapital->GetOwnerArea() : nullptr;
    bool found = false;
    port = nullptr;
    // The order of the links matters. With two bordering areas that have ports, the later port
    // wins, but a later link to the overlord's home area or to one without a port still overrides
    // both and clears the port.
    for (const COwnerArea::SNeighbourLink& link : home.GetNeighbourLinks())
    {
        const COwnerArea* area = link.m_Area;
        if (area == nullptr || area->GetOwnerTag() != overlord.GetTag())
            continue;
        found = true;
        CProvince* areaPort = FindProvince(area->GetFirstPort());
        if (area == overlordHome || areaPort == nullptr)
        {
            port = nullptr;
            return true;
        }
        port = areaPort;
    }
    return found;
}

std::string ResourceRow(const char* key, std::int64_t amount, bool good)
{
    const std::string value = std::string(good ? GOOD_PLUS : BAD) + ThousandthsToString(SaturateToInt32(amount), 2) + WHITE;
    return GetLocalisedTextWithParameter("VAL", key, value);
}

// Green with a plus above 0 (at or above 0 for the change), red otherwise.
std::string IncomeRow(const char* key, std::int64_t amount)
{
    return ResourceRow(key, amount, amount > 0);
}

// Outflows shown as what they cost: red while they take something.
std::string UseRow(const char* key, std::int64_t amount)
{
    return ResourceRow(key, amount, amount <= 0);
}
} // namespace goods_flow
} // namespace

// Adds in 64 bits and narrows only at the end, so large blocks cannot overflow on the way.
CFixedPoint CCountry::GetDailyIncome(int goods) const
{
    using namespace goods_flow;
    std::int64_t income = 0;
    for (const int block : INCOME_BLOCKS)
        income += GetGoods(block).GetRaw(goods);
    // Convoys bring supplies and fuel to the front, not into the stockpile.
    if (!IsSupplyOrFuel(goods))
        income += GetGoods(COUNTRY_GOODS_CONVOYED_IN).GetRaw(goods);
    return SaturatedRaw(income);
}

CFixedPoint CCountry::GetDailyExpense(int goods) const
{
    using namespace goods_flow;
    // Tribute of 500 is stored as -500, and negating it makes it an expense of +500 like the other
    // blocks.
    std::int64_t expense = -GetGoods(COUNTRY_GOODS_PUPPET_TO).GetRaw(goods);
    for (const int block : EXPENSE_BLOCKS)
        expense += GetGoods(block).GetRaw(goods);
    return SaturatedRaw(expense);
}

CFixedPoint CCountry::GetDailyBalance(int goods) const
{
    // Both sides are 32-bit raw values; widening the first makes the subtraction run in 64 bits.
    return SaturatedRaw(std::int64_t{GetDailyIncome(goods).GetRaw()} - GetDailyExpense(goods).GetRaw());
}

CFixedPoint CCountry::GetDailyNeed(int goods) const
{
    return GetDailyExpense(goods);
}

// The order matters: the blocks are cleared, production is collected, then tribute is taken from a
// pool that includes today's output, and debts come last from what is left. A puppet that has just
// sent tribute in money holds at most 2,000, so an instalment of 2,000 or more is cancelled.
void CCountry::CollectDailyProduction()
{
    using namespace goods_flow;
    GetGoods(COUNTRY_GOODS_HOME_PRODUCED).Clear();
    GetGoods(COUNTRY_GOODS_PRODUCED_TOTAL).Clear();
    CGoodsPool& pool = GetPool();
    for (const int goods : {GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT})
    {
        const std::int64_t base = GetBaseResourceProduction(goods).GetRaw();
        pool.AddRaw(goods, base);
        GetGoods(COUNTRY_GOODS_HOME_PRODUCED).AddRaw(goods, base);
    }
    // A country without an acting capital has no home area, so its provinces all keep their goods
    // outside the country's pool.
    const CProvince* capital = GetActingCapitalLocation();
    const COwnerArea* home = capital != nullptr ? &capital->GetOwnerArea() : nullptr;
    // Most provinces produce nothing and are done with their production read.
    WalkProvincesAhead(
        m_ControlledProvinces, [](CProvince& ahead) { PrefetchBlock(&ahead.GetCurrentProduction(), sizeof(CGoodsPool)); },
        [](const CProvince&) {},
        [&](CProvince* province) {
            if (province != nullptr)
                CollectFromProvince(*this, *province, home, pool);
        });
    if (IsPuppet())
        SendTributeToOverlord();
    RepayDebts(*this);
}

void CCountry::SendTributeToOverlord()
{
    using namespace goods_flow;
    CGoodsPool& sent = GetGoods(COUNTRY_GOODS_PUPPET_TO);
    // Cleared before the early returns, so that a day on which nothing can be sent does not show
    // the previous amount.
    sent.Clear();
    CCountry* overlord = m_Overlord.GetCountry();
    const CProvince* capital = GetActingCapitalLocation();
    // Tribute flows only while the puppet governs from its proper capital. A moved capital, a
    // government in exile or an overlord that no longer exists stops it.
    if (overlord == nullptr || overlord == this || !overlord->Exists() || capital == nullptr ||
        m_ActingCapital != m_Capital || IsGovernmentInExile())
        return;
    CProvince* port = nullptr;
    if (!FindTributeDelivery(capital->GetOwnerArea(), *overlord, port))
        return;
    CGoodsPool& pool = GetPool();
    // Through a port the goods land in that province's pool, not in the overlord's stockpile.
    CGoodsPool& destination = port != nullptr ? port->GetPool() : overlord->GetPool();
    for (int goods = FIRST_PRODUCED; goods <= LAST_PRODUCED; ++goods)
    {
        // With 2,500 metal in the pool, 500 is sent and -500 booked. At 2,000 or less nothing
        // moves, so tribute never takes the pool below the kept amount.
        const std::int64_t surplus = pool.GetRaw(goods) - TRIBUTE_KEPT_RAW;
        if (surplus <= 0)
            continue;
        Move(pool, destination, goods, surplus);
        sent.AddRaw(goods, -surplus);
        // Only direct delivery is booked as the overlord's income; goods left at a port have not
        // reached its stockpile yet.
        if (port == nullptr)
            overlord->GetGoods(COUNTRY_GOODS_PUPPET_FROM).AddRaw(goods, surplus);
    }
}

void CCountry::ResetDailyGoodsStatistics()
{
    for (const int block : goods_flow::DAILY_RESET_BLOCKS)
        GetGoods(block).Clear();
    // The supply need is a single figure outside the blocks and starts the day at zero with them.
    m_DailySupplyNeed = CFixedPoint();
}

// Kept apart from ResetDailyGoodsStatistics so that the trade and debt blocks can be cleared at a
// different moment. RepayDebts adds to two of them, so a reset after it would wipe that day's
// repayments from the daily sums.
void CCountry::ResetDailyTradeStatistics()
{
    for (const int block : goods_flow::TRADE_RESET_BLOCKS)
        GetGoods(block).Clear();
}

void CCountry::HandExileSuppliesToHost()
{
    using namespace goods_flow;
    CProvince* capital = GetActingCapitalLocation();
    // The host is whoever controls the province where the exile government sits, not necessarily
    // its owner.
    CCountry* host = capital != nullptr ? capital->GetController().GetCountry() : nullptr;
    if (!IsGovernmentInExile() || host == nullptr || host == this)
        return;
    CGoodsPool& exilePool = GetGoods(COUNTRY_GOODS_EXILE_POOL);
    for (const int goods : {GOODS_SUPPLIES, GOODS_FUEL})
    {
        const std::int64_t amount = exilePool.GetRaw(goods);
        // The whole holding is handed over, which empties the exile pool for these goods and
        // prevents booking them twice. They enter the capital province's pool, while the host's
        // block only records the amount.
        host->GetGoods(COUNTRY_GOODS_FROM_EXILES).AddRaw(goods, amount);
        Move(exilePool, capital->GetPool(), goods, amount);
    }
}

void CCountry::ClampPool()
{
    GetPool().Clamp(CFixedPoint::FromRaw(static_cast<std::int32_t>(goods_flow::POOL_MAXIMUM_RAW)));
}

// Brigades per IC, a quarter of that, scaled by neutrality. With 300 brigades, 100 IC and a
// neutrality of 50: 300,000,000 / 100,000 = 3000, a quarter is 750, and half of that is 375, a
// demand of 0.375. War or an IC of zero gives no demand, which also keeps the division from
// failing.
CFixedPoint CCountry::GetPeacetimeTroopDemand() const
{
    using namespace goods_flow;
    const std::int64_t ic = GetTotalIC();
    if (IsAtWar() || ic == 0)
        return CFixedPoint();
    // Formed in 64 bits: 3,000 brigades already pass 32 bits here.
    const std::int64_t perIC = std::int64_t{m_ConsumerDemandBrigades} * 1000 * 1000 / (ic * 1000);
    const std::int64_t demand = perIC * TROOP_DEMAND_PART / 1000;
    // Turns neutrality into a share in thousandths: 100 or more counts in full, 0 or below removes
    // the demand.
    const std::int64_t neutrality =
        std::clamp<std::int64_t>(std::int64_t{m_EffectiveNeutrality.GetRaw()} * 1000 / FULL_NEUTRALITY_RAW, 0, 1000);
    return SaturatedRaw(demand * neutrality / 1000);
}

// A peacetime modifier of 0.400 and a troop demand of 0.375 give 0.775; 0.700 and 0.375 would give
// 1.075 and are cut to 0.99. In war the troop part is zero and only the war modifier counts.
CFixedPoint CCountry::GetConsumerGoodsDemand() const
{
    using namespace goods_flow;
    const int key = IsAtWar() ? MODIFIER_WAR_CONSUMER_GOODS_DEMAND : MODIFIER_PEACE_CONSUMER_GOODS_DEMAND;
    const std::int64_t demand =
        std::int64_t{m_CumulativeModifier.GetValue(key).GetRaw()} + GetPeacetimeTroopDemand().GetRaw();
    return SaturatedRaw(std::clamp(demand, LEAST_DEMAND_RAW, MOST_DEMAND_RAW));
}

// The law's cost is a share of the money that the country's maximum IC would earn at the fixed
// rate: an income of 5000 raw and a cost of 200 raw give 1000 raw. A country the game state does
// not hold needs nothing.
CFixedPoint CCountry::GetConsumerGoodsNeed(const CLaw& law) const
{
    if (!GetCountryGameState().IsPresent(m_Tag.GetIndex()))
        return CFixedPoint();
    // The cast is unchecked, so the object behind this slider index must be a
    // CDistributeConsumerGoods.
    const auto& consumerGoods =
        static_cast<const CDistributeConsumerGoods&>(GetProductionSlider(PRODUCTION_SLIDER_CONSUMER_GOODS));
    const std::int64_t income = consumerGoods.GetMoneyIncome(goods_flow::NEED_RATE_RAW, std::int64_t{m_MaxIC} * 1000);
    return SaturatedRaw(income * law.GetCost().GetRaw() / 1000);
}

// The change row is always present, while each other row appears only when its block holds
// something. Goods out of range give an empty text; the same check guards the index into
// GLOBAL_KEYS at the end.
std::string CCountry::GetResourceBalanceText(int goods) const
{
    using namespace goods_flow;
    if (goods < 0 || goods >= GOODS_TRADED_COUNT)
        return std::string();
    const auto amount = [this, goods](int block) { return GetGoods(block).GetRaw(goods); };
    const std::int64_t change = std::int64_t{GetDailyIncome(goods).GetRaw()} - GetDailyExpense(goods).GetRaw();
    std::string text = ResourceRow("RES_CHANGE", change, change >= 0);
    const auto addIncome = [&text](const char* key, std::int64_t value, bool shown) {
        if (shown)
            text += IncomeRow(key, value);
    };
    const std::int64_t home = amount(COUNTRY_GOODS_HOME_PRODUCED);
    const std::int64_t convoyedIn = amount(COUNTRY_GOODS_CONVOYED_IN);
    const std::int64_t tradedFor = amount(COUNTRY_GOODS_TRADED_FOR);
    const std::int64_t fromDebt = amount(COUNTRY_GOODS_INCOMING_DEBT);
    const std::int64_t fromPuppets = amount(COUNTRY_GOODS_PUPPET_FROM);
    const std::int64_t convertedOut = amount(COUNTRY_GOODS_CONVERTED_FROM);
    const std::int64_t convertedIn = amount(COUNTRY_GOODS_CONVERTED_TO);
    const std::int64_t tradedAway = amount(COUNTRY_GOODS_TRADED_AWAY);
    const std::int64_t repaid = amount(COUNTRY_GOODS_REPAID_DEBT);
    const std::int64_t convoyedOut = amount(COUNTRY_GOODS_CONVOYED_OUT);
    const std::int64_t sent = amount(COUNTRY_GOODS_PUPPET_TO);
    const std::int64_t intoNet = amount(COUNTRY_GOODS_INTO_NETWORK);
    const std::int64_t used = amount(COUNTRY_GOODS_USED_TROOPS);
    const std::int64_t back = amount(COUNTRY_GOODS_BACK_TO_STOCKPILE);
    addIncome("RES_PROD", home, home > 0);
    // Leaves out supplies and fuel just as GetDailyIncome does, so the row never shows an amount
    // that the change ignores.
    addIncome("RES_CONVOYED_IN", convoyedIn, !IsSupplyOrFuel(goods) && convoyedIn > 0);
    addIncome("RES_TRADED_FOR", tradedFor, tradedFor > 0);
    addIncome("RES_INC_DEBT", fromDebt, fromDebt > 0);
    addIncome("RES_FROM_PUPPETS", fromPuppets, fromPuppets > 0);
    // Conversion uses one label for both directions. The outgoing amount is negated and so turns
    // red, and both rows appear when goods went both ways.
    addIncome("RES_CONVERTED", -convertedOut, convertedOut != 0);
    addIncome("RES_CONVERTED", convertedIn, convertedIn != 0);
    addIncome("RES_TRADED_AWAY", -tradedAway, tradedAway > 0);
    addIncome("RES_REPAID_AWAY", -repaid, repaid > 0);
    addIncome("RES_CONVOYED_OUT", -convoyedOut, convoyedOut > 0);
    // The block is already negative, so it is passed on as it stands and tested for being below
    // zero.
    addIncome("RES_SENT_TO_MASTER", sent, sent < 0);
    // These two outflows keep their positive sign, so UseRow is needed to colour them red;
    // IncomeRow would show them green with a plus.
    if (intoNet > 0)
        text += UseRow("RES_INTO_NET", intoNet);
    if (used > 0)
        text += UseRow("RES_USED", used);
    addIncome("RES_SHIPPED_BACK", back, back > 0);
    text += "\n";
    text += m_CumulativeModifier.GetBreakdownText(GLOBAL_KEYS[goods], CFixedPoint(1));
    return text;
}
