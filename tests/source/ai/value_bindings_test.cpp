/*
 * Checks the value types that Lua scripts work with (fixed-point numbers, tags, strings, dates,
 * random generators, goods and arrays), both as scripts see them and as C++ passes them in and
 * reads them back. Script-only behaviour goes through Evaluate, which runs one expression and
 * returns its text; values from C++ enter through CScriptCall or PushScriptValue and return
 * through Get or ReadScriptValue. The fixture gives every test its own memory-limited Lua state
 * and a log recorded into a vector. Several tests end by checking that the Lua stack is empty or
 * that nothing was logged.
 */
#include "ai/script_api.h"
#include "ai/script_values.h"

#include "core/string.h"
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "persistence/country_tag.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"
#include "platform/log.h"
#include "rules/date.h"
#include "support/recording_logger.h"

#include <lua.hpp>

#include "valkenrathlib/persistence/lua_memory_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// GoogleTest builds a new fixture object for each test, so Lua globals that one test defines, such
// as `kept` or `big`, cannot reach another.
class ValueBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The logger gets the address of m_Log, so the tests can look at the vector directly. It
        // is installed before the API is registered, so it is already in place while
        // RegisterScriptApi runs.
        SetLogger(new CRecordingLogger(&m_Log));
        RegisterScriptApi(m_State.Get());
    }
    // GoogleTest calls this before it destroys the fixture, so m_Log still exists when logging is
    // reset.
    void TearDown() override { ResetLogging(); }

    // The value of one expression as text (tostring), or "error: " and the message.
    std::string Evaluate(const std::string& expression)
    {
        lua_State* state = m_State.Get();
        // Wrapping the expression in tostring leaves one string to read whatever type the
        // expression has, and makes nil and booleans comparable as text too.
        const std::string code = "return tostring(" + expression + ")";
        // The short circuit matters: lua_pcall runs only if the chunk compiled. A syntax error and
        // a runtime error both leave one message on the stack, so one branch serves both.
        if (luaL_loadstring(state, code.c_str()) != LUA_OK || lua_pcall(state, 0, 1, 0) != LUA_OK)
        {
            // The text is copied before the pop, because Lua may free the string once the stack no
            // longer holds it.
            const std::string message = std::string("error: ") + lua_tostring(state, -1);
            lua_pop(state, 1);
            return message;
        }
        const std::string text = lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }

    std::vector<SLoggedLine> m_Log;
    // The limit holds for every test, but only the tests of full memory and of array sizes are
    // built around reaching it.
    CLuaState m_State{script_test::FILLED_STATE_LIMIT};
};
} // namespace

TEST_F(ValueBindingsTest, FixedPointComputesAsTheGameDoes)
{
    // The 64-bit type does not share these rules. It does not hold exact thousandths (0.1 reads
    // back as 0.100006), and in these rows both GetTruncated and GetRounded go down to the next
    // lower integer: -1.5 gives -2, 1.75 gives 1 and -0.1 gives -1. CFixedPoint truncates toward
    // zero instead, so its -1.5 gives -1.
    const struct
    {
        // The side of the plain number decides the result type: `1 - CFixedPoint(3)` is a Lua
        // number, while `CFixedPoint(2) * 1.5` stays userdata. It shows in the text, as a fixed
        // point prints six significant digits (1234.567 becomes 1234.57) and a number prints up to
        // fourteen. Equality with a number is plainly false, because Lua calls no __eq for
        // operands of different types.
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
        {"CFixedPoint(1.5):GetTruncated()", "1"},
        {"CFixedPoint(1.75):GetTruncated()", "1"},
        {"CFixedPoint64(1.5):GetTruncated()", "1"},
        {"CFixedPoint64(1.5):GetRounded()", "1"},
        {"CFixedPoint64(-0.1):GetRounded()", "-1"},
        {"CFixedPoint(0.0005)", "0.001"},
        {"CFixedPoint(0.0004)", "0"},
        {"CFixedPoint(-0.0006)", "-0.001"},
        {"CFixedPoint(1.0005)", "1"},
        {"CFixedPoint(1) / CFixedPoint(0)", "-0.001"},
        {"type(10 - CFixedPoint(3))", "number"},
        {"10 - CFixedPoint(3)", "7"},
        {"1.5 * CFixedPoint(2)", "3"},
        {"type(CFixedPoint(2) * 1.5)", "userdata"},
        {"CFixedPoint(2) * 1.5", "3"},
        // A number result is the single-precision value.
        {"1 / CFixedPoint(0)", "-0.0010000000474975"},
        {"CFixedPoint(3) - 10", "-7"},
    };
    // The comparison is on exact text, so a change of number formatting, such as the three-digit
    // exponent in 1.5e+006, fails here just as a wrong value does.
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(c.m_Expression), c.m_Text) << c.m_Expression;
}

