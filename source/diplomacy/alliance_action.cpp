// Proposing, answering and cancelling alliances.

#include "diplomacy/alliance_action.h"

#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/war_action_helpers.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"

namespace
{
// The further relation loss of a cancellation, after the define's.
constexpr int ALLIANCE_CANCEL_EXTRA_RELATION = -30000;
} // namespace

int CAllianceAction::GetActionType() const
{
    return TOKEN_allianceaction;
}

// Covers the state between the two countries only; neutrality limits and influence are left to
// IsSelectable. Value yes demands that no alliance exists, value no that one does, and a war
// between the two rules out both.
bool CAllianceAction::IsValid() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (status == nullptr || actor == nullptr || recipient == nullptr)
        return false;
    if (GetValue())
        return !status->HasAlliance() && !status->HasWar() && !actor->IsPuppet() && !actor->IsGovernmentInExile() &&
               !IsPuppetOfAnother(*recipient, GetActor()) && !InSameRealFaction(GetActor(), GetRecipient());
    // Cancelling needs both countries to be at peace with everyone, not just with each other, so
    // an ally cannot be dropped in the middle of a war.
    if (!status->HasAlliance() || status->HasWar() || actor->IsAtWar() || recipient->IsAtWar() || actor->IsPuppet())
        return false;
    return !IsPuppetOfAnother(*recipient, GetActor());
}

// Holds the tests common to both forms: a country cannot address itself, and a diplomat already on
// the way to the recipient blocks another action.
bool CAllianceAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || actor == nullptr ||
        actor->HasDiplomatEnroute(GetRecipient()))
        return false;
    // Both helpers use the actor without a null test of their own, so they may only be called
    // after the check above.
    return GetValue() ? IsSelectableProposal() : IsSelectableCancellation();
}

bool CAllianceAction::IsSelectableProposal() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (status == nullptr || recipient == nullptr || status->HasAlliance() || status->HasWar() || actor->IsPuppet())
        return false;
    if (IsPuppetOfAnother(*recipient, GetActor()) || recipient->IsGovernmentInExile())
        return false;
    // The limit applies to each side separately: one country above it is enough to block the
    // proposal.
    if (IsAboveNeutralityLimit(*actor, EDiplomacyDefine::ALLIANCE_NEUTRALITY_LIMIT) ||
        IsAboveNeutralityLimit(*recipient, EDiplomacyDefine::ALLIANCE_NEUTRALITY_LIMIT))
        return false;
    return HasWarActionInfluence(GetActor(), EDiplomacyDefine::JOIN_ALLIANCE_INFLUENCE_COST);
}

// The counterpart of the proposal test: the alliance must exist, and neither side may be at war or
// a puppet. Neutrality plays no part here, and the cost compared is the one for leaving.
bool CAllianceAction::IsSelectableCancellation() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (status == nullptr || recipient == nullptr || !status->HasAlliance() || status->HasWar())
        return false;
    if (actor->IsAtWar() || recipient->IsAtWar() || actor->IsPuppet() || recipient->IsPuppet())
        return false;
    return HasWarActionInfluence(GetActor(), EDiplomacyDefine::LEAVE_ALLIANCE_INFLUENCE_COST);
}

// Gives the first reason that applies, from general ones to those of the chosen form. As the last
// line returns a description when nothing stands in the way, a caller cannot take a non-empty text
// for a refusal.
std::string CAllianceAction::CanDo() const
{
    if (std::string refusal = GetCommonRefusal(); !refusal.empty())
        return refusal;
    if (AreAtWar())
        return GetLocalisedText("WEWAR");
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return {};
    if (actor->IsPuppet())
        return GetLocalisedText("SUBJECT");
    if (GetValue())
    {
        // Neutrality matters only for a proposal. The actor is tested first, so when both
        // countries are above the limit the text speaks of the actor.
        if (IsAboveNeutralityLimit(*actor, EDiplomacyDefine::ALLIANCE_NEUTRALITY_LIMIT))
            return NeutralityLimitText("DIP_TO_NEUTR_THREAT", *actor, EDiplomacyDefine::ALLIANCE_NEUTRALITY_LIMIT);
        if (IsAboveNeutralityLimit(*recipient, EDiplomacyDefine::ALLIANCE_NEUTRALITY_LIMIT))
            return NeutralityLimitText("DIP_THEY_TO_NEUTR_THREAT", *recipient,
                                       EDiplomacyDefine::ALLIANCE_NEUTRALITY_LIMIT);
    }
    // The same choice of cost is made in GetDescription; the two must stay in step, or the price
    // shown would differ from the one tested here.
    const EDiplomacyDefine cost =
        GetValue() ? EDiplomacyDefine::JOIN_ALLIANCE_INFLUENCE_COST : EDiplomacyDefine::LEAVE_ALLIANCE_INFLUENCE_COST;
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(cost), 0); !refusal.empty())
        return refusal;
    return GetLocalisedText(GetValue() ? "OFFERALLIANCEDESC" : "CANCELALLIANCEDESC");
}

