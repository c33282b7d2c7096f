// The day's goods statistics of a country: their sums, resets and saved
// form, the consumer-goods demand, debt repayment and the resource tooltip.

#include "country/country.h"

#include "country/country_database.h"
#include "country/country_game_state.h"
#include "institutions/law.h"
#include "diplomacy/diplomacy_status.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "source/institutions/institutions_fixture.h"
#include "support/fixed_raw.h"
#include "worldgen/home_front_text_writer.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace
{
// The tests book amounts into the goods blocks of a country, one block for each kind of flow, and
// check what the daily sums, the two resets, the tooltip and the debt repayment make of them.
// Amounts are fixed-point numbers in thousandths, so Fixed(1000) is 1.000. Demand, law costs and
// the pool limits are checked on the same two countries. Defines and the country database are
// global, so whatever a test or SetUp changes there is put back before the next test.
constexpr int MAX_RAW = std::numeric_limits<std::int32_t>::max();

class CountryGoodsTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        // The order of the entries sets the indexes on which Germany() and England() rely: GER is
        // 1 and ENG is 2.
        CCountryDataBase::GetInstance().Load(Reader("GER = { color = { 1 1 1 } }\nENG = { color = { 1 1 1 } }\n"));
        // Relations are made once both countries exist, because DebtRepayment looks up one country
        // by the index of the other.
        for (int index = 1; index <= 2; ++index)
            Country(index).InitRelations();
        // A raw 1000 is one year, so a debt of 365.000 is repaid at 1.000 a day.
        SetYearsToRepay(1000);
        ClearLog();
    }
    void TearDown() override
    {
        SetYearsToRepay(0);
        // The countries go before the base fixture is torn down, the reverse of the order in which
        // they were set up.
        CCountryDataBase::DeleteInstance();
        CInstitutionsTest::TearDown();
    }

    static void SetYearsToRepay(int raw)
    {
        // A group is a row of raw integers indexed by its enum, so the value is written in
        // thousandths.
        CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY)[static_cast<std::size_t>(
            EDiplomacyDefine::YEARS_TO_REPAY_DEBT)] = raw;
    }
    static CCountry& Country(int index) { return *CCountryDataBase::GetInstance().GetCountryByIndex(index); }
    static CCountry& Germany() { return Country(1); }
    static CCountry& England() { return Country(2); }
    // Booking replaces the amount in the block and does not add to it, so a test can book the same
    // block again with a new value.
    static void Book(CCountry& country, int block, int goods, int raw)
    {
        country.GetGoods(block).Set(goods, Fixed(raw));
    }
    static bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};
} // namespace

// Convoys carry supplies and fuel to the front: neither is income nor shown.
TEST_F(CountryGoodsTest, ConvoyedInSuppliesAndFuelAreNoIncome)
{
    CCountry& country = Germany();
    // Money is the control: both of its blocks count, 5.000 + 1.000 = 6.000, where supplies and
    // fuel keep the 1.000 produced at home.
    for (const int goods : {GOODS_SUPPLIES, GOODS_FUEL, GOODS_MONEY})
    {
        Book(country, COUNTRY_GOODS_CONVOYED_IN, goods, 5000);
        Book(country, COUNTRY_GOODS_HOME_PRODUCED, goods, 1000);
    }
    EXPECT_EQ(country.GetDailyIncome(GOODS_SUPPLIES), Fixed(1000));
    EXPECT_EQ(country.GetDailyIncome(GOODS_FUEL), Fixed(1000));
    EXPECT_EQ(country.GetDailyIncome(GOODS_MONEY), Fixed(6000));
    // No texts are loaded, so a row of the tooltip would show its bare key, which is what the
    // search looks for.
    EXPECT_FALSE(Holds(country.GetResourceBalanceText(GOODS_SUPPLIES), "RES_CONVOYED_IN"));
    EXPECT_FALSE(Holds(country.GetResourceBalanceText(GOODS_FUEL), "RES_CONVOYED_IN"));
    EXPECT_TRUE(Holds(country.GetResourceBalanceText(GOODS_MONEY), "RES_CONVOYED_IN"));
}

