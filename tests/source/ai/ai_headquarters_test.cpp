// How the computer opponent keeps its units under the headquarters of their
// theatre: the climb up a chain of command, the detach and attach it posts
// (executed here to see the tree they make), the units it leaves alone, and
// the province that decides a unit's theatre. Two theatres on the row of
// the land fixture: A holds provinces 1 and 2, B provinces 3 and 4.

#include "ai/ai_agent.h"
#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/organisation_commands.h"
#include "units/theatre.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The least an agent needs to count as a unit's agent; the tests use it just to mark which units
// are held.
class CUnitAgent : public CAIAgent
{
public:
    using CAIAgent::CAIAgent;
    bool IsUnitAgent() const override { return true; }
};

class AIHeadquartersTest : public LandOrderTest
{
protected:
    // The unit types are written before the data base is made anew, so that it reads this file.
    // The context comes last because it points to the AI, the random stream and the outbox. It
    // stays pushed for the whole test, so the tests can call the AI directly.
    void SetUp() override
    {
        LandOrderTest::SetUp();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 maximum_speed = 6 }\n"
                  "transport_ship = { type = naval max_strength = 100 maximum_speed = 10 }\n"
                  "interceptor = { type = air max_strength = 100 maximum_speed = 300 }\n"
                  "carrier_air_group = { type = air is_cag = yes max_strength = 100 maximum_speed = 300 }\n");
        CSubUnitDataBase::DeleteInstance();
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        m_AI = std::make_unique<COrvAI>(Ger(), Ger().GetIndex());
        m_Outbox.Reset(1);
        m_Context = std::make_unique<CAIScriptContext>(m_AI.get(), Ger().GetIndex(), &m_Random,
                                                       CScriptCallContext::MODE_AI, m_Outbox, 0);
        m_Context->Push();
    }
    // The context goes before the AI it points to. The units then let go of their agents before
    // the agents are destroyed, and this has to happen while the units still exist, since
    // m_Agented holds plain pointers into the country's list, which is cleared afterwards.
    void TearDown() override
    {
        m_Context.reset();
        m_AI.reset();
        for (CUnit* unit : m_Agented)
            unit->SetAIAgent(nullptr);
        m_Agents.clear();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        Ger().GetCountry()->GetUnits().Clear();
        CCurrentGameState::SetInstance(nullptr);
        LandOrderTest::TearDown();
    }

    // A unit of GER in the country's own list; location 0 stands nowhere.
    CUnit& Unit(const char* label, int level, int location, CUnit* parent = nullptr, const char* type = nullptr)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(Ger());
        if (type != nullptr)
        {
            // The kind of sub-unit follows from the level: ships for a navy, wings for air,
            // regiments for anything else.
            const int key = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            made->AddSubUnit(std::move(subUnit));
        }
        made->RecalculateStats(true);
        if (location != 0)
            made->SetLocation(&Province(location));
        made->RegisterId(CUnit::TakeNewId());
        CUnit& unit = Ger().GetCountry()->AddUnit(std::move(made));
        if (parent != nullptr)
            unit.AttachTo(*parent);
        m_Labels[unit.GetId().GetId()] = label;
        return unit;
    }
    // The theatre knows its headquarters by id, so that unit must have been made with Unit, which
    // registers one, before this is called.
    CTheatre& Theatre(std::uint32_t id, const std::vector<int>& provinces, const CUnit& headquarters)
    {
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, id));
        for (int province : provinces)
            theatre->AddProvince(Province(province));
        theatre->SetUnitId(headquarters.GetId());
        return Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
    }
    // The two theatres with their headquarters at 1 and 4.
    void TwoTheatres()
    {
        m_HqA = &Unit("HQ-A", LEVEL_THEATRE, 1);
        m_HqB = &Unit("HQ-B", LEVEL_THEATRE, 4);
        Theatre(1, {1, 2}, *m_HqA);
        Theatre(2, {3, 4}, *m_HqB);
    }
    // The unit holds only a plain pointer. m_Agents owns the agent, and m_Agented remembers the
    // unit so that TearDown can clear the pointer.
    void GiveAgent(CUnit& unit)
    {
        m_Agents.push_back(std::make_unique<CUnitAgent>(Ger()));
        unit.SetAIAgent(m_Agents.back().get());
        m_Agented.push_back(&unit);
    }

    // Runs the pass, then executes what it posted as the host would. One
    // word a command: "detach(unit)", "attach(unit,parent)".
    std::string Attach(bool localPlayer)
    {
        m_AI->AttachUnitsToHeadquarters(localPlayer);
        CCommandList posted;
        m_Outbox.Flush(posted);
        // Made ready again at once, so a test can run a second pass after this one.
        m_Outbox.Reset(1);
        std::string text;
        for (const auto& command : posted)
        {
            if (!text.empty())
                text += " ";
            if (const auto* detach = dynamic_cast<const CDetachUnitCommand*>(command.get()))
                text += "detach(" + Label(detach->GetUnitId()) + ")";
            else if (const auto* attach = dynamic_cast<const CAttachUnitCommand*>(command.get()))
                text += "attach(" + Label(attach->GetUnitId()) + "," + Label(attach->GetParentId()) + ")";
            else
                text += "other";
            command->SetSender(CCommand::HOST_MACHINE_ID);
            // Each command is checked just before it is executed, so it is judged on the tree the
            // earlier ones left: an attach sees its unit already detached from the old parent.
            EXPECT_TRUE(command->IsValid()) << text;
            command->Execute();
        }
        return text;
    }
    // An id without a label gives an empty text, so an unexpected unit shows up as a gap in the
    // result.
    std::string Label(const CID& id) { return m_Labels[id.GetId()]; }

    std::unique_ptr<COrvAI> m_AI;
    CPassOutbox m_Outbox;
    CMersenneTwister m_Random;
    std::unique_ptr<CAIScriptContext> m_Context;
    std::map<std::uint32_t, std::string> m_Labels;
    std::vector<std::unique_ptr<CAIAgent>> m_Agents;
    std::vector<CUnit*> m_Agented;
    CUnit* m_HqA = nullptr;
    CUnit* m_HqB = nullptr;
};
} // namespace

