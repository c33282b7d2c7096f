#pragma once
// The fixture of the tests of the political definitions and the countries: a
// fresh modifier key table and rule table, texts of the test's choosing, a
// log recorder, readers over texts, round trips through both written forms,
// and every database emptied afterwards.

#include "application/database_load.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/modifier_key.h"
#include "rules/rule.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "vfs/stream.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CInstitutionsTest : public script_test::LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        UnloadDatabases();
        RegisterModifierKeys();
        BuildRuleDefinitions();
        SetTexts({});
    }
    void TearDown() override
    {
        UnloadDatabases();
        CTextDatabase::SetInstance(nullptr);
        LoggedTest::TearDown();
    }

    static void SetTexts(const std::vector<SLocalisationRow>& rows)
    {
        std::vector<SLocalisationRow> all = {{"AND", "and "}};
        all.insert(all.end(), rows.begin(), rows.end());
        CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable(all), CTextFormat::LANGUAGE_ENGLISH));
    }

    static std::unique_ptr<CReader> Reader(const std::string& text) { return script_test::MakeTextReader(text); }

    // The members as written in the stream mode, without enclosing braces.
    static std::string Write(const CPersistent& object, int mode)
    {
        return script_test::WriteToMemory(mode, [&object](CWriter& writer) { object.WriteMembers(writer); });
    }
    // Reads the members of a text or binary form into the object.
    static void Read(CPersistent& object, const std::string& bytes, int mode)
    {
        std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes)
                                                                       : script_test::MakeTextReader(bytes);
        object.Read(*reader);
    }

    std::vector<std::string> LogTexts(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const script_test::SLogged& line : m_Log)
            if (line.m_Category == category)
                lines.push_back(line.m_Text);
        return lines;
    }
    // Reported faults of data; a keyword registered again by another test of
    // the program is none.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        for (const script_test::SLogged& line : m_Log)
            if ((line.m_Category == LOG_CATEGORY_ERROR || line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR) &&
                line.m_Text.rfind("Error on dynamic token", 0) != 0)
                lines.push_back(line.m_Text);
        return lines;
    }
};

// Writes the object, reads it into a fresh one, writes that again: both forms
// give the same bytes the second time as the first.
template <class T, class TMake>
void ExpectRoundTrip(const T& object, TMake make)
{
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = script_test::WriteToMemory(mode, [&](CWriter& w) { object.WriteMembers(w); });
        std::unique_ptr<T> copy = make();
        std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(first)
                                                                       : script_test::MakeTextReader(first);
        copy->Read(*reader);
        const std::string second = script_test::WriteToMemory(mode, [&](CWriter& w) { copy->WriteMembers(w); });
        EXPECT_EQ(first, second) << (mode == CStream::TYPE_BINARY ? "binary" : "text");
        EXPECT_FALSE(first.empty());
    }
}
