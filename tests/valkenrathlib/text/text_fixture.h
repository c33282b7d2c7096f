#pragma once
// A fixture for the text tests: builds a text database from table text and
// makes it the process's database, and records every log line.

#include "platform/log.h"
#include "support/recording_logger.h"
#include "text/text_database.h"
#include "text/text_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The name the tests that use this fixture know the log lines by.
using STextLogLine = SLoggedLine;

class TextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Log));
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
