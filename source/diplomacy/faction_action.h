#pragma once
// Faction membership: a country asks a faction's leader to let it in (value
// yes) or a leader invites a country (value no). Both forms are offers; on
// acceptance the joining country and its puppets enter the faction, take up
// the leader's wars and give up their alliances with its members, and the
// actor pays.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"

#include <string>
#include <utility>
#include <vector>

class CCountry;
class CFaction;

class CFactionAction final : public CDiplomaticAction
{
public:
    CFactionAction() = default;
    CFactionAction(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient) {}

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // Neither is an exile; the faction owner leads a real faction and the
    // joining country belongs to none.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    // The faction owner first and the joining country second, whatever the form.
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return true; }
    // The answer dialog of an unanswered proposal, of either value.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, false); }
    std::string GetCommandKey() const override { return GetValue() ? "JOINFACTION" : "INVITEFACTION"; }

    // The country that enters: the actor asking, the recipient invited.
    const CCountryTag& GetJoiner() const { return GetValue() ? GetActor() : GetRecipient(); }
    // The leader whose faction it enters.
    const CCountryTag& GetFactionOwner() const { return GetValue() ? GetRecipient() : GetActor(); }

private:
    int GetCostRaw() const;
    void ExecuteAcceptance() const;
    void ExecuteRefusal() const;
    void EnterFaction(CFaction& faction) const;
    void ShowAcceptance(const CFaction& faction) const;
    // At the acting capital of the country given: the local player's country
    // texts with ACTOR, RECIPIENT and the further texts.
    void ShowFactionMessage(const char* messageType, const CCountryTag& at,
                            const std::vector<std::pair<std::string, std::string>>& extra) const;
};

// Whether the country's at-war flag is set and it fights a member of the faction.
bool IsCountryAtWarWithFaction(const CCountry& country, const CFaction& faction);
// Strictly closer to the faction's corner than the join distance.
bool IsCountryCloseToFaction(const CCountry& country, const CFaction& faction);
