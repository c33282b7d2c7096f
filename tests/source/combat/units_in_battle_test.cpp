// What battles mean for the units' own rules, on the battle tests' map with
// GER at war with ENG: a retreat trapped between enemies is lost for the war,
// a battle holds its units until it lets them go, an army in battle is not
// ordered into enemy troops that stand firm, and a failed move closes its
// area for the day and the next.

#include "source/combat/combat_fixture.h"

#include "map/owner_area.h"
#include "map/province.h"

#include <algorithm>
#include <functional>

using namespace combat_test;

namespace
{
struct SLoss
{
    const CSubUnit* m_SubUnit;
    int m_Loser;
    int m_Winner;
};

// The battles' answers, with the losses and the arrivals the units report.
class CWatchingOwners : public CCombatUnitOwners
{
public:
    void RecordLoss(const CSubUnit& subUnit, int loser, int winner) const override
    {
        m_Losses.push_back({&subUnit, loser, winner});
    }
    void HandleUnitArrival(CUnit&, CProvince& province) const override { m_Arrivals.push_back(province.GetProvinceID()); }

    mutable std::vector<SLoss> m_Losses;
    mutable std::vector<int> m_Arrivals;
};

class CRemovalClock : public CUnitClock
{
public:
    void QueueForRemoval(const CUnit& unit) const override { m_Removed.push_back(&unit); }
    mutable std::vector<const CUnit*> m_Removed;
};

// A battle that never lets its units go.
class CHoldingBattle : public CTestLandCombat
{
public:
    bool AllowsRout() const override { return false; }
};
} // namespace

class UnitsInBattleTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        // Armies enter land only within a real owner area.
        for (int id = 1; id <= 4; ++id)
        {
            Province(id).ChangeController(Tag("GER"));
            Province(id).SetOwnerArea(m_Area);
        }
        DeclareWar();
    }
    void TearDown() override
    {
        for (int id = 1; id <= 4; ++id)
            Province(id).SetOwnerArea(GetNullOwnerArea());
        CombatTest::TearDown();
    }
    // Battles and units of one case gone, the records emptied.
    void Reset()
    {
        m_Battles.clear();
        m_Units.Clear();
        CUnitBattles::GetInstance().Clear();
        for (int id = 1; id <= 5; ++id)
            Province(id).GetBattles().Clear();
        m_Owners.m_Losses.clear();
        m_Owners.m_Arrivals.clear();
        m_Clock.m_Removed.clear();
    }
    // The army defends province 2 against an English division from 1.
    void Fight(CUnit& army, std::unique_ptr<CCombat> battle)
    {
        CCombat& added = AddBattle(std::move(battle), 2);
        added.JoinSide(Division(1, "ENG"), true);
        added.JoinSide(army, false);
    }
    // Too weak to bar the way by its strength alone (below 1.000 in all).
    CUnit& WeakEnemy(int location)
    {
        CUnit& enemy = Division(location, "ENG");
        for (const std::unique_ptr<CSubUnit>& subUnit : enemy.GetSubUnits())
            subUnit->SetStrength(CFixedPoint::FromRaw(500));
        return enemy;
    }

    COwnerArea m_Area;
    CRemovalClock m_Clock;
    CWatchingOwners m_Owners;
};

TEST_F(UnitsInBattleTest, ARetreatTrappedBetweenEnemiesIsLostForTheWar)
{
    struct SCase
    {
        const char* m_Name;
        bool m_EnemyBehind;
        const char* m_NextController;
        bool m_Trapped;
    };
    const SCase cases[] = {
        {"enemies here and ahead", true, "ENG", true},
        {"ahead is our own province under attack", true, "GER", false},
        {"the way back is free", false, "ENG", false},
    };
    for (const SCase& c : cases)
    {
        Province(3).ChangeController(Tag(c.m_NextController));
        CUnit& division = Make(LEVEL_DIVISION, 2, "GER", {"infantry_brigade", "infantry_brigade"});
        division.SetPath({3}, true);
        division.SetRetreating(true);
        division.SetSupplies(CFixedPoint(1));
        // Held before its start date, the unit does not walk on within the hour.
        division.SetOrderDates(COrvDate("1941.1.1"), DEFAULT_DATE);
        if (c.m_EnemyBehind)
            Division(2, "ENG");
        Division(3, "ENG");

        division.HourlyUpdate();
        if (c.m_Trapped)
        {
            ASSERT_EQ(m_Owners.m_Losses.size(), 2u) << c.m_Name;
            for (std::size_t i = 0; i < 2; ++i)
            {
                EXPECT_EQ(m_Owners.m_Losses[i].m_SubUnit, division.GetSubUnits()[i].get()) << c.m_Name;
                EXPECT_EQ(m_Owners.m_Losses[i].m_Loser, Tag("GER").GetIndex()) << c.m_Name;
                EXPECT_EQ(m_Owners.m_Losses[i].m_Winner, Tag("ENG").GetIndex()) << c.m_Name;
            }
            EXPECT_EQ(m_Clock.m_Removed, (std::vector<const CUnit*>{&division})) << c.m_Name;
        }
        else
        {
            EXPECT_TRUE(m_Owners.m_Losses.empty()) << c.m_Name;
            EXPECT_TRUE(m_Clock.m_Removed.empty()) << c.m_Name;
        }
        // Only a free way back ends the retreat with an attack ahead.
        EXPECT_EQ(division.IsRetreating(), c.m_EnemyBehind) << c.m_Name;
        EXPECT_EQ(m_Owners.m_Arrivals, c.m_EnemyBehind ? std::vector<int>{} : std::vector<int>{3}) << c.m_Name;
        Reset();
    }
    Province(3).ChangeController(Tag("GER"));
}

