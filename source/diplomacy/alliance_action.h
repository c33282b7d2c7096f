#pragma once
// The alliance action: the actor proposes an alliance (value yes), paid when
// the proposal goes out and made when the recipient accepts, or cancels the
// alliance it holds with the recipient (value no), a one-sided act that costs
// influence and hurts the pair's relation.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"

class CAllianceAction final : public CDiplomaticAction
{
public:
    CAllianceAction() = default;
    CAllianceAction(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient) {}

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // Value yes: no alliance or war, the actor no puppet and no exile, the
    // recipient no puppet of another, not both in one real faction. Value
    // no: an alliance and no war, neither at war, the actor no puppet, the
    // recipient no puppet of another.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return GetValue(); }
    // The answer dialog of an unanswered proposal of value yes.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, true); }
    std::string GetCommandKey() const override { return GetValue() ? "ALLIANCE" : "CANCELALIANCE"; }

private:
    bool IsSelectableProposal() const;
    bool IsSelectableCancellation() const;
    void ExecuteAcceptance();
    void ExecuteCancellation();
};
