// A country's historical unit models: the defaults, the model files, and
// the matching and naming of sub-units.

#include "country/historical_model.h"

#include "country/country.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "source/units/subunit_fixture.h"
#include "text/text_database.h"
#include "units/construction_owners.h"
#include "units/subunit_definition.h"
#include "worldgen/localisation_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Two types are enough to show that a technology counts only for the types its block names: rifles
// names infantry_brigade alone, so a fighter model must refuse it. The type names here have to
// match those in the technology texts below.
const char* const MODEL_TYPES =
    "fighter = { type = air max_strength = 100 air_attack = 3 }\n"
    "infantry_brigade = { type = land max_strength = 100 soft_attack = 2 }\n";
// engine and airframe change the fighter; doctrine changes it without the
// change flag; radio is a one-off with a prerequisite; rifles changes the
// infantry only.
const char* const MODEL_TECHNOLOGIES =
    "engine = { id = 1 max_level = 5 additional_offset = 1 fighter = { air_attack = 1 } }\n"
    "airframe = { id = 2 max_level = 5 additional_offset = 1 fighter = { air_defence = 1 } }\n"
    "doctrine = { id = 3 max_level = 5 additional_offset = 1 change = no fighter = { air_attack = 1 } }\n"
    "radio = { id = 4 max_level = 1 allow = { engine = 1 } fighter = { air_defence = 1 } }\n"
    "rifles = { id = 5 max_level = 3 additional_offset = 1 infantry_brigade = { soft_attack = 1 } }\n";
} // namespace

// The fixture puts its own two types and five technologies in place of the usual unit data and
// leaves Germany without models. A test first calls CreateDefaultModels and then reads or overlays
// the list.
class HistoricalModelTest : public CSubUnitTest
{
protected:
    void SetUp() override
    {
        // This call goes past CSubUnitTest::SetUp, so the steps below do its work with other data.
        // A step added there does not reach these tests, although TearDown does run
        // CSubUnitTest::TearDown.
        CInstitutionsTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        GetTechnologies().LoadStructure(Reader("practical = { infantry_practical }"));
        ASSERT_TRUE(m_Folder.IsMade());
        // The folders must exist before the files are written, since std::ofstream creates none
        // and would fail without a message.
        std::filesystem::create_directories(m_Folder.GetPath() / "units" / "models");
        // The stream is a temporary, so the file is closed at the end of the statement and
        // complete before the folder is mounted.
        std::ofstream(m_Folder.GetPath() / "units" / "types.txt") << MODEL_TYPES;
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
        // The types come after the mount, because their file lies in the mounted folder, and
        // before the technologies, whose blocks refer to them.
        CSubUnitDataBase::GetInstance().Load(Reader(""), Reader(""));
        std::vector<std::unique_ptr<CReader>> files;
        files.push_back(Reader(MODEL_TECHNOLOGIES));
        GetTechnologies().LoadTechnologies(std::move(files));
        m_Countries = std::make_unique<subunit_test::CCountries>();
        SetUnitServices(&m_Services);
        // The define is in thousandths: 12000 gives twelve default models.
        SetMilitary(EMilitaryDefine::HISTORICAL_MODEL_MAX, 12000);
        // The model file test compares the number of error lines exactly, so anything logged
        // during loading has to go first.
        ClearLog();
    }
    void TearDown() override
    {
        SetMilitary(EMilitaryDefine::HISTORICAL_MODEL_MAX, 0);
        // Names are looked up in the current text database, so one left in place would change the
        // fallback names a later test expects.
        CTextDatabase::SetInstance(nullptr);
        CSubUnitTest::TearDown();
    }

    CCountry& Germany() const { return Country(1); }
    static const CTechnology& Technology(const char* key) { return *GetTechnologies().GetTechnology(key); }
    // The type must be a known one: the result of GetHistoricalModels is dereferenced without a
    // check, and an index outside the types gives null.
    CHistoricalModelDataBase& Models(const char* type) const
    {
        return *Germany().GetHistoricalModels(Type(type).GetIndex());
    }
    // Writing has no effect on the models until LoadModels runs.
    void WriteModelFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_Folder.GetPath() / "units" / "models" / name) << text;
    }
    // A fighter wing with the levels of engine, airframe, doctrine and radio.
    static std::unique_ptr<CSubUnit> Fighter(int engine, int airframe, int doctrine, int radio)
    {
        std::unique_ptr<CSubUnit> wing = ReadSubUnit(TOKEN_wing, "type = fighter");
        for (SSubUnitUpgrade& upgrade : wing->GetUpgrades())
        {
            const std::string& key = upgrade.m_Technology->GetKey();
            // The last branch takes every other key as radio. That holds while these four are the
            // only technologies that change the fighter.
            upgrade.m_Level = key == "engine" ? engine : key == "airframe" ? airframe : key == "doctrine" ? doctrine : radio;
        }
        return wing;
    }
    // Keys replace the technology pointers so that a failed comparison prints readable names. The
    // order is kept, so the tests check it too.
    static std::vector<std::pair<std::string, int>> Requirements(const CHistoricalModel& model)
    {
        std::vector<std::pair<std::string, int>> requirements;
        for (const auto& [technology, level] : model.GetRequirements())
            requirements.emplace_back(technology->GetKey(), level);
        return requirements;
    }
};