TEST_F(UnitsInBattleTest, AnArmyInBattleIsOrderedNeitherOutOfAHoldingBattleNorIntoFirmEnemies)
{
    struct SCase
    {
        const char* m_Name;
        std::function<void(CUnit&)> m_Set;
        bool m_Reachable;
    };
    const SCase cases[] = {
        {"no battle", [](CUnit&) {}, true},
        {"no battle, an enemy army there", [&](CUnit&) { WeakEnemy(3); }, true},
        {"a battle, the way free", [&](CUnit& army) { Fight(army, CreateCombat(CCombat::KIND_LAND)); }, true},
        {"a battle, an enemy army there",
         [&](CUnit& army) {
             Fight(army, CreateCombat(CCombat::KIND_LAND));
             WeakEnemy(3);
         },
         false},
        {"a battle, the enemy army there retreating",
         [&](CUnit& army) {
             Fight(army, CreateCombat(CCombat::KIND_LAND));
             WeakEnemy(3).SetRetreating(true);
         },
         true},
        {"a battle, an enemy fleet there",
         [&](CUnit& army) {
             Fight(army, CreateCombat(CCombat::KIND_LAND));
             Make(LEVEL_NAVY, 3, "ENG", {"destroyer"});
         },
         true},
        {"a battle that lets nobody go",
         [&](CUnit& army) {
             auto battle = std::make_unique<CHoldingBattle>();
             battle->CreateCombatants();
             Fight(army, std::move(battle));
         },
         false},
    };
    for (const SCase& c : cases)
    {
        CUnit& army = Division(2, "GER");
        c.m_Set(army);
        EXPECT_EQ(Province(3).CanBeReachedBy(army, false, false), c.m_Reachable) << c.m_Name;
        // Its own province is always within reach.
        EXPECT_TRUE(Province(2).CanBeReachedBy(army, false, false)) << c.m_Name;
        Reset();
    }
}

TEST_F(UnitsInBattleTest, ANavalBattleHoldsItsFleetsForThreeHours)
{
    CCombat& battle = NewBattle(CCombat::KIND_NAVAL, 5);
    CUnit& fleet = Fleet("GER");
    CUnit& defender = Fleet("ENG");
    battle.JoinSide(fleet, true);
    battle.JoinSide(defender, false);
    battle.Begin();
    EXPECT_FALSE(m_Owners.IsOnDefendingSide(fleet));
    EXPECT_TRUE(m_Owners.IsOnDefendingSide(defender));
    for (int hour = 0; hour < 4; ++hour)
    {
        ASSERT_TRUE(fleet.IsInCombat()) << hour;
        EXPECT_FALSE(m_Owners.CanLeaveCombats(fleet)) << hour;
        EXPECT_FALSE(m_Owners.CanLeaveEveryCombat(fleet)) << hour;
        EXPECT_FALSE(fleet.CanMoveNow()) << hour;
        ASSERT_FALSE(battle.Update()) << hour;
    }
    EXPECT_TRUE(m_Owners.CanLeaveCombats(fleet));
    EXPECT_TRUE(m_Owners.CanLeaveEveryCombat(fleet));
    EXPECT_TRUE(fleet.CanMoveNow());

    // A land battle lets its units go from the first hour.
    CUnit& army = Division(2, "GER");
    Fight(army, CreateCombat(CCombat::KIND_LAND));
    EXPECT_TRUE(m_Owners.CanLeaveCombats(army));
}

