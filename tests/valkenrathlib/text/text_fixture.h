#pragma once
// A fixture for the text tests: builds a text database from table text and
// makes it the process's database, and records every log line.

#include "platform/log.h"
#include "text/text_database.h"
#include "text/text_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

struct STextLogLine
{
    unsigned m_Category;
    std::string m_Text;
};

class CTextRecordingLogger : public CLogger
{
public:
    explicit CTextRecordingLogger(std::vector<STextLogLine>* lines) : m_Lines(lines) {}
    void Log(unsigned category, const std::string&, int, const std::string& text) override
    {
        m_Lines->push_back({category, text});
    }

private:
    std::vector<STextLogLine>* m_Lines;
};

class TextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CTextRecordingLogger(&m_Log));
        CTextDatabase::SetInstance(nullptr);
    }

    void TearDown() override
    {
        CTextDatabase::SetInstance(nullptr);
        SetTextSettings(nullptr);
        ResetLogging();
    }

    CTextDatabase& Use(const std::string& tableText, int language = CTextFormat::LANGUAGE_ENGLISH)
    {
        CTextDatabase::SetInstance(CTextDatabase::Build(tableText, language));
        m_Log.clear();
        return CTextDatabase::Get();
    }

    int CountLogged(unsigned category, const std::string& text) const
    {
        return static_cast<int>(std::count_if(m_Log.begin(), m_Log.end(), [&](const STextLogLine& line) {
            return line.m_Category == category && line.m_Text == text;
        }));
    }

    std::vector<STextLogLine> m_Log;
};

inline const CTextFormat ENGLISH(CTextFormat::LANGUAGE_ENGLISH, 0, 0, 0);
