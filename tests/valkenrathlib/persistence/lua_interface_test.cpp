/*
 * Drives scripts through the running, calling and error-reporting functions and checks three
 * things: the status that comes back, the exact text that reaches the log, and the height of the
 * Lua stack afterwards. A test usually writes a script into the fixture's mounted folder, runs it
 * by its virtual path, then reads globals to learn which parts ran. The log, the mounted folder
 * and the Lua state belong to the fixture object, which the framework makes anew for each test, so
 * nothing carries over between tests. Within one test the log keeps growing, which is why the
 * loops over cases clear it first.
 */
#include "persistence/lua_interface.h"

#include "persistence/lua_state.h"
#include "platform/exception.h"
#include "valkenrathlib/persistence/lua_fixture.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace
{
class LuaInterfaceTest : public CLuaFixture
{
protected:
    // Script errors are expected under this category. The result is a copy made at the time of the
    // call, so a list taken before a later run does not show that run's lines.
    std::vector<std::string> Errors() const { return Logged(LOG_CATEGORY_KERNEL_RELEASE); }

    // An unset global reads as 0, because lua_tointeger gives 0 for nil; the tests use this to
    // show that a script did not run. The look-up is unprotected, so do not call it on a state
    // whose globals raise errors when read.
    int GetGlobalInt(const char* name)
    {
        lua_getglobal(m_State.Get(), name);
        const int value = static_cast<int>(lua_tointeger(m_State.Get(), -1));
        lua_pop(m_State.Get(), 1);
        return value;
    }

    // As a member it is made before SetUp installs the recording logger and mounts the folder, and
    // closed after TearDown has run.
    CLuaState m_State;
};

// The writer callback for lua_dump, which may hand over the chunk in several pieces, so each is
// appended. The size must be passed on because the bytes can contain zeros; returning 0 tells Lua
// to continue.
int WriteChunk(lua_State*, const void* data, std::size_t size, void* target)
{
    static_cast<std::string*>(target)->append(static_cast<const char*>(data), size);
    return 0;
}
} // namespace

TEST_F(LuaInterfaceTest, ScriptsSeeOnlyTheSafeLibraries)
{
    lua_State* state = m_State.Get();
    // Each expression must be true inside the state.
    const char* checks[] = {
        "io == nil",
        "os == nil",
        "debug == nil",
        "dofile == nil",
        "loadfile == nil",
        // require keeps the preload searcher and the file-system one only.
        "type(require) == 'function'",
        "package.loadlib == nil and package.searchpath == nil",
        "package.path == nil and package.cpath == nil",
        "#package.searchers == 2 and package.loaders == package.searchers",
        "not pcall(require, 'socket.core')",
        "type(string.format) == 'function'",
        "type(table.insert) == 'function'",
        "type(math.floor) == 'function'",
        "type(pcall) == 'function' and type(setmetatable) == 'function'",
        "load('return 7')() == 7",
        "loadstring == nil or loadstring('return 8')() == 8",
        // An environment passed to load is honoured; one left out is not nil.
        "load('return x', 'chunk', 't', {x = 9})() == 9",
        "load('return math ~= nil')() == true",
        // Precompiled chunks are refused, whatever mode the script asks for.
        "load(string.dump(function() return 1 end)) == nil",
        "load(string.dump(function() return 1 end), 'b', 'b') == nil",
        "loadstring == nil or loadstring(string.dump(function() return 1 end)) == nil",
    };
    // Each expression is compiled as a chunk of its own, "return io == nil" for example, so a
    // failure names the one check that broke.
    for (const char* check : checks)
    {
        const std::string code = std::string("return ") + check;
        ASSERT_EQ(luaL_loadstring(state, code.c_str()), LUA_OK) << check;
        // The streamed text is evaluated only when the assertion fails, and then the top of the
        // stack holds the error message.
        ASSERT_EQ(lua_pcall(state, 0, 1, 0), LUA_OK) << check << ": " << lua_tostring(state, -1);
        EXPECT_TRUE(lua_toboolean(state, -1)) << check;
        lua_pop(state, 1);
    }
}

