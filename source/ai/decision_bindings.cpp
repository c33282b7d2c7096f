// The script faces of decisions and their scopes: a decision's two condition
// tests, and a scope's country and province, both handed to the scripts as
// references.

#include "ai/script_binding.h"
#include "ai/script_values.h"

#include "persistence/country_tag.h"
#include "persistence/lua_interface.h"
#include "script/decision.h"
#include "script/event_scope.h"

#include <stdexcept>

namespace
{
CCountryTag GetScopeCountry(const CEventScope& scope)
{
    return scope.GetCountry();
}

void SetScopeCountry(CEventScope& scope, const CCountryTag& country)
{
    scope.SetCountry(country);
}

int GetScopeProvince(const CEventScope& scope)
{
    return scope.GetProvince();
}

// Memory a reference's push needs at most: luabind's userdata and its holder.
constexpr std::size_t REFERENCE_PUSH_RESERVE = 4096;

// As the values' push: protected, refused before luabind starts when the
// state is too full.
template <class T>
void PushReferenceProtected(lua_State* state, T* object)
{
    if (GetScriptMemoryLeft(state) < REFERENCE_PUSH_RESERVE)
        throw std::runtime_error("not enough memory to pass a reference to the script");
    SProtectedPush job{[](lua_State* target, const void* context) {
                           luabind::detail::convert_to_lua(target, static_cast<T*>(const_cast<void*>(context)));
                       },
                       object};
    PushOrThrow(state, job);
}

// No province (0) or a province of the map.
void SetScopeProvince(CEventScope& scope, int province)
{
    if (province != CEventScope::NO_PROVINCE && !IsMapProvince(province))
        throw std::out_of_range("province out of range");
    scope.SetProvince(province);
}
} // namespace

luabind::scope BindEventScope()
{
    using namespace luabind;
    return class_<CEventScope>("CEventScope")
        .property("_Country", &GetScopeCountry, &SetScopeCountry)
        .property("_nProvince", &GetScopeProvince, &SetScopeProvince);
}

luabind::scope BindDecision()
{
    using namespace luabind;
    return class_<CDecision>("CDecision")
        .def("IsPotential", &CDecision::IsPotential)
        .def("IsAllowed", &CDecision::IsAllowed);
}

void PushScriptValue(lua_State* state, const CDecision* decision)
{
    PushReferenceProtected(state, decision);
}

void PushScriptValue(lua_State* state, CEventScope* scope)
{
    PushReferenceProtected(state, scope);
}
