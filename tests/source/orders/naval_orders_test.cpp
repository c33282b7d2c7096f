// The naval missions on a small coast: the factory's eight classes, going
// home for repairs, the reserve's ship swap, joining fleets, the patrol's
// beat, shadowing and raids, interception, the sortie's route, the convoy
// escort's stretch and beat, the raider's station, and every mission's
// block read back exactly.

#include "source/orders/naval_fixture.h"

#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "institutions/faction.h"
#include "messagehandler/message_handler.h"
#include "orders/convoy_orders.h"
#include "orders/naval_patrol_orders.h"
#include "orders/naval_port_orders.h"
#include "source/messagehandler/recording_shell.h"
#include "unitcommands/move_commands.h"
#include "source/orders/order_streams.h"

using namespace order_test;

namespace
{
// Values go to the ships in the order the fleet holds them. Ships beyond the list keep their
// strength and surplus values are ignored.
void SetStrengths(CUnit& fleet, std::initializer_list<int> strengths)
{
    auto strength = strengths.begin();
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
        if (strength != strengths.end())
            ship->SetStrength(CFixedPoint(*strength++));
}

// Turns raw thousandths into whole points, dropping any fraction, so that lists can be compared
// with plain numbers.
std::vector<int> Strengths(const CUnit& fleet)
{
    std::vector<int> strengths;
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
        strengths.push_back(ship->GetStrength().GetRaw() / 1000);
    return strengths;
}
} // namespace

// One fleet serves all the missions. Its five ships must come out as one capital ship, one
// submarine and two others: both destroyers count, the one at strength 50 included.
TEST_F(NavalOrderTest, TheFactoryMakesTheEightMissions)
{
    CUnit& fleet = Fleet(4, {{"battleship", 100},
                             {"submarine", 100},
                             {"destroyer", 100},
                             {"transport_ship", 100},
                             {"destroyer", 50}});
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
        // The cast to a reference throws if the factory made something that is not a naval order,
        // so the test fails here instead of reading wrong counts.
        const auto& naval = dynamic_cast<const CNavalOrder&>(*order);
        EXPECT_EQ(naval.GetCapitalShips(), 1);
        EXPECT_EQ(naval.GetSubmarines(), 1);
        EXPECT_EQ(naval.GetOtherShips(), 2) << "transports are not counted";
    }
}

// Repair depends on how many ships have lost too much for the stance, not on the fleet's average.
// With four ships, two damaged ones are enough and one is not: {40, 40, 100, 100} goes home under
// the aggressive stance, {40, 100, 100, 100} stays out.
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
        // The set is emptied for each case, so that the last one really runs as the computer's
        // fleet.
        m_Services.m_Humans.clear();
        if (c.human)
            m_Services.m_Humans.insert(Ger().GetIndex());
        CUnit& fleet = Destroyers(5, 4);
        SetStrengths(fleet, c.strengths);
        auto& patrol = Order<CPatrolOrder>(fleet, TOKEN_patrol, 5);
        patrol.SetStance(c.stance);
        EXPECT_EQ(patrol.NeedsRepair(), c.repair) << c.stance << " " << *c.strengths.begin();
        // Drops any path planned when the order was installed, so the path checked below can only
        // come from this Execute.
        fleet.SetPath({}, true);
        EXPECT_TRUE(patrol.Execute());
        // At sea the damaged fleet heads for the nearest naval base.
        EXPECT_EQ(fleet.HasPath() && fleet.GetPath().back() == 1, c.repair) << c.stance;
    }
    // A human fleet without ships counts as in need of repair.
    m_Services.m_Humans.insert(Ger().GetIndex());
    // With no ships there is no damaged share to measure, so this edge case is pinned on its own.
    CUnit& empty = Fleet(5, {});
    EXPECT_TRUE(Order<CNavalOrder>(empty, TOKEN_patrol, 5).NeedsRepair());
}

// Follows ten ships through one daily swap. The aggressive stance uses the 0.900 limit, so a ship
// of strength 95 is good enough and one of 60 is not. The reserve's four healthy ships are used up
// exactly: two go to the priority 3 fleet, two to the priority 2 fleet.
TEST_F(NavalOrderTest, TheReserveSwapsHealthyShipsWeakestFirstByPriority)
{
    CUnit& reserve = Destroyers(1, 4);
    // Priority 2 and 3 fleets in port, damaged; the priority 3 fleet comes
    // later in the base's list but is served first.
    CUnit& second = Destroyers(1, 2);
    SetStrengths(second, {30, 40});
    Order(second, TOKEN_patrol, 5).SetStance(COrder::STANCE_AGGRESSIVE);
    // The naval priority belongs to CNavalOrder, which the plain COrder reference returned by
    // Order does not offer, hence the cast.
    dynamic_cast<CNavalOrder&>(second.GetOrderForChange()).SetNavalPriority(2);
    CUnit& first = Destroyers(1, 4);
    SetStrengths(first, {60, 20, 95, 100});
    Order(first, TOKEN_patrol, 5).SetStance(COrder::STANCE_AGGRESSIVE);
    dynamic_cast<CNavalOrder&>(first.GetOrderForChange()).SetNavalPriority(3);
    Order(reserve, TOKEN_reserves, 1);
    // The swap needs the reserve in its port, so installing the order must not have moved it.
    ASSERT_EQ(reserve.GetLocation(), &Province(1));

    reserve.GetOrderForChange().DailyUpdate();
    // The limit is 0.900: 20, then 60 are swapped (weakest first); 95 stays.
    std::vector<int> firstNow = Strengths(first);
    // Sorted because the test fixes which ships end up in the fleet, not their order in it.
    std::sort(firstNow.begin(), firstNow.end());
    EXPECT_EQ(firstNow, (std::vector<int>{95, 100, 100, 100}));
    // Two healthy destroyers were left for the priority 2 fleet.
    EXPECT_EQ(Strengths(second), (std::vector<int>{100, 100}));
    std::vector<int> reserveNow = Strengths(reserve);
    std::sort(reserveNow.begin(), reserveNow.end());
    // The reserve holds exactly the damaged ships it took in: 20 and 60 from the first fleet, 30
    // and 40 from the second.
    EXPECT_EQ(reserveNow, (std::vector<int>{20, 30, 40, 60}));
    // Ships change places and none is created or lost: 4 + 2 + 4 stays 10.
    EXPECT_EQ(first.GetSubUnitCount() + second.GetSubUnitCount() + reserve.GetSubUnitCount(), 10);
}

