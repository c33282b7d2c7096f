// The officers, diplomacy and espionage settings: what a day's leadership
// buys, and how the espionage setting places whole spies by priority.

#include "country/distribute_leadership.h"

#include "country/country.h"
#include "diplomacy/relation.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/fixed_raw.h"

#include <array>
#include <vector>

namespace
{
using namespace diplomacy_test;

class DistributeLeadershipTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        SetEconomyDefine(EEconomyDefine::LEADERSHIP_TO_OFFICERS, 1000);
        SetEconomyDefine(EEconomyDefine::LEADERSHIP_TO_DIPLOMACY, 500);
        SetEconomyDefine(EEconomyDefine::LEADERSHIP_TO_SPIES, 0);
        SetMaxSpies(10000);
        for (int slider = 0; slider < LEADERSHIP_SLIDER_COUNT; ++slider)
            Germany().GetLeadershipSlider(slider).SetShare(CFixedPoint64::FromRaw(CFixedPoint64::ONE));
        // The home presence starts at priority 1; the cases below serve only
        // the countries they name.
        Presence("GER").SetPriority(0);
    }

    static void SetEconomyDefine(EEconomyDefine key, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(key)] = raw;
    }
    static void SetMaxSpies(int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(
            ECountryDefine::MAX_NUMBER_OF_SPIES)] = raw;
    }
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"SLIDER_NEED", "Need: "},
                {"DCG_OFFICERS", "officers $VAL$"},
                {"DCG_DIPLOMACY", "influence $VAL$ upkeep $UPKEEP$"},
                {"DCG_ESPIONAGE", "spies $VAL$"}};
    }
    static CCountry& Germany() { return Country("GER"); }
    static CDistributeEspionage& Espionage() { return Germany().GetEspionageSetting(); }
    static CSpyPresence& Presence(const char* target) { return *Germany().GetSpyPresence(Tag(target).GetIndex()); }
    static void ApplyLeadership(int slider, int wholeLeadership)
    {
        Germany().GetLeadershipSlider(slider).ApplyDaily(distribution::FromWhole(wholeLeadership), false);
    }
    // A day of the espionage setting that recruits nothing.
    static void PlaceSpies() { ApplyLeadership(LEADERSHIP_SLIDER_ESPIONAGE, 0); }
    static int Spies(const char* target) { return Presence(target).GetLevel().GetRaw(); }
};
} // namespace

// The recruitment modifier scales the officers; a negative one shrinks the
// pool, never below 0.
TEST_F(DistributeLeadershipTest, OfficersFollowTheRecruitmentModifierAndNeverGoNegative)
{
    Germany().SetOfficers(Fixed(1000));
    ApplyLeadership(LEADERSHIP_SLIDER_NCO, 4);
    EXPECT_EQ(Germany().GetOfficers(), Fixed(5000));

    Germany().GetCumulativeModifier().SetValue(MODIFIER_OFFICER_RECRUITMENT, Fixed(500));
    ApplyLeadership(LEADERSHIP_SLIDER_NCO, 4);
    EXPECT_EQ(Germany().GetOfficers(), Fixed(11000));

    Germany().GetCumulativeModifier().SetValue(MODIFIER_OFFICER_RECRUITMENT, Fixed(-3000));
    ApplyLeadership(LEADERSHIP_SLIDER_NCO, 4);
    EXPECT_EQ(Germany().GetOfficers(), Fixed(3000));
    ApplyLeadership(LEADERSHIP_SLIDER_NCO, 4);
    EXPECT_EQ(Germany().GetOfficers(), Fixed(0));
    // The start of play buys nothing.
    Germany().GetCumulativeModifier().SetValue(MODIFIER_OFFICER_RECRUITMENT, Fixed(0));
    Germany().GetLeadershipSlider(LEADERSHIP_SLIDER_NCO).ApplyDaily(distribution::FromWhole(4), true);
    EXPECT_EQ(Germany().GetOfficers(), Fixed(0));
}

TEST_F(DistributeLeadershipTest, DiplomacyTurnsLeadershipIntoInfluence)
{
    Germany().ChangeDiplomaticInfluence(Fixed(-1000000));
    ApplyLeadership(LEADERSHIP_SLIDER_DIPLOMACY, 3);
    EXPECT_EQ(Germany().GetDiplomaticInfluence(), Fixed(1500));
    SetEconomyDefine(EEconomyDefine::LEADERSHIP_TO_DIPLOMACY, 0);
    ApplyLeadership(LEADERSHIP_SLIDER_DIPLOMACY, 3);
    EXPECT_EQ(Germany().GetDiplomaticInfluence(), Fixed(1500));
}

