// The foreign minister: its rhythm, the proposals it keeps and posts, the
// answers to offers (once each, one trade a pass), the war proposals, the
// diplomatic decisions its script scores and the wars it declares.

#include "ai/ai_espionage_minister.h"
#include "ai/ai_foreign_minister.h"
#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/orv_ai.h"
#include "ai/script_api.h"
#include "ai/script_values.h"
#include "commands/ai_war_target_command.h"
#include "commands/execute_decision_command.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "gamestate/pass_outbox.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "persistence/lua_state.h"
#include "script/decision.h"
#include "source/diplomacy/war_action_fixture.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace war_action_test;

// An offer whose computer score the test sets; its amount tells offers apart.
class CScoredOffer final : public CDiplomaticAction
{
public:
    // The type is what GetActionType reports, the score what GetAIAcceptance returns. The amount
    // takes no part in either, so two offers with the same type and score can still be told apart
    // once they come back in a posted command.
    CScoredOffer(const CCountryTag& actor, const CCountryTag& recipient, int type, int score, int amount)
        : CDiplomaticAction(actor, recipient), m_Type(type), m_Score(score), m_Amount(amount)
    {
    }
    void WriteMembers(CWriter& writer) const override
    {
        CDiplomaticAction::WriteMembers(writer);
        writer.WriteInt(TOKEN_amount, m_Amount);
    }
    void Execute() override {}
    std::string CanDo() const override { return {}; }
    std::string GetDescription() const override { return {}; }
    bool IsValid() const override { return true; }
    int GetActionType() const override { return m_Type; }
    // The copy must stay a CScoredOffer with its amount: Answers finds offers by a dynamic_cast to
    // this class and would pass over a plain base copy.
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override { return m_Score; }
    bool IsOffer() const override { return true; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return "SCORED"; }

    int GetAmount() const { return m_Amount; }

private:
    int m_Type;
    int m_Score;
    int m_Amount;
};

class ForeignMinisterTest : public CWarActionTest
{
protected:
    // The initialiser is set before the old Lua state is released, so the state used from here on
    // is made with the script API in it and holds no script function of an earlier test.
    void SetUp() override
    {
        CWarActionTest::SetUp();
        SetLuaStateInitialiser(RegisterScriptApi);
        ReleaseLuaState();
        m_Random.Seed(11);
        m_AI = std::make_unique<COrvAI>(Tag("GER"), Tag("GER").GetIndex());
    }
    // Undoes SetUp from the end: the AI goes while the game state and Lua state it worked with
    // still stand, and the base fixture is taken down last.
    void TearDown() override
    {
        m_AI.reset();
        ClearAISubscribers();
        CDecisionDataBase::SetInstance(nullptr);
        ReleaseLuaState();
        SetLuaStateInitialiser(nullptr);
        CWarActionTest::TearDown();
    }

    // Looked up afresh on each call, since several tests replace m_AI in a loop; a reference kept
    // across such a replacement would point into the destroyed AI.
    CAIForeignMinister& Minister() const
    {
        return *dynamic_cast<CAIForeignMinister*>(m_AI->GetMinister(COrvAI::MINISTER_FOREIGN));
    }
    static int Index(const char* letters) { return Tag(letters).GetIndex(); }

