// The script faces of decisions and scopes: the two condition tests, the
// scope's country and province read and written, and the province checked.

#include "ai/script_api.h"
#include "ai/script_values.h"

#include "persistence/country_tag.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"
#include "platform/log.h"
#include "script/decision.h"
#include "script/event_scope.h"
#include "support/recording_logger.h"

#include <lua.hpp>

#include "valkenrathlib/persistence/lua_memory_fill.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each test gets a Lua state with the script API registered, a decision read from text and three
// global Lua functions that reach the bound members. The test calls those functions through
// CScriptCall and compares both the value returned and the C++ scope the script wrote to. The
// decision's two blocks have opposite outcomes, so bindings that swapped the two condition tests
// would show.
class DecisionBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Log));
        RegisterScriptApi(m_State.Get());
        const std::unique_ptr<CReader> reader = script_test::MakeTextReader(
            "d = { potential = { always = no } allow = { always = yes } }");
        ASSERT_TRUE(reader->NextMember());
        reader->ReadBlock(m_Decision);
        ASSERT_EQ(luaL_dostring(m_State.Get(),
                                "function tests(d, s) return tostring(d:IsPotential(s)) .. ' ' .. "
                                "tostring(d:IsAllowed(s)) end\n"
                                "function country(s, tag) s._Country = tag return tostring(s._Country) end\n"
                                "function province(s, id) s._nProvince = id return s._nProvince end\n"),
                  LUA_OK);
    }
    // The logger holds a pointer to m_Log, so it is taken out here, before the fixture's members
    // are destroyed.
    void TearDown() override { ResetLogging(); }

    std::vector<SLoggedLine> m_Log;
    CLuaState m_State{script_test::FILLED_STATE_LIMIT};
    CDecision m_Decision{"d"};
};
} // namespace

TEST_F(DecisionBindingsTest, ScriptsTestDecisionsAndWriteScopes)
{
    CEventScope scope(3, nullptr);
    CScriptCall tests(m_State.Get(), "tests");
    EXPECT_EQ(tests.Get(std::string(), static_cast<const CDecision*>(&m_Decision), &scope), "false true");

    CScriptCall country(m_State.Get(), "country");
    EXPECT_EQ(country.Get(std::string(), &scope, CCountryTag("ENG", 2)), "ENG");
    EXPECT_EQ(scope.GetCountry(), CCountryTag("ENG", 2));

    // A province id the map cannot hold is a script error and leaves the
    // scope as it was.
    CScriptCall province(m_State.Get(), "province");
    // The first argument of Get is the answer when the script fails. 0 and 17 come back as
    // written, while -17 raises an error in the assignment, so the fallback -1 comes back and the
    // scope still reads 17.
    EXPECT_EQ(province.Get(-1, &scope, 0), 0);
    EXPECT_EQ(province.Get(-100, &scope, 17), 17);
    EXPECT_EQ(province.Get(-1, &scope, -17), -1);
    EXPECT_EQ(scope.GetProvince(), 17);
    // Failed calls must clear the Lua stack as well as successful ones.
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}