TEST_F(LuaInterfaceTest, RunsTheFileAndItsEntryFunction)
{
    // The two counters tell apart a run of the file's body from a call of its entry function.
    WriteFile("script/entry.lua", "loaded = (loaded or 0) + 1\nfunction main() called = (called or 0) + 1 end\n");

    // An empty entry name runs the body alone, so main is defined but called stays unset.
    EXPECT_EQ(RunScriptFile("script/entry.lua", m_State.Get(), ""), LUA_OK);
    EXPECT_EQ(GetGlobalInt("loaded"), 1);
    EXPECT_EQ(GetGlobalInt("called"), 0);

    // Running the same path again executes the body again in the same state: loaded goes from 1 to
    // 2, and main is then called for the first time.
    EXPECT_EQ(RunScriptFile("script/entry.lua", m_State.Get(), "main"), LUA_OK);
    EXPECT_EQ(GetGlobalInt("loaded"), 2);
    EXPECT_EQ(GetGlobalInt("called"), 1);

    EXPECT_EQ(CallGlobalFunction("main", m_State.Get()), LUA_OK);
    EXPECT_EQ(GetGlobalInt("called"), 2);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}

TEST_F(LuaInterfaceTest, MissingEntryFunctionIsReportedButTheFileSucceeds)
{
    WriteFile("script/plain.lua", "x = 1\n");
    // The status describes the file, not the entry function, so a caller learns of a failed entry
    // function from the log alone.
    EXPECT_EQ(RunScriptFile("script/plain.lua", m_State.Get(), "nowhere"), LUA_OK);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(errors[0].rfind("\nLUA Error: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("attempt to call a nil value - no script source to reload\n"), std::string::npos)
        << errors[0];
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}

TEST_F(LuaInterfaceTest, SyntaxErrorIsLoggedAndNothingRuns)
{
    // The first line is valid on purpose: the whole file must compile before any of it runs, so
    // ran must stay unset.
    WriteFile("script/bad.lua", "ran = 1\nx = = 2\n");
    WriteFile("ai/bad.lua", "ran = 1\nx = = 2\n");

    // A file that fails to load must not go on to its entry function; a call of the undefined main
    // would log a second error here.
    EXPECT_EQ(RunScriptFile("script/bad.lua", m_State.Get(), "main"), LUA_ERRSYNTAX);
    EXPECT_EQ(RunScriptFile("ai/bad.lua", m_State.Get(), "main"), LUA_ERRSYNTAX);
    EXPECT_EQ(GetGlobalInt("ran"), 0);

    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    // The chunk is named by the path; with a script path in it the message
    // needs no note, without one it says it cannot be reloaded.
    EXPECT_EQ(errors[0].rfind("\nLUA Error: [string \"script/bad.lua\"]:2: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].find("no script source"), std::string::npos);
    EXPECT_EQ(errors[1].rfind("\nLUA Error: [string \"ai/bad.lua\"]:2: ", 0), 0u) << errors[1];
    EXPECT_NE(errors[1].find(" - no script source to reload\n"), std::string::npos) << errors[1];
}

TEST_F(LuaInterfaceTest, RuntimeErrorIsLoggedWithTheTracebackOfTheFailingCalls)
{
    WriteFile("script/deep.lua",
              "function inner()\n"
              "  error('boom')\n"
              "end\n"
              "function middle()\n"
              "  inner()\n"
              "end\n"
              "middle()\n");

    EXPECT_EQ(RunScriptFile("script/deep.lua", m_State.Get(), ""), LUA_ERRRUN);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Levels run from the outermost to the innermost, each one tab deeper, with the line each had
    // reached: the body at 7 calling middle, middle at 5 calling inner, inner at 2 calling error.
    // The body has no name to show, and a C function has no line, hence -1.
    EXPECT_EQ(errors[0],
              "\nLUA Error: [string \"script/deep.lua\"]:2: boom\n"
              "[string \"script/deep.lua\"]:7\n"
              "\tmiddle - [string \"script/deep.lua\"]:5\n"
              "\t\tinner - [string \"script/deep.lua\"]:2\n"
              "\t\t\terror - [C]:-1\n");
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);

    // The state stays usable.
    WriteFile("script/after.lua", "after = 3\n");
    EXPECT_EQ(RunScriptFile("script/after.lua", m_State.Get(), ""), LUA_OK);
    EXPECT_EQ(GetGlobalInt("after"), 3);
}

TEST_F(LuaInterfaceTest, DeepRecursionGetsAShortTracebackQuickly)
{
    // The first script fails by itself at a great depth; the second recurses until Lua's stack
    // limit stops it. Adding 1 to the result keeps these from being tail calls, which would drop
    // their frames and leave no deep stack to trace.
    const struct
    {
        const char* script;
        const char* message;
    } cases[] = {
        {"function down(n)\n  if n == 0 then error('bottom') end\n  return 1 + down(n - 1)\nend\ndown(100000)\n", "bottom"},
        {"function down(n)\n  return 1 + down(n + 1)\nend\ndown(0)\n", "stack overflow"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.script);
        m_Log.clear();
        WriteFile("script/deep.lua", entry.script);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunScriptFile("script/deep.lua", m_State.Get(), ""), LUA_ERRRUN);
        // A traceback of every level would take far longer; a short one about a
        // second, several on a loaded machine under the sanitizers.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(entry.message), std::string::npos);
        // The entry's leading newline, the message, 10 outer levels, the gap, 11 inner levels.
        EXPECT_EQ(std::count(errors[0].begin(), errors[0].end(), '\n'), 24) << errors[0].substr(0, 2000);
        // A line that starts without a tab is the outermost level, so this shows that the cut
        // keeps that end of the stack.
        EXPECT_NE(errors[0].find("\n[string \"script/deep.lua\"]:"), std::string::npos);
        EXPECT_NE(errors[0].find(" levels left out)\n"), std::string::npos);
        // Bounds the indentation too: a line indented by its true depth in the first case would
        // alone hold about 100000 tabs.
        EXPECT_LT(errors[0].size(), 4000u);
        EXPECT_EQ(lua_gettop(m_State.Get()), 0);
    }
    WriteFile("script/after.lua", "after = 4\n");
    EXPECT_EQ(RunScriptFile("script/after.lua", m_State.Get(), ""), LUA_OK);
    EXPECT_EQ(GetGlobalInt("after"), 4);
}

TEST_F(LuaInterfaceTest, TracebackOfTwentyOneLevelsIsWhole)
{
    WriteFile("script/deep.lua", "function down(n)\n  if n == 0 then error('bottom') end\n  down(n - 1)\nend\ndown(19)\n");
    EXPECT_EQ(RunScriptFile("script/deep.lua", m_State.Get(), ""), LUA_ERRRUN);
    ASSERT_EQ(Errors().size(), 1u);
    // The chunk, 20 calls of down and error itself: 22 levels, one past the bound.
    EXPECT_NE(Errors()[0].find("... (1 levels left out)\n"), std::string::npos) << Errors()[0];

    m_Log.clear();
    // One call fewer: the chunk, 19 calls of down and error make 21 levels, which just fit.
    WriteFile("script/deep.lua", "function down(n)\n  if n == 0 then error('bottom') end\n  down(n - 1)\nend\ndown(18)\n");
    EXPECT_EQ(RunScriptFile("script/deep.lua", m_State.Get(), ""), LUA_ERRRUN);
    ASSERT_EQ(Errors().size(), 1u);
    const std::string whole = Errors()[0];
    EXPECT_EQ(whole.find("left out"), std::string::npos) << whole;
    // The leading newline, the message line and 21 levels make 23.
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 23);
    // The outermost level has no tab, so the 21st has 20.
    EXPECT_NE(whole.find(std::string(20, '\t') + "error - [C]:-1\n"), std::string::npos) << whole;
}

TEST_F(LuaInterfaceTest, EntryFunctionErrorCarriesItsTraceback)
{
    WriteFile("script/ai.lua", "function tick()\n  local t = nil\n  return t.x\nend\n");
    // The file itself loads, so the status is LUA_OK although tick fails. Its body has returned by
    // the time tick is called, which leaves tick as the only level; the failed index is no call,
    // so no C level follows it.
    EXPECT_EQ(RunScriptFile("script/ai.lua", m_State.Get(), "tick"), LUA_OK);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    // A function called from C has no name of its own in the traceback.
    EXPECT_EQ(errors[0], "\nLUA Error: [string \"script/ai.lua\"]:3: attempt to index local 't' (a nil value)\n"
                         "[string \"script/ai.lua\"]:3\n");
}

TEST_F(LuaInterfaceTest, ErrorValuesOfEveryTypeAreLogged)
{
    // Level 0 in error(42, 0) keeps Lua from putting a position before the value, so the text is
    // exactly 42.
    const struct
    {
        const char* script;
        const char* message;
    } cases[] = {
        {"error({code = 1})\n", "(error object is a table value)"},
        {"error(42, 0)\n", "42"},
        {"error()\n", "(error object is a nil value)"},
        {"error(true)\n", "(error object is a boolean value)"},
        {"error(setmetatable({}, {__tostring = function() return 'described' end}))\n", "described"},
        // A __tostring that fails, loops or gives no text leaves the type.
        {"error(setmetatable({}, {__tostring = function() error('again') end}))\n", "(error object is a table value)"},
        {"error(setmetatable({}, {__tostring = function() while true do end end}))\n",
         "(error object is a table value)"},
        {"error(setmetatable({}, {__tostring = function() return {} end}))\n", "(error object is a table value)"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.script);
        m_Log.clear();
        WriteFile("script/value.lua", entry.script);
        EXPECT_EQ(RunScriptFile("script/value.lua", m_State.Get(), ""), LUA_ERRRUN);
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        // The note depends on the message, not on the traceback: none of these messages contains a
        // script path, though the file that raised them has one.
        EXPECT_EQ(errors[0].rfind(std::string("\nLUA Error: ") + entry.message + " - no script source to reload\n", 0), 0u)
            << errors[0];
        EXPECT_EQ(lua_gettop(m_State.Get()), 0);
    }
}

TEST_F(LuaInterfaceTest, MissingFileThrowsAndReportsNoLuaError)
{
    // A missing file is reported by an exception rather than by a Lua status, so callers must be
    // ready for both.
    EXPECT_THROW(RunScriptFile("script/none.lua", m_State.Get(), "main"), CFileException);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}

TEST_F(LuaInterfaceTest, PrecompiledFilesAreRefused)
{
    lua_State* state = m_State.Get();
    // Compiles the chunk without running it, so ran is still unset when the file is tried.
    ASSERT_EQ(luaL_loadstring(state, "ran = 1"), LUA_OK);
    std::string bytes;
    // The dump comes from the same Lua that will read it, so the refusal cannot be due to a
    // foreign or damaged header. lua_dump leaves the function on the stack, hence the pop.
    ASSERT_EQ(lua_dump(state, WriteChunk, &bytes), 0);
    lua_pop(state, 1);
    WriteFile("script/compiled.lua", bytes);

    EXPECT_EQ(RunScriptFile("script/compiled.lua", state, ""), LUA_ERRSYNTAX);
    EXPECT_EQ(GetGlobalInt("ran"), 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("binary chunk"), std::string::npos) << Errors()[0];
}

TEST_F(LuaInterfaceTest, GlobalsThatRaiseErrorsOnLookUpAreReported)
{
    // A strict mode: reading an unknown global is an error.
    WriteFile("script/strict.lua",
              "setmetatable(_G, {__index = function(t, k) error('unknown global ' .. k, 2) end})\n");
    // Looking up the entry function calls the script's __index, which raises an error. That
    // look-up has to happen inside a protected call, since an error outside one would end in Lua's
    // panic handler.
    EXPECT_EQ(RunScriptFile("script/strict.lua", m_State.Get(), "missing"), LUA_OK);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("unknown global missing"), std::string::npos) << Errors()[0];
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}

