/*
 * Checks the record one country keeps of its spies in another: how the priorities of the nine
 * missions become shares, how the level is bounded, what a reset clears, and which missions are
 * allowed at home and abroad. The shares and the primary mission both follow from the stored
 * priorities, so tests set those first and read afterwards. SPYMISSION_MAX doubles as the number
 * of missions and as the value for no mission. Numbers outside the nine are accepted by each
 * function tried here and give a neutral answer.
 */
#include "institutions/spy_presence.h"
#include "support/fixed_raw.h"

#include <gtest/gtest.h>

TEST(SpyPresence, SharesFollowThePriorities)
{
    // Each share is the priority divided by the sum of all nine, cut to thousandths. Three equal
    // priorities give 333 each, so shares may add up to 999, and nine zeros give zeros and no
    // division by zero. Missions left out of a row have priority 0.
    const struct { int priorities[SPYMISSION_MAX]; int shares[SPYMISSION_MAX]; } cases[] = {
        {{1, 1, 2}, {250, 250, 500}},
        {{1, 1, 1}, {333, 333, 333}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 4}, {0, 0, 0, 0, 0, 0, 0, 0, 1000}},
        {{}, {}},
    };
    for (const auto& c : cases)
    {
        CSpyPresence presence;
        // All priorities are set before the first share is read, as each one changes the sum that
        // the other shares are divided by.
        for (int mission = 0; mission < SPYMISSION_MAX; ++mission)
            presence.SetMissionPriority(c.priorities[mission], mission);
        for (int mission = 0; mission < SPYMISSION_MAX; ++mission)
            EXPECT_EQ(presence.GetMissionShare(mission), Fixed(c.shares[mission])) << mission;
    }

    // Missions outside the nine are neither stored nor read.
    CSpyPresence presence;
    presence.SetMissionPriority(3, SPYMISSION_MAX);
    presence.SetMissionPriority(3, -1);
    EXPECT_EQ(presence.GetMissionPriority(SPYMISSION_MAX), 0);
    EXPECT_EQ(presence.GetMissionShare(-1), Fixed(0));
    // A stray priority stored in a neighbouring slot, or added to the sum, would show up here or
    // in the reads above.
    EXPECT_EQ(presence.GetMissionShare(SPYMISSION_COUNTER_ESPIONAGE), Fixed(0));
}

TEST(SpyPresence, LevelIsClampedAndResetKeepsTheTags)
{
    const CCountryTag target("TGT", 2);
    const CCountryTag owner("OWN", 5);
    CSpyPresence presence(target, owner);
    // Levels stop at 0 and 10.000. The last row leaves 10.000 stored, so the Reset below has a
    // level to clear.
    const struct { int raw; int stored; } cases[] = {{12000, 10000}, {-1000, 0}, {2500, 2500}, {10000, 10000}};
    for (const auto& c : cases)
    {
        presence.SetLevel(Fixed(c.raw));
        EXPECT_EQ(presence.GetLevel(), Fixed(c.stored)) << c.raw;
    }

    presence.SetPriority(3);
    presence.SetMissionPriority(2, SPYMISSION_TECH);
    presence.SetLastMissionChangeDate(COrvDate("1936.1.1.0"));
    presence.SetCovertPoints(Fixed(4000));
    presence.Reset();
    EXPECT_EQ(presence.GetLevel(), Fixed(0));
    EXPECT_EQ(presence.GetPriority(), 0);
    EXPECT_EQ(presence.GetMissionPriority(SPYMISSION_TECH), 0);
    EXPECT_EQ(presence.GetMissionShare(SPYMISSION_TECH), Fixed(0));
    EXPECT_EQ(presence.GetLastMissionChangeDate(), DEFAULT_DATE);
    EXPECT_EQ(presence.GetCovertPoints(), Fixed(0));
    // The two tags say whose presence this is and where, so they survive while all the working
    // values go back to their defaults.
    EXPECT_EQ(presence.GetTarget(), target);
    EXPECT_EQ(presence.GetOwner(), owner);
}

TEST(SpyPresence, PrimaryMissionIsTheHighestPriorityLowestMissionFirst)
{
    CSpyPresence presence;
    // Without a priority above 0 there is no primary mission.
    EXPECT_EQ(presence.GetPrimaryMission(), SPYMISSION_MAX);
    presence.SetMissionPriority(2, SPYMISSION_INCREASE_THREAT);
    presence.SetMissionPriority(2, SPYMISSION_BOOST_OUR_PARTY);
    presence.SetMissionPriority(1, SPYMISSION_COUNTER_ESPIONAGE);
    // Both missions have priority 2 and the lower mission number wins, although it was set second.
    // The order of the calls doesn't matter.
    EXPECT_EQ(presence.GetPrimaryMission(), SPYMISSION_BOOST_OUR_PARTY);
    presence.SetMissionPriority(-3, SPYMISSION_BOOST_OUR_PARTY);
    presence.SetMissionPriority(0, SPYMISSION_INCREASE_THREAT);
    // Neither a negative priority nor 0 can win, which leaves the mission with priority 1.
    EXPECT_EQ(presence.GetPrimaryMission(), SPYMISSION_COUNTER_ESPIONAGE);
}

TEST(SpyPresence, MissionsAllowedAtHomeAndAbroad)
{
    const CCountryTag a("AAA", 1);
    const CCountryTag b("BBB", 2);
    // In each row the hostile missions are exactly those not allowed at home. Raising national
    // unity is the one mission barred abroad. Numbers that are no mission pass both ways and are
    // not hostile.
    const struct { int mission; bool home; bool abroad; bool hostile; } cases[] = {
        {SPYMISSION_COUNTER_ESPIONAGE, true, true, false},    {SPYMISSION_MILITARY, false, true, true},
        {SPYMISSION_TECH, false, true, true},                 {SPYMISSION_BOOST_RULING_PARTY, true, true, false},
        {SPYMISSION_BOOST_OUR_PARTY, false, true, true},      {SPYMISSION_LOWER_NATIONAL_UNITY, false, true, true},
        {SPYMISSION_INCREASE_THREAT, false, true, true},      {SPYMISSION_RAISE_NATIONAL_UNITY, true, false, false},
        {SPYMISSION_COVERT_OPS, false, true, true},           {SPYMISSION_MAX, true, true, false},
        {-1, true, true, false},
    };
    for (const auto& c : cases)
    {
        // At home means that both tags are the same country.
        EXPECT_EQ(MissionAllowed(c.mission, a, a), c.home) << c.mission;
        EXPECT_EQ(MissionAllowed(c.mission, a, b), c.abroad) << c.mission;
        EXPECT_EQ(IsHostileMission(c.mission), c.hostile) << c.mission;
    }
}

TEST(SpyPresence, MissionTextKeys)
{
    EXPECT_EQ(CSpyPresence::GetMissionTitleKey(SPYMISSION_TECH), "SPYMISSION_TECH_TITLE");
    EXPECT_EQ(CSpyPresence::GetMissionDescriptionKey(SPYMISSION_COVERT_OPS), "SPYMISSION_COVERT_OPS_DESC");
    // A number outside the nine gives the NONE keys, so a text can be looked up without checking
    // the mission first.
    EXPECT_EQ(CSpyPresence::GetMissionTitleKey(SPYMISSION_MAX), "SPYMISSION_NONE_TITLE");
    EXPECT_EQ(CSpyPresence::GetMissionDescriptionKey(-4), "SPYMISSION_NONE_DESC");
}
