// Technology effect values, technology definitions and their loading, a
// country's research state and its saved block, the research rules and the
// technology texts, read from texts and a small units folder.

#include "country/country.h"
#include "gamestate/country_history.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_play_settings.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "source/institutions/institutions_fixture.h"
#include "support/temp_folder.h"
#include "units/subunit_database.h"
#include "vfs/virtual_file_system.h"
#include "support/fixed_raw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A whole level in raw units of progress. It is 32768, as the saved-block cases below show: a
// progress of -0.25 is read as -8192.
constexpr std::int64_t ONE = CTechnologyStatus::ONE_LEVEL;

// Two tactics, the second not valid.
class CTestTactics final : public CCombatTacticLookup
{
public:
    // The count covers the tactic that is not valid too, so lists sized by it have a slot for each
    // index and that tactic's slot stays 0.
    int GetCount() const override { return 2; }
    // -1 stands both for an unknown name and for a tactic that is not valid. Callers can't tell
    // the two apart.
    int FindValidIndex(std::string_view name) const override { return name == "tactic_blitz" ? 0 : -1; }
    std::string GetName(int index) const override { return index == 0 ? "Blitz" : "Broken"; }
};
} // namespace

// Sets up what technology definitions refer to: categories, folders, units and buildings. All of
// it has to be there before LoadTechnologies runs, because names are matched against these tables
// and unknown ones are dropped.
class TechnologyTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        SetTexts({{"tech_rifles", "Rifles"},
                  {"tech_rifles_desc", "Better rifles."},
                  {"tech_rifles_2_desc", "Rifles, second model."},
                  {"AAA_tech_rifles_2_desc", "Our own rifles."},
                  {"IC_MOD_TECH", "Industry"},
                  {"SUPPLY_TRANSFER_COST_TECH", "Transfer"},
                  {"ATTACK_DELAY_FROM_TECH", "Delay"},
                  {"AD_HOURS", "hours"},
                  {"DECAY", "decay"},
                  {"ENABLE_UNIT_TECH", "Unit:"},
                  {"ENABLE_BUILDING_TECH", "Building:"},
                  {"industry_practical", "Industry practice"}});
        // Categories are numbered in this order after an invalid one at 0: industry is 1, infantry
        // 2 and physics 3. Lists by category therefore have four values.
        GetTechnologies().LoadStructure(Reader("folders = { land_folder }\n"
                                               "practical = { industry_practical infantry_practical }\n"
                                               "theoretical = { physics_theory }\n"));
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "units");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the folder is mounted and read.
        std::ofstream(m_Folder.GetPath() / "units" / "a.txt")
            << "infantry_brigade = { type = land unit_group = foot_grp }\n"
               "armor_brigade = { type = land unit_group = tank_grp active = no }\n";
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
        // The unit types come from the mounted folder, so this has to follow the mount. The second
        // text numbers the groups: foot_grp is 1 and tank_grp is 2, after an empty slot 0.
        CSubUnitDataBase::GetInstance().Load(
            Reader(""), Reader("combined_arms = { foot_grp = { value = 0.1 } tank_grp = { value = 0.2 } }"));
        CBuildingDataBase::GetInstance().Load(Reader("bt_radar = { cost = 1 time = 10 max_level = 10 }"));
        ResetCurrentGameDate();
        CCurrentGameState::SetInstance(nullptr);
    }
    void TearDown() override
    {
        // The lookup points to an object on a test's stack. It is cleared here as well, in case a
        // failed ASSERT left the test before its own reset.
        SetCombatTacticLookup(nullptr);
        // Settings such as instant research belong to this instance, and dropping it keeps them
        // out of the next test.
        CCurrentGameState::SetInstance(nullptr);
        ResetCurrentGameDate();
        CSubUnitDataBase::DeleteInstance();
        // An ASSERT in SetUp may have ended it before the file system was started, and TearDown
        // still runs.
        if (CVirtualFileSystem::IsInitialised())
            CVirtualFileSystem::Shutdown();
        CInstitutionsTest::TearDown();
        DeleteRuleDefinitions();
    }

    // Each text stands for one file. The readers are handed over to the database, and a test may
    // load again to work with other definitions.
    static void LoadTechnologies(const std::vector<std::string>& texts)
    {
        std::vector<std::unique_ptr<CReader>> files;
        for (const std::string& text : texts)
            files.push_back(Reader(text));
        GetTechnologies().LoadTechnologies(std::move(files));
    }
    static const CTechnology& Tech(const char* key)
    {
        const CTechnology* technology = GetTechnologies().GetTechnology(key);
        EXPECT_NE(technology, nullptr) << key;
        // A missing key fails the test but still gives a valid reference, to the invalid
        // technology at index 0, so the rest runs without a null pointer.
        return technology != nullptr ? *technology : *GetTechnologies().GetTechnology(0);
    }
    static std::unique_ptr<CTechStatistics> ReadEffects(const std::string& text)
    {
        auto effects = std::make_unique<CTechStatistics>();
        effects->Read(*Reader(text));
        return effects;
    }

    CTempFolder m_Folder{"technology_test"};
};

