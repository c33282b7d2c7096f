// The start-up road of the program and the headless driver.

#include "application/game_startup.h"

#include "ai/script_api.h"
#include "application/database_load.h"
#include "application/game_logs.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "units/owned_units.h"
#include "gamestate/current_game_state.h"
#include "gamestate/history_database.h"
#include "graphics/system_font.h"
#include "script/event_manager.h"
#include "map/map.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "text/text_database.h"
#include "vfs/virtual_file_system.h"

#include <cstdlib>
#include <exception>

namespace
{
// Matches a "key=" prefix and hands back the rest, which may be empty. The value is left alone
// when the prefix does not match, and an argument shorter than the prefix simply compares unequal.
bool TakeValue(const std::string& argument, const char* prefix, std::string& value)
{
    const std::string key = prefix;
    if (argument.compare(0, key.size(), key) != 0)
        return false;
    value = argument.substr(key.size());
    return true;
}
} // namespace

// Gives 0 for whatever is not entirely a decimal number from 1 to 1024: "8" gives 8, while "8x",
// "0" and "2000" give 0. A number too large for long is clamped by strtol and then fails the range
// test.
int ParseThreadCount(const std::string& value)
{
    char* end = nullptr;
    const long threads = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || end == nullptr || *end != '\0' || threads < 1 || threads > 1024)
        return 0;
    return static_cast<int>(threads);
}

// Where a setting holds one value the last argument wins; excluded packages and mods add up in the
// order given. Arguments that match no branch are ignored, among them a "-mod" with nothing after
// it, while any other "-mod" consumes the following argument as its value.
SStartupOptions ParseStartupArguments(const std::vector<std::string>& arguments)
{
    SStartupOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        std::string value;
        if (TakeValue(argument, "logpostfix=", value))
            options.m_LogPostfix = value;
        else if (TakeValue(argument, "settings=", value))
            options.m_SettingsFile = value;
        else if (TakeValue(argument, "userdir=", value))
        {
            // Kept apart from the path so that "userdir=" with an empty value still counts as
            // given.
            options.m_Mount.m_HasUserFolder = true;
            options.m_Mount.m_UserFolder = value;
        }
        else if (TakeValue(argument, "threads=", value))
            options.m_Threads = ParseThreadCount(value);
        else if (TakeValue(argument, "exclude_dlc=", value))
            options.m_Mount.m_ExcludedPackages.push_back(value);
        else if (TakeValue(argument, "mod=", value))
            options.m_Mount.m_Mods.push_back(value);
        else if (argument == "-mod" && i + 1 < arguments.size())
            options.m_Mount.m_Mods.push_back(arguments[++i]);
        else if (argument == "dlcmod")
            options.m_Mount.m_ListPackages = true;
    }
    return options;
}

// The steps build on each other: the mount gives the write folder for the logs, and the settings
// give the language for the font and the texts. Returns before the system is installed need no
// clean-up; later failures call ShutDownProgram first.
SStartupResult StartUpProgram(const SStartupOptions& options, std::unique_ptr<CSystem> system)
{
    SStartupResult result;
    const SMountResult mounted = MountGameFileSystem(options.m_Mount);
    if (mounted.m_Outcome == EMountOutcome::LISTED)
    {
        result.m_Outcome = EStartupOutcome::LISTED;
        result.m_Message = mounted.m_Listing;
        return result;
    }
    if (mounted.m_Outcome == EMountOutcome::FAILED)
    {
        result.m_Message = mounted.m_Error;
        return result;
    }
    result.m_WriteFolder = mounted.m_WriteFolder;
    CSystem::SetInstance(std::move(system));
    if (!InstallGameLogs(options.m_LogPostfix))
    {
        result.m_Message = "Cannot open the log files in " + mounted.m_WriteFolder + "/logs";
        ShutDownProgram();
        return result;
    }
    // This machine makes run-time identities as machine 1, the host, until a
    // session gives it another id.
    CIdRegistry::GetInstance().SetMachineId(0, 1);
    RegisterCommandPrototypes();
    CGameState::SetThreadSetting(options.m_Threads);
    CSettings& settings = CSettings::GetInstance();
    // Must come before the two uses of the language below.
    settings.Load(options.m_SettingsFile.empty() ? CSystemSettings::DEFAULT_FILE_NAME : options.m_SettingsFile);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Init Text Database" << std::endl;
    CSystemFont::SetLanguage(settings.GetLanguage());
    if (!CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), settings.GetLanguage()))
    {
        result.m_Message = "The working directory doesn't seem to be correct.";
        ShutDownProgram();
        return result;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Text Database Done" << std::endl;
    // Only registers the function that fills a Lua state with the script API.
    SetLuaStateInitialiser(RegisterScriptApi);
    result.m_Outcome = EStartupOutcome::READY;
    return result;
}

