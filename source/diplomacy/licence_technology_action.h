#pragma once
// A production licence: the actor buys from the recipient the right to build
// one of the recipient's unit designs. On acceptance the actor pays money x
// serial x parallel (or runs a debt with the recipient when it may and is at
// war) and `parallel` production lines of `serial` units each, built to the
// recipient's design, start in the actor's capital. The sell form (value no)
// carries only its messages.

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/proposal_dialogs.h"
#include "maths/fixed_point.h"

#include <cstdint>
#include <string>

class CSubUnitDefinition;
struct lua_State;

class CLicenceTechnologyAction final : public CDiplomaticAction
{
public:
    // The bounds of a valid licence: no sender floods the host with
    // construction orders or pays the buyer with a negative price.
    static constexpr std::int32_t MAX_SERIAL = 1000;
    static constexpr std::int32_t MAX_PARALLEL = 100;
    static constexpr std::int32_t MAX_MONEY_RAW = 1000000000;

    CLicenceTechnologyAction() = default;
    CLicenceTechnologyAction(const CCountryTag& actor, const CCountryTag& recipient)
        : CDiplomaticAction(actor, recipient)
    {
    }

    // The base members, then definition (when set), serial, parallel and money.
    void WriteMembers(CWriter& writer) const override;
    // A definition the sub-unit database does not hold leaves none.
    bool ReadMember(CReader& reader, int token) override;

    void Execute() override;
    std::string CanDo() const override;
    // The empty text.
    std::string GetDescription() const override;
    // No war between the two, the numbers within their bounds, and a design
    // the recipient builds now.
    bool IsValid() const override;
    bool IsSelectable() const override;
    int GetActionType() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override;
    bool IsOffer() const override { return true; }
    // The answer dialog of an unanswered proposal, of either value.
    void OpenDialog() override { ProposalDialogs::OpenIfOpenOffer(*this, false); }
    std::string GetCommandKey() const override { return GetValue() ? "BUYLICENCE" : "SELLLICENCE"; }

    // How the score hands the action to the scripts; until one is installed
    // the scripts receive nil.
    using CScriptPusher = void (*)(lua_State* state, const void* action);
    static void SetScriptPusher(CScriptPusher pusher);

    const CSubUnitDefinition* GetSubunit() const { return m_Definition; }
    void SetSubunit(const CSubUnitDefinition* definition) { m_Definition = definition; }
    std::int32_t GetSerial() const { return m_Serial; }
    void SetSerial(std::int32_t serial) { m_Serial = serial; }
    std::int32_t GetParallel() const { return m_Parallel; }
    void SetParallel(std::int32_t parallel) { m_Parallel = parallel; }
    CFixedPoint GetMoney() const { return m_Money; }
    void SetMoney(CFixedPoint money) { m_Money = money; }

    // money x serial x parallel in thousandths, saturated to 64 bits.
    std::int64_t GetPriceRaw() const;
    // The purchase may run a debt: the actor's status towards the recipient
    // allows debts and the actor is at war.
    bool HasDebtPermission() const;
    // The licensed design as the recipient builds it now: its nearest model's
    // name highlighted in brackets and a line break, with "+*" after the name
    // when no model fits exactly; the type's name when the recipient has no
    // model of it.
    std::string GetModelText() const;

private:
    bool AreNumbersInBounds() const;
    bool RecipientBuildsDesign() const;
    // On the machine with the session's authority: one construction order
    // per line, the recipient as builder.
    void PostConstructions() const;
    void Pay() const;
    void ShowAnswer() const;

    const CSubUnitDefinition* m_Definition = nullptr;
    std::int32_t m_Serial = 0;
    std::int32_t m_Parallel = 0;
    CFixedPoint m_Money;
};