    // Runs the work as GER's AI at work (or in another mode) and answers its posts.
    template <class Work>
    CCommandList AsGermany(Work work, CScriptCallContext::EMode mode = CScriptCallContext::MODE_AI)
    {
        // The outbox stands outside the inner block because it has to outlive the context that
        // posts into it. The context ends with the block, and only then are the commands flushed
        // to the caller. When the work throws, the context is unwound too and nothing is returned,
        // which the tests for score mode count on.
        CPassOutbox outbox;
        outbox.Reset(1);
        {
            CAIScriptContext context(m_AI.get(), Index("GER"), &m_Random, mode, outbox, 0);
            context.Push();
            work();
        }
        CCommandList posted;
        outbox.Flush(posted);
        return posted;
    }
    // The date moved on to the next time the hour of day comes.
    static void SetHour(int hour)
    {
        // Does nothing when the hour is already the current one, so two calls in a row leave the
        // date where it is. From hour 20, asking for 3 takes seven steps. The bound of 24 ends the
        // loop even for an hour that does not exist.
        for (int step = 0; step < 24 && COrvAI::GetTickHour(State().GetDate()) != hour; ++step)
            AdvanceHours(1);
    }
    // The country's index spreads the ministers of different countries over the day. With an index
    // of 3 and an offset of 22, for instance, the hour would be 25 % 24 = 1.
    static int MinisterHour() { return (Index("GER") + CAIForeignMinister::HOUR_OFFSET) % 24; }
    // The first tick, which does nothing, already behind the minister.
    void SkipFirstTick()
    {
        // One hour past the minister's own, so the idle tick cannot be mistaken for a run of the
        // script, and the next SetHour(MinisterHour()) moves the date on 23 hours.
        SetHour((MinisterHour() + 1) % 24);
        AsGermany([this] { Minister().Tick(); });
    }
    // Needs the first tick spent beforehand, or the tick made here is the idle one. Called twice
    // in a row it ticks again at the same date, because SetHour finds the hour already there.
    CCommandList TickInItsHour()
    {
        SetHour(MinisterHour());
        return AsGermany([this] { Minister().Tick(); });
    }
    // Runs the chunk outside a game call, so it may define globals; a function defined again
    // replaces the one of the same name and leaves the others. A failed ASSERT_EQ leaves this
    // helper only, and the test goes on.
    static void DefineScripts(const char* chunk) { ASSERT_EQ(luaL_dostring(GetLuaState(), chunk), LUA_OK); }

    // Null for a command that carries no diplomatic action. The callers cast the result again, and
    // a dynamic_cast of null gives null, so they can walk mixed lists without a check of their
    // own.
    static const CDiplomaticAction* ActionOf(const CCommand& command)
    {
        const auto* action = dynamic_cast<const CDiplomaticActionCommand*>(&command);
        return action != nullptr ? action->GetAction() : nullptr;
    }
    // Packs each offer into one number, in posted order: amount times ten plus the answer, where 0
    // is unanswered, 1 declined and 2 accepted. So 12 is offer 1 accepted, 51 is offer 5 declined,
    // and 70 is proposal 7 going out with no answer yet.
    static std::vector<int> Answers(const CCommandList& posted)
    {
        std::vector<int> answers;
        for (const auto& command : posted)
            if (const auto* offer = dynamic_cast<const CScoredOffer*>(ActionOf(*command)))
                answers.push_back(offer->GetAmount() * 10 + offer->GetAnswer());
        return answers;
    }
    // The offer belongs to GER's incoming list from here on, so a test keeps no pointer to it and
    // knows it later by its amount.
    static void Offer(const char* from, int type, int score, int amount)
    {
        Country("GER").AddIncomingProposal(std::make_unique<CScoredOffer>(Tag(from), Tag("GER"), type, score, amount));
    }
    // Gives the first declaration only. The pointer belongs to a command in the list, so the list
    // must outlive its use.
    static const CDeclareWarAction* DeclarationIn(const CCommandList& posted)
    {
        for (const auto& command : posted)
            if (const auto* declaration = dynamic_cast<const CDeclareWarAction*>(ActionOf(*command)))
                return declaration;
        return nullptr;
    }
    // Compares the type of the command itself, not that of an action inside it.
    static int CountOf(const CCommandList& posted, int type)
    {
        int count = 0;
        for (const auto& command : posted)
            count += command->GetType() == type ? 1 : 0;
        return count;
    }
    // A diplomatic decision table read from text.
    void LoadDecisions(const std::string& text)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the folder is mounted and the file read.
        std::ofstream((m_Folder.GetPath() / "decisions.txt").string()) << text;
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
        // Decisions of an earlier load are dropped first, so a test sees just the table it wrote.
        CDecisionDataBase::GetInstance().Clear();
        ASSERT_TRUE(CDecisionDataBase::GetInstance().LoadDecisionFile("decisions.txt"));
    }
    CTempFolder m_Folder{"ministers"};

    std::unique_ptr<COrvAI> m_AI;
    CMersenneTwister m_Random;
};
} // namespace

