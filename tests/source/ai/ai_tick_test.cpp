// The country AI object and its hour: what it is made with, its ministers,
// the hour slots, the steps that stop the hour, the player's own AI, the
// tick after a load, and the pass that posts every country's commands in
// country order at any thread count.

#include "ai/ai_agent.h"
#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_tech_minister.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/human_player.h"
#include "gamestate/pass_outbox.h"
#include "net/session.h"
#include "source/diplomacy/war_action_fixture.h"
#include "support/test_screen.h"
#include "unitcommands/move_commands.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace war_action_test;

// Counts its ticks; ticks every hour once activated.
class CHourlyAgent : public CAIAgent
{
public:
    CHourlyAgent(const CCountryTag& country, COrvAI* owner) : CAIAgent(country, owner) {}
    void Activate() override
    {
        CAIAgent::Activate();
        SetCountdown(1);
    }
    void Tick() override
    {
        ++m_Ticks;
        SetCountdown(1);
    }
    int m_Ticks = 0;
};

// Stops its unit every hour through its AI object.
class CStoppingAgent : public CHourlyAgent
{
public:
    CStoppingAgent(const CCountryTag& country, COrvAI* owner, CUnit& unit) : CHourlyAgent(country, owner), m_Unit(unit)
    {
    }
    void Tick() override
    {
        CHourlyAgent::Tick();
        GetOwner()->CancelUnitMove(m_Unit);
    }
    CUnit& m_Unit;
};

bool AlwaysPending(const CCountry&)
{
    return true;
}

class AITickTest : public CWarActionTest
{
protected:
    // The cases say themselves whether the theatres wait to be built; the
    // strategies' own marks are the theatre building's tests.
    void SetUp() override
    {
        CWarActionTest::SetUp();
        COrvAI::SetTheatreUpdateQuery(nullptr);
    }
    void TearDown() override
    {
        COrvAI::SetTheatreUpdateQuery(nullptr);
        ClearAISubscribers();
        CWarActionTest::TearDown();
    }

    std::unique_ptr<COrvAI> MakeAI(const char* letters)
    {
        return std::make_unique<COrvAI>(Tag(letters), Tag(letters).GetIndex());
    }
    // A minister that ticks every hour in the place of the one made for the
    // slot, and a military agent that does.
    static CHourlyAgent& GiveMinister(COrvAI& ai, COrvAI::EMinister slot = COrvAI::MINISTER_TECHNOLOGY)
    {
        auto* minister = new CHourlyAgent(ai.GetTag(), &ai);
        ai.DeleteMinister(slot);
        ai.AddMinister(slot, minister);
        return *minister;
    }
    static CHourlyAgent& GiveUnitAgent(COrvAI& ai)
    {
        auto* agent = new CHourlyAgent(ai.GetTag(), &ai);
        ai.AddUnitAgent(agent);
        agent->CreateId();
        agent->Activate();
        return *agent;
    }
    void Tick(COrvAI& ai)
    {
        m_Outbox.Reset(1);
        ai.TickCountryAI(m_Outbox, 0);
        ai.ApplyPendingSubscriptions();
        CCommandList posted;
        m_Outbox.Flush(posted);
    }
    CPassOutbox m_Outbox;
};
} // namespace

TEST(AIHourSlots, SpreadOverTheDayByIndex)
{
    const struct
    {
        int index, own, second, third;
    } cases[] = {{5, 5, 13, 21}, {20, 20, 4, 12}, {0, 0, 8, 16}, {24, 0, 8, 16}, {47, 23, 7, 15}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(COrvAI::GetOwnSlot(c.index), c.own) << c.index;
        EXPECT_EQ(COrvAI::GetSecondSlot(c.index), c.second) << c.index;
        EXPECT_EQ(COrvAI::GetThirdSlot(c.index), c.third) << c.index;
    }
    EXPECT_EQ(COrvAI::GetTickHour(COrvDate("1936.1.1.0")), 0);
    EXPECT_EQ(COrvDate("1936.1.1.13").GetHours() - COrvDate("1936.1.1.0").GetHours(), 13);
    EXPECT_EQ(COrvAI::GetTickHour(COrvDate("1936.1.1.13")), 13);
}

