#pragma once
// A logger for tests: installed with SetLogger, it keeps every line in a
// vector that the test owns, to be checked after the code under test has run.
// The logging system deletes the logger at ResetLogging; the vector stays.

#include "platform/log.h"

#include <algorithm>
#include <string>
#include <vector>

struct SLoggedLine
{
    unsigned m_Category;
    std::string m_File;
    int m_Line;
    std::string m_Text;
};

class CRecordingLogger : public CLogger
{
public:
    explicit CRecordingLogger(std::vector<SLoggedLine>* lines) : m_Lines(lines) {}
    // Keeps each line as "<category>:<text>", for tests that compare whole lines.
    explicit CRecordingLogger(std::vector<std::string>* texts) : m_Texts(texts) {}

    void Log(unsigned category, const std::string& file, int line, const std::string& text) override
    {
        if (m_Lines)
            m_Lines->push_back({category, file, line, text});
        if (m_Texts)
            m_Texts->push_back(std::to_string(category) + ":" + text);
    }

private:
    std::vector<SLoggedLine>* m_Lines = nullptr;
    std::vector<std::string>* m_Texts = nullptr;
};

// Whether any line of the category was logged.
inline bool WasLogged(const std::vector<SLoggedLine>& lines, unsigned category)
{
    return std::any_of(lines.begin(), lines.end(),
                       [category](const SLoggedLine& line) { return line.m_Category == category; });
}