TEST_F(AIHeadquartersTest, AChainStandingInItsTheatreIsLeftAlone)
{
    // Army, corps and division stand in 1 and 2, both in theatre A, and the chain ends at that
    // theatre's headquarters, so there is nothing to post.
    TwoTheatres();
    CUnit& army = Unit("army", LEVEL_ARMY, 1, m_HqA);
    CUnit& corps = Unit("corps", LEVEL_CORPS, 2, &army);
    Unit("division", LEVEL_DIVISION, 2, &corps, "infantry_brigade");
    EXPECT_EQ(Attach(false), "");
}

TEST_F(AIHeadquartersTest, ACorpsUnderAnArmyOfAnotherTheatreMovesToItsOwn)
{
    TwoTheatres();
    // The army stands in B while the corps and its division stand in A. The climb from the
    // division therefore ends at the corps, which moves and takes the division along. The loose
    // division has no parent and needs no detach.
    CUnit& army = Unit("army", LEVEL_ARMY, 3, m_HqB);
    CUnit& corps = Unit("corps", LEVEL_CORPS, 2, &army);
    CUnit& division = Unit("division", LEVEL_DIVISION, 2, &corps, "infantry_brigade");
    CUnit& loose = Unit("loose", LEVEL_DIVISION, 1, nullptr, "infantry_brigade");
    // The corps is queued once, for itself and for its division.
    EXPECT_EQ(Attach(false), "detach(corps) attach(corps,HQ-A) attach(loose,HQ-A)");
    EXPECT_EQ(corps.GetParent(), m_HqA);
    EXPECT_EQ(division.GetParent(), &corps);
    EXPECT_EQ(loose.GetParent(), m_HqA);
    EXPECT_EQ(army.GetParent(), m_HqB);
    EXPECT_EQ(Attach(false), "") << "a second pass finds everything in place";
}

// A parent standing nowhere has no theatre: the climb stops below it rather
// than looping, and the unit goes to its own theatre's headquarters.
TEST_F(AIHeadquartersTest, AParentWithoutATheatreProvinceEndsTheClimb)
{
    TwoTheatres();
    // Location 0 leaves the army without a province. It gets no command itself; only the corps
    // below it moves.
    CUnit& army = Unit("army", LEVEL_ARMY, 0);
    CUnit& corps = Unit("corps", LEVEL_CORPS, 2, &army);
    Unit("division", LEVEL_DIVISION, 2, &corps, "infantry_brigade");
    EXPECT_EQ(Attach(false), "detach(corps) attach(corps,HQ-A)");
    EXPECT_EQ(corps.GetParent(), m_HqA);
}

TEST_F(AIHeadquartersTest, UnitsHeldByALowerAgentStayForTheLocalPlayer)
{
    TwoTheatres();
    GiveAgent(*m_HqA);
    CUnit& army = Unit("army", LEVEL_ARMY, 3, m_HqB);
    CUnit& corps = Unit("corps", LEVEL_CORPS, 2, &army);
    Unit("division", LEVEL_DIVISION, 2, &corps, "infantry_brigade");
    GiveAgent(army);
    // The order of the two calls matters: the first posts nothing and so leaves the tree as it was
    // for the second, which moves the corps.
    EXPECT_EQ(Attach(true), "") << "the army's agent governs the corps and its division";
    EXPECT_EQ(Attach(false), "detach(corps) attach(corps,HQ-A)") << "without the flag the corps moves";
}