TEST_F(ValueBindingsTest, OperandsWithoutAnOverloadAreScriptErrors)
{
    // The last entry needs its `or`: comparing userdata with a number by == gives false without an
    // error, so the expression goes on to call error('no') itself. If the comparison were ever
    // true, no error would come and the check would fail.
    const char* failing[] = {
        "CFixedPoint64(1) + 1", "CFixedPoint64(1) < 2", "-CFixedPoint(1)", "CFixedPoint(1) % CFixedPoint(2)",
        "CFixedPoint(1) .. 'x'", "CFixedPoint(1) + 'x'",
        // GetRounded belongs to the 64-bit type only; neither type mixes with the other.
        "CFixedPoint(1.5):GetRounded()", "CFixedPoint64(1) + CFixedPoint(1)", "CFixedPoint(1) + CFixedPoint64(1)",
        "CFixedPoint64(1) * 2", "2 * CFixedPoint64(1)", "CFixedPoint64(1) == 1 or error('no')",
    };
    // rfind with position 0 can only match at the very start, so this is a test for the prefix
    // that Evaluate puts before a message.
    for (const char* expression : failing)
        EXPECT_EQ(Evaluate(expression).rfind("error: ", 0), 0u) << expression;
    // One message is checked in full, to show that the failure comes from overload resolution and
    // not from, say, a misspelt name.
    EXPECT_NE(Evaluate("CFixedPoint64(1) + 1").find("No matching overload found"), std::string::npos);
}

TEST_F(ValueBindingsTest, ValuesCrossScriptCallsAsCopies)
{
    ASSERT_EQ(luaL_dostring(m_State.Get(),
                            "function half(x) return x / 2 end\n"
                            "function same(a, b) return a == b end\n"
                            "function show(tag) return tostring(tag) end\n"),
              LUA_OK);
    // Get takes a fallback first and the arguments after it, and returns the fallback if the
    // result is not of the wanted type. Here 3 / 2 must come back as 1500 thousandths. With the
    // plain number 3 the script returns the number 1.5, so the fallback 9 comes back.
    CScriptCall half(m_State.Get(), "half");
    EXPECT_EQ(half.Get(CFixedPoint(), CFixedPoint(3)), CFixedPoint::FromRaw(1500));
    // A number where a CFixedPoint is expected is a wrong result.
    EXPECT_EQ(half.Get(CFixedPoint(9), 3), CFixedPoint(9));

    CScriptCall same(m_State.Get(), "same");
    // The fallback is the opposite of the expected answer, so a call that failed could not pass by
    // accident. Tags compare by index alone: GER and XYZ at 4 are equal, GER at 4 and at 5 are
    // not.
    EXPECT_TRUE(same.Get(false, CCountryTag("GER", 4), CCountryTag("XYZ", 4)));
    EXPECT_FALSE(same.Get(true, CCountryTag("GER", 4), CCountryTag("GER", 5)));
    CScriptCall show(m_State.Get(), "show");
    EXPECT_EQ(show.Get(std::string(), CCountryTag("ENG", 2)), "ENG");
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}

