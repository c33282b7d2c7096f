// How the computer opponent moves its units: the move, the stop, the
// strategic redeployment and the order it posts (or does not), the AI
// destination it notes, and the units of other countries it leaves alone.

#include "ai/ai_agent.h"
#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "map/map.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace
{
// Battles that still run for the units listed.
class CActiveBattleOwners : public CBattleOwners
{
public:
    // Gives the same answer as IsInCombat and has no side of its own, so a unit counted as in
    // combat here also counts as being in a battle that still runs.
    bool IsCombatActiveForSide(const CUnit& unit) const override { return IsInCombat(unit); }
};

// An agent that counts as a unit agent and remembers being told of an invasion, so that a test can
// see whether IssueUnitOrder reached it.
class CMilitaryAgent : public CAIAgent
{
public:
    using CAIAgent::CAIAgent;
    bool IsUnitAgent() const override { return true; }
    void MarkInvasionIssued() override { m_Invasion = true; }
    bool m_Invasion = false;
};

class AIMovementTest : public LandOrderTest
{
protected:
    void SetUp() override
    {
        LandOrderTest::SetUp();
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        SetUnitOwners(&m_ActiveOwners);
        // Built after the base SetUp, which has to provide the country that Ger() returns.
        m_AI = std::make_unique<COrvAI>(Ger(), Ger().GetIndex());
        m_Outbox.Reset(1);
        // Posting needs a context in AI mode with an outbox. It writes into slot 0, the single
        // slot opened by Reset(1), and while it is pushed GER is the running country.
        m_Context = std::make_unique<CAIScriptContext>(m_AI.get(), Ger().GetIndex(), &m_Random,
                                                       CScriptCallContext::MODE_AI, m_Outbox, 0);
        m_Context->Push();
    }
    void TearDown() override
    {
        // The context holds a plain pointer to the AI, so it has to go before the AI does.
        m_Context.reset();
        m_AI.reset();
        CCurrentGameState::SetInstance(nullptr);
        LandOrderTest::TearDown();
    }

    // What was posted, one word a command: "move(p,clear,safe,avoid)",
    // "cancel", "order(type,p)".
    std::string Posted()
    {
        CCommandList posted;
        // Flush empties the slot and Reset opens it again, so each call reports only what was
        // posted since the last one.
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        std::string text;
        for (const auto& command : posted)
        {
            if (!text.empty())
                text += " ";
            // The three flags print as 0 or 1: "move(2,1,0,1)" is a move to province 2 that is
            // clear, not safe, and avoiding.
            if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
                text += "move(" + std::to_string(move->GetProvince()) + "," + std::to_string(move->IsClear()) + "," +
                        std::to_string(move->IsSafe()) + "," + std::to_string(move->IsAvoid()) + ")";
            else if (dynamic_cast<const CCancelMovementCommand*>(command.get()) != nullptr)
                text += "cancel";
            else if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
                text += "order(" + std::to_string(order->GetWhich()) + "," + std::to_string(order->GetProvince()) + ")";
            else
                text += "other";
        }
        return text;
    }

    CActiveBattleOwners m_ActiveOwners;
    std::unique_ptr<COrvAI> m_AI;
    CPassOutbox m_Outbox;
    CMersenneTwister m_Random;
    std::unique_ptr<CAIScriptContext> m_Context;
};
} // namespace

