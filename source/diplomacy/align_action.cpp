// Aligning towards a faction's leader, and ending the alignment.

#include "diplomacy/align_action.h"

#include "diplomacy/diplomacy_members.h"
#include "diplomacy/war_action_helpers.h"
#include "institutions/faction.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"
#include "rules/date_text.h"

int CInfluenceAllianceLeader::GetActionType() const
{
    return TOKEN_influence_leaders;
}

// Follows the recipient's present faction, so the result can change between two calls when the
// recipient changes faction. Callers have to expect null.
const CStaticModifier* CInfluenceAllianceLeader::GetFactionModifier() const
{
    const CCountry* recipient = GetRecipient().GetCountry();
    return recipient != nullptr ? recipient->GetFaction().GetModifier() : nullptr;
}

// Asks for the modifier of the recipient's present faction only; a modifier the actor holds from
// another faction does not count. No modifier or no actor gives false.
bool CInfluenceAllianceLeader::ActorHoldsFactionModifier() const
{
    const CStaticModifier* modifier = GetFactionModifier();
    const CCountry* actor = GetActor().GetCountry();
    return modifier != nullptr && actor != nullptr && actor->HasTimedModifier(modifier);
}

// The faction is tested for validity before its leader is asked for. Leader and recipient are
// compared by tag index.
bool CInfluenceAllianceLeader::IsRecipientFactionLeader() const
{
    const CCountry* recipient = GetRecipient().GetCountry();
    return recipient != nullptr && recipient->GetFaction().IsValid() &&
           recipient->GetFaction().GetFactionLeader().GetIndex() == GetRecipient().GetIndex();
}

// One member at war with the actor is enough, whether or not it is the recipient itself. Without a
// real faction there is nobody to be at war with, so the answer is false.
bool CInfluenceAllianceLeader::IsActorAtWarWithFaction() const
{
    const CCountry* recipient = GetRecipient().GetCountry();
    if (recipient == nullptr || !recipient->GetFaction().IsValid())
        return false;
    for (const CCountryTag& member : recipient->GetFaction().GetMembers())
        if (WarActionAtWar(GetActor(), member))
            return true;
    return false;
}

// Looks at the relation between the two countries, not at the timed modifier;
// ActorHoldsFactionModifier covers that. The two can disagree, so the callers that start an
// alignment test both.
bool CInfluenceAllianceLeader::IsAligning() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    return status != nullptr && status->IsAligning();
}

bool CInfluenceAllianceLeader::IsValid() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return false;
    // Only starting needs peace and a leading recipient. Ending skips both tests, so an alignment
    // can still be ended after the recipient has lost the faction's lead.
    if (GetValue() && (WarActionAtWar(GetActor(), GetRecipient()) || !IsRecipientFactionLeader()))
        return false;
    if (actor->GetFaction().IsValid() || actor->IsPuppet() || recipient->IsPuppet())
        return false;
    return actor->Exists() && recipient->Exists();
}

// Stricter than IsValid in that it also weighs the influence cost and the state of the alignment.
// Each test can only refuse, so their order does not affect the result.
bool CInfluenceAllianceLeader::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr || GetActor().GetIndex() == GetRecipient().GetIndex())
        return false;
    if (GetValue() && WarActionAtWar(GetActor(), GetRecipient()))
        return false;
    if (!HasWarActionInfluence(GetActor(), EDiplomacyDefine::ALIGN_INFLUENCE_COST))
        return false;
    // Reads as "held must equal ending": with value yes the modifier must be absent, with value no
    // it must be present. The IsAligning test below follows the same pattern, so ending needs both
    // the modifier and the relation.
    if (ActorHoldsFactionModifier() != !GetValue())
        return false;
    if (GetValue() && !IsRecipientFactionLeader())
        return false;
    if (IsAligning() != !GetValue())
        return false;
    // Ending passes whatever wars there are. For a start, the actor's own war state is asked
    // first, which spares a country at peace the walk over the faction's members.
    return !GetValue() || !actor->IsAtWar() || !IsActorAtWarWithFaction();
}