TEST_F(AITickTest, MadeAsTheRulesSay)
{
    const std::unique_ptr<COrvAI> ai = MakeAI("GER");
    EXPECT_FALSE(ai->IsInControl());
    EXPECT_TRUE(ai->IsHeadquartersAttachmentPending());
    EXPECT_FALSE(ai->IsFirstFullTickDone());
    EXPECT_FALSE(ai->IsSuspended());
    EXPECT_EQ(ai->GetReloadMarker(), 0u);
    EXPECT_TRUE(ai->Reload());
    // A computer country wants all five, and all five are made.
    EXPECT_EQ(ai->GetMinisterList().GetSize(), 5);
    EXPECT_NE(ai->GetMinister(COrvAI::MINISTER_TECHNOLOGY), nullptr);
    for (int minister = 0; minister < COrvAI::MINISTER_COUNT; ++minister)
        EXPECT_TRUE(ai->WantsMinister(static_cast<COrvAI::EMinister>(minister))) << minister;
    // Identities come from the object's own counter.
    const CID first = ai->NewAgentId();
    EXPECT_EQ(ai->NewAgentId().GetId(), first.GetId() + 1);
    EXPECT_GE(first.GetType(), CID::RUN_TIME_TYPE_BASE);
}

TEST_F(AITickTest, TheLocalPlayersMinistersFollowTheAutomation)
{
    CSession session(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT, CSessionConfiguration::MODE_LOCAL,
                     CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
    m_Shell.SetSession(&session);
    CTestScreen::SetCurrent(&m_Shell);
    CHumanPlayer player("Anna", session.GetMachineId(), false);
    player.SetCountry(Tag("GER"));
    State().AddHumanPlayer(player);
    State().SetLocalTag(Tag("GER"));
    ASSERT_EQ(State().GetLocalHumanPlayer().GetCountry(), Tag("GER"));
    const std::unique_ptr<COrvAI> ai = MakeAI("GER");
    for (int minister = 0; minister < COrvAI::MINISTER_COUNT; ++minister)
        EXPECT_FALSE(ai->WantsMinister(static_cast<COrvAI::EMinister>(minister))) << minister;
    State().GetLocalHumanPlayer().SetAutomation(COrvAI::AUTOMATION_INTELLIGENCE, 1);
    // The technology mode lives in the record's research-slider level; the
    // technology entry only says whether the computer has a part in it.
    State().GetLocalHumanPlayer().SetResearchSliderAutomation(2);
    State().GetLocalHumanPlayer().SetAutomation(COrvAI::AUTOMATION_TECHNOLOGY, 1);
    EXPECT_TRUE(ai->WantsMinister(COrvAI::MINISTER_ESPIONAGE));
    EXPECT_TRUE(ai->WantsMinister(COrvAI::MINISTER_TECHNOLOGY));
    EXPECT_FALSE(ai->WantsMinister(COrvAI::MINISTER_FOREIGN));
    // A minister the player takes back is cancelled and goes; one handed over comes.
    EXPECT_TRUE(ai->GetMinisterList().IsEmpty());
    GiveMinister(*ai, COrvAI::MINISTER_FOREIGN);
    ai->ApplyAutomation();
    EXPECT_EQ(ai->GetMinister(COrvAI::MINISTER_FOREIGN), nullptr);
    EXPECT_NE(ai->GetMinister(COrvAI::MINISTER_ESPIONAGE), nullptr);
    EXPECT_EQ(ai->GetMinisterList().GetSize(), 2);
    // The technology level says what its script may do, again at each re-synchronisation.
    const auto* technology = dynamic_cast<const CAITechMinister*>(ai->GetMinister(COrvAI::MINISTER_TECHNOLOGY));
    ASSERT_NE(technology, nullptr);
    EXPECT_FALSE(technology->MayDistributeLeadership());
    EXPECT_TRUE(technology->MayChooseResearch());
    State().GetLocalHumanPlayer().SetResearchSliderAutomation(3);
    ai->ApplyAutomation();
    EXPECT_EQ(ai->GetMinister(COrvAI::MINISTER_TECHNOLOGY), technology);
    EXPECT_TRUE(technology->MayDistributeLeadership());
    EXPECT_FALSE(technology->MayChooseResearch());
    State().GetLocalHumanPlayer().SetResearchSliderAutomation(0);
    State().GetLocalHumanPlayer().SetAutomation(COrvAI::AUTOMATION_TECHNOLOGY, 0);
    ai->ApplyAutomation();
    EXPECT_EQ(ai->GetMinister(COrvAI::MINISTER_TECHNOLOGY), nullptr);
    CTestScreen::SetCurrent(nullptr);
    m_Shell.SetSession(nullptr);
}

TEST_F(AITickTest, AgentsTickEveryHourAndTheFirstFullTickIsMarked)
{
    const std::unique_ptr<COrvAI> ai = MakeAI("ENG");
    ai->SetInControl(true);
    CHourlyAgent& minister = GiveMinister(*ai);
    CHourlyAgent& unitAgent = GiveUnitAgent(*ai);
    EXPECT_EQ(ai->FindAgent(unitAgent.GetId()), &unitAgent);
    EXPECT_EQ(ai->FindAgent(minister.GetId()), &minister);
    // Without theatres every theatre has its headquarters: the first hour
    // attaches the units and stops there.
    Tick(*ai);
    EXPECT_EQ(minister.m_Ticks, 1);
    EXPECT_EQ(unitAgent.m_Ticks, 0);
    EXPECT_FALSE(ai->IsHeadquartersAttachmentPending());
    EXPECT_FALSE(ai->IsFirstFullTickDone());
    AdvanceHours(1);
    Tick(*ai);
    EXPECT_EQ(minister.m_Ticks, 2);
    EXPECT_EQ(unitAgent.m_Ticks, 1);
    EXPECT_TRUE(ai->IsFirstFullTickDone());
}

TEST_F(AITickTest, StepsThatStopTheHour)
{
    // A pending theatre update stops everything, the ministers included; so
    // does a suspension. A country without land only moves its forces away.
    const struct
    {
        const char* what;
        bool theatresPending;
        bool suspended;
        bool landless;
    } cases[] = {
        {"theatres pending", true, false, false},
        {"suspended", false, true, false},
        {"no provinces", false, false, true},
    };
    for (const auto& c : cases)
    {
        const std::unique_ptr<COrvAI> ai = MakeAI("FRA");
        ai->SetInControl(true);
        CHourlyAgent& minister = GiveMinister(*ai);
        COrvAI::SetTheatreUpdateQuery(c.theatresPending ? AlwaysPending : nullptr);
        ai->SetSuspended(c.suspended);
        CProvince* province = Country("FRA").GetOwnedProvinces().GetHead()->GetValue();
        if (c.landless)
            Country("FRA").RemoveOwnedProvince(province);
        Tick(*ai);
        EXPECT_EQ(minister.m_Ticks, 0) << c.what;
        EXPECT_TRUE(ai->IsHeadquartersAttachmentPending()) << c.what;
        if (c.landless)
            Country("FRA").AddOwnedProvince(province);
    }
}

TEST_F(AITickTest, AfterALoadTheFlagIsKeptAndNoAttachmentIsOwed)
{
    State().SetLoadedGame(true);
    {
        // The strategy still waits for its theatres: the serial tick after
        // the load leaves the flag and does nothing.
        const std::unique_ptr<COrvAI> ai = MakeAI("ITA");
        ai->SetInControl(true);
        CHourlyAgent& minister = GiveMinister(*ai);
        COrvAI::SetTheatreUpdateQuery(AlwaysPending);
        Tick(*ai);
        EXPECT_EQ(minister.m_Ticks, 0);
        EXPECT_TRUE(Country("ITA").GetAIStrategy().IsTheatreRefreshPending());
    }
    COrvAI::SetTheatreUpdateQuery(nullptr);
    const std::unique_ptr<COrvAI> ai = MakeAI("ITA");
    ai->SetInControl(true);
    CHourlyAgent& unitAgent = GiveUnitAgent(*ai);
    Tick(*ai);
    // The units keep their saved hierarchy: the hour goes on past attachment.
    EXPECT_FALSE(ai->IsHeadquartersAttachmentPending());
    EXPECT_EQ(unitAgent.m_Ticks, 1);
    EXPECT_TRUE(ai->IsFirstFullTickDone());
}

TEST_F(AITickTest, ThePlayersOwnAIGivesUpControlAndLeadsNothing)
{
    State().SetLocalTag(Tag("SOV"));
    const std::unique_ptr<COrvAI> ai = MakeAI("SOV");
    ai->SetInControl(true);
    CHourlyAgent& unitAgent = GiveUnitAgent(*ai);
    for (int hour = 0; hour < 3; ++hour)
    {
        Tick(*ai);
        AdvanceHours(1);
    }
    EXPECT_FALSE(ai->IsInControl());
    EXPECT_EQ(unitAgent.m_Ticks, 2) << "the first hour attaches";
    EXPECT_FALSE(ai->IsFirstFullTickDone()) << "the leading steps never run";
}

TEST_F(AITickTest, EveryCountrysStopsArePostedInCountryOrderAtAnyThreadCount)
{
    std::vector<std::unique_ptr<COrvAI>> ais;
    std::vector<CUnit*> units;
    for (const char* letters : {"ITA", "FRA", "GER", "SOV", "ENG"})
    {
        std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_DIVISION);
        made->SetOwner(Tag(letters));
        made->RegisterId(CUnit::TakeNewId());
        CUnit& unit = Country(letters).AddUnit(std::move(made));
        units.push_back(&unit);
        ais.push_back(MakeAI(letters));
        ais.back()->SetInControl(true);
        auto* agent = new CStoppingAgent(Tag(letters), ais.back().get(), unit);
        ais.back()->AddUnitAgent(agent);
        agent->Activate();
    }
    std::sort(ais.begin(), ais.end(), [](const auto& a, const auto& b) { return a->GetIndex() < b->GetIndex(); });
    // Each thread takes every n-th country from the end, as a scheduler might.
    const auto pass = [&](int threads) {
        CPassOutbox outbox;
        outbox.Reset(ais.size());
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                for (int slot = static_cast<int>(ais.size()) - 1 - t; slot >= 0; slot -= threads)
                    ais[static_cast<std::size_t>(slot)]->TickCountryAI(outbox, static_cast<unsigned>(slot));
            });
        for (std::thread& worker : workers)
            worker.join();
        for (const auto& ai : ais)
            ai->ApplyPendingSubscriptions();
        CCommandList posted;
        outbox.Flush(posted);
        std::vector<int> owners;
        for (const auto& command : posted)
        {
            const auto* stop = dynamic_cast<const CCancelMovementCommand*>(command.get());
            const CUnit* unit = stop != nullptr ? FindObjectById(stop->GetUnit()) : nullptr;
            owners.push_back(unit != nullptr ? unit->GetOwner().GetIndex() : -1);
        }
        return owners;
    };
    EXPECT_TRUE(pass(8).empty()) << "the first hour attaches to headquarters only";
    std::vector<int> expected;
    for (const auto& ai : ais)
        expected.push_back(ai->GetIndex());
    AdvanceHours(1);
    EXPECT_EQ(pass(1), expected);
    AdvanceHours(1);
    EXPECT_EQ(pass(8), expected);
    for (CUnit* unit : units)
        unit->GetOwner().GetCountry()->GetUnits().Delete(*unit);
}
