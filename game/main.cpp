// The program's entry. The application's start-up is not built yet: for now the
// program opens its log files, reports what the engine can do, and exits.

#include "application/game_logs.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

#include <cstdio>
#include <string>

namespace
{
const char* const VERSION_TEXT = "Kvnr v4.02";

struct SCommandLine
{
    std::string m_LogPostfix;
    std::string m_UserDir;
};

SCommandLine ParseCommandLine(int argc, char** argv)
{
    SCommandLine options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument.rfind("logpostfix=", 0) == 0)
            options.m_LogPostfix = argument.substr(11);
        else if (argument.rfind("userdir=", 0) == 0)
            options.m_UserDir = argument.substr(8);
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const SCommandLine options = ParseCommandLine(argc, argv);

    std::string userFolder;
    const std::string* userDirArgument = options.m_UserDir.empty() ? nullptr : &options.m_UserDir;
    if (!CVirtualFileSystem::Initialise() || !CVirtualFileSystem::FindUserFolder(userDirArgument, userFolder) ||
        !CVirtualFileSystem::MountWriteFolder(userFolder))
    {
        std::fprintf(stderr, "%s\n", CVirtualFileSystem::GetUserFolderErrorText(userFolder).c_str());
        return 1;
    }
    if (!InstallGameLogs(options.m_LogPostfix))
    {
        std::fprintf(stderr, "Cannot open the log files in %s/logs\n", userFolder.c_str());
        return 1;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << VERSION_TEXT << std::endl;

    std::printf("%s\n", VERSION_TEXT);
    std::printf("The engine's foundation and platform services are built; the game's start-up\n"
                "is not built yet, so there is nothing more to run.\n"
                "User folder: %s\n",
                userFolder.c_str());
    ResetLogging();
    CVirtualFileSystem::Shutdown();
    return 0;
}
