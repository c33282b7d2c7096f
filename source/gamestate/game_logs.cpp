/*
 * Opens the log files and decides which of them the lines of each category reach. All files are
 * opened first, each behind its own sink, and only then are the default sink and the routes set,
 * with the router installed last, once its routes are complete. The routes pick their sinks by
 * position in the name table.
 */
#include "gamestate/game_logs.h"

#include "platform/exception.h"
#include "platform/log.h"
#include "platform/log_sinks.h"
#include "vfs/file.h"

#include <iterator>
#include <memory>

namespace
{
const char* const LOG_NAMES[] = {"game", "ai", "setup", "error", "system", "memory",
                                 "time", "message", "text", "random", "system_error"};
// Positions in LOG_NAMES, such as 4 for "system": moving a name there without changing its value
// here sends lines to the wrong file.
enum ELogFile
{
    LOG_FILE_GAME = 0,
    LOG_FILE_SETUP = 2,
    LOG_FILE_ERROR = 3,
    LOG_FILE_SYSTEM = 4,
    LOG_FILE_TIME = 6,
};

// The categories that carry errors: the engine's and the game's.
constexpr unsigned ERROR_CATEGORIES[] = {LOG_CATEGORY_VALKENRATH_ERROR, LOG_CATEGORY_ERROR};

// The name "game" with the postfix "2" gives logs/game_2.log, and without one logs/game.log.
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
            // Every file is opened, but only five receive lines.
            AdoptLogSink(sinks[i]);
        }
    }
    catch (const CFileException&)
    {
        // No route, default sink or router has been set at this point.
        return false;
    }
    SetDefaultLogSink(new CDebugLogSink);
    SetLogRoute(LOG_CATEGORY_KERNEL_RELEASE, sinks[LOG_FILE_SYSTEM]);
    SetLogRoute(LOG_CATEGORY_GAME, sinks[LOG_FILE_GAME]);
    SetLogRoute(LOG_CATEGORY_SETUP, sinks[LOG_FILE_SETUP]);
    SetLogRoute(LOG_CATEGORY_TIMING, sinks[LOG_FILE_TIME]);
    // Errors are kept in the error log and still shown on the debugger output.
    auto* console = new CDebugLogSink;
    AdoptLogSink(console);
    auto* errors = new CLogTeeSink({sinks[LOG_FILE_ERROR], console});
    for (const unsigned category : ERROR_CATEGORIES)
        SetLogRoute(category, errors);
    SetLogger(new CLogRouter);
    return true;
}