// Returns the first reason that applies, so the order of the tests decides which text is shown. A
// non-empty result is not in itself a refusal: with no objection the closing ALIGNDESC text is
// returned, and only a missing country gives an empty string.
std::string CInfluenceAllianceLeader::CanDo() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return {};
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return GetCommonRefusal();
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(EDiplomacyDefine::ALIGN_INFLUENCE_COST), 2);
        !refusal.empty())
        return refusal;
    if (AreAtWar())
        return GetLocalisedText("WEWAR");
    // Tested before the texts below, which take the faction's name and its leader from it.
    const CFaction& faction = recipient->GetFaction();
    if (!faction.IsValid())
        return GetLocalisedText("ALIGN_NO_FACTION");
    if (GetValue() && !IsRecipientFactionLeader())
    {
        CLocalisedText text("ALIGN_NOT_LEADER");
        text.SetParameter("FACTION", faction.GetName());
        text.SetParameter("LEADER", faction.GetFactionLeader().GetName());
        return text.Format(GetCurrentTextFormat());
    }
    if (GetValue() && IsAligning())
    {
        CLocalisedText text("ALIGN_ALLREADY_ALL");
        text.SetParameter("FACTION", faction.GetName());
        // The status can be used without a null test because IsAligning() has just returned true,
        // which it does only for an existing status.
        text.SetParameter("DATE", ToLongText(WarActionStatus(GetActor(), GetRecipient())->GetAlignment()->GetEndDate()));
        return text.Format(GetCurrentTextFormat());
    }
    if (actor->IsAtWar() && IsActorAtWarWithFaction())
        return GetLocalisedText("AT_WAR_WITH_FACTION");
    return GetLocalisedText("ALIGNDESC");
}

// Only the starting text takes the duration, value and faction; the ending text is given the
// recipient alone.
std::string CInfluenceAllianceLeader::GetDescription() const
{
    CLocalisedText text(GetValue() ? "ALIGNNEWDESC" : "STOPALIGNNEWDESC");
    text.SetParameter("RECIPIENT", GetRecipient().GetName());
    if (GetValue())
    {
        const CCountry* recipient = GetRecipient().GetCountry();
        text.SetParameter("TIME", DaysOrUnlimitedText(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE));
        text.SetParameter("VAL", AlignTowardsValueText(GetFactionModifier()));
        text.SetParameter("FACTION", recipient != nullptr ? recipient->GetFaction().GetName() : std::string());
    }
    return text.Format(GetCurrentTextFormat());
}

// Starting has its own method. Ending does nothing unless the actor holds the modifier of the
// recipient's present faction, and it charges no influence here.
void CInfluenceAllianceLeader::Execute()
{
    if (GetValue())
    {
        ExecuteStart();
        return;
    }
    CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr || !ActorHoldsFactionModifier())
        return;
    actor->EndAlignment(*recipient);
    RebuildActorAndRecipient();
}

// Repeats the state tests rather than relying on IsSelectable, so executing the action twice
// neither adds a second alignment nor charges twice.
void CInfluenceAllianceLeader::ExecuteStart()
{
    const CCountry* recipient = GetRecipient().GetCountry();
    // The modifier can run out before the alignment does: either one blocks
    // a second alignment.
    if (recipient == nullptr || ActorHoldsFactionModifier() || IsAligning())
        return;
    auto* alignment = new CAlign;
    alignment->SetFirst(GetActor());
    alignment->SetSecond(GetRecipient());
    alignment->SetStartDate(GetDate());
    // Influence is paid and the message shown only once the relation has been accepted; a refused
    // one leaves the actor's influence as it was.
    if (!CCurrentGameState::Get().GetDiplomacy().AddRelation(alignment))
        return;
    PayWarActionInfluence(GetActor(), EDiplomacyDefine::ALIGN_INFLUENCE_COST);
    const CExtraTexts extra{
        {"VAL", AlignTowardsValueText(FindAlignTowardsModifier(recipient->GetFaction()))},
        {"TIME", DaysOrUnlimitedText(EDiplomacyDefine::DAYS_OF_ALIGN_RELATION_CHANGE)},
        {"FACTION", recipient->GetFaction().GetName()}};
    ShowViewpointMessage(MESSAGE_WEALIGN, MESSAGE_THEYALIGN, MESSAGE_OTHERALIGN, extra);
    RebuildActorAndRecipient();
}