// Each of the four fleets fails one condition for being served: one carries a merge mark, one
// belongs to ENG, one lies at 4 outside the port and one has no mission. At strength 10 they would
// otherwise be obvious candidates.
TEST_F(NavalOrderTest, TheReserveServesOnlyItsOwnFleetsBesideIt)
{
    CUnit& reserve = Destroyers(1, 2);
    Order(reserve, TOKEN_reserves, 1);
    CUnit& marked = Destroyers(1, 1);
    // Based at port 1 like the others, so the owner is what sets it apart.
    CUnit& foreign = Destroyers(1, 1, Eng());
    CUnit& away = Destroyers(4, 1);
    CUnit& idle = Destroyers(1, 1);
    for (CUnit* fleet : {&marked, &foreign, &away, &idle})
    {
        SetStrengths(*fleet, {10});
        if (fleet != &idle)
            Order(*fleet, TOKEN_patrol, 5);
    }
    // Set after the missions are installed and before the daily update, which must leave a marked
    // fleet alone.
    marked.SetMergeMark(true);
    reserve.GetOrderForChange().DailyUpdate();
    for (CUnit* fleet : {&marked, &foreign, &away, &idle})
        EXPECT_EQ(Strengths(*fleet), Path({10}));
    // Checked from the reserve's side as well: a swap would have left a ship of strength 10 here.
    EXPECT_EQ(Strengths(reserve), Path({100, 100}));

    // A reserve away from its port swaps nothing.
    marked.SetMergeMark(false);
    // With the mark gone, the reserve's own place is what prevents the swap.
    reserve.SetLocation(&Province(4));
    reserve.GetOrderForChange().DailyUpdate();
    EXPECT_EQ(Strengths(marked), Path({10}));
}


// The joiner starts next to its target, so the path is a single step and the merge can be followed
// hour by hour: apart, in the same province, merged.
TEST_F(NavalOrderTest, AJoiningFleetMergesIntoAFleetOfItsOwner)
{
    CUnit& target = Destroyers(5, 2);
    CUnit& joiner = Destroyers(4, 1);
    std::unique_ptr<COrder> join = COrder::Create(TOKEN_join_fleet, &joiner, nullptr);
    // The target fleet is named before SetOrder, because installing the order already plans the
    // way to it.
    join->SetTargetId(target.GetId());
    joiner.SetOrder(std::move(join));
    auto& order = dynamic_cast<CJoinFleetOrder&>(joiner.GetOrderForChange());
    EXPECT_EQ(order.GetFleetToJoin(), target.GetId());
    EXPECT_EQ(joiner.GetPath(), Path({5}));
    // No province was given to the factory; the order takes it from where the target fleet lies.
    EXPECT_EQ(order.GetTargetProvince(), &Province(5));
    EXPECT_TRUE(order.Execute()) << "still apart";
    Sail(joiner);
    // In the same province the ships change over, 2 + 1 = 3, and the order reports its end by
    // returning false.
    EXPECT_FALSE(order.Execute());
    EXPECT_EQ(target.GetSubUnitCount(), 3);
    EXPECT_EQ(joiner.GetSubUnitCount(), 0);
    // The emptied fleet is queued for removal. The test's service merely notes it, so joiner is
    // still a live object for the lines below.
    EXPECT_EQ(m_Services.m_Removed, (std::vector<const CUnit*>{&joiner}));
    // The ended order leaves the merge mark on the fleet it joined.
    EXPECT_FALSE(target.HasMergeMark());
    // Removing the order is what ends it and sets the mark; the merge alone did not, as the line
    // above shows.
    joiner.SetOrder(nullptr);
    EXPECT_TRUE(target.HasMergeMark());
}

