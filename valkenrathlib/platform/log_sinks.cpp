/*
 * Turns a log line into text and delivers it to a log file, a stdio stream or several further
 * sinks. The file sink and the stream sink share one place-and-text format; the stream sink puts
 * the category in front and a newline behind, while the file sink adds neither. Both flush after
 * each line, so what was logged is out before the program goes on.
 */
#include "platform/log_sinks.h"

#include "vfs/stream.h"

#include <utility>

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

CLogFileSink::CLogFileSink(std::unique_ptr<CStream> file)
    : m_File(std::move(file))
{
}

CLogFileSink::~CLogFileSink() = default;

void CLogFileSink::Log(unsigned, const std::string& file, int line, const std::string& text)
{
    // Matched as a whole, so a longer text that merely contains the word is still written.
    if (!m_File || text == "CALL_STACK")
        return;
    // A failing write must not take the program down with it: logging reports nothing.
    try
    {
        m_File->WriteString(FormatLogFileLine(file, line, text));
        m_File->Flush();
    }
    catch (...)
    {
    }
}

CDebugLogSink::CDebugLogSink()
    : m_Output(stderr)
{
}

// The stream stays the caller's: the sink never closes it.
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
    // Written by length, not as a format string, so percent signs in the text come out unchanged.
    std::fwrite(out.data(), 1, out.size(), m_Output);
    std::fflush(m_Output);
}

CLogTeeSink::CLogTeeSink(std::vector<CLogger*> sinks)
    : m_Sinks(std::move(sinks))
{
}

void CLogTeeSink::Log(unsigned category, const std::string& file, int line, const std::string& text)
{
    for (CLogger* sink : m_Sinks)
        if (sink != nullptr)
            sink->Log(category, file, line, text);
}
