/*
 * Checks the fixed tables that turn goods and message categories into their script keys and back,
 * including the values given for unknown keys and numbers, and one category written and read as
 * text.
 */
#include "rules/goods_keys.h"

#include "persistence/keywords.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace script_test;

TEST(GoodsKeys, KeysAndTheirNumbers)
{
    // The position is the goods number, so the order matters.
    const char* const goods[] = {"supplies", "fuel", "money", "oil", "metal", "energy", "raremat", "infra", "ic"};
    for (int type = 0; type < GOODS_KEY_COUNT; ++type)
        EXPECT_EQ(GetGoodsKey(type), goods[type]);
    EXPECT_EQ(GetGoodsKey(-1), "");
    EXPECT_EQ(GetGoodsKey(GOODS_KEY_COUNT), "");

    // Matching is exact in case and blanks. An unknown key gives 0, the same as supplies, so the
    // result cannot tell them apart. The keys infra and ic have numbers 7 and 8 but also look up
    // as 0.
    const struct
    {
        const char* key;
        int type;
    } lookups[] = {
        {"supplies", 0}, {"raremat", 6}, {"metal", 4}, {"Metal", 0}, {"metal ", 0},
        {"ic", 0},       {"infra", 0},   {"", 0},      {"fuel", 1},
    };
    for (const auto& c : lookups)
        EXPECT_EQ(GetGoodsCategoryByName(c.key), c.type) << c.key;
}

TEST(GoodsKeys, MessageCategories)
{
    const char* const categories[] = {"cat_combat", "cat_diplomacy", "cat_units", "cat_province", "cat_events",
                                      "cat_other"};
    for (int category = 0; category < MESSAGE_CATEGORY_COUNT; ++category)
    {
        EXPECT_EQ(GetMessageCategoryKey(category), categories[category]);
        EXPECT_EQ(GetMessageCategoryFromKey(categories[category]), category);
    }
    EXPECT_EQ(GetMessageCategoryKey(6), "");
    EXPECT_EQ(GetMessageCategoryFromKey("cat_units"), 2);
    // Keys that are not recognised fall into cat_other, number 5.
    EXPECT_EQ(GetMessageCategoryFromKey(""), 5);
    EXPECT_EQ(GetMessageCategoryFromKey("CAT_UNITS"), 5);

    // A message type keeps its category as the quoted key of "categories".
    const std::string text = WriteToMemory(CStream::TYPE_TEXT, [](CWriter& writer) {
        writer.WriteStringMember(TOKEN_categories, GetMessageCategoryKey(MESSAGE_CATEGORY_DIPLOMACY));
    });
    EXPECT_EQ(text, "categories=\"cat_diplomacy\"\n");
    auto reader = MakeTextReader(text);
    // The reader has to step to the member before its key and value can be read.
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKey(), TOKEN_categories);
    EXPECT_EQ(GetMessageCategoryFromKey(reader->ReadString()), 1);
}