// Every inflow and outflow block counts once; the tribute block holds its
// amounts negative; the industry need (what the whole IC would burn) is no
// outflow, the usage of the IC spent is; the sums saturate rather than wrap.
TEST_F(CountryGoodsTest, IncomeExpenseBalanceAndNeed)
{
    CCountry& country = Germany();
    const int incomes[] = {COUNTRY_GOODS_HOME_PRODUCED, COUNTRY_GOODS_PUPPET_FROM, COUNTRY_GOODS_TRADED_FOR,
                           COUNTRY_GOODS_FROM_EXILES,   COUNTRY_GOODS_CONVERTED_TO, COUNTRY_GOODS_INCOMING_DEBT,
                           COUNTRY_GOODS_BACK_TO_STOCKPILE, COUNTRY_GOODS_CONVOYED_IN};
    const int expenses[] = {COUNTRY_GOODS_TRADED_AWAY,    COUNTRY_GOODS_REPAID_DEBT,  COUNTRY_GOODS_CONVOYED_OUT,
                            COUNTRY_GOODS_CONVERTED_FROM, COUNTRY_GOODS_USED_TROOPS, COUNTRY_GOODS_INTO_NETWORK};
    for (const int block : incomes)
        Book(country, block, GOODS_METAL, 1000);
    for (const int block : expenses)
        Book(country, block, GOODS_METAL, 100);
    // The negative amount is subtracted from the outflows and so raises them: 6 * 100 - (-300) =
    // 900.
    Book(country, COUNTRY_GOODS_PUPPET_TO, GOODS_METAL, -300);
    // Blocks outside the sums change nothing.
    Book(country, COUNTRY_GOODS_PRODUCED_TOTAL, GOODS_METAL, 9000);
    Book(country, COUNTRY_GOODS_TRADED_AWAY_SANS_ALLIED, GOODS_METAL, 9000);
    Book(country, COUNTRY_GOODS_USED_INDUSTRY, GOODS_METAL, 9000);
    // Eight inflow blocks of 1000 each make 8000; a block left out or counted twice would shift
    // the sum by a full 1000.
    EXPECT_EQ(country.GetDailyIncome(GOODS_METAL), Fixed(8000));
    EXPECT_EQ(country.GetDailyExpense(GOODS_METAL), Fixed(900));
    EXPECT_EQ(country.GetDailyNeed(GOODS_METAL), Fixed(900));
    EXPECT_EQ(country.GetDailyBalance(GOODS_METAL), Fixed(7100));

    // Energy has had nothing booked so far, so the metal amounts above do not mix with the limits
    // tested here.
    Book(country, COUNTRY_GOODS_HOME_PRODUCED, GOODS_ENERGY, MAX_RAW);
    Book(country, COUNTRY_GOODS_PUPPET_FROM, GOODS_ENERGY, MAX_RAW);
    Book(country, COUNTRY_GOODS_TRADED_AWAY, GOODS_ENERGY, MAX_RAW);
    Book(country, COUNTRY_GOODS_INTO_NETWORK, GOODS_ENERGY, MAX_RAW);
    // Two bookings of the largest value add up to about twice what 32 bits hold, and the sum stops
    // at the maximum.
    EXPECT_EQ(country.GetDailyIncome(GOODS_ENERGY).GetRaw(), MAX_RAW);
    EXPECT_EQ(country.GetDailyExpense(GOODS_ENERGY).GetRaw(), MAX_RAW);
    Book(country, COUNTRY_GOODS_HOME_PRODUCED, GOODS_ENERGY, 0);
    // Now the lower end: income is -MAX_RAW and the expense already stands at MAX_RAW, so their
    // difference of about -4.29 billion stops at the smallest 32-bit value.
    Book(country, COUNTRY_GOODS_PUPPET_FROM, GOODS_ENERGY, -MAX_RAW);
    EXPECT_EQ(country.GetDailyBalance(GOODS_ENERGY).GetRaw(), std::numeric_limits<std::int32_t>::min());
}