// Every minister is made and shows scripts its class and owner.
TEST_F(ForeignMinisterTest, EveryMinisterIsMadeAndKnowsItsOwner)
{
    const COrvAI::EMinister ministers[] = {COrvAI::MINISTER_FOREIGN, COrvAI::MINISTER_PRODUCTION,
                                           COrvAI::MINISTER_ESPIONAGE, COrvAI::MINISTER_TECHNOLOGY,
                                           COrvAI::MINISTER_POLITICS};
    for (const auto minister : ministers)
    {
        ASSERT_NE(m_AI->GetMinister(minister), nullptr) << minister;
        EXPECT_TRUE(m_AI->GetMinister(minister)->IsActive()) << minister;
        EXPECT_EQ(m_AI->GetMinister(minister)->GetOwner(), m_AI.get()) << minister;
    }
    // In Lua a chain of "and" gives its last operand when all before it hold, so the result is the
    // country's tag as text. If two ministers name different owners the result is false, which
    // lua_tostring turns into null, and the comparison with "GER" fails.
    DefineScripts("function Owners(f, p, e, t, o) return f:GetOwnerAI() == p:GetOwnerAI() and e:GetOwnerAI() == "
                  "t:GetOwnerAI() and t:GetOwnerAI() == o:GetOwnerAI() and tostring(t:GetCountryTag()) end");
    const CScriptCallScope scope(GetLuaState());
    lua_State* state = GetLuaState();
    lua_getglobal(state, "Owners");
    // The arguments go in the array's order, which is the order of the function's parameters f, p,
    // e, t, o. The 5 in lua_pcall has to match the number pushed.
    for (const auto minister : ministers)
        PushScriptValue(state, m_AI->GetMinister(minister));
    ASSERT_EQ(lua_pcall(state, 5, 1, 0), LUA_OK) << lua_tostring(state, -1);
    EXPECT_STREQ(lua_tostring(state, -1), "GER");
    lua_settop(state, 0);
}

TEST_F(ForeignMinisterTest, TheFirstTickIsIdleAndTheScriptRunsOnlyInItsHour)
{
    // A war proposal on GER itself serves as the sign that the script ran: the target's index
    // stays 0 until then, and 99 is well above the 40 a first proposal has to beat.
    DefineScripts("function ForeignMinister_Tick(m) m:ProposeWar(m:GetCountryTag(), 99) end");
    SetHour(MinisterHour());
    AsGermany([this] { Minister().Tick(); });
    EXPECT_EQ(Minister().GetProposedWarTarget().GetIndex(), 0) << "the first tick does nothing, even in its hour";
    // The idle first tick is used up by now, so only the wrong hour can hold the script back.
    SetHour((MinisterHour() + 5) % 24);
    AsGermany([this] { Minister().Tick(); });
    EXPECT_EQ(Minister().GetProposedWarTarget().GetIndex(), 0) << "another hour";
    TickInItsHour();
    EXPECT_EQ(Minister().GetProposedWarTarget(), Tag("GER"));
    EXPECT_EQ(Minister().GetCountdown(), 1);
}

