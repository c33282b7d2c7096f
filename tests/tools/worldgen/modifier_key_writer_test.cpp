/*
 * Checks that the registered modifier keys, including one added for a faction, get a localisation
 * row and resolve to a readable name through the text database.
 */
#include "worldgen/modifier_key_writer.h"

#include "platform/log.h"
#include "rules/modifier_key.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(ModifierKeyWriter, EveryKeyGetsAName)
{
    DeleteModifierKeys();
    RegisterMissionModifierKeys();
    // Added before the rows are fetched, so that they cover a key made at run time too.
    AddFactionModifierKey("writer_liberals");

    const std::vector<SLocalisationRow> rows = GetModifierKeyRows();
    std::set<std::string> keys;
    for (const SLocalisationRow& row : rows)
        EXPECT_TRUE(keys.insert(row.m_Key).second) << row.m_Key;
    // "MANPOWER" serves two keys.
    EXPECT_EQ(rows.size(), static_cast<size_t>(GetModifierKeyCount() - 1));

    CTextDatabase::SetInstance(
        CTextDatabase::Build(BuildLocalisationTable(rows), CTextFormat::LANGUAGE_ENGLISH));
    for (int i = 0; i < GetModifierKeyCount(); ++i)
    {
        const CModifierDefinition& key = *GetModifierKey(i);
        EXPECT_NE(key.GetDisplayName(), key.GetTextKey()) << i;
        EXPECT_FALSE(key.GetDisplayName().empty()) << i;
    }
    EXPECT_EQ(GetModifierKey(MODIFIER_LOCAL_IC)->GetDisplayName(), "Local IC");
    EXPECT_EQ(GetModifierKey(MODIFIER_LOCAL_MANPOWER)->GetDisplayName(), "Manpower");
    EXPECT_EQ(GetModifierKey(GetMissionModifierKey(7))->GetDisplayName(), "Intercept Efficiency");
    // The name is derived from the tag: writer_liberals becomes "Writer Liberals".
    EXPECT_EQ(GetModifierKey(139)->GetDisplayName(), "Susceptibility to Writer Liberals");

    // No fixture cleans up here. The checks above are EXPECT, not ASSERT, so a failed one still
    // reaches these resets.
    CTextDatabase::SetInstance(nullptr);
    DeleteModifierKeys();
    ResetLogging();
}
