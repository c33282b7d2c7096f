// The command that cancels a country's active mission.

#include "commands/cancel_mission_command.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "script/active_mission.h"

// Checks and carries out the cancelling of a country's mission. IsValid answers with MayCancel,
// which needs an index above 0, an existing country, a sender in control and an ordinary mission;
// Execute looks the country up again and tests only for null.
bool CCancelMissionCommand::MayCancel() const
{
    const CCountry* country = CCurrentGameState::Get().GetCountry(GetCountry().GetIndex());
    return GetCountry().GetIndex() > 0 && country != nullptr && SenderControls(*this, GetCountry()) &&
           country->GetActiveMission().IsOrdinary();
}

bool CCancelMissionCommand::IsValid() const
{
    return MayCancel();
}

void CCancelMissionCommand::Execute()
{
    if (CCountry* country = CCurrentGameState::Get().GetCountry(GetCountry().GetIndex()))
        country->CancelMission();
}
