// The AI object seen from the scripts, the class functions of CAI, of the game
// state and of the country database, and the road of a script's post: the
// call context, the per-country outboxes and the rules of who may post.

#include "ai/ai_agent.h"
#include "ai/ai_script_context.h"
#include "ai/ai_production_minister.h"
#include "ai/orv_ai.h"
#include "ai/orv_ai_record.h"
#include "ai/script_api.h"
#include "ai/script_binding.h"
#include "ai/script_values.h"
#include "commands/command_registry.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/trade_route.h"
#include "gamestate/human_player.h"
#include "gamestate/pass_outbox.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "rules/directory_settings.h"
#include "rules/goods_keys.h"
#include "source/diplomacy/war_action_fixture.h"
#include "support/local_session.h"
#include "support/test_screen.h"
#include "unitcommands/headquarters_commands.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <lua.hpp>

#include "valkenrathlib/persistence/lua_memory_fill.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace war_action_test;

// Gives a test a Lua state with the script API, two AI objects and one outbox slot. Run executes a
// chunk without an AI context, RunAsGermany does so inside GER's, and Flush collects what the
// chunk posted.
class AIObjectTest : public CWarActionTest
{
protected:
    void SetUp() override
    {
        CWarActionTest::SetUp();
        RegisterCommandPrototypes();
        m_Session = MakeLocalSession();
        // The session goes into the screen before the screen becomes current, so whoever asks the
        // current screen finds a session there.
        m_Shell.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_Shell);
        RegisterScriptApi(m_State.Get());
        for (const char* letters : {"GER", "ENG", "SOV", "FRA", "ITA"})
        {
            // Makes the tags Lua globals, so a chunk can write GER where a tag is wanted.
            PushScriptValue(m_State.Get(), Tag(letters));
            lua_setglobal(m_State.Get(), letters);
        }
        m_GermanAI = std::make_unique<COrvAI>(Tag("GER"), Tag("GER").GetIndex());
        m_EnglishAI = std::make_unique<COrvAI>(Tag("ENG"), Tag("ENG").GetIndex());
        m_Outbox.Reset(1);
    }
    void TearDown() override
    {
        // The sink is global, so it is taken away here even if the test that set it stopped early.
        SetScriptConsoleSink(nullptr);
        // The current screen still refers to the session, so it is withdrawn before the session is
        // released below.
        CTestScreen::SetCurrent(nullptr);
        CWarActionTest::TearDown();
        m_EnglishAI.reset();
        m_GermanAI.reset();
        m_Session.reset();
    }

    // Binds the AI to a global name. The reference holds only within the open call scope, which is
    // why Run calls this again for each chunk.
    void SetAI(const char* name, COrvAI& ai)
    {
        PushScriptReference(m_State.Get(), &ai);
        lua_setglobal(m_State.Get(), name);
    }

    // The chunk's result as text, or "error: " and the message. References
    // are valid within one call from the game, so each chunk is one.
    std::string Run(const std::string& chunk)
    {
        lua_State* state = m_State.Get();
        // As a call from the game would: math.random draws from the running context's stream.
        const CScriptCallScope scope(state, CScriptCallContext::GetCurrentRandom());
        SetAI("ger", *m_GermanAI);
        SetAI("eng", *m_EnglishAI);
        std::string result;
        // A failing chunk leaves its message on top of the stack. It is returned with a fixed
        // prefix, so callers can compare results and errors alike as strings.
        if (luaL_dostring(state, chunk.c_str()) != LUA_OK)
            result = std::string("error: ") + lua_tostring(state, -1);
        else
            result = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
        // Clears the chunk's results and the string luaL_tolstring pushed. The text has already
        // been copied into the result, so losing Lua's own string does no harm.
        lua_settop(state, 0);
        return result;
    }
    // rfind from position 0 can match only at the start, so a result that merely contains "error:
    // " further on does not count.
    bool IsError(const std::string& chunk) { return Run(chunk).rfind("error: ", 0) == 0; }

    // Runs the chunk as GER's AI at work, posting into slot 0.
    std::string RunAsGermany(const std::string& chunk, CScriptCallContext::EMode mode = CScriptCallContext::MODE_AI)
    {
        // The context lives only for this call, so the next plain Run has no running country
        // again.
        CAIScriptContext context(m_GermanAI.get(), Tag("GER").GetIndex(), &m_Random, mode, m_Outbox, 0);
        context.Push();
        return Run(chunk);
    }

    // Takes over the posted commands and opens the single slot anew. References into a command
    // stay good only as long as the returned list is kept.
    CCommandList Flush()
    {
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        return posted;
    }

    static const CTradeAction& TradeOf(const CCommand& command)
    {
        // Neither cast is checked: use this only on commands known to carry a trade action.
        return static_cast<const CTradeAction&>(*static_cast<const CDiplomaticActionCommand&>(command).GetAction());
    }

    CTradeRoute* AddRoute(const char* from, const char* to, int goods, int raw)
    {
        // The first country gives the goods and the second pays 1 money for them. Amounts are raw
        // thousandths, so 2000 means 2 units.
        auto* route = new CTradeRoute(Tag(from), Tag(to));
        route->SetTradedFrom(goods, CFixedPoint::FromRaw(raw));
        route->SetTradedTo(GOODS_MONEY, CFixedPoint::FromRaw(1000));
        return Add<CTradeRoute>(from, to, route);
    }

    COrvAI& German() { return *m_GermanAI; }

    std::unique_ptr<CSession> m_Session;
    CLuaState m_State{script_test::FILLED_STATE_LIMIT};
    std::unique_ptr<COrvAI> m_GermanAI;
    std::unique_ptr<COrvAI> m_EnglishAI;
    CMersenneTwister m_Random;
    CPassOutbox m_Outbox;
};