// The day's reset and the trade reset each zero their own blocks only.
TEST_F(CountryGoodsTest, ResetsZeroTheirOwnBlocks)
{
    CCountry& country = Germany();
    // Every block gets a different amount other than zero, so a block cleared by mistake or given
    // another's value shows up.
    for (int block = 0; block < COUNTRY_GOODS_COUNT; ++block)
        Book(country, block, GOODS_MONEY, 1000 + block);
    country.ResetDailyGoodsStatistics();
    const int dayBlocks[] = {COUNTRY_GOODS_USED_INDUSTRY,  COUNTRY_GOODS_USED_TROOPS,  COUNTRY_GOODS_INTO_NETWORK,
                             COUNTRY_GOODS_BACK_TO_STOCKPILE, COUNTRY_GOODS_FROM_EXILES, COUNTRY_GOODS_PUPPET_FROM,
                             COUNTRY_GOODS_DAILY_WORK_2,   COUNTRY_GOODS_DAILY_WORK_3};
    const int tradeBlocks[] = {COUNTRY_GOODS_CONVOYED_IN,  COUNTRY_GOODS_CONVOYED_OUT,
                               COUNTRY_GOODS_TRADED_AWAY,  COUNTRY_GOODS_TRADED_AWAY_SANS_ALLIED,
                               COUNTRY_GOODS_REPAID_DEBT,  COUNTRY_GOODS_INCOMING_DEBT,
                               COUNTRY_GOODS_TRADED_FOR,   COUNTRY_GOODS_TRADED_FOR_SANS_ALLIED};
    // The parameter is a reference to an array of exactly eight, so both lists must keep eight
    // entries or this size has to change with them.
    const auto zeroed = [](const int(&blocks)[8], int block) {
        for (const int b : blocks)
            if (b == block)
                return true;
        return false;
    };
    // All blocks are walked, not just the listed ones: a block outside the list must still hold
    // its amount.
    for (int block = 0; block < COUNTRY_GOODS_COUNT; ++block)
        EXPECT_EQ(country.GetGoods(block).Get(GOODS_MONEY), zeroed(dayBlocks, block) ? Fixed(0) : Fixed(1000 + block))
            << block;
    // The trade reset runs on top of the first one, so from here on the blocks of both lists are
    // zero.
    country.ResetDailyTradeStatistics();
    for (int block = 0; block < COUNTRY_GOODS_COUNT; ++block)
        EXPECT_EQ(country.GetGoods(block).Get(GOODS_MONEY),
                  zeroed(dayBlocks, block) || zeroed(tradeBlocks, block) ? Fixed(0) : Fixed(1000 + block))
            << block;
    // The exile pool is in neither list: it is a stock that lasts beyond the day.
    EXPECT_EQ(country.GetGoods(COUNTRY_GOODS_EXILE_POOL).Get(GOODS_MONEY), Fixed(1000 + COUNTRY_GOODS_EXILE_POOL));
}

// A quarter of the brigades per IC, weighted by neutrality, formed in 64
// bits; the whole demand stays within 0.010 .. 0.990.
TEST_F(CountryGoodsTest, ConsumerGoodsDemand)
{
    // Brigades and IC are whole numbers, the rest is in thousandths. In the second case 100
    // brigades on 100 IC give 0.250, a neutrality of 50.000 halves that to 0.125, and the modifier
    // of 0.200 makes 0.325. Neutrality counts between 0 and 100, so 150.000 still gives 0.250 and
    // -5.000 gives nothing. Without IC, or at war, the troop part is zero and the modifier stands
    // alone.
    const struct
    {
        int brigades;
        int ic;
        int neutrality;
        bool war;
        int modifier;
        int troops;
        int demand;
    } cases[] = {
        {100, 100, 100000, false, 200, 250, 450},    {100, 100, 50000, false, 200, 125, 325},
        {100, 100, 150000, false, 0, 250, 250},      {100, 100, -5000, false, 0, 0, 10},
        {100, 0, 100000, false, 300, 0, 300},        {100, 100, 100000, true, 500, 0, 500},
        {3000, 1, 100000, false, 0, 750000, 990},    {0, 50, 100000, false, -5000, 0, 10},
        {0, 50, 100000, false, 5000, 0, 990},
    };
    CCountry& country = Germany();
    for (const auto& c : cases)
    {
        country.SetConsumerDemandBrigades(c.brigades);
        country.SetTotalIC(c.ic);
        country.SetEffectiveNeutrality(Fixed(c.neutrality));
        country.SetAtWar(c.war);
        // One country serves all cases, so modifiers set earlier stay. In the war case the peace
        // modifier is still 300 from the case before, and a demand of 500 instead of 800 shows
        // that it is left out.
        country.GetCumulativeModifier().SetValue(
            c.war ? MODIFIER_WAR_CONSUMER_GOODS_DEMAND : MODIFIER_PEACE_CONSUMER_GOODS_DEMAND, Fixed(c.modifier));
        EXPECT_EQ(country.GetPeacetimeTroopDemand(), Fixed(c.troops)) << c.brigades << " " << c.ic;
        EXPECT_EQ(country.GetConsumerGoodsDemand(), Fixed(c.demand)) << c.brigades << " " << c.ic;
    }
}

