// A country's industrial capacity: base and effective IC from the provinces
// and bonuses, the raw-material cap, energy into crude oil, crude oil into
// fuel, lend-lease IC and diplomatic influence. The fixture has no map, so
// the pool is the country's own; the capital's area is the world tests'.

#include "country/country.h"

#include "commands/setup_commands.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/fixed_raw.h"


namespace
{
using namespace diplomacy_test;

class CountryCapacityTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        LoadStaticModifiers(CStaticModifierDataBase::GetInstance(), Reader("base_values = { ic = 1.5 }"));
        for (const char* letters : {"GER", "ENG"})
        {
            CProvince& province = Home(letters);
            province.ChangeOwner(Tag(letters));
            province.AddCore(Tag(letters));
            Country(letters).SetActingCapital(province.GetProvinceID());
        }
    }

    static CProvince& Home(const char* letters) { return *State().GetProvince(Tag(letters).GetIndex()); }
    static void SetIC(CProvince& province, int icRaw, int localRaw = 0)
    {
        province.GetModifier().SetValue(MODIFIER_IC, Fixed(icRaw));
        province.GetModifier().SetValue(MODIFIER_LOCAL_IC, Fixed(localRaw));
    }
    static void SetPool(CCountry& country, int good, int raw) { country.GetPool().Set(good, Fixed(raw)); }
    static int Pool(CCountry& country, int good) { return country.GetPool().Get(good).GetRaw(); }
    static void SetTech(CCountry& country, ETechValue value, int raw)
    {
        country.GetTechnologyStatus().SetValue(value, Fixed(raw));
    }
    static int Block(const CCountry& country, int block, int good) { return country.GetGoods(block).Get(good).GetRaw(); }
};
} // namespace

TEST_F(CountryCapacityTest, BaseAndEffectiveICFromTheProvincesAndBonuses)
{
    const struct
    {
        int ic;
        int localIC;
        int globalIC;
        int technology;
        int base;
        int effective;
    } cases[] = {
        {0, 0, 0, 0, 1, 1},             // no industry: the base value alone, and at least 1
        {-5000, 0, 0, 0, 1, 1},         // a negative province takes nothing away
        {10000, -500, 0, 0, 6, 6},      // 10 x 0.5 + 1.5
        {10000, 0, 200, 100, 11, 14},   // 11 x 1.3 = 14.3
        {10000, 0, -2000, 0, 11, 1},    // bonuses below nothing still leave 1
        {3000000, 0, 0, 0, 3001, 3001}, // large IC stays whole
    };
    CCountry& germany = Country("GER");
    for (const auto& c : cases)
    {
        SetIC(Home("GER"), c.ic, c.localIC);
        germany.GetCumulativeModifier().SetValue(MODIFIER_GLOBAL_IC, Fixed(c.globalIC));
        SetTech(germany, TECH_IC_MODIFIER, c.technology);
        germany.UpdateIndustrialCapacity(false);
        EXPECT_EQ(germany.GetMaxIC(), c.base) << c.ic;
        EXPECT_EQ(germany.GetTotalIC(), c.effective) << c.ic;
        // What the effective IC needs a day: 1 metal, 2 energy, 0.5 rare materials per IC.
        EXPECT_EQ(Block(germany, COUNTRY_GOODS_USED_INDUSTRY, GOODS_METAL), c.effective * 1000) << c.ic;
        EXPECT_EQ(Block(germany, COUNTRY_GOODS_USED_INDUSTRY, GOODS_ENERGY), c.effective * 2000) << c.ic;
        EXPECT_EQ(Block(germany, COUNTRY_GOODS_USED_INDUSTRY, GOODS_RAREMAT), c.effective * 500) << c.ic;
    }
}