TEST_F(DistributeLeadershipTest, EspionageRecruitsIntoThePool)
{
    SetEconomyDefine(EEconomyDefine::LEADERSHIP_TO_SPIES, 250);
    Germany().SetSpies(Fixed(100));
    ApplyLeadership(LEADERSHIP_SLIDER_ESPIONAGE, 2);
    // Nobody has a priority: the half spy stays in the pool.
    EXPECT_EQ(Germany().GetSpies(), Fixed(600));
}

TEST_F(DistributeLeadershipTest, LessThanAWholeSpyPlacesNothing)
{
    Presence("ENG").SetPriority(3);
    Germany().SetSpies(Fixed(999));
    PlaceSpies();
    EXPECT_EQ(Spies("ENG"), 0);
    EXPECT_EQ(Germany().GetSpies(), Fixed(999));
    EXPECT_TRUE(Espionage().HasInitialCursors());
}

// Two spies for three countries of priority 3: one each for the first two,
// and the next day the third is served first.
TEST_F(DistributeLeadershipTest, CursorRotatesThroughThePriorityOverTheDays)
{
    const std::vector<const char*> targets{"ENG", "SOV", "FRA"};
    for (const char* target : targets)
        Presence(target).SetPriority(3);
    Germany().SetSpies(Fixed(2000));
    PlaceSpies();
    EXPECT_EQ(Spies("ENG"), 1000);
    EXPECT_EQ(Spies("SOV"), 1000);
    EXPECT_EQ(Spies("FRA"), 0);
    EXPECT_EQ(Espionage().GetCursors()[3], Tag("SOV").GetIndex() + 1);
    EXPECT_EQ(Germany().GetSpies(), Fixed(0));

    Germany().SetSpies(Fixed(1000));
    PlaceSpies();
    EXPECT_EQ(Spies("FRA"), 1000);
    EXPECT_EQ(Spies("ENG"), 1000);
    // Nothing placed after FRA in the walk: the cursor is where FRA left it
    // unless it ran past the last country.
    EXPECT_EQ(Espionage().GetCursors()[3], Tag("FRA").GetIndex() + 1 >= State().GetCountryCount()
                                               ? 1
                                               : Tag("FRA").GetIndex() + 1);
    // A day with spies but nothing to serve after the cursor starts over.
    Germany().SetSpies(Fixed(1000));
    PlaceSpies();
    PlaceSpies();
    EXPECT_EQ(Spies("ENG") + Spies("SOV") + Spies("FRA"), 4000);
}

// At 70 % of the most spies a record drops a priority; priority 0 is never
// served; the priorities share the pool from 3 down.
TEST_F(DistributeLeadershipTest, SeventyPercentDropsAPriority)
{
    Presence("ENG").SetPriority(1);
    Presence("ENG").SetLevel(Fixed(7000));
    Presence("SOV").SetPriority(2);
    Presence("SOV").SetLevel(Fixed(7000));
    Presence("FRA").SetPriority(1);
    Presence("FRA").SetLevel(Fixed(6999));
    Germany().SetSpies(Fixed(4000));
    PlaceSpies();
    EXPECT_EQ(Spies("ENG"), 7000);
    // SOV is served at priority 1 with FRA: two spies each.
    EXPECT_EQ(Spies("SOV"), 9000);
    EXPECT_EQ(Spies("FRA"), 8999);
    EXPECT_EQ(Germany().GetSpies(), Fixed(0));
}

// Whole spies count against the maximum; a record never holds more than 10,
// even when the define allows more, and spies the record cannot take stay
// in the pool: a full record is not served again.
TEST_F(DistributeLeadershipTest, PlacementStopsAtTheMaximumAndTen)
{
    Presence("ENG").SetPriority(3);
    Presence("ENG").SetLevel(Fixed(7500));
    Germany().SetSpies(Fixed(1500));
    PlaceSpies();
    EXPECT_EQ(Spies("ENG"), 8500);
    EXPECT_EQ(Germany().GetSpies(), Fixed(500));

    SetMaxSpies(15000);
    Presence("ENG").SetLevel(Fixed(9000));
    Germany().SetSpies(Fixed(3000));
    PlaceSpies();
    EXPECT_EQ(Spies("ENG"), 10000);
    EXPECT_EQ(Germany().GetSpies(), Fixed(2000));
    PlaceSpies();
    EXPECT_EQ(Spies("ENG"), 10000);
    EXPECT_EQ(Germany().GetSpies(), Fixed(2000));
}