TEST_F(NavalOrderTest, AJoinWithoutItsFleetGoesHome)
{
    // A destroyed fleet: the joiner heads home and the order ends; the
    // order's end finds no fleet to mark.
    CUnit& lost = Destroyers(5, 1);
    CUnit& joiner = Destroyers(7, 1);
    auto& order = Order<CJoinFleetOrder>(joiner, TOKEN_join_fleet, 0);
    // The id must be taken while the fleet exists, since lost is a dangling reference after the
    // deletion.
    order.SetFleetToJoin(lost.GetId());
    m_Units.Delete(lost);
    EXPECT_FALSE(order.Execute());
    EXPECT_TRUE(order.IsReturningToBase());
    ASSERT_TRUE(joiner.HasPath());
    EXPECT_EQ(joiner.GetPath().back(), 1);
    joiner.SetOrder(nullptr);

    // Another owner's fleet counts as gone, whatever the identity says.
    CUnit& english = Destroyers(5, 1, Eng(), 0);
    // Both fleets lie in 5, so distance cannot be the reason that no merge takes place.
    CUnit& german = Destroyers(5, 1);
    std::unique_ptr<COrder> join = COrder::Create(TOKEN_join_fleet, &german, nullptr);
    join->SetTargetId(english.GetId());
    german.SetOrder(std::move(join));
    EXPECT_FALSE(german.GetOrderForChange().Execute());
    EXPECT_EQ(english.GetSubUnitCount(), 1);
    EXPECT_EQ(german.GetSubUnitCount(), 1);
    german.SetOrder(nullptr);
    // Ending the order must not mark a fleet that belongs to another country either.
    EXPECT_FALSE(english.HasMergeMark());
}

// Adds what a patrol needs to report a sighting: a game state that knows the local country, a
// message handler with the one message type used here, and a shell that records what is logged.
class NavalPatrolTest : public NavalOrderTest
{
protected:
    void SetUp() override
    {
        NavalOrderTest::SetUp();
        // Clears any instance left from before, so that the local tag and shell set next do not
        // land on an earlier test's state.
        CCurrentGameState::SetInstance(nullptr);
        CCurrentGameState::Get().SetLocalTag(Ger());
        CCurrentGameState::Get().SetInGameIdler(&m_Shell);
        CMessageHandler::SetInstance(new CMessageHandler);
        CMessageHandler::GetInstance().ReadMessageTypes(script_test::MakeTextReader("PATROLTRACK = { log = yes }"));
        m_Services.m_Player = Ger();
    }
    void TearDown() override
    {
        // Fleets and their orders go first, while the message handler and game state still exist.
        // The base class then clears an empty list. The game state is dropped here too, before the
        // shell it points to is destroyed.
        m_Units.Clear();
        CMessageHandler::SetInstance(nullptr);
        CCurrentGameState::SetInstance(nullptr);
        NavalOrderTest::TearDown();
    }

    CRecordingShell m_Shell;
    CFaction m_Faction{nullptr};
};

// Walks one sighting through its life: found, kept, let go and found again. The log grows only
// when a fleet is newly shadowed, so its size tells a new sighting from a continued one.
TEST_F(NavalPatrolTest, APatrolShadowsForeignFleetsAndTellsOnce)
{
    CUnit& patrol = Destroyers(5, 2);
    CUnit& english = Destroyers(5, 1, Eng(), 0);
    CUnit& french = Destroyers(5, 1, Fra(), 0);
    // GER and FRA share a faction, which leaves the English fleet as the one stranger in 5.
    Ger().GetCountry()->JoinFaction(&m_Faction, false, false);
    Fra().GetCountry()->JoinFaction(&m_Faction, false, false);
    auto& order = Order<CPatrolOrder>(patrol, TOKEN_patrol, 5);
    // At peace, without an agreement: shadowed; the faction's fleet is not.
    EXPECT_EQ(order.GetShadowedId(), english.GetId());
    EXPECT_TRUE(english.IsShadowed());
    EXPECT_FALSE(french.IsShadowed());
    EXPECT_EQ(order.GetStatusText(), "Patrol: shadowing");
    // The message is there before the first Execute: installing the order already looks for
    // fleets.
    ASSERT_EQ(m_Shell.m_Logged.size(), 1u);
    EXPECT_EQ(m_Shell.m_Logged[0]->GetTextValue("OTHERS"), english.GetName());
    EXPECT_EQ(m_Shell.m_Logged[0]->GetTextValue("OUR_FLEET"), patrol.GetName());
    // Three more hours with the same fleet in sight must add nothing to the log.
    for (int hour = 0; hour < 3; ++hour)
        EXPECT_TRUE(order.Execute());
    EXPECT_EQ(m_Shell.m_Logged.size(), 1u) << "the same fleet is told of once";

    // Military access is a friendly agreement: the fleet is let go.
    Eng().GetCountry()->GetRelation(Ger().GetIndex())->SetMilitaryAccess(true);
    EXPECT_TRUE(order.Execute());
    EXPECT_TRUE(order.GetShadowedId().IsNull());
    EXPECT_FALSE(english.IsShadowed());
    EXPECT_EQ(order.GetStatusText(), "Patrol: searching");
    Eng().GetCountry()->GetRelation(Ger().GetIndex())->SetMilitaryAccess(false);
    EXPECT_TRUE(order.Execute());
    // Letting the fleet go also forgets that it was reported, so finding it again is news.
    EXPECT_EQ(m_Shell.m_Logged.size(), 2u) << "shadowed anew";
    // Another country's patrol tells the local player nothing.
    CUnit& italian = Destroyers(5, 1, Ita(), 0);
    Order(italian, TOKEN_patrol, 5);
    // The Italian patrol does shadow the German fleet, so the unchanged log is not for want of a
    // sighting.
    EXPECT_TRUE(patrol.IsShadowed());
    EXPECT_EQ(m_Shell.m_Logged.size(), 2u);
}

