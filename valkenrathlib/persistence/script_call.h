#pragma once
// Calls one global script function from the game: the calling thread's state
// (or a given one), the function by its plain global name, the arguments
// converted by PushScriptValue, none or one result converted by
// ReadScriptValue. A failed call or a result of the wrong type is reported once
// ("\nLUA Error: " in the system log) and the caller's fallback is returned;
// whatever the script did before the failure stands. The stack is left as it
// was found.
//
// The value types of this header convert here; the game's classes convert
// through PushScriptValue and ReadScriptValue overloads that their binding
// files declare beside the classes (found by argument-dependent look-up).

#include "persistence/lua_state.h"
#include "persistence/script_call_context.h"

#include <cstdint>
#include <exception>
#include <string>

struct lua_State;

struct SProtectedPush;

// Strings (and the game's classes) are pushed in a protected call: when the
// state has no memory left for them they throw std::runtime_error, which the
// call reports, instead of ending the program. A null text pushes nil.
void PushScriptValue(lua_State* state, int value);
void PushScriptValue(lua_State* state, double value);
void PushScriptValue(lua_State* state, bool value);
void PushScriptValue(lua_State* state, const char* value);
void PushScriptValue(lua_State* state, const std::string& value);
// Runs the push job (see lua_interface.h) for one value; throws
// std::runtime_error when it fails.
void PushOrThrow(lua_State* state, SProtectedPush& job);
// A pointer without a push function of its own must not turn into a boolean.
template <class T>
void PushScriptValue(lua_State* state, T* value) = delete;

// Each is false for a value of another Lua type. An integer takes a number
// only, truncated toward zero and saturated at the ends of its range (NaN is
// no integer); a boolean takes a boolean only; a string takes a string only.
bool ReadScriptValue(lua_State* state, int index, std::int32_t& value);
bool ReadScriptValue(lua_State* state, int index, double& value);
bool ReadScriptValue(lua_State* state, int index, float& value);
bool ReadScriptValue(lua_State* state, int index, bool& value);
bool ReadScriptValue(lua_State* state, int index, std::string& value);

// The steps both call classes share: begin, push the arguments, run, read
// the one result. The call object begins, runs, ends and reports failures
// in its own way.
template <class Call, class Result, class... Arguments>
Result CallForOneResult(Call& call, lua_State* state, Result fallback, const Arguments&... arguments)
{
    if (!call.Begin())
        return fallback;
    try
    {
        (PushScriptValue(state, arguments), ...);
    }
    catch (const std::exception& exception)
    {
        call.Fail(exception.what());
        return fallback;
    }
    if (!call.Run(static_cast<int>(sizeof...(Arguments)), 1))
        return fallback;
    Result result = fallback;
    if (!ReadScriptValue(state, -1, result))
    {
        call.FailWrongResult();
        return fallback;
    }
    call.End();
    return result;
}

class CScriptCall
{
public:
    // The call runs under its own budget, or its caller's when the game is
    // already inside a script call. The context, when given, is the current
    // one of the thread while the call object lives, and its stream (when it
    // has one) is what math.random draws from; without one the call runs in
    // the thread's current context, if any, and draws from its stream.
    CScriptCall(lua_State* state, const char* function, CScriptCallContext* context = nullptr);
    ~CScriptCall();
    CScriptCall(const CScriptCall&) = delete;
    CScriptCall& operator=(const CScriptCall&) = delete;

    // No result. False when the call failed.
    template <class... Arguments>
    bool Call(const Arguments&... arguments)
    {
        if (!Begin())
            return false;
        try
        {
            (PushScriptValue(m_State, arguments), ...);
        }
        catch (const std::exception& exception)
        {
            return Fail(exception.what());
        }
        return Run(static_cast<int>(sizeof...(Arguments)), 0);
    }

    // One result of the fallback's type, or the fallback.
    template <class Result, class... Arguments>
    Result Get(Result fallback, const Arguments&... arguments)
    {
        return CallForOneResult(*this, m_State, fallback, arguments...);
    }

private:
    template <class Call, class Result, class... Arguments>
    friend Result CallForOneResult(Call& call, lua_State* state, Result fallback, const Arguments&... arguments);

    bool Begin();
    bool Run(int argumentCount, int resultCount);
    void End();
    bool Fail(const char* reason);
    void FailWrongResult();

    lua_State* m_State;
    std::string m_Function;
    int m_Top;
    CScriptCallScope m_Scope;
    CScriptCallContext* m_Context;
};

// One global function called many times in a row (a country asking about
// every other country): the function is looked up once, on the first call,
// and the context is the thread's current one while the object lives. Every
// call still runs under its own budget and with the context's stream, pushes
// its own arguments (a game object's reference holds for one call only), and
// a failed call is reported and gives the fallback as CScriptCall's do.
class CRepeatedScriptCall
{
public:
    CRepeatedScriptCall(lua_State* state, const char* function, CScriptCallContext* context = nullptr);
    ~CRepeatedScriptCall();
    CRepeatedScriptCall(const CRepeatedScriptCall&) = delete;
    CRepeatedScriptCall& operator=(const CRepeatedScriptCall&) = delete;

    // One result of the fallback's type, or the fallback.
    template <class Result, class... Arguments>
    Result Get(Result fallback, const Arguments&... arguments)
    {
        const CScriptCallScope scope(m_State, m_Random);
        return CallForOneResult(*this, m_State, fallback, arguments...);
    }

private:
    template <class Call, class Result, class... Arguments>
    friend Result CallForOneResult(Call& call, lua_State* state, Result fallback, const Arguments&... arguments);

    // A copy of the function, looked up first when it is not held yet.
    bool Begin();
    bool Run(int argumentCount, int resultCount);
    void End();
    bool Fail(const char* reason);
    void FailWrongResult();

    lua_State* m_State;
    std::string m_Function;
    int m_Top;
    bool m_Held = false;
    CScriptCallContext* m_Context;
    CMersenneTwister* m_Random;
};
