// Loading and calling Lua scripts, and the error reports of failed calls.
//
// Lua raises errors with longjmp: every function here that Lua may call back
// (the message handler, the global look-up) keeps no C++ object with a
// destructor alive across a Lua call that can fail.

#include "persistence/lua_interface.h"

#include "persistence/lua_state.h"
#include "platform/log.h"
#include "vfs/file.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
// What the message handler leaves for the caller of a protected call: the
// traceback of the calls that failed, taken while they were still on the stack.
struct SCapturedTraceback
{
    bool m_Captured = false;
    std::string m_Text;
};

// A traceback lists at most this many of the outermost and of the innermost
// levels; a deeper stack gets one line for the levels between them.
constexpr int TRACEBACK_OUTER_LEVELS = 10;
constexpr int TRACEBACK_INNER_LEVELS = 11;

// The number of call levels from firstLevel on. lua_getstack walks the levels
// one by one, so the depth is found by doubling and halving rather than by
// asking for every level.
int CountLevels(lua_State* state, int firstLevel)
{
    lua_Debug info;
    int present = firstLevel;
    int absent = firstLevel + 1;
    if (lua_getstack(state, firstLevel, &info) == 0)
        return 0;
    while (lua_getstack(state, absent, &info) != 0)
    {
        present = absent;
        absent *= 2;
    }
    while (absent - present > 1)
    {
        const int middle = present + (absent - present) / 2;
        if (lua_getstack(state, middle, &info) != 0)
            present = middle;
        else
            absent = middle;
    }
    return present + 1 - firstLevel;
}

// False when the level cannot be described.
bool AppendLevel(lua_State* state, int level, int depth, std::string& text)
{
    lua_Debug info;
    if (lua_getstack(state, level, &info) == 0 || lua_getinfo(state, "nSluf", &info) == 0)
        return false;
    // "f" pushed the level's function; only its description is wanted.
    lua_pop(state, 1);
    text.append(static_cast<std::size_t>(depth), '\t');
    if (info.name != nullptr)
    {
        text += info.name;
        text += " - ";
    }
    text += info.short_src;
    text += ':';
    text += std::to_string(info.currentline);
    text += '\n';
    return true;
}

// Outermost level first, each one tab further in.
void AppendTraceback(lua_State* state, int firstLevel, std::string& text)
{
    const int count = CountLevels(state, firstLevel);
    const int lastLevel = firstLevel + count - 1;
    int depth = 0;
    if (count <= TRACEBACK_OUTER_LEVELS + TRACEBACK_INNER_LEVELS)
    {
        for (int level = lastLevel; level >= firstLevel; --level)
            depth += AppendLevel(state, level, depth, text) ? 1 : 0;
        return;
    }
    for (int shown = 0; shown < TRACEBACK_OUTER_LEVELS; ++shown)
        depth += AppendLevel(state, lastLevel - shown, depth, text) ? 1 : 0;
    const int leftOut = count - TRACEBACK_OUTER_LEVELS - TRACEBACK_INNER_LEVELS;
    text.append(static_cast<std::size_t>(depth++), '\t');
    text += "... (" + std::to_string(leftOut) + " levels left out)\n";
    for (int level = firstLevel + TRACEBACK_INNER_LEVELS - 1; level >= firstLevel; --level)
        depth += AppendLevel(state, level, depth, text) ? 1 : 0;
}

// The traceback record of the innermost protected call this thread made
// through ProtectedCall. The handler is a plain C function, found without an
// upvalue, so that setting it up allocates nothing in the state.
thread_local SCapturedTraceback* t_Captured = nullptr;

// The message handler of protected calls: records the traceback without the
// handler's own level and hands the error value on unchanged.
int CaptureTraceback(lua_State* state)
{
    SCapturedTraceback* captured = t_Captured;
    if (captured == nullptr)
        return 1;
    try
    {
        captured->m_Text.clear();
        AppendTraceback(state, 1, captured->m_Text);
        captured->m_Captured = true;
    }
    catch (...)
    {
        // No exception may cross Lua's C frames; the report then uses the caller's stack.
        captured->m_Captured = false;
    }
    return 1;
}

