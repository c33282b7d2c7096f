// The command that cancels a country's active mission.

#include "commands/cancel_mission_command.h"

#include "commands/command_members.h"
#include "persistence/reader.h"

CCancelMissionCommand::CCancelMissionCommand(const CCountryTag& country) : m_Country(country)
{
}

void CCancelMissionCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
}

bool CCancelMissionCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_country)
        return CCommand::ReadMember(reader, token);
    ReadCountryMember(reader, m_Country);
    return true;
}

bool CCancelMissionCommand::IsValid() const
{
    return false;
}

void CCancelMissionCommand::Execute()
{
}
