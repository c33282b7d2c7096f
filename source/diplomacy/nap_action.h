#pragma once
// The non-aggression pact action: the actor offers a pact (value yes), paid
// when the offer is sent and made when the recipient accepts, or breaks the
// pact it holds with the recipient (value no), which it may do only after
// the pact's unbreakable months and, in the three balance periods that
// follow, only while strong enough against its partner.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"

class CNap;

class CNapAction final : public CDiplomaticAction
{
public:
    CNapAction() = default;
    CNapAction(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient) {}

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // Value yes: no alliance, war or pact between the two, the actor no
    // puppet, the recipient no puppet of another, the offer's influence.
    // Value no: a pact and no war, and the cancellation's influence.
    bool IsValid() const override;
    bool IsSelectable() const override;
    // A cancellation must be allowed by the pact's periods for every sender.
    bool KeepsStandingRules() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return GetValue(); }
    // The answer dialog of an unanswered proposal of value yes.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, true); }
    std::string GetCommandKey() const override { return GetValue() ? "NAP" : "CANCELNAP"; }

private:
    CNap* GetPact() const;
    // The cancellation's reasons of the pact's periods; empty when it may go.
    std::string GetPeriodRefusal() const;
    void ExecuteAcceptance();
    void ExecuteRefusal() const;
    void ExecuteCancellation();
    void ShowNapMessage(const char* ourType, const char* theirType, const char* otherType) const;
};
