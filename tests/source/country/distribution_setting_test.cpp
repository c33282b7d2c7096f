// The country's distribution settings: the day's budgets handed to the ten
// settings, the colour rule, the lend-lease deliveries and the consumer
// goods' money and dissent. The fixture has no map, so the pool is the
// country's own.

#include "country/country.h"

#include "country/distribute_consumer_goods.h"
#include "country/distribution_setting.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "rules/scenario.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/fixed_raw.h"

#include <cstdint>

namespace
{
using namespace diplomacy_test;

constexpr std::int64_t SETTING_ONE = CFixedPoint64::ONE;

class DistributionSettingTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
            {
                for (int good : {GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT, GOODS_MONEY})
                    country->GetPool().Set(good, CFixedPoint());
                for (int slider = 0; slider < PRODUCTION_SLIDER_COUNT; ++slider)
                    country->GetProductionSlider(slider).SetShare(CFixedPoint64());
            }
    }
    void TearDown() override
    {
        State().SetScenario(nullptr);
        CDiplomacyTest::TearDown();
    }

    static CFixedPoint64 Raw64(std::int64_t raw) { return CFixedPoint64::FromRaw(raw); }
    static void FillRawMaterials(CCountry& country, int icRaw)
    {
        country.GetPool().Set(GOODS_METAL, Fixed(icRaw));
        country.GetPool().Set(GOODS_ENERGY, Fixed(icRaw * 2));
        country.GetPool().Set(GOODS_RAREMAT, Fixed(icRaw / 2));
    }
    static int Pool(CCountry& country, int good) { return country.GetPool().Get(good).GetRaw(); }
    static CDistributeConsumerGoods& ConsumerGoods(CCountry& country)
    {
        return static_cast<CDistributeConsumerGoods&>(country.GetProductionSlider(PRODUCTION_SLIDER_CONSUMER_GOODS));
    }
    static void SetDiplomacyDefine(EDiplomacyDefine key, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY)[static_cast<std::size_t>(key)] = raw;
    }
};
} // namespace

TEST_F(DistributionSettingTest, HelpersConvertAndMultiplyWithoutOverflow)
{
    using namespace distribution;
    EXPECT_EQ(ToThousandths(Raw64(SETTING_ONE)), 1000);
    EXPECT_EQ(ToThousandths(Raw64(-1)), -1);  // towards minus infinity
    EXPECT_EQ(FromThousandths(250).GetRaw(), 8192);
    EXPECT_EQ(FromThousandths(10).GetRaw(), 327);
    EXPECT_EQ(Multiply(FromWhole(3), Raw64(SETTING_ONE / 2)).GetRaw(), 3 * SETTING_ONE / 2);
    EXPECT_EQ(Multiply(Raw64(INT64_MAX), Raw64(INT64_MAX)).GetRaw(), INT64_MAX);
    EXPECT_EQ(ToText(FromWhole(2) + Raw64(SETTING_ONE / 4)), "2.25");
}

// Shares that add up past 1.0 hand out more than the budget: the settings
// never normalise. With no IC no money is booked.
TEST_F(DistributionSettingTest, SharesAreTakenAsTheyStandAndZeroICEarnsNoMoney)
{
    CCountry& germany = Country("GER");
    CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(EEconomyDefine::IC_TO_MONEY)] =
        1000;
    germany.SetTotalIC(100);
    germany.SetMaxIC(100);
    FillRawMaterials(germany, 1000000);
    ConsumerGoods(germany).SetShare(Raw64(SETTING_ONE));
    germany.GetProductionSlider(PRODUCTION_SLIDER_LENDLEASE).SetShare(Raw64(SETTING_ONE / 2));
    germany.DistributeDailyBudgets();
    // The consumer goods alone use the whole IC: 100 IC of metal.
    EXPECT_EQ(Pool(germany, GOODS_METAL), 1000000 - 100000);
    EXPECT_GT(Pool(germany, GOODS_MONEY), 0);

    germany.GetPool().Set(GOODS_MONEY, CFixedPoint());
    germany.SetTotalIC(0);
    germany.DistributeDailyBudgets();
    EXPECT_EQ(Pool(germany, GOODS_MONEY), 0);
    EXPECT_EQ(Pool(germany, GOODS_METAL), 1000000 - 100000);
}

TEST_F(DistributionSettingTest, NullCountryAndRebelsRunNoDistribution)
{
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
    {
        if (country == nullptr || (country->GetTag().GetIndex() != 0 && !country->GetTag().IsRebel()))
            continue;
        country->SetTotalIC(10);
        FillRawMaterials(*country, 100000);
        ConsumerGoods(*country).SetShare(Raw64(SETTING_ONE));
        country->DistributeDailyBudgets();
        EXPECT_EQ(Pool(*country, GOODS_METAL), 100000) << country->GetTag().ToString();
    }
}

