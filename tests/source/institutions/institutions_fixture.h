#pragma once
// The fixture of the tests of the political definitions and the countries:
// the map definitions' fixture (key table, texts, log, readers), the rule
// table, round trips through both written forms, and every database emptied
// before and after.

#include "gamestate/database_load.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/modifier_key.h"
#include "rules/rule.h"
#include "source/map/map_definitions_fixture.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "vfs/stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CInstitutionsTest : public CMapDefinitionsTest
{
protected:
    void SetUp() override
    {
        CMapDefinitionsTest::SetUp();
        UnloadDatabases();
        RegisterModifierKeys();
        BuildRuleDefinitions();
    }
    void TearDown() override
    {
        UnloadDatabases();
        CMapDefinitionsTest::TearDown();
    }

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
};

// Writes the object, reads it into a fresh one, writes that again: both forms
// give the same bytes the second time as the first.
template <class T, class TMake>
void ExpectObjectRoundTrip(const T& object, TMake make)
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
