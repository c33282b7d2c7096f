#include "institutions/spy_presence.h"
#include "support/fixed_raw.h"

#include <gtest/gtest.h>

TEST(SpyPresence, SharesFollowThePriorities)
{
    const struct { int priorities[SPYMISSION_MAX]; int shares[SPYMISSION_MAX]; } cases[] = {
        {{1, 1, 2}, {250, 250, 500}},
        {{1, 1, 1}, {333, 333, 333}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 4}, {0, 0, 0, 0, 0, 0, 0, 0, 1000}},
        {{}, {}},
    };
    for (const auto& c : cases)
    {
        CSpyPresence presence;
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
    EXPECT_EQ(presence.GetMissionShare(SPYMISSION_COUNTER_ESPIONAGE), Fixed(0));
}

TEST(SpyPresence, LevelIsClampedAndResetKeepsTheTags)
{
    const CCountryTag target("TGT", 2);
    const CCountryTag owner("OWN", 5);
    CSpyPresence presence(target, owner);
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
    EXPECT_EQ(presence.GetTarget(), target);
    EXPECT_EQ(presence.GetOwner(), owner);
}
