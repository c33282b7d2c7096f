// The theatre agents of a country: one root agent per theatre holding its
// headquarters, loose units attached or disbanded once every agent has
// planned, headquarters no theatre holds removed, and the strategy's word
// on a rebuilt or dropped theatre. GER's units on the row of the land
// fixture; theatre A holds provinces 1 and 2, B provinces 3 and 4.

#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "net/command.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/organisation_commands.h"
#include "units/theatre.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each test builds units and theatres directly in GER's country and strategy, calls one step of
// the AI object m_AI, then reads the outcome in two ways: Roots() for the agents that exist and
// Posted() for the unit commands sent. Posted commands are only turned into text here, so a test
// sees orders given, not their effect on the units.
class AITheatreAgentsTest : public LandOrderTest, protected CAICallHarness
{
protected:
    // The base fixture comes first because the AI call is opened on its GER.
    void SetUp() override
    {
        LandOrderTest::SetUp();
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        OpenCall(Ger());
    }
    // Runs against the order of setup: the call closes first, then theatres go before the units
    // they name as headquarters, and the base fixture is torn down last.
    void TearDown() override
    {
        CloseCall();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        Ger().GetCountry()->GetUnits().Clear();
        CCurrentGameState::SetInstance(nullptr);
        LandOrderTest::TearDown();
    }

    // The country takes ownership, so the returned reference is valid only while the unit stays in
    // its list. The label is keyed by the number of the new id, which must therefore be registered
    // before it is read.
    CUnit& Unit(const char* label, int level, int location)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(Ger());
        made->SetLocation(&Province(location));
        made->RegisterId(CUnit::TakeNewId());
        CUnit& unit = Ger().GetCountry()->AddUnit(std::move(made));
        m_Labels[unit.GetId().GetId()] = label;
        return unit;
    }
    // The theatre refers to its headquarters by id. With a null headquarters that id is left as
    // constructed, which gives a theatre without one.
    CTheatre& Theatre(std::uint32_t id, const std::vector<int>& provinces, const CUnit* headquarters)
    {
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, id));
        for (int province : provinces)
            theatre->AddProvince(Province(province));
        if (headquarters != nullptr)
            theatre->SetUnitId(headquarters->GetId());
        return Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
    }
    // A removed agent's node can still be linked in the list, so marked nodes are skipped. An
    // agent that is not a CAIUnit would appear as a null entry.
    std::vector<CAIUnit*> Roots() const
    {
        std::vector<CAIUnit*> roots;
        for (const CList<CAIAgent*>::CNode* node = m_AI->GetUnitAgents().GetHead(); node != nullptr;
             node = node->GetNext())
            if (!node->IsRemoved())
                roots.push_back(dynamic_cast<CAIUnit*>(node->GetValue()));
        return roots;
    }
    // Sets by hand the flag OrganiseUnits waits for, so that no planning has to run.
    void MarkAllReady()
    {
        for (CAIUnit* agent : Roots())
            agent->m_Ready = true;
    }
    // An id that was never labelled yields an empty name, and the lookup adds an entry for it, so
    // this cannot be const.
    std::string Label(const CID& id) { return m_Labels[id.GetId()]; }
    // The unit commands posted, one word each: "attach(unit,parent)",
    // "disband(unit)"; plan commands are left out.
    std::string Posted()
    {
        // Other commands become empty text. Calling this and dropping the result discards what was
        // posted so far, so that a later check sees new commands only.
        std::string text = TakePosted([this](const CCommand& command) -> std::string {
            if (const auto* attach = dynamic_cast<const CAttachUnitCommand*>(&command))
                return "attach(" + Label(attach->GetUnitId()) + "," + Label(attach->GetParentId()) + ")";
            if (const auto* disband = dynamic_cast<const CDisbandCommand*>(&command))
                return "disband(" + Label(disband->GetUnitId()) + ")";
            return "";
        });
        std::string words;
        std::size_t start = 0;
        while (start <= text.size())
        {
            // Skipped commands may leave extra spaces, which this loop drops. In "attach(a,b)
            // disband(c)" the first word ends at 11, the second space gives end == start == 12 and
            // adds nothing, and the last search finds no space, so end is clamped to the size, 23.
            const std::size_t end = std::min(text.find(' ', start), text.size());
            if (end > start)
                words += (words.empty() ? "" : " ") + text.substr(start, end - start);
            start = end + 1;
        }
        return words;
    }

    std::map<std::uint32_t, std::string> m_Labels;
};
} // namespace

