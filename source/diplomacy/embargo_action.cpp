// Imposing and lifting trade embargoes.

#include "diplomacy/embargo_action.h"

#include "diplomacy/diplomacy_members.h"
#include "diplomacy/trade_route.h"
#include "diplomacy/war_action_helpers.h"
#include "map/province.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"

#include <vector>

// Imposing and lifting share this one type; GetValue tells them apart, yes for imposing and no for
// lifting.
int CEmbargoAction::GetActionType() const
{
    return TOKEN_embargo_action;
}

// Null when the pair has no status or no embargo. The embargo may have been imposed by either
// side, so callers that care compare its first country.
CEmbargo* CEmbargoAction::GetEmbargo() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    return status != nullptr ? status->GetEmbargo() : nullptr;
}

bool CEmbargoAction::IsRecipientOwnPuppet() const
{
    const CCountry* recipient = GetRecipient().GetCountry();
    return recipient != nullptr && recipient->IsPuppet() &&
           recipient->GetOverlord().GetIndex() == GetActor().GetIndex();
}

// Lifting needs only a standing embargo, whoever imposed it. Imposing needs a pair without
// alliance, war or embargo, and an actor that is no puppet. Who may lift, shared factions and the
// actor's own puppets are left to KeepsStandingRules.
bool CEmbargoAction::IsValid() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    if (status == nullptr || actor == nullptr || recipient == nullptr)
        return false;
    if (!GetValue())
        return status->HasEmbargo();
    // A second embargo would strand the first: the pair holds one at most.
    if (status->HasAlliance() || status->HasWar() || status->HasEmbargo() || actor->IsPuppet())
        return false;
    return !IsPuppetOfAnother(*recipient, GetActor());
}

bool CEmbargoAction::KeepsStandingRules() const
{
    if (!GetValue())
    {
        const CEmbargo* embargo = GetEmbargo();
        // ExecuteImposing files the actor as the first country, so this lets only the side that
        // imposed the embargo lift it. A missing embargo passes here because IsValid already
        // refuses that case.
        return embargo == nullptr || embargo->GetFirst().GetIndex() == GetActor().GetIndex();
    }
    return !InSameRealFaction(GetActor(), GetRecipient()) && !IsRecipientOwnPuppet();
}

// Joins tests from IsValid and KeepsStandingRules with those that concern only the choice: no
// diplomat already on the way and, for imposing, neutrality and influence. A rule changed in one
// of the three usually has to be weighed in the others.
bool CEmbargoAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || actor == nullptr ||
        actor->HasDiplomatEnroute(GetRecipient()))
        return false;
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    if (status == nullptr)
        return false;
    if (!GetValue())
    {
        const CEmbargo* embargo = status->GetEmbargo();
        if (embargo != nullptr && embargo->GetFirst().GetIndex() != GetActor().GetIndex())
            return false;
        return !status->HasWar();
    }
    if (InSameRealFaction(GetActor(), GetRecipient()) || status->HasAlliance() || status->HasWar() ||
        actor->IsPuppet() || IsRecipientOwnPuppet())
        return false;
    if (IsAboveNeutralityLimit(*actor, EDiplomacyDefine::EMBARGO_NETRALITY))
        return false;
    return HasWarActionInfluence(GetActor(), EDiplomacyDefine::EMBARGO_INFLUENCE_COST);
}

// Returns text whether or not the action is possible: the first refusal that applies, otherwise
// the description. The order of the tests therefore decides which reason the player reads when
// several hold.
std::string CEmbargoAction::CanDo() const
{
    if (std::string refusal = GetCommonRefusal(); !refusal.empty())
        return refusal;
    if (AreAtWar())
        return GetLocalisedText("WEWAR");
    const CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return {};
    if (actor->IsPuppet())
        return GetLocalisedText("SUBJECT");
    // Lifting leaves here because it costs no influence and has no neutrality limit.
    if (!GetValue())
        return GetLocalisedText("CANCELEMBARGODESC");
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(EDiplomacyDefine::EMBARGO_INFLUENCE_COST), 0);
        !refusal.empty())
        return refusal;
    if (IsAboveNeutralityLimit(*actor, EDiplomacyDefine::EMBARGO_NETRALITY))
        return NeutralityLimitText("DIP_TO_NEUTR_THREAT", *actor, EDiplomacyDefine::EMBARGO_NETRALITY);
    return GetLocalisedText("EMBARGODESC");
}

