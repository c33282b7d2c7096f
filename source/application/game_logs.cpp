/*
 * Opens one sink for each log name, then points four log categories at their files and everything
 * else at the debugger output. The router is installed last, once every route is set. If a file
 * fails to open, no route is changed; sinks adopted before it stay with the logging module, and
 * StartUpProgram then calls ShutDownProgram, which resets logging.
 */
#include "application/game_logs.h"

#include "platform/exception.h"
#include "platform/log.h"
#include "platform/log_sinks.h"
#include "vfs/file.h"

#include <iterator>
#include <memory>

namespace
{
// ELogFile holds positions in this list, so a name inserted or moved here must be matched there.
const char* const LOG_NAMES[] = {"game", "ai", "setup", "error", "system", "memory",
                                 "time", "message", "text", "random", "system_error"};
enum ELogFile
{
    LOG_FILE_GAME = 0,
    LOG_FILE_SETUP = 2,
    LOG_FILE_SYSTEM = 4,
    LOG_FILE_TIME = 6,
};

std::string LogPath(const char* name, const std::string& postfix)
{
    std::string path = std::string("logs/") + name;
    if (!postfix.empty())
        path += "_" + postfix;
    return path + ".log";
}
} // namespace

bool InstallGameLogs(const std::string& postfix)
{
    CLogFileSink* sinks[std::size(LOG_NAMES)] = {};
    try
    {
        for (std::size_t i = 0; i < std::size(LOG_NAMES); ++i)
        {
            auto file = std::make_unique<CFile>(CStream::TYPE_TEXT, LogPath(LOG_NAMES[i], postfix), true);
            sinks[i] = new CLogFileSink(std::move(file));
            // Every file is opened, but only four receive lines.
            AdoptLogSink(sinks[i]);
        }
    }
    catch (const CFileException&)
    {
        return false;
    }
    SetDefaultLogSink(new CDebugLogSink);
    SetLogRoute(LOG_CATEGORY_KERNEL_RELEASE, sinks[LOG_FILE_SYSTEM]);
    SetLogRoute(LOG_CATEGORY_GAME, sinks[LOG_FILE_GAME]);
    SetLogRoute(LOG_CATEGORY_SETUP, sinks[LOG_FILE_SETUP]);
    SetLogRoute(LOG_CATEGORY_TIMING, sinks[LOG_FILE_TIME]);
    SetLogger(new CLogRouter);
    return true;
}
