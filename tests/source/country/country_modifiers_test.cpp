// The country's global modifier rebuilt from its sources, timed and
// triggered modifiers, and the difficulty's combat bonus, in a live game
// state of three countries.

#include "country/country.h"

#include "country/country_database.h"
#include "country/country_game_state.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "institutions/technology.h"
#include "map/province.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "source/institutions/institutions_fixture.h"
#include "vfs/virtual_file_system.h"
#include "support/fixed_raw.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each situation's modifier sets a key of its own, so a sum shows which were added.
const char* const STATIC_MODIFIERS =
    "base_values = { global_manpower = 1 }\n"
    "war = { national_unity = 1 } peace = { national_unity = 2 }\n"
    "war_exhaustion = { global_revolt_risk = 1 }\n"
    "dissent = { dissent = 1 }\n"
    "neutrality = { drift_speed = 1 }\n"
    "very_easy_player = { global_ic = 1 } easy_player = { global_ic = 2 }\n"
    "hard_player = { global_ic = 3 } very_hard_player = { global_ic = 4 }\n"
    "very_easy_ai = { global_money = 1 } easy_ai = { global_money = 2 }\n"
    "hard_ai = { global_money = 3 } very_hard_ai = { global_money = 4 }\n"
    "government_in_exile = { naval_capacity = 1 }\n"
    "fractured_government = { air_capacity = 1 }\n"
    "lasting = { radar_level = 1 } brief = { radar_level = 2 }\n";

// Humans play the countries of the listed indices.
class CHumans : public CCountryGameState
{
public:
    explicit CHumans(std::vector<int> humans) : m_Humans(std::move(humans)) {}
    // A linear search of the listed indices. A country that is not listed counts as played by the
    // computer, so an empty list leaves no human at all.
    bool IsHuman(int countryIndex) const override
    {
        return std::find(m_Humans.begin(), m_Humans.end(), countryIndex) != m_Humans.end();
    }

private:
    std::vector<int> m_Humans;
};