std::string CEmbargoAction::GetDescription() const
{
    CLocalisedText text(GetValue() ? "EMBARGONEWDESC" : "CANCELEMBARGONEWDESC");
    text.SetParameter("RECIPIENT", GetRecipient().GetName());
    std::string description = text.Format(GetCurrentTextFormat());
    // The cost and threat lines below belong to imposing only.
    if (!GetValue())
        return description;
    description += "\n" + GetInfluenceCostText(WarActionDefine(EDiplomacyDefine::EMBARGO_INFLUENCE_COST), 2);
    CLocalisedText threat("DIP_THREAT");
    threat.SetParameter("AMOUNT", ThousandthsToString(WarActionDefine(EDiplomacyDefine::EMBARGO_THREAT_COST), 2));
    const CCountry* recipient = GetRecipient().GetCountry();
    const CProvince* capital = recipient != nullptr ? recipient->GetActingCapitalLocation() : nullptr;
    // Without a capital the threat line still appears, with an empty province name, although
    // SpreadEmbargoThreat then spreads nothing.
    threat.SetParameter("PROV", capital != nullptr ? capital->GetName() : std::string());
    return description + "\n" + threat.Format(GetCurrentTextFormat());
}

void CEmbargoAction::Execute()
{
    if (GetValue())
        ExecuteImposing();
    else
        ExecuteLifting();
}

void CEmbargoAction::ExecuteImposing()
{
    CCountry* actor = GetActor().GetCountry();
    if (actor == nullptr)
        return;
    auto* embargo = new CEmbargo;
    // The order of the two countries carries meaning: the first is the one that imposed the
    // embargo and may later lift it. Both are set before the relation is handed over.
    embargo->SetFirst(GetActor());
    embargo->SetSecond(GetRecipient());
    embargo->SetStartDate(GetDate());
    // Nothing is charged, spread or announced unless the diplomacy has taken the embargo.
    if (!CCurrentGameState::Get().GetDiplomacy().AddRelation(embargo))
        return;
    actor->ChangeRelation(GetRecipient(),
                          CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::EMBARGO_RELATION_CHANGE)));
    PayWarActionInfluence(GetActor(), EDiplomacyDefine::EMBARGO_INFLUENCE_COST);
    SpreadEmbargoThreat(1000);
    ShowViewpointMessage(MESSAGE_WEEMBARGO, MESSAGE_THEYEMBARGO, MESSAGE_OTHEREMBARGO, GetMessageTexts());
    EndTradeRoutes();
    // Comes last, when the embargo stands and the trade routes have ended, so that the rebuild
    // works from the final state.
    RebuildActorAndRecipient();
}

// Spreads the same threat as imposing with the factor's sign turned. The influence paid and the
// change of relation are not given back.
void CEmbargoAction::ExecuteLifting()
{
    SpreadEmbargoThreat(-1000);
    EndWarActionRelation(GetEmbargo());
    ShowViewpointMessage(MESSAGE_WECANCELEMBARGO, MESSAGE_THEYCANCELEMBARGO, MESSAGE_OTHERCANCELEMBARGO,
                         GetMessageTexts());
    RebuildActorAndRecipient();
}

// The factor is in raw thousandths: 1000 is one whole, used for imposing, and -1000 is minus one,
// used for lifting. The threat starts from the recipient's acting capital, so without one there is
// none.
void CEmbargoAction::SpreadEmbargoThreat(int factor) const
{
    CCountry* recipient = GetRecipient().GetCountry();
    const CProvince* capital = recipient != nullptr ? recipient->GetActingCapitalLocation() : nullptr;
    if (capital != nullptr)
        recipient->SpreadThreatFromProvince(CFixedPoint::FromRaw(WarActionDefine(EDiplomacyDefine::EMBARGO_THREAT_COST)),
                                            CFixedPoint::FromRaw(factor), *capital);
}

void CEmbargoAction::EndTradeRoutes() const
{
    const CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient());
    if (status == nullptr)
        return;
    // The routes are gathered first, because ending one can change the list that the status holds,
    // and a loop over that list would then lose its place.
    std::vector<CTradeRoute*> routes;
    for (CTradeRoute* route : status->GetTradeRoutes())
        routes.push_back(route);
    for (CTradeRoute* route : routes)
        EndWarActionRelation(route);
}

CDiplomaticAction::CExtraTexts CEmbargoAction::GetMessageTexts() const
{
    // The title is that of the local player's country, whichever side it is on, and empty when
    // there is no such country.
    const CCountry* local = CCurrentGameState::Get().GetLocalTag().GetCountry();
    return {{"MONARCHTITLE", local != nullptr ? local->GetGovernmentTitle() : std::string()}};
}
