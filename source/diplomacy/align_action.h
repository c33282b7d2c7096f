#pragma once
// The alignment action: a country outside any real faction aligns itself
// towards a faction by addressing its leader (value yes), taking on the
// faction's timed alignment modifier, or ends its alignment (value no). Both
// forms are one-sided. The faction's modifier is the recipient faction's,
// looked up whenever it is needed.

#include "diplomacy/diplomatic_action.h"

class CStaticModifier;

class CInfluenceAllianceLeader final : public CDiplomaticAction
{
public:
    CInfluenceAllianceLeader() = default;
    CInfluenceAllianceLeader(const CCountryTag& actor, const CCountryTag& recipient)
        : CDiplomaticAction(actor, recipient)
    {
    }

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // No war (value yes), the actor in no real faction, neither a puppet,
    // both owning land; value yes also needs a real faction that the
    // recipient leads.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override { return 0; }
    bool IsOffer() const override { return false; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return GetValue() ? "ALIGN" : "STOPALIGN"; }

    // The static modifier the recipient's faction names; null for none.
    const CStaticModifier* GetFactionModifier() const;

private:
    bool ActorHoldsFactionModifier() const;
    bool IsRecipientFactionLeader() const;
    bool IsActorAtWarWithFaction() const;
    bool IsAligning() const;
    void ExecuteStart();
};