TEST_F(CountryCapacityTest, RawMaterialsCapTheDailyIC)
{
    CCountry& germany = Country("GER");
    SetIC(Home("GER"), 8500);
    // Metal for 12, energy for 6.5, rare materials for 20: 6 whole IC of 10.
    SetPool(germany, GOODS_METAL, 12000);
    SetPool(germany, GOODS_ENERGY, 13000);
    SetPool(germany, GOODS_RAREMAT, 10000);
    EXPECT_EQ(germany.GetMaxSupportableIC(), Fixed(6500));
    germany.UpdateIndustrialCapacity(true);
    EXPECT_EQ(germany.GetTotalIC(), 6);
    EXPECT_EQ(germany.GetICLostToShortage(), Fixed(-4000));
    // The need stands for the IC before the cap.
    EXPECT_EQ(Block(germany, COUNTRY_GOODS_USED_INDUSTRY, GOODS_METAL), 10000);

    germany.ConsumeResourcesForIC(Fixed(2000));
    EXPECT_EQ(Pool(germany, GOODS_METAL), 10000);
    EXPECT_EQ(Pool(germany, GOODS_ENERGY), 9000);
    EXPECT_EQ(Pool(germany, GOODS_RAREMAT), 9000);
    EXPECT_EQ(Block(germany, COUNTRY_GOODS_USED_TROOPS, GOODS_ENERGY), 4000);

    // A recount within the day keeps the day's loss.
    germany.UpdateIndustrialCapacity(false);
    EXPECT_EQ(germany.GetICLostToShortage(), Fixed(-4000));

    // The loss is the day's: a plentiful day loses nothing.
    SetPool(germany, GOODS_METAL, 100000);
    SetPool(germany, GOODS_ENERGY, 200000);
    SetPool(germany, GOODS_RAREMAT, 100000);
    SetPool(germany, GOODS_OIL, 1000000);
    germany.UpdateIndustrialCapacity(true);
    EXPECT_EQ(germany.GetTotalIC(), 10);
    EXPECT_EQ(germany.GetICLostToShortage(), CFixedPoint());
}

TEST_F(CountryCapacityTest, SpareEnergyTurnsIntoCrudeOilWithinItsLimits)
{
    const struct
    {
        const char* name;
        int ic;
        int energy;
        int crudeOil;
        int technology;
        int converted;
        int gained;
    } cases[] = {
        // 11 IC at the rate 0.120: the capacity, max(1, 8.333) x max(1, 0.55)
        // = 8.333, binds.
        {"capacity", 10000, 200000, 0, 20, 8333, 999},
        // Energy 40 against crude oil 15: (40 - 30) / 1.24 = 8.064 binds.
        {"balance", 10000, 40000, 15000, 20, 8064, 967},
        // Crude oil already at half the energy: the balance limit is not positive.
        {"no balance", 10000, 40000, 20000, 20, 0, 0},
        // The factories keep 2 energy per IC: 23 - 22 = 1 is all that is spare.
        {"factories", 10000, 23000, 0, 20, 1000, 120},
        // The rate falls to 0 or below: nothing converts.
        {"rate 0", 10000, 200000, 0, -100, 0, 0},
        {"rate below 0", 10000, 200000, 0, -500, 0, 0},
        // 3,001 IC: the capacity is 150.05 x 8.333, formed without overflow,
        // and the energy beyond the factories' 6,002 bounds it.
        {"large", 3000000, 7000000, 0, 20, 998000, 119760},
    };
    CCountry& germany = Country("GER");
    for (const auto& c : cases)
    {
        SetIC(Home("GER"), c.ic);
        SetTech(germany, TECH_ENERGY_TO_OIL_CONVERSION, c.technology);
        germany.GetPool().Clear();
        SetPool(germany, GOODS_METAL, 10000000);
        SetPool(germany, GOODS_RAREMAT, 10000000);
        SetPool(germany, GOODS_ENERGY, c.energy);
        SetPool(germany, GOODS_OIL, c.crudeOil);
        germany.UpdateIndustrialCapacity(true);
        EXPECT_EQ(Block(germany, COUNTRY_GOODS_CONVERTED_FROM, GOODS_ENERGY), c.converted) << c.name;
        EXPECT_EQ(Block(germany, COUNTRY_GOODS_CONVERTED_TO, GOODS_OIL), c.gained) << c.name;
        EXPECT_EQ(Pool(germany, GOODS_ENERGY), c.energy - c.converted) << c.name;
        EXPECT_EQ(Pool(germany, GOODS_OIL), c.crudeOil + c.gained) << c.name;
    }
    // Without the daily flag nothing converts.
    SetPool(germany, GOODS_ENERGY, 200000);
    germany.UpdateIndustrialCapacity(false);
    EXPECT_EQ(Block(germany, COUNTRY_GOODS_CONVERTED_FROM, GOODS_ENERGY), 0);
}