TEST_F(TechnologyTest, EffectValues)
{
    const CTestTactics tactics;
    // Set before the effects are read, because a new record takes the length of its tactics list
    // from the lookup.
    SetCombatTacticLookup(&tactics);
    std::unique_ptr<CTechStatistics> effects = ReadEffects(
        "ic_modifier = 0.05 supply_transfer_cost = -0.25 allow_escorts = yes listening_station = maybe\n"
        "decay = { industry_practical = 0.1 nothing = 2 }\n"
        "tank_grp = 0.1 tank_grp = 0.3 foot_grp = 0.2\n"
        "support_attack = { efficiency = 0.05 reduction_modifier = -0.02 other = { 1 } }\n"
        "tactic_blitz = 0.1 tactic_missing = 0.2 tactic_broken = 0.3\n"
        "wobble = { a = { b } } division_size = 0.5");
    EXPECT_EQ(effects->GetIcModifier(), Fixed(50));
    EXPECT_EQ(effects->GetValue(TECH_SUPPLY_TRANSFER_COST), Fixed(-250));
    EXPECT_EQ(effects->GetValue(TECH_DIVISION_SIZE), Fixed(500));  // read after the unknown key
    EXPECT_TRUE(effects->AllowsEscorts());
    // A flag needs a plain yes: "maybe" leaves it off.
    EXPECT_FALSE(effects->HasListeningStation());
    // One value for each category, with industry at 1. The unknown name in the block is dropped.
    EXPECT_EQ(effects->GetDecay(), (std::vector<CFixedPoint>{Fixed(0), Fixed(100), Fixed(0), Fixed(0)}));
    // A group given twice keeps its last value, so tank_grp ends at 0.300 and not at 0.400.
    EXPECT_EQ(effects->GetUnitGroupValues(), (std::vector<CFixedPoint>{Fixed(0), Fixed(200), Fixed(300)}));
    EXPECT_EQ(effects->GetOrderEfficiency(1), Fixed(50));
    EXPECT_EQ(effects->GetOrderReduction(1), Fixed(-20));
    // Tactic names are kept as text until ResolveTactics, so all three wait here, the unknown and
    // the invalid one included.
    EXPECT_EQ(effects->GetPendingTactics().size(), 3u);
    // Of everything odd in the text, the unknown top-level key alone is logged. The unknown
    // category, the extra block among the order values and the doubtful flag pass silently.
    EXPECT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("Unkown token 'wobble' in "), std::string::npos) << ErrorLines()[0];

    // The tactics are sized when the record is made and again when resolved.
    effects->ResolveTactics();
    // Two slots, one for each tactic of the lookup. The missing and the broken tactic match no
    // valid index, so their values vanish and slot 1 stays 0.
    EXPECT_EQ(effects->GetTacticValues(), (std::vector<CFixedPoint>{Fixed(100), Fixed(0)}));
    EXPECT_TRUE(effects->GetPendingTactics().empty());
    SetCombatTacticLookup(nullptr);

    // Three levels add three times every value; no positive factor, no flags.
    CTechStatistics sum;
    // A factor of 0 stands for a technology at level 0, which must not switch on any flag.
    sum.AddScaled(*effects, Fixed(0));
    EXPECT_FALSE(sum.AllowsEscorts());
    sum.AddScaled(*effects, Fixed(3000));
    EXPECT_TRUE(sum.AllowsEscorts());
    // 0.050 three times. The factor is in thousandths too, so 3000 means three levels.
    EXPECT_EQ(sum.GetIcModifier(), Fixed(150));
    EXPECT_EQ(sum.GetDecay()[1], Fixed(300));
    EXPECT_EQ(sum.GetUnitGroupValues()[2], Fixed(900));
    EXPECT_EQ(sum.GetOrderEfficiency(1), Fixed(150));
    // A saturated sum instead of an overflow.
    CTechStatistics big;
    big.SetValue(TECH_IC_MODIFIER, Fixed(2000000000));
    sum.AddScaled(big, Fixed(3000));
    // 2,147,483,647 is the largest 32-bit value. A wrapped sum would turn a huge bonus into a
    // penalty.
    EXPECT_EQ(sum.GetIcModifier(), Fixed(2147483647));
    sum.Reset();
    EXPECT_EQ(sum.GetIcModifier(), Fixed(0));
    EXPECT_FALSE(sum.AllowsEscorts());
}

