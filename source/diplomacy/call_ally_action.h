#pragma once
// The call to arms: a country at war calls a third country into its war
// against one enemy, the versus. Accepting puts the called country on the
// caller's side, cuts its ties with the enemy and may bring its faction in
// after it; declining costs the caller's relation and alliance. While a call
// waits for its answer the war marks the called country, so that no second
// call of it into the same war goes out.

#include "diplomacy/diplomatic_action.h"

#include <vector>

class CWar;

class CCallAllyAction final : public CDiplomaticAction
{
public:
    // The factory's empty call: the versus is the null tag.
    CCallAllyAction() = default;
    CCallAllyAction(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus)
        : CDiplomaticAction(actor, recipient), m_Versus(versus)
    {
    }

    // The base members, then "versus".
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return GetAnswer() == PROPOSE; }
    // A call of value no is accepted at once without a dialog; one of value
    // yes opens its answer dialog while the war goes on without the recipient.
    void OpenDialog() override;
    std::string GetCommandKey() const override { return "CALL"; }

    const CCountryTag& GetVersus() const { return m_Versus; }
    void SetVersus(const CCountryTag& versus) { m_Versus = versus; }

    // The actor's war with the versus; null when they are not at war.
    CWar* GetWar() const;

    // Makes the call's command and executes it at once on this machine, as
    // every machine does; only the call's own validity applies. Whether it ran.
    static bool ExecuteAtOnce(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& versus,
                              bool value, int answer);

private:
    // The first country with a pact with the recipient on the side that
    // fights the actor's; the null tag when none.
    CCountryTag FindPactWithEnemySide(const CWar& war, bool actorAttacks) const;
    void ExecuteAcceptance(CWar& war);
    void ExecuteRefusal(CWar& war);
    void EndTiesWithVersus() const;
    bool AsksForLead(const CWar& war, bool attackers) const;
    void CallFactionPartners(const CWar& war) const;
    void ShowAcceptanceMessages(bool attackers, const std::string& targets) const;

    CCountryTag m_Versus;
};
