// Calls of global script functions from the game.

#include "persistence/script_call.h"

#include "persistence/lua_interface.h"

#include <lua.hpp>

#include <cmath>
#include <stdexcept>

// Carries values between the game and Lua and runs two kinds of script call. A call goes through
// Begin, which puts the function on the stack, the PushScriptValue overloads, Run and
// ReadScriptValue, and End then cuts the stack back. CScriptCall pushes its function afresh for
// each call, while CRepeatedScriptCall keeps it in one stack slot and runs copies.
void PushScriptValue(lua_State* state, int value)
{
    lua_pushinteger(state, value);
}

void PushScriptValue(lua_State* state, double value)
{
    lua_pushnumber(state, value);
}

void PushScriptValue(lua_State* state, bool value)
{
    lua_pushboolean(state, value ? 1 : 0);
}

void PushScriptValue(lua_State* state, const char* value)
{
    // std::string cannot be built from a null pointer, so null becomes nil before the conversion.
    if (value == nullptr)
    {
        lua_pushnil(state);
        return;
    }
    PushScriptValue(state, std::string(value));
}

void PushScriptValue(lua_State* state, const std::string& value)
{
    SProtectedPush job{[](lua_State* target, const void* context) {
                           const auto* text = static_cast<const std::string*>(context);
                           lua_pushlstring(target, text->data(), text->size());
                       },
                       &value};
    PushOrThrow(state, job);
}

void PushOrThrow(lua_State* state, SProtectedPush& job)
{
    if (!RunProtectedPush(state, job, 1))
        throw std::runtime_error("not enough memory to pass a value to the script");
}

bool ReadScriptValue(lua_State* state, int index, std::int32_t& value)
{
    // lua_type and not lua_isnumber, which would also accept a string such as "12".
    if (lua_type(state, index) != LUA_TNUMBER)
        return false;
    const lua_Number number = lua_tonumber(state, index);
    if (std::isnan(number))
        return false;
    // Casting a double outside the int32 range is undefined, so both ends are caught before the
    // cast: 3e9 gives INT32_MAX, while -3.7 reaches the cast and becomes -3.
    if (number >= 2147483647.0)
        value = INT32_MAX;
    else if (number <= -2147483648.0)
        value = INT32_MIN;
    else
        value = static_cast<std::int32_t>(number);
    return true;
}

bool ReadScriptValue(lua_State* state, int index, double& value)
{
    if (lua_type(state, index) != LUA_TNUMBER)
        return false;
    value = lua_tonumber(state, index);
    return true;
}

bool ReadScriptValue(lua_State* state, int index, float& value)
{
    double number = 0;
    if (!ReadScriptValue(state, index, number))
        return false;
    value = static_cast<float>(number);
    return true;
}

bool ReadScriptValue(lua_State* state, int index, bool& value)
{
    if (lua_type(state, index) != LUA_TBOOLEAN)
        return false;
    value = lua_toboolean(state, index) != 0;
    return true;
}

bool ReadScriptValue(lua_State* state, int index, std::string& value)
{
    // Checked first because lua_tolstring would accept a number and turn the stack slot itself
    // into a string.
    if (lua_type(state, index) != LUA_TSTRING)
        return false;
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    value.assign(text, length);
    return true;
}

// The stack height is noted before the call pushes anything, and End later cuts back to it.
// Without a context the stream is that of the thread's current one, or null.
CScriptCall::CScriptCall(lua_State* state, const char* function, CScriptCallContext* context)
    : m_State(state), m_Function(function), m_Top(lua_gettop(state)),
      m_Scope(state, context != nullptr ? context->GetRandom() : CScriptCallContext::GetCurrentRandom()),
      m_Context(context)
{
    if (m_Context != nullptr)
        m_Context->Push();
}

CScriptCall::~CScriptCall()
{
    End();
    if (m_Context != nullptr)
        m_Context->Pop();
}

bool CScriptCall::Begin()
{
    End();
    return PushGlobalFunction(m_Function, m_State) == LUA_OK;
}

bool CScriptCall::Run(int argumentCount, int resultCount)
{
    const CGameCallScope game(m_State);
    const bool succeeded = CallProtected(m_State, argumentCount, resultCount) == LUA_OK;
    if (!succeeded)
        End();
    return succeeded;
}

void CScriptCall::End()
{
    lua_settop(m_State, m_Top);
}

bool CScriptCall::Fail(const char* reason)
{
    End();
    ReportScriptError(m_Function + ": " + reason);
    return false;
}

void CScriptCall::FailWrongResult()
{
    // Read before End, which drops the value whose type is named here.
    const std::string found = luaL_typename(m_State, -1);
    End();
    ReportScriptError(m_Function + ": the result has the wrong type (" + found + ")");
}

CRepeatedScriptCall::CRepeatedScriptCall(lua_State* state, const char* function, CScriptCallContext* context)
    : m_State(state), m_Function(function), m_Top(lua_gettop(state)), m_Context(context),
      m_Random(context != nullptr ? context->GetRandom() : CScriptCallContext::GetCurrentRandom())
{
    if (m_Context != nullptr)
        m_Context->Push();
}

CRepeatedScriptCall::~CRepeatedScriptCall()
{
    // Not End, which would leave the held function on the stack.
    lua_settop(m_State, m_Top);
    if (m_Context != nullptr)
        m_Context->Pop();
}

bool CRepeatedScriptCall::Begin()
{
    End();
    if (!m_Held)
    {
        if (PushGlobalFunction(m_Function, m_State) != LUA_OK)
            return false;
        // Set only after a successful look-up, so a failed one is tried again on the next call.
        m_Held = true;
    }
    // The copy, the call's arguments and the error handler.
    if (lua_checkstack(m_State, LUA_MINSTACK) == 0)
        return Fail("no stack left for the call");
    // A call consumes the function it runs, so a copy goes on top. With m_Top 4 the held function
    // stays at 5, the copy lands at 6 and the arguments follow from 7.
    lua_pushvalue(m_State, m_Top + 1);
    return true;
}

bool CRepeatedScriptCall::Run(int argumentCount, int resultCount)
{
    const CGameCallScope game(m_State);
    const bool succeeded = CallProtected(m_State, argumentCount, resultCount) == LUA_OK;
    if (!succeeded)
        End();
    return succeeded;
}

void CRepeatedScriptCall::End()
{
    // With m_Top 4 this cuts back to 5 once the function is held, and to 4 before that.
    lua_settop(m_State, m_Top + (m_Held ? 1 : 0));
}

bool CRepeatedScriptCall::Fail(const char* reason)
{
    End();
    ReportScriptError(m_Function + ": " + reason);
    return false;
}

void CRepeatedScriptCall::FailWrongResult()
{
    const std::string found = luaL_typename(m_State, -1);
    End();
    ReportScriptError(m_Function + ": the result has the wrong type (" + found + ")");
}
