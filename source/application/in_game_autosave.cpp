// The in-game shell's day hook and the autosave decision it makes every new
// game day.

#include "application/in_game_idler.h"

#include "application/autosave_schedule.h"
#include "application/graphical_map.h"
#include "commands/setup_commands.h"
#include "gamestate/current_game_state.h"
#include "map/map_mode.h"
#include "maprender/province_manager.h"
#include "net/session.h"
#include "rules/game_settings.h"

// The markers that follow the day are made anew, then the day's autosave is
// decided.
void CInGameIdler::OnDayPassed()
{
    const int mode = GetMapMode();
    CGraphicalMap* map = GetGraphicalMap();
    if (mode == MAPMODE_SUPPLY)
        RunMapModeHandler(MAPMODE_SUPPLY);
    else if (mode == MAPMODE_AIR && map != nullptr)
    {
        map->GetProvinceManager().BuildAirIcons();
        map->GetProvinceManager().BuildAreaCircles();
    }
    else if (mode == MAPMODE_NAVAL && map != nullptr)
        map->GetProvinceManager().BuildNavalIcons();
    ScheduleAutosave();
}

// A request still pending from an earlier day goes, with its notice. In a
// multiplayer game only the machine with the session's authority asks, so
// that one machine writes.
void CInGameIdler::ScheduleAutosave()
{
    SetAutosaveRequest(false);
    if (IsTutorialRunning())
        return;
    const CSettings& settings = CSettings::GetInstance();
    if (!IsAutosaveDay(CCurrentGameState::Get().GetDate(), settings.GetAutosave(), settings.GetDebugSaves()))
        return;
    if (!IsMultiplayerGame())
    {
        SetAutosaveRequest(true);
        return;
    }
    if (CSession* session = GetSession(); session != nullptr && session->HasAuthority())
        session->PostCommand(std::make_unique<CAutosave>(true));
}
