#pragma once
// Cancels a country's active mission. No code makes it with data; it arrives
// only through the registry.

#include "commands/country_command.h"

class CCancelMissionCommand : public TCountryCommand<CCancelMissionCommand, TOKEN_cancel_mission_command, false>
{
public:
    using TCountryCommand::TCountryCommand;
    // The country's active mission must be a real one. Countries carry no
    // missions yet, so no mission can be cancelled.
    bool IsValid() const override;
    void Execute() override;
};
