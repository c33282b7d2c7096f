/*
 * Checks the table of modifier keys, where a key's index is its place in the table and its token
 * is the keyword that names it. Built-in keys fill 0 to 106, mission keys 107 to 138, and faction
 * keys are appended after them. Look-ups by index, keyword and token must lead to the same key
 * object. The tests share one global table, so a test may empty or extend it, while the others
 * count on starting with 139 keys.
 */
#include "rules/modifier_key.h"

#include "modifier_fixture.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Adds nothing of its own: the key table at the start of a test, the Read helper and the localised
// texts come from the fixture.
class ModifierKeyTest : public CModifierFixture
{
};
} // namespace

TEST_F(ModifierKeyTest, BuiltInKeysInIndexOrder)
{
    // The table has to be emptied first, because it starts out with the mission keys in it as
    // well; registering the built-in ones alone then gives 107 and not 139.
    DeleteModifierKeys();
    RegisterModifierKeys();
    ASSERT_EQ(GetModifierKeyCount(), MODIFIER_BUILT_IN_COUNT);
    EXPECT_EQ(MODIFIER_BUILT_IN_COUNT, 107);
    // Collects the tokens seen so far: insert reports false for one already present, which would
    // leave the later of two keys out of reach of a look-up by token.
    std::set<int> tokens;
    for (int i = 0; i < GetModifierKeyCount(); ++i)
    {
        const CModifierDefinition* key = GetModifierKey(i);
        ASSERT_NE(key, nullptr) << i;
        EXPECT_EQ(key->GetIndex(), i);
        EXPECT_FALSE(key->IsNull());
        EXPECT_TRUE(tokens.insert(key->GetToken()).second) << "keyword twice: " << GetTokenText(key->GetToken());
        // The enumerator of each key is its keyword in capitals, so finding by
        // keyword gives back the key of that position.
        EXPECT_EQ(FindModifierKey(GetTokenTextView(key->GetToken())), key) << i;
    }
    // Registering again must leave the table as it is; appending once more would give 214 keys.
    RegisterModifierKeys();
    EXPECT_EQ(GetModifierKeyCount(), 107);
    EXPECT_EQ(GetModifierKey(-1), nullptr);
    EXPECT_EQ(GetModifierKey(107), nullptr);

    // A text key is free to differ from the keyword and may be shared: both manpower keys use
    // "MANPOWER", so it can't identify a key. The flags are independent too: ic is a plain number
    // while local_ic is a percentage, and more of incorporate_cost is bad.
    const struct
    {
        ModifierType index;
        const char* keyword;
        const char* textKey;
        bool percentage;
        bool positiveIsGood;
    } cases[] = {
        {MODIFIER_MINIMUM_REVOLT_RISK, "minimum_revolt_risk", "MINIMUM_REVOLT_RISK", false, false},
        {MODIFIER_LOCAL_MANPOWER, "local_manpower", "MANPOWER", false, true},
        {MODIFIER_GLOBAL_MANPOWER, "global_manpower", "MANPOWER", false, true},
        {MODIFIER_COASTAL_FORT_LEVEL, "coastal_fort_level", "COASTAL_FORT_LEVEL", false, true},
        {MODIFIER_IC, "ic", "MODIFIER_IC", false, true},
        {MODIFIER_LOCAL_IC, "local_ic", "MODIFIER_LOCAL_IC", true, true},
        {MODIFIER_INCORPORATE_COST, "incorporate_cost", "MODIFIER_INCORPORATE_COST", true, false},
        {MODIFIER_LOCAL_ANTI_AIR, "local_anti_air", "MODIFIER_LOCAL_AA", false, true},
        {MODIFIER_PARTISAN_EFFICIENCY, "partisan_efficiency", "MODIFIER_PARTISAN_EFFICENCY", false, false},
        {MODIFIER_CASUALTY_TRICKLEBACK, "casualty_trickleback", "MODIFIER_TRICKLEBACK", true, true},
        {MODIFIER_JUNGLE_EFFECTS, "jungle_effects", "MODIFIER_JUNGLE_EFFECTS", true, false},
        {MODIFIER_LOCAL_UNIT_SPEED, "local_unit_speed", "MODIFIER_LOCAL_UNIT_SPEED", true, true},
    };
    for (const auto& c : cases)
    {
        const CModifierDefinition* key = FindModifierKey(std::string_view(c.keyword));
        ASSERT_NE(key, nullptr) << c.keyword;
        EXPECT_EQ(key->GetIndex(), c.index) << c.keyword;
        EXPECT_EQ(key->GetToken(), FindKeyword(c.keyword)) << c.keyword;
        EXPECT_EQ(key->GetTextKey(), c.textKey) << c.keyword;
        EXPECT_EQ(key->IsPercentage(), c.percentage) << c.keyword;
        EXPECT_EQ(key->IsPositiveGood(), c.positiveIsGood) << c.keyword;
    }
}