TEST_F(HistoricalModelTest, DefaultsGiveEveryTypeTwelveModels)
{
    Germany().CreateDefaultModels();
    const CHistoricalModelDataBase& fighters = Models("fighter");
    ASSERT_EQ(fighters.GetCount(), 12);
    EXPECT_EQ(fighters.GetModels()[11]->GetNumber(), 11);
    // The one-off radio with a prerequisite stays at level 0.
    using R = std::vector<std::pair<std::string, int>>;
    // Numbers count from 0, so model 3 is the fourth in the list and asks for level 3 of each
    // repeatable technology.
    EXPECT_EQ(Requirements(*fighters.GetModels()[3]), (R{{"engine", 3}, {"airframe", 3}, {"doctrine", 3}, {"radio", 0}}));
    EXPECT_EQ(Models("infantry_brigade").GetCount(), 12);
    EXPECT_EQ(Germany().GetHistoricalModels(99), nullptr);

    // Thousandths are cut to whole models, so 2500 gives 2. Negative values give none, and 100 is
    // the ceiling, so 150000 gives the same count as 100000.
    const struct
    {
        int m_Define;
        int m_Count;
    } cases[] = {{-1000, 0}, {0, 0}, {2500, 2}, {100000, 100}, {150000, 100}};
    for (const auto& c : cases)
    {
        SetMilitary(EMilitaryDefine::HISTORICAL_MODEL_MAX, c.m_Define);
        // The new define takes effect only when the defaults are built again. The count drops from
        // 12 to 0 in the first case, so the call replaces the list instead of adding to it.
        Germany().CreateDefaultModels();
        EXPECT_EQ(Models("fighter").GetCount(), c.m_Count) << c.m_Define;
    }
}

TEST_F(HistoricalModelTest, ExactAndNearestModels)
{
    Germany().CreateDefaultModels();
    const CHistoricalModelDataBase& fighters = Models("fighter");
    // Doctrine has no change flag: any level matches model 2.
    EXPECT_EQ(fighters.FindExactModel(*Fighter(2, 2, 5, 0))->GetNumber(), 2);
    // A default model asks for the same level of engine and airframe, so 2 and 3 together fit
    // none, and an exact search answers null.
    EXPECT_EQ(fighters.FindExactModel(*Fighter(2, 3, 2, 0)), nullptr);
    EXPECT_EQ(fighters.FindNearestModel(*Fighter(2, 2, 5, 0))->GetNumber(), 2);
    // Engine 2 and airframe 3 are as near to model 2 as to model 3: the lower wins.
    EXPECT_EQ(fighters.FindNearestModel(*Fighter(2, 3, 0, 0))->GetNumber(), 2);
    EXPECT_EQ(fighters.FindNearestModel(*Fighter(3, 4, 0, 0))->GetNumber(), 3);

    // As the country would build it today.
    Germany().GetTechnologyStatus().SetLevel(Technology("engine"), 1, false);
    // Both levels are needed for an exact match: engine 1 with airframe 0 would lie between models
    // 0 and 1. Doctrine can stay behind because it has no change flag.
    Germany().GetTechnologyStatus().SetLevel(Technology("airframe"), 1, false);
    EXPECT_EQ(fighters.FindExactModelForCountry(Germany())->GetNumber(), 1);
    EXPECT_EQ(fighters.FindNearestModelForCountry(Germany())->GetNumber(), 1);

    // Applying a model sets the levels it names.
    std::unique_ptr<CSubUnit> wing = Fighter(0, 0, 0, 0);
    fighters.GetModels()[4]->ApplyToSubUnit(*wing);
    EXPECT_EQ(fighters.FindExactModel(*wing)->GetNumber(), 4);
    // With no models even the nearest search answers null, so callers must check before using the
    // result.
    CHistoricalModelDataBase empty(Type("fighter"), Germany().GetTag());
    EXPECT_EQ(empty.FindNearestModel(*wing), nullptr);
}

TEST_F(HistoricalModelTest, NamesFromTheTextsElseTheTypeAndARomanNumber)
{
    Germany().CreateDefaultModels();
    const CHistoricalModel& first = *Models("fighter").GetModels()[0];
    EXPECT_EQ(first.GetName(), "fighter (I)");
    EXPECT_EQ(Models("fighter").GetModels()[3]->GetName(), "fighter (IV)");
    // Model 3 has two texts, and the one with the country's tag wins over the general one. The
    // reference taken before this point gives the new name afterwards, so the name is looked up at
    // each call and not stored.
    CTextDatabase::SetInstance(CTextDatabase::Build(
        BuildLocalisationTable({{"fighter_0", "Biplane"}, {"GER_fighter_3", "Bf 109"}, {"fighter_3", "Monoplane"}}),
        CTextFormat::LANGUAGE_ENGLISH));
    EXPECT_EQ(first.GetName(), "Biplane");
    EXPECT_EQ(Models("fighter").GetModels()[3]->GetName(), "Bf 109");
}

