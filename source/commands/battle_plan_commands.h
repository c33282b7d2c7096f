#pragma once
// The two commands that keep every machine's battle plans equal: the send
// command carries a copy of one plan with its slot in its country's list,
// the delete command names a country and a slot. Both change the game
// state's plan store on every machine alike, the sender's included, and
// only for a sender who controls the plan's country. Neither is handed to
// joining machines: the plans reach them with the saved game.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

#include <memory>

class CBattlePlan;

class CBattlePlanSendCommand : public TCommand<CBattlePlanSendCommand, TOKEN_battle_plan_send, false>
{
public:
    CBattlePlanSendCommand();
    // Carries a copy of the plan's shapes (from its live form when it has one).
    CBattlePlanSendCommand(const CBattlePlan& plan, int slot);
    CBattlePlanSendCommand(const CBattlePlanSendCommand& other);
    ~CBattlePlanSendCommand() override;

    // index, the battle_plan block, then the base's members.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A plan that can be written back as it is, a slot of the list, and a
    // sender who controls the plan's country.
    bool IsValid() const override;
    // The store's plan at the slot takes the copy's shapes, title and flag.
    void Execute() override;

    const CBattlePlan* GetPlan() const { return m_Plan.get(); }
    int GetSlot() const { return m_Slot; }

private:
    std::unique_ptr<CBattlePlan> m_Plan;
    int m_Slot = 0;
};

class CBattlePlanDeleteCommand : public TCommand<CBattlePlanDeleteCommand, TOKEN_battle_plan_delete, false>
{
public:
    CBattlePlanDeleteCommand() = default;
    CBattlePlanDeleteCommand(const CCountryTag& country, int slot);

    // index, country, then the base's members.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A slot of the list and a sender who controls the country.
    bool IsValid() const override;
    // Empties the slot; nothing when it holds no plan.
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    int GetSlot() const { return m_Slot; }

private:
    CCountryTag m_Country;
    int m_Slot = 0;
};