// The money an economic law costs: the consumer-goods income of the whole
// base IC at a rate of 30, raised by the global money bonus and weighed by
// the law's cost; nothing for a country the game does not hold.
TEST_F(CountryGoodsTest, ConsumerGoodsNeedOfALaw)
{
    // The game holds index 1 alone, so Germany pays and England, with the same IC, does not.
    struct CFirstPresent : CCountryGameState
    {
        bool IsPresent(int index) const override { return index == 1; }
    } present;
    CLaw law("test_law", 1, nullptr);
    Read(law, "cost = 0.500\n", CStream::TYPE_TEXT);
    ASSERT_EQ(law.GetCost(), Fixed(500));
    std::int32_t& icToMoney = CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(
        EEconomyDefine::IC_TO_MONEY)];
    // The define is changed after the last ASSERT of this test. An EXPECT that fails lets the body
    // run on, so the lines at the end that restore it are reached.
    const std::int32_t oldIcToMoney = icToMoney;
    icToMoney = 2000;
    for (CCountry* country : {&Germany(), &England()})
        country->SetMaxIC(20);
    Germany().GetCumulativeModifier().SetValue(MODIFIER_GLOBAL_MONEY, Fixed(250));

    // With no game state set, no country counts as held by the game, not even Germany.
    EXPECT_EQ(Germany().GetConsumerGoodsNeed(law), Fixed(0));
    SetCountryGameState(&present);
    // 30 x 20 IC = 600 IC of consumer goods.
    const std::int64_t money = std::int64_t{600000} * 2000 / 1000 * 1250 / 1000;
    // In raw numbers, 600000 * 2 = 1200000 for the IC-to-money rate, * 1.25 = 1500000 with the
    // bonus, and half of that for the law's cost: 750000, or 750.000 money.
    EXPECT_EQ(Germany().GetConsumerGoodsNeed(law).GetRaw(), money * 500 / 1000);
    EXPECT_EQ(England().GetConsumerGoodsNeed(law), Fixed(0));
    // The state is a local object, so the global pointer must be cleared before the test ends.
    SetCountryGameState(nullptr);
    icToMoney = oldIcToMoney;
}

// Debts are repaid daily from the pool, booked on both sides; war or a pool
// of no more money than the day's repayment stops the repayment.
TEST_F(CountryGoodsTest, DebtRepayment)
{
    CCountry& debtor = Germany();
    CCountry& creditor = England();
    CDiplomacyStatus& status = *debtor.GetRelation(creditor.GetTag().GetIndex());
    // The day's repayment is 1.000. A pool of exactly 1.000 pays nothing, and 1.001 pays and keeps
    // 0.001, so the pool has to hold more than the repayment.
    const struct
    {
        bool war;
        int money;
        int repaid;
    } cases[] = {{false, 5000, 1000}, {true, 5000, 0}, {false, 1000, 0}, {false, 1001, 1000}};
    for (const auto& c : cases)
    {
        status.SetDebt(Fixed(365000));
        // The stored rate is cleared so that each case has to work it out again from the debt.
        status.SetDailyRepay(CFixedPoint());
        debtor.SetAtWar(c.war);
        debtor.GetPool().Set(GOODS_MONEY, Fixed(c.money));
        creditor.GetPool().Set(GOODS_MONEY, Fixed(0));
        // Both booking blocks of the repayment belong to the trade reset. Without it the 1.000 of
        // the first case would still stand in the cases that pay nothing.
        debtor.ResetDailyTradeStatistics();
        creditor.ResetDailyTradeStatistics();
        // The call is made on the debtor alone; it also credits the creditor's pool and books the
        // creditor's inflow.
        debtor.CollectDailyProduction();
        EXPECT_EQ(debtor.GetPool().Get(GOODS_MONEY), Fixed(c.money - c.repaid)) << c.war << " " << c.money;
        EXPECT_EQ(creditor.GetPool().Get(GOODS_MONEY), Fixed(c.repaid));
        EXPECT_EQ(debtor.GetGoods(COUNTRY_GOODS_REPAID_DEBT).Get(GOODS_MONEY), Fixed(c.repaid));
        EXPECT_EQ(creditor.GetGoods(COUNTRY_GOODS_INCOMING_DEBT).Get(GOODS_MONEY), Fixed(c.repaid));
        EXPECT_EQ(status.GetStoredDailyRepay(), Fixed(c.repaid));
        EXPECT_EQ(debtor.GetDailyExpense(GOODS_MONEY), Fixed(c.repaid));
        EXPECT_EQ(creditor.GetDailyIncome(GOODS_MONEY), Fixed(c.repaid));
    }
}

