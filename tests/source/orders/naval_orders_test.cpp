// The naval missions on a small coast: the factory's eight classes, going
// home for repairs, the reserve's ship swap, joining fleets, the patrol's
// beat, shadowing and raids, interception, the sortie's route, the convoy
// escort's stretch and beat, the raider's station, and every mission's
// block read back exactly.

#include "source/orders/naval_fixture.h"

#include "gamestate/current_game_state.h"
#include "messagehandler/message_handler.h"
#include "orders/convoy_orders.h"
#include "orders/naval_patrol_orders.h"
#include "orders/naval_port_orders.h"
#include "source/messagehandler/recording_shell.h"
#include "unitcommands/move_commands.h"

namespace
{
std::vector<int> Path(std::initializer_list<int> ids)
{
    return ids;
}

std::string WriteOrder(const COrder& order, int mode)
{
    return script_test::WriteToMemory(mode, [&order](CWriter& writer) { order.WriteMembers(writer); });
}

std::unique_ptr<CReader> MakeReader(const std::string& bytes, int mode)
{
    return mode == CStream::TYPE_TEXT ? script_test::MakeTextReader(bytes) : script_test::MakeBinaryReader(bytes);
}

// A fresh order of the type for the unit, the block read into it.
std::unique_ptr<COrder> ReadOrder(int type, CUnit& unit, const std::string& bytes, int mode)
{
    std::unique_ptr<COrder> order = COrder::Create(type, &unit, nullptr);
    const std::unique_ptr<CReader> reader = MakeReader(bytes, mode);
    order->Read(*reader);
    return order;
}

void SetStrengths(CUnit& fleet, std::initializer_list<int> strengths)
{
    auto strength = strengths.begin();
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
        if (strength != strengths.end())
            ship->SetStrength(CFixedPoint(*strength++));
}

std::vector<int> Strengths(const CUnit& fleet)
{
    std::vector<int> strengths;
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
        strengths.push_back(ship->GetStrength().GetRaw() / 1000);
    return strengths;
}
} // namespace

TEST_F(NavalOrderTest, TheFactoryMakesTheEightMissions)
{
    CUnit& fleet =
        Fleet(4, {{"battleship", 100}, {"submarine", 100}, {"destroyer", 100}, {"transport_ship", 100}, {"destroyer", 50}});
    const struct
    {
        int token;
        bool area;
    } cases[] = {{TOKEN_rebase, false},   {TOKEN_reserves, false},      {TOKEN_patrol, true},
                 {TOKEN_intercept, true}, {TOKEN_sortie, false},        {TOKEN_convoy_escort, true},
                 {TOKEN_convoy_raid, true}, {TOKEN_join_fleet, false}};
    for (const auto& c : cases)
    {
        const std::unique_ptr<COrder> order = COrder::Create(c.token, &fleet, &Province(5));
        ASSERT_NE(order, nullptr) << c.token;
        EXPECT_EQ(order->GetType(), c.token);
        EXPECT_TRUE(order->IsNavalOrder());
        EXPECT_EQ(order->IsAreaMission(), c.area) << c.token;
        EXPECT_EQ(order->GetDescription(), "");
        const auto& naval = dynamic_cast<const CNavalOrder&>(*order);
        EXPECT_EQ(naval.GetCapitalShips(), 1);
        EXPECT_EQ(naval.GetSubmarines(), 1);
        EXPECT_EQ(naval.GetOtherShips(), 2) << "transports are not counted";
    }
}