// The fixture loads small definitions in which nearly every value is 1 to 4, so a sum read through
// Value names the situation that gave it. Tests change a country or the state, call
// UpdateModifiers, then look at values and at the order of sources. Fixed takes thousandths:
// Fixed(1000) is the 1 written in the definitions.
class CountryModifiersTest : public CInstitutionsTest
{
protected:
    // Definitions come before whatever names them: the minister type refers to a practical
    // category, and the countries' ministers refer to ideologies, posts and minister types. The
    // game state is set up last, over the loaded countries.
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        // No state of an earlier test may reach this one; TearDown resets the instance again for
        // the next.
        CCurrentGameState::SetInstance(nullptr);
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { faction = { tag = allies modifier = { espionage_bonus = 1 } } liberal = { } }\n"
                   "fascism = { faction = { tag = axis modifier = { unit_repair = 1 } } nazi = { } }\n"));
        GetTechnologies().LoadStructure(Reader("practical = { industry_practical infantry_practical }"));
        CGovernmentPositionDataBase::GetInstance().Load(Reader("head_of_state = { } foreign_minister = { }"));
        // The decay names the category loaded above. PoliticsAndProvinces reads its 0.050 back as
        // 50 thousandths.
        CMinisterTypeDataBase::GetInstance().Load(
            Reader("tinkerer = { counter_intelligence = 1 decay = { industry_practical = 0.050 } }"));
        CLawDataBase::GetInstance().Load(Reader("economy = { civilian = { threat_impact = 1 } war_economy = { } }"));
        CGovernmentDataBase::GetInstance().Load(Reader("republic = { duration = 48 counter_espionage = 1 }"));
        LoadStaticModifiers(CStaticModifierDataBase::GetInstance(), Reader(STATIC_MODIFIERS));
        CCountryDataBase::GetInstance().Load(
            Reader("GER = { color = { 1 1 1 } ministers = { 7 = { name = \"Karl\" ideology = nazi "
                   "head_of_state = tinkerer } 8 = { name = \"Otto\" ideology = nazi } } }\n"
                   "ENG = { color = { 1 1 1 } }\nITA = { color = { 1 1 1 } }\n"));
        // Initialise runs only when no file system exists yet, and the flag is true only if that
        // call succeeded. TearDown therefore shuts down what this fixture started and leaves one
        // that was already running alone.
        m_OwnsFileSystem = !CVirtualFileSystem::IsInitialised() && CVirtualFileSystem::Initialise();
        State().SetUpAtStart("");
        // Midnight of 1 January 1936 is the day from which the timed modifiers and the diplomat's
        // arrival are counted below.
        State().SetDate(COrvDate("1936.1.1.0"));
        // Difficulty 2 selects neither a player nor an AI modifier, so the tests that do not set
        // it find global IC and money at 0.
        State().GetGamePlaySettings().SetDifficulty(2);
        ClearLog();
    }
    void TearDown() override
    {
        // Tests register a CHumans that is local to their body and is gone by now, so the pointer
        // is cleared before anything else is torn down.
        SetCountryGameState(nullptr);
        CCurrentGameState::SetInstance(nullptr);
        CCountryDataBase::DeleteInstance();
        if (m_OwnsFileSystem)
            CVirtualFileSystem::Shutdown();
        CInstitutionsTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static CCountry& Country(const char* letters)
    {
        // The result is dereferenced unchecked, so the letters must be one of the three countries
        // loaded in SetUp.
        return *CCountryDataBase::GetInstance().GetTag(letters).GetCountry();
    }
    static CFaction& Faction(const char* tag) { return CIdeologyDataBase::GetInstance().GetFaction(tag); }
    // Reads the sum as it was last built. After changing a source a test has to call
    // UpdateModifiers first; AddTimedModifier is the exception, as TimedModifiers shows.
    static CFixedPoint Value(const CCountry& country, int key) { return country.GetGlobalModifier().GetValue(key); }
    // The sources by their tags or keys, in the order added.
    static std::vector<std::string> Sources(const CCountry& country)
    {
        std::vector<std::string> names;
        for (const CModifier* source : country.GetGlobalModifier().GetSources())
        {
            // Static modifiers answer with their tag, laws, governments and minister types with
            // their key. A source of neither type, such as a province's own modifier, becomes "?",
            // which keeps its place in the order visible.
            if (const auto* named = dynamic_cast<const CStaticModifier*>(source))
                names.push_back(named->GetTag());
            else if (const auto* definition = dynamic_cast<const CDefinitionModifier*>(source))
                names.push_back(definition->GetKey());
            else
                names.push_back("?");
        }
        return names;
    }
    // Tells a source listed once from one added twice, which a value of 0 could not show.
    static int Count(const std::vector<std::string>& names, const std::string& name)
    {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    bool m_OwnsFileSystem = false;
};
} // namespace

TEST_F(CountryModifiersTest, BareCountryHasBaseValuesPeaceAndScaledCopies)
{
    CCountry& england = Country("ENG");
    england.UpdateModifiers();
    // The order is part of what is checked: base values, government, peace or war, then the scaled
    // modifiers. With no government set, "nogovernment" takes its place rather than leaving a gap.
    EXPECT_EQ(Sources(england), (std::vector<std::string>{"base_values", "nogovernment", "peace", "war_exhaustion",
                                                          "dissent", "neutrality", "attrition_mod"}));
    EXPECT_EQ(Value(england, MODIFIER_GLOBAL_MANPOWER), Fixed(1000));
    EXPECT_EQ(Value(england, MODIFIER_NATIONAL_UNITY), Fixed(2000));
    // War exhaustion and dissent of 0 add nothing; neutrality 50 adds half.
    EXPECT_EQ(Value(england, MODIFIER_GLOBAL_REVOLT_RISK), Fixed(0));
    EXPECT_EQ(Value(england, MODIFIER_DISSENT), Fixed(0));
    EXPECT_EQ(Value(england, MODIFIER_DRIFT_SPEED), Fixed(500));
    EXPECT_EQ(Value(england, MODIFIER_GLOBAL_IC), Fixed(0));
    EXPECT_EQ(Value(england, MODIFIER_GLOBAL_MONEY), Fixed(0));

    // War replaces peace instead of joining it: national unity drops from 2 to 1, where adding
    // both would give 3. Dissent is scaled by its plain amount, so 3 x 1 gives 3.000, while
    // neutrality is scaled as a percentage.
    england.SetAtWar(true);
    england.SetDissent(Fixed(3000));
    england.SetGovernmentInExileFlag(true);
    england.UpdateModifiers();
    EXPECT_EQ(Value(england, MODIFIER_NATIONAL_UNITY), Fixed(1000));
    EXPECT_EQ(Value(england, MODIFIER_DISSENT), Fixed(3000));
    EXPECT_EQ(Value(england, MODIFIER_NAVAL_CAPACITY), Fixed(1000));
}