// The pool stays within 0 .. 999,999.000.
TEST_F(CountryGoodsTest, PoolClamp)
{
    CCountry& country = Germany();
    country.GetPool().Set(GOODS_SUPPLIES, Fixed(-5));
    country.GetPool().Set(GOODS_MONEY, CFixedPoint::FromRaw(MAX_RAW));
    // An amount exactly at the upper limit has to pass unchanged.
    country.GetPool().Set(GOODS_METAL, Fixed(999999000));
    country.ClampPool();
    EXPECT_EQ(country.GetPool().Get(GOODS_SUPPLIES), Fixed(0));
    EXPECT_EQ(country.GetPool().Get(GOODS_MONEY), Fixed(999999000));
    EXPECT_EQ(country.GetPool().Get(GOODS_METAL), Fixed(999999000));
}

// The rows of the tooltip: the change always, each other row only with an
// amount, outflows red, two decimals truncated.
TEST_F(CountryGoodsTest, ResourceBalanceText)
{
    SetTexts(GetHomeFrontTextRows());
    CCountry& country = Germany();
    // A search from position 0 backwards matches at the very start alone, so this also fixes the
    // change as the first row.
    EXPECT_EQ(country.GetResourceBalanceText(GOODS_METAL).rfind("Change today: \xA7G+0.00\xA7W\n", 0), 0u);
    EXPECT_FALSE(Holds(country.GetResourceBalanceText(GOODS_METAL), "Produced"));
    Book(country, COUNTRY_GOODS_HOME_PRODUCED, GOODS_METAL, 2567);
    Book(country, COUNTRY_GOODS_USED_TROOPS, GOODS_METAL, 4000);
    // The industry need is no row of its own and no part of the change.
    Book(country, COUNTRY_GOODS_USED_INDUSTRY, GOODS_METAL, 7000);
    Book(country, COUNTRY_GOODS_PUPPET_TO, GOODS_METAL, -1000);
    const std::string text = country.GetResourceBalanceText(GOODS_METAL);
    // The change is 2567 - 4000 - 1000 = -2433, shown as -2.43. The industry need of 7000 would
    // have made it -9.43.
    EXPECT_TRUE(Holds(text, "\xA7R-2.43\xA7W")) << text;
    // 2.567 is cut to 2.56; rounding would show 2.57.
    EXPECT_TRUE(Holds(text, "\xA7G+2.56\xA7W")) << text;
    EXPECT_TRUE(Holds(text, "\xA7R4.00\xA7W")) << text;
    EXPECT_TRUE(Holds(text, "\xA7R-1.00\xA7W")) << text;
    // Tribute is stored negative and shown with its sign, while the troops' usage is stored
    // positive and shown without one, red all the same.
    EXPECT_TRUE(Holds(text, "Sent to our overlord: \xA7R-1.00\xA7W\n")) << text;
    EXPECT_TRUE(Holds(text, "Used: \xA7R4.00\xA7W\n")) << text;
    EXPECT_FALSE(Holds(text, "Traded for")) << text;
    // The count is one past the last traded good and gives an empty text.
    EXPECT_EQ(country.GetResourceBalanceText(GOODS_TRADED_COUNT), "");
}
