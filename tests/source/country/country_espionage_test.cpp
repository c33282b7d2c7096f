// The daily espionage pass: which presences work, the party boost, the
// covert points' cap and the hunt for foreign spies at home.

#include "country/country.h"

#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/spy_presence.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "messagehandler/message_type_names.h"
#include "maths/mersenne_twister.h"
#include "rules/defines.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/fixed_raw.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

// Makes the espionage pass repeatable. Each test starts from the same random state and may change
// country defines freely, because the whole group is saved first and written back afterwards.
class CountryEspionageTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        const std::span<std::int32_t> defines = CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY);
        m_SavedDefines.assign(defines.begin(), defines.end());
        // The same seed and a count of zero before each test make the draws, and so the results
        // that hang on chance, the same from run to run.
        SetRandomSeed(1234);
        SetRandomCount(0);
        RestoreRandom();
    }
    void TearDown() override
    {
        // Restores the whole group at once, so a test need not remember which defines it changed.
        std::copy(m_SavedDefines.begin(), m_SavedDefines.end(),
                  CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY).begin());
        CDiplomacyTest::TearDown();
    }
    // The value is raw, in thousandths: 1000 stands for 1.000.
    static void SetCountryDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    // Owner and target may be the same country; that presence is the one the tests use for spies
    // at home. The result is a reference, so changes made through it reach the country.
    static CSpyPresence& Spies(const char* owner, const char* target)
    {
        return *Country(owner).GetSpyPresence(Tag(target).GetIndex());
    }
    // Spies of the owner in the target at the level, on one mission only.
    static CSpyPresence& Place(const char* owner, const char* target, int level, int mission)
    {
        // The level is raw too: 2000 is two spies, 400 is less than one.
        CSpyPresence& spies = Spies(owner, target);
        spies.SetLevel(Fixed(level));
        // Starts with all priorities at zero. Passing SPYMISSION_MAX as the mission leaves them
        // so, which gives spies without any mission, and the bound check keeps that value from
        // indexing past the array.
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
    // Compared as a difference, so draws made earlier do not matter. ENG has three spies in GER,
    // and with nobody hunting at home they must neither cost a draw nor be lost.
    const int draws = GetRandomCount();
    Country("GER").UpdateEspionage();
    EXPECT_EQ(GetRandomCount(), draws);
    EXPECT_EQ(Spies("ENG", "GER").GetLevel(), Fixed(3000));
}

TEST_F(CountryEspionageTest, HomeHuntWithoutSpiesCatchesOnlyAFriendOnHostileWork)
{
    SetCountryDefine(ECountryDefine::SPY_DETECTION_CHANCE, 1000);
    SetCountryDefine(ECountryDefine::NO_MISSION_SPY_DETECTION_MULTIPLIER, 1000);
    // No spies at home, only the mission: the hunt is expected to run on the priority alone.
    Place("GER", "GER", 0, SPYMISSION_COUNTER_ESPIONAGE);
    Country("GER").JoinFaction(&Faction("allies"), false, false);
    Country("ENG").JoinFaction(&Faction("allies"), false, false);
    Country("FRA").JoinFaction(&Faction("allies"), false, false);
    Place("ENG", "GER", 2000, SPYMISSION_TECH);               // friend, hostile
    Place("FRA", "GER", 2000, SPYMISSION_BOOST_RULING_PARTY); // friend, harmless
    Place("SOV", "GER", 2000, SPYMISSION_TECH);               // no friend: t is 0
    Place("ITA", "GER", 999, SPYMISSION_TECH);                // less than one spy
    // A catch depends on chance, so many days are run to give it time to happen; one catch is
    // enough for the check below.
    for (int day = 0; day < 200; ++day)
        Country("GER").UpdateEspionage();
    EXPECT_LT(Spies("ENG", "GER").GetLevel(), Fixed(2000));
    EXPECT_EQ(Spies("FRA", "GER").GetLevel(), Fixed(2000));
    EXPECT_EQ(Spies("SOV", "GER").GetLevel(), Fixed(2000));
    EXPECT_EQ(Spies("ITA", "GER").GetLevel(), Fixed(999));
    // Each catch removes one whole spy, 1000 raw. If ENG is left with 1000, one was caught; if it
    // is left with 0, two were. The other three presences are unchanged and add nothing.
    EXPECT_EQ(Country("GER").GetSpiesCaught(), (2000 - Spies("ENG", "GER").GetLevel().GetRaw()) / 1000);
}