TEST_F(ForeignMinisterTest, AKeptProposalIsPostedAboveFifty)
{
    // After the tick the three scores end differently: 50 is kept but not posted, 50.01 is posted
    // and its place emptied, with the score back at -1, and 0 leaves neither a post nor a kept
    // proposal.
    const struct
    {
        float m_Score;
        bool m_Posted;
    } cases[] = {{50.0f, false}, {50.01f, true}, {0.0f, false}};
    for (const auto& c : cases)
    {
        // A new AI for each case, so no proposal kept from the case before competes with this one.
        // Its minister has its own idle first tick, hence the skip inside the loop.
        m_AI = std::make_unique<COrvAI>(Tag("GER"), Index("GER"));
        SkipFirstTick();
        const CScoredOffer offer(Tag("GER"), Tag("ENG"), TOKEN_allianceaction, 0, 7);
        AsGermany([&] { Minister().Propose(offer, c.m_Score); });
        const CCommandList posted = TickInItsHour();
        EXPECT_EQ(Answers(posted).size(), c.m_Posted ? 1u : 0u) << c.m_Score;
        EXPECT_EQ(Minister().GetBestProposal() != nullptr, c.m_Score > 0.0f && !c.m_Posted) << c.m_Score;
        if (c.m_Posted)
            EXPECT_EQ(Minister().GetBestProposalScore(), -1.0f);
    }
}

// A proposal to a country whose offer of the same kind waits in our list is
// dropped: our answer runs first and would leave the proposal refused.
TEST_F(ForeignMinisterTest, AProposalCrossedByTheRecipientsOfferOfItsKindIsDropped)
{
    // A score of 0 makes the incoming offer a sure refusal, 51. The proposal, 70, is missing only
    // when both the country and the kind match; another country or another kind lets it out, and
    // then it follows the answer.
    const struct
    {
        const char* m_From;
        int m_Type;
        std::vector<int> m_Answers;
    } cases[] = {
        {"ENG", TOKEN_allianceaction, {51}},
        {"SOV", TOKEN_allianceaction, {51, 70}},
        {"ENG", TOKEN_trade_action, {51, 70}},
    };
    for (const auto& c : cases)
    {
        m_AI = std::make_unique<COrvAI>(Tag("GER"), Index("GER"));
        // The offers hang on the country, not on the AI, so a new AI alone would still find those
        // of the case before.
        Country("GER").ClearIncomingProposals();
        SkipFirstTick();
        Offer(c.m_From, c.m_Type, 0, 5);
        const CScoredOffer proposal(Tag("GER"), Tag("ENG"), TOKEN_allianceaction, 0, 7);
        // 60 is above the fifty needed for posting, so a missing 70 can only come from the
        // crossing offer.
        AsGermany([&] { Minister().Propose(proposal, 60.0f); });
        EXPECT_EQ(Answers(TickInItsHour()), c.m_Answers) << c.m_From << " " << c.m_Type;
        // The place is empty in all three cases, whether the proposal was posted or dropped.
        EXPECT_EQ(Minister().GetBestProposal(), nullptr) << c.m_From << " " << c.m_Type;
    }
}

// The script's own action is copied; a lower score keeps the first; a
// proposal only in the running country's AI outside score mode.
TEST_F(ForeignMinisterTest, ProposalsAreCopiesOfTheBestAndOnlyForTheRunningCountry)
{
    // Not const, unlike the second: its recipient is changed after the call to show that the
    // minister's copy does not follow.
    CScoredOffer first(Tag("GER"), Tag("ENG"), TOKEN_allianceaction, 0, 5);
    const CScoredOffer second(Tag("GER"), Tag("SOV"), TOKEN_allianceaction, 0, 3);
    AsGermany([&] {
        Minister().Propose(first, 5.0f);
        Minister().Propose(second, 3.0f);
    });
    first.SetRecipient(Tag("ITA"));
    ASSERT_NE(Minister().GetBestProposal(), nullptr);
    EXPECT_EQ(Minister().GetBestProposal()->GetRecipient(), Tag("ENG"));
    EXPECT_EQ(Minister().GetBestProposalScore(), 5.0f);
    // 90 would beat the kept 5 by far, so the unchanged score at the end shows that the refused
    // call threw before it touched the kept proposal.
    EXPECT_THROW(AsGermany([&] { Minister().Propose(second, 90.0f); }, CScriptCallContext::MODE_SCORE),
                 std::runtime_error);
    // Called without AsGermany, so no context is in place and no country is running; that throws
    // as well.
    EXPECT_THROW(Minister().ProposeWar(Tag("ENG"), 90.0f), std::runtime_error);
    EXPECT_EQ(Minister().GetBestProposalScore(), 5.0f);
}

