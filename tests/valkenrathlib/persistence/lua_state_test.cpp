#include "persistence/lua_state.h"

#include "valkenrathlib/persistence/lua_fixture.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
class LuaStateTest : public CLuaFixture
{
};

int GetGlobalInt(lua_State* state, const char* name)
{
    lua_getglobal(state, name);
    const int value = static_cast<int>(lua_tointeger(state, -1));
    lua_pop(state, 1);
    return value;
}

void MarkInitialised(lua_State* state)
{
    lua_pushinteger(state, 5);
    lua_setglobal(state, "bound");
}

void CollectState(lua_State* state, void* context)
{
    static_cast<std::vector<lua_State*>*>(context)->push_back(state);
}

std::vector<lua_State*> LiveStates()
{
    std::vector<lua_State*> states;
    ForEachLuaState(CollectState, &states);
    return states;
}
} // namespace

TEST_F(LuaStateTest, EachThreadGetsOneStateMadeOnFirstUse)
{
    // The start-up script sees what the initialiser registered.
    WriteFile("script/autoexec.lua", "runs = (runs or 0) + 1\nseen = bound\n");
    SetLuaStateInitialiser(MarkInitialised);

    lua_State* mine = GetLuaState();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLuaState(), mine);
    EXPECT_EQ(GetGlobalInt(mine, "runs"), 1);
    EXPECT_EQ(GetGlobalInt(mine, "seen"), 5);

    lua_State* other = nullptr;
    int otherRuns = 0;
    std::size_t liveWhileOtherRuns = 0;
    std::thread worker([&] {
        other = GetLuaState();
        otherRuns = GetGlobalInt(other, "runs");
        liveWhileOtherRuns = LiveStates().size();
    });
    worker.join();
    EXPECT_NE(other, mine);
    EXPECT_EQ(otherRuns, 1);
    EXPECT_EQ(liveWhileOtherRuns, 2u);
    // The worker's state went with its thread.
    EXPECT_EQ(LiveStates(), std::vector<lua_State*>{mine});

    ReleaseLuaState();
    EXPECT_TRUE(LiveStates().empty());
    lua_State* renewed = GetLuaState();
    EXPECT_EQ(GetGlobalInt(renewed, "runs"), 1);
}

TEST_F(LuaStateTest, MissingStartUpScriptIsLoggedAndTheStateStillServes)
{
    lua_State* state = GetLuaState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(Logged(LOG_CATEGORY_ERROR), std::vector<std::string>{"Missing script file: script/autoexec.lua\n"});
    EXPECT_EQ(luaL_dostring(state, "x = math.max(1, 2)"), LUA_OK);
    EXPECT_EQ(GetGlobalInt(state, "x"), 2);
}

TEST_F(LuaStateTest, FailingStartUpScriptIsReported)
{
    WriteFile("script/autoexec.lua", "before = 1\nerror('bad defines')\n");
    lua_State* state = GetLuaState();
    EXPECT_EQ(GetGlobalInt(state, "before"), 1);
    const std::vector<std::string> errors = Logged(LOG_CATEGORY_KERNEL_RELEASE);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad defines"), std::string::npos) << errors[0];
}