// A chunk and the text Run should return for it. A null expectation stands for a value known only
// at run time, which the test fills in.
struct SAIScriptCase
{
    const char* m_Chunk;
    const char* m_Expected;
};
} // namespace

TEST_F(AIObjectTest, FastNormalizeByPriorityServesTheLevelsOrder)
{
    // Six wishes become seven shares that add up to 1, followed by an eighth result that is 7 in
    // each row. A wish gets 0.00005 on top and is cut to what is left: in the first row 0.50005
    // and 0.30005 leave 0.1999, which goes to the fourth wish before the third. What no wish takes
    // falls to the seventh share: 1 - 6 × 0.00005 = 0.9997 in the second row.
    struct SNormalizeCase
    {
        const char* m_Call;
        double m_Expected[8];
    } cases[] = {
        {"1, 0.5, 0.3, 0.4, 0.2, 0, 0", {0.50005, 0.30005, 0, 0.1999, 0, 0, 0, 7}},
        {"0, 0, 0, 0, 0, 0, 0", {0.00005, 0.00005, 0.00005, 0.00005, 0.00005, 0.00005, 0.9997, 7}},
        {"0, 0.5, 0.6, 0, 0, 0, 0", {0.39995, 0.60005, 0, 0, 0, 0, 0, 7}},
        {"3, 0.5, 0.6, 0, 0, 0, 0", {0.50005, 0.49995, 0, 0, 0, 0, 0, 7}},
        {"4, 1.5, 0.2, 0.2, 0.2, 0.2, 0.2", {1, 0, 0, 0, 0, 0, 0, 7}},
        {"1, -0.5, 0, 0, 0, 0, 0", {-0.49995, 0.00005, 0.00005, 0.00005, 0.00005, 0.00005, 1.49970, 7}},
    };
    for (const SNormalizeCase& entry : cases)
    {
        // Calls Lua directly, because Run would keep only the last of the eight results.
        lua_State* state = m_State.Get();
        const std::string chunk = std::string("return CAI.FastNormalizeByPriority(") + entry.m_Call + ")";
        ASSERT_EQ(luaL_dostring(state, chunk.c_str()), LUA_OK) << lua_tostring(state, -1);
        ASSERT_EQ(lua_gettop(state), 8) << entry.m_Call;
        // The tolerance is far smaller than the 0.00005 added to each wish, so leaving that out
        // would fail the row.
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(lua_tonumber(state, i + 1), entry.m_Expected[i], 2e-6) << entry.m_Call << " result " << i;
        lua_settop(state, 0);
    }
    // Priorities 5 and -1 lie outside the accepted range, the third call lacks its last wish, and
    // 7 and -1 name no automation area. Each must raise an error instead of being read as
    // something else.
    for (const char* chunk : {"return CAI.FastNormalizeByPriority(5, 0, 0, 0, 0, 0, 0)",
                              "return CAI.FastNormalizeByPriority(-1, 0, 0, 0, 0, 0, 0)",
                              "return CAI.FastNormalizeByPriority(1, 0, 0, 0, 0, 0)",
                              "return CAI.IsAIControlledForPlayer(7)", "return CAI.IsAIControlledForPlayer(-1)"})
        EXPECT_TRUE(IsError(chunk)) << chunk;
}

TEST_F(AIObjectTest, ModFoldersAndThePlayersAutomation)
{
    // Packs two constants into one number: 0 + 10 × 4 = 40.
    EXPECT_EQ(Run("return CAI._DIPLOMACY_ + 10 * CAI._INTELLIGENCE_"), "40");
    auto settings = std::make_unique<CDirectorySettings>();
    settings->SetModFolderName("test_mod");
    // One folder is replaced and the other extended; both count as present in the mod below.
    Read(*settings, "replace = common\nextend = script\n", CStream::TYPE_TEXT);
    settings->PostRead();
    CDirectorySettings::SetInstance(std::move(settings));
    EXPECT_EQ(Run("return tostring(CAI.HasUserExtension()) .. ' ' .. tostring(CAI.HasCommonExtension())"),
              "true true");
    EXPECT_EQ(Run("return CAI.GetModDirectory() .. '|' .. CAI.GetCommonModDirectory()"),
              "mod/test_mod/script|mod/test_mod/common");
    // Without directory settings there is no user extension, and the directory adds nothing to the
    // "false" it is joined to.
    CDirectorySettings::SetInstance(nullptr);
    EXPECT_EQ(Run("return tostring(CAI.HasUserExtension()) .. CAI.GetModDirectory()"), "false");

    // No local player yet: every area is the human's.
    EXPECT_EQ(Run("return CAI.IsAIControlledForPlayer(CAI._TECHNOLOGY_)"), "false");
    // The player carries this session's machine id, which is what makes him the local one.
    CHumanPlayer local("Ben", m_Session->GetMachineId(), false);
    local.SetCountry(Tag("ENG"));
    // Automation is set for each area by itself: technology goes to the AI while politics stays
    // with the human, as the two checks below show.
    local.SetAutomation(COrvAI::AUTOMATION_TECHNOLOGY, 1);
    State().AddHumanPlayer(local);
    EXPECT_EQ(Run("return CAI.IsAIControlledForPlayer(CAI._TECHNOLOGY_)"), "true");
    EXPECT_EQ(Run("return CAI.IsAIControlledForPlayer(CAI._POLITICS_)"), "false");
}

