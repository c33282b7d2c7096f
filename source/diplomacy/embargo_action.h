#pragma once
// The embargo action: the actor puts the recipient under a trade embargo
// (value yes), ending every trade agreement of the pair, or lifts the
// embargo it imposed (value no). Both forms are one-sided.

#include "diplomacy/diplomatic_action.h"

class CEmbargo;

class CEmbargoAction final : public CDiplomaticAction
{
public:
    CEmbargoAction() = default;
    CEmbargoAction(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient) {}

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // Value yes: no alliance, war or embargo between the two, the actor no
    // puppet, the recipient no puppet of another. Value no: an embargo.
    bool IsValid() const override;
    bool IsSelectable() const override;
    // For every sender: no embargo on a member of one's own real faction or
    // on one's own puppet, and only the country that imposed an embargo
    // lifts it.
    bool KeepsStandingRules() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override { return 100; }
    bool IsOffer() const override { return false; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return GetValue() ? "EMBARGO" : "CANCELEMBARGO"; }

private:
    CEmbargo* GetEmbargo() const;
    bool IsRecipientOwnPuppet() const;
    void ExecuteImposing();
    void ExecuteLifting();
    void SpreadEmbargoThreat(int factor) const;
    void EndTradeRoutes() const;
    CExtraTexts GetMessageTexts() const;
};