// The cost goes on a line of its own below the localised text, for joining and leaving alike.
std::string CAllianceAction::GetDescription() const
{
    CLocalisedText text(GetValue() ? "ALLIANCENEWDESC" : "BREAKALLIANCENEWDESC");
    text.SetParameter("COUNTRY", GetRecipient().GetName());
    const EDiplomacyDefine cost =
        GetValue() ? EDiplomacyDefine::JOIN_ALLIANCE_INFLUENCE_COST : EDiplomacyDefine::LEAVE_ALLIANCE_INFLUENCE_COST;
    return text.Format(GetCurrentTextFormat()) + "\n" + GetInfluenceCostText(WarActionDefine(cost), 2);
}

// Hands the pair to the DiploScore_Alliance script function and returns its score unchanged. The
// recipient is passed twice, as the second country and again as the last argument.
int CAllianceAction::GetAIAcceptance() const
{
    return CallDiploScore("DiploScore_Alliance", GetActor(), GetRecipient(), GetRecipient());
}

// A cancellation takes effect at once, whatever the answer field holds. A proposal runs in two
// steps: PROPOSE only pays, and a later ACCEPT or DECLINE settles it. The alliance itself is
// therefore created on acceptance, never when it is proposed.
void CAllianceAction::Execute()
{
    if (!GetValue())
        ExecuteCancellation();
    else if (GetAnswer() == PROPOSE)
        PayWarActionInfluence(GetActor(), EDiplomacyDefine::JOIN_ALLIANCE_INFLUENCE_COST);
    else if (GetAnswer() == ACCEPT)
        ExecuteAcceptance();
    else if (GetAnswer() == DECLINE)
    {
        // The influence paid with the proposal is not given back here.
        PlayActorSound("diplomaticfailure");
        ShowViewpointMessage(MESSAGE_MILALLREJECT, MESSAGE_MILALLWEREJECT, MESSAGE_MILLALLJOINREJECTOTHER);
    }
    // Reached on every path, including those where a helper returned early without changing
    // anything.
    RefreshActionMap();
}

// Takes no influence, because the actor already paid when proposing; a payment here would charge
// twice.
void CAllianceAction::ExecuteAcceptance()
{
    CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return;
    auto* alliance = new CAlliance;
    alliance->SetFirst(GetActor());
    alliance->SetSecond(GetRecipient());
    alliance->SetStartDate(GetDate());
    // A relation that is not accepted ends the step before anything else, so relations, sound and
    // message all stand for an alliance that really exists.
    if (!CCurrentGameState::Get().GetDiplomacy().AddRelation(alliance))
        return;
    // The define is an integer in raw thousandths, so a value of 10000 would change the relation
    // by 10.
    actor->ChangeRelation(GetRecipient(),
                          CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::ALLIANCE_RELATION_CHANGE)));
    PlayActorSound("diplomaticsuccess");
    ShowViewpointMessage(MESSAGE_MILALLACCEPT, MESSAGE_MILALLWEACCEPT, MESSAGE_MILLALLINVACCEPTOTHER);
    RebuildActorAndRecipient();
}

// Unlike a proposal, a cancellation pays and takes effect in one step, with no answer from the
// recipient.
void CAllianceAction::ExecuteCancellation()
{
    CCountry* actor = GetActor().GetCountry();
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    if (actor == nullptr || status == nullptr)
        return;
    // The status is read here for the last time; the steps below work with the actor and the tags
    // only.
    EndWarActionRelation(status->GetAlliance());
    actor->ChangeRelation(GetRecipient(),
                          CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::ALLIANCE_REJECT_RELATION_CHANGE)));
    PayWarActionInfluence(GetActor(), EDiplomacyDefine::LEAVE_ALLIANCE_INFLUENCE_COST);
    ShowViewpointMessage(MESSAGE_MILALLWEBAN, MESSAGE_MILALLBAN, MESSAGE_MILALLBANOTHER);
    // A second loss on top of the define's: -30000 thousandths is -30. It is fixed in the code, so
    // changing the define alone does not remove it.
    actor->ChangeRelation(GetRecipient(), CFixedPoint::FromRaw(ALLIANCE_CANCEL_EXTRA_RELATION));
    // Comes last, so that the rebuild sees the alliance gone and both relation changes made.
    RebuildActorAndRecipient();
}