TEST_F(NavalOrderTest, HumanFleetsGoHomeForRepairs)
{
    const struct
    {
        int stance;
        std::initializer_list<int> strengths;
        bool human;
        bool repair;
    } cases[] = {
        {COrder::STANCE_AGGRESSIVE, {40, 40, 100, 100}, true, true},   // half lost more than half
        {COrder::STANCE_AGGRESSIVE, {40, 100, 100, 100}, true, false},
        {COrder::STANCE_AGGRESSIVE, {50, 50, 100, 100}, true, false},  // exactly half lost: sound
        {COrder::STANCE_DEFENSIVE, {70, 70, 100, 100}, true, true},
        {COrder::STANCE_PASSIVE, {85, 85, 100, 100}, true, true},      // more than a tenth lost
        {COrder::STANCE_PASSIVE, {85, 95, 100, 100}, true, false},
        {COrder::STANCE_AGGRESSIVE, {10, 10, 10, 10}, false, false},   // the computer never does
    };
    for (const auto& c : cases)
    {
        m_Services.m_Humans.clear();
        if (c.human)
            m_Services.m_Humans.insert(Ger().GetIndex());
        CUnit& fleet = Destroyers(5, 4);
        SetStrengths(fleet, c.strengths);
        auto& patrol = Order<CPatrolOrder>(fleet, TOKEN_patrol, 5);
        patrol.SetStance(c.stance);
        EXPECT_EQ(patrol.NeedsRepair(), c.repair) << c.stance << " " << *c.strengths.begin();
        fleet.SetPath({}, true);
        EXPECT_TRUE(patrol.Execute());
        // At sea the damaged fleet heads for the nearest naval base.
        EXPECT_EQ(fleet.HasPath() && fleet.GetPath().back() == 1, c.repair) << c.stance;
    }
    // A human fleet without ships counts as in need of repair.
    m_Services.m_Humans.insert(Ger().GetIndex());
    CUnit& empty = Fleet(5, {});
    EXPECT_TRUE(Order<CNavalOrder>(empty, TOKEN_patrol, 5).NeedsRepair());
}

TEST_F(NavalOrderTest, TheReserveSwapsHealthyShipsWeakestFirstByPriority)
{
    CUnit& reserve = Destroyers(1, 4);
    // Priority 2 and 3 fleets in port, damaged; the priority 3 fleet comes
    // later in the base's list but is served first.
    CUnit& second = Destroyers(1, 2);
    SetStrengths(second, {30, 40});
    Order(second, TOKEN_patrol, 5).SetStance(COrder::STANCE_AGGRESSIVE);
    dynamic_cast<CNavalOrder&>(second.GetOrderForChange()).SetNavalPriority(2);
    CUnit& first = Destroyers(1, 4);
    SetStrengths(first, {60, 20, 95, 100});
    Order(first, TOKEN_patrol, 5).SetStance(COrder::STANCE_AGGRESSIVE);
    dynamic_cast<CNavalOrder&>(first.GetOrderForChange()).SetNavalPriority(3);
    Order(reserve, TOKEN_reserves, 1);
    ASSERT_EQ(reserve.GetLocation(), &Province(1));

    reserve.GetOrderForChange().DailyUpdate();
    // The limit is 0.900: 20, then 60 are swapped (weakest first); 95 stays.
    std::vector<int> firstNow = Strengths(first);
    std::sort(firstNow.begin(), firstNow.end());
    EXPECT_EQ(firstNow, (std::vector<int>{95, 100, 100, 100}));
    // Two healthy destroyers were left for the priority 2 fleet.
    EXPECT_EQ(Strengths(second), (std::vector<int>{100, 100}));
    std::vector<int> reserveNow = Strengths(reserve);
    std::sort(reserveNow.begin(), reserveNow.end());
    EXPECT_EQ(reserveNow, (std::vector<int>{20, 30, 40, 60}));
    EXPECT_EQ(first.GetSubUnitCount() + second.GetSubUnitCount() + reserve.GetSubUnitCount(), 10);
}

TEST_F(NavalOrderTest, TheReserveServesOnlyItsOwnFleetsBesideIt)
{
    CUnit& reserve = Destroyers(1, 2);
    Order(reserve, TOKEN_reserves, 1);
    CUnit& marked = Destroyers(1, 1);
    CUnit& foreign = Destroyers(1, 1, Eng());
    CUnit& away = Destroyers(4, 1);
    CUnit& idle = Destroyers(1, 1);
    for (CUnit* fleet : {&marked, &foreign, &away, &idle})
    {
        SetStrengths(*fleet, {10});
        if (fleet != &idle)
            Order(*fleet, TOKEN_patrol, 5);
    }
    marked.SetMergeMark(true);
    reserve.GetOrderForChange().DailyUpdate();
    for (CUnit* fleet : {&marked, &foreign, &away, &idle})
        EXPECT_EQ(Strengths(*fleet), Path({10}));
    EXPECT_EQ(Strengths(reserve), Path({100, 100}));

    // A reserve away from its port swaps nothing.
    marked.SetMergeMark(false);
    reserve.SetLocation(&Province(4));
    reserve.GetOrderForChange().DailyUpdate();
    EXPECT_EQ(Strengths(marked), Path({10}));
}

