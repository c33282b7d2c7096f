#pragma once
// The choice of one option of a fired event, carried to every machine: it
// tells each machine's player what happened and runs the option's effects in
// the event's scope, its random state reset to the scope's seed so that every
// machine draws alike.

#include "net/command.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"
#include "script/event.h"
#include "script/event_scope.h"

#include <cstdint>
#include <string>

class CSelectEventOptionCommand : public TCommand<CSelectEventOptionCommand, TOKEN_select_event_option, false>
{
public:
    // The registry's prototype: no event, option 0, a scope of seed 0.
    CSelectEventOptionCommand() = default;
    // The scope is copied and kept as its own root.
    CSelectEventOptionCommand(const CEvent* event, const CEventScope& scope, std::int32_t option);
    CSelectEventOptionCommand(const CSelectEventOptionCommand& other);

    // The base members, then event = { id type }, option and scope = { .. }.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A loaded event, an option of it (0 when it has none), and a choice of
    // the event in this scope still pending, whose chooser the sender controls.
    bool IsValid() const override;
    // Consumes the pending choice, shows the message, then runs the option.
    void Execute() override;

    const CRef<CEvent>& GetEvent() const { return m_Event; }
    std::int32_t GetOption() const { return m_Option; }
    const CEventScope& GetScope() const { return m_Scope; }
    // The message type's name for the local player's country index.
    static const char* GetMessageTypeName(const CEvent& event, const CEventScope& scope, int localCountry);

private:
    void ShowMessage(const CEvent& event);

    CRef<CEvent> m_Event;
    std::int32_t m_Option = 0;
    CEventScope m_Scope{0, nullptr};
};