TEST_F(ModifierKeyTest, MissionKeysFollowTheBuiltInOnes)
{
    // 107 built-in keys plus 32 mission types, which run from 1 to 32.
    ASSERT_EQ(GetModifierKeyCount(), 139);
    // Mission type t takes index 106 + t: "intercept", type 7, lands on 113.
    const CModifierDefinition* intercept = GetModifierKey(GetMissionModifierKey(7));
    ASSERT_NE(intercept, nullptr);
    EXPECT_EQ(GetMissionKeyword(7), "intercept");
    EXPECT_EQ(intercept->GetIndex(), 113);
    EXPECT_EQ(intercept->GetTextKey(), "intercept_eff");
    EXPECT_EQ(intercept->GetToken(), TOKEN_intercept);
    EXPECT_TRUE(intercept->IsPercentage());
    EXPECT_TRUE(intercept->IsPositiveGood());
    EXPECT_EQ(FindModifierKey(TOKEN_intercept), intercept);

    for (int type = 1; type < MISSION_TYPE_COUNT; ++type)
    {
        const CModifierDefinition* key = GetModifierKey(GetMissionModifierKey(type));
        ASSERT_NE(key, nullptr) << type;
        EXPECT_EQ(key->GetIndex(), 106 + type);
        EXPECT_EQ(key->GetTextKey(), std::string(GetMissionKeyword(type)) + "_eff");
        EXPECT_EQ(key->GetToken(), FindKeyword(GetMissionKeyword(type)));
    }
    // The last type takes index 106 + 32 = 138, the end of the table before factions are added.
    EXPECT_EQ(GetMissionKeyword(32), "join_air");
    // Type 0 and types from input outside the range have no key.
    for (const int type : {0, -1, 33, 1 << 30})
        EXPECT_EQ(GetMissionModifierKey(type), 0) << type;
    // Type 0 has a keyword but no key, so a keyword doesn't prove that a key exists. The index 0
    // returned above for "no key" is also the index of minimum_revolt_risk, so callers must tell
    // the two apart by the type.
    EXPECT_EQ(GetMissionKeyword(33), "");
    EXPECT_EQ(GetMissionKeyword(0), "none");

    RegisterMissionModifierKeys();
    EXPECT_EQ(GetModifierKeyCount(), 139);

    // Missions first on an empty table still come after the built-in keys.
    DeleteModifierKeys();
    EXPECT_EQ(GetModifierKeyCount(), 0);
    // Even a valid type gives 0 while the mission keys aren't registered.
    EXPECT_EQ(GetMissionModifierKey(7), 0);
    // This call has to bring in the built-in keys itself. Otherwise intercept would land on 6
    // instead of 113, and the fixed MODIFIER_ indices would point at mission keys.
    RegisterMissionModifierKeys();
    EXPECT_EQ(GetModifierKeyCount(), 139);
    EXPECT_EQ(GetMissionModifierKey(7), 113);
}