TEST_F(CountryEspionageTest, RulingPartyBoostNeverMakesOrganisationNegative)
{
    CIdeology& liberal = *CIdeologyDataBase::GetInstance().FindByName("liberal");
    Country("ENG").SetRulingIdeology(liberal);
    Country("ENG").AccessIdeologyOrganization().SetValue(liberal, Fixed(500), 0);
    // A negative boost, so that helping the ruling party lowers its organisation. With 0.4 spies
    // one day is worth 0.4 × -1.000 = -0.400.
    SetCountryDefine(ECountryDefine::SPY_PARTY_ORGANIZATION_BOOST, -1000);
    Place("GER", "GER", 0, SPYMISSION_MAX);
    Place("GER", "ENG", 400, SPYMISSION_BOOST_RULING_PARTY);
    Country("GER").UpdateEspionage(); // 0.500 - 0.400
    EXPECT_EQ(Country("ENG").GetIdeologyOrganization().GetValue(liberal), Fixed(100));
    Country("GER").UpdateEspionage(); // would be -0.300
    // The second step is dropped as a whole: the value stays at 0.100 and is not cut down to zero.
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
    // Starts above the cap, which the pass must pull back to 1.000, not merely stop adding to.
    spies.SetCovertPoints(Fixed(5000));
    Country("GER").UpdateEspionage();
    EXPECT_EQ(spies.GetCovertPoints(), Fixed(1000));
    spies.SetCovertPoints(Fixed(0));
    // Half the spies give half the gain, 3 × 5 / 30 = 0.500. This stays below the cap and so shows
    // the plain sum.
    spies.SetLevel(Fixed(5000));
    Country("GER").UpdateEspionage();
    EXPECT_EQ(spies.GetCovertPoints(), Fixed(500));
}

namespace
{
// Theft with every chance made certain: one spy on the technology mission,
// so that which technology is taken, and what the players hear, are all
// that is left to see.
class TechnologyTheftTest : public CountryEspionageTest
{
protected:
    // Each entry has a part: t_rifles can be taken repeatedly, t_secret may not be stolen, t_level
    // is held equally by both sides, and t_radar, without a max_level, is the one reported with
    // the ONCE message.
    static constexpr const char* TECHNOLOGIES =
        "t_rifles = { id = 1 max_level = 5 additional_offset = 1 }\n"
        "t_secret = { id = 2 max_level = 5 additional_offset = 1 stealable = no }\n"
        "t_level = { id = 3 max_level = 5 additional_offset = 1 }\n"
        "t_radar = { id = 4 }\n";

    void SetUp() override
    {
        // Has to come first: it saves the defines before they are changed below, and the levels
        // can be set only once the technologies are loaded.
        CountryEspionageTest::SetUp();
        SetCountryDefine(ECountryDefine::TECH_ESPIONAGE_BASE_CHANCE, 100000);
        SetCountryDefine(ECountryDefine::TECH_ESPIONAGE_TECH_PICK_FACTOR, 100000);
        // Neither side has spies or a mission at home, so no hunt adds draws or removes the thief.
        Place("GER", "GER", 0, SPYMISSION_MAX);
        Place("ENG", "ENG", 0, SPYMISSION_MAX);
        Place("GER", "ENG", 1000, SPYMISSION_TECH);
        // ENG leads in t_rifles by 3 to 1 and in t_secret by 4 to 0, and the other two are level.
        // As t_secret is not stealable, t_rifles is the only thing to take.
        SetLevels("ENG", 3, 4, 2, 0);
        SetLevels("GER", 1, 0, 2, 0);
    }
    void TearDown() override
    {
        CountryEspionageTest::TearDown();
        // Cleared after the base teardown, because research queues hold pointers to these
        // technologies.
        GetTechnologies().Clear();
    }
    void LoadDefinitions() override
    {
        GetTechnologies().LoadStructure(Reader("folders = { land_folder }\n"
                                               "practical = { infantry_practical }\n"
                                               "theoretical = { physics_theory }\n"));
        std::vector<std::unique_ptr<CReader>> files;
        files.push_back(Reader(TECHNOLOGIES));
        GetTechnologies().LoadTechnologies(std::move(files));
    }
    std::vector<SLocalisationRow> GetTexts() const override
    {
        // These rows replace the base fixture's texts instead of adding to them. "none" is the
        // text expected later as the effect of a theft.
        return {{"t_rifles", "Rifles"}, {"t_radar", "Radar"}, {"none", "Nothing"}};
    }
    static const CTechnology& Tech(const char* key) { return *GetTechnologies().GetTechnology(key); }
    static int Level(const char* country, const char* key)
    {
        return Country(country).GetTechnologyStatus().GetLevel(Tech(key));
    }
    static void SetLevels(const char* country, int rifles, int secret, int level, int radar)
    {
        CTechnologyStatus& status = Country(country).GetTechnologyStatus();
        status.SetLevel(Tech("t_rifles"), rifles, false);
        status.SetLevel(Tech("t_secret"), secret, false);
        status.SetLevel(Tech("t_level"), level, false);
        status.SetLevel(Tech("t_radar"), radar, false);
    }
};
} // namespace

