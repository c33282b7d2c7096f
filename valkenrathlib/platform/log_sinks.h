#pragma once
// The two kinds of log sink: a log file, and the debugger output (standard error here).

#include "platform/log.h"

#include <cstdio>
#include <string>

// Writes "[file:line]: text" per line, each newline as CR LF, flushed after every line.
class CLogFileSink : public CLogger
{
public:
    explicit CLogFileSink(const std::string& path);
    ~CLogFileSink() override;
    CLogFileSink(const CLogFileSink&) = delete;
    CLogFileSink& operator=(const CLogFileSink&) = delete;

    bool IsOpen() const { return m_File != nullptr; }
    void Log(unsigned category, const std::string& file, int line, const std::string& text) override;

private:
    std::FILE* m_File;
};

// Writes "<category name>[file:line]: text\n", or "UNKNOWN CATEGORY: <n>  [...]" for
// a category without a name.
class CDebugLogSink : public CLogger
{
public:
    CDebugLogSink();
    // Lines go to the given stream instead (tests).
    explicit CDebugLogSink(std::FILE* output);

    void Log(unsigned category, const std::string& file, int line, const std::string& text) override;

    static std::string FormatLine(unsigned category, const std::string& file, int line, const std::string& text);

private:
    std::FILE* m_Output;
};

// The line a log file receives, before newline translation.
std::string FormatLogFileLine(const std::string& file, int line, const std::string& text);

// The program's log files: opens logs/<name>.log (or <name>_<postfix>.log) in the
// given folder for the eleven logs, routes the system, game, setup and time
// categories to their files, sends every other category to the debugger output
// and installs the router. Returns false when the folder cannot be made.
bool InstallGameLogs(const std::string& logFolder, const std::string& postfix);
