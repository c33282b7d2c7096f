// Guarantees of independence, alone or by the whole faction.

#include "diplomacy/guarantee_action.h"

#include "diplomacy/diplomacy_members.h"
#include "diplomacy/war_action_helpers.h"
#include "institutions/faction.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"
#include "rules/rule.h"

namespace
{
// A pair without a status record counts as not free, so callers need no null test. The guarantee
// is looked up per pair, whichever of the two gave it.
bool GuaranteePairIsFree(const CCountryTag& guarantor, const CCountryTag& guaranteed)
{
    const CDiplomacyStatus* status = WarActionStatus(guarantor, guaranteed);
    return status != nullptr && !status->HasWar() && status->GetGuarantee() == nullptr;
}

// The first country is the guarantor and the second the guaranteed; CanDo reads the direction from
// this order. The flag marks guarantees given through the faction. The result tells Execute
// whether the relation was taken up.
bool AddGuaranteeRelation(const CCountryTag& guarantor, const CCountryTag& guaranteed, const COrvDate& date,
                          bool faction)
{
    auto* guarantee = new CGuarantee(faction);
    guarantee->SetFirst(guarantor);
    guarantee->SetSecond(guaranteed);
    guarantee->SetStartDate(date);
    return CCurrentGameState::Get().GetDiplomacy().AddRelation(guarantee);
}
} // namespace

int CGuaranteeAction::GetActionType() const
{
    return TOKEN_guaranteeaction;
}

bool CGuaranteeAction::IsValid() const
{
    // Only the giving form exists.
    return GetValue() && GuaranteePairIsFree(GetActor(), GetRecipient()) && GetRecipient().GetCountry() != nullptr;
}

bool CGuaranteeAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || actor == nullptr)
        return false;
    // Influence and neutrality are tested on the guarantor alone; the recipient's state only
    // matters through IsValid.
    if (!HasWarActionInfluence(GetActor(), EDiplomacyDefine::GUARANTEE_INFLUENCE_COST) ||
        IsAboveNeutralityLimit(*actor, EDiplomacyDefine::GUARANTEE_NEUTRALITY_LIMIT))
        return false;
    return IsValid();
}

// Reads the rule of the actor's country only; partners are not asked for theirs. A missing country
// counts as not having the rule.
bool CGuaranteeAction::HasFactionRule() const
{
    const CCountry* actor = GetActor().GetCountry();
    return actor != nullptr && actor->GetRules().GetValue(_RULE_ALLIANCE_GUARANTEE_);
}

std::string CGuaranteeAction::CanDo() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return {};
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return GetCommonRefusal();
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(EDiplomacyDefine::GUARANTEE_INFLUENCE_COST), 2);
        !refusal.empty())
        return refusal;
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    // The guarantor is stored first, so the recipient in that place means the guarantee runs from
    // them to the actor; otherwise the actor already gives one.
    if (const CGuarantee* guarantee = status != nullptr ? status->GetGuarantee() : nullptr)
        return GetLocalisedText(guarantee->GetFirst().GetIndex() == GetRecipient().GetIndex() ? "THEYGUARANT"
                                                                                               : "HASGUARANT");
    if (AreAtWar())
        return GetLocalisedText("WEWAR");
    if (IsAboveNeutralityLimit(*actor, EDiplomacyDefine::GUARANTEE_NEUTRALITY_LIMIT))
        return NeutralityLimitText("DIP_TO_NEUTR", *actor, EDiplomacyDefine::GUARANTEE_NEUTRALITY_LIMIT);
    return GetLocalisedText("GUARANTDESC");
}

std::string CGuaranteeAction::GetDescription() const
{
    CLocalisedText text("GUARANTNEWDESC");
    text.SetParameter("COUNTRY", GetRecipient().GetName());
    std::string description = text.Format(GetCurrentTextFormat());
    // The extra line announces the partners' guarantees under the same rule that Execute checks,
    // so text and effect stay in step.
    if (HasFactionRule())
        description += "\n" + GetLocalisedText("ALLIES_GUARANT");
    return description + "\n" + GetInfluenceCostText(WarActionDefine(EDiplomacyDefine::GUARANTEE_INFLUENCE_COST), 2);
}

void CGuaranteeAction::Execute()
{
    // The relation is added before anything else, so a failure leaves no partner guarantees, no
    // cost and no message.
    if (!GetValue() || !AddGuaranteeRelation(GetActor(), GetRecipient(), GetDate(), false))
        return;
    if (HasFactionRule())
        AddFactionGuarantees();
    // The actor pays once, however many partners join in: with five partner guarantees the cost is
    // the same as with none.
    PayWarActionInfluence(GetActor(), EDiplomacyDefine::GUARANTEE_INFLUENCE_COST);
    ShowViewpointMessage(MESSAGE_WEGUARAT, MESSAGE_GUARATOUS, MESSAGE_GUARATOOTHER);
    RebuildActorAndRecipient();
}

void CGuaranteeAction::AddFactionGuarantees() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return;
    const CFaction& faction = actor->GetFaction();
    // Under the rule, a country without a real faction still gives its own guarantee, but has no
    // partners to add.
    if (!faction.IsValid())
        return;
    // Works on a copy of the member list, so adding relations cannot disturb the loop.
    std::vector<CCountryTag> members;
    for (const CCountryTag& member : faction.GetMembers())
        members.push_back(member);
    for (const CCountryTag& member : members)
    {
        // The actor's guarantee already exists at this point, and a recipient in the same faction
        // must not guarantee itself.
        if (member.GetIndex() == GetActor().GetIndex() || member.GetIndex() == GetRecipient().GetIndex())
            continue;
        // Each partner is judged by its own pair with the recipient, so one at war with it is
        // passed over and the rest still follow. The results are not checked: a partner whose
        // relation is refused does not undo the others.
        if (GuaranteePairIsFree(member, GetRecipient()))
            AddGuaranteeRelation(member, GetRecipient(), GetDate(), true);
    }
}
