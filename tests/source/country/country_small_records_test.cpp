// The small records of a country: the decisions it took, in the order taken
// and each once; the day it last gave in to the rebels; the minister pool in
// the state hash; and the major-power test.

#include "country/country.h"

#include "maths/state_hash.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "vfs/stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;
using CountrySmallRecordsTest = CDiplomacyTest;

std::uint64_t HashOf(const CCountry& country)
{
    CStateHash hash;
    country.Hash(hash);
    return hash.Get();
}
} // namespace

TEST_F(CountrySmallRecordsTest, DecisionsKeepTheOrderTakenAndEachNameOnce)
{
    CCountry& germany = Country("GER");
    const std::uint64_t none = HashOf(germany);
    for (const char* name : {"zeta", "alpha", "zeta", "mid"})
        germany.AddDecision(name);
    EXPECT_EQ(germany.GetDecisions(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_NE(HashOf(germany), none);
    germany.RemoveDecision("absent");
    germany.RemoveDecision("zeta");
    EXPECT_EQ(germany.GetDecisions(), (std::vector<std::string>{"alpha", "mid"}));
    EXPECT_FALSE(germany.HasDecision("zeta"));
    germany.AddDecision("zeta");
    EXPECT_EQ(germany.GetDecisions(), (std::vector<std::string>{"alpha", "mid", "zeta"}));

    // The order survives both saved forms.
    germany.StampRebelAcceptance();
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        CCountry loaded("GER", germany.GetTag().GetIndex());
        Read(loaded, Write(germany, mode), mode);
        EXPECT_EQ(loaded.GetDecisions(), germany.GetDecisions()) << mode;
        EXPECT_EQ(loaded.GetLastRebelAcceptance(), COrvDate("1936.1.1.0")) << mode;
    }
}

TEST_F(CountrySmallRecordsTest, RebelAcceptanceIsStampedWithTodayAndHashed)
{
    CCountry& germany = Country("GER");
    const std::uint64_t before = HashOf(germany);
    State().SetDate(COrvDate("1937.5.3.6"));
    germany.StampRebelAcceptance();
    EXPECT_EQ(germany.GetLastRebelAcceptance(), COrvDate("1937.5.3.6"));
    EXPECT_NE(HashOf(germany), before);
}

// Base IC above 100 makes a major without the flag; 100 does not.
TEST_F(CountrySmallRecordsTest, MajorByTheFlagOrByMoreThanAHundredBaseIC)
{
    CCountry& germany = Country("GER");
    struct SCase
    {
        const char* m_Major;
        int m_BaseIC;
        bool m_Expected;
    };
    for (const SCase& c : {SCase{"no", 100, false}, SCase{"no", 101, true}, SCase{"yes", 0, true}})
    {
        germany.Read(*Reader(std::string("major = ") + c.m_Major));
        germany.SetMaxIC(c.m_BaseIC);
        EXPECT_EQ(germany.IsMajor(), c.m_Expected) << c.m_Major << " " << c.m_BaseIC;
    }
}
