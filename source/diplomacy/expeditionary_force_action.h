#pragma once
// The expeditionary force: the actor offers to lend one of its units, with
// everything under it, to the recipient (value yes); once accepted the units
// serve the recipient and remember who lent them. Value no schedules a lent
// unit's return: the holder sends back a unit the recipient lent it (claim
// SEND), or the lender takes back a unit it lent the recipient (claim TAKE).
// The owner's daily update brings the unit home when that date has passed.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"
#include "persistence/ref.h"

#include <string>

class CUnit;

class CSendExpeditionaryForceAction final : public CDiplomaticAction
{
public:
    enum EClaimType : int
    {
        TAKE = 0,
        SEND = 1,
    };

    CSendExpeditionaryForceAction() = default;
    CSendExpeditionaryForceAction(const CCountryTag& actor, const CCountryTag& recipient)
        : CDiplomaticAction(actor, recipient)
    {
    }

    // The base members, then unit and action (the claim type).
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override { return {}; }
    // The pair may lend (same faction, the null one included, or allied),
    // the unit exists below the theatre level and stands where the form
    // says: the actor's own for the offer, lent to the actor by the
    // recipient to send back, lent by the actor to the recipient to take
    // back.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return GetValue(); }
    // The answer dialog of an unanswered proposal of value yes.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, true); }
    std::string GetCommandKey() const override;
    bool NeedsDiplomat() const override { return GetValue(); }

    int GetClaimType() const { return m_ClaimType; }
    void SetClaimType(int claimType) { m_ClaimType = claimType; }
    const CRef<CUnit>& GetUnitRef() const { return m_Unit; }
    void SetUnit(CUnit* unit);
    // The unit as the registry holds it now; null when it is gone.
    CUnit* FindUnit() const;

private:
    bool PairMayLend() const;
    bool UnitStandsForForm(const CUnit& unit) const;
    void ExecuteHandOver(CUnit& unit) const;
    void ScheduleReturn(CUnit& unit) const;
    void ShowExpeditionMessage(const char* messageType, const CCountryTag& at, const CUnit& unit) const;

    int m_ClaimType = SEND;
    CRef<CUnit> m_Unit;
};