// Through the script face: 40.0 is not above 0 + 40, 40.5 is; then a war
// proposal must beat 80.5; after clearing, anything above 40 is taken.
TEST_F(ForeignMinisterTest, AWarProposalMustBeatTheKeptOneByMoreThanForty)
{
    lua_State* state = GetLuaState();
    // The tags become Lua globals, so the chunks below can name the countries directly.
    for (const char* letters : {"ENG", "SOV", "FRA"})
    {
        PushScriptValue(state, Tag(letters));
        lua_setglobal(state, letters);
    }
    PushScriptValue(state, static_cast<CAIAgent*>(&Minister()));
    lua_setglobal(state, "minister");
    // The steps build on one another and must keep their order; target and score are what the
    // minister holds after each. SOV at 70 is higher than the kept 40.5 yet loses, as it does not
    // pass 80.5, while 81 does. Clearing sets the kept score back to 0, so 40.01 is enough again.
    // "---" is the text of an empty tag.
    const struct
    {
        const char* m_Chunk;
        const char* m_Target;
        float m_Score;
    } steps[] = {
        {"minister:ProposeWar(ENG, 40.0)", "---", 0.0f},
        {"minister:ProposeWar(ENG, 30)", "---", 0.0f},
        {"minister:ProposeWar(ENG, 40.5)", "ENG", 40.5f},
        {"minister:ProposeWar(SOV, 70)", "ENG", 40.5f},
        {"minister:ProposeWar(SOV, 81)", "SOV", 81.0f},
        {"minister:ClearWarProposal()", "---", 0.0f},
        {"minister:ProposeWar(FRA, 40.01)", "FRA", 40.01f},
    };
    for (const auto& step : steps)
    {
        AsGermany([&] {
            const CScriptCallScope scope(state);
            PushScriptValue(state, static_cast<CAIAgent*>(&Minister()));
            lua_setglobal(state, "minister");
            // The step and the reading of the target form one chunk, so the target's text is left
            // on top of the stack for the comparison. A failed ASSERT_EQ leaves the lambda only,
            // not the test.
            ASSERT_EQ(luaL_dostring(state, (std::string(step.m_Chunk) +
                                            " return tostring(minister:GetProposedWarTarget())").c_str()),
                      LUA_OK)
                << lua_tostring(state, -1);
            EXPECT_STREQ(lua_tostring(state, -1), step.m_Target) << step.m_Chunk;
            lua_settop(state, 0);
        });
        EXPECT_FLOAT_EQ(Minister().GetProposedWarScore(), step.m_Score) << step.m_Chunk;
    }
}

// Two trade offers that both win their roll: the first is accepted, the
// second waits unanswered; neither pass answers an offer twice.
TEST_F(ForeignMinisterTest, OneTradeIsAcceptedAPassAndNothingIsAnsweredTwice)
{
    // A score of 100 wins whatever is drawn, since a draw's remainder by 100 is at most 99. The
    // result therefore does not hang on the seed.
    Offer("ENG", TOKEN_trade_action, 100, 1);
    Offer("SOV", TOKEN_trade_action, 100, 2);
    Offer("FRA", TOKEN_allianceaction, 100, 3);
    CCommandList posted = AsGermany([this] { Minister().AnswerProposals(); });
    // Offer 2 is missing because offer 1, also a trade, was accepted just before it. The alliance
    // offer behind them is still answered: the limit holds for trades only.
    EXPECT_EQ(Answers(posted), (std::vector<int>{12, 32}));
    EXPECT_EQ(Country("GER").GetIncomingProposals().size(), 3u) << "the answers' commands prune the list";

    // The commands of the first pass were not executed, so all three offers are still in the list.
    // Offers 1 and 3 stay out because the minister remembers having answered them.
    posted = AsGermany([this] { Minister().AnswerProposals(); });
    EXPECT_EQ(Answers(posted), (std::vector<int>{22})) << "the waiting trade is rolled again, alone";
    posted = AsGermany([this] { Minister().AnswerProposals(); });
    EXPECT_TRUE(posted.empty());

    // Once the answers have run, the minister forgets them; a new offer is answered.
    Country("GER").ClearIncomingProposals();
    AdvanceHours(1);
    Offer("ENG", TOKEN_trade_action, 100, 1);
    posted = AsGermany([this] { Minister().AnswerProposals(); });
    EXPECT_EQ(Answers(posted), (std::vector<int>{12}));
    // One, not four: the answers to the three offers that have left the list are no longer
    // counted.
    EXPECT_EQ(Minister().GetAnsweredCount(), 1u);
    // In score mode this call returns without posting, where Propose throws.
    EXPECT_TRUE(AsGermany([this] { Minister().AnswerProposals(); }, CScriptCallContext::MODE_SCORE).empty());
}