TEST_F(DistributeLeadershipTest, CountriesWithoutProvincesAreNotServed)
{
    Presence("ENG").SetPriority(3);
    Presence("SOV").SetPriority(3);
    Country("ENG").RemoveOwnedProvince(*Country("ENG").GetOwnedProvinces().begin());
    Germany().SetSpies(Fixed(2000));
    PlaceSpies();
    EXPECT_EQ(Spies("ENG"), 0);
    // ENG still counts: two countries share the pool, one spy each.
    EXPECT_EQ(Spies("SOV"), 1000);
    EXPECT_EQ(Germany().GetSpies(), Fixed(1000));
}

// The home presence is a target like any other, served in index order.
TEST_F(DistributeLeadershipTest, HomePresenceIsServedAtItsPriority)
{
    Presence("GER").SetPriority(1);
    Presence("ITA").SetPriority(1);
    Germany().SetSpies(Fixed(3000));
    PlaceSpies();
    EXPECT_EQ(Spies("GER"), 1000);
    EXPECT_EQ(Spies("ITA"), 1000);
    EXPECT_EQ(Germany().GetSpies(), Fixed(1000));
}

// The texts of the three sliders: what a share buys a day, the influence
// upkeep as the diplomacy need, and its colour.
TEST_F(DistributeLeadershipTest, SliderTextsShowWhatAShareBuys)
{
    SetEconomyDefine(EEconomyDefine::LEADERSHIP_TO_SPIES, 250);
    Germany().GetCumulativeModifier().SetValue(MODIFIER_GLOBAL_LEADERSHIP, Fixed(4000));
    Germany().RecalculateLeadership();
    ASSERT_EQ(Germany().GetTotalLeadership(), Fixed(4000));
    const CFixedPoint64 half = CFixedPoint64::FromRaw(CFixedPoint64::ONE / 2);
    const CDistributionSetting& officers = Germany().GetLeadershipSlider(LEADERSHIP_SLIDER_NCO);
    const CDistributionSetting& diplomacy = Germany().GetLeadershipSlider(LEADERSHIP_SLIDER_DIPLOMACY);
    const CDistributionSetting& espionage = Germany().GetLeadershipSlider(LEADERSHIP_SLIDER_ESPIONAGE);
    EXPECT_EQ(officers.GetTooltip(half).substr(0, 12), "officers 2.0");
    EXPECT_EQ(espionage.GetTooltip(half), "spies 0.50");

    // No influence: no need, and any share is enough.
    EXPECT_EQ(diplomacy.GetNeeded().GetRaw(), 0);
    EXPECT_EQ(diplomacy.GetColorCode(CFixedPoint64()), distribution::WHITE);
    SetDiplomacyDefine(EDiplomacyDefine::INFLUENCE_UPKEEP, 1500);
    auto* influence = new CInfluence;
    influence->SetFirst(Tag("GER"));
    influence->SetSecond(Tag("SOV"));
    influence->SetStartDate(State().GetDate());
    State().GetDiplomacy().AddRelation(influence);
    // 1.500 upkeep at 0.500 influence per leadership needs 3 leadership.
    EXPECT_EQ(diplomacy.GetNeeded().GetRaw(), 3 * CFixedPoint64::ONE);
    EXPECT_EQ(diplomacy.GetNeedText(), "Need: 3.00");
    EXPECT_EQ(diplomacy.GetTooltip(half), "influence 1.00 upkeep 1.50");
    EXPECT_EQ(diplomacy.GetColorCode(half), distribution::RED);
    EXPECT_EQ(diplomacy.GetColorCode(CFixedPoint64::FromRaw(CFixedPoint64::ONE * 3 / 4)), distribution::WHITE);
    // Leadership that buys no influence: a need of -0.001 and no points.
    SetEconomyDefine(EEconomyDefine::LEADERSHIP_TO_DIPLOMACY, 0);
    EXPECT_EQ(diplomacy.GetNeeded(), distribution::FromThousandths(-1));
    EXPECT_EQ(diplomacy.GetTooltip(half), "influence 0.00 upkeep 1.50");
}