TEST_F(AIHeadquartersTest, ACarrierAirGroupIsNeverReattached)
{
    TwoTheatres();
    // Both units are of the air level, without a parent and inside theatre A, so only the type of
    // their wing can explain why one is attached and the other is not.
    CUnit& wing = Unit("wing", LEVEL_AIR, 1, nullptr, "carrier_air_group");
    CUnit& fighters = Unit("fighters", LEVEL_AIR, 2, nullptr, "interceptor");
    EXPECT_EQ(Attach(false), "attach(fighters,HQ-A)");
    EXPECT_EQ(wing.GetParent(), nullptr);
    EXPECT_EQ(fighters.GetParent(), m_HqA);
}

// A province stamped by another country's theatre counts as in none.
TEST_F(AIHeadquartersTest, UnitsInAnotherCountrysTheatreStay)
{
    TwoTheatres();
    Unit("division", LEVEL_DIVISION, 2, nullptr, "infantry_brigade");
    // This theatre is a local and is not added to any country's strategy; adding province 2 to it
    // is enough to change whose theatre the province counts in. Otherwise the loose division there
    // would go to HQ-A.
    CTheatre foreign(Eng());
    foreign.RegisterId(CID(CTheatre::ID_TYPE, 4));
    foreign.AddProvince(Province(2));
    EXPECT_EQ(Attach(false), "");
    // Taken out again before the local theatre is destroyed, so the province is not left marked by
    // a theatre that no longer exists.
    foreign.RemoveProvince(Province(2));
}

TEST_F(AIHeadquartersTest, TheTheatreProvinceOfAUnit)
{
    TwoTheatres();
    // Centres within half the map's width: 3 is 16 from 1 and 4 from 4; the
    // sea 5 is 11 from 1 and 14 from 4.
    const int centres[][2] = {{2, 1}, {4, 1}, {6, 1}, {7, 1}, {4, 3}};
    // Province ids start at 1 and the table at 0, hence the shift by one.
    for (int id = 1; id <= 5; ++id)
        Province(id).GetTemplate()->GetPosition().SetCentre(centres[id - 1][0], centres[id - 1][1], 0, 0, 2, 0);
    Occupy(3);
    CUnit& division = Unit("division", LEVEL_DIVISION, 2, nullptr, "infantry_brigade");
    const CUnit& fleet = Unit("fleet", LEVEL_NAVY, 5, nullptr, "transport_ship");
    EXPECT_EQ(m_AI->GetUnitTheatreProvince(division), &Province(2)) << "where it stands";
    division.SetAIDestination(1);
    EXPECT_EQ(m_AI->GetUnitTheatreProvince(division), &Province(1)) << "where it heads";
    // The destination is set aside because 3 is occupied, and with no path yet the answer falls
    // back to where the division stands.
    division.SetAIDestination(3);
    EXPECT_EQ(m_AI->GetUnitTheatreProvince(division), &Province(2)) << "heading for an occupied province";
    // The destination is still the occupied 3, yet the path now gives the answer before the unit's
    // own location does.
    division.SetPath({4, 3}, true);
    EXPECT_EQ(m_AI->GetUnitTheatreProvince(division), &Province(4)) << "the first step of its path";
    // Path and destination are both cleared, or they could decide the next answer in place of the
    // transport. The division still stands in 2, so an answer of 5 shows that the transport comes
    // before its own location.
    division.SetPath({}, true);
    division.SetAIDestination(0);
    division.AsArmy()->SetCarryingNavy(const_cast<CNavy*>(fleet.AsNavy()));
    EXPECT_EQ(m_AI->GetUnitTheatreProvince(division), &Province(5)) << "where its transport is";
    division.AsArmy()->SetCarryingNavy(nullptr);
    // Standing in an occupied province, away from any ally: the nearest headquarters.
    division.SetLocation(&Province(3));
    // The answer is the province of HQ-B, not the occupied one the unit stands in.
    EXPECT_EQ(m_AI->GetUnitTheatreProvince(division), &Province(4));
    // The fleet's sea province lies two columns from HQ-A and three from HQ-B, with the same
    // difference in height, so HQ-A is the nearer.
    EXPECT_EQ(m_AI->GetUnitTheatreProvince(fleet), &Province(1)) << "at sea: the nearest headquarters";
}