// Pushes the global named by the string behind the light userdata argument.
// Runs protected, because making the name may run out of memory and the
// globals table may carry an __index that raises an error for unknown names.
int PushGlobal(lua_State* state)
{
    const auto* name = static_cast<const std::string*>(lua_touserdata(state, 1));
    lua_getglobal(state, name->c_str());
    return 1;
}

// lua_pcall with the traceback handler below the function; the handler is
// removed again before returning, whatever the outcome.
int ProtectedCall(lua_State* state, int argumentCount, int resultCount, SCapturedTraceback& captured)
{
    const int handlerIndex = lua_gettop(state) - argumentCount;
    lua_pushcfunction(state, CaptureTraceback);
    lua_insert(state, handlerIndex);
    SCapturedTraceback* const enclosing = t_Captured;
    t_Captured = &captured;
    const int status = lua_pcall(state, argumentCount, resultCount, handlerIndex);
    t_Captured = enclosing;
    lua_remove(state, handlerIndex);
    return status;
}

void ReportCaptured(lua_State* state, const SCapturedTraceback& captured)
{
    if (captured.m_Captured)
        ReportLuaError(state, captured.m_Text);
    else
        ReportLuaError(state);
}

// The text of an error value that is no string: its __tostring when it has
// one that gives a string (run under the budget), else its type.
std::string DescribeOtherErrorValue(lua_State* state)
{
    const int value = lua_gettop(state);
    if (lua_checkstack(state, 2) != 0)
    {
        const CScriptCallScope scope(state);
        lua_pushcfunction(state, ConvertErrorValue);
        lua_pushvalue(state, value);
        const bool converted = lua_pcall(state, 1, 1, 0) == LUA_OK && lua_type(state, -1) == LUA_TSTRING;
        std::string text = converted ? std::string(lua_tostring(state, -1)) : std::string();
        lua_settop(state, value);
        if (converted)
            return text;
    }
    return std::string("(error object is a ") + luaL_typename(state, value) + " value)";
}

// The text of the error value on top of the stack, whatever its type.
std::string DescribeErrorValue(lua_State* state)
{
    if (lua_type(state, -1) == LUA_TSTRING)
    {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        return std::string(text, length);
    }
    // Formatted here: Lua's own conversion would allocate in the state.
    if (lua_type(state, -1) == LUA_TNUMBER)
    {
        char text[64];
        std::snprintf(text, sizeof(text), LUA_NUMBER_FMT, static_cast<double>(lua_tonumber(state, -1)));
        return text;
    }
    return DescribeOtherErrorValue(state);
}
} // namespace

int RunScriptFile(const std::string& path, lua_State* state, const std::string& entryFunction)
{
    // Opening throws CFileException (logged by the file system) when the file is missing.
    const CScriptCallScope scope(state);
    CFile file(CStream::TYPE_BINARY, path, false);
    const std::int32_t length = file.GetLength();
    std::vector<char> buffer(length > 0 ? static_cast<std::size_t>(length) : 0);
    if (!buffer.empty())
        file.Read(buffer.data(), buffer.size());

    const int top = lua_gettop(state);
    // Text chunks only: precompiled chunks from data could do anything to the state.
    int status = luaL_loadbufferx(state, buffer.data(), buffer.size(), path.c_str(), "t");
    std::vector<char>().swap(buffer);
    if (status == LUA_OK)
    {
        SCapturedTraceback captured;
        status = ProtectedCall(state, 0, 0, captured);
        if (status == LUA_OK)
        {
            if (!entryFunction.empty())
                CallGlobalFunction(entryFunction, state);
        }
        else
        {
            ReportCaptured(state, captured);
        }
    }
    else
    {
        ReportLuaError(state);
    }
    lua_settop(state, top);
    return status;
}

