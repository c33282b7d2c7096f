// Forces moved between a country's root military agents: divisions from the
// well supplied to those lacking force, neediest first; free transport
// fleets to agents waiting for ships; bombers and airborne forces to the
// headquarters that want them; submarines to the convoys to raid and
// surface fleets to the fleets to hunt. Every move is a detach and an attach.

#include "source/ai/ai_root_agents_fixture.h"

#include <gtest/gtest.h>

namespace ai_force_transfers_test
{
using CMoves = std::vector<std::pair<const CUnit*, const CUnit*>>;

class AIForceTransfersTest : public AIRootAgentsTest
{
protected:
    // A root agent whose headquarters commands the divisions, half in its
    // location and half in the second province, with the counts the
    // balancing reads.
    CAIUnit& Commander(std::uint32_t theatre, const std::vector<int>& provinces, int divisions, int wanted)
    {
        CAIUnit& agent = RootAgent(Theatre(theatre, provinces, {}, false), provinces.front());
        for (int i = 0; i < divisions; ++i)
            Own(LEVEL_DIVISION, provinces[static_cast<std::size_t>(i) % provinces.size()], {"infantry_brigade"})
                .AttachTo(*agent.GetUnit());
        agent.ClassifyForces();
        agent.m_WantedForce = wanted;
        agent.m_PresentForce = divisions;
        return agent;
    }
    static int CountTo(const CMoves& moves, const CAIUnit& agent)
    {
        int count = 0;
        for (const auto& move : moves)
            count += move.second == agent.GetUnit() ? 1 : 0;
        return count;
    }
    static std::vector<int> Wants(int type, int count)
    {
        std::vector<int> wants(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
        wants[static_cast<std::size_t>(type)] = count;
        return wants;
    }
    static int TypeIndex(const char* name) { return CSubUnitDataBase::GetInstance().FindByName(name)->GetIndex(); }
};
} // namespace ai_force_transfers_test

using ai_force_transfers_test::AIForceTransfersTest;
using ai_force_transfers_test::CMoves;
using ai_war_map::FAR;
using ai_war_map::FARTHER;

// Agents with what they want (and no offensive) give and take nothing.
TEST_F(AIForceTransfersTest, NothingMovesWhileEveryAgentIsSupplied)
{
    Commander(1, {4, 5}, 4, 4);
    Commander(2, {FAR, FARTHER}, 6, 3);
    m_AI->BalanceCountedDivisions();
    EXPECT_TRUE(Attached().empty());
}

// A donor at 1.0 gives a receiver at 0.5 (neither offensive: margins 0.40
// and 0.15) divisions while its ratio, one less, still leads by more than
// 0.15: two, leaving 0.8 against 0.7. Each goes with a detach first, and
// both agents plan again.
TEST_F(AIForceTransfersTest, DonorGivesUntilTheRatiosAreWithinTheKeepMargin)
{
    CAIUnit& receiver = Commander(1, {4, 5}, 5, 10);
    CAIUnit& donor = Commander(2, {FAR, FARTHER}, 10, 10);
    receiver.m_ReplanTheatre = donor.m_ReplanTheatre = false;
    m_AI->BalanceCountedDivisions();
    const CMoves moves = Attached();
    EXPECT_EQ(moves.size(), 2U);
    EXPECT_EQ(CountTo(moves, receiver), 2);
    EXPECT_EQ(receiver.m_PresentForce, 7);
    EXPECT_EQ(donor.m_PresentForce, 8);
    EXPECT_TRUE(receiver.m_ReplanTheatre);
    EXPECT_TRUE(donor.m_ReplanTheatre);
}

// The neediest receiver is served first: the one lacking 10 takes the two
// divisions the donor can spare, and the one lacking 5 then finds the
// donor's lead gone. A front agent's donor that defends keeps its divisions
// for a receiver that is not on the offensive.
TEST_F(AIForceTransfersTest, NeediestReceiverIsServedFirst)
{
    CAIUnit& smaller = Commander(1, {4, 5}, 5, 10);
    CAIUnit& larger = Commander(2, {1, 2}, 10, 20);
    CAIUnit& donor = Commander(3, {FAR, FARTHER}, 10, 10);
    for (CAIUnit* agent : {&smaller, &larger, &donor})
        agent->m_FacesHostile = true;
    donor.GetUnit()->GetPlan().SetStance(STANCE_DEFEND);
    m_AI->BalanceCountedDivisions();
    EXPECT_TRUE(Attached().empty()) << "a defending front gives nothing";

    donor.GetUnit()->GetPlan().SetStance(STANCE_ATTACK);
    m_AI->BalanceCountedDivisions();
    const CMoves moves = Attached();
    EXPECT_EQ(CountTo(moves, larger), 2);
    EXPECT_EQ(CountTo(moves, smaller), 0);
}

// An offensive receiver takes every mobile division of a donor of its own
// theatre that is not on the offensive and wants less than it does; the
// ratios then give no more.
TEST_F(AIForceTransfersTest, OffensiveReceiverTakesTheMobileDivisionsOfItsTheatre)
{
    CAIUnit& receiver = Commander(1, {4, 5}, 2, 10);
    receiver.m_Offensive = true;
    CTheatre& theatre = *Ger().GetCountry()->GetAIStrategy().FindTheatre(receiver.GetTheatreId());
    CAIUnit& donor = RootAgent(theatre, 1);
    CUnit& fast = Own(LEVEL_DIVISION, 1, {"motorized_brigade"});
    CUnit& faster = Own(LEVEL_DIVISION, 2, {"motorized_brigade"});
    for (CUnit* division : {&fast, &faster, &Own(LEVEL_DIVISION, 1, {"infantry_brigade"})})
        division->AttachTo(*donor.GetUnit());
    donor.ClassifyForces();
    donor.m_WantedForce = 5;
    donor.m_PresentForce = 3;
    m_AI->BalanceCountedDivisions();
    EXPECT_EQ(Attached(), (CMoves{{&fast, receiver.GetUnit()}, {&faster, receiver.GetUnit()}}));
    EXPECT_EQ(receiver.m_PresentForce, 4);
    EXPECT_EQ(donor.m_PresentForce, 1);
}

// A transport fleet whose top agent waits for ships itself is taken only by
// an agent of priority 1 or more (all its armies wait); a free fleet is
// taken by any, and each fleet once.
TEST_F(AIForceTransfersTest, BusyTransportFleetIsKeptFromALowPriority)
{
    CAIUnit& needy = Commander(1, {4, 5}, 4, 4);
    CAIUnit& owner = Commander(2, {FAR, FARTHER}, 0, 0);
    owner.m_TransportWeightNeeded = 5;
    CUnit& served = Own(LEVEL_NAVY, FAR, {"transport_ship"});
    served.AttachTo(*owner.GetUnit());
    owner.ClassifyForces();

    needy.m_TransportWeightNeeded = 1;
    m_AI->AssignTransportFleets();
    EXPECT_TRUE(Attached().empty()) << "priority below 1";

    CUnit& free = Own(LEVEL_NAVY, 1, {"transport_ship"});
    m_AI->AssignTransportFleets();
    EXPECT_EQ(Attached(), (CMoves{{&free, needy.GetUnit()}}));

    needy.m_TransportWeightNeeded = 100;
    free.AttachTo(*needy.GetUnit());
    needy.ClassifyForces();
    m_AI->AssignTransportFleets();
    EXPECT_EQ(Attached(), (CMoves{{&served, needy.GetUnit()}})) << "priority 25";
}

// A bomber wing no agent commands goes to the first root agent whose
// headquarters keeps a want list, and only once.
TEST_F(AIForceTransfersTest, UnattachedBomberWingGoesToTheFirstAgentThatWantsIt)
{
    CAIUnit& listless = Commander(1, {4, 5}, 1, 1);
    CAIUnit& wanting = Commander(2, {FAR, FARTHER}, 1, 1);
    CAIUnit& later = Commander(3, {1, 2}, 1, 1);
    listless.GetUnit()->GetPlan().SetForces({});
    const int bomber = TypeIndex("tactical_bomber");
    wanting.GetUnit()->GetPlan().SetForces(Wants(bomber, 0));
    later.GetUnit()->GetPlan().SetForces(Wants(bomber, 3));
    m_AI->ClearSubUnitRequests();
    CUnit& wing = Own(LEVEL_AIR, 1, {"tactical_bomber"});
    m_AI->TransferDivisions();
    EXPECT_EQ(Attached(), (CMoves{{&wing, wanting.GetUnit()}}));
    EXPECT_EQ(wanting.m_SubUnitRequests[static_cast<std::size_t>(bomber)], 1);
}

// Airborne forces go to the agent of the capital's theatre at once, wherever
// they serve.
TEST_F(AIForceTransfersTest, AirborneForcesJoinTheCapitalsTheatre)
{
    CAIUnit& front = Commander(1, {4, 5}, 1, 1);
    CAIUnit& home = Commander(2, {1, 2}, 1, 1);
    Province(1).SetTheatre(home.GetTheatreId());
    Ger().GetCountry()->SetCapital(1);
    CUnit& planes = Own(LEVEL_AIR, 4, {"transport_plane"});
    planes.AttachTo(*front.GetUnit());
    m_AI->ClearSubUnitRequests();
    m_AI->TransferDivisions();
    EXPECT_EQ(Attached(), (CMoves{{&planes, home.GetUnit()}}));
}

// A submarine fleet goes to the agent with the most convoys to raid that
// no submarines cover yet.
TEST_F(AIForceTransfersTest, SubmarinesGoToTheMostUncoveredConvoys)
{
    CAIUnit& fewer = Commander(1, {4, 5}, 0, 0);
    CAIUnit& more = Commander(2, {FAR, FARTHER}, 0, 0);
    fewer.m_ConvoyCount = 3;
    more.m_ConvoyCount = 5;
    Own(LEVEL_NAVY, FAR, {"submarine", "submarine", "submarine", "submarine"}).AttachTo(*more.GetUnit());
    CUnit& wolves = Own(LEVEL_NAVY, 1, {"submarine"});
    m_AI->ReorganiseFleets();
    EXPECT_EQ(Attached(), (CMoves{{&wolves, fewer.GetUnit()}})) << "5 less 4 covered against 3";
}

// Surface fleets go where the fleets to hunt are, against the ships the
// agents already command: with no ship counted nothing moves; a fleet is
// weighed without its ships at its own agent and with them elsewhere; a
// transport fleet counts no ship.
TEST_F(AIForceTransfersTest, SurfaceFleetsGoWhereTheHuntIs)
{
    CAIUnit& hunter = Commander(1, {4, 5}, 0, 0);
    CAIUnit& guard = Commander(2, {FAR, FARTHER}, 0, 0);
    std::unique_ptr<CUnit> enemy = CUnit::Create(LEVEL_NAVY);
    enemy->SetOwner(Eng());
    enemy->AddSubUnit(CSubUnit::Create(TOKEN_regiment));
    enemy->RegisterId(CUnit::TakeNewId());
    hunter.m_EnemyFleets.AddTail(m_Units.Add(std::move(enemy)).GetId());
    CUnit& squadron = Own(LEVEL_NAVY, 1, {"battleship", "destroyer"});
    Own(LEVEL_NAVY, 1, {"transport_ship"});
    m_AI->ReorganiseFleets();
    EXPECT_TRUE(Attached().empty()) << "no ship under an agent";

    CUnit& escort = Own(LEVEL_NAVY, FAR, {"destroyer"});
    escort.AttachTo(*guard.GetUnit());
    m_AI->ReorganiseFleets();
    EXPECT_EQ(Attached(), (CMoves{{&squadron, hunter.GetUnit()}})) << "the escort stays: 0 - 0 against 1 - 3";
}