// 30 always declines without a draw; 31 accepts on draws whose remainder
// is below 31, read from the running country's stream.
TEST_F(ForeignMinisterTest, OffersAreAnsweredByScoreAndTheCountrysDraw)
{
    for (int seed = 1; seed <= 40; ++seed)
    {
        // The loop puts the same two offers in again for each seed, so the memory of answered
        // offers has to start empty each time.
        m_AI = std::make_unique<COrvAI>(Tag("GER"), Index("GER"));
        Country("GER").ClearIncomingProposals();
        Offer("ENG", TOKEN_allianceaction, 30, 1);
        Offer("SOV", TOKEN_allianceaction, 31, 2);
        m_Random.Seed(seed);
        // Copied after seeding and before the pass, so its next number is the first one the pass
        // will draw. That number belongs to the second offer only because the first, at 30, draws
        // nothing; a draw for it would shift the stream by one.
        CMersenneTwister copy = m_Random;
        // Taken as unsigned before the remainder: a negative draw such as -50 would otherwise give
        // -50, which is below 31, and count as accepted. A remainder of 30 accepts, 31 declines.
        const bool accepts = static_cast<std::uint32_t>(copy.Next()) % 100u < 31u;
        const CCommandList posted = AsGermany([this] { Minister().AnswerProposals(); });
        EXPECT_EQ(Answers(posted), (std::vector<int>{11, accepts ? 22 : 21})) << seed;
    }
}

TEST_F(ForeignMinisterTest, PercOccupiedCountsOwnProvincesHeldByOthers)
{
    // The country's index doubles as the number of a province here. Owning it without losing
    // control gives 0; with the controller changed, one of one is held by another, so 100.
    State().GetProvince(Index("ENG"))->ChangeOwner(Tag("ENG"));
    EXPECT_EQ(CAIForeignMinister::PercOccupied(Tag("ENG")), 0);
    State().GetProvince(Index("ENG"))->ChangeController(Tag("GER"));
    EXPECT_EQ(CAIForeignMinister::PercOccupied(Tag("ENG")), 100);
    EXPECT_EQ(CAIForeignMinister::PercOccupied(CCountryTag()), 0);
    // A country whose list holds none it still owns answers 0.
    State().GetProvince(Index("ITA"))->ChangeOwner(Tag("ITA"));
    State().GetProvince(Index("ITA"))->ChangeController(Tag("GER"));
    EXPECT_EQ(CAIForeignMinister::PercOccupied(Tag("ITA")), 100);
    // With its only province gone, ITA has nothing to take a share of, and the result is 0
    // although GER holds the province.
    State().GetProvince(Index("ITA"))->ChangeOwner(Tag("GER"));
    EXPECT_EQ(CAIForeignMinister::PercOccupied(Tag("ITA")), 0);
}

