// The in-game shell's day hook, the autosave decision it makes every new game
// day, and the autosave the frame carries out: the new file is written whole
// before the older autosaves move down, so a failed write never costs one.

#include "application/in_game_idler.h"

#include "application/autosave_schedule.h"
#include "application/confirmations.h"
#include "application/graphical_map.h"
#include "application/save_game_names.h"
#include "commands/setup_commands.h"
#include "gamestate/current_game_state.h"
#include "map/map_mode.h"
#include "maprender/province_manager.h"
#include "net/session.h"
#include "application/orv_application.h"
#include "input/mouse.h"
#include "platform/log.h"
#include "rules/game_settings.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/code_page.h"
#include "vfs/virtual_file_system.h"

#include <filesystem>
#include <string>

namespace
{
constexpr int NORMAL_CURSOR = 0;
constexpr const char* NEWEST_AUTOSAVE = "autosave.kvnr";
constexpr const char* OLD_AUTOSAVE = "oldautosave.kvnr";
constexpr const char* OLDER_AUTOSAVE = "olderautosave.kvnr";
// The new autosave is written under this name before the others move down.
constexpr const char* STAGED_AUTOSAVE = "autosave.staged";

// The file is the write folder's own: a data or mod file of the name is not.
bool IsInWriteFolder(const std::string& path)
{
    const std::string folder = CVirtualFileSystem::GetWriteFolder();
    std::error_code error;
    return !folder.empty() &&
           std::filesystem::is_regular_file(std::filesystem::path(folder) / FileNameToUtf8(path), error);
}

bool LoggedRename(const std::string& from, const std::string& to)
{
    if (CVirtualFileSystem::RenameFile(from, to))
        return true;
    LOG(LOG_CATEGORY_ERROR) << "Autosave: cannot rename " << from << " to " << to << std::endl;
    return false;
}

bool WriteSaveFile(const std::string& path, CMouse* mouse)
{
    if (mouse != nullptr)
        mouse->SetCursor(COrvApplication::BUSY_CURSOR);
    CVirtualFileSystem::MakeDirectories(path);
    const bool written = CCurrentGameState::Get().SaveGame(path, false);
    if (mouse != nullptr)
        mouse->SetCursor(NORMAL_CURSOR);
    return written;
}
} // namespace

std::string CInGameIdler::GetSaveFolder()
{
    const std::string mod = CSettings::GetInstance().GetModName();
    return mod.empty() ? "save games/" : "mod/" + mod + "/save games/";
}

bool CInGameIdler::WriteSaveGame(const std::string& path)
{
    // The staged setup's stages and records are in no save: a game saved
    // in the middle of them could not go on as the running one.
    const bool staged = CStagedSetupManager::GetInstance().IsActive();
    if (!staged && WriteSaveFile(path, GetMouse()))
        return true;
    LOG(LOG_CATEGORY_ERROR) << "Failed to write save file " << path
                            << (staged ? ": no save is written while the staged setup runs" : "") << std::endl;
    ShowSaveFailed(path);
    return false;
}

void CInGameIdler::ShowSaveFailed(const std::string& path)
{
    if (m_Gui != nullptr)
        AddUpdateable(new CSaveNotice(this, *m_Gui, CSaveNotice::FAILED, path));
}

// A save that failed keeps the menu on the save window, so that the player
// may try another name.
bool CInGameIdler::SaveGameTo(const std::string& path)
{
    if (!WriteSaveGame(path))
        return false;
    LOG(LOG_CATEGORY_GAME) << "State hash of the saved game " << path << ": "
                           << CCurrentGameState::Get().GetStateHash() << std::endl;
    ToggleMenu(false);
    return true;
}

// A request is carried out two frames on: the first shows the notice. Only the
// machine with the session's authority writes; in a multiplayer game it then
// clears the request of every machine.
void CInGameIdler::UpdateAutosave()
{
    if (!m_AutosaveRequest)
        return;
    if (!m_AutosaveNotice)
    {
        m_AutosaveNotice = true;
        return;
    }
    const CSession* session = GetSession();
    if (IsMultiplayerGame() && (session == nullptr || !session->HasAuthority()))
        return;
    SetAutosaveRequest(false);
    const int debugSaves = CSettings::GetInstance().GetDebugSaves();
    if (debugSaves != 0)
        WriteDebugAutosave();
    else
        WriteRotatedAutosave();
    if (IsMultiplayerGame())
        if (CSession* live = GetSession())
            live->PostCommand(std::make_unique<CAutosave>(false));
}

// Every debug autosave has a name of its own; none is moved.
void CInGameIdler::WriteDebugAutosave()
{
    const CCountryTag tag = GetPlayerTag();
    if (!tag.IsValid())
    {
        LOG(LOG_CATEGORY_ERROR) << "Autosave: no country to name the debug save after" << std::endl;
        return;
    }
    WriteSaveGame(GetSaveFolder() + "autosave_" + tag.ToString() + "_" +
                  CCurrentGameState::Get().GetDate().ToFileNameText() + SAVE_GAME_EXTENSION);
}

namespace
{
// Makes room for the new autosave: the oldest goes, the others move down a
// name. False when a step fails; what exists is then kept.
bool MoveAutosavesDown(const std::string& folder)
{
    const std::string newest = folder + NEWEST_AUTOSAVE;
    const std::string old = folder + OLD_AUTOSAVE;
    const std::string older = folder + OLDER_AUTOSAVE;
    if (!IsInWriteFolder(newest))
        return true;
    if (IsInWriteFolder(old))
    {
        if (IsInWriteFolder(older) && !CVirtualFileSystem::DeleteFile(older))
        {
            LOG(LOG_CATEGORY_ERROR) << "Autosave: cannot delete " << older << std::endl;
            return false;
        }
        if (!LoggedRename(old, OLDER_AUTOSAVE))
            return false;
    }
    return LoggedRename(newest, OLD_AUTOSAVE);
}
} // namespace

// The newest three autosaves: the new one is written whole first; then the
// others move down and the new one takes the first name. A step that fails
// stops the rotation with what exists kept: the new file goes and the player
// is told that the autosave failed.
void CInGameIdler::WriteRotatedAutosave()
{
    const std::string folder = GetSaveFolder();
    const std::string staged = folder + STAGED_AUTOSAVE;
    if (!WriteSaveGame(staged))
        return;
    if (MoveAutosavesDown(folder) && LoggedRename(staged, NEWEST_AUTOSAVE))
        return;
    if (!CVirtualFileSystem::DeleteFile(staged))
        LOG(LOG_CATEGORY_ERROR) << "Autosave: cannot delete " << staged << std::endl;
    ShowSaveFailed(folder + NEWEST_AUTOSAVE);
}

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
