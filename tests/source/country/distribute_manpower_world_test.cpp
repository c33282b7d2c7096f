// The reinforcement and upgrade settings on the generated world at peace:
// the work list's order, what a day of each setting buys and what it costs,
// and what it counts as its need. Each test works on the units it picks;
// the country's other units are taken off both lists.

#include "country/distribute_manpower.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/technology.h"
#include "maths/state_hash.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "rules/scenario.h"
#include "support/fixed_raw.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

class DistributeManpowerWorldTest : public LoadedWorldTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }
    void BeforeLoad() override { CIdRegistry::GetInstance().SetMachineId(0, 1); }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        for (CCountry* country : CCurrentGameState::Get().GetCountries())
            if (country != nullptr)
                ASSERT_TRUE(country->LoadOrderOfBattle()) << country->GetTag().ToString();
        for (CCountry* country : CCurrentGameState::Get().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel() &&
                country->GetUnits().GetCount() > 0)
                m_Countries.push_back(country);
        ASSERT_GE(m_Countries.size(), 2u);
        for (CCountry* country : m_Countries)
        {
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            {
                unit->SetCanReinforce(false);
                unit->SetCanUpgrade(false);
                unit->SetPrioritised(false);
            }
            for (int slider = 0; slider < PRODUCTION_SLIDER_COUNT; ++slider)
                country->GetProductionSlider(slider).SetShare(CFixedPoint64());
            for (int good : {GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT})
                country->GetPool().Set(good, Fixed(1000000));
            country->SetTotalIC(100);
            country->SetManpower(Fixed(100000));
        }
    }
    void TearDown() override
    {
        CCurrentGameState::Get().SetScenario(nullptr);
        SetMilitary(EMilitaryDefine::PRIDE_BONUS_EXP, 0);
        SetMilitary(EMilitaryDefine::LAND_UPGRADE_SPEED_MOD, 0);
        LoadedWorldTest::TearDown();
    }

    static void SetMilitary(EMilitaryDefine key, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(key)] = raw;
    }
    static CDistributeReinforcement& Reinforcement(CCountry& country)
    {
        return static_cast<CDistributeReinforcement&>(country.GetProductionSlider(PRODUCTION_SLIDER_REINFORCEMENT));
    }
    static CDistributeUpgrade& Upgrade(CCountry& country)
    {
        return static_cast<CDistributeUpgrade&>(country.GetProductionSlider(PRODUCTION_SLIDER_UPGRADE));
    }
    // The country's units of the level that hold sub-units, in list order.
    static std::vector<CUnit*> UnitsOf(CCountry& country, int level)
    {
        std::vector<CUnit*> units;
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
            if (unit->GetLevel() == level && unit->GetSubUnitCount() > 0)
                units.push_back(unit.get());
        return units;
    }
    // The division's first regiment alone is at the strength; the others are full.
    static CSubUnit& Weaken(CUnit& unit, int strengthRaw)
    {
        for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
        CSubUnit& first = *unit.GetSubUnits().front();
        first.SetStrength(Fixed(strengthRaw));
        first.SetExperience(CFixedPoint());
        unit.SetCanReinforce(true);
        return first;
    }
    static int Pool(const CCountry& country, int good) { return country.GetPool().Get(good).GetRaw(); }
    static std::uint64_t HashOf(const CUnit& unit)
    {
        CStateHash hash;
        unit.Hash(hash);
        return hash.Get();
    }

    std::vector<CCountry*> m_Countries;
};

