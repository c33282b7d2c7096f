/*
 * Holds the string functions of a script state to two promises: they answer as Lua's own library
 * does, and they cannot run past the script instruction limit. The first test evaluates each
 * expression in the script state and in a plain Lua state and compares the two texts. The second
 * wraps each costly call in a global function, runs it through CallGlobalFunction and inspects the
 * status, the log and a Lua global. One script state serves all the calls of a test, so a later
 * call also shows that an earlier failure did no lasting harm.
 */
#include "persistence/script_patterns.h"

#include "persistence/lua_interface.h"
#include "persistence/lua_state.h"
#include "valkenrathlib/persistence/lua_fixture.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
class ScriptPatternsTest : public CLuaFixture
{
protected:
    std::vector<std::string> Errors() const { return Logged(LOG_CATEGORY_KERNEL_RELEASE); }

    // The results of the expression as one text, each value by its type.
    static std::string Evaluate(lua_State* state, const std::string& expression)
    {
        const std::string chunk = "local results = table.pack(pcall(function() return " + expression +
                                  " end))\n"
                                  "local parts = {}\n"
                                  "for i = 1, results.n do parts[i] = type(results[i]) .. ':' .. tostring(results[i]) end\n"
                                  "return table.concat(parts, ' ')\n";
        if (luaL_dostring(state, chunk.c_str()) != LUA_OK)
            return std::string("chunk failed: ") + lua_tostring(state, -1);
        // The string must be copied before the stack is cleared, since Lua may collect it
        // afterwards.
        std::string text = lua_tostring(state, -1);
        lua_settop(state, 0);
        return text;
    }

    CLuaState m_State;
};
} // namespace

// The library's own functions are the reference: every case gives the same
// results, captures and errors in a script state as in a plain Lua state.
TEST_F(ScriptPatternsTest, ResultsAgreeWithLuasOwnLibrary)
{
    // Beside ordinary matches the list covers edges and errors. In 'hello', start 6 is one past
    // the last letter and start 10 lies beyond that. Malformed patterns such as '[a' and '(a' must
    // raise the same message, and forty open captures exceed Lua's default limit of 32. The
    // doubled backslash leaves the escape to Lua, so '\\0' is a zero byte there.
    const char* const expressions[] = {
        "string.find('hello world', 'o w')",
        "string.find('hello world', 'o', 6)",
        "string.find('hello world', 'l', -3)",
        "string.find('hello', '')",
        "string.find('hello', '', 10)",
        "string.find('hello', '', 6)",
        "string.find('a.b', '.', 1, true)",
        "string.find('a+b', '+', 1, true)",
        "string.find('hello world', '(o)(r)')",
        "string.find('hello', '()ll()')",
        "string.find('  x', '^%s*')",
        "string.find('abc', '^b')",
        "string.find('abc', 'c$')",
        "string.find('a$c', '$c')",
        "string.find('THE (quick) fox', '%((%a+)%)')",
        "string.find('f(a(b)c)d', '%b()')",
        "string.find('f(a(b c', '%b()')",
        "string.find('THE quick', '%f[%a]%a+', 4)",
        "string.find('key = value', '(%w+)%s*=%s*(%w+)')",
        "string.find('aaa', 'a-b')",
        "string.find('aaab', 'a-b')",
        "string.find('aaab', 'a*')",
        "string.find('aaab', 'a+b')",
        "string.find('ab', 'a?b')",
        "string.find('b', 'a?b')",
        "string.find('x1y22z333', '%d+', 4)",
        "string.find('[x]', '[%]x]+')",
        "string.find('a-z', '[a%-z]+')",
        "string.find('abcXYZ', '[^a-c]+')",
        "string.find('abab', '(ab)%1')",
        "string.find('abc', '%')",
        "string.find('abc', '[a')",
        "string.find('abc', '(a')",
        "string.find('abc', 'a)')",
        "string.find('abc', '%1')",
        "string.find('abc', '%f')",
        "string.find('abc', '%b')",
        "string.find('a\\0b', '\\0')",
        "string.find('a\\0b', '%z')",
        "string.match('2024-05-06', '(%d+)-(%d+)-(%d+)')",
        "string.match('  trim  ', '^%s*(.-)%s*$')",
        "string.match('hello', '()')",
        "string.match('hello', 'x')",
        "string.match('hello', '.-', 10)",
        "string.match('one two', '%a+', -3)",
        "string.match('PUNCT!?', '%p+')",
        "string.match('CamelCase', '%u%l+', 2)",
        "string.match('tab\\there', '%c')",
        "string.match('0x1F', '%x+', 3)",
        "string.match('a', ('('):rep(40))",
        "string.gsub('hello world', 'o', '0')",
        "string.gsub('hello world', 'o', '0', 1)",
        "string.gsub('hello', '', '-')",
        "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('hello world', '%w+', '%0 %0')",
        "string.gsub('abc', '%w', '%%')",
        "string.gsub('abc', '%w', '%2')",
        "string.gsub('abc', '%w', '%x')",
        "string.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7})",
        "string.gsub('$name is $unknown', '%$(%w+)', {name = false})",
        "string.gsub('a b c', '%a', function(c) return c:upper() end)",
        "string.gsub('a b c', '%a', function(c) if c == 'b' then return nil end return 1 end)",
        "string.gsub('a b', '%a', function() return {} end)",
        "string.gsub('abc', '^a', 'x')",
        "string.gsub('abc', '^b', 'x')",
        "string.gsub('abc', 'b*', '-')",
        "string.gsub('abc', '()', '%1')",
        "string.gsub('abc', 'b', true)",
        "string.gsub('x = 1, y = 2', '(%w+) = (%w+)', '%2 = %1')",
        "('a,b,,c'):gsub(',', ';')",
        "select('#', string.gsub('abc', '.', {}))",
    };
    lua_State* reference = luaL_newstate();
    ASSERT_NE(reference, nullptr);
    luaL_openlibs(reference);
    for (const char* expression : expressions)
        EXPECT_EQ(Evaluate(m_State.Get(), expression), Evaluate(reference, expression)) << expression;
    // gmatch, walked to the end.
    const char* const walks[] = {
        "local t = {} for k, v in string.gmatch('a=1, b=2, c=3', '(%w+)=(%w+)') do t[#t + 1] = k .. v end return table.concat(t, ' ')",
        "local t = {} for w in ('one two  three'):gmatch('%a*') do t[#t + 1] = '[' .. w .. ']' end return table.concat(t)",
        "local t = {} for p in ('abc'):gmatch('()') do t[#t + 1] = p end return table.concat(t, ',')",
        "local t = {} for w in ('abc'):gmatch('^a') do t[#t + 1] = w end return table.concat(t, ',')",
    };
    for (const char* walk : walks)
    {
        // A walk is a list of statements with its own return, while Evaluate puts its argument
        // after a return, so the walk becomes a function called on the spot.
        const std::string expression = "(function() " + std::string(walk) + " end)()";
        EXPECT_EQ(Evaluate(m_State.Get(), expression), Evaluate(reference, expression)) << walk;
    }
    lua_close(reference);
}