TEST_F(LuaInterfaceTest, CallProtectedLeavesResultsOrReports)
{
    lua_State* state = m_State.Get();
    // A chunk loaded from a string is named by its own text, which is why the traceback below
    // shows the source in place of a path.
    ASSERT_EQ(luaL_dostring(state, "function add(a, b) return a + b end"), LUA_OK);

    lua_getglobal(state, "add");
    lua_pushinteger(state, 2);
    lua_pushinteger(state, 3);
    // The function and its two arguments are replaced by the one result.
    ASSERT_EQ(CallProtected(state, 2, 1), LUA_OK);
    EXPECT_EQ(lua_tointeger(state, -1), 5);
    lua_pop(state, 1);

    lua_pushinteger(state, 99);  // below the call, must survive it
    lua_getglobal(state, "add");
    lua_pushinteger(state, 2);
    lua_pushnil(state);
    // On failure the function and its arguments are gone and no result stands in for them,
    // although one was asked for. Check the status before reading results.
    EXPECT_EQ(CallProtected(state, 2, 1), LUA_ERRRUN);
    EXPECT_EQ(lua_gettop(state), 1);
    EXPECT_EQ(lua_tointeger(state, -1), 99);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("attempt to perform arithmetic"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("(a nil value) - no script source to reload\n"
                               "[string \"function add(a, b) return a + b end\"]:1\n"),
              std::string::npos)
        << Errors()[0];
}