// One of four modifier pairs is chosen by the difficulty, and its half by who plays. At 3 the
// human GER gets global IC 3 from hard_player and the computer's ENG gets money 3 from hard_ai.
// Difficulties 2 and 9 choose none.
TEST_F(CountryModifiersTest, DifficultyByPlayer)
{
    // Index 1 is GER. The object is registered by address, so it has to live as long as the
    // countries are updated in this test.
    const CHumans humans({1});
    SetCountryGameState(&humans);
    const struct
    {
        int difficulty;
        int human;
        int ai;
    } cases[] = {{0, 1000, 1000}, {1, 2000, 2000}, {2, 0, 0}, {3, 3000, 3000}, {4, 4000, 4000}, {9, 0, 0}};
    for (const auto& c : cases)
    {
        State().GetGamePlaySettings().SetDifficulty(c.difficulty);
        // Each pass rebuilds the sum from nothing. If old sources stayed, difficulty 1 after 0
        // would show 1 + 2 = 3 instead of 2.
        Country("GER").UpdateModifiers();
        Country("ENG").UpdateModifiers();
        EXPECT_EQ(Value(Country("GER"), MODIFIER_GLOBAL_IC), Fixed(c.human)) << c.difficulty;
        EXPECT_EQ(Value(Country("GER"), MODIFIER_GLOBAL_MONEY), Fixed(0)) << c.difficulty;
        EXPECT_EQ(Value(Country("ENG"), MODIFIER_GLOBAL_IC), Fixed(0)) << c.difficulty;
        EXPECT_EQ(Value(Country("ENG"), MODIFIER_GLOBAL_MONEY), Fixed(c.ai)) << c.difficulty;
    }
}

// The bonus is (2 - difficulty) x the impact for difficulties 0 to 4: with an impact of 100,
// difficulty 0 gives 200 and 4 gives -200. Outside that range it is 0, so 5 does not go on to
// -300. A country of the computer gets nothing.
TEST_F(CountryModifiersTest, CombatBonusByDifficulty)
{
    const CHumans humans({1});
    SetCountryGameState(&humans);
    CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(
        EMilitaryDefine::COMBAT_DIFFICULTY_IMPACT)] = 100;
    const struct
    {
        int difficulty;
        int bonus;
    } cases[] = {{0, 200}, {1, 100}, {2, 0}, {3, -100}, {4, -200}, {5, 0}};
    for (const auto& c : cases)
    {
        State().GetGamePlaySettings().SetDifficulty(c.difficulty);
        // No UpdateModifiers is needed here: the bonus follows the difficulty setting directly and
        // is not read from the global modifier.
        EXPECT_EQ(Country("GER").GetDifficultyCombatBonus(), Fixed(c.bonus)) << c.difficulty;
        EXPECT_EQ(Country("ENG").GetDifficultyCombatBonus(), Fixed(0)) << c.difficulty;
    }
    // The defines are a singleton that outlives this test, so the impact is put back to 0. The
    // checks above are EXPECTs, which do not end the test on failure, so this line is still
    // reached.
    CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(
        EMilitaryDefine::COMBAT_DIFFICULTY_IMPACT)] = 0;
}

