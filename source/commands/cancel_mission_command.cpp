// The command that cancels a country's active mission.

#include "commands/cancel_mission_command.h"

bool CCancelMissionCommand::IsValid() const
{
    return false;
}

void CCancelMissionCommand::Execute()
{
}