// Prioritised units come first, the one met last in front; the reinforcement
// list walks the own units and then the lent ones, the upgrade list the other
// way round. A unit lent out stays off its owner's lists.
TEST_P(DistributeManpowerWorldTest, WorkListsPutPrioritisedUnitsFirstAndFollowTheLoans)
{
    CCountry& host = *m_Countries[0];
    CCountry& lender = *m_Countries[1];
    const std::vector<CUnit*> own = UnitsOf(host, LEVEL_DIVISION);
    const std::vector<CUnit*> lent = UnitsOf(lender, LEVEL_DIVISION);
    ASSERT_GE(own.size(), 2u);
    ASSERT_GE(lent.size(), 2u);
    CUnit& first = *own[0];
    CUnit& second = *own[1];
    CUnit& loan = *lent[0];
    CUnit& kept = *lent[1];
    for (CUnit* unit : {&first, &second, &loan, &kept})
    {
        unit->SetCanReinforce(true);
        unit->SetCanUpgrade(true);
    }
    // The lender's division serves in the host's list.
    loan.RemoveFromParent(true);
    host.AddUnit(lender.ReleaseUnit(loan));
    loan.SetExpeditionary(lender.GetTag(), CDefines::GetInstance().GetEndDate());
    first.SetPrioritised(true);
    second.SetPrioritised(true);

    CDistributionWorkList list;
    list.Build(host, false, &CUnit::CanReinforce);
    EXPECT_EQ(list.GetUnits(), (std::vector<CUnit*>{&second, &first, &loan}));
    loan.SetPrioritised(true);
    list.Build(host, true, &CUnit::CanUpgrade);
    EXPECT_EQ(list.GetUnits(), (std::vector<CUnit*>{&second, &first, &loan}));
    loan.SetPrioritised(false);
    list.Build(host, true, &CUnit::CanUpgrade);
    EXPECT_EQ(list.GetUnits(), (std::vector<CUnit*>{&second, &first, &loan}));
    second.SetPrioritised(false);
    list.Build(host, true, &CUnit::CanUpgrade);
    EXPECT_EQ(list.GetUnits(), (std::vector<CUnit*>{&first, &loan, &second}));
    // The flag of the list's kind keeps a unit out.
    loan.SetCanUpgrade(false);
    list.Build(host, true, &CUnit::CanUpgrade);
    EXPECT_EQ(list.GetUnits(), (std::vector<CUnit*>{&first, &second}));

    list.Build(lender, false, &CUnit::CanReinforce);
    EXPECT_EQ(list.GetUnits(), (std::vector<CUnit*>{&kept}));
    loan.SetExpeditionary(CCountryTag(), CDefines::GetInstance().GetEndDate());
}

// A day refills from the pool and pays raw materials; the need counts every
// eligible sub-unit. Without manpower nothing is refilled or paid, but the
// need stays and pride still gains its experience while IC is left.
TEST_P(DistributeManpowerWorldTest, ReinforcementDrawsOnManpowerAndPaysRawMaterials)
{
    CCountry& country = *m_Countries[0];
    CDistributeReinforcement& setting = Reinforcement(country);
    setting.SetShare(CFixedPoint64(1));
    CUnit& division = *UnitsOf(country, LEVEL_DIVISION).at(0);
    CSubUnit& regiment = Weaken(division, 2000);
    const int max = regiment.GetMaxStrength(false, false).GetRaw();
    ASSERT_GT(max, 2000);

    setting.ApplyDaily(distribution::FromWhole(100), false);
    EXPECT_GT(regiment.GetStrength().GetRaw(), 2000);
    EXPECT_LT(regiment.GetStrength().GetRaw(), max);
    EXPECT_LT(country.GetManpower().GetRaw(), 100000);
    EXPECT_EQ(100000 - country.GetManpower().GetRaw(), setting.GetManpowerUsed());
    EXPECT_LT(Pool(country, GOODS_METAL), 1000000);
    EXPECT_GT(setting.GetNeeded().GetRaw(), 0);
    EXPECT_GT(setting.GetManpowerNeed(), setting.GetManpowerUsed());

    Weaken(division, 2000);
    SetMilitary(EMilitaryDefine::PRIDE_BONUS_EXP, 5000);
    regiment.SetPride(true);
    country.SetManpower(CFixedPoint());
    const int metal = Pool(country, GOODS_METAL);
    setting.ApplyDaily(distribution::FromWhole(100), false);
    EXPECT_EQ(regiment.GetStrength().GetRaw(), 2000);
    EXPECT_EQ(regiment.GetRawExperience().GetRaw(), 5000);
    EXPECT_EQ(Pool(country, GOODS_METAL), metal);
    EXPECT_EQ(setting.GetNeeded().GetRaw(), 0);
    EXPECT_EQ(setting.GetManpowerUsed(), 0);
    EXPECT_GT(setting.GetManpowerNeed(), 0);
    EXPECT_EQ(country.GetManpower().GetRaw(), 0);

    // Without IC the need is still counted, but nothing happens.
    country.SetManpower(Fixed(100000));
    setting.ApplyDaily(CFixedPoint64(), false);
    EXPECT_EQ(regiment.GetStrength().GetRaw(), 2000);
    EXPECT_EQ(regiment.GetRawExperience().GetRaw(), 5000);
    EXPECT_GT(setting.GetNeeded().GetRaw(), 0);
}

