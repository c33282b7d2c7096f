#pragma once
// The permission to owe money. In its allow form the actor asks the recipient
// to let it run debts with it (a licence bought from the recipient may then be
// paid on credit while the actor is at war); in its revoke form the actor
// withdraws, at once and without asking, the permission it gave the
// recipient. The permission is the allow-debts flag of the debtor's status
// towards the creditor.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"

#include <string>

class CDebtAction final : public CDiplomaticAction
{
public:
    CDebtAction() = default;
    CDebtAction(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient) {}

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // Neither side is a government in exile.
    bool IsValid() const override;
    // Puppets, the permission already given or missing, both influence costs
    // in both forms, and war.
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    // Only the asking form waits for an answer.
    bool IsOffer() const override { return GetValue(); }
    // The answer dialog of an unanswered proposal of value yes.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, true); }
    std::string GetCommandKey() const override { return GetValue() ? "ALLOWDEBT" : "REVOKEDEBT"; }

private:
    void ExecuteRevoke() const;
};
