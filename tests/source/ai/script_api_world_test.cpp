/*
 * Runs the script API's registration as the Lua state initialiser inside a tiny generated world.
 * The main thread and a worker each ask for a state, and each must find the defines table there.
 * Script errors are then read from the world's log, after the worker has released its state and
 * joined.
 */
#include "ai/script_api.h"

#include "persistence/lua_state.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
class ScriptApiWorldTest : public GeneratedWorldTest
{
protected:
    void TearDown() override
    {
        GeneratedWorldTest::TearDown();
        // Cleared so that states made by later tests do not run this initialiser.
        SetLuaStateInitialiser(nullptr);
    }

    std::vector<std::string> ScriptErrors() const
    {
        std::vector<std::string> lines = ErrorLines();
        for (const SWorldLogLine& line : m_Log)
            if (line.m_Text.find("LUA Error") != std::string::npos)
                lines.push_back(line.m_Text);
        return lines;
    }
};

bool HasDefines(lua_State* state)
{
    lua_getglobal(state, "defines");
    const bool found = lua_istable(state, -1);
    lua_pop(state, 1);
    return found;
}
} // namespace

TEST_P(ScriptApiWorldTest, StartUpScriptRunsInEveryStateWithoutErrors)
{
    SetLuaStateInitialiser(RegisterScriptApi);
    lua_State* mine = GetLuaState();
    EXPECT_TRUE(HasDefines(mine));
    bool workerHasDefines = false;
    std::thread worker([&] {
        workerHasDefines = HasDefines(GetLuaState());
        ReleaseLuaState();
    });
    worker.join();
    EXPECT_TRUE(workerHasDefines);
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Tiny, ScriptApiWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
