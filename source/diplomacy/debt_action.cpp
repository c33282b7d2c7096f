// Asking for and withdrawing the permission to run debts.

#include "diplomacy/debt_action.h"

#include "diplomacy/answer_message.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/war_action_helpers.h"
#include "messagehandler/message_type_names.h"
#include "persistence/keywords.h"

namespace
{
// Decides whether one country may ask another for leave to run debts, or withdraw leave it gave,
// and carries either out. The action's yes/no value picks the form in the tests, texts and
// execution alike. An asking action executes more than once in its life: as a proposal it only
// costs influence, and its accepted answer sets the flag. A withdrawal does all its work on the
// proposal. The helpers here read the flag and the exile state and treat a missing country or
// status as a plain no.
bool DebtPartyInExile(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && country->IsGovernmentInExile();
}

// The debtor's status towards the creditor allows debts.
bool AllowsDebts(const CCountryTag& debtor, const CCountryTag& creditor)
{
    const CDiplomacyStatus* status = WarActionStatus(debtor, creditor);
    return status != nullptr && status->AllowDebts();
}

// The define is held in thousandths, so a value of 5000 would be shown as 5.
std::string DebtCostText(EDiplomacyDefine define)
{
    return ThousandthsToString(WarActionDefine(define), 0);
}
} // namespace

int CDebtAction::GetActionType() const
{
    return TOKEN_debtaction_action;
}

bool CDebtAction::IsValid() const
{
    // A tag without a country does not count as exiled, so this test alone does not prove that
    // both countries exist; IsSelectable checks that itself.
    return !DebtPartyInExile(GetActor()) && !DebtPartyInExile(GetRecipient());
}

bool CDebtAction::IsSelectable() const
{
    const CCountry* actor = GetActor().GetCountry();
    const CCountry* recipient = GetRecipient().GetCountry();
    // The null tests must come first, because the lines below dereference both countries.
    if (GetActor().GetIndex() == GetRecipient().GetIndex() || actor == nullptr || recipient == nullptr)
        return false;
    if (actor->HasDiplomatEnroute(GetRecipient()) || actor->IsGovernmentInExile() ||
        recipient->IsGovernmentInExile())
        return false;
    if (actor->IsPuppet() || IsPuppetOfAnother(*recipient, GetActor()))
        return false;
    // The debtor changes with the form. When A asks B, A is the debtor and the flag must still be
    // unset on A's status towards B. When A withdraws from B, B is the debtor and the flag must be
    // set on B's status towards A.
    if (GetValue() ? AllowsDebts(GetActor(), GetRecipient()) : !AllowsDebts(GetRecipient(), GetActor()))
        return false;
    // Both costs, whichever the form.
    if (!HasWarActionInfluence(GetActor(), EDiplomacyDefine::ALLOW_DEBT_INFLUENCE_COST) ||
        !HasWarActionInfluence(GetActor(), EDiplomacyDefine::REVOKE_DEBT_INFLUENCE_COST))
        return false;
    return !AreAtWar();
}

std::string CDebtAction::CanDo() const
{
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return GetLocalisedText("ACT_NO_SELF");
    if (AreAtWar())
        return GetLocalisedText("WEWAR");
    if (std::string enroute = GetCommonRefusal(); !enroute.empty())
        return enroute;
    // The sentence is built from the cost of the form in hand alone.
    const EDiplomacyDefine cost =
        GetValue() ? EDiplomacyDefine::ALLOW_DEBT_INFLUENCE_COST : EDiplomacyDefine::REVOKE_DEBT_INFLUENCE_COST;
    if (std::string refusal = GetInfluenceRefusal(WarActionDefine(cost), 0); !refusal.empty())
        return refusal;
    return GetLocalisedText(GetValue() ? "ALLOWDEBTDESC" : "REVOKEDEBTDESC");
}

std::string CDebtAction::GetDescription() const
{
    if (GetValue())
    {
        // The asking text names the recipient's faction, and the null faction's name stands in if
        // the recipient has no country. The withdrawing text names the country itself.
        const CCountry* recipient = GetRecipient().GetCountry();
        CLocalisedText text("ALLOWDEBTNEWDESC");
        text.SetParameter("NAME", recipient != nullptr ? recipient->GetFaction().GetName()
                                                       : CNullFaction::GetInstance().GetName());
        text.SetParameter("YEAR", DebtCostText(EDiplomacyDefine::YEARS_TO_REPAY_DEBT));
        text.SetParameter("COST", DebtCostText(EDiplomacyDefine::ALLOW_DEBT_INFLUENCE_COST));
        return text.Format(GetCurrentTextFormat());
    }
    CLocalisedText text("REVOKEDEBTNEWDESC");
    text.SetParameter("NAME", GetRecipient().GetName());
    text.SetParameter("COST", DebtCostText(EDiplomacyDefine::REVOKE_DEBT_INFLUENCE_COST));
    return text.Format(GetCurrentTextFormat());
}

int CDebtAction::GetAIAcceptance() const
{
    return CallDiploScore("DiploScore_Debt", GetActor(), GetRecipient(), GetRecipient());
}

void CDebtAction::Execute()
{
    if (GetAnswer() == PROPOSE)
    {
        // The asking cost is paid with the proposal, so a later refusal does not give it back.
        if (GetValue())
            PayWarActionInfluence(GetActor(), EDiplomacyDefine::ALLOW_DEBT_INFLUENCE_COST);
        else
            ExecuteRevoke();
        return;
    }
    if (GetAnswer() == ACCEPT)
    {
        // The flag goes on the asking actor's status, the same one that AllowsDebts reads for the
        // allow form.
        if (GetValue())
            if (CDiplomacyStatus* status = WarActionStatus(GetActor(), GetRecipient()))
                status->SetAllowDebts(true);
        PlayAnswerSoundFor(GetActor(), "diplomaticsuccess");
        ShowAnswerMessage(MESSAGE_DEBTALLOWACCEPT, GetActor(), GetActor(), GetRecipient(),
                          GetAnswerTexts(GetActor(), GetRecipient()));
    }
    else if (GetAnswer() == DECLINE)
    {
        PlayAnswerSoundFor(GetActor(), "diplomaticfailure");
        ShowAnswerMessage(MESSAGE_DEBTALLOWDECLINE, GetActor(), GetActor(), GetRecipient(),
                          GetAnswerTexts(GetActor(), GetRecipient()));
    }
}

void CDebtAction::ExecuteRevoke() const
{
    // The recipient is the debtor here, so the status is read the other way round from the
    // accepted proposal. A missing status skips only the flag; the cost and the message still
    // follow.
    if (CDiplomacyStatus* status = WarActionStatus(GetRecipient(), GetActor()))
        status->SetAllowDebts(false);
    PayWarActionInfluence(GetActor(), EDiplomacyDefine::REVOKE_DEBT_INFLUENCE_COST);
    ShowAnswerMessage(MESSAGE_DEBTREVOKE, GetRecipient(), GetActor(), GetRecipient(),
                      GetAnswerTexts(GetActor(), GetRecipient()));
}
