#pragma once
// The fixture of the modifier tests: a fresh key table with the built-in and
// the mission keys, a few localised key names, and a log recorder.

#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CModifierFixture : public script_test::LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        RegisterMissionModifierKeys();
        CTextDatabase::SetInstance(CTextDatabase::Build(
            BuildLocalisationTable({{"MODIFIER_IC", "Industrial Capacity"}, {"MODIFIER_LOCAL_IC", "Local IC"}}),
            CTextFormat::LANGUAGE_ENGLISH));
    }
    void TearDown() override
    {
        CTextDatabase::SetInstance(nullptr);
        DeleteModifierKeys();
        LoggedTest::TearDown();
    }

    // Reads the text as one block into the modifier; true when the reader
    // recorded no error.
    static bool Read(CModifier& modifier, const std::string& text)
    {
        auto reader = script_test::MakeTextReader(text);
        modifier.Read(*reader);
        return !reader->HasErrors();
    }

    // The log lines of one category.
    std::vector<std::string> LogLines(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const script_test::SLogged& line : m_Log)
            if (line.m_Category == category)
                lines.push_back(line.m_Text);
        return lines;
    }
};