// The beat visits the sea neighbours in range in the order of their records and returns to its own
// province between rounds. Land province 2 is passed over, and 6 lies 36 from the port against a
// range of 30, which leaves 4, 8, 5 and then 4 again.
TEST_F(NavalPatrolTest, ThePatrolCyclesTheNeighboursAndRaidsEvery12Hours)
{
    // Province 5's records: 2 (land), 4, 8, 6 (out of range).
    CUnit& patrol = Destroyers(5, 2);
    auto& order = Order<CPatrolOrder>(patrol, TOKEN_patrol, 5);
    std::vector<int> heading;
    std::vector<int> countdown;
    for (int hour = 0; hour < 6; ++hour)
    {
        EXPECT_TRUE(order.Execute());
        countdown.push_back(order.GetRaidCountdown());
        if (patrol.HasPath())
            heading.push_back(patrol.GetPath().back());
        // Sails the whole path within the hour, so the next Execute finds the fleet at its goal.
        while (patrol.HasPath())
            Sail(patrol);
    }
    // Six hours give four headings, because an hour in which no path is set adds nothing to the
    // list.
    EXPECT_EQ(heading, Path({4, 8, 5, 4}));
    // The raid comes in the first hour, then every 12 hours.
    EXPECT_EQ(countdown, Path({12, 11, 10, 9, 8, 7}));
    // The fleet is not sailed here, since only the countdown matters. Hours 7 to 12 take it from 6
    // down to 1, and the thirteenth raids and sets it to 12 again.
    for (int hour = 0; hour < 6; ++hour)
        order.Execute();
    EXPECT_EQ(order.GetRaidCountdown(), 1);
    order.Execute();
    EXPECT_EQ(order.GetRaidCountdown(), 12);
}

// The hunter waits in port until an enemy shows up near its target, chases it, and turns home once
// it is out of reach. From then on the returning state holds, even when prey is back at the target
// itself.
TEST_F(NavalOrderTest, AnInterceptionFleetGoesHomeWhenItsPreyMakesPort)
{
    DeclareWar(Ger(), Eng());
    CUnit& hunter = Destroyers(1, 3);
    auto& order = Order<CNavalInterceptOrder>(hunter, TOKEN_intercept, 4);
    EXPECT_TRUE(order.Execute());
    EXPECT_FALSE(hunter.HasPath()) << "nothing near the target";
    CUnit& prey = Destroyers(7, 1, Eng(), 0);
    EXPECT_TRUE(order.Execute());
    EXPECT_EQ(order.GetAttackedId(), prey.GetId());
    // The prey is at 7, beside the target 4, so the chase reaches past the target province.
    EXPECT_EQ(hunter.GetPath(), Path({4, 7}));
    EXPECT_EQ(order.GetStatusText(), "Intercept: attacking");
    // Brings the hunter to 7 without running its order, so the next Execute is the first to notice
    // that the prey has moved.
    while (hunter.HasPath())
        Sail(hunter);
    // The prey makes port: the hunter turns home and stays returning.
    prey.SetLocation(&Province(2));
    EXPECT_TRUE(order.Execute());
    EXPECT_TRUE(order.IsReturningToBase());
    ASSERT_TRUE(hunter.HasPath());
    EXPECT_EQ(hunter.GetPath().back(), 1);
    while (hunter.HasPath())
        Sail(hunter);
    // The enemy now lies in the mission's own target province, right outside the port, and still
    // does not draw the hunter out again.
    prey.SetLocation(&Province(4));
    for (int hour = 0; hour < 3; ++hour)
        EXPECT_TRUE(order.Execute());
    EXPECT_FALSE(hunter.HasPath()) << "it waits in port";
    EXPECT_TRUE(order.IsReturningToBase());
    EXPECT_EQ(order.GetStatusText(), "Intercept: returning");
}