// A diplomat is en route up to and including the hour of its arrival.
TEST_F(CountryModifiersTest, DiplomatEnRouteUntilItsArrival)
{
    const CCountry& england = Country("ENG");
    const CCountryTag& germany = Country("GER").GetTag();
    EXPECT_FALSE(england.HasDiplomatEnroute(germany));
    // The date kept in the relation is the arrival, not the departure: on 2 January, before that
    // date, the diplomat already counts as en route. The 12 is the hour, which is why 13 o'clock
    // on the same day is the first time he no longer does.
    england.GetRelation(germany.GetIndex())->SetLastSendDiplomat(COrvDate("1936.1.3.12"));
    const struct
    {
        const char* today;
        bool enRoute;
    } cases[] = {{"1936.1.2.0", true}, {"1936.1.3.12", true}, {"1936.1.3.13", false}, {"1937.1.1.0", false}};
    for (const auto& c : cases)
    {
        State().SetDate(COrvDate(c.today));
        EXPECT_EQ(england.HasDiplomatEnroute(germany), c.enRoute) << c.today;
    }
    EXPECT_FALSE(england.HasDiplomatEnroute(Country("ITA").GetTag()));
}

TEST_F(CountryModifiersTest, ScaledCopies)
{
    CCountry& england = Country("ENG");
    // Neutrality 40 under a threat of 50 scales the neutrality by 0; war
    // exhaustion 0 is still listed.
    Read(england, "neutrality = 40.000 war_exhaustion = 0.000 highest_threat = \"GER\"", CStream::TYPE_TEXT);
    // The threat counts because highest_threat names GER. Without the floor at 0, 40 - 50 would
    // give a negative scale and a drift speed of -0.100.
    england.GetRelation(Country("GER").GetTag().GetIndex())->SetThreat(Fixed(50000));
    england.UpdateModifiers();
    EXPECT_EQ(Value(england, MODIFIER_DRIFT_SPEED), Fixed(0));
    EXPECT_EQ(Count(Sources(england), "neutrality"), 1);
    EXPECT_EQ(Count(Sources(england), "war_exhaustion"), 1);

    Read(england, "neutrality = 70.000 war_exhaustion = 2.500", CStream::TYPE_TEXT);
    england.UpdateModifiers();
    // The second read leaves the highest threat and its 50 in place: 70 - 50 = 20, and 20 percent
    // of 1 is 0.200. War exhaustion is not a percentage, so 2.5 x 1 gives 2.500.
    EXPECT_EQ(Value(england, MODIFIER_DRIFT_SPEED), Fixed(200));
    EXPECT_EQ(Value(england, MODIFIER_GLOBAL_REVOLT_RISK), Fixed(2500));
}

TEST_F(CountryModifiersTest, PoliticsAndProvinces)
{
    CCountry& germany = Country("GER");
    germany.SetGovernment(*CGovernmentDataBase::GetInstance().FindByName("republic"));
    const CLawDataBase& laws = CLawDataBase::GetInstance();
    germany.SetLaw(laws.FindGroup("economy")->GetIndex(), *laws.FindLaw("civilian"));
    // Karl has a personality for his seat, Otto none: the empty type stands in.
    germany.SetMinister(1, *germany.GetHistoricalMinisters().GetHead()->GetValue());
    // The list keeps the order of the country's definition, so the node after Karl is Otto. Posts
    // count from 1: 1 is the head of state, for which Karl has his type, and 2 the foreign
    // minister.
    germany.SetMinister(2, *germany.GetHistoricalMinisters().GetHead()->GetNext()->GetValue());
    CProvince province(1);
    province.GetModifier().GrowToKeyCount();
    province.GetModifier().SetValue(MODIFIER_SUPPLY_THROUGHPUT, Fixed(700));
    // The country is given the address of a local province, so it must be removed again before the
    // province goes out of scope.
    germany.AddControlledProvince(&province);
    germany.UpdateModifiers();
    // Removal does not rebuild the global modifier, so the checks below still find the province's
    // 700 and its "?" among the sources.
    germany.RemoveControlledProvince(&province);

    // Between base values and peace come the ministers in the order of their posts, then the law,
    // the government and the controlled province.
    EXPECT_EQ(Sources(germany), (std::vector<std::string>{"base_values", "tinkerer", "noMinisterType", "civilian",
                                                          "republic", "?", "peace", "war_exhaustion", "dissent",
                                                          "neutrality", "attrition_mod"}));
    EXPECT_EQ(Value(germany, MODIFIER_COUNTER_INTELLIGENCE), Fixed(1000));
    EXPECT_EQ(Value(germany, MODIFIER_THREAT_IMPACT), Fixed(1000));
    EXPECT_EQ(Value(germany, MODIFIER_COUNTER_ESPIONAGE), Fixed(1000));
    EXPECT_EQ(Value(germany, MODIFIER_SUPPLY_THROUGHPUT), Fixed(700));
    EXPECT_EQ(germany.GetDecay(GetTechnologies().FindCategory("industry_practical")->GetIndex()), Fixed(50));
    // An index past the last category yields 0 rather than an error.
    EXPECT_EQ(germany.GetDecay(99), Fixed(0));
}

