// The sample AI scripts on the tiny world at peace, every country run by the computer:
// days of the game's hours and AI passes in which no call of the game's into
// the scripts writes a global and none fails.

#include "ai/script_api.h"
#include "application/orv_idler.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "gamestate/new_game.h"
#include "local_session_world_fixture.h"
#include "net/session.h"
#include "persistence/country_tag.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "rules/defines.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<std::string>* g_GlobalsWritten = nullptr;

// The globals table's __newindex while the game runs: notes the name, then
// sets it as Lua would have.
int NoteGlobalWrite(lua_State* state)
{
    if (g_GlobalsWritten != nullptr)
        g_GlobalsWritten->push_back(luaL_tolstring(state, 2, nullptr));
    lua_pop(state, 1);
    lua_rawset(state, 1);
    return 0;
}

class SampleScriptsWorldTest : public LocalSessionWorldTest
{
protected:
    // At peace, so that the trade and pact policies run too.
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }
    void BeforeLoad() override
    {
        LocalSessionWorldTest::BeforeLoad();
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The defines were read in a state without the script API: the
        // game's calls get a new one.
        SetLuaStateInitialiser(RegisterScriptApi);
        ReleaseLuaState();
        // One worker: every pass runs on this thread, in this thread's state.
        CGameState::SetThreadSetting(1);
        ASSERT_TRUE(StartNewGame(nullptr));
        CCurrentGameState::Get().EnterGame();
    }
    void TearDown() override
    {
        g_GlobalsWritten = nullptr;
        ReleaseLuaState();
        SetLuaStateInitialiser(nullptr);
        LocalSessionWorldTest::TearDown();
    }

};
} // namespace

TEST_P(SampleScriptsWorldTest, NoCallWritesAGlobalOrFails)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    for (int index = 1; index < state.GetCountryCount(); ++index)
        state.SetController(index, CGameState::CONTROLLER_AI);
    state.SetLocalTag(CCountryTag());
    state.StartAI();
    ASSERT_FALSE(state.GetAIs().empty());

    // The start-up script has run; from here on every global written is noted.
    lua_State* script = GetLuaState();
    std::vector<std::string> written;
    g_GlobalsWritten = &written;
    lua_pushglobaltable(script);
    lua_newtable(script);
    lua_pushcfunction(script, NoteGlobalWrite);
    lua_setfield(script, -2, "__newindex");
    lua_setmetatable(script, -2);
    lua_pop(script, 1);
    m_Log.clear();

    constexpr int DAYS = 8;
    for (int hour = 0; hour < DAYS * 24; ++hour)
    {
        state.HourlyTick(state.GetChecksums());
        state.RunAIPass();
        m_Session->Update();
    }
    EXPECT_EQ(written, std::vector<std::string>());
    std::vector<std::string> failures;
    for (const SWorldLogLine& line : m_Log)
        if (line.m_Text.find("LUA Error") != std::string::npos)
            failures.push_back(line.m_Text);
    EXPECT_EQ(failures, std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Tiny, SampleScriptsWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
