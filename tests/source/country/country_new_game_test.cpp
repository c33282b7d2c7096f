// A country prepared for a game started from history: laws moved back to the
// earliest allowed, free research, elections, war memory and exhaustion,
// stockpiles, influence and manpower.

#include "country/country.h"

#include "diplomacy/war.h"
#include "institutions/government.h"
#include "institutions/law.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/fixed_raw.h"

#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

class CountryNewGameTest : public CDiplomacyTest
{
protected:
    void LoadDefinitions() override
    {
        CGovernmentDataBase::GetInstance().Load(Reader("republic = { duration = 48 } junta = { duration = 0 }"));
        CLawDataBase::GetInstance().Load(
            Reader("training = { drill = { allow = { has_country_flag = drill_ok } }\n"
                   "             veteran = { unit_start_experience = 5 } basic = { } elite = { } }\n"
                   "economy = { civilian = { } mobilised = { } }\n"));
        GetTechnologies().LoadStructure(Reader("folders = { land_folder theory_folder }\n"
                                               "practical = { industry_practical }\n"));
        // Prices: old 150, new 125 (250 while its next level is due), third
        // 262.5; theory, maxed and free cost nothing.
        std::vector<std::unique_ptr<CReader>> files;
        files.push_back(Reader(
            "old = { id = 1 folder = land_folder difficulty = 2 start_year = 1930 }\n"
            "new = { id = 2 folder = land_folder start_year = 1930 first_offset = 1937 additional_offset = 1\n"
            "        max_level = 3 }\n"
            "third = { id = 3 folder = land_folder difficulty = 11 start_year = 1931 }\n"
            "theory = { id = 4 folder = theory_folder difficulty = -10 start_year = 1930 }\n"
            "maxed = { id = 5 folder = land_folder difficulty = -10 start_year = 1930 first_offset = 1931\n"
            "          additional_offset = 1 max_level = 2 }\n"
            "free = { id = 6 folder = land_folder difficulty = -10 start_year = 1930 first_offset = 1931\n"
            "         additional_offset = 1 max_level = 3 }\n"));
        GetTechnologies().LoadTechnologies(std::move(files));
        m_OldStartDate = CDefines::GetInstance().GetStartDate().ToString();
        CDefines::GetInstance().Read(*Reader("start_date = \"1934.1.1\""));
        m_OldMaxManpower = Define(CDefines::GROUP_MILITARY, EMilitaryDefine::MAX_MANPOWER);
        m_OldIcToMoney = Define(CDefines::GROUP_ECONOMY, EEconomyDefine::IC_TO_MONEY);
        Define(CDefines::GROUP_MILITARY, EMilitaryDefine::MAX_MANPOWER) = 4000;
        Define(CDefines::GROUP_ECONOMY, EEconomyDefine::IC_TO_MONEY) = 2000;
    }
    void TearDown() override
    {
        CDefines::GetInstance().Read(*Reader("start_date = \"" + m_OldStartDate + "\""));
        Define(CDefines::GROUP_MILITARY, EMilitaryDefine::MAX_MANPOWER) = m_OldMaxManpower;
        Define(CDefines::GROUP_ECONOMY, EEconomyDefine::IC_TO_MONEY) = m_OldIcToMoney;
        CDiplomacyTest::TearDown();
    }

