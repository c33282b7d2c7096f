// Offering, answering and breaking non-aggression pacts.

#include "diplomacy/nap_action.h"

#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/war_action_helpers.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "rules/date_text.h"
#include "text/localised_text.h"
#include "text/text_format.h"

// Runs a non-aggression pact from offer to break, with the pact itself reached through the
// diplomacy status of the pair. An offer goes through Execute once as a proposal, which charges
// the actor, and again with the answer, which creates the pact or lowers relations. A cancellation
// needs no answer: it ends the pact, spreads threat, lowers relations and charges the actor in one
// go. IsValid tests the state of the pair and the influence, while IsSelectable and
// KeepsStandingRules add the pact's own limits on breaking it. CanDo and GetDescription put the
// same conditions and costs into text.
CNap* CNapAction::GetPact() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    return status != nullptr ? status->GetPact() : nullptr;
}

int CNapAction::GetActionType() const
{
    return TOKEN_nap;
}

// The status and both countries must exist before either value is tested, since the tests below
// read them without further checks.
bool CNapAction::IsValid() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (status == nullptr || actor == nullptr || recipient == nullptr)
        return false;
    // A cancellation is settled here, so the alliance and puppet rules below bind offers only.
    if (!GetValue())
        return status->HasNap() && !status->HasWar() &&
               HasWarActionInfluence(GetActor(), EDiplomacyDefine::LEAVE_NAP_INFLUENCE_COST);
    // A second pact would strand the first: the pair holds one at most.
    if (status->HasAlliance() || status->HasWar() || status->HasNap() || actor->IsPuppet())
        return false;
    // A puppet can be offered a pact only by its own overlord. If A is the overlord of P, A passes
    // this line and any other country fails.
    if (recipient->IsPuppet() && recipient->GetOverlord().GetIndex() != GetActor().GetIndex())
        return false;
    return HasWarActionInfluence(GetActor(), EDiplomacyDefine::NAP_JOIN_INFLUENCE_COST);
}

// Adds what IsValid leaves out: the actor itself as target, a diplomat already on the way and, for
// a cancellation, whether the pact may be broken yet.
bool CNapAction::IsSelectable() const
{
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return false;
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr || actor->HasDiplomatEnroute(GetRecipient()))
        return false;
    if (!IsValid())
        return false;
    return GetValue() || actor->CanBreakNAPWith(GetRecipient());
}

// Offers pass outright. A cancellation is tested against the pact alone, without the influence and
// diplomat tests of IsSelectable, and fails if the actor has no country.
bool CNapAction::KeepsStandingRules() const
{
    if (GetValue())
        return true;
    const CCountry* actor = GetActor().GetCountry();
    return actor != nullptr && actor->CanBreakNAPWith(GetRecipient());
}

// Two hurdles are tested in order, first the unbreakable months and then the balance of strength.
// No pact, or both hurdles passed, gives an empty text.
std::string CNapAction::GetPeriodRefusal() const
{
    const CNap* pact = GetPact();
    if (pact == nullptr)
        return {};
    const COrvDate& now = CCurrentGameState::Get().GetDate();
    // This is a copy, so adding the months leaves the pact's own start date untouched.
    COrvDate end = pact->GetStartDate();
    end.AddMonths(WarActionMonths(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS));
    // The end day itself is no longer too soon. With a define of 3 months, a pact begun on 1
    // January is held back through 31 March and gets past this test on 1 April.
    if (now < end)
    {
        CLocalisedText text("CANCELNAP_TOO_SOON_DESC");
        // The text names the full length of the period, not the months still left.
        text.SetParameter("MONTHS", WarActionMonths(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS));
        return text.Format(GetCurrentTextFormat());
    }
    // Filled in by the call below and used only when that returns true, which here means the
    // balance is too low to break the pact.
    int limit = 0;
    if (!FindPactBalanceLimit(*pact, GetActor(), now, limit))
        return {};
    CLocalisedText text("CANCELNAP_TOO_LOW_BALANCE");
    text.SetParameter("LIMIT_PERC", PactBalancePercent(limit));
    text.SetParameter("CURR_PERC", PactBalancePercent(GetPactBalanceOf(*pact, GetActor())));
    return text.Format(GetCurrentTextFormat());
}

// The first reason found is the one shown, so the order sets the priority: common reasons, war,
// puppet status, influence and last the pact's periods. If none applies, the text is the plain
// description of the action.
std::string CNapAction::CanDo() const
{
    if (std::string refusal = GetCommonRefusal(); !refusal.empty())
        return refusal;
    if (AreAtWar())
        return GetLocalisedText("WEWAR");
    const CCountry* actor = GetActor().GetCountry();
    if (actor != nullptr && actor->IsPuppet())
        return GetLocalisedText("SUBJECT");
    // Joining and leaving have separate prices. This choice must match the ones in IsValid,
    // GetDescription and Execute, or the player is told a different cost from the one tested and
    // paid.
    const EDiplomacyDefine cost =
        GetValue() ? EDiplomacyDefine::NAP_JOIN_INFLUENCE_COST : EDiplomacyDefine::LEAVE_NAP_INFLUENCE_COST;
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(cost), 0); !refusal.empty())
        return refusal;
    if (GetValue())
        return GetLocalisedText("NAPEDESC");
    if (std::string refusal = GetPeriodRefusal(); !refusal.empty())
        return refusal;
    return GetLocalisedText("CANCELNAPDESC");
}

