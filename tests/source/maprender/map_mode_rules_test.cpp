// The map modes' table and the pure rules the fills and the range circles
// share: the way back through the mode stack, the air groups of close
// ranges, the escorted stretch of a convoy route and the strength shade.

#include "map/map_mode.h"
#include "maprender/air_range_groups.h"
#include "maprender/map_mode_viewer.h"

#include <gtest/gtest.h>

// Each row pins the three lookups of one mode. The last rows use ids that are no mode (16, -1 and
// the count itself) and expect an empty entry with a false flag, so a caller may pass such an id
// without checking it first.
TEST(MapModeTable, LayerMaskRenderModeAndFlagOfEachMode)
{
    const struct
    {
        int m_Mode;
        std::uint32_t m_Mask;
        // Not unique to a mode: terrain and weather both expect 0, so the render mode can't be
        // turned back into the map mode.
        int m_Render;
        bool m_Flag;
    } cases[] = {
        {MAPMODE_TERRAIN, 0xffff, 0, false},   {MAPMODE_POLITICAL, 0xffbe, 2, false},
        {MAPMODE_SUPPLY, 0xffba, 9, false},    {MAPMODE_RESOURCES, 0xffaa, 20, true},
        {MAPMODE_WEATHER, 0xffbb, 0, false},   {MAPMODE_KEEP_COLORS, 0xffba, 16, false},
        {MAPMODE_THEATRE_EDIT, 0xffbe, 2, false}, {MAPMODE_AIR, 0xff9a, 18, false},
        {MAPMODE_NAVAL, 0xff9a, 19, false},    {16, 0, 0, false},
        {-1, 0, 0, false},                     {MAPMODE_COUNT, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetMapModeInfo(c.m_Mode).m_LayerMask, c.m_Mask) << c.m_Mode;
        EXPECT_EQ(GetMapModeInfo(c.m_Mode).m_RenderMapMode, c.m_Render) << c.m_Mode;
        EXPECT_EQ(GetMapModeFlag(c.m_Mode), c.m_Flag) << c.m_Mode;
    }
    EXPECT_FALSE(IsMapMode(16));
    EXPECT_STREQ(GetMapModeInfo(MAPMODE_REGION).m_Tooltip, "MAPMODE_7G");
}

TEST(MapModeTable, ConsoleWordsAndTheWayBack)
{
    EXPECT_EQ(FindMapModeByScriptWord("culture"), MAPMODE_SUPPLY);
    EXPECT_EQ(FindMapModeByScriptWord("theatre"), MAPMODE_THEATRE);
    EXPECT_EQ(FindMapModeByScriptWord("strength"), MAPMODE_STRENGTH);
    // The console words are not the constants' names: MAPMODE_SUPPLY answers to "culture", and
    // "supply" finds nothing.
    EXPECT_EQ(FindMapModeByScriptWord("supply"), -1);
    EXPECT_EQ(FindMapModeByScriptWord(""), -1);
    // Pairs of a mode and the one to return to. Theatre editing goes back to the theatre mode,
    // deployment, kept colours and ids that are no mode fall back to terrain, and the last two
    // return to themselves.
    const int back[][2] = {
        {MAPMODE_THEATRE_EDIT, MAPMODE_THEATRE}, {MAPMODE_DEPLOYMENT, MAPMODE_TERRAIN},
        {MAPMODE_KEEP_COLORS, MAPMODE_TERRAIN},  {16, MAPMODE_TERRAIN},
        {123, MAPMODE_TERRAIN},                  {MAPMODE_DIPLOMACY, MAPMODE_DIPLOMACY},
        {MAPMODE_AIR, MAPMODE_AIR},
    };
    for (const auto& c : back)
        EXPECT_EQ(GetMapModeToReturnTo(c[0]), c[1]) << c[0];
}

TEST(AirRangeGroups, CloseRangesChainIntoOneCircle)
{
    // A circle's radius is its group's largest range over 4000, so 1160 gives 0.29. Steps of 80
    // link 1000 to 1160 through 1080, in whatever order the units come; a gap of 100 still joins
    // and one of 200 splits.
    const struct
    {
        std::vector<std::int64_t> m_Ranges;
        std::vector<float> m_Radii;
    } cases[] = {
        {{1000, 1080, 1160}, {0.29f}},
        {{1160, 1000, 1080}, {0.29f}},
        {{1000, 1200}, {0.25f, 0.30f}},
        {{1000, 1100}, {0.275f}},
        {{}, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<SAirRangeUnit> units;
        for (const std::int64_t range : c.m_Ranges)
            units.push_back({range, 500, 1000, false});
        const std::vector<SAirRangeGroup> groups = GroupAirRanges(units);
        // Stops here on a mismatch, because the loop below indexes the expected radii by group.
        ASSERT_EQ(groups.size(), c.m_Radii.size()) << ::testing::PrintToString(c.m_Ranges);
        for (std::size_t i = 0; i < groups.size(); ++i)
            EXPECT_FLOAT_EQ(GetAreaCircleRadius(groups[i]), c.m_Radii[i]) << i;
    }
}

TEST(AirRangeGroups, BrightnessAndAlphaOfACircle)
{
    // The first two ranges lie 50 apart and share a group: strengths 300 and 200 against 1000 each
    // make 500 of 2000, the 0.25 below. One selected unit is enough to mark the whole group.
    const std::vector<SAirRangeGroup> groups =
        GroupAirRanges({{1000, 300, 1000, false}, {1050, 200, 1000, true}, {2000, 100, 0, false}});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].m_Units, 2);
    EXPECT_TRUE(groups[0].m_Selected);
    EXPECT_EQ(GetAreaCircleColour(groups[0], true), CColor(0.25f, 0.25f, 0.25f, 1.0f));
    // Units are selected, but none of this group's: faint. Types without a
    // maximum strength give a full bright circle rather than a division by 0.
    EXPECT_EQ(GetAreaCircleColour(groups[1], true), CColor(1.0f, 1.0f, 1.0f, 0.3f));
    // With nothing selected anywhere, an unselected group keeps its full alpha.
    EXPECT_EQ(GetAreaCircleColour(groups[1], false).m_A, 1.0f);
}

TEST(MapModeRules, EscortedStretchOfARoute)
{
    const std::vector<int> route = {5, 6, 7, 8, 9};
    EXPECT_EQ(GetEscortedStretch(route, 6, 8), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(GetEscortedStretch(route, 7, 42), (std::vector<int>{7, 8, 9})) << "an end off the route runs to its end";
    EXPECT_EQ(GetEscortedStretch(route, 42, 8), std::vector<int>()) << "a start off the route colours nothing";
    // The end counts only from the start onwards: 6 comes before 8, so it is treated like an end
    // off the route.
    EXPECT_EQ(GetEscortedStretch(route, 8, 6), (std::vector<int>{8, 9}));
}

TEST(MapModeRules, StrengthShadeIsCappedAt500)
{
    // The shade is 0.5 plus a thousandth of the strength: 1 gives 0.501 and 250 gives 0.75.
    // Uncapped, 600 would give 1.1.
    EXPECT_FLOAT_EQ(GetStrengthShade(1.0), 0.501f);
    EXPECT_FLOAT_EQ(GetStrengthShade(250.0), 0.75f);
    EXPECT_FLOAT_EQ(GetStrengthShade(500.0), 1.0f);
    EXPECT_FLOAT_EQ(GetStrengthShade(600.0), GetStrengthShade(500.0));
}
