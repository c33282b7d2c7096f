// The script faces of the diplomatic actions that scripts make besides
// trade, licences and debts. An action a script makes, with the constructor
// or with Create, belongs to the script and is freed when its Lua value is
// collected; Create makes exactly what the constructor makes. The score
// hooks that take the scored action get a copy of it.

#include "ai/script_binding.h"

#include "core/string.h"
#include "diplomacy/alliance_action.h"
#include "diplomacy/align_action.h"
#include "diplomacy/call_ally_action.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/embargo_action.h"
#include "diplomacy/expeditionary_force_action.h"
#include "diplomacy/faction_action.h"
#include "diplomacy/guarantee_action.h"
#include "diplomacy/influence_nation_action.h"
#include "diplomacy/lend_lease_action.h"
#include "diplomacy/military_access_action.h"
#include "diplomacy/nap_action.h"
#include "diplomacy/peace_action.h"
#include "persistence/country_tag.h"
#include "text/localised_text.h"
#include "units/unit.h"

#include <memory>

namespace
{
// Returned by value: the script owns the new action like a constructed one.
template <class TAction>
TAction ActionCreate(const CCountryTag& actor, const CCountryTag& recipient)
{
    return TAction(actor, recipient);
}

CCallAllyAction CallAllyCreate(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus)
{
    return CCallAllyAction(actor, recipient, versus);
}

CCountryTag CallAllyGetVersus(const CCallAllyAction& action)
{
    return action.GetVersus();
}

// The action's title text: "SENDEXPED" for an offer, "RESENDEXPED" or
// "RETRIEVEEXPED" for a return.
CString ExpeditionGetTag(const CSendExpeditionaryForceAction& action)
{
    return CString(GetLocalisedText(action.GetCommandKey()));
}

// The force as the game holds it now; nil when there is none or it is gone.
CUnit* ExpeditionGetUnit(const CSendExpeditionaryForceAction& action)
{
    return action.FindUnit();
}

// Runs inside the score's protected push.
void PushActionCopy(lua_State* state, const void* action)
{
    std::unique_ptr<CDiplomaticAction> copy = static_cast<const CDiplomaticAction*>(action)->Clone();
    luabind::detail::make_instance(state, std::move(copy));
}

// The pattern of most actions: Create, then the constructor.
template <class TAction>
luabind::class_<TAction, CDiplomaticAction> BindPairAction(const char* name)
{
    using namespace luabind;
    return std::move(class_<TAction, CDiplomaticAction>(name)
                         .scope[def("Create", &ActionCreate<TAction>)]
                         .def(constructor<const CCountryTag&, const CCountryTag&>()));
}
} // namespace

luabind::scope BindDeclareWarAction()
{
    return BindPairAction<CDeclareWarAction>("CDeclareWarAction");
}

luabind::scope BindGuaranteeAction()
{
    return BindPairAction<CGuaranteeAction>("CGuaranteeAction");
}

luabind::scope BindInfluenceNation()
{
    return BindPairAction<CInfluenceNation>("CInfluenceNation");
}

luabind::scope BindMilitaryAccessAction()
{
    return BindPairAction<CMilitaryAccessAction>("CMilitaryAccessAction");
}

luabind::scope BindAllianceAction()
{
    return BindPairAction<CAllianceAction>("CAllianceAction");
}

luabind::scope BindOfferMilitaryAccessAction()
{
    return BindPairAction<COfferMilitaryAccessAction>("COfferMilitaryAccessAction");
}

luabind::scope BindCallAllyAction()
{
    using namespace luabind;
    return class_<CCallAllyAction, CDiplomaticAction>("CCallAllyAction")
        .scope[def("Create", &CallAllyCreate)]
        .def(constructor<const CCountryTag&, const CCountryTag&, const CCountryTag&>())
        .def("GetVersus", &CallAllyGetVersus)
        .def("SetVersus", &CCallAllyAction::SetVersus);
}

luabind::scope BindRequestLendLeaseAction()
{
    return BindPairAction<CRequestLendLeaseAction>("CRequestLendLeaseAction");
}

luabind::scope BindOfferLendLeaseAction()
{
    return BindPairAction<COfferLendLeaseAction>("COfferLendLeaseAction");
}

luabind::scope BindNapAction()
{
    return BindPairAction<CNapAction>("CNapAction");
}

luabind::scope BindInfluenceAllianceLeader()
{
    return BindPairAction<CInfluenceAllianceLeader>("CInfluenceAllianceLeader");
}

luabind::scope BindEmbargoAction()
{
    return BindPairAction<CEmbargoAction>("CEmbargoAction");
}

luabind::scope BindFactionAction()
{
    return BindPairAction<CFactionAction>("CFactionAction");
}

luabind::scope BindPeaceAction()
{
    using namespace luabind;
    return class_<CPeaceAction, CDiplomaticAction>("CPeaceAction")
        .def(constructor<const CCountryTag&, const CCountryTag&>());
}

luabind::scope BindSendExpeditionaryForceAction()
{
    using namespace luabind;
    return class_<CSendExpeditionaryForceAction, CDiplomaticAction>("CSendExpeditionaryForceAction")
        .enum_("ClaimType")[(value("TAKE", CSendExpeditionaryForceAction::TAKE),
                             value("SEND", CSendExpeditionaryForceAction::SEND))]
        .def(constructor<const CCountryTag&, const CCountryTag&>())
        .def("GetTag", &ExpeditionGetTag)
        .def("GetUnit", &ExpeditionGetUnit)
        .def("GetClaimType", &CSendExpeditionaryForceAction::GetClaimType);
}

void InstallActionScorePushers()
{
    SetScoreActionPusher(&PushActionCopy);
}