// A real country's tag is one shared value per state; a tag whose letters
// changed at the same index (another game's countries) is made anew.
TEST_F(ValueBindingsTest, RealTagsAreSharedValuesThatFollowTheirLetters)
{
    // rawequal compares object identity and skips __eq. With == the tags GER 4 and XYZ 4 would
    // count as equal, as they share an index, and the test could not tell a shared object from a
    // new one.
    ASSERT_EQ(luaL_dostring(m_State.Get(),
                            "function Keep(t) kept = t end\n"
                            "function SameObject(t) return rawequal(t, kept) end\n"
                            "function Show(t) collectgarbage() return tostring(t) .. ' ' .. tostring(kept) end\n"),
              LUA_OK);
    CScriptCall keep(m_State.Get(), "Keep");
    CScriptCall sameObject(m_State.Get(), "SameObject");
    CScriptCall show(m_State.Get(), "Show");
    ASSERT_TRUE(keep.Call(CCountryTag("GER", 4)));
    EXPECT_TRUE(sameObject.Get(false, CCountryTag("GER", 4)));
    EXPECT_FALSE(sameObject.Get(true, CCountryTag("GER", 5)));
    EXPECT_FALSE(sameObject.Get(true, CCountryTag("XYZ", 4)));
    // The script still holds the earlier object in `kept`, and it must go on reading GER after a
    // collection: the new letters get a new object and do not overwrite the old one.
    EXPECT_EQ(show.Get(std::string(), CCountryTag("XYZ", 4)), "XYZ GER");
    // Tags that are no country's are never shared.
    ASSERT_TRUE(keep.Call(CCountryTag("---", 0)));
    EXPECT_FALSE(sameObject.Get(true, CCountryTag("---", 0)));
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}