// Also runs after a start-up that failed halfway, when some of these parts were never set. Logging
// is reset while the file system still stands, because its sinks write through files opened there;
// the file system goes last.
void ShutDownProgram()
{
    CMusic::SetInstance(nullptr);
    CSound::SetInstance(nullptr);
    ReleaseLuaState();
    CTextDatabase::SetInstance(nullptr);
    ResetLogging();
    CSystem::SetInstance(nullptr);
    CVirtualFileSystem::Shutdown();
}

void ReleaseGameState()
{
    // The units leave their provinces while the map still stands.
    if (CCurrentGameState* state = CCurrentGameState::Peek())
    {
        state->Reset();
        // The list of countries can have empty slots.
        for (CCountry* country : state->GetCountries())
            if (country != nullptr)
                country->GetUnits().Clear();
    }
    CCurrentGameState::SetInstance(nullptr);
    CHistoryDataBase::SetInstance(nullptr);
}

CGameData::CGameData() = default;

// Harmless after an explicit Release, which clears m_Loaded and so makes the second call return at
// once.
CGameData::~CGameData()
{
    Release();
}

// Loads the defines, the databases, the game state, the history and the events, in that order.
// Whatever an earlier Load left is released first. A failure throws and leaves the object marked
// as loaded, so that the next Load or the destructor clears away what had been built.
void CGameData::Load(const CClock& clock, CLoadingScreen* loadingScreen, CSystem& system)
{
    Release();
    // Set before anything can throw; otherwise Release would skip a half-finished load.
    m_Loaded = true;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Initialise Defines" << std::endl;
    try
    {
        CDefines::LoadFromLua(CDefines::GetInstance());
        CDefines::GetInstance().CheckLandCombatDice();
    }
    catch (const std::exception& exception)
    {
        // The script bindings report a defines table that is missing or not
        // a table this way.
        throw CFileException(__FILE__, __LINE__, std::string("the defines could not be read: ") + exception.what());
    }
    CDatabaseLoadPhase phase(clock, loadingScreen, system);
    try
    {
        phase.Run();
    }
    catch (...)
    {
        // What loaded before the failure is released with the rest.
        m_Map = phase.TakeMap();
        throw;
    }
    // The phase is a local object, so the map is moved out to live on with this one.
    m_Map = phase.TakeMap();
    // Without the renderer, whose world build stamps the caches, the stamp
    // is written here so that the next start reads the caches.
    if (m_Map->IsStale())
        m_Map->WriteTimeStamp();

    CCurrentGameState& state = CCurrentGameState::Get();
    if (!state.SetUpAtStart(CDirectorySettings::Get().GetModFolderName()))
        throw CFileException(__FILE__, __LINE__, "the game state could not be set up (see the error log)");
    // The date must be set before the history is moved, as the second step below runs to it.
    state.SetDate(CDefines::GetInstance().GetStartDate());
    CHistoryDataBase& history = CHistoryDataBase::GetInstance();
    // The history advances in two steps that meet at 2.1.1: first the stretch from -1.1.1, then
    // the one up to the start date. Changing the meeting date in one call alone would leave a gap
    // or an overlap.
    history.MoveToDate(COrvDate("2.1.1"), COrvDate("-1.1.1"));
    history.MoveToDate(state.GetDate(), COrvDate("2.1.1"));
    CEventManager::GetInstance().LoadEvents();
}

void CGameData::Release()
{
    if (!m_Loaded)
        return;
    // Cleared first, so a repeated call does nothing.
    m_Loaded = false;
    // The order runs from users to used: state and history, then events, then the map, and the
    // definitions last. ReleaseGameState needs the provinces, so the map cannot go before it.
    ReleaseGameState();
    // The events' conditions and effects refer to the definitions.
    CEventManager::SetInstance(nullptr);
    m_Map.reset();
    CDatabaseLoadPhase::Unload();
}
