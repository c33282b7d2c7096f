#pragma once
// A decision taken by a country, carried to every machine: each machine tests
// it again, tells its player, runs the decision's effect, refreshes the
// country and records the decision in the country's history.
//
// The scope's random state is seeded from what every machine shares (the
// game's stored seed, the hour, the country and the decision's name), never
// from the seed the payload carries, so that no sender can choose the outcome
// of the decision's random effects.

#include "messagehandler/message.h"
#include "net/command.h"
#include "persistence/keywords.h"
#include "script/event_scope.h"

#include <cstdint>
#include <string>

class CDecision;

class CExecuteDecisionCommand : public TCommand<CExecuteDecisionCommand, TOKEN_execute_decision_command, false>
{
public:
    // The registry's prototype: no name, a scope of seed 0.
    CExecuteDecisionCommand() = default;
    // The scope is copied and kept as its own root.
    CExecuteDecisionCommand(std::string decision, const CEventScope& scope);
    CExecuteDecisionCommand(const CExecuteDecisionCommand& other);

    // The base members, then decision = "name" and scope = { .. }.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A known decision, a scope whose root country the sender controls,
    // and its potential and allow conditions holding in a seeded copy of
    // the scope.
    bool IsValid() const override;
    // Shows the message, runs the effect, refreshes the country and adds a
    // history entry.
    void Execute() override;
    // The scope's root country, whose machine takes the decision.
    int GetControllingCountry() const override;

    const std::string& GetDecision() const { return m_Decision; }
    const CEventScope& GetScope() const { return m_Scope; }

    // The message's text values: the local player's minister entries,
    // COUNTRY, EVENT (the title), DESC and, with a province, PROVINCENAME.
    CMessage::CTextValues MakeTextValues(const CDecision& decision) const;
    // The message type's name for the local player's country index.
    static const char* GetMessageTypeName(const CDecision& decision, const CEventScope& scope, int localCountry);
    // The seed of a decision's scope: a fixed mix of the game's stored seed,
    // the date's hour count, the country index and the decision's name.
    static std::int32_t GetSharedSeed(const std::string& decision, const CCountryTag& country);

private:
    void ShowMessage(const CDecision& decision);

    std::string m_Decision;
    CEventScope m_Scope{0, nullptr};
};