TEST_F(AITheatreAgentsTest, EveryTheatreGetsOneRootAgentHoldingItsHeadquarters)
{
    CUnit& hqA = Unit("HQ-A", LEVEL_THEATRE, 1);
    CUnit& hqB = Unit("HQ-B", LEVEL_THEATRE, 4);
    const CTheatre& a = Theatre(1, {1, 2}, &hqA);
    const CTheatre& b = Theatre(2, {3, 4}, &hqB);
    m_AI->EnsureTheatreAgents();
    // The repeated call must find the existing agents: two roots are expected, not four.
    m_AI->EnsureTheatreAgents();
    const std::vector<CAIUnit*> roots = Roots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetTheatreId(), a.GetId());
    EXPECT_EQ(roots[0]->GetUnit(), &hqA);
    EXPECT_EQ(roots[1]->GetTheatreId(), b.GetId());
    EXPECT_EQ(roots[1]->GetUnit(), &hqB);
    EXPECT_TRUE(roots[0]->IsActive());
    EXPECT_TRUE(roots[0]->IsSubscribed(AI_EVENT_CONTROLLER_CHANGED));
}

TEST_F(AITheatreAgentsTest, LooseUnitsJoinTheirTheatresHeadquartersOnceEveryAgentPlanned)
{
    // A corps serves as theatre A's headquarters, which makes an army too high to be placed under
    // it.
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1);
    CUnit& hqB = Unit("HQ-B", LEVEL_THEATRE, 4);
    Theatre(1, {1, 2}, &corps);
    Theatre(2, {3, 4}, &hqB);
    m_AI->EnsureTheatreAgents();
    // Clears whatever making the agents posted, before the loose units exist.
    Posted();
    Unit("div", LEVEL_DIVISION, 2);
    Unit("group", LEVEL_ARMYGROUP, 3);
    Unit("army", LEVEL_ARMY, 1);
    m_AI->OrganiseUnits();
    EXPECT_EQ(Posted(), "") << "no agent has planned yet";
    MarkAllReady();
    m_AI->OrganiseUnits();
    // The army stands above the corps: a computer-led country disbands it.
    EXPECT_EQ(Posted(), "attach(div,corps) attach(group,HQ-B) disband(army)");
}

// Both headquarters stand in province 1, equally far from the division in province 4, which
// neither theatre holds. The tie goes to the agent made first.
TEST_F(AITheatreAgentsTest, AUnitOutsideEveryTheatreJoinsTheFirstOfTheNearestAgents)
{
    CUnit& hqA = Unit("HQ-A", LEVEL_THEATRE, 1);
    CUnit& hqB = Unit("HQ-B", LEVEL_THEATRE, 1);
    Theatre(1, {1}, &hqA);
    Theatre(2, {2}, &hqB);
    m_AI->EnsureTheatreAgents();
    MarkAllReady();
    Posted();
    Unit("div", LEVEL_DIVISION, 4);
    m_AI->OrganiseUnits();
    EXPECT_EQ(Posted(), "attach(div,HQ-A)");
}

TEST_F(AITheatreAgentsTest, AHeadquartersNoTheatreHoldsLosesItsAgentAndIsDisbanded)
{
    CUnit& hqA = Unit("HQ-A", LEVEL_THEATRE, 1);
    CTheatre& a = Theatre(1, {1, 2}, &hqA);
    m_AI->EnsureTheatreAgents();
    Posted();
    // Attached directly, without a command, so the disbanding is the only order expected below.
    Unit("div", LEVEL_DIVISION, 2).AttachTo(hqA);
    Ger().GetCountry()->GetAIStrategy().RemoveTheatre(a);
    EXPECT_TRUE(m_AI->RemoveOrphanedTheatreHeadquarters()) << "it still commanded a division";
    EXPECT_EQ(Posted(), "disband(HQ-A)");
    EXPECT_TRUE(Roots().empty());
    EXPECT_EQ(hqA.GetAIAgent(), nullptr);
    // With the agent gone, a second call finds nothing to do, although the disband order was never
    // carried out.
    EXPECT_FALSE(m_AI->RemoveOrphanedTheatreHeadquarters());
}

TEST_F(AITheatreAgentsTest, ADroppedTheatresAgentGoesAndANewOneGetsAnAgentOnlyUnderControl)
{
    CUnit& hqA = Unit("HQ-A", LEVEL_THEATRE, 1);
    CTheatre& a = Theatre(1, {1, 2}, &hqA);
    // A theatre without a headquarters still gets its agent.
    CTheatre& b = Theatre(2, {3, 4}, nullptr);
    m_AI->EnsureTheatreAgents();
    ASSERT_EQ(Roots().size(), 2u);
    // With false the agent stays and is only marked to plan again; with true the existing agent is
    // removed. The theatre itself remains in the strategy throughout.
    m_AI->UpdateTheatreAgent(a, false);
    EXPECT_TRUE(Roots()[0]->m_ReplanTheatre);
    m_AI->UpdateTheatreAgent(a, true);
    ASSERT_EQ(Roots().size(), 1u);
    EXPECT_EQ(Roots()[0]->GetTheatreId(), b.GetId());

    m_AI->SetInControl(false);
    // No agent is left for theatre A, so true now asks for a new one. The count stays at 1 without
    // control and rises to 2 once control is back.
    m_AI->UpdateTheatreAgent(a, true);
    EXPECT_EQ(Roots().size(), 1u) << "not in control: nothing is made";
    m_AI->SetInControl(true);
    m_AI->UpdateTheatreAgent(a, true);
    EXPECT_EQ(Roots().size(), 2u);
}