TEST_F(CountryCapacityTest, RefiningTakesHalfACrudeOilPerICUnlessFuelIsPlentiful)
{
    const struct
    {
        const char* name;
        int fuel;
        int crudeOil;
        int income;
        int refined;
    } cases[] = {
        {"refines", 0, 50000, 0, 3000},            // 7 IC: 3 crude oil
        {"short crude oil", 0, 1500, 0, 1500},
        {"full", 99000000, 500000, 0, 0},          // 99,000 fuel refines nothing
        {"lasting fuel", 40000, 10000, 100, 0},    // 40 > 365 x 0.1 and 10 < 20
        {"income keeps it going", 40000, 10000, 200, 3000},
        {"crude oil piles up", 40000, 30000, 100, 3000},
    };
    CCountry& germany = Country("GER");
    State().GetGamePlaySettings().SetArcade(1);
    SetIC(Home("GER"), 5500);
    SetTech(germany, TECH_REFINERY_EFFICIENCY, 100);
    germany.GetCumulativeModifier().SetValue(MODIFIER_FUEL_CONVERSION, Fixed(-500));
    for (const auto& c : cases)
    {
        germany.GetPool().Clear();
        SetPool(germany, GOODS_FUEL, c.fuel);
        SetPool(germany, GOODS_OIL, c.crudeOil);
        germany.GetGoods(COUNTRY_GOODS_HOME_PRODUCED).Set(GOODS_OIL, Fixed(c.income));
        germany.UpdateIndustrialCapacity(false);
        ASSERT_EQ(germany.GetTotalIC(), 7);
        germany.RefineFuel();
        // Fuel = crude oil x 1.1 x 0.5, in two truncating steps.
        const int made = c.refined * 1100 / 1000 * 500 / 1000;
        EXPECT_EQ(Pool(germany, GOODS_OIL), c.crudeOil - c.refined) << c.name;
        EXPECT_EQ(Pool(germany, GOODS_FUEL), c.fuel + made) << c.name;
        EXPECT_EQ(Block(germany, COUNTRY_GOODS_CONVERTED_TO, GOODS_FUEL), made) << c.name;
    }
}

TEST_F(CountryCapacityTest, LendLeaseAddsWholeICAndKeepsTheFraction)
{
    CCountry& germany = Country("GER");
    SetIC(Home("GER"), 3500);
    for (int good : {GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT})
        SetPool(germany, good, 1000000);
    germany.SetLendLeaseIncome(Fixed(2700));
    germany.GetLendLeaseReceived(false) = {{Tag("ENG"), Fixed(1500)}, {Tag("SOV"), Fixed(1200)}};
    germany.UpdateIndustrialCapacity(true);
    EXPECT_EQ(germany.GetTotalIC(), 5 + 2);
    EXPECT_EQ(germany.GetLendLeaseICToday(), 2);
    EXPECT_EQ(germany.GetLendLeaseIncome(), Fixed(700));
    EXPECT_EQ(germany.GetLendLeaseIncomeYesterday(), Fixed(2000));
    const std::vector<SLendLeaseReceived>& today = germany.GetLendLeaseReceived(false);
    EXPECT_EQ(today[0].m_Value, Fixed(0));
    EXPECT_EQ(today[1].m_Value, Fixed(700));
    const std::vector<SLendLeaseReceived>& yesterday = germany.GetLendLeaseReceived(true);
    ASSERT_EQ(yesterday.size(), 2u);
    EXPECT_EQ(yesterday[0].m_Value, Fixed(1500));

    // No sender today: nothing is carried over.
    germany.GetLendLeaseReceived(false).clear();
    germany.UpdateIndustrialCapacity(true);
    EXPECT_EQ(germany.GetTotalIC(), 5);
    EXPECT_EQ(germany.GetLendLeaseIncome(), Fixed(0));
    EXPECT_EQ(germany.GetLendLeaseIncomeYesterday(), Fixed(0));
    EXPECT_TRUE(germany.GetLendLeaseReceived(true).empty());
}

TEST_F(CountryCapacityTest, InfluenceNeverBelowZeroAndFreeWithTheSwitch)
{
    CCountry& germany = Country("GER");
    germany.ChangeDiplomaticInfluence(Fixed(2500));
    germany.ChangeDiplomaticInfluence(Fixed(-4000));
    EXPECT_EQ(germany.GetDiplomaticInfluence(), Fixed(0));
    germany.ChangeDiplomaticInfluence(Fixed(1200));

    CSetFreeDiplomacy fromClient(true);
    fromClient.SetSender(2);
    EXPECT_FALSE(fromClient.IsValid());
    CSetFreeDiplomacy on(true);
    on.SetSender(CCommand::HOST_MACHINE_ID);
    ASSERT_TRUE(on.IsValid());
    on.Execute();
    EXPECT_EQ(germany.GetDiplomaticInfluence(), Fixed(100000));
    CSetFreeDiplomacy off(false);
    off.SetSender(CCommand::HOST_MACHINE_ID);
    off.Execute();
    EXPECT_EQ(germany.GetDiplomaticInfluence(), Fixed(1200));
}
