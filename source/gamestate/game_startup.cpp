// The start-up road of the program and the headless driver.

#include "gamestate/game_startup.h"

#include "ai/script_api.h"
#include "commands/command_registry.h"
#include "core/memory_meter.h"
#include "country/country.h"
#include "gamestate/command_log.h"
#include "gamestate/current_game_state.h"
#include "gamestate/database_load.h"
#include "gamestate/game_logs.h"
#include "gamestate/history_database.h"
#include "map/map.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/process.h"
#include "platform/system.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "script/event_manager.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "text/text_database.h"
#include "units/owned_units.h"
#include "vfs/virtual_file_system.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>

namespace
{
// The match is at the start only, and an argument shorter than the prefix compares unequal.
// "threads=4" with "threads=" gives "4"; "threads=" alone gives true with an empty value. Without
// a match the value is left as it was.
bool TakeValue(const std::string& argument, const char* prefix, std::string& value)
{
    const std::string key = prefix;
    if (argument.compare(0, key.size(), key) != 0)
        return false;
    value = argument.substr(key.size());
    return true;
}
} // namespace

int ParseThreadCount(const std::string& value)
{
    char* end = nullptr;
    const long threads = std::strtol(value.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so the whole text was a number only if
    // end stands on the terminator: "8" gives 8, "8x" stops on the x and gives 0. A number too
    // large for long comes back as the largest long and fails the upper limit.
    if (value.empty() || end == nullptr || *end != '\0' || threads < 1 || threads > 1024)
        return 0;
    return static_cast<int>(threads);
}

namespace
{
// A whole number from 1 to 100,000, else 0.
int ParseFrameCount(const std::string& value)
{
    char* end = nullptr;
    const long frames = std::strtol(value.c_str(), &end, 10);
    // The same tests as in ParseThreadCount with a higher ceiling: "0", "12a" and "100001" all
    // give 0, which leaves the timing off.
    if (value.empty() || end == nullptr || *end != '\0' || frames < 1 || frames > 100000)
        return 0;
    return static_cast<int>(frames);
}
} // namespace

// One pass from left to right. A single-valued option given twice keeps the later value, while
// mods and excluded packages add up in the order given: "-mod", "A", "mod=B" lists A, then B. An
// option that takes the next argument consumes it whatever it looks like, and is passed over when
// it stands last.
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
            // The flag is set even when the value is empty, so "userdir=" can be told from no
            // argument at all.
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
        else if (argument == "--country" && i + 1 < arguments.size())
            options.m_FirstGame.m_Country = arguments[++i];
        else if (argument == "--load" && i + 1 < arguments.size())
            options.m_FirstGame.m_LoadName = arguments[++i];
        else if (argument == "--command-log" && i + 1 < arguments.size())
            options.m_CommandLog = arguments[++i];
        else if (argument == "--time-frames" && i + 1 < arguments.size())
            options.m_TimedFrames = ParseFrameCount(arguments[++i]);
        else if (argument == "--nudge")
            options.m_PositionEditor = true;
    }
    return options;
}