TEST_F(HistoricalModelTest, ModelFilesReadModelsAgainByNumber)
{
    Germany().CreateDefaultModels();
    // The address is kept to show that the file changes the existing object. Building the defaults
    // again after this line could leave it dangling.
    const CHistoricalModel* before = Models("fighter").GetModels()[1].get();
    // The defaults hold numbers 0 to 11. Number 1 is therefore read again, 12 is the next free one
    // and is appended, and 14 would leave a gap at 13 and is refused.
    WriteModelFile("ger_models.txt",
                   "fighter.1 = { engine = 4 airframe = 4 doctrine = 2 radio = 1 }\n"
                   "fighter.12 = { engine = 5 airframe = 5 doctrine = 5 radio = 1 }\n"
                   "fighter.14 = { engine = 5 }\n"
                   "fighter.x1 = { engine = 5 }\n"
                   "fighter = { engine = 5 }\n"
                   "fighter.1.2 = { engine = 5 }\n"
                   "bomber.0 = { engine = 5 }\n"
                   "fighter.2 = { engine = 9 airframe = 2 doctrine = 2 rifles = 1 jet = 1 radio = 0 }\n");
    // Neither this file nor the next may add an error line; the exact count at the end would show
    // it.
    WriteModelFile("X.txt", "fighter.0 = { engine = 5 }\n");
    WriteModelFile("ITA_models.txt", "fighter.0 = { engine = 5 }\n");
    CSubUnitDataBase::GetInstance().LoadModels();

    // Read again in place: the same model object.
    ASSERT_EQ(Models("fighter").GetModels()[1].get(), before);
    using R = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(Requirements(*before), (R{{"engine", 4}, {"airframe", 4}, {"doctrine", 2}, {"radio", 1}}));
    // Twelve defaults and the appended fighter.12 make 13; the refused statements add nothing.
    EXPECT_EQ(Models("fighter").GetCount(), 13);
    // A level beyond the maximum is clamped; the technologies that do not
    // change the type are logged and skipped.
    EXPECT_EQ(Requirements(*Models("fighter").GetModels()[2]),
              (R{{"engine", 5}, {"airframe", 2}, {"doctrine", 2}, {"radio", 0}}));
    const std::vector<std::string> expected = {
        "error in model order in model file",   // fighter.14
        "error in model order in model file",   // fighter.x1
        "broken statement in model file",       // fighter
        "broken statement in model file",       // fighter.1.2
        "unknown unit type in model file",      // bomber.0
        "Level 9 of engine for GER -fighter is taken as 5",
        "rifles is not a valid tech for GER -fighter",
        "Unknown technology type'jet' for GER -fighter",
    };
    const std::vector<std::string> errors = ErrorLines();
    for (const std::string& line : expected)
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&line](const std::string& error) { return error.find(line) != std::string::npos; }))
            << line;
    // The loop above accepts the lines in any order and finds only missing ones. Comparing the
    // sizes catches an unexpected extra line.
    EXPECT_EQ(errors.size(), expected.size()) << ::testing::PrintToString(errors);

    // A brigade construction reads the levels of the model.
    std::vector<int> levels;
    // The levels come in the order engine, airframe, doctrine, radio. Number 13 is one past the
    // last model, 12, and makes the call fail.
    EXPECT_TRUE(GetConstructionOwners().GetHistoricalModelLevels(Germany(), Type("fighter"), 1, levels));
    EXPECT_EQ(levels, (std::vector<int>{4, 4, 2, 1}));
    EXPECT_FALSE(GetConstructionOwners().GetHistoricalModelLevels(Germany(), Type("fighter"), 13, levels));
}

TEST_F(HistoricalModelTest, ASubUnitReadWithAModelTakesItsLevels)
{
    Germany().CreateDefaultModels();
    // Level 3 differs from what models 0 and 2 give, so the results show where doctrine came from:
    // model 2 keeps its own 2, while the 0 of model 0 becomes 3.
    Germany().GetTechnologyStatus().SetLevel(Technology("doctrine"), 3, false);
    // The unit ties the wing to Germany, whose models and technology levels are used while it is
    // read.
    subunit_test::CTestUnit unit(LEVEL_AIR, Germany().GetTag());
    const auto levels = [&unit](const char* text) {
        std::vector<int> read;
        const std::unique_ptr<CSubUnit> wing = ReadSubUnit(TOKEN_wing, text, &unit);
        for (const SSubUnitUpgrade& upgrade : wing->GetUpgrades())
            read.push_back(upgrade.m_Level);
        return read;
    };
    // Model 2 names every technology; model 0 leaves doctrine, without the
    // change flag, at 0, which then takes the owner's level.
    EXPECT_EQ(levels("type = fighter historical_model = 2"), (std::vector<int>{2, 2, 2, 0}));
    EXPECT_EQ(levels("type = fighter historical_model = 0"), (std::vector<int>{0, 0, 3, 0}));
    // A number outside the list leaves the levels as read.
    EXPECT_EQ(levels("type = fighter historical_model = 99 engine = { 4 0 }"), (std::vector<int>{4, 0, 0, 0}));
}
