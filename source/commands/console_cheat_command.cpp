// The console cheat as a game command.

#include "commands/console_cheat_command.h"

#include "commands/command_members.h"
#include "gamestate/session_door.h"
#include "net/session.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <utility>

// Carries a typed cheat to the machines of the game and applies it there. WriteMembers and
// ReadMember move the word, its arguments, the country and the selected unit; IsValid finds the
// cheat by its word and repeats its check, and Execute finds it again and applies it. Whether the
// line was typed here is not written, as the answer differs between machines.
CConsoleCheatCommand::CConsoleCheatCommand(std::string word, CConsoleWords arguments,
                                           const SConsoleCheatContext& context)
    : m_Word(std::move(word)), m_Arguments(std::move(arguments)), m_Context(context)
{
}

void CConsoleCheatCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_name, m_Word);
    for (const std::string& argument : m_Arguments)
        writer.WriteStringMember(TOKEN_value, argument);
    WriteCountryMember(writer, TOKEN_country, m_Context.m_Player);
    if (m_Context.m_SelectedUnit != 0)
        writer.WriteUnsigned(TOKEN_unit, m_Context.m_SelectedUnit);
}

bool CConsoleCheatCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Word); return true;
    case TOKEN_value:
    {
        std::string argument;
        reader.ReadString(argument);
        // Each value member adds one argument, so their order in the stream is the order of the
        // words.
        m_Arguments.push_back(std::move(argument));
        return true;
    }
    case TOKEN_country: ReadCountryMember(reader, m_Context.m_Player); return true;
    case TOKEN_unit: reader.ReadUnsigned(m_Context.m_SelectedUnit); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CConsoleCheatCommand::IsValid() const
{
    // The sizes come first, so the cheat's check meets at most 16 arguments of at most 256 bytes
    // each.
    if (!IsSentByHost() || m_Arguments.size() > MAX_ARGUMENTS || m_Word.size() > MAX_WORD_LENGTH)
        return false;
    for (const std::string& argument : m_Arguments)
        if (argument.size() > MAX_WORD_LENGTH)
            return false;
    const SConsoleCheat* cheat = FindConsoleCheat(m_Word);
    // The check answers with an objection or with nothing, so no value means that it passed.
    return cheat != nullptr && !cheat->m_Check(m_Arguments, m_Context).has_value();
}

void CConsoleCheatCommand::Execute()
{
    const SConsoleCheat* cheat = FindConsoleCheat(m_Word);
    if (cheat == nullptr)
        return;
    const CSession* session = GetGameSession();
    // A copy, so that this machine's own m_TypedHere does not alter the command's data.
    SConsoleCheatContext context = m_Context;
    context.m_TypedHere = session != nullptr && session->GetMachineId() == GetSender();
    const SConsoleResult reply = cheat->m_Apply(m_Arguments, context);
    if (context.m_TypedHere)
        SendConsoleReply(reply);
}