// The diplomatic decisions whose conditions hold are scored by the script;
// above 0 posts their taking; a failing or non-numeric score is the
// calling script's error.
TEST_F(ForeignMinisterTest, DiplomaticDecisionsAreTakenWhenTheScriptScoresThem)
{
    LoadDecisions("diplomatic_decisions = {\n"
                  "  wanted = { potential = { always = yes } allow = { } effect = { } }\n"
                  "  unwanted = { potential = { always = yes } allow = { } effect = { } }\n"
                  "  impossible = { potential = { always = no } allow = { } effect = { } }\n"
                  "}\n"
                  "political_decisions = { inner = { potential = { always = yes } effect = { } } }\n");
    // The error for a wrong scope would leave nothing posted, so the single command expected below
    // also shows that the script saw GER as the country. "unwanted" scores 0, which is not above
    // 0, and is left alone.
    DefineScripts("function ForeignMinister_EvaluateDecision(m, d, s)\n"
                  "  if tostring(s._Country) ~= 'GER' then error('wrong scope') end\n"
                  "  if tostring(d:GetKey()) == 'wanted' then return 1 end\n"
                  "  return 0\n"
                  "end\n"
                  "function ForeignMinister_Tick(m) m:ExecuteDiploDecisions() end\n");
    SkipFirstTick();
    CCommandList posted = TickInItsHour();
    ASSERT_EQ(CountOf(posted, TOKEN_execute_decision_command), 1);
    for (const auto& command : posted)
        if (const auto* taking = dynamic_cast<const CExecuteDecisionCommand*>(command.get()))
            EXPECT_EQ(taking->GetDecision(), "wanted");

    for (const char* failing : {"function ForeignMinister_EvaluateDecision(m, d, s) return 'yes' end",
                                "function ForeignMinister_EvaluateDecision(m, d, s) error('broken') end"})
    {
        DefineScripts(failing);
        // The script catches the error itself and turns it into a war proposal on GER, which the
        // test can read. Without the pcall the failure would end the script and leave no such
        // sign.
        DefineScripts("function ForeignMinister_Tick(m)\n"
                      "  local ok = pcall(function() m:ExecuteDiploDecisions() end)\n"
                      "  if not ok then m:ProposeWar(m:GetCountryTag(), 99) end\n"
                      "end\n");
        // The sign of the round before has to go. A kept 99 would satisfy the check without a new
        // run, and a new 99 could not replace it, as it would have to beat 139.
        AsGermany([this] { Minister().ClearWarProposal(); });
        posted = TickInItsHour();
        EXPECT_EQ(CountOf(posted, TOKEN_execute_decision_command), 0) << failing;
        EXPECT_EQ(Minister().GetProposedWarTarget(), Tag("GER")) << failing;
    }
}

// Ready targets are declared on in one tick; a target that carries a
// decision is never declared on; GER on FRA falls back to "conquer" when
// its own goal is missing; stale minor targets are cancelled by command.
TEST_F(ForeignMinisterTest, PreparedWarsAreDeclaredWithTheirGoals)
{
    LoadDecisions("diplomatic_decisions = { take_it = { potential = { always = yes } allow = { } effect = { } } }\n");
    CAIStrategy& strategy = Country("GER").GetAIStrategy();
    strategy.PrepareWar(Tag("FRA"), 10.0f);
    // This target carries a decision, so the tick takes it by posting that decision, and SOV is
    // absent from the declarations below.
    strategy.PrepareWarDecision(Tag("SOV"), 10.0f, CDecisionDataBase::GetInstance().FindDecision("take_it"), false);
    strategy.PrepareLimitedWar(Tag("ITA"), 10.0f);
    SkipFirstTick();
    const CCommandList posted = TickInItsHour();
    std::vector<std::string> declared;
    for (const auto& command : posted)
        if (const auto* declaration = dynamic_cast<const CDeclareWarAction*>(ActionOf(*command)))
        {
            // Written as recipient, goal and, when the declaration's value is false, "limited", so
            // one comparison covers the targets, their goals, their order and the kind of war.
            declared.push_back(declaration->GetRecipient().ToString() + " " +
                               declaration->GetWarGoal().GetTypeName() + (declaration->GetValue() ? "" : " limited"));
        }
    EXPECT_EQ(declared, (std::vector<std::string>{"FRA conquer", "ITA conquer limited"}));
    EXPECT_EQ(CountOf(posted, TOKEN_execute_decision_command), 1) << "the decision's target is taken by decision";
}

