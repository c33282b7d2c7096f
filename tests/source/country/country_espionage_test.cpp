// The daily espionage pass: which presences work, the party boost, the
// covert points' cap and the hunt for foreign spies at home.

#include "country/country.h"

#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/spy_presence.h"
#include "maths/mersenne_twister.h"
#include "rules/defines.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/fixed_raw.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace
{
using namespace diplomacy_test;

class CountryEspionageTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        const std::span<std::int32_t> defines = CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY);
        m_SavedDefines.assign(defines.begin(), defines.end());
        SetRandomSeed(1234);
        SetRandomCount(0);
        RestoreRandom();
    }
    void TearDown() override
    {
        std::copy(m_SavedDefines.begin(), m_SavedDefines.end(),
                  CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY).begin());
        CDiplomacyTest::TearDown();
    }
    static void SetCountryDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    static CSpyPresence& Spies(const char* owner, const char* target)
    {
        return *Country(owner).GetSpyPresence(Tag(target).GetIndex());
    }
    // Spies of the owner in the target at the level, on one mission only.
    static CSpyPresence& Place(const char* owner, const char* target, int level, int mission)
    {
        CSpyPresence& spies = Spies(owner, target);
        spies.SetLevel(Fixed(level));
        std::array<int, SPYMISSION_MAX> priorities{};
        if (mission < SPYMISSION_MAX)
            priorities[static_cast<std::size_t>(mission)] = 1;
        spies.SetMissionPriorities(priorities);
        return spies;
    }

private:
    std::vector<std::int32_t> m_SavedDefines;
};
} // namespace

TEST_F(CountryEspionageTest, NoSpiesAbroadAndNoHomeHuntDrawNothing)
{
    Place("GER", "GER", 0, SPYMISSION_MAX);
    Place("ENG", "GER", 3000, SPYMISSION_MAX);
    const int draws = GetRandomCount();
    Country("GER").UpdateEspionage();
    EXPECT_EQ(GetRandomCount(), draws);
    EXPECT_EQ(Spies("ENG", "GER").GetLevel(), Fixed(3000));
}

TEST_F(CountryEspionageTest, HomeHuntWithoutSpiesCatchesOnlyAFriendOnHostileWork)
{
    SetCountryDefine(ECountryDefine::SPY_DETECTION_CHANCE, 1000);
    SetCountryDefine(ECountryDefine::NO_MISSION_SPY_DETECTION_MULTIPLIER, 1000);
    Place("GER", "GER", 0, SPYMISSION_COUNTER_ESPIONAGE);
    Country("GER").JoinFaction(&Faction("allies"), false, false);
    Country("ENG").JoinFaction(&Faction("allies"), false, false);
    Country("FRA").JoinFaction(&Faction("allies"), false, false);
    Place("ENG", "GER", 2000, SPYMISSION_TECH);               // friend, hostile
    Place("FRA", "GER", 2000, SPYMISSION_BOOST_RULING_PARTY); // friend, harmless
    Place("SOV", "GER", 2000, SPYMISSION_TECH);               // no friend: t is 0
    Place("ITA", "GER", 999, SPYMISSION_TECH);                // less than one spy
    for (int day = 0; day < 200; ++day)
        Country("GER").UpdateEspionage();
    EXPECT_LT(Spies("ENG", "GER").GetLevel(), Fixed(2000));
    EXPECT_EQ(Spies("FRA", "GER").GetLevel(), Fixed(2000));
    EXPECT_EQ(Spies("SOV", "GER").GetLevel(), Fixed(2000));
    EXPECT_EQ(Spies("ITA", "GER").GetLevel(), Fixed(999));
    EXPECT_EQ(Country("GER").GetSpiesCaught(), (2000 - Spies("ENG", "GER").GetLevel().GetRaw()) / 1000);
}

TEST_F(CountryEspionageTest, RulingPartyBoostNeverMakesOrganisationNegative)
{
    CIdeology& liberal = *CIdeologyDataBase::GetInstance().FindByName("liberal");
    Country("ENG").SetRulingIdeology(liberal);
    Country("ENG").AccessIdeologyOrganization().SetValue(liberal, Fixed(500), 0);
    SetCountryDefine(ECountryDefine::SPY_PARTY_ORGANIZATION_BOOST, -1000);
    Place("GER", "GER", 0, SPYMISSION_MAX);
    Place("GER", "ENG", 400, SPYMISSION_BOOST_RULING_PARTY);
    Country("GER").UpdateEspionage(); // 0.500 - 0.400
    EXPECT_EQ(Country("ENG").GetIdeologyOrganization().GetValue(liberal), Fixed(100));
    Country("GER").UpdateEspionage(); // would be -0.300
    EXPECT_EQ(Country("ENG").GetIdeologyOrganization().GetValue(liberal), Fixed(100));
}

TEST_F(CountryEspionageTest, CovertPointsAreCappedAlsoWhenAlreadyAbove)
{
    SetCountryDefine(ECountryDefine::SPY_COVERT_OPS_GAIN, 3000);
    SetCountryDefine(ECountryDefine::SPY_COVERT_OPS_MAX, 1000);
    Place("GER", "GER", 0, SPYMISSION_MAX);
    CSpyPresence& spies = Place("GER", "ENG", 10000, SPYMISSION_COVERT_OPS);
    Country("GER").UpdateEspionage(); // 3 × 10 × 1 / 30 = 1.000, at the cap
    EXPECT_EQ(spies.GetCovertPoints(), Fixed(1000));
    spies.SetCovertPoints(Fixed(5000));
    Country("GER").UpdateEspionage();
    EXPECT_EQ(spies.GetCovertPoints(), Fixed(1000));
    spies.SetCovertPoints(Fixed(0));
    spies.SetLevel(Fixed(5000));
    Country("GER").UpdateEspionage();
    EXPECT_EQ(spies.GetCovertPoints(), Fixed(500));
}
