// Battle modifiers on units and sub-units: the factors folded into the
// multipliers, the round reset, the types' keys; and the encirclement of a
// province over its owner areas.

#include "source/units/unit_fixture.h"

#include "map/owner_area.h"
#include "map/province_template.h"
#include "units/battle_modifier.h"
#include "support/fixed_raw.h"

#include <gtest/gtest.h>

TEST(BattleModifier, FactorsAndKeys)
{
    // {value, multiplier before, multiplier after}
    const struct
    {
        int value;
        int before;
        int after;
    } cases[] = {
        {-1500, 1000, 10}, {-990, 1000, 10}, {-989, 1000, 11}, {0, 1000, 1000},
        {250, 1000, 1250}, {500, 1500, 2250}, {-500, 3, 1}, {2000000000, 2000000, INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyBattleModifierFactor(Fixed(c.before), Fixed(c.value)), Fixed(c.after)) << c.value;
    EXPECT_STREQ(GetBattleModifierKey(BM_DISSENT), "BM_DISSENT");
    EXPECT_STREQ(GetBattleModifierKey(BM_TERRAIN), "BM_TERRAIN");
    EXPECT_STREQ(GetBattleModifierKey(BM_SURPRISE_BONUS), "BM_SURPRISE_BONUS");
    EXPECT_STREQ(GetBattleModifierKey(BM_COUNT), "none");
    EXPECT_STREQ(GetBattleModifierKey(0xFFFFFFFFu), "none");
}

TEST_F(UnitTest, BattleModifiersFoldIntoTheMultipliersUntilTheRoundReset)
{
    CUnit& division = Make(LEVEL_DIVISION, 1, 1);
    division.SetAmphibiousMultipliers(Fixed(300), Fixed(600));
    division.AddBattleModifier(BM_WEATHER, Fixed(-250), CFixedPoint());
    division.AddBattleModifier(BM_EXPERIENCE, Fixed(100), Fixed(100));
    division.AddBattleModifier(BM_RIVER_PENALTY, Fixed(-1500), Fixed(-1500));
    // 1.000 × 0.750 × 1.100 × 0.010, each step truncated.
    EXPECT_EQ(division.GetAttackMultiplier(), Fixed(8));
    EXPECT_EQ(division.GetDefenceMultiplier(), Fixed(11));
    ASSERT_EQ(division.GetBattleModifiers().size(), 3u);
    EXPECT_EQ(division.GetBattleModifiers()[0].m_Reason, static_cast<std::uint32_t>(BM_WEATHER));
    EXPECT_EQ(division.GetBattleModifiers()[0].m_First, Fixed(-250));
    EXPECT_EQ(division.GetBattleModifiers()[0].GetName(), "BM_WEATHER");
    EXPECT_EQ(division.GetBattleModifiers()[0].GetDescription(), "BM_WEATHER_desc");

    const std::size_t room = division.GetBattleModifiers().capacity();
    division.ResetBattleModifiers();
    EXPECT_TRUE(division.GetBattleModifiers().empty());
    EXPECT_EQ(division.GetBattleModifiers().capacity(), room);
    for (CFixedPoint multiplier : {division.GetAttackMultiplier(), division.GetDefenceMultiplier(),
                                   division.GetAmphibiousAttackMultiplier(), division.GetAmphibiousDefenceMultiplier()})
        EXPECT_EQ(multiplier, CFixedPoint(1));
    EXPECT_EQ(division.GetDefendedHits(), 0);
}

class EncirclementTest : public UnitTest
{
protected:
    SHandMap MakeMap() const override { return RowMap(); }
};

TEST_F(EncirclementTest, OverTheOwnerAreas)
{
    // Provinces 1 to 4 in a row: no areas built yet, nothing is encircled.
    for (int id = 1; id <= 4; ++id)
    {
        Province(id)->ChangeOwner(Tag(id <= 2 ? "GER" : "ENG"));
        Province(id)->ChangeController(Tag(id <= 2 ? "GER" : "ENG"));
    }
    EXPECT_FALSE(IsEncircled(*Province(1), Tag("GER")));

    COwnerArea german;
    COwnerArea english;
    COwnerArea french;
    for (int id = 1; id <= 4; ++id)
    {
        COwnerArea& area = id <= 2 ? german : english;
        area.InsertQuietly(*Province(id));
        Province(id)->SetOwnerArea(area);
    }
    german.AdjustNeighbourLink(english, 1);
    english.AdjustNeighbourLink(german, 1);
    // One link, to an area held by a country that is no friend.
    EXPECT_TRUE(IsEncircled(*Province(1), Tag("GER")));
    EXPECT_TRUE(IsEncircled(*Province(3), Tag("ENG")));
    // The country's own area beyond the link is a friend's.
    EXPECT_FALSE(IsEncircled(*Province(3), Tag("GER")));
    EXPECT_FALSE(IsEncircled(*Province(1), Tag("ENG")));
    // Sea provinces are never encircled.
    EXPECT_FALSE(IsEncircled(*Province(5), Tag("GER")));
    // Two links leave a way out.
    german.AdjustNeighbourLink(french, 1);
    EXPECT_FALSE(IsEncircled(*Province(1), Tag("GER")));

    for (int id = 1; id <= 4; ++id)
        Province(id)->SetOwnerArea(GetNullOwnerArea());
}
