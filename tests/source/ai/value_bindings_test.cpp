#include "ai/script_api.h"
#include "ai/script_values.h"

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"
#include "platform/log.h"
#include "support/recording_logger.h"

#include <lua.hpp>

#include "valkenrathlib/persistence/lua_memory_fill.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
class ValueBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Log));
        RegisterScriptApi(m_State.Get());
    }
    void TearDown() override { ResetLogging(); }

    // The value of one expression as text (tostring), or "error: " and the message.
    std::string Evaluate(const std::string& expression)
    {
        lua_State* state = m_State.Get();
        const std::string code = "return tostring(" + expression + ")";
        if (luaL_loadstring(state, code.c_str()) != LUA_OK || lua_pcall(state, 0, 1, 0) != LUA_OK)
        {
            const std::string message = std::string("error: ") + lua_tostring(state, -1);
            lua_pop(state, 1);
            return message;
        }
        const std::string text = lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }

    std::vector<SLoggedLine> m_Log;
    CLuaState m_State{script_test::FILLED_STATE_LIMIT};
};
} // namespace

TEST_F(ValueBindingsTest, FixedPointComputesAsTheGameDoes)
{
    const struct
    {
        const char* m_Expression;
        const char* m_Text;
    } cases[] = {
        {"CFixedPoint(2.5) + CFixedPoint(0.75)", "3.25"},
        {"CFixedPoint(1) - 3", "-2"},
        {"type(1 - CFixedPoint(3))", "number"},
        {"1 - CFixedPoint(3)", "-2"},
        {"CFixedPoint(7) / CFixedPoint(2)", "3.5"},
        {"CFixedPoint(1) / CFixedPoint(3)", "0.333"},
        {"CFixedPoint(-1) / CFixedPoint(3)", "-0.333"},
        {"CFixedPoint(5) / 0", "-0.001"},
        {"CFixedPoint(5) / 0.0004", "-0.001"},
        {"6 / CFixedPoint(3)", "2"},
        {"CFixedPoint(0.001) * CFixedPoint(0.999)", "0"},
        {"CFixedPoint(-0.001) * CFixedPoint(0.5)", "0"},
        {"CFixedPoint(-1.5):GetTruncated()", "-1"},
        {"CFixedPoint(1.5):Get()", "1.5"},
        {"CFixedPoint()", "0"},
        {"CFixedPoint(1.5) == 1.5", "false"},
        {"CFixedPoint(1.5) == CFixedPoint(1.5)", "true"},
        {"CFixedPoint(1) < CFixedPoint(2)", "true"},
        {"CFixedPoint(2) <= CFixedPoint(2)", "true"},
        // Lua 5.2 (unlike 5.1) calls __lt for a number and a userdata, which reaches the number overloads.
        {"CFixedPoint(1) < 2", "true"},
        {"2 <= CFixedPoint(1)", "false"},
        {"CFixedPoint(1500000)", "1.5e+006"}, {"CFixedPoint(2147483.647)", "2.14748e+006"},
        {"CFixedPoint(0.25)", "0.25"},
        {"CFixedPoint(2)", "2"},
        {"CFixedPoint(1234.567)", "1234.57"},
        {"CFixedPoint64(-1.5):GetTruncated()", "-2"},
        {"CFixedPoint64(-1.5):GetRounded()", "-2"},
        {"CFixedPoint64(1.75):GetRounded()", "1"},
        {"CFixedPoint64(1.5) * CFixedPoint64(2)", "3"},
        {"CFixedPoint64(1) / CFixedPoint64(4)", "0.25"},
        {"CFixedPoint64(1) - CFixedPoint64(3)", "-2"},
        {"CFixedPoint64(0.1)", "0.100006"},
        {"CFixedPoint64(1) < CFixedPoint64(2)", "true"},
        {"CFixedPoint64()", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(c.m_Expression), c.m_Text) << c.m_Expression;
}

TEST_F(ValueBindingsTest, OperandsWithoutAnOverloadAreScriptErrors)
{
    const char* failing[] = {
        "CFixedPoint64(1) + 1", "CFixedPoint64(1) < 2", "-CFixedPoint(1)", "CFixedPoint(1) % CFixedPoint(2)",
        "CFixedPoint(1) .. 'x'", "CFixedPoint(1) + 'x'",
    };
    for (const char* expression : failing)
        EXPECT_EQ(Evaluate(expression).rfind("error: ", 0), 0u) << expression;
    EXPECT_NE(Evaluate("CFixedPoint64(1) + 1").find("No matching overload found"), std::string::npos);
}

TEST_F(ValueBindingsTest, ValuesCrossScriptCallsAsCopies)
{
    ASSERT_EQ(luaL_dostring(m_State.Get(),
                            "function half(x) return x / 2 end\n"
                            "function same(a, b) return a == b end\n"
                            "function show(tag) return tostring(tag) end\n"),
              LUA_OK);
    CScriptCall half(m_State.Get(), "half");
    EXPECT_EQ(half.Get(CFixedPoint(), CFixedPoint(3)), CFixedPoint::FromRaw(1500));
    // A number where a CFixedPoint is expected is a wrong result.
    EXPECT_EQ(half.Get(CFixedPoint(9), 3), CFixedPoint(9));

    CScriptCall same(m_State.Get(), "same");
    EXPECT_TRUE(same.Get(false, CCountryTag("GER", 4), CCountryTag("XYZ", 4)));
    EXPECT_FALSE(same.Get(true, CCountryTag("GER", 4), CCountryTag("GER", 5)));
    CScriptCall show(m_State.Get(), "show");
    EXPECT_EQ(show.Get(std::string(), CCountryTag("ENG", 2)), "ENG");
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}

namespace
{
int Collect(lua_State* state)
{
    lua_gc(state, LUA_GCCOLLECT, 0);
    return 0;
}

bool CollectProtected(lua_State* state)
{
    lua_pushcfunction(state, Collect);
    if (lua_pcall(state, 0, 0, 0) == LUA_OK)
        return true;
    lua_pop(state, 1);
    return false;
}
} // namespace

TEST_F(ValueBindingsTest, AStateWithItsMemoryFullReadsValuesAndFailsPushes)
{
    lua_State* state = m_State.Get();
    const std::string code = std::string(script_test::FILL_MEMORY_LUA) + "function twice(x) return x + x end\n"
                                                                      "fixed = CFixedPoint(2.5)\n";
    ASSERT_EQ(luaL_dostring(state, code.c_str()),
              LUA_OK);
    PushScriptValue(state, CCountryTag("ENG", 2));
    lua_getglobal(state, "fixed");
    ASSERT_EQ(luaL_dostring(state, "fill()"), LUA_OK);

    // Reading makes nothing in the state.
    CCountryTag tag;
    EXPECT_TRUE(ReadScriptValue(state, 1, tag));
    EXPECT_STREQ(tag.GetTag(), "ENG");
    CFixedPoint fixed;
    EXPECT_TRUE(ReadScriptValue(state, -1, fixed));
    EXPECT_EQ(fixed, CFixedPoint(2.5));
    EXPECT_FALSE(ReadScriptValue(state, 1, fixed));
    lua_settop(state, 0);

    // A push that needs memory fails, as does a call whose argument would not fit.
    int pushed = 0;
    bool failed = false;
    while (!failed && pushed < 100)
    {
        try
        {
            PushScriptValue(state, CFixedPoint(1));
            ++pushed;
        }
        catch (const std::runtime_error&)
        {
            failed = true;
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(lua_gettop(state), pushed);
    CScriptCall twice(state, "twice");
    EXPECT_EQ(twice.Get(CFixedPoint(7), CFixedPoint(1)), CFixedPoint(7));

    // The collection first runs the finalizers of what the failed pushes left,
    // which fail while the memory is still full: run it protected until it gets through.
    lua_pushnil(state);
    lua_setglobal(state, "hold");
    int attempts = 0;
    while (attempts++ < 1000 && !CollectProtected(state))
    {
    }
    EXPECT_EQ(twice.Get(CFixedPoint(7), CFixedPoint(1)), CFixedPoint(2));
}

TEST_F(ValueBindingsTest, OnlyTheBoundClassesOfTheApiAreGlobals)
{
    lua_State* state = m_State.Get();
    int bound = 0;
    for (int i = 0; i < GetScriptClassCount(); ++i)
    {
        lua_getglobal(state, GetScriptClassName(i));
        EXPECT_EQ(lua_isnil(state, -1), !IsScriptClassBound(i)) << GetScriptClassName(i);
        lua_pop(state, 1);
        bound += IsScriptClassBound(i) ? 1 : 0;
    }
    EXPECT_EQ(GetScriptClassCount(), 125);
    EXPECT_STREQ(GetScriptClassName(124), "CWarGoal");
    EXPECT_EQ(bound, 5);
    // The point class serves values without being a global.
    lua_getglobal(state, "CPoint");
    EXPECT_TRUE(lua_isnil(state, -1));
    lua_pop(state, 1);
    EXPECT_EQ(lua_gettop(state), 0);
}
