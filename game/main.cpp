// The program's entry. The application's start-up is not built yet: for now the
// program opens its log files, reports what the engine can do, and exits.

#include "platform/log.h"
#include "platform/log_sinks.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

std::string DefaultUserFolder()
{
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = home != nullptr ? home : ".";
    return (base / "Documents" / "Quorvex Interactive" / "Korvane").string();
}
} // namespace

int main(int argc, char** argv)
{
    const SCommandLine options = ParseCommandLine(argc, argv);
    const std::string userFolder = options.m_UserDir.empty() ? DefaultUserFolder() : options.m_UserDir;
    const std::string logFolder = (std::filesystem::path(userFolder) / "logs").string();

    if (!InstallGameLogs(logFolder, options.m_LogPostfix))
    {
        std::fprintf(stderr, "Cannot create the log folder %s\n", logFolder.c_str());
        return 1;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << VERSION_TEXT << std::endl;

    std::printf("%s\n", VERSION_TEXT);
    std::printf("The engine foundation is built: logging, exceptions, fixed-point numbers,\n"
                "random numbers, strings, lists, ternary trees and the game date.\n"
                "The game's start-up is not built yet, so there is nothing more to run.\n"
                "Log files: %s\n",
                logFolder.c_str());
    ResetLogging();
    return 0;
}