    template <class T>
    static std::int32_t& Define(CDefines::EGroup group, T define)
    {
        return CDefines::GetInstance().GetGroup(group)[static_cast<std::size_t>(define)];
    }
    static CLaw& Law(const char* key) { return *CLawDataBase::GetInstance().FindLaw(key); }
    static int Group(const char* key) { return CLawDataBase::GetInstance().FindGroup(key)->GetIndex(); }
    static const CTechnology& Tech(const char* key) { return *GetTechnologies().GetTechnology(key); }
    static int Level(const CCountry& country, const char* key)
    {
        return country.GetTechnologyStatus().GetLevel(Tech(key));
    }
    // The country's own province is its core with the leadership given.
    static CCountry& WithCore(const char* letters, int leadership)
    {
        CCountry& country = Country(letters);
        CProvince& province = *State().GetProvince(Tag(letters).GetIndex());
        province.SetLeadership(Fixed(leadership), false);
        country.AddCoreProvince(&province);
        country.SetActingCapital(province.GetProvinceID());
        return country;
    }
    // The home province gives the IC; with the base value of 0 it is the base IC.
    static void GiveIC(CCountry& country, int ic)
    {
        CProvince& province = *State().GetProvince(country.GetTag().GetIndex());
        province.GetModifier().SetValue(MODIFIER_IC, CFixedPoint(ic));
        country.AddControlledProvince(&province);
    }
    // A war of the two, dated at the date given; today stays.
    static CWar& War(const char* attacker, const char* defender, const char* date, bool active)
    {
        const COrvDate today = State().GetDate();
        State().SetDate(COrvDate(date));
        CWar* war = new CWar;
        if (active)
            State().AddActiveWar(war);
        else
            State().AddPreviousWar(war);
        war->AddAttacker(true, false, Tag(attacker));
        war->AddDefender(true, false, Tag(defender));
        State().SetDate(today);
        return *war;
    }

    std::string m_OldStartDate;
    std::int32_t m_OldMaxManpower = 0;
    std::int32_t m_OldIcToMoney = 0;
};
} // namespace

TEST_F(CountryNewGameTest, LawsMoveBackToTheEarliestAllowedButNotPastStartExperience)
{
    const struct
    {
        const char* training;
        const char* economy;
        bool drill;
        const char* expectedTraining;
        const char* expectedEconomy;
    } cases[] = {
        {"elite", "mobilised", false, "elite", "civilian"},  // the veteran law ends the walk
        {"elite", "civilian", true, "drill", "civilian"},    // allowed before it; the current law reached
        {"basic", "mobilised", true, "drill", "civilian"},
    };
    CCountry& germany = Country("GER");
    for (const auto& c : cases)
    {
        germany.GetFlags().RemoveAll();
        if (c.drill)
            germany.GetFlags().SetFlag("drill_ok");
        germany.SetLaw(Group("training"), Law(c.training));
        germany.SetLaw(Group("economy"), Law(c.economy));
        germany.PrepareLawsAndResearch();
        EXPECT_EQ(germany.GetLaw(Group("training")).GetKey(), c.expectedTraining) << c.training;
        EXPECT_EQ(germany.GetLaw(Group("economy")).GetKey(), c.expectedEconomy) << c.economy;
    }
}

TEST_F(CountryNewGameTest, FreeResearchTakesThePlainCostOfTheCheapestChoice)
{
    // No leadership in the cores: no research.
    CCountry& england = WithCore("ENG", 0);
    england.PrepareLawsAndResearch();
    for (const char* key : {"old", "new", "third", "theory", "maxed", "free"})
        EXPECT_EQ(Level(england, key), 0) << key;

    // B = (1936 - 1/12 + 2 - 1934) x 3.650 x 0.200 = 2.859: old (1.500), then
    // new, whose doubled price beats third, at its plain 1.250, leaves 0.109
    // for third. The free technology rises to its last level and no further;
    // the maxed one and the theory stay.
    CCountry& germany = WithCore("GER", 200);
    CTechnologyStatus& status = germany.GetTechnologyStatus();
    status.SetLevel(Tech("new"), 1, false);
    status.SetLevel(Tech("maxed"), 2, false);
    germany.PrepareLawsAndResearch();
    const struct { const char* key; int level; } expected[] = {
        {"old", 1}, {"new", 2}, {"third", 1}, {"theory", 0}, {"maxed", 2}, {"free", 3},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Level(germany, e.key), e.level) << e.key;
}