namespace
{
// lua_gc is wrapped in a C function so that it can run under lua_pcall. In Lua 5.2 an error in a
// finalizer is raised out of a full collection, and outside a protected call that would end in the
// panic handler.
int Collect(lua_State* state)
{
    lua_gc(state, LUA_GCCOLLECT, 0);
    return 0;
}

bool CollectProtected(lua_State* state)
{
    // Pushing a C function without upvalues allocates nothing in Lua 5.2, so this works even when
    // the state has no memory left. On failure the message is popped, so the stack is level on
    // both paths.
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
    // Everything the test needs later is defined before the memory is filled, since compiling a
    // function or making a value then could fail.
    const std::string code = std::string(script_test::FILL_MEMORY_LUA) + "function twice(x) return x + x end\n"
                                                                      "fixed = CFixedPoint(2.5)\n";
    ASSERT_EQ(luaL_dostring(state, code.c_str()),
              LUA_OK);
    // The tag lands at index 1 and the fixed point above it, at -1. Both exist before fill() runs,
    // so the reads below only look at values already there.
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
    // A tag is not readable as a fixed point: the read checks the type and reports false.
    EXPECT_FALSE(ReadScriptValue(state, 1, fixed));
    lua_settop(state, 0);

    // A push that needs memory fails, as does a call whose argument would not fit.
    int pushed = 0;
    bool failed = false;
    // A few pushes may still fit into leftover memory, so the loop counts them instead of
    // expecting the first to fail. The cap of 100 ends the loop if none ever fails.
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
    // A push that throws must leave the stack as it found it, so the height equals the number of
    // pushes that succeeded.
    EXPECT_EQ(lua_gettop(state), pushed);
    CScriptCall twice(state, "twice");
    // The fallback 7 differs from the true answer 1 + 1 = 2, so it proves that the call did not go
    // through. The same `twice` object is used again at the end, where it must return 2.
    EXPECT_EQ(twice.Get(CFixedPoint(7), CFixedPoint(1)), CFixedPoint(7));

    // The collection first runs the finalizers of what the failed pushes left,
    // which fail while the memory is still full: run it protected until it gets through.
    lua_pushnil(state);
    // The global is cleared before collecting, because a collection frees only what nothing refers
    // to any more.
    lua_setglobal(state, "hold");
    int attempts = 0;
    // The work is in the condition. The cap keeps a state that never recovers from hanging the
    // test; the call after the loop then fails instead.
    while (attempts++ < 1000 && !CollectProtected(state))
    {
    }
    EXPECT_EQ(twice.Get(CFixedPoint(7), CFixedPoint(1)), CFixedPoint(2));
}

TEST_F(ValueBindingsTest, OnlyTheBoundClassesOfTheApiAreGlobals)
{
    lua_State* state = m_State.Get();
    int bound = 0;
    // Each listed class must be a global exactly when it is reported as bound, so a class that is
    // registered but not marked, or marked but not registered, is caught by name.
    for (int i = 0; i < GetScriptClassCount(); ++i)
    {
        lua_getglobal(state, GetScriptClassName(i));
        EXPECT_EQ(lua_isnil(state, -1), !IsScriptClassBound(i)) << GetScriptClassName(i);
        lua_pop(state, 1);
        bound += IsScriptClassBound(i) ? 1 : 0;
    }
    EXPECT_EQ(GetScriptClassCount(), 125);
    EXPECT_STREQ(GetScriptClassName(124), "CWarGoal");
    // This is a lower bound, so binding further classes does not break the test. The table below
    // accounts for 16 of them by index.
    EXPECT_GE(bound, 18);
    // The values of the API stand at their places in the order.
    const struct
    {
        int m_Index;
        const char* m_Name;
    } values[] = {
        {0, "CID"}, {1, "CArrayFloat"}, {2, "CArrayFix"}, {3, "CArrayFix64"}, {4, "CArrayInt"},
        {5, "CArrayCountryTag"}, {6, "CList_CSubUnitConstructionEntry"}, {8, "CGoodsValues"},
        {10, "CFixedPoint"}, {11, "CFixedPoint64"}, {12, "CString"}, {13, "COrvDate"},
        {14, "CCountryTag"}, {15, "CNullTag"}, {70, "CSimpleRandom"}, {86, "CSubUnitConstructionEntry"},
    };
    for (const auto& value : values)
    {
        EXPECT_STREQ(GetScriptClassName(value.m_Index), value.m_Name);
        EXPECT_TRUE(IsScriptClassBound(value.m_Index)) << value.m_Name;
    }
    // The point class serves values without being a global.
    lua_getglobal(state, "CPoint");
    EXPECT_TRUE(lua_isnil(state, -1));
    lua_pop(state, 1);
    EXPECT_EQ(lua_gettop(state), 0);
}

TEST_F(ValueBindingsTest, TagsStringsAndIdentities)
{
    // IsReal and IsValid are separate questions: the null tag is real but not valid.
    // `#CString('ab\0cd'):GetString()` is 2 because a string made in a script ends at its first
    // zero byte, unlike one passed in from C++ further down.
    const struct
    {
        const char* m_Expression;
        const char* m_Text;
    } cases[] = {
        {"CNullTag():GetTag()", "---"},
        {"CNullTag()", "---"},
        {"CNullTag():GetIndex()", "0"},
        {"CNullTag():IsValid()", "false"},
        {"CNullTag():IsReal()", "true"},
        {"CNullTag():GetCountry() == nil", "true"},
        {"CNullTag() == CNullTag()", "true"},
        {"CString('abc') == CString('abc')", "true"},
        {"CString('abc') == CString('ABC')", "false"},
        {"CString('abc') == CString('abcd')", "false"},
        {"CString('abc'):GetCharPtr()", "abc"},
        {"CString('abc')", "abc"},
        {"#CString('ab\\0cd'):GetString()", "2"},
        {"type(CID())", "userdata"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(c.m_Expression), c.m_Text) << c.m_Expression;
    // Strings are made from Lua strings only, identities from nothing.
    EXPECT_EQ(Evaluate("CString(CString('a'))").rfind("error: ", 0), 0u);
    EXPECT_EQ(Evaluate("CID(1, 2)").rfind("error: ", 0), 0u);

    // SameAsNull compares in both orders, so the null tag is tried as the left and as the right
    // operand.
    ASSERT_EQ(luaL_dostring(m_State.Get(),
                            "function Facts(t) return t:GetTag() .. ' ' .. tostring(t:IsReal()) .. ' ' .. "
                            "tostring(t:IsValid()) .. ' ' .. t:GetIndex() end\n"
                            "function Same(a, b) return a == b end\n"
                            "function SameAsNull(t) return t == CNullTag() and CNullTag() == t end\n"
                            "function Texts(s) return #s:GetString() .. ' ' .. s:GetCharPtr() .. ' ' .. tostring(s) end\n"),
              LUA_OK);
    CScriptCall facts(m_State.Get(), "Facts");
    // The text reads letters, IsReal, IsValid, index. The three rows separate the causes: REB is
    // not real at index 7 or 0, lower-case reb is real, so the letters decide with case counting;
    // validity is lost only at index 0.
    EXPECT_EQ(facts.Get(std::string(), CCountryTag("REB", 7)), "REB false true 7");
    EXPECT_EQ(facts.Get(std::string(), CCountryTag("REB", 0)), "REB false false 0");
    EXPECT_EQ(facts.Get(std::string(), CCountryTag("reb", 3)), "reb true true 3");
    CScriptCall same(m_State.Get(), "Same");
    EXPECT_TRUE(same.Get(false, CCountryTag("GER", 4), CCountryTag("ENG", 4)));
    EXPECT_FALSE(same.Get(true, CCountryTag("GER", 4), CCountryTag("GER", 5)));
    CScriptCall sameAsNull(m_State.Get(), "SameAsNull");
    // Equality with the null tag goes by index here as well: XYZ at 0 equals it, while `---` at 3
    // does not.
    EXPECT_TRUE(sameAsNull.Get(false, CCountryTag("XYZ", 0)));
    EXPECT_FALSE(sameAsNull.Get(true, CCountryTag("---", 3)));
    // A string of the game keeps every byte; the C view ends at the first zero.
    CScriptCall texts(m_State.Get(), "Texts");
    EXPECT_EQ(texts.Get(std::string(), CString(std::string("ab\0cd", 5))), "5 ab ab");
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(ValueBindingsTest, DatesReadTheCalendarAndMoveByDays)
{
    // pcall gets the method and the object separately, since it needs a function to call. Fields
    // then reads the same `d`, which shows whether AddDays moved the date in place or, after a
    // refusal, left it alone.
    ASSERT_EQ(luaL_dostring(m_State.Get(),
                            "function Fields(d) return d:GetYear() .. ' ' .. d:GetMonthOfYear() .. ' ' .. "
                            "d:GetDayOfMonth() .. ' ' .. d:GetTotalDays() end\n"
                            "function After(d, n) local ok = pcall(d.AddDays, d, n); return tostring(ok) .. ' ' .. Fields(d) end\n"),
              LUA_OK);
    // Years have 365 days without leap days, and months and days count from 0. 60759360 hours are
    // 2531640 days, which is 5000 * 365 more than the 706640 that GetTotalDays reports, and 706640
    // is 1936 * 365: the first day of 1936.
    const COrvDate first = COrvDate::FromHours(60759360);
    CScriptCall fields(m_State.Get(), "Fields");
    EXPECT_EQ(fields.Get(std::string(), first), "1936 0 0 706640");
    // Adding 59 days reaches month 2, day 0, as 31 + 28 = 59 even in 1936. A fraction is cut off,
    // so 2.7 moves by 2 days. 1e9 days would be 2.4e10 hours, far above the 32-bit maximum of
    // 2147483647.
    const struct
    {
        double m_Days;
        const char* m_Fields;
    } cases[] = {
        {364, "true 1936 11 30 707004"},
        {59, "true 1936 2 0 706699"},
        {365, "true 1937 0 0 707005"},
        {-365, "true 1935 0 0 706275"},
        {2.7, "true 1936 0 2 706642"},
        // Beyond the hour count, and no number at all: refused, the date kept.
        {1e9, "false 1936 0 0 706640"},
        {-1e9, "false 1936 0 0 706640"},
        {std::numeric_limits<double>::quiet_NaN(), "false 1936 0 0 706640"},
    };
    CScriptCall after(m_State.Get(), "After");
    // `first` is passed as a copy each time, so every row starts from the same date although
    // AddDays changes its object.
    for (const auto& c : cases)
        EXPECT_EQ(after.Get(std::string(), first, c.m_Days), c.m_Fields) << c.m_Days;
    // One day adds 24 hours, but only 10 are left below the maximum, so even this small step must
    // be refused.
    EXPECT_EQ(after.Get(std::string(), COrvDate::FromHours(INT32_MAX - 10), 1.0).rfind("false", 0), 0u);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(ValueBindingsTest, GeneratorsDrawTheEngineSequenceInRange)
{
    // In the row that ends in 'same', b draws one integer per round while a draws a number or a
    // fixed point. If either took more than one value, the two would drift apart. With v = 1234567
    // the fixed point is v % 1000 thousandths, 0.567, and the number is v / 2^31 within single
    // precision. That precision is also why the range row allows a number of exactly 1: the
    // largest integers round up to it.
    const struct
    {
        const char* m_Expression;
        const char* m_Text;
    } cases[] = {
        // Unseeded generators draw 0.
        {"CSimpleRandom():GetInteger()", "0"},
        {"CSimpleRandom():GetNumber()", "0"},
        {"CSimpleRandom():GetFixedPoint()", "0"},
        {"(function() local a, b = CSimpleRandom(), CSimpleRandom(); a:Seed(42); b:Seed(42);"
         " for i = 1, 2000 do if a:GetInteger() ~= b:GetInteger() then return false end end; return true end)()",
         "true"},
        {"(function() local a, first = CSimpleRandom(), {}; a:Seed(7); for i = 1, 700 do first[i] = a:GetInteger() end;"
         " a:Seed(7); for i = 1, 700 do if a:GetInteger() ~= first[i] then return false end end; return true end)()",
         "true"},
        // The seed is a 32-bit word.
        {"(function() local a, b = CSimpleRandom(), CSimpleRandom(); a:Seed(4294967296 + 5); b:Seed(5);"
         " return a:GetInteger() == b:GetInteger() end)()",
         "true"},
        {"(function() local a, b = CSimpleRandom(), CSimpleRandom(); a:Seed(-1); b:Seed(4294967295);"
         " return a:GetInteger() == b:GetInteger() end)()",
         "true"},
        // Each draw takes one value: the number and the thousandths follow from the integer.
        {"(function() local a, b = CSimpleRandom(), CSimpleRandom(); a:Seed(9); b:Seed(9);"
         " for i = 1, 1000 do local v = b:GetInteger(); local n, f;"
         " if i % 2 == 0 then n = a:GetNumber(); if math.abs(n - v / 2147483648) > 6e-8 then return 'number ' .. i end"
         " else f = a:GetFixedPoint(); if f ~= CFixedPoint((v % 1000) / 1000) then return 'fixed ' .. i end end"
         " end; return 'same' end)()",
         "same"},
        {"(function() local r = CSimpleRandom(); r:Seed(2024); local lo, hi, flo, fhi, nlo, nhi = 2^40, -1, 2, -1, 2, -1;"
         " for i = 1, 100000 do local v = r:GetInteger(); lo = math.min(lo, v); hi = math.max(hi, v);"
         " local f = r:GetFixedPoint():Get(); flo = math.min(flo, f); fhi = math.max(fhi, f);"
         " local n = r:GetNumber(); nlo = math.min(nlo, n); nhi = math.max(nhi, n) end;"
         " return lo >= 0 and hi <= 2147483647 and hi > 2000000000 and flo == 0 and fhi > 0.99 and fhi < 1"
         " and nlo >= 0 and nhi <= 1 and nhi > 0.999 end)()",
         "true"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(c.m_Expression), c.m_Text) << c.m_Expression;
    // NaN has no 32-bit word to become, so seeding with it is an error.
    EXPECT_EQ(Evaluate("CSimpleRandom():Seed(0/0)").rfind("error: ", 0), 0u);

    // The script's generator is the engine's and leaves the global sequence alone.
    const std::int32_t globalCount = GetRandomCount();
    // A C++ generator with the same seed gives the expected first value, so the script's sequence
    // is tied to the engine's and not merely to itself.
    CMersenneTwister engine;
    engine.Seed(12345);
    const std::int32_t expected = engine.Next();
    EXPECT_EQ(Evaluate("(function() local r = CSimpleRandom(); r:Seed(12345); return r:GetInteger() end)()"),
              std::to_string(expected));
    EXPECT_EQ(GetRandomCount(), globalCount);
}

TEST_F(ValueBindingsTest, GoodsValuesStartAtZeroAndKeepFloats)
{
    const char* fields[] = {"vMoney", "vFuel", "vCrudeOil", "vMetal", "vEnergy", "vSupplies", "vRareMaterials"};
    for (const char* field : fields)
    {
        const std::string name(field);
        // Each expression makes a new CGoodsValues, so a value written for one field cannot hide a
        // wrong start value in the next.
        EXPECT_EQ(Evaluate("CGoodsValues()." + name), "0") << field;
        EXPECT_EQ(Evaluate("(function() local g = CGoodsValues(); g." + name + " = 0.1; return g." + name + " end)()"),
                  "0.10000000149012")
            << field;
    }
    // Writing one field must not show up in another, which would happen if two names led to the
    // same member.
    EXPECT_EQ(Evaluate("(function() local g = CGoodsValues(); g.vFuel = 2; return g.vMoney end)()"), "0");
}

TEST_F(ValueBindingsTest, ArraysHoldZeroesAndRefuseIndicesOutsideThem)
{
    // Indices run from 0 to size - 1, unlike Lua's own tables. In the rows on values, `e` is
    // fetched before SetAt and still shows the new content, so it refers to the element inside the
    // array. That is why it must also keep the array alive once the script has dropped it. Index
    // 2.7 on three elements becomes 2; rounding would give 3 and be refused.
    const struct
    {
        const char* m_Expression;
        const char* m_Text;
    } cases[] = {
        {"CArrayInt(3):GetSize()", "3"},
        {"CArrayFloat(0):GetSize()", "0"},
        {"CArrayInt(3):GetAt(0) + CArrayInt(3):GetAt(2)", "0"},
        {"CArrayFloat(2):GetAt(1)", "0"},
        {"CArrayFix(2):GetAt(1)", "0"},
        {"CArrayFix64(2):GetAt(0)", "0"},
        {"CArrayCountryTag(2):GetAt(1)", "---"},
        {"CArrayCountryTag(2):GetAt(1):GetIndex()", "0"},
        // An index is truncated toward zero.
        {"CArrayInt(3):GetAt(2.7)", "0"},
        {"(function() local a = CArrayFloat(1); a:SetAt(0, 0.1); return a:GetAt(0) end)()", "0.10000000149012"},
        // Numbers are copies; values are the elements themselves.
        {"(function() local a = CArrayInt(2); a:SetAt(1, 5); local v = a:GetAt(1); a:SetAt(1, 9); return v .. ' ' .. a:GetAt(1) end)()",
         "5 9"},
        {"(function() local a = CArrayFix(2); local e = a:GetAt(1); a:SetAt(1, CFixedPoint(2.5)); return e end)()", "2.5"},
        {"(function() local a = CArrayFix64(2); local e = a:GetAt(0); a:SetAt(0, CFixedPoint64(0.5)); return e end)()",
         "0.5"},
        {"(function() local a = CArrayCountryTag(2); local e = a:GetAt(1); a:SetAt(1, CNullTag()); return e == CNullTag() end)()",
         "true"},
        // An element keeps its array alive.
        {"(function() local a = CArrayFix(3); a:SetAt(2, CFixedPoint(4)); local e = a:GetAt(2); a = nil;"
         " collectgarbage(); collectgarbage(); return e + CFixedPoint(1) end)()",
         "5"},
        {"(function() local e = CArrayCountryTag(300):GetAt(299); collectgarbage(); collectgarbage(); return e:GetTag() end)()",
         "---"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Evaluate(c.m_Expression), c.m_Text) << c.m_Expression;

    // For three elements 3 is the first index outside. NaN and the infinities have no integer
    // value and must be refused before they are used as an index.
    const char* indices[] = {"-1", "3", "4294967296 + 3", "1e10", "0/0", "1/0", "-1/0"};
    for (const char* index : indices)
    {
        // Reads and writes are tried on arrays of numbers and of values. The written values have
        // the right type, so the error can only come from the index.
        const std::string i(index);
        EXPECT_EQ(Evaluate("CArrayInt(3):GetAt(" + i + ")").rfind("error: ", 0), 0u) << index;
        EXPECT_EQ(Evaluate("CArrayFix(3):GetAt(" + i + ")").rfind("error: ", 0), 0u) << index;
        EXPECT_EQ(Evaluate("CArrayInt(3):SetAt(" + i + ", 1)").rfind("error: ", 0), 0u) << index;
        EXPECT_EQ(Evaluate("CArrayCountryTag(3):SetAt(" + i + ", CNullTag())").rfind("error: ", 0), 0u) << index;
    }
    // SetAt takes exactly the element type: a plain number is not turned into a CFixedPoint, nor a
    // CFixedPoint into a CFixedPoint64. An array of size 0 is allowed, but even index 0 lies
    // outside it.
    const char* failing[] = {
        "CArrayInt(-1)", "CArrayFloat(0/0)", "CArrayFix(1):SetAt(0, 1.5)", "CArrayCountryTag(1):SetAt(0, 1)",
        "CArrayFix64(1):SetAt(0, CFixedPoint(1))", "CArrayFloat(0):GetAt(0)",
    };
    for (const char* expression : failing)
        EXPECT_EQ(Evaluate(expression).rfind("error: ", 0), 0u) << expression;

    // `e` is taken before the write, so GER and 4 can only appear if the element itself changed,
    // letters and index together.
    ASSERT_EQ(luaL_dostring(m_State.Get(),
                            "function Shows(t) local a = CArrayCountryTag(2); local e = a:GetAt(1); a:SetAt(1, t);"
                            " return tostring(e) .. ' ' .. e:GetIndex() end\n"),
              LUA_OK);
    CScriptCall shows(m_State.Get(), "Shows");
    EXPECT_EQ(shows.Get(std::string(), CCountryTag("GER", 4)), "GER 4");
}

TEST_F(ValueBindingsTest, ArrayElementsCountAgainstTheMemoryLimit)
{
    lua_State* state = m_State.Get();
    // About three quarters of the state's limit each: two do not fit at once.
    const std::string count = std::to_string(script_test::FILLED_STATE_LIMIT / 4 * 3 / sizeof(int));
    // Later checks are relative to this reading, because the registered API already uses part of
    // the limit.
    const std::size_t before = GetScriptMemoryLeft(state);
    // The array goes into a global so that it survives the call and still occupies its memory when
    // the next one is requested.
    EXPECT_EQ(Evaluate("(function() big = CArrayInt(" + count + "); return big:GetSize() end)()"), count);
    // The drop must exceed half the limit, which only happens if the elements are counted, not
    // just the small Lua object that stands for them.
    EXPECT_LT(GetScriptMemoryLeft(state), before - script_test::FILLED_STATE_LIMIT / 2);
    // `big` still refers to the first array, so a collection cannot make room and the second
    // request of the same size has to fail.
    const std::string refused = Evaluate("CArrayInt(" + count + ")");
    EXPECT_NE(refused.find("not enough memory"), std::string::npos) << refused;
    // Both counts fit a 32-bit int, so the size is a legal number and what cannot be met is the
    // memory behind it. Any error is accepted.
    EXPECT_EQ(Evaluate("CArrayInt(1e9)").rfind("error: ", 0), 0u);
    EXPECT_EQ(Evaluate("CArrayFix64(2147483647)").rfind("error: ", 0), 0u);
    // The collection that a refused array runs frees the dropped one.
    EXPECT_EQ(Evaluate("(function() big = nil; big = CArrayInt(" + count + "); return big:GetSize() end)()"), count);
    EXPECT_EQ(Evaluate("(function() big = nil; collectgarbage(); return 0 end)()"), "0");
    // The margin of an eighth of the limit leaves room for what the evaluated chunks left in the
    // state, yet is far smaller than the array, so memory not given back would show.
    EXPECT_GT(GetScriptMemoryLeft(state), before - script_test::FILLED_STATE_LIMIT / 8);
}
