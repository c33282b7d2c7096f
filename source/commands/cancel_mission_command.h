#pragma once
// Cancels a country's active mission; the player's screens post it.

#include "commands/country_command.h"

class CCancelMissionCommand : public TCountryCommand<CCancelMissionCommand, TOKEN_cancel_mission_command, false>
{
public:
    using TCountryCommand::TCountryCommand;
    // The sender controls the country, whose active mission is a real one.
    // The cancellation itself (the country's last and last cancelled
    // mission) is not built yet, so the command stays invalid until it is.
    bool IsValid() const override;
    void Execute() override;

    // Whether the sender may cancel the country's mission, apart from the
    // missing cancellation.
    bool MayCancel() const;
};