TEST_F(DistributionSettingTest, ScenarioSetsTheOfficersToZeroAndLeavesDissent)
{
    CCountry& germany = Country("GER");
    CScenario scenario("A");
    State().SetScenario(&scenario);
    germany.GetLeadershipSlider(LEADERSHIP_SLIDER_NCO).SetShare(Raw64(SETTING_ONE / 4));
    germany.SetDissent(Fixed(5000));
    germany.SetTotalIC(10);
    germany.DistributeDailyBudgets();
    EXPECT_EQ(germany.GetLeadershipSlider(LEADERSHIP_SLIDER_NCO).GetShare().GetRaw(), 0);
    EXPECT_EQ(germany.GetDissent(), Fixed(5000));

    State().SetScenario(nullptr);
    germany.DistributeDailyBudgets();
    EXPECT_GT(germany.GetDissent().GetRaw(), 5000);
}

// Red when the need in hundredths of IC passes the share of today's IC
// with a tolerance of 0.0075 IC.
TEST_F(DistributionSettingTest, ColourRuleAllowsTheTolerance)
{
    CCountry& germany = Country("GER");
    germany.SetTotalIC(100);
    CDistributeConsumerGoods& goods = ConsumerGoods(germany);
    // The least demand, 0.010 (327 raw): 0.99 IC of the 100 in hundredths.
    ASSERT_EQ(distribution::ToThousandths(goods.GetNeeded()), 997);
    const struct
    {
        std::int64_t share;
        const char* colour;
    } cases[] = {{0, "\xA7R"}, {324, "\xA7W"}, {320, "\xA7R"}, {SETTING_ONE, "\xA7W"}};
    for (const auto& c : cases)
        EXPECT_EQ(goods.GetColorCode(Raw64(c.share)), c.colour) << c.share;
}

TEST_F(DistributionSettingTest, LendLeaseFollowsTheWeightsAndTheRawMaterials)
{
    CCountry& germany = Country("GER");
    CCountry& england = Country("ENG");
    CCountry& soviets = Country("SOV");
    for (CCountry* recipient : {&england, &soviets})
        recipient->GetLendLeaseReceived(false) = {{germany.GetTag(), CFixedPoint()}};
    germany.GetLendLeaseGiven() = {{england.GetTag(), Fixed(1000), Fixed(1000)},
                                   {soviets.GetTag(), Fixed(3000), Fixed(1000)}};
    EXPECT_EQ(germany.GetLendLeaseShare(england.GetTag().GetIndex()), Fixed(250));
    EXPECT_EQ(germany.GetLendLeaseShare(soviets.GetTag().GetIndex()), Fixed(750));
    EXPECT_EQ(germany.GetLendLeaseShare(Tag("FRA").GetIndex()), Fixed(0));

    germany.SetTotalIC(10);
    germany.GetProductionSlider(PRODUCTION_SLIDER_LENDLEASE).SetShare(Raw64(SETTING_ONE / 2));
    // Raw materials for 3.75 IC: the first quarter goes, the three quarters
    // then find 2.5 IC left and the Soviets get nothing today.
    FillRawMaterials(germany, 3750);
    germany.DistributeDailyBudgets();
    EXPECT_EQ(england.GetLendLeaseIncome(), Fixed(1250));
    EXPECT_EQ(england.GetLendLeaseReceived(false).front().m_Value, Fixed(1250));
    EXPECT_EQ(soviets.GetLendLeaseIncome(), Fixed(0));
    EXPECT_EQ(Pool(germany, GOODS_METAL), 2500);
    FillRawMaterials(germany, 100000);
    germany.DistributeDailyBudgets();
    EXPECT_EQ(england.GetLendLeaseIncome(), Fixed(2500));
    EXPECT_EQ(soviets.GetLendLeaseIncome(), Fixed(3750));

    // Weights that add up to nothing, or a negative weight, deliver nothing.
    germany.GetLendLeaseGiven() = {{england.GetTag(), Fixed(1000), Fixed(1000)},
                                   {soviets.GetTag(), Fixed(-1000), Fixed(1000)}};
    EXPECT_EQ(germany.GetLendLeaseShare(england.GetTag().GetIndex()), Fixed(0));
    EXPECT_EQ(germany.GetLendLeaseShare(soviets.GetTag().GetIndex()), Fixed(0));
}

TEST_F(DistributionSettingTest, MaxLendLeaseFractionFallsWithNeutrality)
{
    CCountry& germany = Country("GER");
    SetDiplomacyDefine(EDiplomacyDefine::LEND_LEASE_MAX_IC_LOW, 100);
    SetDiplomacyDefine(EDiplomacyDefine::LEND_LEASE_MAX_IC_HIGH, 500);
    SetDiplomacyDefine(EDiplomacyDefine::LEND_LEASE_NEUTRALITY_LIMIT, 50000);
    EXPECT_EQ(germany.GetMaxLendLeaseFraction(), Fixed(0));
    germany.GetLendLeaseGiven() = {{Tag("ENG"), Fixed(500), Fixed(0)}};
    for (const auto& [neutrality, fraction] : {std::pair{25000, 300}, std::pair{80000, 100}, std::pair{0, 500}})
    {
        germany.SetEffectiveNeutrality(Fixed(neutrality));
        EXPECT_EQ(germany.GetMaxLendLeaseFraction(), Fixed(fraction)) << neutrality;
    }
    germany.SetTotalIC(20);
    germany.SetEffectiveNeutrality(Fixed(25000));
    EXPECT_FLOAT_EQ(germany.GetProductionSlider(PRODUCTION_SLIDER_LENDLEASE).GetLimit(), 6.0f);
}