TEST_F(ModifierKeyTest, FactionKeysAppendAtTheNextIndex)
{
    // The result is the new key's index, which equals the key count before the call.
    const int first = AddFactionModifierKey("modtest_liberals");
    EXPECT_EQ(first, 139);
    const CModifierDefinition* key = GetModifierKey(first);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetTextKey(), "suseptibility_modtest_liberals");
    EXPECT_EQ(key->GetToken(), FindKeyword("suseptibility_modtest_liberals"));
    // The comparison above would also hold with 0 on both sides; this shows that the keyword
    // really has a token.
    EXPECT_NE(key->GetToken(), 0);
    EXPECT_TRUE(key->IsPercentage());
    EXPECT_TRUE(key->IsPositiveGood());

    // A second faction of that name: a second key with the same token, and
    // look-ups by token find the first.
    const int second = AddFactionModifierKey("modtest_liberals");
    EXPECT_EQ(second, 140);
    EXPECT_EQ(GetModifierKey(second)->GetToken(), key->GetToken());
    EXPECT_EQ(FindModifierKey(key->GetToken()), key);

    // A modifier made before the key still takes the member, once grown.
    CModifier early;
    EXPECT_EQ(AddFactionModifierKey("modtest_fascists"), 141);
    ASSERT_TRUE(Read(early, "suseptibility_modtest_fascists = 0.5 suseptibility_modtest_liberals = -0.25"));
    // The modifier was made with 141 slots, 0 to 140, so reading had to grow it by one before slot
    // 141 could take the 0.5. The liberals value goes to the first key of that name, and the
    // second stays 0.
    EXPECT_EQ(early.GetSlotCount(), 142);
    EXPECT_EQ(early.GetValue(141).GetRaw(), 500);
    EXPECT_EQ(early.GetValue(first).GetRaw(), -250);
    EXPECT_EQ(early.GetValue(second).GetRaw(), 0);
}

TEST_F(ModifierKeyTest, NullKey)
{
    const CNullModifier& none = CNullModifier::GetInstance();
    EXPECT_EQ(&none, &CNullModifier::GetInstance());
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.GetTextKey(), "NONE");
    EXPECT_EQ(none.GetToken(), TOKEN_none);
    EXPECT_EQ(none.GetIndex(), 0);
    EXPECT_FALSE(none.IsPercentage());
    EXPECT_FALSE(none.IsPositiveGood());
    // It shares index 0 with minimum_revolt_risk but is not in the table.
    EXPECT_EQ(GetModifierKey(0)->GetToken(), TOKEN_minimum_revolt_risk);
    // The null key has this token, yet a look-up by it fails, so scripts can't reach the null key
    // by writing "none".
    EXPECT_EQ(FindModifierKey(TOKEN_none), nullptr);
    for (int i = 0; i < GetModifierKeyCount(); ++i)
        EXPECT_NE(GetModifierKey(i), &none);

    // A holder of the null key reads nothing from a modifier.
    CModifier modifier;
    // Slot 0 is filled on purpose: a read that used only the null key's index would return 3 here.
    modifier.SetValue(MODIFIER_MINIMUM_REVOLT_RISK, CFixedPoint(3));
    EXPECT_EQ(modifier.GetValue(none), CFixedPoint());
    EXPECT_EQ(modifier.GetValue(*GetModifierKey(0)), CFixedPoint(3));
}

TEST_F(ModifierKeyTest, DisplayNameIsTheLocalisedTextKey)
{
    EXPECT_EQ(GetModifierKey(MODIFIER_LOCAL_IC)->GetDisplayName(), "Local IC");
    // A text key without a row shows itself.
    EXPECT_EQ(GetModifierKey(MODIFIER_LOCAL_MANPOWER)->GetDisplayName(), "MANPOWER");
    // Both manpower keys show the same text, since the name depends on the text key alone.
    EXPECT_EQ(GetModifierKey(MODIFIER_GLOBAL_MANPOWER)->GetDisplayName(), "MANPOWER");
}
