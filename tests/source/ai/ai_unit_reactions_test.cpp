// What a military agent does the moment something happens to its units: a
// unit it asked for is attached under its unit, a returned unit leaves its
// vectors, an army boarding or leaving a fleet loses its position marks and
// the last one ashore sends the fleet home, a landing or an army reaching its
// target's area asks for the transport check, an empty foreign fleet is
// ignored, an invasion agent hears its army land and a theatre's agent is
// alerted of an enemy landing. The armies move through the units' own hour.
// The map is the front fixture's: GER at 1 8 | 3 4 a b, the sea 9 below.

#include "ai/ai_events.h"
#include "ai/ai_invasion.h"
#include "ai/ai_unit_reactions.h"
#include "source/ai/ai_unit_front_fixture.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/transport_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using ai_unit_front_fixture::AIUnitFrontTest;

constexpr int A = 10;
constexpr int B = 11;

// Notes the units the invasion agent's landings attach.
class CNotedLandings : public CInvasionLandings
{
public:
    void AttachToTheatre(CUnit& unit, CProvince& province) override
    {
        m_Attached.emplace_back(&unit, province.GetProvinceID());
    }
    std::vector<std::pair<const CUnit*, int>> m_Attached;
};

class AIUnitReactionsTest : public AIUnitFrontTest
{
protected:
    void SetUp() override
    {
        AIUnitFrontTest::SetUp();
        m_Agent->SubscribeEvents();
        m_Agent->m_NeedsTransportCheck = false;
        m_Agent->m_NavalReplan = false;
    }
    void TearDown() override
    {
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        AIUnitFrontTest::TearDown();
    }

    // A fleet without ships, and an army of GER aboard it, both at sea.
    CNavy& Fleet(const CCountryTag& owner = Ger()) { return *Make(LEVEL_NAVY, SEA, owner, false).AsNavy(); }
    CArmy& Aboard(CNavy& fleet)
    {
        CArmy& army = Division(SEA, fleet.GetOwner());
        fleet.LoadArmy(army);
        return army;
    }
    static void Mark(CArmy& army)
    {
        army.SetAIFrontLine(true);
        army.SetAIHoldingPosition(true);
    }
    static bool IsMarked(const CArmy& army) { return army.IsAIFrontLine() || army.IsAIHoldingPosition(); }
    // The unit's hours until it stands somewhere else (at most a month).
    static void WalkOneStep(CUnit& unit)
    {
        const CProvince* start = unit.GetLocation();
        for (int hour = 0; hour < 720 && unit.GetLocation() == start; ++hour)
            unit.HourlyUpdate();
    }
};

TEST_F(AIUnitReactionsTest, AnAskedForUnitIsAttachedOnceAndOnlyByTheAgentThatAskedForIt)
{
    CAIUnit idle(*m_AI, Ger());
    idle.SubscribeEvents();
    CUnit& asked = Make(LEVEL_DIVISION, 3, Ger());
    CUnit& other = Make(LEVEL_DIVISION, 3, Ger());
    // The same unit twice, and a request whose identity the flush has not given yet.
    m_Agent->m_RequestedUnits = {SRequestedUnit{asked.GetId(), 0, 0}, SRequestedUnit{asked.GetId(), 0, 0},
                                 SRequestedUnit{CID(), 7, 0}};
    idle.m_RequestedUnits = {SRequestedUnit{asked.GetId(), 0, 0}};

    GetUnitOwners().NotifyUnitCreated(other);
    EXPECT_TRUE(Posted().empty()) << "made for another agent";
    EXPECT_EQ(m_Agent->m_RequestedUnits.size(), 3U);

    GetUnitOwners().NotifyUnitCreated(asked);
    const CCommandList posted = Posted();
    const std::vector<const CAttachUnitCommand*> attached = OfType<CAttachUnitCommand>(posted);
    ASSERT_EQ(posted.size(), 1U) << "one attach, and none from the agent without a unit";
    ASSERT_EQ(attached.size(), 1U);
    EXPECT_EQ(attached.front()->GetUnitId(), asked.GetId());
    EXPECT_EQ(attached.front()->GetParentId(), m_Headquarters->GetId());
    ASSERT_EQ(m_Agent->m_RequestedUnits.size(), 2U);
    EXPECT_EQ(m_Agent->m_RequestedUnits.front().m_Unit, asked.GetId());
    EXPECT_EQ(m_Agent->m_RequestedUnits.back().m_Token, 7U);
    EXPECT_EQ(idle.m_RequestedUnits.size(), 1U) << "kept until the agent is deactivated";
}

