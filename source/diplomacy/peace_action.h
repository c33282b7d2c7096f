#pragma once
// The peace offer between two countries at war. Accepted, it hands the
// occupied provinces on which the other side holds cores to the core
// holders, gives every other occupied province back to its owner and takes
// the parties out of the war. The terms are described province by province
// before the offer is made.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"

#include <vector>

class CProvince;
class CWar;

class CPeaceAction final : public CDiplomaticAction
{
public:
    // One country's provinces that change hands, each with the country it
    // goes to.
    struct SPeaceEntry
    {
        CCountryTag m_Country;
        std::vector<CProvince*> m_Provinces;
        std::vector<CCountryTag> m_Receivers;
    };

    CPeaceAction() = default;
    CPeaceAction(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient) {}

    void Execute() override;
    // The first reason against the offer, else "PEACEDESC".
    std::string CanDo() const override;
    // The terms; empty for the value no.
    std::string GetDescription() const override;
    // The two are at war.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return true; }
    // The answer dialog of an unanswered proposal of value yes.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, true); }
    std::string GetCommandKey() const override { return "PEACE"; }

    // For each country of the side, in the war's order, the provinces it
    // loses to the counter-party's side; every new receiver is appended to
    // the list. Sets the provinces' new owners.
    static std::vector<SPeaceEntry> CollectPeaceProvinces(const CWar& war, bool attackers,
                                                          std::vector<CCountryTag>& receivers,
                                                          const CCountryTag& counterParty);
    // "PEACENEWWITHE" when nothing changes hands; else a line per loser
    // and receiver, the attackers' losses first.
    std::string GetPeaceTermsText() const;

private:
    CWar* GetPairWar() const;
    // The attacker party is the actor unless the actor defends.
    bool ActorAttacks(const CWar& war) const;
    // The leadership rule for one party: an empty key when it may offer,
    // else the reason.
    bool MayLeadPeace(const CWar& war, const CCountryTag& party, const CCountryTag& other) const;
    // The reason key against the offer; empty when none.
    std::string GetRefusalKey() const;
    void ExecuteAcceptance(CWar& war);
    void ShowPeaceMessage(const char* type) const;
};