// A sortie is one path through its waypoints in order. What happens at the last one depends on the
// place: at sea the fleet is sent home, in a port with a naval base it stays.
TEST_F(NavalOrderTest, ASortieSailsItsWaypointsAndComesHome)
{
    CUnit& fleet = Destroyers(1, 2);
    // The target given to the factory becomes the first waypoint; 8 and 9 are appended. Each
    // addition plans the path anew, as the fleet's path shows below.
    auto& sortie = Order<CNavalSortieOrder>(fleet, TOKEN_sortie, 7);
    sortie.AddWaypoint(Province(8));
    sortie.AddWaypoint(Province(9));
    // One joined path through the three.
    EXPECT_EQ(fleet.GetPath(), Path({4, 7, 8, 9})) << "no way home planned from home";
    EXPECT_EQ(sortie.GetCurrentWaypoint(), &Province(7));
    int hours = 0;
    // The limit of 20 keeps an order that never ends from hanging the test. Four steps reach 9, so
    // it leaves ample room.
    while (sortie.Execute() && hours++ < 20)
    {
        // Execute runs before this check, so on reaching 7 the order has already moved on to the
        // next waypoint.
        if (fleet.GetLocation() == &Province(7))
            EXPECT_EQ(sortie.GetCurrentWaypoint(), &Province(8));
        Sail(fleet);
    }
    EXPECT_EQ(fleet.GetLocation(), &Province(9));
    EXPECT_TRUE(sortie.IsReturningToBase());
    // The sortie has ended, yet the fleet keeps a path: the way home to port 1 is set as the order
    // finishes.
    ASSERT_TRUE(fleet.HasPath());
    EXPECT_EQ(fleet.GetPath().back(), 1);

    // Ending in a port with a naval base, the fleet stays and is based there.
    CUnit& other = Destroyers(1, 2);
    auto& toPort = Order<CNavalSortieOrder>(other, TOKEN_sortie, 7);
    toPort.AddWaypoint(Province(3));
    EXPECT_EQ(other.GetPath().back(), 3);
    hours = 0;
    while (toPort.Execute() && hours++ < 20)
        Sail(other);
    EXPECT_EQ(other.GetLocation(), &Province(3));
    EXPECT_FALSE(toPort.IsReturningToBase());
    // The fleet started with port 1 as its base, so the order has changed the base and not just
    // the place.
    EXPECT_EQ(other.GetBase(), &Province(3).GetNavalBase());
}

// Here the fleet starts at sea, so its full path includes the way home. An enemy beside it
// replaces that path with the chase, and once the enemy is gone the remaining route is planned
// again.
TEST_F(NavalOrderTest, ASortieChasesAnEnemyAndResumes)
{
    DeclareWar(Ger(), Eng());
    CUnit& fleet = Destroyers(4, 3);
    auto& sortie = Order<CNavalSortieOrder>(fleet, TOKEN_sortie, 9);
    CUnit& enemy = Destroyers(7, 1, Eng(), 0);
    EXPECT_TRUE(sortie.Execute());
    EXPECT_EQ(fleet.GetPath(), Path({7}));
    Sail(fleet);
    // The fleet has reached 7 by now; deleting the enemy leaves the sortie with nothing to chase.
    m_Units.Delete(enemy);
    EXPECT_TRUE(sortie.Execute());
    ASSERT_TRUE(fleet.HasPath());
    // Waypoint 9 must be on the way again and the path must still end in port 1, so the chase has
    // cost the sortie neither its goal nor its return.
    EXPECT_NE(std::find(fleet.GetPath().begin(), fleet.GetPath().end(), 9), fleet.GetPath().end());
    EXPECT_EQ(fleet.GetPath().back(), 1);

    // A sortie without waypoints (from a block without them) ends at once.
    CUnit& empty = Destroyers(4, 1);
    // Target 0 gives the order no province and so no waypoint. Every query has to cope with the
    // empty list.
    auto& none = Order<CNavalSortieOrder>(empty, TOKEN_sortie, 0);
    EXPECT_FALSE(empty.HasPath());
    EXPECT_EQ(none.GetCurrentWaypoint(), nullptr);
    EXPECT_FALSE(none.Execute());
}

// An ordinary move would replace the fleet's order. For a sortie the same command appends its
// province, leaving the order object and the dates in place.
TEST_F(NavalOrderTest, AMoveCommandGivesASortieItsNextWaypoint)
{
    CUnit& fleet = Destroyers(1, 2);
    auto& sortie = Order<CNavalSortieOrder>(fleet, TOKEN_sortie, 7);
    const COrvDate start("1940.5.11.0");
    const COrvDate end("1940.6.1.0");
    // Neither date is a default, so a command that reset them would be caught below.
    fleet.SetOrderDates(start, end);
    CMoveCommand(fleet, 8, true, false, false).Execute();
    EXPECT_EQ(&fleet.GetOrder(), &sortie) << "the order stays";
    EXPECT_EQ(sortie.GetWaypoints(), (std::vector<CProvince*>{&Province(7), &Province(8)}));
    EXPECT_EQ(fleet.GetStartDate(), start);
    EXPECT_EQ(fleet.GetEndDate(), end);
    // Only the first three steps are compared, because what follows the last waypoint is not this
    // test's concern. The path must have at least three entries for this.
    EXPECT_EQ(std::vector<int>(fleet.GetPath().begin(), fleet.GetPath().begin() + 3), Path({4, 7, 8}));
}