TEST_F(AIUnitReactionsTest, AFleetAndAnAirUnitAskedForAreAttachedAlike)
{
    for (int level : {LEVEL_NAVY, LEVEL_AIR})
    {
        CUnit& asked = Make(level, level == LEVEL_NAVY ? SEA : 3, Ger(), false);
        m_Agent->m_RequestedUnits = {SRequestedUnit{asked.GetId(), 0, 0}};
        GetUnitOwners().NotifyUnitCreated(asked);
        EXPECT_EQ(OfType<CAttachUnitCommand>(Posted()).size(), 1U) << level;
        EXPECT_TRUE(m_Agent->m_RequestedUnits.empty()) << level;
    }
}

// The attach would be refused: a fleet goes under no fleet.
TEST_F(AIUnitReactionsTest, AFleetSplitOffByAFleetsAgentIsNotAttachedUnderThatFleet)
{
    CUnit& fleet = Make(LEVEL_NAVY, SEA, Ger(), false);
    CUnit& split = Make(LEVEL_NAVY, SEA, Ger(), false);
    CAIUnit fleetAgent(*m_AI, Ger());
    fleetAgent.SubscribeEvents();
    ASSERT_TRUE(fleetAgent.AttachUnit(fleet));
    fleetAgent.m_RequestedUnits = {SRequestedUnit{split.GetId(), 0, 0}};
    GetUnitOwners().NotifyUnitCreated(split);
    EXPECT_TRUE(OfType<CAttachUnitCommand>(Posted()).empty());
    EXPECT_TRUE(fleetAgent.m_RequestedUnits.empty());
    fleetAgent.DetachUnit(fleet);
}

TEST_F(AIUnitReactionsTest, AUnitBackFromALoanLeavesTheVectorsWhateverItsOwner)
{
    CArmy& lent = Division(3, Fra());
    CArmy& kept = Division(3);
    m_Agent->m_Divisions = {&lent, &kept};
    m_Agent->m_FrontDivisions = {&lent};
    m_Agent->m_Armies = {&kept, &lent};
    RaiseAIUnitReturned(lent);
    EXPECT_EQ(m_Agent->m_Divisions, std::vector<CArmy*>{&kept});
    EXPECT_TRUE(m_Agent->m_FrontDivisions.empty());
    EXPECT_EQ(m_Agent->m_Armies, std::vector<CArmy*>{&kept});
}

// An army loaded onto a fleet in port loses its marks when an agent
// commands the fleet, here through the fleet's parent; otherwise it keeps them.
TEST_F(AIUnitReactionsTest, AnArmyBoardingAFleetOfTheAgentLosesItsPositionMarks)
{
    for (bool commanded : {true, false})
    {
        CNavy& fleet = *Make(LEVEL_NAVY, A, Ger(), false).AsNavy();
        if (commanded)
            fleet.AttachTo(*m_Headquarters);
        CArmy& army = Division(A);
        Mark(army);
        CLoadArmyCommand(army, fleet).Execute();
        ASSERT_EQ(army.GetCarryingNavy(), &fleet) << commanded;
        EXPECT_EQ(IsMarked(army), !commanded);
    }
}

TEST_F(AIUnitReactionsTest, TheLastArmyAshoreSendsItsFleetHome)
{
    struct SCase
    {
        int m_Aboard;
        bool m_Based;
        bool m_SentHome;
    };
    for (const SCase& test : {SCase{1, true, true}, SCase{2, true, false}, SCase{1, false, false}})
    {
        CNavy& fleet = Fleet();
        fleet.SetAIAgent(m_Agent.get());
        if (test.m_Based)
            fleet.SetBase(&Province(8).GetNavalBase());
        CArmy& army = Aboard(fleet);
        if (test.m_Aboard == 2)
            Aboard(fleet);
        Mark(army);
        m_Agent->m_NeedsTransportCheck = false;

        GetUnitOwners().NotifyArmyDisembarking(army, Province(A));
        const CCommandList posted = Posted();
        const std::vector<const CSetOrderCommand*> orders = OfType<CSetOrderCommand>(posted);
        ASSERT_EQ(orders.size(), test.m_SentHome ? 1U : 0U) << test.m_Aboard << test.m_Based;
        if (test.m_SentHome)
        {
            EXPECT_EQ(orders.front()->GetUnit().GetId(), fleet.GetId());
            EXPECT_EQ(orders.front()->GetWhich(), TOKEN_none);
            EXPECT_EQ(orders.front()->GetProvince(), 8);
        }
        EXPECT_FALSE(IsMarked(army));
        EXPECT_TRUE(m_Agent->m_NeedsTransportCheck);
        fleet.SetAIAgent(nullptr);
    }
}

