#pragma once
// The declaration of war: the actor declares a full war (value yes) or a
// limited one (value no) on the recipient with a war goal. It asks for no
// answer: every machine carries it out as its command runs. The declaration
// joins the running war of the actor's faction or starts a new one, drags in
// puppets, guarantors, factions and allies, ends the pair's treaties, costs
// influence and spreads threat.

#include "diplomacy/war_goal_base_action.h"

#include <vector>

class CCountry;
class CWar;

class CDeclareWarAction final : public CWarGoalBaseAction
{
public:
    CDeclareWarAction() = default;
    CDeclareWarAction(const CCountryTag& actor, const CCountryTag& recipient)
        : CWarGoalBaseAction(actor, recipient)
    {
    }
    // The members and the goal; the lists of one execution start empty.
    CDeclareWarAction(const CDeclareWarAction& other) : CWarGoalBaseAction(other) {}

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // Not at war, not allied, not in the same real faction, and the goal
    // applies.
    bool IsValid() const override;
    bool IsSelectable() const override;
    // What no sender may skip: not on itself, the rebels or a country
    // without land, no truce, the puppet rules, every pact involved
    // breakable, and the goal the action's own.
    bool KeepsStandingRules() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override { return 0; }
    bool IsOffer() const override { return false; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return GetValue() ? "WAR" : "LIMWAR"; }

    bool IsLimited() const { return !GetValue(); }
    // The insult of the messages, by the actor's index.
    std::string GetBadWord() const;

private:
    // Rules 1, 2, 6, 7, 9, 10 and 11 of the button's tests.
    bool KeepsPairRules() const;
    // Every pact of the actor with the recipient, its faction leader, its
    // overlord and its allies can be broken now.
    bool CanBreakEveryPact() const;
    // The tags whose pacts with the actor the declaration breaks, in order.
    std::vector<CCountryTag> GetPactPartners() const;
    bool HasArmyInRecipientLand() const;
    std::string GetPactText() const;
    std::string GetReason() const;

    CWar* FindFactionWar() const;
    void EndTreaties() const;
    void JoinPuppetsAndGuarantors(CWar& war, bool recipientAttacks);
    void EndAccessAndBonds() const;
    void ShowDeclarationMessages(const CWar& war) const;
    void CallOverlord();
    void JoinFactions(CWar& war, bool recipientAttacks);
    void CallAllies(const CWar& war, const CCountryTag& side, const CCountryTag& enemy,
                    const std::vector<CCountryTag>& listed) const;

    // Filled during one execution: the countries brought to each side.
    std::vector<CCountryTag> m_Attackers;
    std::vector<CCountryTag> m_Defenders;
    // The puppets and faction members the declaration itself put into the
    // war: their war status changed once all sides are set.
    std::vector<CCountryTag> m_Joined;
};
