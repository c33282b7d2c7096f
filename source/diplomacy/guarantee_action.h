#pragma once
// The guarantee action: the actor guarantees the recipient's independence, a
// one-sided act that costs the guarantor influence. Under the faction rule
// of alliance-wide guarantees every other member of the guarantor's faction
// guarantees the recipient too. There is no revoking form: a pair that holds
// a guarantee never passes IsValid, so value no is never executed.

#include "diplomacy/diplomatic_action.h"

class CGuaranteeAction final : public CDiplomaticAction
{
public:
    CGuaranteeAction() = default;
    CGuaranteeAction(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient) {}

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // No war and no guarantee in either direction between the two.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override { return 0; }
    bool IsOffer() const override { return false; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return "GUARANT"; }

private:
    bool HasFactionRule() const;
    // The guarantees of the actor's faction partners; a partner that is the
    // recipient, or whose pair with it holds a guarantee or a war, is skipped.
    void AddFactionGuarantees() const;
};