int PushGlobalFunction(const std::string& name, lua_State* state)
{
    const int top = lua_gettop(state);
    lua_pushcfunction(state, PushGlobal);
    lua_pushlightuserdata(state, const_cast<std::string*>(&name));
    SCapturedTraceback lookUp;
    const int status = ProtectedCall(state, 1, 1, lookUp);
    if (status != LUA_OK)
    {
        ReportCaptured(state, lookUp);
        lua_settop(state, top);
    }
    return status;
}

int CallGlobalFunction(const std::string& name, lua_State* state)
{
    const CScriptCallScope scope(state);
    const int top = lua_gettop(state);
    int status = PushGlobalFunction(name, state);
    if (status != LUA_OK)
        return status;
    status = CallProtected(state, 0, 0);
    lua_settop(state, top);
    return status;
}

int CallProtected(lua_State* state, int argumentCount, int resultCount)
{
    const CScriptCallScope scope(state);
    const int functionIndex = lua_gettop(state) - argumentCount;
    SCapturedTraceback captured;
    const int status = ProtectedCall(state, argumentCount, resultCount, captured);
    if (status != LUA_OK)
    {
        ReportCaptured(state, captured);
        lua_settop(state, functionIndex - 1);
    }
    return status;
}

void ReportLuaError(lua_State* state)
{
    if (state == nullptr || lua_gettop(state) == 0)
        return;
    // The message is a value on the stack, not a call level: the traceback
    // is the same with it still there.
    ReportLuaError(state, BuildLuaTraceback(state));
}

void ReportLuaError(lua_State* state, const std::string& traceback)
{
    if (state == nullptr || lua_gettop(state) == 0)
        return;
    std::string message = DescribeErrorValue(state);
    lua_pop(state, 1);

    if (ExtractScriptPath(message).empty())
        message += " - no script source to reload";
    // The traceback's lines end in newlines already; an empty one leaves the
    // entry ending with the message's newline.
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "\nLUA Error: " << message << "\n" << traceback;
}

int ConvertErrorValue(lua_State* state)
{
    if (luaL_getmetafield(state, 1, "__tostring") == 0)
        return 0;
    lua_pop(state, 1);
    luaL_tolstring(state, 1, nullptr);
    return 1;
}

void ReportScriptError(const std::string& message)
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "\nLUA Error: " << message
                                     << (ExtractScriptPath(message).empty() ? " - no script source to reload" : "")
                                     << "\n";
}

namespace
{
// Runs the push of the job behind the light userdata argument; no exception
// leaves it.
int RunPush(lua_State* state)
{
    auto* job = static_cast<SProtectedPush*>(lua_touserdata(state, 1));
    lua_pop(state, 1);
    try
    {
        job->m_Push(state, job->m_Context);
    }
    catch (...)
    {
        job->m_Threw = true;
        return 0;
    }
    return lua_gettop(state);
}
} // namespace

bool RunProtectedPush(lua_State* state, SProtectedPush& job, int count)
{
    const int top = lua_gettop(state);
    if (lua_checkstack(state, count + 2) == 0)
        return false;
    lua_pushcfunction(state, RunPush);
    lua_pushlightuserdata(state, &job);
    if (lua_pcall(state, 1, LUA_MULTRET, 0) != LUA_OK || job.m_Threw || lua_gettop(state) != top + count)
    {
        lua_settop(state, top);
        return false;
    }
    return true;
}

std::string BuildLuaTraceback(lua_State* state)
{
    std::string text;
    if (state != nullptr)
        AppendTraceback(state, 0, text);
    return text;
}

std::string ExtractScriptPath(const std::string& message)
{
    // Chunks are named by their virtual path, which data may spell with either separator.
    const std::size_t backslash = message.find("script\\");
    const std::size_t slash = message.find("script/");
    const std::size_t start = backslash < slash ? backslash : slash;
    if (start == std::string::npos)
        return std::string();
    const std::size_t extension = message.find(".lua", start + 7);
    if (extension == std::string::npos)
        return std::string();
    return message.substr(start, extension + 4 - start);
}