TEST_F(AIObjectTest, GameStateFunctionsReadTheGame)
{
    // Sets the local tag as well as ENG's controller, so that GetPlayer and IsPlayer both have a
    // local human to find.
    State().SetLocalTag(Tag("ENG"));
    State().SetController(Tag("ENG").GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    const int countries = static_cast<int>(State().GetCountries().size());
    const SAIScriptCase cases[] = {
        {"local n, first = 0, nil for c in CCurrentGameState.GetCountries() do n = n + 1 first = first or c end "
         "return tostring(first:GetCountryTag():IsValid()) .. ' ' .. n",
         nullptr},
        {"return CCurrentGameState.GetInstance() ~= nil", "true"},
        {"return tostring(CCurrentGameState.GetPlayer())", "ENG"},
        {"return CCurrentGameState.IsPlayer(ENG)", "true"},
        {"return CCurrentGameState.IsPlayer(GER)", "false"},
        {"return CCurrentGameState.IsGlobalFlagSet(CString('never'))", "false"},
        {"return CCurrentGameState.GetProvince(-5)", "nil"},
        {"return CCurrentGameState.GetProvince(100000)", "nil"},
        {"return CCurrentGameState.GetFaction('no such'):IsValid()", "false"},
        // Tags: case does not count, only three letters do, and fewer find none.
        {"return CCountryDataBase.GetTag('ger'):GetIndex() == GER:GetIndex()", "true"},
        {"return CCountryDataBase.GetTag('GERMANY') == GER", "true"},
        {"local t = CCountryDataBase.GetTag('XYZ') return tostring(t) .. t:GetIndex()", "---0"},
        {"local t = CCountryDataBase.GetTag('GE') return tostring(t) .. t:GetIndex()", "---0"},
        {"return tostring(CCountryDataBase.GetTag('ger'))", "GER"},
    };
    for (const SAIScriptCase& entry : cases)
    {
        // Fills in the null expectation of the first row: "false", because the first country
        // listed has no valid tag, then the number of countries, which the loop in the chunk has
        // to match.
        const std::string expected =
            entry.m_Expected != nullptr ? entry.m_Expected : "false " + std::to_string(countries);
        EXPECT_EQ(Run(entry.m_Chunk), expected) << entry.m_Chunk;
    }
    State().GetGlobalFlags().SetFlag("on");
    EXPECT_EQ(Run("return CCurrentGameState.IsGlobalFlagSet(CString('on'))"), "true");
    EXPECT_TRUE(IsError("return CCurrentGameState.IsGlobalFlagSet('on')")) << "a Lua string is no CString";
}

// Without a context the draws come from the state's own generator; in one
// they come from the context's stream, which math.random shares.
TEST_F(AIObjectTest, DrawsComeFromTheRunningCountrysStream)
{
    m_Random.Seed(11);
    // A second generator with the same seed foretells what the context's stream will hand out.
    CMersenneTwister expected;
    expected.Seed(11);
    const std::int32_t first = expected.Next();
    const std::int32_t second = expected.Next();
    EXPECT_EQ(RunAsGermany("return CCurrentGameState.GetAIRand()"), std::to_string(first));
    // math.random gives the draw as a fraction of 2^31, so multiplying by 2147483648 restores the
    // integer. It must be the second draw, since GetAIRand took the first from the same stream.
    EXPECT_EQ(RunAsGermany("return math.random() * 2147483648"), std::to_string(second));
    // A draw outside a context must leave this stream where it is, or GER's later draws would
    // shift with unrelated script calls.
    const std::int32_t index = m_Random.GetIndex();
    Run("return CCurrentGameState.GetAIRand()");
    EXPECT_EQ(m_Random.GetIndex(), index);
}

TEST_F(AIObjectTest, PostsAreCopiesInTheRunningCountrysOutbox)
{
    // Posts one action, changes it, and posts it again. If the outbox kept a reference, the first
    // command would show the later amount too.
    EXPECT_EQ(RunAsGermany("local a = CTradeAction(GER, ENG) ger:PostAction(a) "
                           "a:SetTrading(CFixedPoint(5), CGoodsPool._METAL_) ger:PostAction(a) return 1"),
              "1");
    const CCommandList posted = Flush();
    ASSERT_EQ(posted.size(), 2u);
    // The first copy still holds 0 metal; the second holds 5, which is 5000 in raw form.
    EXPECT_EQ(TradeOf(*posted[0]).GetTrading(GOODS_METAL, Tag("ENG")).GetRaw(), 0);
    EXPECT_EQ(TradeOf(*posted[1]).GetTrading(GOODS_METAL, Tag("ENG")).GetRaw(), 5000);
    EXPECT_NE(posted[0].get(), posted[1].get());

    // Each chunk runs as GER in AI mode, so what refuses it is the argument or the AI object, not
    // a lack of the right to post.
    const char* const refused[] = {
        "ger:PostAction(CTradeAction(ENG, GER))",  // another country's action
        "eng:PostAction(CTradeAction(ENG, GER))",  // another country's AI object
        "ger:PostAction(nil)",
        "ger:Post(nil)",
        "CCurrentGameState.Post(nil)",
        "eng:RequestSubUnit(CSubUnitDataBase.GetSubUnitByIndex(0), 1, 1)",
        "eng:GetReqProdQueue()",
        "eng:EvaluateCancelTrades(5, CGoodsPool._METAL_)",
        "eng:MoveUnit(nil, 1, 0, false, false, nil)",
    };
    for (const char* chunk : refused)
        EXPECT_TRUE(RunAsGermany(chunk).rfind("error: ", 0) == 0) << chunk;
    // Both chunks are proper ones for GER at work. They fail here only through the mode or the
    // missing context.
    for (const char* chunk : {"ger:PostAction(CTradeAction(GER, ENG))", "ger:GetReqProdQueue()"})
    {
        EXPECT_TRUE(RunAsGermany(chunk, CScriptCallContext::MODE_SCORE).rfind("error: ", 0) == 0) << chunk;
        EXPECT_TRUE(IsError(chunk)) << "without a context: " << chunk;
    }
    // The refused calls must not leave a half-finished post behind either.
    EXPECT_TRUE(Flush().empty());
}

// Eight countries post on four threads, each in its own context; after the
// pass the commands come out in country order and take their identities in
// that order, the same at one thread as at four.
TEST_F(AIObjectTest, OutboxesFlushInCountryOrderAtAnyThreadCount)
{
    constexpr int countries = 8;
    // Runs the whole pass with the given number of threads and returns, for each flushed command,
    // its country and the identity it was given.
    const auto pass = [&](int threads) {
        CPassOutbox outbox;
        outbox.Reset(countries);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                // Thread t takes every threads-th slot, going downwards: of four threads the first
                // does 7 and 3. Posting thus starts from the last country, and ascending order can
                // come only from Flush.
                for (int slot = countries - 1 - t; slot >= 0; slot -= threads)
                {
                    const CCountryTag tag("T" + std::to_string(slot), slot + 1);
                    CMersenneTwister random;
                    // The AI is null: for these posts the country index and the slot are enough.
                    CAIScriptContext context(nullptr, tag.GetIndex(), &random, CScriptCallContext::MODE_AI, outbox,
                                             static_cast<std::size_t>(slot));
                    context.Push();
                    const CCreateNewHQCommand command(tag, 1, 1);
                    // The same object is posted twice, which gives two commands with an identity
                    // each.
                    PostScriptCommand(&command);
                    PostScriptCommand(&command);
                }
            });
        // The outbox is flushed only after all the threads have ended, so no slot is read while it
        // is still being written.
        for (std::thread& worker : workers)
            worker.join();
        CCommandList posted;
        outbox.Flush(posted);
        std::vector<std::pair<int, std::uint32_t>> order;
        for (const auto& command : posted)
        {
            const auto& hq = static_cast<const CCreateNewHQCommand&>(*command);
            order.emplace_back(hq.GetControllingCountry(), hq.GetIdentity().GetId());
        }
        return order;
    };
    const auto single = pass(1);
    const auto four = pass(4);
    ASSERT_EQ(single.size(), 2u * countries);
    ASSERT_EQ(four.size(), single.size());
    for (std::size_t i = 0; i < single.size(); ++i)
    {
        // Two commands a country: entries 0 and 1 belong to country 1, entries 14 and 15 to
        // country 8.
        EXPECT_EQ(single[i].first, static_cast<int>(i / 2) + 1);
        EXPECT_EQ(four[i].first, single[i].first);
        // The two passes draw identities one after the other, so the absolute numbers differ. What
        // must agree is the distance of each from the first of its own pass.
        EXPECT_EQ(four[i].second - four[0].second, single[i].second - single[0].second) << i;
        // Each command sets aside a whole block of RESERVED_IDS identities, so neighbours lie a
        // block apart, not one apart.
        if (i > 0)
            EXPECT_EQ(single[i].second - single[i - 1].second, CCreateNewHQCommand::RESERVED_IDS);
    }
}