// A scenario's reinforcement budget stands in for the share; without one a
// share of 0 buys nothing.
TEST_P(DistributeManpowerWorldTest, AScenarioBudgetReplacesTheShare)
{
    CCountry& country = *m_Countries[0];
    CDistributeReinforcement& setting = Reinforcement(country);
    CUnit& division = *UnitsOf(country, LEVEL_DIVISION).at(0);
    CSubUnit& regiment = Weaken(division, 2000);
    setting.ApplyDaily(distribution::FromWhole(100), false);
    EXPECT_EQ(regiment.GetStrength().GetRaw(), 2000);

    CScenario scenario("A");
    scenario.Read(*script_test::MakeTextReader("reinforcement = 5"));
    ASSERT_EQ(scenario.GetReinforcement(), distribution::FromWhole(5));
    CCurrentGameState::Get().SetScenario(&scenario);
    // The start of play, which a loaded game runs too, only counts.
    setting.ApplyDaily(CFixedPoint64(), true);
    EXPECT_EQ(regiment.GetStrength().GetRaw(), 2000);
    EXPECT_GT(setting.GetNeeded().GetRaw(), 0);
    setting.ApplyDaily(distribution::FromWhole(100), false);
    EXPECT_GT(regiment.GetStrength().GetRaw(), 2000);
}

// A reserve sub-unit pays P = max(1, -reserves_penalty_size x 5) times the
// IC of a regular one for the same day.
TEST_P(DistributeManpowerWorldTest, AReservePaysThePenaltyTimesOver)
{
    CCountry& country = *m_Countries[0];
    CDistributeReinforcement& setting = Reinforcement(country);
    setting.SetShare(CFixedPoint64(1));
    CUnit& division = *UnitsOf(country, LEVEL_DIVISION).at(0);
    const int penalty = country.GetCumulativeModifier().GetValue(MODIFIER_RESERVES_PENALTY_SIZE).GetRaw();
    country.GetCumulativeModifier().SetValue(MODIFIER_RESERVES_PENALTY_SIZE, Fixed(-500));
    const struct
    {
        bool m_Reserve;
        std::int64_t m_Times;
    } cases[] = {{false, 1000}, {true, 2500}};
    std::int64_t regular = 0;
    for (const auto& c : cases)
    {
        CSubUnit& regiment = Weaken(division, 1000);
        regiment.SetReserve(c.m_Reserve);
        setting.ApplyDaily(distribution::FromWhole(100), false);
        const std::int64_t need = distribution::ToThousandths(setting.GetNeeded());
        if (!c.m_Reserve)
            regular = need;
        EXPECT_NEAR(need, regular * c.m_Times / 1000, 2) << c.m_Reserve;
        regiment.SetReserve(false);
    }
    EXPECT_GT(regular, 0);
    country.GetCumulativeModifier().SetValue(MODIFIER_RESERVES_PENALTY_SIZE, Fixed(penalty));
}

// A fleet whose port holds a quarter of its load or less refills at a
// quarter of the pace of one in a port with room.
TEST_P(DistributeManpowerWorldTest, ACrowdedPortRefillsAtAQuarter)
{
    CCountry* country = nullptr;
    CUnit* fleet = nullptr;
    for (CCountry* candidate : m_Countries)
        for (CUnit* navy : UnitsOf(*candidate, LEVEL_NAVY))
            if (fleet == nullptr && navy->GetBase() != nullptr)
            {
                country = candidate;
                fleet = navy;
            }
    if (fleet == nullptr)
        GTEST_SKIP() << "no fleet lies in a port";
    CDistributeReinforcement& setting = Reinforcement(*country);
    setting.SetShare(CFixedPoint64(1));
    std::vector<std::int64_t> gains;
    for (const int efficiency : {1000000, 1})
    {
        SetMilitary(EMilitaryDefine::NAVAL_BASE_EFFICIENCY, efficiency);
        CSubUnit& ship = Weaken(*fleet, 10000);
        setting.ApplyDaily(distribution::FromWhole(100), false);
        gains.push_back(ship.GetStrength().GetRaw() - 10000);
    }
    SetMilitary(EMilitaryDefine::NAVAL_BASE_EFFICIENCY, 800);
    ASSERT_GT(gains[0], 0);
    EXPECT_NEAR(gains[1], gains[0] / 4, 2);
}