namespace
{
constexpr const char* MOVIE_PLAYER_VARIABLE = "KORVANE_MOVIE_PLAYER";
constexpr const char* DEFAULT_MOVIE_PLAYER = "movies/binkplay";
// The video memory below which the game warns (the warning speaks of 128 MB).
constexpr int VIDEO_MEMORY_WARNING = 50;
// Pixel shaders 2.0: major version x 256 + minor.
constexpr std::uint32_t REQUIRED_PIXEL_SHADER = 0x200;

// Reads the localisation tables into the text database with the timing and
// memory lines of the text load. An empty message on success.
std::string LoadTextDatabase(const CClock& clock, CSystem& system, std::int32_t language)
{
    // Both starting figures are read before any table is gathered, so the differences logged at
    // the end cover the gathering and the building together.
    const float memoryBefore = GetUsedMemoryKB();
    const double textStart = clock.GetTime();
    LOG(LOG_CATEGORY_MEMORY) << "Used RAM before Text.csv [" << static_cast<long long>(memoryBefore) << " KB]"
                             << std::endl;
    std::string blob;
    // Declared outside the try block because the two durations are logged after it.
    double filesTook = 0.0;
    double blobTook = 0.0;
    try
    {
        const double filesStart = clock.GetTime();
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Blobing files" << std::endl;
        blob = CTextDatabase::GatherTables(CDirectorySettings::Get().GetTextTableFolders());
        filesTook = clock.GetTime() - filesStart;
        // No table at all is taken as a wrong working folder. This path shows no message box; the
        // text reaches the caller through the result of StartUpProgram.
        if (blob.empty())
        {
            LOG(LOG_CATEGORY_ERROR) << "No localisation tables found" << std::endl;
            return "The working directory doesn't seem to be correct.";
        }
        const double blobStart = clock.GetTime();
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Init Text Database" << std::endl;
        CTextDatabase::SetInstance(CTextDatabase::Build(blob, language));
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Text Database Done" << std::endl;
        blobTook = clock.GetTime() - blobStart;
    }
    catch (const CFileException& exception)
    {
        // Only CFileException becomes a returned message here; any other exception leaves the
        // function.
        const std::string text = "File exception: " + exception.GetDescription();
        LOG(LOG_CATEGORY_ERROR) << text << std::endl;
        system.ShowMessageBox("Error!", text);
        return text;
    }
    // clear() keeps the buffer, so shrink_to_fit() asks for it to be given back before memory is
    // read again; otherwise the raw text would count towards the database's figure.
    blob.clear();
    blob.shrink_to_fit();
    const float memoryAfter = GetUsedMemoryKB();
    LOG(LOG_CATEGORY_TIMING) << "Loading text.csv took " << clock.GetTime() - textStart << " seconds..."
                             << std::endl;
    LOG(LOG_CATEGORY_MEMORY) << "text.csv takes " << static_cast<long long>(memoryAfter - memoryBefore)
                             << "KB memory." << std::endl;
    LOG(LOG_CATEGORY_TIMING) << "Loading files took " << filesTook << std::endl;
    LOG(LOG_CATEGORY_TIMING) << "Loading blob took " << blobTook << std::endl;
    return std::string();
}
} // namespace

std::string GetMoviePlayerPath()
{
    const char* configured = std::getenv(MOVIE_PLAYER_VARIABLE);
    // A variable that is set but empty counts as unset, so the default path is used for it too.
    return configured != nullptr && *configured != '\0' ? configured : DEFAULT_MOVIE_PLAYER;
}

std::vector<std::vector<std::string>> GetIntroMovieArguments()
{
    return {{"movies/quorvex.bik", "/C", "/I2", "/R", "/D508", "/B2"},
            {"movies/game_intro.bik", "/C", "/I2", "/R", "/D509", "/B2"}};
}

bool RunMoviePlayer(CSystem& system, const std::string& player, const std::vector<std::string>& arguments,
                    int pollMilliseconds)
{
    std::vector<std::string> command{player};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::unique_ptr<CProcess> process = system.CreateProcess(command);
    // A process that has already ended at this point counts as not started, so the answer is false
    // for it as well.
    if (process == nullptr || !process->IsRunning())
        return false;
    // The calling thread is held here with no time limit. The end is noticed at the next poll, so
    // with the default of 2000 ms up to about two seconds late.
    while (process->IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
    return true;
}

void PlayIntroMovies(CSystem& system, int pollMilliseconds)
{
    const std::string player = GetMoviePlayerPath();
    if (!system.FileExists(player))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "No movie player at " << player << ": the intro movies are skipped"
                                         << std::endl;
        return;
    }
    // The answer of RunMoviePlayer is not used: if the first movie fails to start, the second is
    // still tried and the start-up goes on.
    for (const std::vector<std::string>& arguments : GetIntroMovieArguments())
        RunMoviePlayer(system, player, arguments, pollMilliseconds);
}

