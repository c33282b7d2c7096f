// The script faces of decisions and their scopes: a decision's two condition
// tests, and a scope's country and province, both handed to the scripts as
// references.

#include "ai/script_binding.h"
#include "ai/script_values.h"

#include "core/string.h"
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

CString DecisionKey(const CDecision& decision)
{
    return CString(decision.GetName());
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
        .def("GetKey", &DecisionKey)
        .def("IsPotential", &CDecision::IsPotential)
        .def("IsAllowed", &CDecision::IsAllowed);
}

void PushScriptValue(lua_State* state, const CDecision* decision)
{
    PushScriptReference(state, decision);
}

void PushScriptValue(lua_State* state, CEventScope* scope)
{
    PushScriptReference(state, scope);
}