// An entry two levels behind pays half the day's IC of one a level behind and
// progresses as fast; a level reached resets the progress.
TEST_P(DistributeManpowerWorldTest, UpgradesPayLessPerLevelTheFurtherBehind)
{
    CCountry& country = *m_Countries[0];
    CDistributeUpgrade& setting = Upgrade(country);
    setting.SetShare(CFixedPoint64(1));
    SetMilitary(EMilitaryDefine::LAND_UPGRADE_SPEED_MOD, 1000);
    CUnit& division = *UnitsOf(country, LEVEL_DIVISION).at(0);
    division.SetCanUpgrade(true);
    CSubUnit& regiment = *division.GetSubUnits().front();
    const std::uint64_t before = HashOf(division);
    SSubUnitUpgrade* behind = nullptr;
    for (SSubUnitUpgrade& entry : regiment.GetUpgrades())
        if (country.GetTechnologyStatus().GetLevel(*entry.m_Technology) == 2 && entry.m_Technology->IsChange())
            behind = &entry;
    ASSERT_NE(behind, nullptr);

    std::vector<std::int64_t> needs;
    std::vector<int> progress;
    for (const int level : {1, 0})
    {
        for (const std::unique_ptr<CSubUnit>& subUnit : division.GetSubUnits())
            for (SSubUnitUpgrade& entry : subUnit->GetUpgrades())
            {
                entry.m_Level = country.GetTechnologyStatus().GetLevel(*entry.m_Technology);
                entry.m_Value = CFixedPoint();
            }
        behind->m_Level = level;
        setting.ApplyDaily(distribution::FromWhole(100), false);
        needs.push_back(distribution::ToThousandths(setting.GetNeeded()));
        progress.push_back(behind->m_Value.GetRaw());
        EXPECT_EQ(setting.GetLaggingSubUnits(), CFixedPoint64(1));
    }
    ASSERT_GT(needs[0], 0);
    EXPECT_NEAR(needs[1], needs[0] / 2, 1);
    EXPECT_GT(progress[0], 0);
    EXPECT_EQ(progress[1], progress[0]);
    EXPECT_NE(HashOf(division), before);

    behind->m_Value = Fixed(999);
    setting.ApplyDaily(distribution::FromWhole(100), false);
    EXPECT_EQ(behind->m_Level, 1);
    EXPECT_EQ(behind->m_Value.GetRaw(), 0);
}

// A technology whose upgrade changes nothing to pay for raises a level a day
// with no IC at all.
TEST_P(DistributeManpowerWorldTest, AFreeUpgradeRaisesALevelADayWithoutIC)
{
    CCountry* country = nullptr;
    CUnit* wing = nullptr;
    SSubUnitUpgrade* entry = nullptr;
    for (CCountry* candidate : m_Countries)
        for (CUnit* air : UnitsOf(*candidate, LEVEL_AIR))
            for (SSubUnitUpgrade& upgrade : air->GetSubUnits().front()->GetUpgrades())
                if (entry == nullptr && !upgrade.m_Technology->IsChange() &&
                    candidate->GetTechnologyStatus().GetLevel(*upgrade.m_Technology) == 2)
                {
                    country = candidate;
                    wing = air;
                    entry = &upgrade;
                }
    ASSERT_NE(entry, nullptr);
    for (SSubUnitUpgrade& upgrade : wing->GetSubUnits().front()->GetUpgrades())
        upgrade.m_Level = country->GetTechnologyStatus().GetLevel(*upgrade.m_Technology);
    entry->m_Level = 0;
    wing->SetCanUpgrade(true);
    const int metal = Pool(*country, GOODS_METAL);
    // The start of play, which a loaded game runs too, changes nothing.
    Upgrade(*country).ApplyDaily(CFixedPoint64(), true);
    EXPECT_EQ(entry->m_Level, 0);
    EXPECT_EQ(Upgrade(*country).GetLaggingSubUnits(), CFixedPoint64(1));
    for (const int level : {1, 2, 2})
    {
        Upgrade(*country).ApplyDaily(CFixedPoint64(), false);
        EXPECT_EQ(entry->m_Level, level);
        EXPECT_EQ(Upgrade(*country).GetNeeded().GetRaw(), 0);
    }
    EXPECT_EQ(Pool(*country, GOODS_METAL), metal);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DistributeManpowerWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
