#include "platform/log_sinks.h"

#include <filesystem>
#include <system_error>

namespace
{
// "[file:line]: text"
std::string PlaceAndText(const std::string& file, int line, const std::string& text)
{
    std::string out;
    out.reserve(file.size() + text.size() + 16);
    out.append("[").append(ReduceSourcePath(file)).append(":").append(std::to_string(line)).append("]: ");
    out.append(text);
    return out;
}
} // namespace

std::string FormatLogFileLine(const std::string& file, int line, const std::string& text)
{
    return PlaceAndText(file, line, text);
}

CLogFileSink::CLogFileSink(const std::string& path)
    : m_File(std::fopen(path.c_str(), "wb"))
{
}

CLogFileSink::~CLogFileSink()
{
    if (m_File != nullptr)
        std::fclose(m_File);
}

void CLogFileSink::Log(unsigned, const std::string& file, int line, const std::string& text)
{
    if (m_File == nullptr || text == "CALL_STACK")
        return;
    std::string out;
    for (char c : FormatLogFileLine(file, line, text))
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    std::fwrite(out.data(), 1, out.size(), m_File);
    std::fflush(m_File);
}

CDebugLogSink::CDebugLogSink()
    : m_Output(stderr)
{
}

CDebugLogSink::CDebugLogSink(std::FILE* output)
    : m_Output(output)
{
}

std::string CDebugLogSink::FormatLine(unsigned category, const std::string& file, int line, const std::string& text)
{
    std::string out;
    if (const char* name = GetLogCategoryName(category))
        out.append(name);
    else
        out.append("UNKNOWN CATEGORY: ").append(std::to_string(category)).append("  ");
    out.append(PlaceAndText(file, line, text)).append("\n");
    return out;
}

void CDebugLogSink::Log(unsigned category, const std::string& file, int line, const std::string& text)
{
    if (m_Output == nullptr)
        return;
    const std::string out = FormatLine(category, file, line, text);
    std::fwrite(out.data(), 1, out.size(), m_Output);
    std::fflush(m_Output);
}

bool InstallGameLogs(const std::string& logFolder, const std::string& postfix)
{
    std::error_code error;
    std::filesystem::create_directories(logFolder, error);
    if (error)
        return false;

    static const char* const NAMES[] = {"game", "ai", "setup", "error", "system", "memory",
                                        "time", "message", "text", "random", "system_error"};
    CLogFileSink* sinks[std::size(NAMES)] = {};
    for (std::size_t i = 0; i < std::size(NAMES); ++i)
    {
        std::string name = NAMES[i];
        if (!postfix.empty())
            name += "_" + postfix;
        sinks[i] = new CLogFileSink((std::filesystem::path(logFolder) / (name + ".log")).string());
        // Every file is opened, but only four receive lines.
        AdoptLogSink(sinks[i]);
    }
    SetDefaultLogSink(new CDebugLogSink);
    SetLogRoute(LOG_CATEGORY_KERNEL_RELEASE, sinks[4]);
    SetLogRoute(LOG_CATEGORY_GAME, sinks[0]);
    SetLogRoute(LOG_CATEGORY_SETUP, sinks[2]);
    SetLogRoute(LOG_CATEGORY_TIMING, sinks[6]);
    SetLogger(new CLogRouter);
    return true;
}
