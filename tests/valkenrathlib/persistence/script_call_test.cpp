/*
 * Runs small Lua functions through script calls and checks results, fallbacks, error reports,
 * contexts and the Lua stack. The first argument of Get is the fallback; it also sets the type of
 * the result, and the remaining arguments go to the script. The error log grows over a whole test,
 * so the expected counts add up from block to block. A stack height of 1 at the end means that
 * only the caller's own string is left.
 */
#include "persistence/script_call.h"

#include "maths/mersenne_twister.h"
#include "persistence/lua_state.h"
#include "valkenrathlib/persistence/lua_fixture.h"

#include <lua.hpp>

#include "valkenrathlib/persistence/lua_memory_fill.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
// Gives each test a fresh Lua state with a few functions, among them one that fails, one that
// returns nothing and one that uses a chosen number of loop steps.
class ScriptCallTest : public CLuaFixture
{
protected:
    void SetUp() override
    {
        CLuaFixture::SetUp();
        ASSERT_EQ(luaL_dostring(m_State.Get(),
                                "function number(x) return x end\n"
                                "function text() return 'seven' end\n"
                                "function add(a, b, flag, name) return (flag and #name or 0) + a + b end\n"
                                "function broken() posted = 'yes'; error('broke') end\n"
                                "function nothing() end\n"
                                "function draw() return math.random(1000000) end\n"
                                "function spend(n) for i = 1, n do end return n end\n"),
                  LUA_OK);
        // Something of the caller's on the stack, which every call must leave there.
        lua_pushliteral(m_State.Get(), "caller's");
    }

    std::vector<std::string> Errors() const { return Logged(LOG_CATEGORY_KERNEL_RELEASE); }

    // The memory limit belongs to the state itself, which lets one test fill it up while the other
    // tests stay well below.
    CLuaState m_State{script_test::FILLED_STATE_LIMIT};
};
} // namespace

TEST_F(ScriptCallTest, IntegerResultsTruncateTowardZeroAndSaturate)
{
    const struct
    {
        double m_Number;
        int m_Expected;
    } cases[] = {{2.9, 2}, {-2.9, -2}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {7, 7}};
    for (const auto& c : cases)
    {
        CScriptCall call(m_State.Get(), "number");
        // No case expects -99, so a call that fell back would be noticed. 2.9 gives 2 and -2.9
        // gives -2, while 1e12 stops at INT_MAX without an error.
        EXPECT_EQ(call.Get(-99, c.m_Number), c.m_Expected) << c.m_Number;
    }
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(lua_gettop(m_State.Get()), 1);
}

TEST_F(ScriptCallTest, ArgumentsArriveInOrder)
{
    CScriptCall call(m_State.Get(), "add");
    // With the flag set, the length of the name counts: 4 + 2 + 0.5 is 6.5. With it off, the sum
    // is 0 + 2 + 3. Swapped arguments would change the result or raise a Lua error.
    EXPECT_EQ(call.Get(0.0, 2, 0.5, true, "four"), 6.5);
    EXPECT_EQ(call.Get(0, 2, 3, false, std::string("four")), 5);
    EXPECT_EQ(lua_gettop(m_State.Get()), 1);
}

