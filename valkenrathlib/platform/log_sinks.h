#pragma once
// The two kinds of log sink, a log file and the debugger output (standard
// error here), and the tee that feeds one line to several sinks.

#include "platform/log.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CStream;

// Writes "[file:line]: text" per line through the stream's string writer (a
// text-mode file writes each newline as CR LF), flushed after every line.
class CLogFileSink : public CLogger
{
public:
    explicit CLogFileSink(std::unique_ptr<CStream> file);
    ~CLogFileSink() override;

    void Log(unsigned category, const std::string& file, int line, const std::string& text) override;

private:
    std::unique_ptr<CStream> m_File;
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

// Hands every line to each of its sinks in turn, so that one category can
// reach a log file and the debugger output. The sinks are not owned: they are
// adopted by the logging state and outlive the tee.
class CLogTeeSink : public CLogger
{
public:
    explicit CLogTeeSink(std::vector<CLogger*> sinks);

    void Log(unsigned category, const std::string& file, int line, const std::string& text) override;

private:
    std::vector<CLogger*> m_Sinks;
};

// The line a log file receives, before newline translation.
std::string FormatLogFileLine(const std::string& file, int line, const std::string& text);