TEST_F(CountryNewGameTest, ElectionsStepByWholeTerms)
{
    const struct
    {
        const char* government;
        int duration;
        const char* last;
        const char* expected;
    } cases[] = {
        {"republic", 0, "1931.6.1", "1935.6.1"},   // the government's 48 months
        {"republic", 12, "1933.3.5", "1935.3.5"},  // the country's own term
        {"republic", 0, "1933.3.5", "1933.3.5"},   // the next is still to come
        {"junta", 0, "1933.3.5", "1933.3.5"},      // a term of 0 months leaves the date
        {"republic", 12, "2.5.1", "1935.5.1"},
        {"republic", 0, "1.1.1", "1936.1.1"},      // none: today
    };
    CCountry& germany = Country("GER");
    for (const auto& c : cases)
    {
        germany.SetGovernment(*CGovernmentDataBase::GetInstance().FindByName(c.government));
        germany.SetDuration(c.duration);
        germany.SetLastElection(COrvDate(c.last));
        germany.PrepareForNewGame();
        EXPECT_EQ(germany.GetLastElection(), COrvDate(c.expected)) << c.government << " " << c.last;
    }
}

TEST_F(CountryNewGameTest, PeaceNeverFoughtAndPeaceAfterAWar)
{
    CCountry& germany = WithCore("GER", 0);
    GiveIC(germany, 10);
    germany.PrepareForNewGame();
    EXPECT_EQ(germany.GetWarExhaustion(), CFixedPoint());
    // D = 30 + 5 x 12 = 90 days of a base IC of 10; money at IC_TO_MONEY 2 x 0.050.
    const CGoodsPool& pool = germany.GetPool();
    EXPECT_EQ(pool.Get(GOODS_OIL), CFixedPoint(900));
    EXPECT_EQ(pool.Get(GOODS_METAL), CFixedPoint(900));
    EXPECT_EQ(pool.Get(GOODS_ENERGY), CFixedPoint(1800));
    EXPECT_EQ(pool.Get(GOODS_RAREMAT), CFixedPoint(450));
    EXPECT_EQ(pool.Get(GOODS_MONEY), CFixedPoint(90));
    EXPECT_EQ(germany.GetDiplomaticInfluence(), CFixedPoint(2));
    EXPECT_EQ(germany.GetManpower(), germany.GetMaxManpower());

    // A war that ended eight months ago leaves 3.000 - 8 x 0.050.
    CCountry& england = WithCore("ENG", 0);
    War("ENG", "SOV", "1935.5.1", false);
    england.PrepareForNewGame();
    EXPECT_EQ(england.GetWarExhaustion(), Fixed(2600));
}

TEST_F(CountryNewGameTest, AtWarForAYear)
{
    CCountry& germany = WithCore("GER", 0);
    GiveIC(germany, 10);
    War("GER", "ENG", "1935.1.1", true);
    Status("GER", "SOV").SetLastWar(COrvDate("1937.1.1"));
    Status("GER", "FRA").SetLastWar(COrvDate("1934.1.1"));
    germany.PrepareForNewGame();

    EXPECT_EQ(germany.GetWarExhaustion(), Fixed(600));
    EXPECT_EQ(Status("GER", "ENG").GetLastWar(), State().GetDate());
    EXPECT_EQ(Status("GER", "SOV").GetLastWar(), DEFAULT_DATE);
    EXPECT_EQ(Status("GER", "FRA").GetLastWar(), COrvDate("1934.1.1"));
    // Twelve months at war: D = 30 + 5 x 2 = 40.
    EXPECT_EQ(germany.GetPool().Get(GOODS_METAL), CFixedPoint(400));
    // Manpower = max - (max / MAX_MANPOWER) x (1 + 0.120 x 12), not below 0.
    const std::int64_t maximum = germany.GetMaxManpower().GetRaw();
    const std::int64_t loss = maximum * 1000 / 4000 * 2440 / 1000;
    EXPECT_EQ(germany.GetManpower().GetRaw(), std::max<std::int64_t>(maximum - loss, 0));
}