// The stretch is the first unbroken run of sea provinces in range. With a range of 30, 4 at
// distance 4 and 5 at 20 belong to it, 6 at 36 breaks it, and 8 at 24 is left out although the
// ships could reach it.
TEST_F(NavalOrderTest, TheEscortGuardsItsStretchUpToTheFirstGap)
{
    // From port 1 the route's 4 and 5 are in range, 6 is not, 8 is again.
    CConvoy& convoy = Convoy(7, {1, 4, 5, 6, 8, 3});
    CUnit& escort = Destroyers(1, 2);
    // Built directly, because the factory takes a province and has no way to pass the convoy.
    escort.SetOrder(std::make_unique<CConvoyEscortOrder>(&escort, &Province(5), convoy));
    auto& order = dynamic_cast<CConvoyEscortOrder&>(escort.GetOrderForChange());
    EXPECT_EQ(order.GetTargetId(), convoy.GetId());
    EXPECT_EQ(order.GetStretchStart(), &Province(4));
    EXPECT_EQ(order.GetStretchEnd(), &Province(5));
    EXPECT_TRUE(order.IsValid());
    EXPECT_EQ(order.GetPosition(), 4);
    // The escort is still in port, so it first sails to the start of the stretch.
    EXPECT_EQ(escort.GetPath(), Path({4}));
    // It turns at both ends.
    std::vector<int> positions;
    for (int hour = 0; hour < 8; ++hour)
    {
        EXPECT_TRUE(order.Execute());
        // Records a position only when it changes, which is why eight hours yield seven entries.
        if (positions.empty() || positions.back() != order.GetPosition())
            positions.push_back(order.GetPosition());
        Sail(escort);
    }
    EXPECT_EQ(positions, Path({4, 5, 4, 5, 4, 5, 4}));

    // The convoy gone, the escort ends.
    m_Convoys.clear();
    EXPECT_FALSE(order.Execute());
}

// In port the raider heads straight for its target, and its beat among the neighbours waits until
// it gets there. The raid countdown does not wait: it starts with the first hour, still in port.
TEST_F(NavalOrderTest, ARaiderAtItsBaseFirstSailsToItsTarget)
{
    CUnit& raider = Destroyers(1, 2);
    auto& raid = Order<CConvoyRaid>(raider, TOKEN_convoy_raid, 5);
    EXPECT_EQ(raid.GetNextNeighbour(), 0) << "no beat from the base";
    ASSERT_TRUE(raider.HasPath());
    EXPECT_EQ(raider.GetPath().back(), 5);
    EXPECT_TRUE(raid.Execute());
    EXPECT_EQ(raid.GetRaidCountdown(), 12) << "the first raid at once";
    while (raider.HasPath())
        Sail(raider);
    // On station the beat starts: 2 is land, 4 the first sea neighbour.
    EXPECT_TRUE(raid.Execute());
    // The number is an index into the records of 5, which are 2, 4, 8 and 6. Index 0 is land, so
    // the beat moves on to index 1, province 4, and the next hour sets the path there.
    EXPECT_EQ(raid.GetNextNeighbour(), 1);
    EXPECT_TRUE(raid.Execute());
    EXPECT_EQ(raider.GetPath(), Path({4}));
}

// Every mission's block, text and binary, read back writes the same bytes;
// the order's own return flag and priority survive beside the naval ones.
TEST_F(NavalOrderTest, EveryMissionRoundTripsExactly)
{
    CConvoy& convoy = Convoy(7, {1, 4, 5, 6, 8, 3});
    CUnit& other = Destroyers(5, 1);
    CUnit& english = Destroyers(5, 1, Eng(), 0);
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        for (const int type : {TOKEN_rebase, TOKEN_reserves, TOKEN_patrol, TOKEN_intercept, TOKEN_sortie,
                               TOKEN_convoy_escort, TOKEN_convoy_raid, TOKEN_join_fleet})
        {
            // Every round gets a new fleet with one capital ship, so the ship counts have
            // something other than zero to preserve.
            CUnit& fleet = Fleet(5, {{"battleship", 100}, {"destroyer", 60}, {"submarine", 100}});
            std::unique_ptr<COrder> order = type == TOKEN_convoy_escort
                                                ? std::make_unique<CConvoyEscortOrder>(&fleet, &Province(5), convoy)
                                                : COrder::Create(type, &fleet, &Province(5));
            fleet.SetOrder(std::move(order));
            auto& naval = dynamic_cast<CNavalOrder&>(fleet.GetOrderForChange());
            // The order and its naval part each have a return flag and a priority. Both flags are
            // set and the priorities differ, 7 and 2, so mixing up the two priorities on reading
            // would show.
            naval.SetReturnToBase(true);
            naval.SetPriority(7);
            naval.SetNavalPriority(2);
            naval.SetNavalReturn(true);
            naval.SetStance(COrder::STANCE_PASSIVE);
            if (auto* sortie = dynamic_cast<CNavalSortieOrder*>(&naval))
                sortie->AddWaypoint(Province(8));
            if (auto* join = dynamic_cast<CJoinFleetOrder*>(&naval))
                join->SetFleetToJoin(other.GetId());
            if (type == TOKEN_patrol || type == TOKEN_intercept)
            {
                // These two missions hold the id of a foreign fleet. War and one Execute let them
                // find the English fleet, so that id is in the block too. Repeating the
                // declaration in later rounds sets the same war again.
                DeclareWar(Ger(), Eng());
                naval.Execute();
            }
            const std::string written = WriteOrder(naval, mode);
            const std::unique_ptr<COrder> read = ReadOrder(type, fleet, written, mode);
            EXPECT_FALSE(read->WasRefused()) << type;
            // Text and binary alike must come out byte for byte the same after a full round.
            EXPECT_EQ(WriteOrder(*read, mode), written) << type << " " << mode;
            const auto& back = dynamic_cast<const CNavalOrder&>(*read);
            EXPECT_TRUE(back.IsReturningToBase()) << type;
            EXPECT_EQ(back.GetPriority(), 7) << type;
            EXPECT_TRUE(back.IsNavalReturn()) << type;
            EXPECT_EQ(back.GetNavalPriority(), 2) << type;
            EXPECT_EQ(back.GetCapitalShips(), 1);
            EXPECT_EQ(back.GetTargetProvince(), &Province(5)) << type;
            if (const auto* escort = dynamic_cast<const CConvoyEscortOrder*>(read.get()))
            {
                EXPECT_EQ(escort->GetConvoyId(), convoy.GetId());
                // The escort starts at the beginning of its stretch, 4, and this must not be
                // confused with its target province 5, which is written as a province as well.
                EXPECT_EQ(escort->GetPosition(), 4);
            }
            if (const auto* patrol = dynamic_cast<const CPatrolOrder*>(read.get()))
                EXPECT_EQ(patrol->GetShadowedId(), english.GetId());
            // Ends the mission before the next round; the fleet itself stays in 5 until TearDown.
            fleet.SetOrder(nullptr);
        }
}

