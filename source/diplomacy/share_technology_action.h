#pragma once
// Sharing research: the actor lends the recipient its ability in one
// theoretical category (the recipient then counts the higher of its own and
// the actor's), or ends every share it gives the recipient. A one-sided act
// that takes effect when proposed; only sharing costs influence.

#include "diplomacy/diplomatic_action.h"

#include <string>

class CTechnologyCategory;

class CShareTechnologyAction final : public CDiplomaticAction
{
public:
    CShareTechnologyAction() = default;
    CShareTechnologyAction(const CCountryTag& actor, const CCountryTag& recipient)
        : CDiplomaticAction(actor, recipient)
    {
    }

    // The base members, then the category's index when one is set.
    void WriteMembers(CWriter& writer) const override;
    // An index outside the category list is malformed and sets none.
    bool ReadMember(CReader& reader, int token) override;

    void Execute() override;
    std::string CanDo() const override;
    std::string GetDescription() const override;
    // Cancelling always; sharing a theoretical category with a recipient that
    // owns land and is less able in it than the actor.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override { return 0; }
    bool IsOffer() const override { return false; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return GetValue() ? "SHARE_TECH" : "CANCEL_SHARE_TECH"; }

    const CTechnologyCategory* GetTechnology() const { return m_Technology; }
    void SetTechnology(const CTechnologyCategory* category) { m_Technology = category; }

private:
    const CTechnologyCategory* m_Technology = nullptr;
};
