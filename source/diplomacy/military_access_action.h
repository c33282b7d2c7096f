#pragma once
// Military access: the flag in A's status towards B lets A's units enter B's
// land. CMilitaryAccessAction asks the recipient for access to its land
// (value yes; only the request pays) or gives that access up (value no);
// COfferMilitaryAccessAction offers the recipient access to the actor's land
// (value yes) or revokes it (value no), which also ends the actor's own
// access to the recipient's land.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"

class CDiplomacyStatus;

class CMilitaryAccessAction final : public CDiplomaticAction
{
public:
    CMilitaryAccessAction() = default;
    CMilitaryAccessAction(const CCountryTag& actor, const CCountryTag& recipient) : CDiplomaticAction(actor, recipient)
    {
    }

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // Not both in one real faction; value yes without access, value no with.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    // The request (offer) of value yes; open while its answer is 0.
    bool IsOffer() const override { return GetValue(); }
    // The answer dialog of an unanswered proposal of value yes.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, true); }
    std::string GetCommandKey() const override { return GetValue() ? "MILACC" : "CANCELMILACC"; }

    // Whether a unit of the actor stands in a province the recipient owns.
    bool HasTroopsInside() const;

private:
    bool HoldsAccess() const;
    void ExecuteAcceptance() const;
    void ExecuteRefusal() const;
    void ExecuteGivingUp() const;
};

class COfferMilitaryAccessAction final : public CDiplomaticAction
{
public:
    COfferMilitaryAccessAction() = default;
    COfferMilitaryAccessAction(const CCountryTag& actor, const CCountryTag& recipient)
        : CDiplomaticAction(actor, recipient)
    {
    }

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // Value yes: the recipient holds no access to the actor's land; value
    // no: it holds it.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    // The request (offer) of value yes; open while its answer is 0.
    bool IsOffer() const override { return GetValue(); }
    // The answer dialog of an unanswered proposal of value yes.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, true); }
    std::string GetCommandKey() const override { return GetValue() ? "OFFERMILACC" : "REVOKEMILACC"; }

private:
    bool RecipientHoldsAccess() const;
    void ExecuteAcceptance() const;
    void ExecuteRevocation() const;
};

// Sets or clears the access flag of the status, marking it changed.
void SetStatusMilitaryAccess(CDiplomacyStatus& status, bool access);
// The country's units that stand where its access no longer reaches are
// flagged.
void MarkCountryUnitsOutsideAccess(const CCountryTag& tag);
