#pragma once
// Cancels a country's active mission; the player's screens post it.

#include "commands/country_command.h"

class CCancelMissionCommand : public TCountryCommand<CCancelMissionCommand, TOKEN_cancel_mission_command, false>
{
public:
    using TCountryCommand::TCountryCommand;
    // The sender controls the country, whose active mission is a real one.
    bool IsValid() const override;
    // The country cancels its mission (CCountry::CancelMission).
    void Execute() override;

    // Whether the sender may cancel the country's mission.
    bool MayCancel() const;
};
