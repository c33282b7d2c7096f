// The land orders on a row of four land provinces above a sea: the move
// order's dates and targets, support attack through a battle, strategic
// redeployment meeting the enemy, and the null order's flight home.

#include "source/orders/land_fixture.h"

#include "orders/land_orders.h"
#include "orders/order.h"
#include "source/orders/order_streams.h"

using namespace order_test;

TEST_F(LandOrderTest, TheFactoryMakesTheLandOrders)
{
    CUnit& unit = Division(1);
    const struct
    {
        int token;
        const char* status;
    } cases[] = {{TOKEN_move_order, "MOVE_ORDER_D"},
                 {TOKEN_support_attack, "SUPPORT_ATTACK_D"},
                 {TOKEN_strategic_redeployment, "STRAT_REDEP_D"}};
    for (const auto& c : cases)
    {
        const std::unique_ptr<COrder> order = COrder::Create(c.token, &unit, &Province(2));
        ASSERT_NE(order, nullptr) << c.status;
        EXPECT_EQ(order->GetType(), c.token);
        EXPECT_TRUE(order->IsAssigned());
        EXPECT_EQ(order->GetStatusText(), c.status);
    }
}

TEST_F(LandOrderTest, MoveOrders)
{
    // A move to the unit's own province ends in its first hour.
    CUnit& unit = Division(1);
    CMoveOrder home(&unit, &Province(1));
    EXPECT_FALSE(home.Execute());

    // A start date ahead holds the unit, then the path is planned once.
    COrvDate start = m_Clock.m_Date;
    start.AddHours(2);
    unit.SetOrderDates(start, DEFAULT_DATE);
    CMoveOrder later(&unit, &Province(2));
    later.Start();
    EXPECT_FALSE(unit.HasPath());
    for (int hour = 0; hour < 2; ++hour)
    {
        EXPECT_TRUE(later.Execute()) << hour;
        EXPECT_FALSE(unit.HasPath()) << hour;
        NextHour();
    }
    EXPECT_TRUE(later.Execute());
    EXPECT_EQ(unit.GetPath(), Path({2}));
    NextHour();
    EXPECT_TRUE(later.Execute()) << "still walking";
    unit.CancelMovement(false);
    EXPECT_FALSE(later.Execute()) << "stopped short";

    // An army goes to a neighbour only; an air unit within its range.
    unit.SetOrderDates(DEFAULT_DATE, DEFAULT_DATE);
    EXPECT_TRUE(CMoveOrder(&unit, &Province(2)).IsValid());
    EXPECT_FALSE(CMoveOrder(&unit, &Province(3)).IsValid());
    m_Owners.m_Fighting.insert(&unit);
    EXPECT_FALSE(CMoveOrder(&unit, &Province(2)).IsValid()) << "in combat";
    m_Owners.m_Fighting.clear();
    CUnit& plane = Make(LEVEL_AIR, 1, "interceptor");
    plane.SetBase(&Province(1).GetAirBase());
    EXPECT_TRUE(CMoveOrder(&plane, &Province(1)).IsValid());
}

