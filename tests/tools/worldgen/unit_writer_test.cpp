// The sample world's unit types, groups and traits: names unique across the
// world's definitions and never keywords (groups and traits become keywords),
// each with its text.

#include "worldgen/unit_writer.h"

#include "persistence/keyword_table.h"
#include "persistence/token.h"
#include "worldgen/political_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

TEST(UnitWriter, KeysAreUniqueNeverKeywordsAndHaveTexts)
{
    InitKeywordTable();
    std::set<std::string> seen;
    for (const std::string& key : GetPoliticalKeys())
        seen.insert(key);
    std::set<std::string> texts;
    for (const SLocalisationRow& row : GetUnitTextRows())
        texts.insert(row.m_Key);
    const std::vector<std::string> keys = GetUnitKeys();
    const std::vector<std::string> names = GetUnitTypeNames();
    EXPECT_GE(keys.size(), 45u + 6u + 25u);
    for (const std::string& key : keys)
    {
        std::string lowered = key;
        for (char& c : lowered)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(seen.insert(lowered).second) << key;
        const int keyword = FindKeyword(key);
        EXPECT_TRUE(keyword == 0 || keyword >= TOKEN_FIRST_DYNAMIC_KEYWORD) << key;
        EXPECT_EQ(texts.count(key), 1u) << key;
    }
    for (const std::string& type : names)
        EXPECT_EQ(texts.count(type + "DESCR") + texts.count(type + "_short"), 2u) << type;
    // Every upgrade names generated types, and the militia is one of them.
    const std::set<std::string> types(names.begin(), names.end());
    EXPECT_EQ(types.count(GetMilitiaTypeName()), 1u);
    const std::string upgrades = BuildUnitUpgrades();
    for (std::size_t at = upgrades.find(" = "); at != std::string::npos; at = upgrades.find(" = ", at + 3))
    {
        const std::size_t end = upgrades.find('\n', at);
        const std::string value = upgrades.substr(at + 3, end - at - 3);
        if (value != "{")
        {
            EXPECT_EQ(types.count(value), 1u) << value;
        }
    }
}
