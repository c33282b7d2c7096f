#pragma once
// The influence action: a major of a real faction draws another country
// towards its faction (value yes), which gives the recipient the faction's
// timed alignment modifier, or stops its influence on it (value no). Both
// forms are one-sided. The faction's modifier is looked up from the actor's
// faction whenever it is needed, so that an action made empty by the
// factory answers like one made with its actor.

#include "diplomacy/diplomatic_action.h"

class CStaticModifier;

class CInfluenceNation final : public CDiplomaticAction
{
public:
    CInfluenceNation() = default;
    CInfluenceNation(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient) {}

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override { return 0; }
    bool IsOffer() const override { return false; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return GetValue() ? "INFL" : "STOPINFL"; }

    // The static modifier the actor's faction names; null for none.
    const CStaticModifier* GetFactionModifier() const;

private:
    bool RecipientHoldsFactionModifier() const;
    // Whether the recipient's status towards a member of the actor's faction
    // holds a war.
    bool IsRecipientAtWarWithFaction() const;
    bool IsInfluencedByFaction() const;
    std::string GetAlreadyInfluencedText() const;
    void ExecuteStart();
    void ShowStartMessage() const;
};