TEST_F(ScriptCallTest, FailuresAreReportedOnceAndGiveTheFallback)
{
    {
        CScriptCall call(m_State.Get(), "text");
        EXPECT_EQ(call.Get(42), 42);
    }
    ASSERT_EQ(Errors().size(), 1u);
    // rfind with position 0 tests only the start of the message, so whatever follows it is free to
    // vary.
    EXPECT_EQ(Errors()[0].rfind("\nLUA Error: text: the result has the wrong type (string)", 0), 0u) << Errors()[0];

    {
        CScriptCall call(m_State.Get(), "nothing");
        EXPECT_EQ(call.Get(true), true);
        EXPECT_EQ(call.Get(std::string("none")), "none");
    }
    // Returning nothing is a failure for both types, so two reports join the first.
    EXPECT_EQ(Errors().size(), 3u);

    {
        CScriptCall call(m_State.Get(), "broken");
        EXPECT_FALSE(call.Call());
        // Call and Get each run the function again, so the error is reported twice, as the fourth
        // and fifth entries.
        EXPECT_EQ(call.Get(5), 5);
    }
    EXPECT_EQ(Errors().size(), 5u);
    EXPECT_NE(Errors()[3].find("broke"), std::string::npos) << Errors()[3];
    // What the script did before the error stands.
    lua_getglobal(m_State.Get(), "posted");
    EXPECT_STREQ(lua_tostring(m_State.Get(), -1), "yes");
    // Removes the global pushed for the check, or the stack height at the end would be 2.
    lua_pop(m_State.Get(), 1);

    {
        CScriptCall call(m_State.Get(), "undefined");
        EXPECT_EQ(call.Get(3), 3);
    }
    ASSERT_EQ(Errors().size(), 6u);
    EXPECT_NE(Errors()[5].find("attempt to call a nil value"), std::string::npos) << Errors()[5];
    EXPECT_EQ(lua_gettop(m_State.Get()), 1);
}

TEST_F(ScriptCallTest, DrawsFromTheStreamOfItsContext)
{
    CMersenneTwister random;
    random.Seed(5);
    CMersenneTwister expected;
    expected.Seed(5);
    CScriptCallContext context(3, &random, CScriptCallContext::MODE_AI);
    CScriptCall call(m_State.Get(), "draw", &context);
    const int drawn = call.Get(0);
    // Repeats what the script's draw does with the next number of an equal stream: it is divided
    // by 2^31, scaled to a million and moved up by one, giving 1 to 1000000.
    EXPECT_EQ(drawn, static_cast<int>(expected.Next() / 2147483648.0 * 1000000) + 1);
    // Equal indexes show that the call took exactly one number from the stream.
    EXPECT_EQ(random.GetIndex(), expected.GetIndex());
}

// Nested calls stack their contexts; a call without one runs in its caller's.
TEST_F(ScriptCallTest, ContextsNestAndPopInOrder)
{
    EXPECT_EQ(CScriptCallContext::GetCurrent(), nullptr);
    CMersenneTwister outerRandom;
    CScriptCallContext outer(1, &outerRandom, CScriptCallContext::MODE_AI);
    {
        CScriptCall first(m_State.Get(), "draw", &outer);
        EXPECT_EQ(CScriptCallContext::GetCurrent(), &outer);
        {
            // Borrows the random stream of the call around it, so nested draws continue the same
            // sequence. This mode does not permit posting.
            CScriptCallContext score(2, CScriptCallContext::GetCurrentRandom(), CScriptCallContext::MODE_SCORE);
            CScriptCall inner(m_State.Get(), "draw", &score);
            EXPECT_EQ(CScriptCallContext::GetCurrent(), &score);
            EXPECT_EQ(score.GetOuter(), &outer);
            EXPECT_EQ(score.GetRandom(), &outerRandom);
            EXPECT_FALSE(score.MayPost());
            // Without a context of its own, this call must neither replace the current one nor
            // remove it when it ends.
            CScriptCall plain(m_State.Get(), "draw");
            EXPECT_EQ(CScriptCallContext::GetCurrent(), &score);
        }
        EXPECT_EQ(CScriptCallContext::GetCurrent(), &outer);
    }
    // The context object outer still exists here, so it is the life of the call, not that of the
    // context, that makes a context current.
    EXPECT_EQ(CScriptCallContext::GetCurrent(), nullptr);
}

