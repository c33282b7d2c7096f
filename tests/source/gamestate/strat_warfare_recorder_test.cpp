// What the war-loss recordings value and where they book it: sub-units
// wiped out and damaged, convoys and their cargo, and the battles, lost
// units and attrition that add to a human player's records, or not.

#include "gamestate/strat_warfare_recorder.h"

#include "strat_warfare_fixture.h"

#include "country/convoy.h"
#include "gamestate/strat_warfare_valuation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

namespace strat_warfare_test
{
// Unit types with costs: 30 days and 2 IC, 1 manpower a day for a brigade.
class StratWarfareRecorderTest : public StratWarfareTest
{
protected:
    void SetUp() override
    {
        StratWarfareTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 build_cost_ic = 2 build_cost_manpower = 1 "
                  "build_time = 30 repair_cost_multiplier = 0.5 maximum_speed = 6 }\n"
                  "hollow_brigade = { type = land max_strength = 0 build_cost_ic = 2 build_cost_manpower = 1 "
                  "build_time = 30 repair_cost_multiplier = 0.5 }\n"
                  "destroyer = { type = naval max_strength = 100 build_cost_ic = 5 build_time = 200 "
                  "repair_cost_multiplier = 0.2 maximum_speed = 10 }\n"
                  "bomber = { type = air is_bomber = yes max_strength = 100 build_cost_ic = 10 build_time = 100 "
                  "repair_cost_multiplier = 0.2 maximum_speed = 300 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        const std::span<const std::int32_t> economy = CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY);
        m_Economy.assign(economy.begin(), economy.end());
    }
    void TearDown() override
    {
        std::span<std::int32_t> economy = CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY);
        std::copy(m_Economy.begin(), m_Economy.end(), economy.begin());
        StratWarfareTest::TearDown();
    }

    static void SetEconomy(EEconomyDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(define)] = raw;
    }
    static CStratWarfareRecorder Recorder() { return CStratWarfareRecorder(Statistics()); }
    static const SStratWarfareSample& Booked(const char* player, const char* enemy, int category)
    {
        const CStratWarfareSet* set = Statistics().FindSet(Tag(player).GetIndex());
        static const SStratWarfareSample none;
        if (set == nullptr || !set->HasRecord(Tag(enemy).GetIndex()))
            return none;
        return set->GetRecords().at(Tag(enemy).GetIndex()).GetContainer(category, 0).GetSamples()[0];
    }
    static double Value(const SStratWarfareSample& sample, int column)
    {
        return sample.m_Columns[static_cast<std::size_t>(column)].Get();
    }
    static bool IsEmpty(const SStratWarfareSample& sample) { return sample == SStratWarfareSample(); }
    // A set of the player's with a record against the enemy.
    static void Watch(const char* player, const char* enemy)
    {
        CStratWarfareSet* set = Statistics().FindSet(Tag(player).GetIndex());
        if (set == nullptr)
            set = &Statistics().GetSets().emplace(Tag(player).GetIndex(), CStratWarfareSet(Tag(player), 1)).first->second;
        set->Open(Tag(enemy), State().GetDate());
    }
    static CSubUnit& First(CUnit& unit) { return *unit.GetSubUnits().front(); }

    std::vector<std::int32_t> m_Economy;
};

TEST_F(StratWarfareRecorderTest, AWipedOutSubUnitCostsItsBuildValueAndASurvivorItsRepair)
{
    CUnit& division = Division(1, "GER");
    CSubUnit& brigade = First(division);
    ASSERT_EQ(brigade.GetStrength(), CFixedPoint(10));
    struct SCase
    {
        int m_Loss;
        double m_IC;
        double m_Manpower;
    };
    // The repair: a thirtieth of the strength a day at half speed, 2 IC a
    // point at the multiplier 0.5; a tenth of the manpower a point.
    const SCase cases[] = {
        {0, 0.0, 0.0},
        {10000, 60.0, 30.0},
        {12000, 60.0, 30.0},
        {1000, 6.006, 0.1},
        {5000, 30.03, 0.5},
    };
    for (const SCase& test : cases)
    {
        const SLossValue value = GetLossValue(brigade, CFixedPoint::FromRaw(test.m_Loss));
        EXPECT_NEAR(value.m_IC.Get(), test.m_IC, 0.01) << test.m_Loss;
        EXPECT_NEAR(value.m_Manpower.Get(), test.m_Manpower, 0.002) << test.m_Loss;
    }
    // No strength to repair from: no IC and no manpower rather than a fault.
    const CSubUnitDefinition& hollow = *CSubUnitDataBase::GetInstance().FindByName("hollow_brigade");
    const SLossValue value = GetRepairValue(*Tag("GER").GetCountry(), hollow, CFixedPoint64(3));
    EXPECT_EQ(value.m_IC.GetRaw(), 0);
    EXPECT_EQ(value.m_Manpower.GetRaw(), 0);
}

