// The country, its AI object and the lend-lease lists as arguments of the
// country's calls into the scripts.

#include "ai/script_binding.h"
#include "ai/script_values.h"

#include "ai/orv_ai.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"

namespace
{
// A list copy costs its elements beside the holder; refused before luabind
// starts when the state has no room for it.
template <class T>
void PushArrayCopy(lua_State* state, const CArray<T>& values)
{
    const std::size_t bytes = SCRIPT_REFERENCE_PUSH_RESERVE + static_cast<std::size_t>(values.GetSize()) * sizeof(T);
    if (GetScriptMemoryLeft(state) < bytes)
        throw std::runtime_error("not enough memory to pass a list to the script");
    SProtectedPush job{[](lua_State* target, const void* context) {
                           luabind::detail::convert_to_lua(target, *static_cast<const CArray<T>*>(context));
                       },
                       &values};
    PushOrThrow(state, job);
}
} // namespace

void PushScriptValue(lua_State* state, CCountry* country)
{
    PushScriptReference(state, country);
}

void PushScriptValue(lua_State* state, COrvAI* ai)
{
    PushScriptReference(state, ai);
}

void PushScriptValue(lua_State* state, const CArray<CCountryTag>& tags)
{
    PushArrayCopy(state, tags);
}

void PushScriptValue(lua_State* state, const CArray<CFixedPoint>& values)
{
    PushArrayCopy(state, values);
}

void PushScriptValue(lua_State* state, CWar* war)
{
    if (war == nullptr)
        lua_pushnil(state);
    else
        PushScriptReference(state, war);
}