TEST_F(AIObjectTest, AgentsShowScriptsTheirTickTestAndCountry)
{
    CAIAgent agent(Tag("ENG"));
    lua_State* state = m_State.Get();
    // The same agent is asked first idle and then activated; only WantTicks may change.
    for (const bool active : {false, true})
    {
        if (active)
            agent.Activate();
        // A new scope for each round, so the reference to the agent has to be pushed again.
        const CScriptCallScope scope(state);
        PushScriptReference(state, &agent);
        lua_setglobal(state, "agent");
        ASSERT_EQ(luaL_dostring(state, "return agent:WantTicks(), agent:GetCountryTag() == ENG, "
                                       "agent:GetCountry() ~= nil"),
                  LUA_OK)
            << lua_tostring(state, -1);
        // The three results lie on the stack in the order returned: -3 is WantTicks, -2 the tag
        // comparison, -1 the country.
        EXPECT_EQ(lua_toboolean(state, -3) != 0, active);
        EXPECT_TRUE(lua_toboolean(state, -2));
        EXPECT_TRUE(lua_toboolean(state, -1));
        lua_settop(state, 0);
    }
}

TEST_F(AIObjectTest, RequestsQueueAscendingNewBeforeOlderEquals)
{
    CSubUnitDefinition types[3];
    // The last two arguments come back as priority and sequence; the sequence only serves to tell
    // the two requests of priority 5 apart.
    German().RequestSubUnit(types[0], 5, 1);
    German().RequestSubUnit(types[1], 3, 2);
    German().RequestSubUnit(types[2], 5, 3);
    std::vector<std::pair<int, int>> order;
    for (const CSubUnitConstructionEntry& entry : German().GetRequestedSubUnits())
        order.emplace_back(entry.GetPriority(), entry.GetSequence());
    // Priority 3 comes before both fives, and of those the later request, sequence 3, stands
    // before sequence 1.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{3, 2}, {5, 3}, {5, 1}}));
    // The queue holds all three requests, yet it does not count as filled: requesting alone does
    // not set that mark.
    EXPECT_EQ(RunAsGermany("return ger:GetReqProdQueue():GetSize() .. ' ' .. tostring(ger:HasFilledProdQueue())"),
              "3 false");
}