// A division under the agent's headquarters takes one step through its own
// hour: stepping ashore from a fleet, or reaching the owner area of its
// target, asks the overseas planner for its full check.
TEST_F(AIUnitReactionsTest, LandingOrReachingTheTargetsAreaAsksForTheTransportCheck)
{
    struct SCase
    {
        const char* m_Name;
        bool m_FromSea;
        int m_Target;
        bool m_Check;
    };
    for (const SCase& test : {SCase{"ashore from the sea", true, 0, true},
                              SCase{"into the target's area", false, B, true},
                              SCase{"target in another area", false, 8, false},
                              SCase{"no target", false, 0, false}})
    {
        CArmy* army = nullptr;
        if (test.m_FromSea)
        {
            army = &Aboard(Fleet());
            army->SetPath({A}, true);
        }
        else
        {
            army = &Division(3);
            army->SetPath({4}, true);
        }
        army->AttachTo(*m_Headquarters);
        army->SetTargetProvince(test.m_Target);
        m_Agent->m_NeedsTransportCheck = false;
        WalkOneStep(*army);
        ASSERT_EQ(army->GetLocation(), &Province(test.m_FromSea ? A : 4)) << test.m_Name;
        EXPECT_EQ(m_Agent->m_NeedsTransportCheck, test.m_Check) << test.m_Name;
    }
}

TEST_F(AIUnitReactionsTest, AForeignFleetThatCarriesNothingIsIgnored)
{
    CNavy& empty = Fleet(Eng());
    m_Agent->OnNavyArrived(empty);
    EXPECT_FALSE(m_Agent->m_NavalReplan);
    EXPECT_FALSE(m_Agent->m_NeedsTransportCheck);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(AIUnitReactionsTest, AnInvasionAgentHearsItsArmyLand)
{
    CNotedLandings landings;
    CAIInvasion invasion(Ger(), Province(13), m_AI.get());
    invasion.SetLandings(&landings);
    CNavy& fleet = Fleet();
    CArmy& army = Aboard(fleet);
    ASSERT_TRUE(invasion.AssignUnit(army));
    GetUnitOwners().NotifyArmyDisembarking(army, Province(A));
    ASSERT_EQ(landings.m_Attached.size(), 1U);
    EXPECT_EQ(landings.m_Attached.front(), std::make_pair(static_cast<const CUnit*>(&army), A));
}

// An enemy army at sea given one step into the theatre's land: the agent of
// the theatre's headquarters lists the province as threatened (once) and
// builds its targets afresh. An army on land alerts nobody.
TEST_F(AIUnitReactionsTest, AnEnemyLandingAlertsTheAgentOfTheTheatresHeadquarters)
{
    auto made = std::make_unique<CTheatre>(Ger());
    made->RegisterId(CID(CTheatre::ID_TYPE, 1));
    for (int id : {A, B})
    {
        made->AddProvince(Province(id));
        Province(id).SetTheatre(made->GetId());
    }
    made->SetUnitId(m_Headquarters->GetId());
    Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(made));
    m_Agent->m_TargetsBuilt = true;

    CArmy& onLand = Division(12, Eng());
    onLand.SetPath({B}, true);
    EXPECT_TRUE(m_Agent->m_ThreatenedProvinces.IsEmpty());
    EXPECT_TRUE(m_Agent->m_TargetsBuilt);

    CArmy& invader = Aboard(Fleet(Eng()));
    for (int repeat = 0; repeat < 2; ++repeat)
        invader.SetPath({A}, true);
    ASSERT_EQ(m_Agent->m_ThreatenedProvinces.GetSize(), 1);
    EXPECT_EQ(m_Agent->m_ThreatenedProvinces.GetHead()->GetValue(), &Province(A));
    EXPECT_FALSE(m_Agent->m_TargetsBuilt);
}
} // namespace
