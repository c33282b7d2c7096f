#pragma once
// The reply of a console command: whether it succeeded, and a text of one or
// more lines separated by newlines.

#include <string>

struct SConsoleResult
{
    bool m_Success = false;
    std::string m_Text;
};

inline SConsoleResult CopyConsoleResult(const SConsoleResult& result)
{
    return SConsoleResult{result.m_Success, result.m_Text};
}