bool CheckVideoHardware(int videoMemory, std::uint32_t pixelShaderVersion, CSystem& system)
{
    // Low memory does not end the check; the shader test below still decides the answer.
    if (videoMemory < VIDEO_MEMORY_WARNING)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "ERROR, 128MB of video memory is required, you have " << videoMemory
                                         << "." << std::endl;
        system.ShowMessageBox("Warning", "128MB of video memory is required to run this game!\n However the game will "
                                         "start but this may cause instability and reduced graphics preformance.");
    }
    // 3.0 is 3 x 256 = 768 and passes against 512; 1.4 is 256 + 4 = 260 and fails.
    if (pixelShaderVersion >= REQUIRED_PIXEL_SHADER)
        return true;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "ERROR, this game require PixelShader 2.0 or higher to run." << std::endl;
    system.ShowMessageBox("Error", "This game require PixelShader 2.0 or higher to run.");
    return false;
}

// The result begins as FAILED, so the failure paths fill in just the message; READY is set at the
// very end, once every step that can stop the start-up has passed.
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
    // Ownership passes to the global instance and the parameter is null from here on, so the code
    // below works through the reference. The returns above come before this, and there the system
    // object goes with the parameter.
    CSystem::SetInstance(std::move(system));
    CSystem& installed = *CSystem::GetInstance();
    result.m_Clock = installed.CreateClock();
    result.m_Clock->Start();
    result.m_StartTime = result.m_Clock->GetTime();
    if (!InstallGameLogs(options.m_LogPostfix))
    {
        result.m_Message = "Cannot open the log files in " + mounted.m_WriteFolder + "/logs";
        // The clock was made by the system object, so it is let go before ShutDownProgram drops
        // that object.
        result.m_Clock.reset();
        ShutDownProgram();
        return result;
    }
    LOG(LOG_CATEGORY_MEMORY) << "Not compiled with _DEBUG. Memory usage info will be limited." << std::endl;
    // The player's own window covers the screen; the start-up waits for it.
    if (options.m_PlayIntroMovies)
        PlayIntroMovies(installed);
    // This machine makes run-time identities as machine 1, the host, until a
    // session gives it another id.
    CIdRegistry::GetInstance().SetMachineId(0, 1);
    RegisterCommandPrototypes();
    CGameState::SetThreadSetting(options.m_Threads);
    CSettings& settings = CSettings::GetInstance();
    // The settings must be read before the text load below, which takes its language from them.
    settings.Load(options.m_SettingsFile.empty() ? CSystemSettings::DEFAULT_FILE_NAME : options.m_SettingsFile);
    // The date and time are those at which this source file was compiled.
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Kvnr Version " << __DATE__ << " : " << __TIME__ << std::endl;
    const std::string failure = LoadTextDatabase(*result.m_Clock, installed, settings.GetLanguage());
    if (!failure.empty())
    {
        result.m_Message = failure;
        result.m_Clock.reset();
        ShutDownProgram();
        return result;
    }
    // The function is handed over before CGameData::LoadDefines reads the defines through Lua.
    SetLuaStateInitialiser(RegisterScriptApi);
    // A command log that cannot be opened is reported but does not stop the start-up.
    if (!options.m_CommandLog.empty() && !GetProgramCommandLog().Open(options.m_CommandLog))
        LOG(LOG_CATEGORY_ERROR) << "Cannot write the command log " << options.m_CommandLog << std::endl;
    result.m_Outcome = EStartupOutcome::READY;
    return result;
}

void ShutDownProgram()
{
    // StartUpProgram also comes here from its failure paths, when sound, music and Lua may never
    // have been set up, so each step has to bear being called with nothing to release.
    GetProgramCommandLog().Close();
    CMusic::SetInstance(nullptr);
    CSound::SetInstance(nullptr);
    ReleaseLuaState();
    CTextDatabase::SetInstance(nullptr);
    // Logging goes after the subsystems above, so that anything they log on their way out still
    // has its log. The file system, mounted first, goes last.
    ResetLogging();
    CSystem::SetInstance(nullptr);
    CVirtualFileSystem::Shutdown();
}