// The IC received through lend-lease pays the raw materials of that part of
// the consumer-goods share.
TEST_F(DistributionSettingTest, ReceivedICCoversTheConsumerGoodsRawMaterials)
{
    CCountry& germany = Country("GER");
    germany.SetTotalIC(10);
    germany.SetLendLeaseIncome(Fixed(4000));
    germany.GetLendLeaseReceived(false) = {{Tag("ENG"), Fixed(4000)}};
    FillRawMaterials(germany, 100000);
    germany.UpdateIndustrialCapacity(true);
    ASSERT_EQ(germany.GetLendLeaseICToday(), 4);
    const int ic = germany.GetTotalIC();
    const int metal = Pool(germany, GOODS_METAL);
    ConsumerGoods(germany).SetShare(Raw64(SETTING_ONE / 2));
    germany.DistributeDailyBudgets();
    EXPECT_EQ(metal - Pool(germany, GOODS_METAL), (ic - 4) * 1000 / 2);
}

TEST_F(DistributionSettingTest, ShortfallMovesDissentButNeverBelowZero)
{
    CCountry& germany = Country("GER");
    germany.SetTotalIC(10);
    FillRawMaterials(germany, 100000);
    CDistributeConsumerGoods& goods = ConsumerGoods(germany);
    // Demand 0.010 (327 raw): a share of 0 adds 0.009 (327 raw, floored).
    germany.SetDissent(Fixed(0));
    germany.DistributeDailyBudgets();
    EXPECT_EQ(germany.GetDissent(), Fixed(9));
    // A surplus of 0.5 lowers dissent to 0, no lower.
    goods.SetShare(Raw64(SETTING_ONE / 2 + 327));
    germany.SetDissent(Fixed(200));
    germany.DistributeDailyBudgets();
    EXPECT_EQ(germany.GetDissent(), Fixed(0));
    germany.DistributeDailyBudgets();
    EXPECT_EQ(germany.GetDissent(), Fixed(0));
    // The start of play leaves dissent alone.
    goods.SetShare(Raw64(0));
    germany.StartDistributionSettings();
    EXPECT_EQ(germany.GetDissent(), Fixed(0));
}

TEST_F(DistributionSettingTest, AvailableICIgnoresOtherCategories)
{
    CCountry& germany = Country("GER");
    germany.SetTotalIC(10);
    for (int slider = 0; slider < PRODUCTION_SLIDER_COUNT; ++slider)
        germany.GetProductionSlider(slider).SetShare(Raw64(3277));  // 0.100 in thousandths
    // Lend-lease (0) and supply (3) have no spare IC; consumer goods need
    // 0.010 x 10 IC x 1.05, rounded: 0.105; production, reinforcement and
    // upgrade spare their whole IC while they need nothing.
    EXPECT_EQ(germany.GetUnusedIC(0), Fixed(0));
    EXPECT_EQ(germany.GetUnusedIC(6), Fixed(0));
    EXPECT_EQ(germany.GetUnusedIC(PRODUCTION_SLIDER_SUPPLY), Fixed(0));
    EXPECT_EQ(germany.GetUnusedIC(PRODUCTION_SLIDER_PRODUCTION), Fixed(1000));
    EXPECT_EQ(germany.GetUnusedIC(PRODUCTION_SLIDER_CONSUMER_GOODS), Fixed(1000 - 105));
    EXPECT_EQ(germany.GetAvailableIC(), 3);
    germany.SetDissent(Fixed(1));
    EXPECT_EQ(germany.GetUnusedIC(PRODUCTION_SLIDER_CONSUMER_GOODS), Fixed(0));
    EXPECT_EQ(germany.GetUsedIC(), Fixed(0));
}

// Lend-lease and the leadership settings (6 to 9 counted after the six IC
// settings) hold no spare IC, whatever their shares.
TEST_F(DistributionSettingTest, AvailableICLeavesOutLendLeaseAndLeadership)
{
    CCountry& germany = Country("GER");
    germany.SetTotalIC(10);
    germany.GetProductionSlider(PRODUCTION_SLIDER_LENDLEASE).SetShare(Raw64(SETTING_ONE));
    for (int slider = 0; slider < LEADERSHIP_SLIDER_COUNT; ++slider)
        germany.GetLeadershipSlider(slider).SetShare(Raw64(SETTING_ONE));
    for (const int category : {-1, 0, 6, 7, 8, 9, 10})
        EXPECT_EQ(germany.GetUnusedIC(category), Fixed(0)) << category;
    EXPECT_EQ(germany.GetAvailableIC(), 0);
    germany.GetProductionSlider(PRODUCTION_SLIDER_UPGRADE).SetShare(Raw64(SETTING_ONE / 4));
    EXPECT_EQ(germany.GetAvailableIC(), 2);
}