// What a saved game keeps of an AI comes back in a new one, in both save
// forms: its marks, its identity counter and each minister's hours, so that
// a loaded game's AI goes on where the saving one stood and writes the same
// record again.
TEST_F(AIObjectTest, TheSavedRecordBringsTheAIsMarksAndMinistersHoursBack)
{
    // Each minister gets a different countdown, so hours restored to the wrong minister would
    // show.
    for (int slot = 0; slot < COrvAI::MINISTER_COUNT; ++slot)
        German().GetMinister(static_cast<COrvAI::EMinister>(slot))->SetCountdown(slot + 3);
    // Moves the identity counter on before the record is written, so that it is not in its
    // starting state.
    German().NewAgentId();
    COrvAIRecord saved;
    German().WriteRecord(saved);
    ASSERT_EQ(saved.m_Ministers.size(), static_cast<std::size_t>(COrvAI::MINISTER_COUNT));
    EXPECT_FALSE(saved.m_FirstFullTickDone);
    EXPECT_TRUE(saved.m_HeadquartersAttachmentPending);
    // Both marks are turned against the values just checked. A restore that skipped them would
    // leave a new AI's own values and fail.
    saved.m_FirstFullTickDone = true;
    saved.m_HeadquartersAttachmentPending = false;
    saved.m_AlliedObjectives = {4, 2};
    // Desperation is kept in thousandths: 1250 comes back as 1.25.
    saved.m_Ministers[COrvAI::MINISTER_PRODUCTION].m_Desperation = 1250;
    // The identity the saving AI hands out next.
    const CID next = German().NewAgentId();
    // Both forms go through the same steps: write, read, restore into a new AI, then write that AI
    // again.
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written =
            script_test::WriteToMemory(mode, [&saved](CWriter& writer) { saved.WriteMembers(writer); });
        COrvAIRecord read;
        const std::unique_ptr<CReader> reader = script_test::MakeReader(written, mode);
        read.Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode;
        EXPECT_EQ(read.m_Tag, Tag("GER")) << mode;

        COrvAI loaded(Tag("GER"), Tag("GER").GetIndex());
        EXPECT_FALSE(loaded.IsRestored());
        loaded.Restore(read);
        // As a loaded game's start puts the event lists in the saved order.
        COrvAI::RestoreSubscriptionOrder({{&loaded, &read}});
        EXPECT_TRUE(loaded.IsRestored());
        EXPECT_TRUE(loaded.IsFirstFullTickDone()) << mode;
        EXPECT_FALSE(loaded.IsHeadquartersAttachmentPending()) << mode;
        EXPECT_EQ(loaded.GetAlliedObjectiveProvinces().GetSize(), 2) << mode;
        for (int slot = 0; slot < COrvAI::MINISTER_COUNT; ++slot)
            EXPECT_EQ(loaded.GetMinister(static_cast<COrvAI::EMinister>(slot))->GetCountdown(), slot + 3) << slot;
        const auto* production =
            static_cast<const CAIProductionMinister*>(loaded.GetMinister(COrvAI::MINISTER_PRODUCTION));
        EXPECT_FLOAT_EQ(production->GetDesperation(), 1.25f) << mode;

        // The restored AI writes its own record, which must match the first text character for
        // character. This also covers members that have no check of their own above.
        COrvAIRecord again;
        loaded.WriteRecord(again);
        EXPECT_EQ(script_test::WriteToMemory(mode, [&again](CWriter& writer) { again.WriteMembers(writer); }),
                  written)
            << mode;
        // The next agent takes the identity after the saving AI's last.
        EXPECT_EQ(loaded.NewAgentId(), next) << mode;
    }
}