TEST_F(ScriptCallTest, AStateWithItsMemoryFullFailsTheCallNotTheProgram)
{
    lua_State* state = m_State.Get();
    // The echo function is defined before the memory is filled, since compiling it afterwards
    // would need memory too.
    const std::string code = std::string(script_test::FILL_MEMORY_LUA) + "function echo(text) return text end\n";
    ASSERT_EQ(luaL_dostring(state, code.c_str()),
              LUA_OK);
    {
        CScriptCall call(state, "fill");
        // Filling up must itself end without an error, otherwise the counts below would start from
        // the wrong number.
        EXPECT_TRUE(call.Call());
    }
    ASSERT_TRUE(Errors().empty()) << Errors()[0];

    // Neither the long argument nor the new result fits.
    {
        CScriptCall call(state, "echo");
        // Passing 4096 characters means making a Lua string, so this can fail before the script
        // runs at all. The failure must come back as an ordinary report with the fallback.
        EXPECT_EQ(call.Get(std::string("fallback"), std::string(4096, 'z')), "fallback");
        EXPECT_FALSE(call.Call(std::string(8192, 'w')));
    }
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& error : errors)
        EXPECT_EQ(error.rfind("\nLUA Error: echo: not enough memory", 0), 0u) << error;
    EXPECT_EQ(lua_gettop(state), 1);

    // Calls that need no new memory still run.
    {
        CScriptCall call(state, "number");
        EXPECT_EQ(call.Get(0, 7), 7);
    }
    EXPECT_EQ(Errors().size(), 2u);

    // Once the script lets go, the same call succeeds.
    lua_pushnil(state);
    // The global hold keeps the filling alive. Clearing it only makes that memory collectable, and
    // the full collection after it actually gives it back.
    lua_setglobal(state, "hold");
    lua_gc(state, LUA_GCCOLLECT, 0);
    {
        CScriptCall call(state, "echo");
        EXPECT_EQ(call.Get(std::string("fallback"), std::string(4096, 'z')), std::string(4096, 'z'));
    }
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(lua_gettop(state), 1);
}

// Each call of a repeated call has its own budget, draws from the context's
// stream and reports its own failure.
TEST_F(ScriptCallTest, ARepeatedCallRunsEachCallOnItsOwn)
{
    {
        // One object serves several calls, with different result types and arguments each time.
        CRepeatedScriptCall call(m_State.Get(), "add");
        EXPECT_EQ(call.Get(0.0, 2, 0.5, true, "four"), 6.5);
        EXPECT_EQ(call.Get(0, 2, 3, false, std::string("four")), 5);
    }
    EXPECT_EQ(lua_gettop(m_State.Get()), 1);

    // Three fifths of the budget twice: only a budget of its own lets the
    // second call finish.
    {
        // Two calls use six fifths of the limit together, so a shared budget would stop the second
        // one and give -1.
        const int share = SCRIPT_INSTRUCTION_LIMIT / 5 * 3;
        CRepeatedScriptCall call(m_State.Get(), "spend");
        EXPECT_EQ(call.Get(-1, share), share);
        EXPECT_EQ(call.Get(-1, share), share);
    }
    EXPECT_TRUE(Errors().empty()) << Errors()[0];

    CMersenneTwister random;
    random.Seed(5);
    CMersenneTwister expected;
    expected.Seed(5);
    CScriptCallContext context(3, &random, CScriptCallContext::MODE_AI);
    {
        CRepeatedScriptCall call(m_State.Get(), "draw", &context);
        // The context is current as long as the repeated call exists, also between its single
        // calls.
        EXPECT_EQ(CScriptCallContext::GetCurrent(), &context);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(call.Get(0), static_cast<int>(expected.Next() / 2147483648.0 * 1000000) + 1);
    }
    EXPECT_EQ(CScriptCallContext::GetCurrent(), nullptr);

    for (const char* function : {"broken", "text", "undefined"})
    {
        // The log already holds reports from earlier rounds, so only the growth is compared: two
        // calls, two reports. The different fallbacks show that each call returned its own.
        const std::size_t before = Errors().size();
        CRepeatedScriptCall call(m_State.Get(), function);
        EXPECT_EQ(call.Get(42), 42);
        EXPECT_EQ(call.Get(43), 43);
        EXPECT_EQ(Errors().size(), before + 2) << function;
    }
    EXPECT_EQ(lua_gettop(m_State.Get()), 1);
}