TEST_F(AIMovementTest, MoveUnitPostsWhatTheUnitNeeds)
{
    // Each row gives the request, the unit's state before it, and the post and destination
    // expected after it. A refused move keeps destination 0, while "record only" notes province 3
    // without posting. Being sent to the province it stands in posts a cancel only if the unit had
    // a destination to give up.
    const struct
    {
        const char* what;
        int province;
        int recordOnly;
        int destinationBefore;
        bool retreating;
        bool fighting;
        std::string posted;
        int destinationAfter;
    } cases[] = {
        {"a plain move", 2, 0, 0, false, false, "move(2,1,0,1)", 2},
        {"record only", 3, 1, 0, false, false, "", 3},
        {"already heading there", 2, 0, 2, false, false, "", 2},
        {"heading there but caught in a battle", 2, 0, 2, false, true, "move(2,1,0,1)", 2},
        {"retreating", 2, 0, 0, true, false, "", 0},
        {"where it stands, sent nowhere", 1, 0, 0, false, false, "", 0},
        {"where it stands, sent somewhere", 1, 0, 3, false, false, "cancel", 0},
        {"into the sea", 5, 0, 0, false, false, "", 0},
        {"no province", 0, 0, 0, false, false, "", 0},
        {"beyond the map", 99999, 0, 0, false, false, "", 0},
        {"a negative id", -1, 0, 0, false, false, "", 0},
    };
    for (const auto& c : cases)
    {
        // A new unit for each row, so no destination, retreat or order carries over from the row
        // before.
        CUnit& unit = Division(1);
        unit.SetAIDestination(c.destinationBefore);
        unit.SetRetreating(c.retreating);
        if (c.fighting)
            m_ActiveOwners.m_Fighting.insert(&unit);
        // The last two arguments end up as the safe and avoid flags of the posted command: false
        // and true here give the "0,1" at the end of each expected move.
        m_AI->MoveUnit(&unit, c.province, c.recordOnly, false, true);
        EXPECT_EQ(Posted(), c.posted) << c.what;
        EXPECT_EQ(unit.GetAIDestination(), c.destinationAfter) << c.what;
        // The set holds pointers to units, so it is emptied before the next row makes its own
        // unit.
        m_ActiveOwners.m_Fighting.clear();
    }
}

// A fleet whose cargo is going ashore, or was sent there this hour, stays:
// the game moves no fleet whose cargo has a path.
TEST_F(AIMovementTest, AFleetWaitsWhileItsCargoGoesAshore)
{
    CUnit& fleet = Make(LEVEL_NAVY, 1, "transport_ship");
    CUnit& army = Division(1);
    // Loading is what ties the two together: from here on the army's destination decides whether
    // the fleet may leave.
    fleet.AsNavy()->LoadArmy(*army.AsArmy());
    ASSERT_TRUE(army.IsCarried());
    // Both stand at province 1. Destination 2 means the army is on its way ashore and holds the
    // fleet back; destination 1 is where it already is, so it counts no more than having none.
    const struct
    {
        const char* what;
        int armyDestination;
        std::string posted;
    } cases[] = {
        {"cargo aboard", 0, "move(5,1,0,1)"},
        {"cargo sent ashore", 2, ""},
        {"cargo where it was sent", 1, "move(5,1,0,1)"},
    };
    for (const auto& c : cases)
    {
        // The same fleet serves every row. Without this reset the first row would leave
        // destination 5 behind, and the third would post nothing because the fleet is already
        // heading there.
        fleet.SetAIDestination(0);
        army.SetAIDestination(c.armyDestination);
        m_AI->MoveUnit(&fleet, 5, 0, false, true);
        EXPECT_EQ(Posted(), c.posted) << c.what;
    }
}

TEST_F(AIMovementTest, OnlyTheRunningCountrysOwnUnitsMove)
{
    // A unit of another country is passed over without an error: nothing is posted and its
    // destination stays 0.
    CUnit& theirs = Division(2, Eng());
    m_AI->MoveUnit(&theirs, 3, 0, false, false);
    m_AI->CancelUnitMove(theirs);
    m_AI->OrderUnit(3, TOKEN_strategic_redeployment, theirs);
    EXPECT_EQ(Posted(), "");
    EXPECT_EQ(theirs.GetAIDestination(), 0);

    // Nil is a script error; so is moving for another country's AI.
    EXPECT_THROW(m_AI->MoveUnit(nullptr, 2, 0, false, false), std::runtime_error);
    // Here the unit does belong to the AI's country, but GER's context is still the running one,
    // so the call throws.
    COrvAI english(Eng(), Eng().GetIndex());
    EXPECT_THROW(english.MoveUnit(&theirs, 3, 0, false, false), std::runtime_error);
    // A score call posts nothing either.
    CUnit& ours = Division(1);
    // Made without an outbox and pushed on top of GER's context. MoveUnit throws in it, whereas
    // CancelUnitMove returns quietly without posting.
    CAIScriptContext score(m_AI.get(), Ger().GetIndex());
    score.Push();
    EXPECT_THROW(m_AI->MoveUnit(&ours, 2, 0, false, false), std::runtime_error);
    m_AI->CancelUnitMove(ours);
    // Puts the fixture's own context back on top, where TearDown expects it.
    score.Pop();
    EXPECT_EQ(Posted(), "");
}