TEST_F(StratWarfareRecorderTest, ConvoysCountTheirTransportsLendLeaseAndCargo)
{
    SetEconomy(EEconomyDefine::ESCORT_BUILD_COST, 2000);
    SetEconomy(EEconomyDefine::ESCORT_BUILD_TIME, 100000);
    SetEconomy(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE, 10000);
    SetEconomy(EEconomyDefine::CARGO_TONS_SUNK_SCALE, 2000);
    CCountry& german = *Tag("GER").GetCountry();
    german.GetLendLeaseGiven().push_back({Tag("FRA"), CFixedPoint(25)});
    CConvoy convoy(Tag("GER"));
    convoy.SetTransports(6);
    convoy.SetDaily(0, CFixedPoint(100));
    convoy.SetDaily(4, CFixedPoint(50));

    // Three of six sunk: three escorts' worth of 200 IC over a convoy of ten.
    EXPECT_NEAR(GetConvoyValue(convoy, german, 3, 6).Get(), 60.0, 0.001);
    // Half the convoy's share of the lend-lease to its target.
    convoy.SetLendLease(true, Tag("FRA"));
    EXPECT_NEAR(GetConvoyValue(convoy, german, 3, 6).Get(), 60.5, 0.001);
    // Half the 150 carried, at twice the tons.
    EXPECT_NEAR(GetCargoValue(convoy.GetDaily(), 3, 6).Get(), 150.0, 0.001);
    EXPECT_EQ(GetCargoValue(convoy.GetDaily(), 3, 0).GetRaw(), 0);
    SetEconomy(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE, 0);
    EXPECT_NEAR(GetConvoyValue(convoy, german, 3, 6).Get(), 0.5, 0.001);
}

TEST_F(StratWarfareRecorderTest, ALandRoundBooksBothSidesLossesForThePlayerOnly)
{
    DeclareWar("GER", "ENG");
    DeclareWar("ENG", "FRA");
    Watch("GER", "ENG");
    Watch("FRA", "GER");
    CCombat& battle = NewTestLandBattle(2);
    CUnit& german = Division(1, "GER");
    CUnit& english = Division(2, "ENG");
    battle.GetAttacker().AddUnit(german);
    battle.GetDefender().AddUnit(english);
    First(german).AddPendingLosses(CFixedPoint(100), CFixedPoint());
    First(english).AddPendingLosses(CFixedPoint(1000), CFixedPoint());
    const SLossValue ours = GetLossValue(First(german), First(german).GetPendingStrengthLoss());
    Recorder().RecordLandRound(battle);

    const SStratWarfareSample& booked = Booked("GER", "ENG", LAND);
    EXPECT_GT(ours.m_IC.GetRaw(), 0);
    EXPECT_EQ(booked.m_Columns[0], ours.m_IC);
    EXPECT_EQ(booked.m_Columns[2], ours.m_Manpower);
    // The English brigade is wiped out: its whole value.
    EXPECT_NEAR(Value(booked, 1), 60.0, 0.001);
    EXPECT_NEAR(Value(booked, 3), 30.0, 0.001);
    // FRA fights neither side: nothing for it.
    EXPECT_TRUE(IsEmpty(Booked("FRA", "GER", LAND)));
}