// The order and its naval part share some keys, so a block with one entry instead of two has to be
// assigned to one of them. The test also feeds in provinces that do not exist and ids of the wrong
// kind.
TEST_F(NavalOrderTest, SingleKeysAndUntrustedValues)
{
    CUnit& fleet = Destroyers(5, 1);
    // One return flag and one priority are the mission's.
    const std::unique_ptr<COrder> single =
        ReadOrder(TOKEN_patrol, fleet, "province = 5 return_to_base = yes priority = 3", CStream::TYPE_TEXT);
    const auto& naval = dynamic_cast<const CNavalOrder&>(*single);
    EXPECT_TRUE(naval.IsNavalReturn());
    EXPECT_EQ(naval.GetNavalPriority(), 3);
    // The order's own flag and priority keep their defaults, since the single entries went to the
    // mission.
    EXPECT_FALSE(naval.IsReturningToBase());
    EXPECT_EQ(naval.GetPriority(), 0);

    // One "province" in an escort is its position alone.
    const std::unique_ptr<COrder> escort =
        ReadOrder(TOKEN_convoy_escort, fleet, "province = 4 direction = yes", CStream::TYPE_TEXT);
    EXPECT_EQ(escort->GetTargetProvince(), nullptr);
    EXPECT_EQ(dynamic_cast<const CConvoyEscortOrder&>(*escort).GetPosition(), 4);
    EXPECT_TRUE(dynamic_cast<const CConvoyEscortOrder&>(*escort).GetDirection());

    // The map has provinces 1 to 9, so 99, 77, 0 and -3 name none. Two entries put the bad value
    // after a good one, to show that a valid first entry does not excuse the second.
    const char* refused[][2] = {
        {"sortie", "start = 99"},        {"sortie", "provinces = 4 provinces = 0"},
        {"sortie", "current = -3"},      {"convoy_escort", "province = 5 province = 77"},
        {"convoy_escort", "province = 99"},
    };
    for (const auto& [type, text] : refused)
    {
        const int token = std::string(type) == "sortie" ? TOKEN_sortie : TOKEN_convoy_escort;
        // A refused block still yields an order object; the refusal is a flag on it that the
        // caller has to ask for.
        EXPECT_TRUE(ReadOrder(token, fleet, text, CStream::TYPE_TEXT)->WasRefused()) << text;
    }
    // The patrol's and interception's fleets and the escort's convoy resolve
    // only to their own kinds.
    CConvoy& convoy = Convoy(7, {1, 4, 5});
    const std::unique_ptr<COrder> patrol = ReadOrder(
        TOKEN_patrol, fleet, "province = 5 provinces = { id = 7 type = 42 }", CStream::TYPE_TEXT);
    // Id 7 of type 42 does exist, as the next line proves, but it is a convoy. Asking for it as a
    // navy must give null and not a convoy treated as a fleet.
    EXPECT_EQ(CRef<CNavy>::Resolve(dynamic_cast<const CPatrolOrder&>(*patrol).GetShadowedId()), nullptr);
    EXPECT_EQ(CRef<CConvoy>::Resolve(convoy.GetId()), &convoy);
    // The same the other way round: the fleet's own id number is given where a convoy is expected.
    const std::unique_ptr<COrder> wrongConvoy = ReadOrder(
        TOKEN_convoy_escort, fleet, "convoy = { id = " + std::to_string(fleet.GetId().GetId()) + " type = 41 }",
        CStream::TYPE_TEXT);
    EXPECT_EQ(CRef<CConvoy>::Resolve(dynamic_cast<const CConvoyEscortOrder&>(*wrongConvoy).GetConvoyId()), nullptr);
}