TEST_F(CountryModifiersTest, FactionOnceForAPuppet)
{
    CCountry& germany = Country("GER");
    CCountry& italy = Country("ITA");
    // Only the overlord joins at first, so whatever unit repair Italy shows comes through Germany.
    germany.JoinFaction(&Faction("axis"), false, false);
    auto* vassal = new CVassal;
    // The first party is the overlord, the second the vassal; the other way round Germany would be
    // the puppet.
    vassal->SetFirst(germany.GetTag());
    vassal->SetSecond(italy.GetTag());
    vassal->SetStartDate(State().GetDate());
    State().GetDiplomacy().AddRelation(vassal);
    // Italy works out its overlord from the diplomacy's relations, so this follows AddRelation.
    // The ASSERT stops the test here if it fails, since the checks below mean nothing without an
    // overlord.
    italy.UpdateOverlord();
    ASSERT_TRUE(italy.IsPuppet());

    // Outside every faction the overlord's counts; inside it, once.
    italy.UpdateModifiers();
    EXPECT_EQ(Value(italy, MODIFIER_UNIT_REPAIR), Fixed(1000));
    italy.JoinFaction(&Faction("axis"), false, false);
    italy.UpdateModifiers();
    // Adding both its own faction and the overlord's would give 2.000 here, as they are the same
    // one.
    EXPECT_EQ(Value(italy, MODIFIER_UNIT_REPAIR), Fixed(1000));
    // A faction of its own keeps the overlord's out.
    italy.JoinFaction(&Faction("allies"), false, false);
    italy.UpdateModifiers();
    EXPECT_EQ(Value(italy, MODIFIER_UNIT_REPAIR), Fixed(0));
    EXPECT_EQ(Value(italy, MODIFIER_ESPIONAGE_BONUS), Fixed(1000));
}

TEST_F(CountryModifiersTest, TimedModifiers)
{
    CCountry& england = Country("ENG");
    // A duration of -1 has no end: this one still holds in 1950 below.
    EXPECT_TRUE(england.AddTimedModifier("lasting", -1));
    EXPECT_TRUE(england.AddTimedModifier("brief", 1));
    // The result tells whether the name is known, yet the entry is kept even when it is not, which
    // is why the list holds 3.
    EXPECT_FALSE(england.AddTimedModifier("nowhere", 1));
    // Taken into the modifier at once; the unknown one adds nothing and is not listed.
    EXPECT_EQ(england.GetTimedModifiers().GetSize(), 3);
    // 1 from "lasting" and 2 from "brief", with no UpdateModifiers in between.
    EXPECT_EQ(Value(england, MODIFIER_RADAR_LEVEL), Fixed(3000));
    // The seven sources of a bare country and the two known timed modifiers.
    EXPECT_EQ(Sources(england).size(), 9u);

    // A day later all still hold; the day after, the ones past their end go.
    State().SetDate(COrvDate("1936.1.2.0"));
    // One day from 1 January ends on 2 January, and the end day itself still counts.
    england.UpdateModifiers();
    EXPECT_EQ(england.GetTimedModifiers().GetSize(), 3);
    State().SetDate(COrvDate("1936.1.3.0"));
    england.UpdateModifiers();
    // "brief" goes, and so does the unknown name, which had the same one-day term. Only the
    // endless one remains.
    EXPECT_EQ(england.GetTimedModifiers().GetSize(), 1);
    EXPECT_EQ(Value(england, MODIFIER_RADAR_LEVEL), Fixed(1000));
    State().SetDate(COrvDate("1950.1.1.0"));
    england.UpdateModifiers();
    EXPECT_EQ(Value(england, MODIFIER_RADAR_LEVEL), Fixed(1000));
}

