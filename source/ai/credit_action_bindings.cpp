// The script faces of the licence and debt actions. An action a script makes
// belongs to the script; the licence's score hands the scripts a copy, so
// that no score changes the offer it judges.

#include "ai/script_binding.h"

#include "diplomacy/debt_action.h"
#include "diplomacy/licence_technology_action.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "units/subunit_definition.h"

namespace
{
const CSubUnitDefinition* LicenceGetSubunit(const CLicenceTechnologyAction& action)
{
    return action.GetSubunit();
}

void LicenceSetSubunit(CLicenceTechnologyAction& action, const CSubUnitDefinition& type)
{
    action.SetSubunit(&type);
}

// Runs inside the score's protected push.
void PushLicenceCopy(lua_State* state, const void* action)
{
    const auto& licence = *static_cast<const CLicenceTechnologyAction*>(action);
    luabind::detail::convert_to_lua(state, CLicenceTechnologyAction(licence));
}
} // namespace

luabind::scope BindLicenceTechnologyAction()
{
    using namespace luabind;
    return class_<CLicenceTechnologyAction, CDiplomaticAction>("CLicenceTechnologyAction")
        .def(constructor<const CCountryTag&, const CCountryTag&>())
        .def("GetSubunit", &LicenceGetSubunit)
        .def("SetSubunit", &LicenceSetSubunit)
        .def("GetSerial", &CLicenceTechnologyAction::GetSerial)
        .def("SetSerial", &CLicenceTechnologyAction::SetSerial)
        .def("GetParalell", &CLicenceTechnologyAction::GetParallel)
        .def("SetParallel", &CLicenceTechnologyAction::SetParallel)
        .def("GetMoney", &CLicenceTechnologyAction::GetMoney)
        .def("SetMoney", &CLicenceTechnologyAction::SetMoney);
}

luabind::scope BindDebtAction()
{
    using namespace luabind;
    return class_<CDebtAction, CDiplomaticAction>("CDebtAction")
        .def(constructor<const CCountryTag&, const CCountryTag&>());
}

void InstallCreditActionPushers()
{
    CLicenceTechnologyAction::SetScriptPusher(&PushLicenceCopy);
}