TEST_F(LuaInterfaceTest, ReportLuaErrorLogsEveryValue)
{
    lua_State* state = m_State.Get();
    // Nothing runs: the traceback is empty.
    EXPECT_EQ(BuildLuaTraceback(state), "");

    // Backslashes count as a script path as well, so the logged message carries no note about
    // reloading.
    lua_pushstring(state, "[string \"script\\ai\\x.lua\"]:4: failed");
    // Takes the value off the stack; with nothing running there is no traceback, so the entry ends
    // after the message line.
    ReportLuaError(state);
    EXPECT_EQ(lua_gettop(state), 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "\nLUA Error: [string \"script\\ai\\x.lua\"]:4: failed\n");

    // Any other value is described by its type; an empty stack reports nothing.
    lua_newtable(state);
    ReportLuaError(state);
    EXPECT_EQ(lua_gettop(state), 0);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[1], "\nLUA Error: (error object is a table value) - no script source to reload\n");
    ReportLuaError(state);
    EXPECT_EQ(Errors().size(), 2u);
}

TEST(LuaScriptPath, ExtractScriptPath)
{
    // A path starts at "script" with either slash and ends at the first ".lua" after it. An
    // earlier "a.lua" is passed over, the first of two paths wins, and the name between may be
    // empty, as in "script\.lua". Without a full match the result is empty.
    const struct
    {
        const char* message;
        const char* path;
    } cases[] = {
        {"[string \"script\\ai\\germany.lua\"]:12: oops", "script\\ai\\germany.lua"},
        {"[string \"script/autoexec.lua\"]:1: oops", "script/autoexec.lua"},
        {"a.lua then script\\b.lua and script\\c.lua", "script\\b.lua"},
        {"script\\ without an extension", ""},
        {"no path at all", ""},
        {"", ""},
        {"script\\.lua", "script\\.lua"},
        {"script/x.lu", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractScriptPath(c.message), c.path) << c.message;
}
