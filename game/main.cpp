// The program's entry. The application's start-up is not built yet: for now the
// program mounts its file system, opens its log files, reports what the engine
// can do, and exits.

#include "application/game_logs.h"
#include "platform/log.h"
#include "vfs/game_file_system.h"
#include "vfs/virtual_file_system.h"

#include <cstdio>
#include <string>

namespace
{
const char* const VERSION_TEXT = "Kvnr v4.02";

struct SCommandLine
{
    SMountOptions m_Mount;
    std::string m_LogPostfix;
};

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
        else if (TakeValue(argument, "userdir=", value))
        {
            options.m_Mount.m_HasUserFolder = true;
            options.m_Mount.m_UserFolder = value;
        }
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
    if (!InstallGameLogs(options.m_LogPostfix))
    {
        std::fprintf(stderr, "Cannot open the log files in %s/logs\n", mounted.m_WriteFolder.c_str());
        return 1;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << VERSION_TEXT << std::endl;

    std::printf("%s\n", VERSION_TEXT);
    std::printf("The engine's foundation and platform services are built; the game's start-up\n"
                "is not built yet, so there is nothing more to run.\n"
                "User folder: %s\n",
                mounted.m_WriteFolder.c_str());
    ResetLogging();
    CVirtualFileSystem::Shutdown();
    return 0;
}
