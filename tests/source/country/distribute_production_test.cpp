// The production and supply settings: the construction list funded in
// order, invalid constructions dropped before any IC is spent, and supplies
// made from IC. The fixture has no owner areas, so supplies go to the pool.

#include "country/country.h"

#include "country/distribute_production.h"
#include "country/distribute_supply.h"
#include "country/distribution_setting.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/fixed_raw.h"
#include "units/construction.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

namespace
{
using namespace diplomacy_test;

constexpr std::int64_t ONE = CFixedPoint64::ONE;

// A construction that counts its completions and may be made invalid.
class CTestConstruction : public CConstruction
{
public:
    CTestConstruction(int dailyCostRaw, int durationRaw)
    {
        SetCost(Fixed(dailyCostRaw));
        SetDuration(Fixed(durationRaw));
    }
    ~CTestConstruction() override
    {
        if (m_OnDelete)
            m_OnDelete(*this);
    }
    bool Complete() override
    {
        ++m_Completions;
        return true;
    }
    int GetKeyword() const override { return 0; }
    bool CanProgress(const CCountryTag&) const override { return m_Valid; }
    std::string GetName() const override { return "test"; }

    int m_Completions = 0;
    bool m_Valid = true;
    std::function<void(const CTestConstruction&)> m_OnDelete;
};

class DistributeProductionTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        CCountry& germany = Germany();
        for (int slider = 0; slider < PRODUCTION_SLIDER_COUNT; ++slider)
            germany.GetProductionSlider(slider).SetShare(CFixedPoint64());
        for (int good : {GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT, GOODS_SUPPLIES})
            germany.GetPool().Set(good, CFixedPoint());
    }
    void TearDown() override
    {
        State().GetGamePlaySettings().SetArcade(0);
        CDiplomacyTest::TearDown();
    }

    static CCountry& Germany() { return Country("GER"); }
    static CDistributeProduction& Production()
    {
        return static_cast<CDistributeProduction&>(Germany().GetProductionSlider(PRODUCTION_SLIDER_PRODUCTION));
    }
    static CDistributeSupply& Supply()
    {
        return static_cast<CDistributeSupply&>(Germany().GetProductionSlider(PRODUCTION_SLIDER_SUPPLY));
    }
    static void FillRawMaterials(int icRaw)
    {
        Germany().GetPool().Set(GOODS_METAL, Fixed(icRaw));
        Germany().GetPool().Set(GOODS_ENERGY, Fixed(icRaw * 2));
        Germany().GetPool().Set(GOODS_RAREMAT, Fixed(icRaw / 2));
    }
    static CTestConstruction& Add(int dailyCostRaw, int durationRaw = 100000)
    {
        return static_cast<CTestConstruction&>(
            Germany().AddConstruction(std::make_unique<CTestConstruction>(dailyCostRaw, durationRaw)));
    }
    static int Metal() { return Germany().GetPool().Get(GOODS_METAL).GetRaw(); }
};
} // namespace

// A budget of one and a half constructions: the first gets a full day, the
// second half a day, the third a day of nothing; a construction with no
// daily IC builds for free.
TEST_F(DistributeProductionTest, BudgetFundsTheListInOrder)
{
    CTestConstruction& first = Add(1000);
    CTestConstruction& second = Add(1000);
    CTestConstruction& third = Add(1000);
    EXPECT_EQ(Production().GetNeeded().GetRaw(), 3 * ONE);
    Germany().SetTotalIC(3);
    Production().SetShare(CFixedPoint64::FromRaw(ONE / 2));
    FillRawMaterials(100000);
    Germany().DistributeDailyBudgets();
    EXPECT_EQ(first.GetProgress(), Fixed(1000));
    EXPECT_EQ(second.GetProgress(), Fixed(500));
    EXPECT_EQ(third.GetProgress(), Fixed(0));
    EXPECT_EQ(third.GetStatus(), Fixed(0));
    EXPECT_EQ(Metal(), 100000 - 1500);
    EXPECT_EQ(Production().GetSpentToday().GetRaw(), 3 * ONE / 2);

    CTestConstruction& free = Add(0, 2000);
    Germany().SetTotalIC(0);
    Germany().DistributeDailyBudgets();
    // No budget: nobody progresses, not even the free one.
    EXPECT_EQ(free.GetProgress(), Fixed(0));
    Germany().SetTotalIC(1);
    Production().SetShare(CFixedPoint64::FromRaw(ONE));
    FillRawMaterials(0);
    Germany().DistributeDailyBudgets();
    // The raw materials are gone: the paid ones get nothing, the free one a day.
    EXPECT_EQ(first.GetProgress(), Fixed(1000));
    EXPECT_EQ(free.GetProgress(), Fixed(1000));
}

TEST_F(DistributeProductionTest, FinishedAndInvalidConstructionsLeaveTheList)
{
    CTestConstruction& lost = Add(1000);
    lost.m_Valid = false;
    CTestConstruction& quick = Add(1000, 1000);
    Germany().SetTotalIC(1);
    Production().SetShare(CFixedPoint64::FromRaw(ONE));
    FillRawMaterials(100000);
    Germany().DistributeDailyBudgets();
    // The lost one took nothing: the one IC went to the quick one, which
    // finished and left.
    EXPECT_EQ(Metal(), 100000 - 1000);
    EXPECT_TRUE(Germany().GetConstructions().empty());
    EXPECT_EQ(Production().GetNeeded().GetRaw(), 0);
    static_cast<void>(quick);
}