// What the AI's own hour of the day leaves for the next hours comes back in
// both save forms: the enemy bases with their scores to the bit, the scored
// areas, the sub-unit counts and the production requests, and the research
// minister's weights and pending stops. Entries a loaded
// game cannot place (a province or sub-unit type it lacks, a cut-off entry,
// counts for another set of types) are dropped, never taken up wrong.
TEST_F(AIObjectTest, TheSavedRecordKeepsWhatTheDaysOwnHourLeft)
{
    // Starts from a real record, so the ministers are already in place when their members are set
    // below.
    COrvAIRecord saved;
    German().WriteRecord(saved);
    // Scores are stored as the bits of the float. 0.1 has no exact binary form, so printing it as
    // a decimal could bring back a neighbouring value.
    saved.m_EnemyBases = {{1, std::bit_cast<std::uint32_t>(0.1f)}, {2, std::bit_cast<std::uint32_t>(-3.75f)}};
    saved.m_ScoredAreas = {{1, 40, 7}};
    saved.m_DeployedCounts = {3, 1};
    saved.m_ProductionCounts = {0, 2};
    saved.m_TheatreNeedCounts = {5};
    saved.m_ProdQueueFilled = true;
    saved.m_RequestedSubUnits = {{0, 5, 9}, {1, 3, 11}};
    // A reference into the record: what is set through it is saved with the rest.
    CAIMinisterState& research = saved.m_Ministers.at(COrvAI::MINISTER_TECHNOLOGY);
    research.m_TechnologyWeightBits = {static_cast<int>(std::bit_cast<std::uint32_t>(0.3f)), 0};
    research.m_FolderWeightBits = {static_cast<int>(std::bit_cast<std::uint32_t>(1.0f))};
    research.m_PendingStops = {4, 1};
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written =
            script_test::WriteToMemory(mode, [&saved](CWriter& writer) { saved.WriteMembers(writer); });
        COrvAIRecord read;
        const std::unique_ptr<CReader> reader = script_test::MakeReader(written, mode);
        read.Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode;
        ASSERT_EQ(read.m_EnemyBases.size(), 2u) << mode;
        EXPECT_EQ(read.m_EnemyBases[1].m_ScoreBits, saved.m_EnemyBases[1].m_ScoreBits) << mode;
        ASSERT_EQ(read.m_ScoredAreas.size(), 1u) << mode;
        EXPECT_EQ(read.m_ScoredAreas[0].m_Distance, 7) << mode;
        EXPECT_EQ(read.m_DeployedCounts, saved.m_DeployedCounts) << mode;
        EXPECT_EQ(read.m_TheatreNeedCounts, saved.m_TheatreNeedCounts) << mode;
        EXPECT_TRUE(read.m_ProdQueueFilled) << mode;
        ASSERT_EQ(read.m_RequestedSubUnits.size(), 2u) << mode;
        EXPECT_EQ(read.m_RequestedSubUnits[1].m_Sequence, 11) << mode;
        const CAIMinisterState& readResearch = read.m_Ministers.at(COrvAI::MINISTER_TECHNOLOGY);
        EXPECT_EQ(readResearch.m_TechnologyWeightBits, research.m_TechnologyWeightBits) << mode;
        EXPECT_EQ(readResearch.m_FolderWeightBits, research.m_FolderWeightBits) << mode;
        EXPECT_EQ(readResearch.m_PendingStops, research.m_PendingStops) << mode;
    }

    // No province has the number 100000. The entry sits in the record like any other and must be
    // dropped on restoring, leaving the two good ones in their order.
    saved.m_EnemyBases.push_back({100000, 0});
    COrvAI loaded(Tag("GER"), Tag("GER").GetIndex());
    loaded.Restore(saved);
    ASSERT_EQ(loaded.GetEnemyBases().size(), 2u);
    EXPECT_EQ(loaded.GetEnemyBases()[0].m_Province, 1);
    // Compares bits, not values, because a score that is only nearly the same would be a different
    // one for the AI.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded.GetEnemyBases()[0].m_Score), saved.m_EnemyBases[0].m_ScoreBits);
    EXPECT_EQ(loaded.GetEnemyBases()[1].m_Score, -3.75f);
    EXPECT_TRUE(loaded.HasFilledProdQueue());
    // This game's own sub-unit types decide what counts and requests fit.
    const CSubUnitDataBase* types = CSubUnitDataBase::Peek();
    // There may be no sub-unit database at all, which counts as zero types.
    const int typeCount = types != nullptr ? types->GetTypeCount() : 0;
    EXPECT_EQ(static_cast<int>(loaded.GetDeployedSubUnitCounts().size()), typeCount);
    // The two requests name types 0 and 1, so a game with one type keeps one request and a game
    // with none keeps none.
    EXPECT_EQ(loaded.GetRequestedSubUnits().GetSize(), std::min(typeCount, 2));

    // Three kinds of damage: the bases hold one whole pair and a lone 2, the area has two of its
    // three numbers, and the request is complete but names type -1.
    const std::string cut = "enemy_bases = { 1 5 2 } scored_areas = { 1 40 } requested_subunits = { -1 2 3 }";
    COrvAIRecord damaged;
    const std::unique_ptr<CReader> reader = script_test::MakeReader(cut, CStream::TYPE_TEXT);
    damaged.Read(*reader);
    // Reading keeps the pair 1 5 and drops the stray 2. The area, cut short, is dropped entirely.
    EXPECT_EQ(damaged.m_EnemyBases.size(), 1u);
    EXPECT_TRUE(damaged.m_ScoredAreas.empty());
    COrvAI fromDamaged(Tag("GER"), Tag("GER").GetIndex());
    fromDamaged.Restore(damaged);
    // The request for type -1 is turned down when the record is restored, whatever types this game
    // has.
    EXPECT_EQ(fromDamaged.GetRequestedSubUnits().GetSize(), 0);
    EXPECT_FALSE(fromDamaged.HasFilledProdQueue());
}