// The target needs a naval base and a holder who is a friend. The way to 3 leads through 6, which
// lies 36 from port 1, so the range of 30 from the old base does not stop a rebase.
TEST_F(NavalOrderTest, ARebasedFleetTakesItsNewBaseAndSailsThere)
{
    CUnit& fleet = Destroyers(1, 2);
    EXPECT_FALSE(CRebaseOrder(&fleet, &Province(5)).IsValid()) << "no naval base at sea";
    EXPECT_TRUE(CRebaseOrder(&fleet, &Province(3)).IsValid());
    // Only the controller changes and GER still owns the province, so it is control that decides.
    // It is handed back before the real rebase starts.
    Province(3).ChangeController(Eng());
    EXPECT_FALSE(CRebaseOrder(&fleet, &Province(3)).IsValid()) << "no friend holds it";
    Province(3).ChangeController(Ger());

    auto& rebase = Order<CRebaseOrder>(fleet, TOKEN_rebase, 3);
    ASSERT_TRUE(fleet.HasPath());
    EXPECT_EQ(fleet.GetPath().back(), 3);
    int hours = 0;
    while (rebase.Execute() && hours++ < 20)
        Sail(fleet);
    EXPECT_EQ(fleet.GetBase(), &Province(3).GetNavalBase());
    EXPECT_EQ(fleet.GetLocation(), &Province(3));
    // The status is built from the order's own name and the target's name, so the test holds
    // without a text for either.
    EXPECT_EQ(rebase.GetStatusText(), rebase.GetName() + " :" + Province(3).GetName());
}

namespace
{
// The rules' moves out of a port: the machine that keeps time posts them,
// and the test watches what it posts and what leaves the game.
class CPortKeepingServices : public CNavalServices
{
public:
    bool KeepsTime() const override { return m_KeepsTime; }
    bool IsQueuedForRemoval(const CUnit& unit) const override { return m_Leaving.count(&unit) > 0; }

    bool m_KeepsTime = true;
    std::set<const CUnit*> m_Leaving;
};

class CPostedMoves : public CNavalBattles
{
public:
    // Notes the move without carrying it out. The fleet therefore stays in the port, which is what
    // lets the test see when it is asked again.
    void PostMove(CUnit& unit, CProvince& province) const override
    {
        m_Moves.emplace_back(&unit, province.GetProvinceID());
    }
    mutable std::vector<std::pair<const CUnit*, int>> m_Moves;
};

class PortStayTest : public NavalOrderTest
{
protected:
    void SetUp() override
    {
        // The base class installs its own services and owners, so these two can replace them only
        // afterwards. Its TearDown resets both pointers before the members here are destroyed.
        NavalOrderTest::SetUp();
        SetUnitServices(&m_Keeping);
        SetUnitOwners(&m_Posted);
    }
    // One hourly pass of the fleet, at the hour given after the clock's.
    void PassAt(CUnit& fleet, int hours)
    {
        // The hours count from the fixed clock in m_Services, not from the previous pass: PassAt
        // 30 and then PassAt 31 are one hour apart.
        m_Keeping.m_Date = COrvDate::FromHours(m_Services.m_Date.GetHours() + hours);
        CPassOutbox outbox;
        // The outbox gets one slot, and the fleet writes to slot 0. Flushing before the return
        // delivers what the pass handed over, so a test can look at m_Moves straight away.
        outbox.Reset(1);
        fleet.ProcessHourly(outbox, 0);
        outbox.Flush();
    }

    CPortKeepingServices m_Keeping;
    CPostedMoves m_Posted;
};
} // namespace

// A computer's fleet in a port its enemy holds puts out to the port's sea by
// the move the machine that keeps time posts, once a day while it stays; a
// fleet in its own port, one that leaves the game at the hour's end, and
// every fleet on a machine that keeps no time post none.
TEST_F(PortStayTest, AComputersFleetPutsOutOfAPortItMayNotStayIn)
{
    DeclareWar(Ger(), Eng());
    CUnit& own = Destroyers(1, 1);
    CUnit& enemy = Destroyers(1, 1, Eng(), 0);
    // Both conditions are checked first: if the enemy could stay, the empty lists below would
    // prove nothing.
    ASSERT_FALSE(enemy.CanEnter(Province(1)));
    ASSERT_TRUE(own.CanEnter(Province(1)));

    PassAt(own, 0);
    EXPECT_TRUE(m_Posted.m_Moves.empty());

    m_Keeping.m_KeepsTime = false;
    PassAt(enemy, 0);
    EXPECT_TRUE(m_Posted.m_Moves.empty()) << "only the machine that keeps time posts";

    m_Keeping.m_KeepsTime = true;
    // The fleet is now marked as leaving, while the time-keeping switch is on again, so the mark
    // is the one thing in the way.
    m_Keeping.m_Leaving.insert(&enemy);
    PassAt(enemy, 1);
    EXPECT_TRUE(m_Posted.m_Moves.empty()) << "the fleet would be gone when the move ran";

    m_Keeping.m_Leaving.clear();
    // Hour 30 is more than a day after the passes at 0 and 1, so a daily wait started by either of
    // them would be over.
    PassAt(enemy, 30);
    // Port 1 opens on sea province 4, so that is where the one expected move goes.
    const std::vector<std::pair<const CUnit*, int>> once = {{&enemy, 4}};
    EXPECT_EQ(m_Posted.m_Moves, once);
    PassAt(enemy, 31);
    // Hour 53 is 23 hours after the post at 30 and still too early; 54 completes the 24 hours and
    // brings the second post.
    PassAt(enemy, 53);
    EXPECT_EQ(m_Posted.m_Moves, once) << "asked again only after a day";
    PassAt(enemy, 54);
    EXPECT_EQ(m_Posted.m_Moves.size(), 2U);
}
