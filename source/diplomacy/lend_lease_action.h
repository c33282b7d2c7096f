#pragma once
// Lend-lease between a giver and a receiver at war. The receiver asks for it
// (CRequestLendLeaseAction, value yes) or stops receiving it (value no); the
// giver offers it (COfferLendLeaseAction, value yes) or stops giving it (value
// no). The asking and offering forms wait for the other side's answer; the
// stopping forms take effect at once.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"

#include <string>

class CRequestLendLeaseAction final : public CDiplomaticAction
{
public:
    CRequestLendLeaseAction() = default;
    CRequestLendLeaseAction(const CCountryTag& actor, const CCountryTag& recipient)
        : CDiplomaticAction(actor, recipient)
    {
    }

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // Two different countries, the recipient owning land.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return GetValue(); }
    // The answer dialog of an unanswered proposal of value yes.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, true); }
    std::string GetCommandKey() const override { return GetValue() ? "REQLEND" : "CANCELLEND"; }

    // Whether the recipient may give to the actor now; the reason goes to
    // `text` when one is given.
    bool PassesRequestTest(std::string* text) const;

private:
    void ExecuteStop() const;
};

class COfferLendLeaseAction final : public CDiplomaticAction
{
public:
    COfferLendLeaseAction() = default;
    COfferLendLeaseAction(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient)
    {
    }

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return GetValue(); }
    // The answer dialog of an unanswered proposal of value yes.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, true); }
    std::string GetCommandKey() const override { return GetValue() ? "OFFERLL" : "STOPLL"; }
    // Stopping what the actor gives goes out at once, without a diplomat.
    bool NeedsDiplomat() const override { return GetValue() || !IsGiving(); }

    // Whether the actor may give to the recipient now; the text (the offer's
    // wording and the route's reason) goes to `text` when one is given.
    bool PassesOfferTest(std::string* text) const;

private:
    bool IsGiving() const;
};