// The day's walk lets an invalid construction go only after it: it leaves
// the list first and is deleted after, so nothing finds it listed while it
// goes.
TEST_F(DistributeProductionTest, AnInvalidConstructionLeavesTheListBeforeItIsDeleted)
{
    CTestConstruction& lost = Add(1000);
    CTestConstruction& kept = Add(1000);
    lost.m_Valid = false;
    bool deleted = false;
    bool listedWhenDeleted = false;
    lost.m_OnDelete = [&](const CTestConstruction& going) {
        const auto& list = Germany().GetConstructions();
        deleted = true;
        listedWhenDeleted =
            std::any_of(list.begin(), list.end(), [&](const auto& held) { return held.get() == &going; });
    };
    Germany().SetTotalIC(2);
    Production().SetShare(CFixedPoint64::FromRaw(ONE));
    FillRawMaterials(100000);
    Germany().DistributeDailyBudgets();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(listedWhenDeleted);
    ASSERT_EQ(Germany().GetConstructions().size(), 1u);
    EXPECT_EQ(Germany().GetConstructions().front().get(), &kept);
    EXPECT_EQ(kept.GetProgress(), Fixed(1000));
    EXPECT_EQ(Metal(), 100000 - 1000);
}

// Queuing a listed construction again keeps one entry, stamps it again and
// leaves the need as last counted.
TEST_F(DistributeProductionTest, AListedConstructionIsNotQueuedTwice)
{
    CTestConstruction& queued = Add(1000);
    EXPECT_EQ(Production().GetNeeded().GetRaw(), ONE);
    queued.SetCost(Fixed(2000));
    queued.SetCountry(CCountryTag());
    EXPECT_EQ(&Germany().AddConstruction(std::unique_ptr<CConstruction>(&queued)), &queued);
    EXPECT_EQ(Germany().GetConstructions().size(), 1u);
    EXPECT_EQ(queued.GetCountry().GetIndex(), Germany().GetTag().GetIndex());
    EXPECT_EQ(Production().GetNeeded().GetRaw(), ONE);
    Germany().RecountProductionNeed();
    EXPECT_EQ(Production().GetNeeded().GetRaw(), 2 * ONE);
}

TEST_F(DistributeProductionTest, LendLeaseICIsFreeOfRawMaterials)
{
    CTestConstruction& first = Add(2000);
    Germany().SetTotalIC(4);
    Germany().SetLendLeaseIncome(Fixed(1000));
    Germany().GetLendLeaseReceived(false) = {{Tag("ENG"), Fixed(1000)}};
    FillRawMaterials(100000);
    Germany().UpdateIndustrialCapacity(true);
    ASSERT_EQ(Germany().GetLendLeaseICToday(), 1);
    Germany().SetTotalIC(4);
    Production().SetShare(CFixedPoint64::FromRaw(ONE));
    const int metal = Metal();
    Germany().DistributeDailyBudgets();
    // One of the two IC came by lend-lease: only the other is paid.
    EXPECT_EQ(first.GetProgress(), Fixed(1000));
    EXPECT_EQ(metal - Metal(), 1000);
}

TEST_F(DistributeProductionTest, SuppliesFromICAndTheirOverflow)
{
    CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(EEconomyDefine::IC_TO_SUPPLIES)] =
        2000;
    const CFixedPoint64 half = CFixedPoint64::FromRaw(ONE / 2);
    EXPECT_EQ(Supply().GetSuppliesFromIC(half, CFixedPoint64(10)), CFixedPoint64(10));
    EXPECT_EQ(Supply().GetSuppliesFromIC(CFixedPoint64(1), CFixedPoint64::FromRaw(INT64_MAX)),
              CFixedPoint64(100000));

    // An arcade game sends all to the pool.
    State().GetGamePlaySettings().SetArcade(1);
    Germany().SetTotalIC(10);
    Supply().SetShare(half);
    FillRawMaterials(100000);
    Germany().DistributeDailyBudgets();
    EXPECT_EQ(Germany().GetPool().Get(GOODS_SUPPLIES), Fixed(10000));
    EXPECT_EQ(Germany().GetGoods(COUNTRY_GOODS_HOME_PRODUCED).Get(GOODS_SUPPLIES), Fixed(10000));
    EXPECT_EQ(Metal(), 100000 - 5000);

    // The need: what the units ask for beyond trade, in IC at two supplies each.
    Germany().GetGoods(COUNTRY_GOODS_USED_TROOPS).Set(GOODS_SUPPLIES, Fixed(6000));
    Germany().GetGoods(COUNTRY_GOODS_TRADED_FOR).Set(GOODS_SUPPLIES, Fixed(2000));
    EXPECT_EQ(Supply().GetNeeded(), CFixedPoint64(2));
    Germany().GetGoods(COUNTRY_GOODS_TRADED_FOR).Set(GOODS_SUPPLIES, Fixed(8000));
    EXPECT_EQ(Supply().GetNeeded(), CFixedPoint64());
}