TEST_F(UnitsInBattleTest, AFailedMoveClosesItsAreaForTheDayAndTheNext)
{
    CUnit& army = Division(2, "GER");
    army.SetUnreachable(4, COrvDate("1940.5.10.23"));
    const struct
    {
        const char* m_Now;
        bool m_Reachable;
    } cases[] = {
        {"1940.5.10.23", false},
        {"1940.5.11.0", false},
        {"1940.5.11.23", false},
        // One hour past the next day: 25 hours, yet two calendar days on.
        {"1940.5.12.0", true},
        {"1940.6.1.0", true},
    };
    for (const auto& c : cases)
    {
        m_Clock.m_Date = COrvDate(c.m_Now);
        EXPECT_EQ(Province(3).CanBeReachedBy(army, false, false), c.m_Reachable) << c.m_Now;
    }
    // Another area is not closed by the failure.
    army.SetUnreachable(4, COrvDate("1940.6.1.0"));
    ASSERT_FALSE(Province(3).CanBeReachedBy(army, false, false));
    COwnerArea other;
    Province(4).SetOwnerArea(other);
    EXPECT_TRUE(Province(3).CanBeReachedBy(army, false, false));
    Province(4).SetOwnerArea(m_Area);
}

// A German division fights in 1 (attacking), 2 (defending) and 3, which is
// not next to 1; a moved unit leaves the far battle, a stopped one the
// battles it attacks in, a step the bombing it flies in.
TEST_F(UnitsInBattleTest, AUnitLeavesTheBattlesItsMovesTakeItOutOf)
{
    const CCombatUnitOwners& owners = GetCombatUnitOwners();
    CUnit& army = Division(1, "GER");
    const auto fightAt = [&](int province, bool attacking) -> CCombat& {
        CCombat& battle = NewTestLandBattle(province);
        battle.JoinSide(army, attacking);
        battle.JoinSide(Division(province, "ENG"), !attacking);
        return battle;
    };
    CCombat& here = fightAt(1, true);
    CCombat& next = fightAt(2, false);
    CCombat& far = fightAt(3, true);
    const auto fightsIn = [&army](const CCombat& battle) {
        const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(army);
        return std::find(battles.begin(), battles.end(), &battle) != battles.end();
    };

    owners.LeaveDistantCombats(army);
    EXPECT_TRUE(fightsIn(here));
    EXPECT_TRUE(fightsIn(next));
    EXPECT_FALSE(fightsIn(far));
    EXPECT_FALSE(far.GetAttacker().HasUnit(army));

    owners.LeaveAttackingCombats(army);
    EXPECT_FALSE(fightsIn(here));
    EXPECT_TRUE(fightsIn(next));
    EXPECT_TRUE(next.GetDefender().HasUnit(army));

    CUnit& wing = Wing(2, "GER");
    CCombat& bombing = NewBattle(CCombat::KIND_LAND_BOMBING, 2);
    bombing.JoinSide(wing, true);
    ASSERT_TRUE(owners.IsInBombingRaid(wing));
    owners.LeaveBombingRaid(wing);
    EXPECT_FALSE(owners.IsInBombingRaid(wing));
    // Nothing to leave changes nothing.
    owners.LeaveBombingRaid(wing);
    owners.LeaveDistantCombats(wing);
}

// An army with the way ahead open attacks into the next province when an
// enemy stands there among any of its own divisions, also one that arrived
// or left after the province's owners were last asked for.
TEST_F(UnitsInBattleTest, AnArmyAttacksAheadOnlyWhereAnEnemyStands)
{
    struct SCase
    {
        const char* m_Name;
        bool m_EnemyFirst;
        int m_EnemyMovesTo;
        bool m_Attacks;
    };
    const SCase cases[] = {
        {"own divisions alone", false, 0, false},
        {"an enemy among them", true, 0, true},
        {"an enemy arrived since", false, 3, true},
        {"the enemy left since", true, 4, false},
    };
    for (const SCase& c : cases)
    {
        CUnit& division = Make(LEVEL_DIVISION, 2, "GER", {"infantry_brigade"});
        division.SetPath({3}, true);
        division.SetSupplies(CFixedPoint(1));
        division.SetOrderDates(COrvDate("1941.1.1"), DEFAULT_DATE);
        Division(3, "GER");
        Division(3, "GER");
        CUnit& enemy = Division(c.m_EnemyFirst ? 3 : 4, "ENG");
        EXPECT_EQ(Province(3).GetSoleUnitOwner(), c.m_EnemyFirst ? -1 : Tag("GER").GetIndex()) << c.m_Name;
        if (c.m_EnemyMovesTo != 0)
            enemy.SetLocation(&Province(c.m_EnemyMovesTo));

        division.HourlyUpdate();
        EXPECT_EQ(m_Owners.m_Arrivals, c.m_Attacks ? std::vector<int>{3} : std::vector<int>{}) << c.m_Name;
        Reset();
    }
}