TEST_F(TechnologyTest, AnOrderKeyWithoutABlockIsReported)
{
    std::unique_ptr<CTechStatistics> effects = ReadEffects("support_attack = 5 ic_modifier = 0.1");
    // The bare number is no block, so it is reported and changes nothing. The key after it is
    // still read.
    EXPECT_EQ(effects->GetOrderEfficiency(1), Fixed(0));
    EXPECT_EQ(effects->GetIcModifier(), Fixed(100));
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(TechnologyTest, DefinitionsLoad)
{
    LoadTechnologies({
        "tech_rifles = { id = 1 difficulty = 4 on_completion = infantry_practical folder = land_folder\n"
        "  research_bonus_from = { physics_theory = 0.5 magic = 1 industry_practical = 0.25 }\n"
        "  start_year = 1936 first_offset = 1938 additional_offset = 2 max_level = 4\n"
        "  build_cost_ic_modifier = { 0 -0.1 word 7 8 }\n"
        "  activate_unit = armor_brigade activate_unit = nothing activate_building = bt_radar\n"
        "  infantry_brigade = { soft_attack = 1 }\n"
        "  allow = { tech_engines = 1 } stealable = no can_upgrade = no is_nuclear = yes division_size = 0.5 }\n"
        "tech_engines = { id = 7 max_level = 0 on_completion = nowhere folder = nofolder }\n",
        "",
        "tech_rifles = { id = 3 start_year = 1950 }\n",
    });
    const CTechnologyDataBase& database = GetTechnologies();
    // Three definitions and the invalid one at index 0. The empty text adds nothing and takes up
    // no index.
    ASSERT_EQ(database.GetTechnologyCount(), 4);
    EXPECT_FALSE(database.GetTechnology(0)->IsValid());
    EXPECT_EQ(database.GetTechnology(0)->GetKey(), "notech");
    // The later of two namesakes is found.
    EXPECT_EQ(database.GetTechnology("tech_rifles")->GetIndex(), 3);

    // Fetched by index, as the name now leads to the namesake at 3.
    const CTechnology& rifles = *database.GetTechnology(1);
    EXPECT_EQ(rifles.GetName(), "Rifles");
    EXPECT_EQ(rifles.GetDifficulty(), 4);
    EXPECT_EQ(rifles.GetOnCompletion().GetKey(), "infantry_practical");
    EXPECT_EQ(rifles.GetFolder().GetKey(), "land_folder");
    // The unknown category is left out, so industry_practical moves up to the second place.
    ASSERT_EQ(rifles.GetResearchBonus().size(), 2u);
    EXPECT_EQ(rifles.GetResearchBonus()[1]._pCategory->GetKey(), "industry_practical");
    EXPECT_EQ(rifles.GetResearchBonus()[1]._vWeight, Fixed(250));
    // Levels 0 and 1 fall in the start year, level 2 in first_offset, and each further level
    // additional_offset years later: level 4 is 1938 + 2 * 2 = 1942.
    const struct { int level; int year; } years[] = {{0, 1936}, {1, 1936}, {2, 1938}, {3, 1940}, {4, 1942}};
    for (const auto& y : years)
        EXPECT_EQ(rifles.GetLevelYear(y.level), y.year) << y.level;
    // The first value belongs to the null type; the word gives 0, the rest is dropped.
    EXPECT_EQ(rifles.GetIcCostModifiers(), (std::vector<CFixedPoint>{Fixed(0), Fixed(-100), Fixed(0)}));
    // The unknown unit is dropped without an error line.
    ASSERT_EQ(rifles.GetActivatedUnits().size(), 1u);
    EXPECT_EQ(rifles.GetActivatedUnits()[0]->GetKey(), "armor_brigade");
    EXPECT_EQ(rifles.GetActivatedBuilding().GetKey(), "bt_radar");
    // Loading also writes back into the other tables: the building and, below, the unit type point
    // to this technology. Those pointers hold as long as the definitions stay loaded.
    EXPECT_EQ(CBuildingDataBase::GetInstance().FindByName("bt_radar")->GetActivatingTechnology(), &rifles);
    ASSERT_EQ(rifles.GetUnitUpgrades().size(), 1u);
    const CSubUnitDefinition& infantry = *CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
    // A block named after a unit type becomes an upgrade that carries the type's index.
    EXPECT_EQ(rifles.GetUnitUpgrades()[0]->GetIndex(), infantry.GetIndex());
    EXPECT_EQ(infantry.GetUpgradeTechnologies(), std::vector<const CTechnology*>{&rifles});
    EXPECT_FALSE(rifles.IsStealable());
    EXPECT_FALSE(rifles.CanUpgrade());
    EXPECT_TRUE(rifles.IsNuclear());
    EXPECT_FALSE(rifles.GetAllow().IsEmpty());
    EXPECT_EQ(rifles.GetValue(TECH_DIVISION_SIZE), Fixed(500));

    const CTechnology& engines = *database.GetTechnology(2);
    // A technology has at least one level, so a maximum of 0 is raised to 1.
    EXPECT_EQ(engines.GetMaxLevel(), 1);
    // Unknown names leave an invalid category and folder behind, not null pointers, so both can be
    // asked for without a check.
    EXPECT_FALSE(engines.GetOnCompletion().IsValid());
    EXPECT_FALSE(engines.GetFolder().IsValid());
    EXPECT_TRUE(engines.IsOneLevelOnly());
    // The latest year: the last level of the namesake read later.
    EXPECT_EQ(database.GetLatestTechYear(), 1950);

    const std::vector<std::string> errors = ErrorLines();
    // The ids must match the position in the whole load: 7 at position 2 is reported, while 3 at
    // position 3 fits across the file border. The unknown unit and the word among the cost values
    // add no line.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("Unkown research_bonus_from 'magic' in "), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Mismatch in technology id's "), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("Unkown on_completion 'nowhere' in "), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("Unkown folder 'nofolder' in "), std::string::npos) << errors[3];
    // Looks for the setup line of the empty text: a file without technologies is still reported as
    // loaded, with a count of 0.
    bool emptyLogged = false;
    for (const std::string& line : LogLines(LOG_CATEGORY_SETUP))
        emptyLogged = emptyLogged || (line.find("TECHNOLOGIES loaded ") == 0 && line.find("' #0") != std::string::npos);
    EXPECT_TRUE(emptyLogged);
}

// Adds four technologies and a country to research them. tech_guarded is the one with a condition,
// tech_once has a single level, and tech_plain has no difficulty and no effects, which keeps the
// progress sums simple.
class ResearchTest : public TechnologyTest
{
protected:
    void SetUp() override
    {
        TechnologyTest::SetUp();
        LoadTechnologies({
            "tech_rifles = { id = 1 max_level = 3 start_year = 1936 first_offset = 1938 additional_offset = 2\n"
            "  difficulty = 4 division_size = 0.5 ic_modifier = 0.05 activate_unit = armor_brigade\n"
            "  activate_building = bt_radar build_cost_ic_modifier = { 0 -0.1 0.2 }\n"
            "  research_bonus_from = { industry_practical = 1 } }\n"
            "tech_once = { id = 2 start_year = 1930 }\n"
            "tech_guarded = { id = 3 max_level = 2 additional_offset = 1 allow = { tech_rifles = 1 } }\n"
            "tech_plain = { id = 4 start_year = 1930 first_offset = 1931 additional_offset = 1 max_level = 5 }\n",
        });
        // Made after the technologies are loaded, because its research state holds a level for
        // each of them.
        m_Country = std::make_unique<CCountry>("AAA", 1);
        ClearLog();
    }
    void TearDown() override
    {
        // The country's state refers to the definitions, so it goes before they do.
        m_Country.reset();
        TechnologyTest::TearDown();
    }
    CTechnologyStatus& Status() { return m_Country->GetTechnologyStatus(); }

    std::unique_ptr<CCountry> m_Country;
};

TEST_F(ResearchTest, RecalculateSumsLevelsAndUnlocks)
{
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    const CSubUnitDefinition& armor = *types.FindByName("armor_brigade");
    const CBuilding& radar = *CBuildingDataBase::GetInstance().FindByName("bt_radar");
    // With no levels researched, the infantry is available from the start. The armour is marked
    // active = no and waits for its technology, as does the building.
    Status().Recalculate();
    EXPECT_TRUE(Status().IsUnitAvailable(*types.FindByName("infantry_brigade")));
    EXPECT_FALSE(Status().IsUnitAvailable(armor));
    EXPECT_FALSE(Status().IsBuildingAvailable(radar));
    EXPECT_EQ(Status().GetValue(TECH_DIVISION_SIZE), Fixed(0));

    Status().SetLevel(Tech("tech_rifles"), 9, false);
    // The technology has three levels, so 9 is stored as 3.
    EXPECT_EQ(Status().GetLevel(Tech("tech_rifles")), 3);
    Status().SetLevel(Tech("tech_rifles"), 2, false);
    // SetLevel changes the level alone. The sums and unlocks below are read after this call.
    Status().Recalculate();
    // Effects count once for each level: two times 0.500 here, and two times 0.050 for the IC
    // below.
    EXPECT_EQ(Status().GetValue(TECH_DIVISION_SIZE), Fixed(1000));
    EXPECT_EQ(Status().GetIcModifier(), Fixed(100));
    EXPECT_TRUE(Status().IsUnitAvailable(armor));
    EXPECT_TRUE(Status().IsBuildingAvailable(radar));
    // The cost modifiers follow the same rule, by building type: twice -0.100 for type 1 and twice
    // 0.200 for type 2.
    EXPECT_EQ(Status().GetIcCostModifier(1), Fixed(-200));
    EXPECT_EQ(Status().GetIcCostModifier(2), Fixed(400));
    EXPECT_EQ(Status().GetEffectiveYear(Tech("tech_rifles")), 1938);

    // One-level-only: levels 0 and 1 only.
    EXPECT_TRUE(Status().CanResearch(Tech("tech_once"), -1));
    Status().SetLevel(Tech("tech_once"), 1, false);
    // -1 asks about the level after the current one. tech_once gives no max_level and ends at 1,
    // so nothing is left.
    EXPECT_FALSE(Status().CanResearch(Tech("tech_once"), -1));
    EXPECT_TRUE(Status().CanResearch(Tech("tech_rifles"), 3));
    EXPECT_FALSE(Status().CanResearch(Tech("tech_rifles"), 4));
}

TEST_F(ResearchTest, SavedMembers)
{
    // The members are level, progress and points. Progress is capped at one whole level, and 0.1
    // becomes 3277, from 3276.8 rounded. It may be negative, and points that are left out count as
    // 0.
    const struct { const char* text; int level; std::int64_t progress; int points; } cases[] = {
        {"tech_rifles = { 3 1.20000 0.500 }", 3, ONE, 500},
        {"tech_rifles = { 3 0.10000 }", 3, 3277, 0},
        {"tech_rifles = { 2 -0.25000 1.500 }", 2, -8192, 1500},
        // A peer's level is kept within the technology's levels.
        {"tech_rifles = { 99 0 0 }", 3, 0, 0},
        {"tech_rifles = { -4 0 0 }", 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        // Levels and points of one row must not show through in the next.
        Status().Clear();
        Read(Status(), c.text, CStream::TYPE_TEXT);
        EXPECT_EQ(Status().GetLevel(Tech("tech_rifles")), c.level) << c.text;
        EXPECT_EQ(Status().GetProgress(Tech("tech_rifles")).GetRaw(), c.progress) << c.text;
        EXPECT_EQ(Status().GetPoints(Tech("tech_rifles")), Fixed(c.points)) << c.text;
    }
    // Unknown keys and malformed members are read to their brace; what follows is read.
    Status().Clear();
    // The three members of tech_plain fail in different ways: a block in the middle, too few
    // values, and no block at all. Two values are the least that is accepted, as the second case
    // above shows.
    Read(Status(), "nothing = { 1 2 3 } tech_plain = { 1 { 2 } 3 } tech_plain = { 1 } tech_plain = 5\n"
                   "tech_once = { 1 0 0 }",
         CStream::TYPE_TEXT);
    EXPECT_EQ(Status().GetLevel(Tech("tech_plain")), 0);
    EXPECT_EQ(Status().GetLevel(Tech("tech_once")), 1);

    Status().SetLevel(Tech("tech_rifles"), 2, false);
    Status().SetProgress(Tech("tech_rifles"), CFixedPoint64::FromRaw(ONE / 4));
    // Gives a second technology points and a little progress, so that the round trip covers all
    // three members.
    Status().ApplyDailyResearch(Tech("tech_plain"), Fixed(1500));
    const std::string text = Write(Status(), CStream::TYPE_TEXT);
    // Progress is written with five decimals and points with three. Coarser progress would not
    // come back as the same raw value.
    EXPECT_NE(text.find("tech_rifles={2 0.25000 0.000}\n"), std::string::npos) << text;
    // Each technology is written in index order, the invalid one first, even when all its values
    // are 0.
    EXPECT_EQ(text.find("notech={0 0.00000 0.000}\n"), 0u) << text;
    // The state is tied to a country, so the reading side is made for the same one.
    ExpectObjectRoundTrip(Status(), [this] { return std::make_unique<CTechnologyStatus>(*m_Country); });
}

TEST_F(ResearchTest, Cost)
{
    LoadTechnologies({"t0 = { id = 1 } t4 = { id = 2 difficulty = 4 }"
                      " tb = { id = 3 research_bonus_from = { industry_practical = 1 } }"
                      " tc = { id = 4 research_bonus_from = { industry_practical = 100 } }"
                      " tn = { id = 5 research_bonus_from = { industry_practical = -100 } }"});
    // Made after the reload, since m_Country was built for the technologies that SetUp loaded.
    CCountry country("BBB", 2);
    CTechnologyStatus& status = country.GetTechnologyStatus();
    const int category = GetTechnologies().FindCategory("industry_practical")->GetIndex();
    country.SetAbility(category, Fixed(10000));
    // An ability counts from 5.000 upwards: the factor is the square root of what lies above,
    // divided by 10. An ability of 10 gives the root of 5, about 2.236, and a factor of about
    // 0.223.
    const CFixedPoint root = FixedPointSqrt(Fixed(5000));
    // Difficulty 0 costs 125 points and difficulty 4 costs 175, or 12.5 more for each step. A
    // bonus lowers the cost by weight times factor. The weight of 100 is applied before the
    // division by 10, so no digit is lost. A negative weight raises the cost and meets no limit
    // here.
    const struct { const char* key; std::int64_t cost; } cases[] = {
        {"t0", 125000},
        {"t4", 175000},
        {"tb", std::int64_t{125000} * (1000 - root.GetRaw() / 10) / 1000},
        {"tc", 12500},  // the bonus stops at 0.900
        {"tn", std::int64_t{125000} * (1000 + 100 * root.GetRaw() / 10) / 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(status.GetCost(Tech(c.key)).GetRaw(), c.cost) << c.key;
    EXPECT_EQ(status.GetPracticalFactor(*GetTechnologies().GetCategory(category)).GetRaw(), root.GetRaw() / 10);
    country.SetAbility(category, Fixed(5000));
    // At exactly 5.000 the root is 0 and the cost is that of a technology without a bonus.
    EXPECT_EQ(status.GetCost(Tech("tb")), Fixed(125000));
    // A difficulty whose cost leaves 32 bits saturates.
    LoadTechnologies({"huge = { id = 1 difficulty = 2000000000 }"});
    CCountry other("CCC", 3);
    // A wrapped cost could be negative or tiny and finish the technology at once.
    EXPECT_EQ(other.GetTechnologyStatus().GetCost(Tech("huge")).GetRaw(), 2147483647);
}

TEST_F(ResearchTest, DailyProgress)
{
    CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(
        ECountryDefine::TECHNOLOGY_YEAR_IMPACT)] = 500;
    // The date lies after each year in which a level of tech_plain is due, so there is no penalty
    // in the first sums.
    SetCurrentGameDate(COrvDate("1935.6.1"));
    // Difficulty 0: 125 points a level; the levels are due in 1930 to 1934.
    const CTechnology& plain = Tech("tech_plain");
    const CFixedPoint64 now = Status().GetDailyProgress(plain, 1, Fixed(1000));
    // One point of 125 is 32768 / 125, or 262 raw units with the fraction cut off.
    EXPECT_EQ(now.GetRaw(), ONE * 1000 / 125000);
    // Level 5, three years ahead at an impact of 0.5, goes 2.5 times slower.
    EXPECT_EQ(plain.GetLevelYear(5), 1934);
    SetCurrentGameDate(COrvDate("1931.6.1"));
    // 1934 lies three years ahead, and each year adds the impact of 0.5: 1 + 3 * 0.5 = 2.5.
    EXPECT_EQ(GetYearPenalty(plain, 5, 1931), Fixed(2500));
    // The order of the divisions matters to the last unit: the penalty comes first, then the cost,
    // each one cutting the fraction. The result is 104.
    EXPECT_EQ(Status().GetDailyProgress(plain, 5, Fixed(1000)).GetRaw(), ONE * 1000 * 1000 / 2500 / 125000);
    SetCurrentGameDate(COrvDate("1935.6.1"));

    EXPECT_EQ(Status().GetDailyProgress(plain, -1, Fixed(0)).GetRaw(), 0);
    // Without points the level is never reached. -1 says so, and no division by zero takes place.
    EXPECT_EQ(Status().GetDaysToComplete(plain, -1, Fixed(0), true), -1);
    // The days are the whole part of the level divided by the daily progress, plus one. A full
    // level a day gives 1 + 1 = 2.
    EXPECT_EQ(Status().GetDaysToComplete(plain, -1, Fixed(125000), true), 2);
    // 32768 / 262 is 125 and a bit, so 126 days.
    EXPECT_EQ(Status().GetDaysToComplete(plain, -1, Fixed(1000), true), 126);
}

TEST_F(ResearchTest, ApplyDailyResearch)
{
    // Late enough for each level to be due, so no penalty slows the progress.
    SetCurrentGameDate(COrvDate("1940.1.1"));
    const CTechnology& plain = Tech("tech_plain");
    const CTechnology& once = Tech("tech_once");
    // 0.3 of a level a day: 37.5 points of 125.
    const CFixedPoint points = Fixed(37500);
    const std::int64_t daily = Status().GetDailyProgress(plain, 1, points).GetRaw();
    // One technology with levels left and one that ends at level 1, treated alike up to the point
    // where a level is completed.
    for (const CTechnology* technology : {&plain, &once})
    {
        // 0.9 and 0.3 make 1.2, enough for one level with 0.2 left over.
        Status().SetProgress(*technology, CFixedPoint64::FromRaw(ONE * 9 / 10));
        EXPECT_TRUE(Status().ApplyDailyResearch(*technology, points)) << technology->GetKey();
        EXPECT_EQ(Status().GetLevel(*technology), 1);
        EXPECT_EQ(Status().GetPoints(*technology), points);
    }
    // The excess is carried into the next level of tech_plain. tech_once has no next level, so its
    // progress goes back to 0.
    EXPECT_EQ(Status().GetProgress(plain).GetRaw(), ONE * 9 / 10 + daily - ONE);
    EXPECT_EQ(Status().GetProgress(once).GetRaw(), 0);
    // The return value tells whether a level was completed, not whether points were spent.
    EXPECT_FALSE(Status().ApplyDailyResearch(plain, Fixed(0)));

    // Negative progress never completes a level.
    Status().SetProgress(plain, CFixedPoint64::FromRaw(-ONE));
    EXPECT_FALSE(Status().ApplyDailyResearch(plain, Fixed(1000)));
    EXPECT_EQ(Status().GetLevel(plain), 1);

    // Instant research completes a level a day, up to the maximum.
    CCurrentGameState::Get().GetGamePlaySettings().SetInstantResearch(true);
    // From level 1 to 5 takes four days, without points and in spite of the negative progress left
    // above.
    for (int day = 0; day < 4; ++day)
        EXPECT_TRUE(Status().ApplyDailyResearch(plain, Fixed(0))) << day;
    EXPECT_EQ(Status().GetLevel(plain), 5);
    // At the maximum the call reports no completed level, so a caller that acts on each completion
    // stops here.
    EXPECT_FALSE(Status().ApplyDailyResearch(plain, Fixed(0)));
    EXPECT_EQ(Status().GetLevel(plain), 5);
}

TEST_F(ResearchTest, CheckDependenciesEnds)
{
    // The condition of tech_guarded cannot hold yet: its level is reset and
    // its queue entry removed; at level 0 it changes nothing more, so the
    // passes end.
    Status().SetLevel(Tech("tech_guarded"), 2, false);
    // tech_plain is queued as well, to show that entries whose condition holds stay in place.
    m_Country->AddToResearchQueue(Tech("tech_guarded"));
    m_Country->AddToResearchQueue(Tech("tech_plain"));
    Status().CheckDependencies(true);
    EXPECT_EQ(Status().GetLevel(Tech("tech_guarded")), 0);
    ASSERT_EQ(m_Country->GetResearchQueue().size(), 1u);
    // The queue holds pointers to the loaded definitions, so addresses can be compared.
    EXPECT_EQ(m_Country->GetResearchQueue()[0].m_Technology, &Tech("tech_plain"));
    bool logged = false;
    for (const std::string& line : ErrorLines())
        logged = logged || line.find("Invalid tech dependency - ") == 0;
    EXPECT_TRUE(logged);

    // While the queue is walked the entry is only marked.
    m_Country->AddToResearchQueue(Tech("tech_guarded"));
    // Taking an entry out while a loop runs over the queue would shift or invalidate what the loop
    // points to. With the flag set, the entry stays in its place and is marked.
    m_Country->SetWalkingResearchQueue(true);
    Status().CheckDependencies(false);
    ASSERT_EQ(m_Country->GetResearchQueue().size(), 2u);
    EXPECT_TRUE(m_Country->GetResearchQueue()[1].m_Removed);
    // Ending the walk removes the marked entries.
    m_Country->SetWalkingResearchQueue(false);
    EXPECT_EQ(m_Country->GetResearchQueue().size(), 1u);
}

TEST_F(ResearchTest, EffectTexts)
{
    // The colour codes used in the texts: G for a change that helps, R for one that hurts, W to go
    // back to normal.
    const std::string G = "\xA7G", R = "\xA7R", W = "\xA7W";
    // Values are multiplied by the level: 0.05 at level 2 shows as 10.00%, and a delay of 2 at
    // level 3 as 6 hours. The colour follows the use and not the sign, so a lower transfer cost or
    // decay is green and a higher decay red.
    const struct { const char* text; int level; std::string expected; } cases[] = {
        {"ic_modifier = 0.05", 2, "Industry: " + G + "+10.00%" + W + "\n"},
        {"supply_transfer_cost = -0.25", 1, "Transfer: " + G + "-0.25" + W + "\n"},
        {"attack_delay = 2", 3, "Delay: " + G + "6 hours" + W + "\n"},
        {"", 1, ""},
        {"decay = { industry_practical = -0.01 }", 1, "Industry practice decay: " + G + "-1.0%" + W + "\n"},
        {"decay = { industry_practical = 0.02 }", 1, "Industry practice decay: " + R + "+2.0%" + W + "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetEffectsText(*ReadEffects(c.text), c.level), c.expected) << c.text;
}

TEST_F(ResearchTest, DescriptionsAndTooltip)
{
    const CTechnology& rifles = Tech("tech_rifles");
    const CCountryTag ours = m_Country->GetTag();
    const CCountryTag other("BBB", 2);
    // The text is looked up from the most exact key to the most general: country, technology and
    // level, then technology and level, then the technology alone.
    EXPECT_EQ(rifles.GetDescription(2, ours), "Our own rifles.");
    EXPECT_EQ(rifles.GetDescription(2, other), "Rifles, second model.");
    // Level 1 has no text of its own and falls through to the general one.
    EXPECT_EQ(rifles.GetDescription(1, ours), "Better rifles.");
    // When no text exists at all, the last key tried is shown.
    EXPECT_EQ(Tech("tech_plain").GetDescription(1, ours), "tech_plain_desc");

    std::string out;
    const std::string unlocks = "Unit: \xA7Y" + CSubUnitDataBase::GetInstance().FindByName("armor_brigade")->GetName() +
                                "\xA7W\nBuilding: \xA7Y" +
                                CBuildingDataBase::GetInstance().FindByName("bt_radar")->GetName() + "\xA7W\n";
    // The unlocks stand at the very start of the tooltip for level 1, and also for -1, which here
    // means the next level.
    for (const int level : {1, -1})
        EXPECT_EQ(rifles.GetTooltip(out, level, nullptr, ours).find(unlocks), 0u) << level;
    rifles.GetTooltip(out, 2, nullptr, ours);
    // The unit and the building come with the first level, so the tooltip of the second doesn't
    // list them again. Its effects are those of two levels together.
    EXPECT_EQ(out.find("Unit: "), std::string::npos);
    EXPECT_NE(out.find("Industry: \xA7G+10.00%"), std::string::npos) << out;
}

TEST_F(ResearchTest, LevelsStayInRangeAndRecordedLevelsEnterTheHistory)
{
    const CTechnology& rifles = Tech("tech_rifles");
    // Levels are held between 0 and the technology's three, from either side.
    const struct { int level; int stored; } cases[] = {{-3, 0}, {-1, 0}, {0, 0}, {2, 2}, {3, 3}, {9, 3}};
    for (const auto& c : cases)
    {
        Status().SetLevel(rifles, c.level, false);
        EXPECT_EQ(Status().GetLevel(rifles), c.stored) << c.level;
    }
    // With false as the last argument none of the changes above enters the history.
    EXPECT_EQ(m_Country->GetHistory().GetEntryCount(), 0);

    Status().SetLevel(rifles, 1, false);
    // The entry takes the current game date, so the date is set before the recorded change.
    SetCurrentGameDate(COrvDate("1939.5.1"));
    Status().SetLevel(rifles, 7, true);
    // The recorded change is held to the maximum like any other: 7 becomes 3.
    EXPECT_EQ(Status().GetLevel(rifles), 3);
    ASSERT_EQ(m_Country->GetHistory().GetEntryCount(), 1);
    EXPECT_EQ(m_Country->GetHistory().GetEntries()[0]->GetDate(), COrvDate("1939.5.1"));
    // Moving the history back gives the level the change replaced.
    m_Country->GetHistory().ExecuteAll(false);
    // The entry keeps the level from before the change, so going back restores 1 and not 0.
    EXPECT_EQ(Status().GetLevel(rifles), 1);
}

TEST_F(ResearchTest, RequirementsDescribeTheAllowCondition)
{
    const CCountryTag ours = m_Country->GetTag();
    // Starts with a leftover text, so that a result merely appended to it would show.
    std::string out = "stale";
    // A technology without an allow condition has no requirements to list.
    EXPECT_EQ(Tech("tech_plain").GetRequirementsText(ours, out), "");
    CEventScope scope(0, nullptr);
    // The condition is described from the point of view of this country, so the expected text
    // needs the same scope.
    scope.SetCountry(ours);
    const std::string expected = Tech("tech_guarded").GetAllow().GetListDescription(scope, false, 0);
    // Makes sure that the comparison below can't pass with two empty texts.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Tech("tech_guarded").GetRequirementsText(ours, out), expected);
}