TEST_F(CountryModifiersTest, FracturedGovernmentAndTriggeredModifiers)
{
    CCountry& germany = Country("GER");
    const CIdeologyDataBase& ideologies = CIdeologyDataBase::GetInstance();
    germany.SetRulingIdeology(*ideologies.FindByName("nazi"));
    // Popularity for the ruling group alone, then a democrat's half too: a
    // country read takes its seats from its popularity.
    const auto popularity = [&germany](const char* ideology, int share) {
        std::string text = "popularity = { data = {";
        for (int i = 0; i < CIdeologyDataBase::GetInstance().GetIdeologyCount(); ++i)
        {
            // The named ideology is tested before the ruling one, so popularity("nazi", 100)
            // writes 100 for it and not 50. popularity("liberal", 50) writes 50 for each of the
            // two and 0 for the rest, always 100 in total.
            const bool named = i == CIdeologyDataBase::GetInstance().FindByName(ideology)->GetIndex();
            const bool ruling = i == CIdeologyDataBase::GetInstance().FindByName("nazi")->GetIndex();
            text += named ? " " + std::to_string(share) : ruling ? " 50" : " 0";
        }
        // The numbers carry no names: they are read by position, so the loop has to write one for
        // each ideology in index order.
        Read(germany, text + " } }", CStream::TYPE_TEXT);
    };
    popularity("nazi", 100);
    germany.UpdateModifiers();
    EXPECT_FALSE(germany.HasForeignCabinetMembers());
    EXPECT_EQ(Value(germany, MODIFIER_AIR_CAPACITY), Fixed(0));
    popularity("liberal", 50);
    // Half the popularity gives the liberal a seat. That seat lies outside the ruling fascist
    // group, which is what makes the cabinet count as having foreign members.
    EXPECT_EQ(germany.GetCabinet()[static_cast<std::size_t>(ideologies.FindByName("liberal")->GetIndex())], 1);
    germany.UpdateModifiers();
    EXPECT_TRUE(germany.HasForeignCabinetMembers());
    EXPECT_EQ(Value(germany, MODIFIER_AIR_CAPACITY), Fixed(1000));

    const CStaticModifier& lasting = *CStaticModifierDataBase::GetInstance().FindByName("lasting");
    germany.SetTriggeredModifierActive(lasting, true);
    // Activating it again changes nothing: the value stays 1 and the source is listed once.
    germany.SetTriggeredModifierActive(lasting, true);
    germany.UpdateModifiers();
    EXPECT_EQ(Value(germany, MODIFIER_RADAR_LEVEL), Fixed(1000));
    EXPECT_EQ(Count(Sources(germany), "lasting"), 1);

    // Activations are not counted, so a single deactivation undoes both.
    germany.SetTriggeredModifierActive(lasting, false);
    germany.UpdateModifiers();
    EXPECT_EQ(Value(germany, MODIFIER_RADAR_LEVEL), Fixed(0));
    // Building indices far too high or negative give 0 instead of failing.
    EXPECT_EQ(germany.GetTotalCoreBuildingLevels(1000), 0);
    EXPECT_EQ(germany.GetTotalCoreBuildingLevels(-1), 0);
}