std::string CNapAction::GetDescription() const
{
    const EDiplomacyDefine cost =
        GetValue() ? EDiplomacyDefine::NAP_JOIN_INFLUENCE_COST : EDiplomacyDefine::LEAVE_NAP_INFLUENCE_COST;
    CLocalisedText text(GetValue() ? "NAPNEWDESC" : "BREAKNAPNEWDESC");
    text.SetParameter("COUNTRY", GetRecipient().GetName());
    std::string description = text.Format(GetCurrentTextFormat());
    // Only a break spreads threat, so only its description gets the extra line.
    if (!GetValue())
    {
        CLocalisedText threat("DIP_THREAT");
        threat.SetParameter("AMOUNT", ThousandthsToString(WarActionDefine(EDiplomacyDefine::LEAVE_NAP_THREAT_COST), 2));
        const CCountry* recipient = GetRecipient().GetCountry();
        const CProvince* capital = recipient != nullptr ? recipient->GetCapitalLocation() : nullptr;
        // Without a capital the name stays empty. ExecuteCancellation spreads no threat in that
        // case either.
        threat.SetParameter("PROV", capital != nullptr ? capital->GetName() : std::string());
        description += "\n" + threat.Format(GetCurrentTextFormat());
    }
    return description + "\n" + GetInfluenceCostText(WarActionDefine(cost), 2);
}

int CNapAction::GetAIAcceptance() const
{
    return CallDiploScore("DiploScore_NonAgression", GetActor(), GetRecipient(), GetRecipient());
}

// The value is tested before the answer because a cancellation is carried out at once. For an
// offer, each call handles just the stage its answer stands for.
void CNapAction::Execute()
{
    if (!GetValue())
        ExecuteCancellation();
    else if (GetAnswer() == PROPOSE)
        PayWarActionInfluence(GetActor(), EDiplomacyDefine::NAP_JOIN_INFLUENCE_COST);
    else if (GetAnswer() == ACCEPT)
        ExecuteAcceptance();
    else if (GetAnswer() == DECLINE)
        ExecuteRefusal();
    // The province update is queued only while the game runs.
    if (GetProvinceGameView().IsGameRunning())
        GetProvinceGameView().QueueProvinceUpdate(-1);
}

void CNapAction::ExecuteAcceptance()
{
    CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return;
    auto* pact = new CNap;
    pact->SetFirst(GetActor());
    pact->SetSecond(GetRecipient());
    // The unbreakable months run from the day of the offer.
    pact->SetStartDate(GetDate());
    // If the relation is not taken up, the relation bonus, sound and message are all skipped, so
    // no success is announced without a pact.
    if (!CCurrentGameState::Get().GetDiplomacy().AddRelation(pact))
        return;
    actor->ChangeRelation(GetRecipient(), CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::NAP_RELATION_CHANGE)));
    PlayAnswerSound();
    ShowNapMessage("WENAP", "THEYNAP", "OTHERNAP");
    RebuildActorAndRecipientLast();
}

// The influence paid with the proposal is not returned here, unlike a declined request for
// military access.
void CNapAction::ExecuteRefusal() const
{
    if (CCountry* actor = GetActor().GetCountry())
        actor->ChangeRelation(GetRecipient(),
                              CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::NAP_REJECT_RELATION_CHANGE)));
    PlayAnswerSound();
    ShowNapMessage("THEYREJECTNAP", "WEREJECTNAP", "OTHERREJECTNAP");
}

// Both countries are needed further down, so they are checked before anything changes and the pact
// is not ended with the rest left undone.
void CNapAction::ExecuteCancellation()
{
    CCountry* actor = GetActor().GetCountry();
    CCountry* recipient = GetRecipient().GetCountry();
    if (actor == nullptr || recipient == nullptr)
        return;
    EndWarActionRelation(GetPact());
    // The threat rises around the partner, from its capital.
    if (const CProvince* capital = recipient->GetCapitalLocation())
        recipient->SpreadThreatFromProvince(
            CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::LEAVE_NAP_THREAT_COST)), CFixedPoint::FromRaw(1000),
            *capital);
    actor->ChangeRelation(GetRecipient(),
                          CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::LEAVE_NAP_RELATION_CHANGE)));
    // The charge falls here because a cancellation has no proposal stage in which to pay.
    PayWarActionInfluence(GetActor(), EDiplomacyDefine::LEAVE_NAP_INFLUENCE_COST);
    ShowNapMessage("WECANCELNAP", "THEYCANCELNAP", "OTHERCANCELNAP");
    RebuildActorAndRecipientLast();
}

// The types are given from the actor's view, the recipient's view and everyone else's, in that
// order. A refusal therefore passes THEYREJECTNAP first: to the actor, it is the other side that
// rejected.
void CNapAction::ShowNapMessage(const char* ourType, const char* theirType, const char* otherType) const
{
    const CCountry* local = CCurrentGameState::Get().GetLocalTag().GetCountry();
    // The title belongs to the local player's country, not to the actor, and is empty when there
    // is no local country.
    const CExtraTexts extra{{"MONARCHTITLE", local != nullptr ? local->GetGovernmentTitle() : std::string()}};
    if (IsLocalPlayerCountry(GetActor()))
        ShowActionMessage(ourType, GetRecipient(), extra);
    else if (IsLocalPlayerCountry(GetRecipient()))
        ShowActionMessage(theirType, GetActor(), extra);
    else
        ShowActionMessage(otherType, GetActor(), extra);
}