TEST_F(StratWarfareRecorderTest, LossesOutsideThePlayersOpenWarsRecordNothing)
{
    DeclareWar("GER", "ENG");
    DeclareWar("ENG", "FRA");
    Watch("GER", "ENG");
    CUnit& english = Division(2, "ENG");
    CUnit& french = Division(3, "FRA");
    CUnit& german = Division(1, "GER");

    // ENG and FRA fight each other, not GER.
    CCombat& battle = NewTestLandBattle(3);
    battle.GetAttacker().AddUnit(english);
    battle.GetDefender().AddUnit(french);
    First(english).AddPendingLosses(CFixedPoint(5), CFixedPoint());
    First(french).AddPendingLosses(CFixedPoint(5), CFixedPoint());
    Recorder().RecordLandRound(battle);
    // A German brigade lost to FRA, with which GER has no record.
    Recorder().RecordUnitLoss(First(german), Tag("GER").GetIndex(), Tag("FRA").GetIndex());
    // A naval battle resolved at once (a convoy raid's) books nothing of its own.
    CCombat& naval = NewBattle(CCombat::KIND_NAVAL, 5);
    naval.SetResolvedAtOnce(true);
    naval.GetAttacker().AddUnit(Fleet("GER"));
    naval.GetDefender().AddUnit(Fleet("ENG"));
    Recorder().RecordNavalBattle(naval);
    EXPECT_TRUE(IsEmpty(Booked("GER", "ENG", LAND)));
    EXPECT_TRUE(IsEmpty(Booked("GER", "ENG", CStratWarfareRecord::CATEGORY_NAVAL)));

    // The record closed by a peace takes nothing either.
    Recorder().RecordUnitLoss(First(german), Tag("GER").GetIndex(), Tag("ENG").GetIndex());
    EXPECT_NEAR(Value(Booked("GER", "ENG", LAND), 0), 60.0, 0.001);
    MakePeace("GER", "ENG");
    NextDay();
    const SStratWarfareSample before = *Statistics().FindSet(Tag("GER").GetIndex())->FindRecord(Tag("ENG").GetIndex())
                                            ->GetContainer(LAND, 0).GetRecordingSample();
    Recorder().RecordUnitLoss(First(german), Tag("GER").GetIndex(), Tag("ENG").GetIndex());
    EXPECT_EQ(*Statistics().FindSet(Tag("GER").GetIndex())->FindRecord(Tag("ENG").GetIndex())
                   ->GetContainer(LAND, 0).GetRecordingSample(),
              before);
}

TEST_F(StratWarfareRecorderTest, AnAirBattleBooksThePlayersBomberLossesByItsSide)
{
    DeclareWar("GER", "ENG");
    Watch("GER", "ENG");
    Watch("ENG", "GER");
    CCombat& battle = NewBattle(CCombat::KIND_AIR, 2);
    CUnit& german = Make(LEVEL_AIR, 1, "GER", {"bomber"});
    CUnit& english = Make(LEVEL_AIR, 2, "ENG", {"bomber"});
    battle.GetAttacker().AddUnit(german);
    battle.GetDefender().AddUnit(english);
    First(german).AddPendingLosses(CFixedPoint(20), CFixedPoint());
    First(english).AddPendingLosses(CFixedPoint(10), CFixedPoint());
    battle.GetAttacker().TallyRoundLosses();
    battle.GetDefender().TallyRoundLosses();
    Recorder().RecordAirBattle(battle);

    // GER attacks: its bomber losses go to column 0 of its record of ENG.
    const SStratWarfareSample& germanAir = Booked("GER", "ENG", CStratWarfareRecord::CATEGORY_AIR);
    EXPECT_GT(Value(germanAir, 0), 0.0);
    EXPECT_EQ(Value(germanAir, 4), 0.0);
    // ENG defends: its own losses go to column 4 of its record of GER, half
    // of what GER lost.
    const SStratWarfareSample& englishAir = Booked("ENG", "GER", CStratWarfareRecord::CATEGORY_AIR);
    EXPECT_EQ(Value(englishAir, 0), 0.0);
    EXPECT_NEAR(Value(englishAir, 4) * 2, Value(germanAir, 0), 0.01);
}

TEST_F(StratWarfareRecorderTest, AttritionGoesAgainstTheEnemyHoldingTheProvince)
{
    DeclareWar("GER", "ENG");
    Watch("GER", "ENG");
    Watch("ENG", "GER");
    Province(2).ChangeController(Tag("ENG"));
    Province(1).ChangeController(Tag("GER"));
    CUnit& abroad = Division(2, "GER");
    CUnit& home = Division(1, "GER");
    Recorder().RecordStrengthLoss(First(abroad), CFixedPoint(1));
    Recorder().RecordStrengthLoss(First(home), CFixedPoint(1));
    EXPECT_NEAR(Value(Booked("GER", "ENG", LAND), 0), 6.006, 0.01);
    EXPECT_NEAR(Value(Booked("ENG", "GER", LAND), 1), 6.006, 0.01);
    EXPECT_EQ(Value(Booked("ENG", "GER", LAND), 0), 0.0);
}
} // namespace strat_warfare_test
