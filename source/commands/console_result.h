#pragma once
// The words of a console line and the reply of a console command: whether it
// succeeded, and a text of one or more lines separated by newlines. A reply
// is shown one line per line of its text, failures flagged as errors.

#include <string>
#include <vector>

// The command word first, then its arguments; or the arguments alone.
using CConsoleWords = std::vector<std::string>;

struct SConsoleResult
{
    bool m_Success = false;
    std::string m_Text;
};

inline SConsoleResult CopyConsoleResult(const SConsoleResult& result)
{
    return SConsoleResult{result.m_Success, result.m_Text};
}

// One shown line of a reply.
struct SConsoleLine
{
    std::string m_Text;
    bool m_Error = false;
};

// The most reply lines a console keeps; the oldest go first.
inline constexpr int CONSOLE_OUTPUT_LIMIT = 100;
