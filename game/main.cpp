// The program's entry: mounts the file system, installs the system object and
// the logs, reads the settings, then makes the application, runs its start-up
// and its frame loop until the window is closed.

#include "ai/script_api.h"
#include "application/game_logs.h"
#include "application/orv_application.h"
#include "commands/command_registry.h"
#include "gamestate/game_state.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/linux_system.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "platform/log.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "vfs/game_file_system.h"
#include "vfs/virtual_file_system.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
struct SCommandLine
{
    SMountOptions m_Mount;
    std::string m_LogPostfix;
    std::string m_SettingsFile;
    // "threads=": the game clock's worker threads; 0 when absent or unreadable.
    int m_Threads = 0;
};

// A whole number from 1 to 1024, else 0.
int ParseThreadCount(const std::string& value)
{
    char* end = nullptr;
    const long threads = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || end == nullptr || *end != '\0' || threads < 1 || threads > 1024)
        return 0;
    return static_cast<int>(threads);
}

bool TakeValue(const std::string& argument, const char* prefix, std::string& value)
{
    const std::string key = prefix;
    if (argument.compare(0, key.size(), key) != 0)
        return false;
    value = argument.substr(key.size());
    return true;
}

SCommandLine ParseCommandLine(int argc, char** argv)
{
    SCommandLine options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        std::string value;
        if (TakeValue(argument, "logpostfix=", value))
            options.m_LogPostfix = value;
        else if (TakeValue(argument, "settings=", value))
            options.m_SettingsFile = value;
        else if (TakeValue(argument, "userdir=", value))
        {
            options.m_Mount.m_HasUserFolder = true;
            options.m_Mount.m_UserFolder = value;
        }
        else if (TakeValue(argument, "threads=", value))
            options.m_Threads = ParseThreadCount(value);
        else if (TakeValue(argument, "exclude_dlc=", value))
            options.m_Mount.m_ExcludedPackages.push_back(value);
        else if (TakeValue(argument, "mod=", value))
            options.m_Mount.m_Mods.push_back(value);
        else if (argument == "-mod" && i + 1 < argc)
            options.m_Mount.m_Mods.push_back(argv[++i]);
        else if (argument == "dlcmod")
            options.m_Mount.m_ListPackages = true;
    }
    return options;
}

// What start-up made, released in reverse order on every way out.
void ShutDown()
{
    CMusic::SetInstance(nullptr);
    CSound::SetInstance(nullptr);
    ResetLogging();
    CSystem::SetInstance(nullptr);
    CVirtualFileSystem::Shutdown();
}
} // namespace

int main(int argc, char** argv)
{
    const SCommandLine options = ParseCommandLine(argc, argv);

    const SMountResult mounted = MountGameFileSystem(options.m_Mount);
    if (mounted.m_Outcome == EMountOutcome::LISTED)
    {
        std::fputs(mounted.m_Listing.c_str(), stdout);
        return 0;
    }
    if (mounted.m_Outcome == EMountOutcome::FAILED)
    {
        std::fprintf(stderr, "%s\n", mounted.m_Error.c_str());
        return 1;
    }

    CSystem::SetInstance(std::make_unique<CLinuxSystem>());
    CSystem& system = *CSystem::GetInstance();
    // The entry's clock: start-up is timed from here.
    const std::unique_ptr<CClock> clock = system.CreateClock();
    clock->Start();
    const double startTime = clock->GetTime();

    if (!InstallGameLogs(options.m_LogPostfix))
    {
        std::fprintf(stderr, "Cannot open the log files in %s/logs\n", mounted.m_WriteFolder.c_str());
        ShutDown();
        return 1;
    }

    // This machine makes run-time identities as machine 1, the host, until a
    // session gives it another id.
    CIdRegistry::GetInstance().SetMachineId(0, 1);
    RegisterCommandPrototypes();
    CGameState::SetThreadSetting(options.m_Threads);

    CSettings& settings = CSettings::GetInstance();
    settings.Load(options.m_SettingsFile.empty() ? CSystemSettings::DEFAULT_FILE_NAME : options.m_SettingsFile);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << COrvApplication::VERSION_TEXT << std::endl;

    SetLuaStateInitialiser(RegisterScriptApi);
    int exitCode = 1;
    try
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Creating application..." << std::endl;
        const auto application = std::make_unique<COrvApplication>(system, settings);
        LOG(LOG_CATEGORY_TIMING) << "\n***>  Total loadtime before app init " << clock->GetTime() - startTime
                                 << " seconds.\n"
                                 << std::endl;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Init Application..." << std::endl;
        application->Init();
        LOG(LOG_CATEGORY_TIMING) << "\n***>  Total loadtime after app init " << clock->GetTime() - startTime
                                 << " seconds.\n"
                                 << std::endl;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Run Application..." << std::endl;
        exitCode = application->Run();
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The frame loop has ended" << std::endl;
    }
    catch (const CWindowException& e)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << e.GetDescription() << std::endl;
        std::fprintf(stderr, "The game cannot open its window: %s\n", e.GetDescription().c_str());
    }
    catch (const CException& e)
    {
        LOG(LOG_CATEGORY_ERROR) << "Start-up failed: " << e.GetDescription() << std::endl;
        std::fprintf(stderr, "The game stopped: %s\n", e.GetDescription().c_str());
    }
    ShutDown();
    return exitCode;
}