TEST_F(TechnologyTheftTest, TwoLevelsBehindGivesBothAndClearsProgressAndQueue)
{
    CCountry& thief = Country("GER");
    // Half a level of the thief's own progress, which has to be gone once the theft has raised the
    // level.
    thief.GetTechnologyStatus().SetProgress(Tech("t_rifles"), CFixedPoint64::FromRaw(CTechnologyStatus::ONE_LEVEL / 2));
    thief.AddToResearchQueue(Tech("t_level"));
    thief.AddToResearchQueue(Tech("t_rifles"));
    thief.UpdateEspionage();
    // One theft closes the whole gap, from 1 to 3, not just one level.
    EXPECT_EQ(Level("GER", "t_rifles"), 3);
    EXPECT_EQ(thief.GetTechnologyStatus().GetProgress(Tech("t_rifles")).GetRaw(), 0);
    // The stolen technology leaves the queue although it stood second; the unrelated entry ahead
    // of it stays.
    ASSERT_EQ(thief.GetResearchQueue().size(), 1u);
    EXPECT_EQ(thief.GetResearchQueue()[0].m_Technology, &Tech("t_level"));
    // Not stealable although behind, and already level: never taken.
    for (int day = 0; day < 20; ++day)
        thief.UpdateEspionage();
    EXPECT_EQ(Level("GER", "t_secret"), 0);
    EXPECT_EQ(Level("GER", "t_level"), 2);
    EXPECT_EQ(Level("GER", "t_rifles"), 3);
}

TEST_F(TechnologyTheftTest, NothingToTakeStopsAfterThePickDraws)
{
    // Brings the thief level in t_rifles, so the only gap left is t_secret, which cannot be
    // stolen.
    SetLevels("GER", 3, 0, 2, 0);
    const int draws = GetRandomCount();
    Country("GER").UpdateEspionage();
    // The chance and the pick draw; the pick is 0, so no third draw.
    EXPECT_EQ(GetRandomCount(), draws + 2);
    EXPECT_EQ(Level("GER", "t_secret"), 0);
}

TEST_F(TechnologyTheftTest, TheVictimHearsByItsHomeCounterEspionage)
{
    struct SCase
    {
        // Raw level of the victim's spies at home. More than two are needed to notice the theft
        // and more than five to name the thief; the cases sit exactly on each limit and one
        // thousandth above it.
        int m_HomeSpies;
        const char* m_Type; // nullptr: nothing shown
        const char* m_Responsible;
    };
    const std::vector<SCase> cases = {
        {2000, nullptr, nullptr},
        {2001, MESSAGE_TECH_STOLEN_BY_UNKNOWN, nullptr},
        {5000, MESSAGE_TECH_STOLEN_BY_UNKNOWN, nullptr},
        {5001, MESSAGE_TECH_STOLEN, "GER"},
    };
    // The messages are those of the local country, so the victim is made local here and the thief
    // in the next test.
    State().SetLocalTag(Tag("ENG"));
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_HomeSpies);
        // The theft of the previous case brought t_rifles to 3; without going back to 1 there
        // would be nothing left to steal.
        SetLevels("GER", 1, 0, 2, 0);
        Place("ENG", "ENG", test.m_HomeSpies, SPYMISSION_COUNTER_ESPIONAGE);
        m_Shell.m_Logged.clear();
        Country("GER").UpdateEspionage();
        // Makes sure that the theft took place, so that an empty log means an unnoticed theft and
        // not a failed one.
        ASSERT_EQ(Level("GER", "t_rifles"), 3);
        if (test.m_Type == nullptr)
        {
            EXPECT_TRUE(m_Shell.m_Logged.empty());
            continue;
        }
        ASSERT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{test.m_Type});
        const CMessage& message = *m_Shell.m_Logged[0];
        // The level reported is the one the thief has reached, not the number of levels gained.
        EXPECT_EQ(message.GetTextValue("LEVEL"), "3");
        EXPECT_EQ(message.GetTextValue("TYPE"), "Rifles");
        EXPECT_EQ(message.GetTextValue("RESPONSIBLE"),
                  test.m_Responsible == nullptr ? std::string() : Country(test.m_Responsible).GetName());
    }
}

TEST_F(TechnologyTheftTest, TheThiefHearsOnceOrRepeatWithTheEffect)
{
    State().SetLocalTag(Tag("GER"));
    Country("GER").UpdateEspionage();
    ASSERT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{MESSAGE_WE_STEAL_TECH_REPEAT});
    EXPECT_EQ(m_Shell.m_Logged[0]->GetTextValue("LEVEL"), "3");
    EXPECT_EQ(m_Shell.m_Logged[0]->GetTextValue("EFFECT"), "Nothing");

    m_Shell.m_Logged.clear();
    // GER already has t_rifles at 3 from the first theft, so raising t_radar to 1 for ENG makes it
    // the only possible prize.
    SetLevels("ENG", 3, 4, 2, 1);
    Country("GER").UpdateEspionage();
    ASSERT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{MESSAGE_WE_STEAL_TECH_ONCE});
    EXPECT_EQ(m_Shell.m_Logged[0]->GetTextValue("TYPE"), "Radar");
    EXPECT_EQ(Level("GER", "t_radar"), 1);
}