TEST_F(ScriptPatternsTest, QuadraticPatternsFailAtTheBudget)
{
    lua_State* state = m_State.Get();
    // subject has no b, so '.-b' fails from every start after running to the end: about 200000 *
    // 200000 / 2, or 20 thousand million steps, far above the limit of 20 million. survived sets
    // finished after its pcall, which would expose an error that pcall had absorbed.
    ASSERT_EQ(luaL_dostring(state, "subject = string.rep('a', 200000)\n"
                                   "big = string.rep('a', 100000) .. 'b'\n"
                                   "function survived(f) local ok = pcall(f) finished = 'yes' end\n"),
              LUA_OK);
    // One '%b()' search of big only tries about 100001 starts, well within the limit, so the loop
    // of a million searches fails only if the cost adds up across calls.
    const char* const calls[] = {
        "string.find(subject, '.-b')",
        "subject:find('a*a*a*b')",
        "string.match(subject, '(a-)b')",
        "string.gsub(subject, 'a-b', '')",
        "for w in subject:gmatch('a*c') do end",
        "string.find(subject, string.rep('a', 100000) .. 'b', 1, true)",
        "string.find(string.rep('(', 200000), '%b()')",
        "for i = 1, 1000000 do string.find(big, '%b()') end",
        // pcall cannot swallow the budget's error.
        "pcall(string.find, subject, '.-b') survived(function() end)",
    };
    for (const char* call : calls)
    {
        SCOPED_TRACE(call);
        // Emptied for each call so that the count of one error below belongs to this call alone.
        m_Log.clear();
        // finished goes from 'no' to 'yes' only if the call returns, so a final 'no' proves that
        // the function was cut short.
        const std::string script = std::string("function hostile() finished = 'no' ") + call + " finished = 'yes' end\n";
        // This only defines hostile; the costly work starts in CallGlobalFunction, inside the
        // timed part.
        ASSERT_EQ(luaL_dostring(state, script.c_str()), LUA_OK);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(CallGlobalFunction("hostile", state), LUA_ERRRUN);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("script instruction limit exceeded (20000000)"), std::string::npos) << errors[0];
        // At the script's line.
        EXPECT_EQ(errors[0].rfind("\nLUA Error: [string \"function hostile()", 0), 0u) << errors[0];
        lua_getglobal(state, "finished");
        EXPECT_STREQ(lua_tostring(state, -1), "no");
        lua_pop(state, 1);
    }
    // The state serves the next call.
    ASSERT_EQ(luaL_dostring(state, "function fine() result = ('a,b'):gsub(',', ';') end"), LUA_OK);
    // The limit counts afresh for each call, or this one would fail after those above. gsub also
    // returns a count, which the single assignment drops.
    EXPECT_EQ(CallGlobalFunction("fine", state), LUA_OK);
    lua_getglobal(state, "result");
    EXPECT_STREQ(lua_tostring(state, -1), "a;b");
    lua_pop(state, 1);
}