TEST(AIRedeployment, TheWayMustBeLongEnough)
{
    // At speed 5 the least distance is 750 in peace and 250 at war, which is 150 and 50 times the
    // speed; one less, 749 or 249, is refused. A unit of speed 0 redeploys even at distance 0, so
    // the rule must not divide by the speed unguarded.
    const struct
    {
        int distance;
        int speedRaw;
        bool atWar;
        bool redeploy;
    } cases[] = {
        {800, 5000, false, true}, {750, 5000, false, true}, {749, 5000, false, false},
        {250, 5000, true, true},  {249, 5000, true, false}, {0, 0, false, true},
        {1, 100000, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COrvAI::IsRedeploymentDistance(c.distance, CFixedPoint::FromRaw(c.speedRaw), c.atWar), c.redeploy)
            << c.distance << " at " << c.speedRaw << (c.atWar ? " at war" : " at peace");
}

TEST_F(AIMovementTest, AStrategicMoveRedeploysOnlyBeyondTheNeighbours)
{
    CUnit& unit = Division(1);
    // The neighbour is never worth it.
    EXPECT_FALSE(m_AI->ShouldRedeployStrategically(unit, 2));
    EXPECT_FALSE(m_AI->ShouldRedeployStrategically(unit, 1));
    const int distance = CMap::GetInstance()->GetDistance(1, 4);
    // The expectation is worked out from the map's own distance and the unit's own speed, so the
    // test holds whichever side of the limit the fixture's map falls on.
    const bool far = COrvAI::IsRedeploymentDistance(distance, unit.GetSpeed(), false);
    EXPECT_EQ(m_AI->ShouldRedeployStrategically(unit, 4), far);
    m_AI->MoveUnit(&unit, 4, 0, true, false);
    const std::string redeployed = "order(" + std::to_string(TOKEN_strategic_redeployment) + ",4)";
    // If the way is too short, the strategic request becomes an ordinary move with the safe flag
    // set. The destination is noted in both cases.
    EXPECT_EQ(Posted(), far ? redeployed : "move(4,1,1,0)");
    EXPECT_EQ(unit.GetAIDestination(), 4);
}

TEST_F(AIMovementTest, OrdersAndStops)
{
    CUnit& unit = Division(1);
    // The test keeps this pointer to read the flag later and never deletes the agent itself.
    auto* agent = new CMilitaryAgent(Ger(), m_AI.get());
    m_AI->AddUnitAgent(agent);
    const COrvDate today = CCurrentGameState::Get().GetDate();
    // Besides posting, an invasion order notes province 3 as the destination and tells the unit
    // agent about it.
    m_AI->IssueUnitOrder(TOKEN_invasion, unit, 3, {3, 4}, today, today);
    EXPECT_TRUE(agent->m_Invasion);
    EXPECT_EQ(unit.GetAIDestination(), 3);
    m_AI->IssueUnitOrder(TOKEN_support_attack, unit, 2, {2}, today, today);
    EXPECT_EQ(unit.GetAIDestination(), 3) << "a support attack is no destination";
    // The whole list is checked before anything is posted: 3 is a good province, but 99999 spoils
    // the order.
    m_AI->IssueUnitOrder(TOKEN_invasion, unit, 3, {3, 99999}, today, today);
    EXPECT_EQ(Posted(), "order(" + std::to_string(TOKEN_invasion) + ",3) order(" +
                            std::to_string(TOKEN_support_attack) + ",2)")
        << "a list with a province beyond the map posts nothing";

    // A stop of a unit with an order sets the null order first.
    unit.SetOrder(COrder::Create(TOKEN_strategic_redeployment, &unit, &Province(3)));
    m_AI->CancelUnitMove(unit);
    // The null order names province 1, where the unit stands, and comes before the cancel.
    // Destination 3, left by the invasion, is cleared as well.
    EXPECT_EQ(Posted(), "order(" + std::to_string(TOKEN_none) + ",1) cancel");
    EXPECT_EQ(unit.GetAIDestination(), 0);
}

TEST_F(AIMovementTest, DestinationsFollowThePaths)
{
    CCountry& germany = *Ger().GetCountry();
    CUnit* units[2] = {};
    for (CUnit*& unit : units)
    {
        // Made as the fixture makes them, then handed to the country's own list.
        unit = &germany.AddUnit(m_Units.Release(Division(1)));
        // A stale value that the refresh must replace for the unit with a path and clear for the
        // one without.
        unit->SetAIDestination(4);
    }
    CMoveCommand move(*units[0], 3, true, false, false);
    // The test runs the command itself, so it names the host as sender before asking whether it is
    // valid.
    move.SetSender(CCommand::HOST_MACHINE_ID);
    ASSERT_TRUE(move.IsValid());
    move.Execute();
    ASSERT_TRUE(units[0]->HasPath());
    m_AI->RefreshUnitDestinations();
    // The destination becomes the next step of the path, not its far end.
    EXPECT_EQ(units[0]->GetAIDestination(), units[0]->GetPath().front());
    EXPECT_EQ(units[1]->GetAIDestination(), 0) << "no path, no destination";
    EXPECT_EQ(COrvAI::GetUnitDestination(*units[0]), units[0]->GetPath().front());
    // The units were released from the fixture to the country's list, so the test takes them out
    // again before TearDown.
    for (CUnit* unit : units)
        germany.GetUnits().Delete(*unit);
}

// Another country's AI rewrites its units' destinations in the same parallel
// pass: from our hour their destination is what their hour starts from, the
// next step of the path (else their order's target), never the live field.
TEST_F(AIMovementTest, AnotherCountrysDestinationIsReadFromItsPath)
{
    CUnit& theirs = Division(1, Eng());
    // GER's context is running, so this 4 must not show: with neither path nor order the answer is
    // 0.
    theirs.SetAIDestination(4);
    EXPECT_EQ(COrvAI::GetUnitDestination(theirs), 0) << "no path, no order";

    CMoveCommand move(theirs, 3, true, false, false);
    move.SetSender(CCommand::HOST_MACHINE_ID);
    ASSERT_TRUE(move.IsValid());
    move.Execute();
    ASSERT_TRUE(theirs.HasPath());
    // Written again after the move has run, so the field surely holds 4 when the next read has to
    // ignore it.
    theirs.SetAIDestination(4);
    EXPECT_EQ(COrvAI::GetUnitDestination(theirs), theirs.GetPath().front());

    // Their own hour, and the main thread outside any hour, read the field.
    COrvAI english(Eng(), Eng().GetIndex());
    // With ENG's own context on top, the same call reads the live field and gets 4.
    CAIScriptContext own(&english, Eng().GetIndex());
    own.Push();
    EXPECT_EQ(COrvAI::GetUnitDestination(theirs), 4);
    own.Pop();
    // Takes off the last context to stand outside any country's hour; it is pushed back below so
    // that TearDown finds what SetUp left.
    m_Context->Pop();
    EXPECT_EQ(COrvAI::GetUnitDestination(theirs), 4);
    m_Context->Push();
}
