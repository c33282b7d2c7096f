// The command that carries an event's chosen option to every machine.

#include "commands/select_event_option_command.h"

#include "commands/command_members.h"
#include "commands/script_message_values.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/government_position.h"
#include "institutions/minister.h"
#include "map/map.h"
#include "map/map_province.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "script/event_text.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdlib>
#include <limits>


// Turns a picked event option into members that travel, and back into an event reference, an
// option index and a scope. The scope serves twice: together with the event's id it finds the
// pending choice, and afterwards the message texts and the option's effects are worked out in it.
// IsValid only looks the pending choice up, while Execute consumes it, so the check can be made
// without changing the game. A scope filled by ReadMember has not passed through these
// constructors, which is why Execute makes it its own root again.
CSelectEventOptionCommand::CSelectEventOptionCommand(const CEvent* event, const CEventScope& scope,
                                                     std::int32_t option)
    : m_Event(const_cast<CEvent*>(event)), m_Option(option), m_Scope(scope)
{
    m_Scope.MakeRoot();
}

// Written out rather than defaulted so that the copied scope is made its own root as well. A
// member added to the class has to be added to this list too, or copies lose its value.
CSelectEventOptionCommand::CSelectEventOptionCommand(const CSelectEventOptionCommand& other)
    : TCommand(other), m_Event(other.m_Event), m_Option(other.m_Option), m_Scope(other.m_Scope)
{
    m_Scope.MakeRoot();
}

void CSelectEventOptionCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteMemberName(TOKEN_event);
    // Only the id travels; the receiving machine resolves it against its own loaded events.
    writer.WriteId(m_Event.GetId());
    writer.WriteInt(TOKEN_option, m_Option);
    writer.WriteObjectMember(TOKEN_scope, m_Scope);
}

bool CSelectEventOptionCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_scope: reader.ReadBlock(m_Scope); return true;
    case TOKEN_event:
    {
        CID id;
        // An unreadable id leaves the reference as it was, and the member still counts as handled.
        if (reader.ReadId(id))
            m_Event.SetId(id);
        return true;
    }
    case TOKEN_option:
        // atoi's reading, saturated: a text that is no number reads as 0.
        m_Option = ReadDecimalMember(reader);
        return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CSelectEventOptionCommand::IsValid() const
{
    const CEvent* event = CRef<CEvent>::Resolve(m_Event.GetId());
    if (event == nullptr)
        return false;
    // The lower bound of 0 lets an event without options be answered: a count of 0 gives max(-1,
    // 0) = 0, while a count of 3 gives 2.
    const int last = std::max(event->GetOptionCount() - 1, 0);
    if (m_Option < 0 || m_Option > last)
        return false;
    const SPendingEventChoice* choice =
        CCurrentGameState::Get().GetEventRecords().FindPendingChoice(m_Event.GetId(), m_Scope);
    // The chooser comes from the pending record, since the command carries none of its own.
    return choice != nullptr && SenderControls(*this, choice->m_Chooser);
}

void CSelectEventOptionCommand::Execute()
{
    // Tested before anything is consumed, so an event that does not resolve leaves the pending
    // choice alone.
    const CEvent* event = m_Event.Get();
    if (event == nullptr)
        return;
    CCurrentGameState::Get().GetEventRecords().ConsumePendingChoice(m_Event.GetId(), m_Scope);
    m_Scope.MakeRoot();
    // The message comes before the effects, so its texts describe the world the option has yet to
    // change. It is made only on machines that would show it, so the random state is reset after
    // it: whatever the texts did to that state, the effects start from the seed everywhere.
    ShowMessage(*event);
    *m_Scope.GetRandomState() = static_cast<std::uint32_t>(m_Scope.GetSeed());
    event->ExecuteOption(m_Scope, m_Option);
}

const char* CSelectEventOptionCommand::GetMessageTypeName(const CEvent& event, const CEventScope& scope,
                                                          int localCountry)
{
    // Tested first, so the player of the scope's country gets this type however many options the
    // event has and whether or not it is major.
    if (localCountry == scope.GetCountry().GetIndex())
        return MESSAGE_EVENTHAPPENUS;
    if (event.GetOptionCount() <= 1)
        return event.IsMajor() ? MESSAGE_MAJOREVENTHAPPENOTHER : MESSAGE_EVENTHAPPENOTHER;
    // Two or more options lead here, to the types that can name the choice: a major event with 3
    // options, seen from another country, gives MESSAGE_MAJOREVENTHAPPENOTHEROPTION.
    return event.IsMajor() ? MESSAGE_MAJOREVENTHAPPENOTHEROPTION : MESSAGE_EVENTHAPPENOTHEROPTION;
}

void CSelectEventOptionCommand::ShowMessage(const CEvent& event)
{
    const CGameState& state = CCurrentGameState::Get();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessageType* type =
        handler.GetMessageType(GetMessageTypeName(event, m_Scope, state.GetLocalTag().GetIndex()));
    // The texts cost more than the rest of most options: none is made for a
    // message no one would see.
    if (!handler.WouldShow(*type))
        return;
    CMessage::CTextValues values;
    AddMinisterEntries(values, state);
    AddCountryEntry(values, m_Scope);
    const CCountryTag none;
    values.emplace_back("EVENT", FormatEventText(event.GetTitle(), m_Scope, none));
    values.emplace_back("EVENTDESC", FormatEventText(event.GetDesc(), m_Scope, none));
    // IsValid lets option 0 through for an event without options, so the index is tested again
    // before the list is read; the message then has no OPTION value.
    if (m_Option >= 0 && m_Option < event.GetOptionCount())
        values.emplace_back("OPTION", FormatEventText(event.GetOptions()[static_cast<std::size_t>(m_Option)]->GetName(),
                                                      m_Scope, none));
    ::ShowMessage<CSelectEventOptionCommand>(handler, this, nullptr,
                                             CMessage(type, std::move(values), nullptr, {}, {},
                                                      m_Scope.GetRootCountry(), CCountryTag()));
}