// Waits beside a quiet province, marches in when a land battle starts,
// fights, and ends when the battle is over.
TEST_F(LandOrderTest, SupportAttackJoinsTheBattleAndEnds)
{
    DeclareWar();
    Occupy(2);
    CUnit& unit = Division(1);
    CSupportAttackOrder order(&unit, &Province(2));
    EXPECT_TRUE(order.IsValid());
    EXPECT_FALSE(CSupportAttackOrder(&unit, &Province(3)).IsValid()) << "not adjacent";
    EXPECT_FALSE(CSupportAttackOrder(&unit, &Province(1)).IsValid()) << "not at war";

    EXPECT_TRUE(order.Execute());
    EXPECT_FALSE(unit.HasPath()) << "no battle to join";
    StartBattle(2);
    EXPECT_TRUE(order.Execute());
    EXPECT_EQ(unit.GetPath(), Path({2}));

    m_Owners.m_Fighting.insert(&unit);
    const int hours = unit.GetCombatHours();
    EXPECT_TRUE(order.Execute());
    EXPECT_TRUE(order.HasFought());
    const CFixedPoint delay = unit.GetAttackDelay();
    EXPECT_GE(delay.GetRaw(), 12000);
    EXPECT_TRUE(order.Execute());
    EXPECT_EQ(unit.GetAttackDelay(), delay) << "set on the first hour only";
    EXPECT_EQ(unit.GetCombatHours(), hours + 2);

    m_Owners.m_Fighting.clear();
    Province(2).GetBattles().Clear();
    EXPECT_FALSE(order.Execute()) << "the battle is over";
    EXPECT_FALSE(unit.HasPath());

    // The flag is written only once set, and read back.
    const std::string written = script_test::WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& w) { order.WriteMembers(w); });
    EXPECT_NE(written.find("combat=yes"), std::string::npos) << written;
    CSupportAttackOrder read(&unit, nullptr);
    read.Read(*script_test::MakeTextReader(written));
    EXPECT_TRUE(read.HasFought());
    const CSupportAttackOrder fresh(&unit, &Province(2));
    EXPECT_EQ(script_test::WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& w) { fresh.WriteMembers(w); }).find("combat"),
              std::string::npos);
}

TEST_F(LandOrderTest, RedeploymentEndsWhenTheWayTurnsHostile)
{
    DeclareWar();
    CUnit& unit = Division(1);
    CStrategicRedeploymentOrder order(&unit, &Province(4));
    order.Start();
    EXPECT_EQ(unit.GetPath(), Path({2, 3, 4}));
    unit.SetAttackDelayValue(CFixedPoint());
    EXPECT_TRUE(order.Execute());
    EXPECT_GE(unit.GetAttackDelay().GetRaw(), 12000) << "refreshed every hour";

    // The next step is taken: no safe path is left on a row.
    Occupy(2);
    EXPECT_FALSE(order.Execute());
    EXPECT_FALSE(unit.HasPath());

    // A last step into a province at war ends the order at once.
    CUnit& near = Division(3);
    CStrategicRedeploymentOrder last(&near, &Province(4));
    last.Start();
    EXPECT_EQ(near.GetPath(), Path({4}));
    Occupy(4);
    EXPECT_FALSE(last.Execute());
    EXPECT_FALSE(near.HasPath());
    EXPECT_FALSE(CStrategicRedeploymentOrder(&near, &Province(4)).IsValid()) << "at war with the target's holder";

    CStrategicRedeploymentOrder arrived(&near, &Province(3));
    EXPECT_FALSE(arrived.Execute());
}

// An air unit away from its base flies home under the null order; at the
// base, or with a path, it stays.
TEST_F(LandOrderTest, TheNullOrderFliesAirUnitsHome)
{
    CUnit& plane = Make(LEVEL_AIR, 4, "interceptor");
    CNullOrder idle(&plane);
    EXPECT_TRUE(idle.Execute());
    EXPECT_FALSE(plane.HasPath()) << "no base";
    plane.SetBase(&Province(1).GetAirBase());
    plane.SetLocation(&Province(4));
    EXPECT_TRUE(idle.Execute());
    ASSERT_TRUE(plane.HasPath());
    EXPECT_EQ(plane.GetPath().back(), 1);

    CUnit& division = Division(4);
    CNullOrder ground(&division);
    EXPECT_TRUE(ground.Execute());
    EXPECT_FALSE(division.HasPath());
}

// The hourly step runs the order and installs the null order when it ends.
TEST_F(LandOrderTest, TheUnitRunsItsOrderHourly)
{
    CUnit& unit = Division(1);
    unit.SetOrder(COrder::Create(TOKEN_move_order, &unit, &Province(1)));
    EXPECT_EQ(unit.GetOrder().GetType(), TOKEN_move_order);
    unit.HourlyUpdate();
    EXPECT_EQ(unit.GetOrder().GetType(), TOKEN_none);
}