void ReleaseGameState()
{
    // The units leave their provinces while the map still stands.
    if (CCurrentGameState* state = CCurrentGameState::Peek())
    {
        // CGameState::Reset takes the next leader number from the history database, so that
        // database must still be there; it is dropped last, below.
        state->Reset();
        for (CCountry* country : state->GetCountries())
            if (country != nullptr)
                country->GetUnits().Clear();
    }
    // The destructor of CGameState clears the owner areas only while CMap::GetInstance() gives a
    // map, so the state must go before the map does.
    CCurrentGameState::SetInstance(nullptr);
    CHistoryDataBase::SetInstance(nullptr);
}

CGameData::CGameData() = default;

CGameData::~CGameData()
{
    // Does nothing when nothing was loaded. After a load that threw, the flag is already set, so
    // the part that did load is released here.
    Release();
}

void CGameData::Load(const CClock& clock, CLoadingScreen* loadingScreen, CSystem& system)
{
    // The order matters: the state set-up takes its provinces from the map and its countries from
    // the databases, and its start date from the defines. An exception from a step skips the later
    // ones.
    LoadDefines();
    LoadDatabases(clock, loadingScreen, system);
    SetUpGameState();
    LoadEvents();
}

void CGameData::LoadDefines()
{
    // A second load drops the data of the first before reading anything.
    Release();
    // Set before the reading, so that a load that throws halfway is still released.
    m_Loaded = true;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Initialise Defines" << std::endl;
    // Any std::exception from the reading or the dice check goes on as a CFileException that
    // carries its text.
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
}

void CGameData::LoadDatabases(const CClock& clock, CLoadingScreen* loadingScreen, CSystem& system)
{
    m_Loaded = true;
    // The phase is local and goes when this method ends, by return or by exception, so the map is
    // taken from it on both paths; Release can then drop the map in its proper place.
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
    m_Map = phase.TakeMap();
    // Without the renderer, whose world build stamps the caches, the stamp
    // is written here so that the next start reads the caches.
    if (m_Map->IsStale())
        m_Map->WriteTimeStamp();
}

void CGameData::LoadEvents()
{
    // Being static, this does not set m_Loaded; Release drops the events because LoadDefines or
    // LoadDatabases has set it.
    CEventManager::GetInstance().LoadEvents();
}

void CGameData::SetUpGameState()
{
    CCurrentGameState& state = CCurrentGameState::Get();
    // False means that the region colours could not be applied or the game-play settings failed,
    // either in finding their path or in reading them. A settings file that does not exist is no
    // failure.
    if (!state.SetUpAtStart(CDirectorySettings::Get().GetModFolderName()))
        throw CFileException(__FILE__, __LINE__, "the game state could not be set up (see the error log)");
    state.SetDate(CDefines::GetInstance().GetStartDate());
    // The base entries (up to 2.1.1) first, then the rest up to the start.
    CHistoryDataBase& history = CHistoryDataBase::GetInstance();
    // The first argument is the date to reach, the second the one to start from. The second call
    // starts where the first ended, so the two spans meet without a gap.
    history.MoveToDate(COrvDate("2.1.1"), COrvDate("-1.1.1"));
    history.MoveToDate(state.GetDate(), COrvDate("2.1.1"));
}

void CGameData::Release()
{
    if (!m_Loaded)
        return;
    // Cleared first, so a further call returns at once until something is loaded again.
    m_Loaded = false;
    ReleaseGameState();
    // The events' conditions and effects refer to the definitions.
    CEventManager::SetInstance(nullptr);
    m_Map.reset();
    // The definitions go last, since the state's release above still walks the countries and the
    // events refer to them.
    CDatabaseLoadPhase::Unload();
}