TEST_F(AIObjectTest, SpamPenaltyAndStaleRoutesCountTheirTime)
{
    // The penalty applies only towards countries led by a human; ENG gets a remote one, and SOV
    // stays without.
    State().SetController(Tag("ENG").GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
    Status("GER", "ENG").SetLastSendDiplomat(State().GetDate());
    Status("GER", "SOV").SetLastSendDiplomat(State().GetDate());
    EXPECT_EQ(German().GetSpamPenalty(Tag("ENG")), 240.0f);
    EXPECT_EQ(German().GetSpamPenalty(Tag("SOV")), 0.0f) << "no human leads SOV";
    AdvanceHours(10 * 24);
    // The penalty falls by 10 a day: 240 at first, 140 after ten days, and 0 after 24.
    EXPECT_EQ(German().GetSpamPenalty(Tag("ENG")), 140.0f);
    AdvanceHours(14 * 24);
    EXPECT_EQ(German().GetSpamPenalty(Tag("ENG")), 0.0f);

    CTradeRoute route(Tag("GER"), Tag("ENG"));
    // A route that is still active is never stale, whatever its age.
    EXPECT_FALSE(COrvAI::HasTradeGoneStale(route));
    route.SetInactive(true);
    // The limit has to be passed, not just reached: after 336 hours of inactivity the route still
    // stands, and one hour more makes it stale.
    AdvanceHours(COrvAI::TRADE_STALE_HOURS);
    EXPECT_FALSE(COrvAI::HasTradeGoneStale(route)) << "not at 336 hours";
    AdvanceHours(1);
    EXPECT_TRUE(COrvAI::HasTradeGoneStale(route));
}

TEST_F(AIObjectTest, EvaluateCancelTradesCancelsUntilTheAmountIsFreed)
{
    // GER gives away 2, 2 and 4 metal, 8 in all, which is the most that cancelling can free.
    AddRoute("GER", "ENG", GOODS_METAL, 2000);
    AddRoute("GER", "SOV", GOODS_METAL, 2000);
    AddRoute("GER", "FRA", GOODS_METAL, 4000);
    EXPECT_EQ(RunAsGermany("return ger:EvaluateCancelTrades(0, CGoodsPool._METAL_)"), "0");
    EXPECT_TRUE(Flush().empty());
    // The function returns the amount it could not free. For 5 it needs all three routes: 2 + 2
    // leaves 1 short, and FRA's 4 covers that.
    EXPECT_EQ(RunAsGermany("return ger:EvaluateCancelTrades(5, CGoodsPool._METAL_)"), "0");
    CCommandList posted = Flush();
    ASSERT_EQ(posted.size(), 3u);
    for (const auto& command : posted)
        EXPECT_FALSE(TradeOf(*command).GetValue()) << "a cancellation";
    EXPECT_EQ(TradeOf(*posted[2]).GetRecipient(), Tag("FRA")) << "the only candidate goes last";
    // Posting has not carried out the cancellations, so the routes still stand and all three are
    // posted again: 10 - 8 = 2 remain. No route gives fuel, so there the full 10 is returned.
    EXPECT_EQ(RunAsGermany("return ger:EvaluateCancelTrades(10, CGoodsPool._METAL_)"), "2");
    EXPECT_EQ(Flush().size(), 3u);
    EXPECT_EQ(RunAsGermany("return ger:EvaluateCancelTrades(10, CGoodsPool._FUEL_)"), "10");
    EXPECT_TRUE(IsError("return ger:EvaluateCancelTrades(10, 7)"));
}

// ENG bought GER's metal, so GER is the route's second side: its
// cancellation, in GER's name, runs on every machine and ends the route.
TEST_F(AIObjectTest, ACancellationOfARouteOnWhichTheAISellsRuns)
{
    auto* route = new CTradeRoute(Tag("ENG"), Tag("GER"));
    // ENG as first side gives 6 money and gets 3 metal, so GER's metal stands on the "to" side of
    // the route and must be found there.
    route->SetTradedFrom(GOODS_MONEY, CFixedPoint::FromRaw(6000));
    route->SetTradedTo(GOODS_METAL, CFixedPoint::FromRaw(3000));
    Add<CTradeRoute>("ENG", "GER", route);
    EXPECT_EQ(RunAsGermany("return ger:EvaluateCancelTrades(3, CGoodsPool._METAL_)"), "0");
    const CCommandList posted = Flush();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(TradeOf(*posted[0]).GetActor(), Tag("GER"));
    // The command has to pass IsValid as if sent by the host before it is carried out.
    posted[0]->SetSender(CCommand::HOST_MACHINE_ID);
    ASSERT_TRUE(posted[0]->IsValid());
    posted[0]->Execute();
    // The route hangs on the relation in both directions, so ending it must clear both lists.
    EXPECT_EQ(Status("GER", "ENG").GetTradeRoutes().GetSize(), 0);
    EXPECT_EQ(Status("ENG", "GER").GetTradeRoutes().GetSize(), 0);
}

TEST_F(AIObjectTest, QuestionsAboutCountriesAndFactions)
{
    EXPECT_EQ(RunAsGermany("return ger:CanDeclareWar(GER, ITA)"), "true");
    // The fixture's ITA owns a single province. Without it ITA owns nothing, and GER can no longer
    // declare war on it.
    CProvince* province = Country("ITA").GetOwnedProvinces().GetHead()->GetValue();
    Country("ITA").RemoveOwnedProvince(province);
    EXPECT_EQ(RunAsGermany("return ger:CanDeclareWar(GER, ITA)"), "false");
    // Two counts joined into one text: 0 for ITA and 1 for GER.
    EXPECT_EQ(RunAsGermany("return ger:GetNumberOfOwnedProvinces(ITA) .. ger:GetNumberOfOwnedProvinces(GER)"),
              "01");
    EXPECT_TRUE(IsError("return ger:GetNumberOfOwnedProvinces(CNullTag())"));
    EXPECT_TRUE(IsError("return ger:GetRelation(GER, CNullTag())"));
    EXPECT_EQ(Run("return ger:GetRelation(GER, ENG) ~= nil"), "true");

    // With a joining distance of 0, the normalized distance comes out at -0.001, which the next
    // check reads.
    CDefines::GetInstance().GetGroup(CDefines::GROUP_ALIGNMENT)[static_cast<std::size_t>(
        EAlignmentDefine::FACTION_JOIN_DIST)] = 0;
    // The second pair of brackets steps the iterator once and gives the first faction. Multiplying
    // by 1000, adding 0.5 and rounding down gives the nearest thousandth, so -0.001 reads as -1
    // despite float noise.
    EXPECT_EQ(Run("return math.floor(ger:GetNormalizedAlignmentDistance(GER:GetCountry(), "
                  "CCurrentGameState.GetFactions()()):Get() * 1000 + 0.5)"),
              "-1");
    EXPECT_EQ(COrvAI::GetCountryAlignmentDistance(Country("GER"), Country("GER")).GetRaw(), 0);
    // With every faction at distance -0.001, a second valid faction is always close.
    int validFactions = 0;
    // How many factions are valid depends on the fixture, so the check below runs only if there is
    // a rival to be close to.
    for (const CFaction* faction : State().GetFactions())
        validFactions += faction->IsValid() ? 1 : 0;
    if (validFactions >= 2)
        EXPECT_FALSE(COrvAI::CalculateFriendOfFaction(Country("GER"), *State().GetFactions().front()));
}

TEST_F(AIObjectTest, ConsoleLinesWaitForTheMainThread)
{
    // Without a sink the call must still succeed. The chunk ends in "return 1" so that a failure
    // would show up as an error text.
    EXPECT_EQ(RunAsGermany("ger:PrintConsole('no console') return 1"), "1");
    // Gets rid of the line before a sink is set; otherwise it could turn up among the lines
    // collected below.
    Flush();
    // Static, so that the lambda can reach it without a capture. It is therefore cleared first, in
    // case the test runs more than once in a process.
    static std::vector<std::string> shown;
    shown.clear();
    SetScriptConsoleSink([](const std::string& line) { shown.push_back(line); });
    EXPECT_EQ(RunAsGermany("ger:PrintConsole('hello') return 1"), "1");
    EXPECT_TRUE(shown.empty()) << "the line waits in the outbox";
    // Flush hands waiting console lines to the sink along with the posted commands.
    Flush();
    EXPECT_EQ(shown, std::vector<std::string>{"hello"});
}

// A form A hook gets the scored country's AI object in score mode: it reads,
// and a post fails the hook, which then scores 0.
TEST_F(AIObjectTest, ScoreHooksGetTheirAIObjectAndPostNothing)
{
    // The hook gets the AI object held by the game state, not the fixture's m_EnglishAI, so the
    // state needs one for ENG.
    State().AITakeOver(Tag("ENG"), Tag("ENG").GetIndex());
    ASSERT_NE(State().FindAI(Tag("ENG").GetIndex()), nullptr);
    // The hooks run in the shared Lua state, not in m_State. The initialiser is set before
    // GetLuaState, so that the script API is there when the functions are loaded.
    SetLuaStateInitialiser(RegisterScriptApi);
    ASSERT_EQ(luaL_dostring(GetLuaState(),
                            "function DiploScore_Reads(ai, actor, recipient, third)\n"
                            "  if ai:GetCountry():GetCountryTag() == recipient and tostring(actor) == 'GER' then return 55 end\n"
                            "  return 1\n"
                            "end\n"
                            "function DiploScore_Posts(ai, actor, recipient, third)\n"
                            "  ai:PostAction(CTradeAction(recipient, actor))\n"
                            "  return 77\n"
                            "end\n"),
              LUA_OK);
    // 55 comes back only if the AI belongs to the recipient and the actor is GER; a mix-up of the
    // two would give 1.
    EXPECT_EQ(CallDiploScore("DiploScore_Reads", Tag("GER"), Tag("ENG"), Tag("ENG")), 55);
    // The post raises an error before "return 77" is reached, and the failed hook counts as 0.
    EXPECT_EQ(CallDiploScore("DiploScore_Posts", Tag("GER"), Tag("ENG"), Tag("ENG")), 0);
    EXPECT_TRUE(Flush().empty());
    // Drops the shared state along with the two functions, then its initialiser, so that later
    // tests start without them.
    ReleaseLuaState();
    SetLuaStateInitialiser(nullptr);
}

// Before any game, the game state's functions find nothing and make nothing.
TEST(AIObjectWithoutGameTest, GameStateFunctionsMakeNoGame)
{
    // A plain test without the fixture, which would set up a game of its own.
    CCurrentGameState::SetInstance(nullptr);
    CLuaState state;
    RegisterScriptApi(state.Get());
    // Stands in for a call from the game, as Run does for the other tests.
    const CScriptCallScope scope(state.Get());
    ASSERT_EQ(luaL_dostring(state.Get(),
                            "local n = 0 for c in CCurrentGameState.GetCountries() do n = n + 1 end\n"
                            "for f in CCurrentGameState.GetFactions() do n = n + 1 end\n"
                            "return tostring(CCurrentGameState.GetInstance()) .. ' ' .. n .. ' ' ..\n"
                            "  tostring(CCurrentGameState.GetPlayer()) .. ' ' ..\n"
                            "  tostring(CCurrentGameState.GetFaction('x'):IsValid()) .. ' ' ..\n"
                            "  tostring(CCurrentGameState.GetProvince(1)) .. ' ' ..\n"
                            "  tostring(CCurrentGameState.IsPlayer(CNullTag()))"),
              LUA_OK)
        << lua_tostring(state.Get(), -1);
    // In order: no instance, neither loop ran, the null tag for the player, an invalid faction, no
    // province, and a null tag that is not the player's.
    EXPECT_STREQ(lua_tostring(state.Get(), -1), "nil 0 --- false nil false");
    // None of the calls above may have created a game state on the way.
    EXPECT_EQ(CCurrentGameState::Peek(), nullptr);
}