TEST_F(ForeignMinisterTest, MilitaryAccessWithATargetIsEndedBeforeAnyDeclaration)
{
    CAIStrategy& strategy = Country("GER").GetAIStrategy();
    strategy.PrepareWar(Tag("FRA"), 10.0f);
    // Military access with the target first: the tick only ends the access.
    Status("GER", "FRA").SetMilitaryAccess(true);
    SkipFirstTick();
    CCommandList posted = TickInItsHour();
    EXPECT_EQ(DeclarationIn(posted), nullptr);
    // Cleared by hand, since the posted commands are not executed in this test. The war is still
    // prepared, so the second tick, at the same date, declares it.
    Status("GER", "FRA").SetMilitaryAccess(false);
    posted = TickInItsHour();
    EXPECT_NE(DeclarationIn(posted), nullptr);
}

// The espionage minister: aligning towards a faction's first member, and
// its script only in its own hour, whatever its countdown.
TEST_F(ForeignMinisterTest, TheEspionageMinisterSeesAlignmentAndKeepsItsHour)
{
    auto& spies = *dynamic_cast<CAIEspionageMinister*>(m_AI->GetMinister(COrvAI::MINISTER_ESPIONAGE));
    EXPECT_FALSE(spies.IsAligningToFaction()) << "no faction has members";
    Join("ENG", "allies");
    EXPECT_FALSE(spies.IsAligningToFaction());
    Add<CAlign>("GER", "ENG");
    EXPECT_TRUE(spies.IsAligningToFaction());

    // The script counts its runs in a table made when the scripts load.
    DefineScripts("spied = { runs = 0 }\n"
                  "function IntelligenceMinister_Tick(m) spied.runs = spied.runs + 1 end");
    // Pops both the table and the number, so the Lua stack is as high after the call as before.
    // Raising a field of an existing table makes no new global, which a call from the game would
    // not be allowed to do.
    const auto runs = [] {
        lua_State* state = GetLuaState();
        lua_getglobal(state, "spied");
        lua_getfield(state, -1, "runs");
        const auto count = static_cast<int>(lua_tointeger(state, -1));
        lua_pop(state, 2);
        return count;
    };
    // -1 is no hour of the day, so a script that did not run at all could not pass for one that
    // ran at hour 0.
    int ranHour = -1;
    for (int hour = 0; hour < 24; ++hour)
    {
        SetHour(hour);
        // Set to 1 before each update and found at 1 after it, so a difference between the hours
        // cannot come from the countdown. One run in 24 updates then makes ranHour the only hour
        // in which the script ran.
        spies.SetCountdown(1);
        const int before = runs();
        AsGermany([&] { spies.Update(); });
        if (runs() != before)
            ranHour = hour;
        EXPECT_EQ(spies.GetCountdown(), 1);
    }
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(ranHour, (Index("GER") + CAIEspionageMinister::HOUR_OFFSET) % 24);
}

// A script that keeps state in a new global during a call from the game
// fails; loading scripts may define globals.
TEST_F(ForeignMinisterTest, AScriptMayNotLeaveANewGlobalDuringACallFromTheGame)
{
    // The assignment stands before the proposal, so a target still empty shows that the call
    // stopped there. The last line of the chunk runs while the script loads, and its global is
    // allowed.
    DefineScripts("function ForeignMinister_Tick(m) remembered = 1 m:ProposeWar(m:GetCountryTag(), 99) end\n"
                  "loaded_global = 1\n");
    SkipFirstTick();
    TickInItsHour();
    EXPECT_EQ(Minister().GetProposedWarTarget().GetIndex(), 0) << "the assignment fails the call before its proposal";
    lua_getglobal(GetLuaState(), "remembered");
    EXPECT_TRUE(lua_isnil(GetLuaState(), -1));
    lua_getglobal(GetLuaState(), "loaded_global");
    EXPECT_EQ(lua_tointeger(GetLuaState(), -1), 1);
    lua_settop(GetLuaState(), 0);
}
