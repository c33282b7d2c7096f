// The staged setup's technology stage: levels are worth their research
// days, the minimums hold on every machine, the points left flow into the
// first queued research once, and knowledge is rebuilt and decayed.

#include "source/stagedsetup/staged_setup_fixture.h"

#include "country/country.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "rules/defines.h"
#include "stagedsetup/staged_setup_commands.h"

namespace
{
using namespace staged_setup_test;

// Difficulty 0 at a research input of 1.000: 125 points, 126 days a level.
constexpr int LEVEL_DAYS = 126;

class StagedSetupTechnologyTest : public StagedSetupTest
{
protected:
    void TearDown() override
    {
        Manager().Reset();
        for (ECountryDefine define : {ECountryDefine::BASE_TECH_DECAY, ECountryDefine::MAX_TECH_ABILITY})
            SetDefine(define, 0);
        StagedSetupTest::TearDown();
        CTechnologyDataBase::DeleteInstance();
    }
    void LoadDefinitions() override
    {
        GetTechnologies().LoadStructure(script_test::MakeTextReader(
            "folders = { land_folder }\npractical = { industry_practical }\ntheoretical = { physics_theory }\n"));
        std::vector<std::unique_ptr<CReader>> files;
        files.push_back(script_test::MakeTextReader(
            "plain = { id = 1 max_level = 5 additional_offset = 1 on_completion = physics_theory }\n"
            "other = { id = 2 max_level = 5 additional_offset = 1 on_completion = physics_theory }\n"
            "stalled = { id = 3 max_level = 5 additional_offset = 1 difficulty = 2000000000 }\n"));
        GetTechnologies().LoadTechnologies(std::move(files));
        // The infantry gives practice in industry once the categories exist.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 3 default_organisation = 40 "
                  "on_completion = industry_practical completion_size = 0.250 }\n"
                  "hq_brigade = { type = land max_strength = 1 default_organisation = 20 }\n");
        CSubUnitDataBase::DeleteInstance();
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    }
    static void SetDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    static const CTechnology& Tech(const char* key) { return *GetTechnologies().GetTechnology(key); }
    static CTechnologyStatus& Status() { return Country("GER").GetTechnologyStatus(); }
    static CCgmTechnologyEntry& Entry() { return *Manager().GetTechnologyEntry(Tag("GER")); }
    void WriteTemplate(const std::string& technology)
    {
        WriteData("cgm/t.txt", "template_default = { technology = { " + technology + " } }\n");
        ASSERT_TRUE(Manager().LoadTemplates("cgm/t.txt"));
    }
    // Both countries confirm the diplomacy stage.
    static void BeginTechnologyStage()
    {
        CCgmSetStageCommand german(Tag("GER"), 1);
        CCgmSetStageCommand english(Tag("ENG"), 1);
        ASSERT_TRUE(Run(german, HOST_PLAYER));
        ASSERT_TRUE(Run(english, ENGLISH_PLAYER));
    }
    std::uint64_t Posted() const { return m_Session->GetPostedCommandCount(); }
    // The posted commands run.
    void Flush() const
    {
        for (int update = 0; update < 3; ++update)
            m_Session->Update();
    }
};

TEST_F(StagedSetupTechnologyTest, LevelsAreWorthTheirResearchDays)
{
    Status().SetLevel(Tech("plain"), 2, false);
    Status().SetLevel(Tech("stalled"), 2, false);
    WriteTemplate("extra_points = 126");
    StartMode();
    BeginTechnologyStage();
    // Two levels of each: 2 × 126 days, and -1 for each level of no progress.
    EXPECT_EQ(Entry().m_Points, LEVEL_DAYS + 2 * LEVEL_DAYS - 2);
    EXPECT_EQ(Manager().GetResearchCost(Entry(), Tech("stalled"), 4, true), -2);

    // A level below the saved one gives its days back; raising it again
    // costs them.
    CCgmTechResearchChangeCommand lower(Tag("GER"), &Tech("plain"), 1);
    ASSERT_TRUE(Run(lower, HOST_PLAYER));
    EXPECT_EQ(Manager().GetSpentTechnologyPoints(Entry()), -LEVEL_DAYS);
    EXPECT_EQ(Manager().GetResearchCost(Entry(), Tech("plain"), 2, true), LEVEL_DAYS);
    CCgmTechResearchChangeCommand raise(Tag("GER"), &Tech("plain"), 3);
    ASSERT_TRUE(Run(raise, HOST_PLAYER));
    EXPECT_EQ(Manager().GetSpentTechnologyPoints(Entry()), LEVEL_DAYS);
}

// A stage's choices count in its budget alone: a technology change is valid
// in the technology stage only, and only within the template's points, on
// the machine of any player alike (GER's machine judges ENG's commands).
TEST_F(StagedSetupTechnologyTest, AChangeIsValidInItsStageAloneAndWithinItsPoints)
{
    WriteTemplate("extra_points = 200");
    StartMode();
    const auto change = [](int level) {
        auto command = std::make_unique<CCgmTechResearchChangeCommand>(Tag("ENG"), &Tech("plain"), level);
        command->SetSender(ENGLISH_PLAYER);
        return command;
    };
    const auto progress = [](std::int64_t raw) {
        auto command =
            std::make_unique<CCgmTechResearchSetProgressCommand>(Tag("ENG"), &Tech("plain"), CFixedPoint64::FromRaw(raw));
        command->SetSender(ENGLISH_PLAYER);
        return command;
    };
    EXPECT_FALSE(change(1)->IsValid()) << "the diplomacy stage";
    EXPECT_FALSE(CCgmTechResearchClearAllCommand(Tag("ENG")).IsValid()) << "the diplomacy stage";
    BeginTechnologyStage();
    EXPECT_TRUE(change(1)->IsValid()) << "126 of 200 points";
    EXPECT_FALSE(change(2)->IsValid()) << "252 of 200 points";
    ASSERT_TRUE(Run(*change(1), ENGLISH_PLAYER));
    EXPECT_TRUE(progress(0)->IsValid());
    EXPECT_TRUE(progress(std::int64_t{74} * CTechnologyStatus::ONE_LEVEL / LEVEL_DAYS)->IsValid()) << "74 left";
    EXPECT_FALSE(progress(CTechnologyStatus::ONE_LEVEL)->IsValid()) << "a whole level for 74 points";
    EXPECT_TRUE(change(0)->IsValid()) << "points given back";
    for (int stage : {2})
    {
        CCgmSetStageCommand german(Tag("GER"), stage);
        CCgmSetStageCommand english(Tag("ENG"), stage);
        ASSERT_TRUE(Run(german, HOST_PLAYER));
        ASSERT_TRUE(Run(english, ENGLISH_PLAYER));
    }
    ASSERT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_DEPLOYMENT);
    EXPECT_FALSE(change(0)->IsValid()) << "after the technology stage";
    EXPECT_FALSE(progress(0)->IsValid()) << "after the technology stage";
}

// The minimums are kept for every human country on every machine: ENG's
// change below its minimum is refused on GER's machine as on its own.
TEST_F(StagedSetupTechnologyTest, MinimumsHoldForEveryCountryAndAreCutToTheSavedLevel)
{
    for (const char* tag : {"GER", "ENG"})
        Country(tag).GetTechnologyStatus().SetLevel(Tech("plain"), 2, false);
    WriteTemplate("tech_minimums = { plain = 2 other = 3 } extra_points = 126");
    StartMode();
    BeginTechnologyStage();
    const CCgmTechnologyEntry& english = *Manager().GetTechnologyEntry(Tag("ENG"));
    EXPECT_EQ(english.m_MinimumLevels[static_cast<std::size_t>(Tech("plain").GetIndex())], 2);
    EXPECT_EQ(english.m_MinimumLevels[static_cast<std::size_t>(Tech("other").GetIndex())], 0) << "cut to saved";
    CCgmTechResearchChangeCommand below(Tag("ENG"), &Tech("plain"), 1);
    EXPECT_FALSE(Run(below, ENGLISH_PLAYER));
    CCgmTechResearchChangeCommand above(Tag("ENG"), &Tech("plain"), 3);
    EXPECT_TRUE(Run(above, ENGLISH_PLAYER));
}

TEST_F(StagedSetupTechnologyTest, PointsOfAWholeLevelCompleteItOnce)
{
    WriteTemplate("extra_points = 126");
    StartMode();
    BeginTechnologyStage();
    Manager().UpdateStageWork();
    EXPECT_EQ(Posted(), 0u) << "an empty queue";
    EXPECT_EQ(Manager().GetRemainingPoints(1), 126);

    // Exactly one level's days: one execute command, however many frames pass.
    Country("GER").AddToResearchQueue(Tech("plain"));
    for (int frame = 0; frame < 5; ++frame)
        Manager().UpdateStageWork();
    EXPECT_EQ(Posted(), 1u);
    Flush();
    EXPECT_EQ(Status().GetLevel(Tech("plain")), 1);
    Manager().UpdateStageWork();
    EXPECT_EQ(Manager().GetRemainingPoints(1), 0);
}

TEST_F(StagedSetupTechnologyTest, PointsOfPartOfALevelAreHeldAsProgress)
{
    WriteTemplate("extra_points = 63");
    Status().SetProgress(Tech("other"), CFixedPoint64::FromRaw(CTechnologyStatus::ONE_LEVEL / 2 + 5));
    StartMode();
    BeginTechnologyStage();
    Country("GER").AddToResearchQueue(Tech("plain"));
    Country("GER").AddToResearchQueue(Tech("other"));
    for (int frame = 0; frame < 5; ++frame)
        Manager().UpdateStageWork();
    // Half a level for the first; the second's progress back to 0.
    EXPECT_EQ(Posted(), 2u);
    EXPECT_EQ(Manager().GetRemainingPoints(1), 0);
    Flush();
    EXPECT_EQ(Status().GetProgress(Tech("plain")).GetRaw(), std::int64_t{63} * CTechnologyStatus::ONE_LEVEL / 126);
    EXPECT_EQ(Status().GetProgress(Tech("other")).GetRaw(), 0);
    Manager().UpdateStageWork();
    EXPECT_EQ(Posted(), 2u) << "nothing left to change";
}

TEST_F(StagedSetupTechnologyTest, ALevelOfNoProgressTakesNoPoints)
{
    WriteTemplate("extra_points = 500");
    StartMode();
    BeginTechnologyStage();
    Country("GER").AddToResearchQueue(Tech("stalled"));
    Manager().UpdateStageWork();
    EXPECT_EQ(Posted(), 0u);
    EXPECT_EQ(Status().GetLevel(Tech("stalled")), 0);
}

TEST_F(StagedSetupTechnologyTest, TheoryIsRebuiltFromTheLevelsAndDecays)
{
    const int physics = GetTechnologies().FindCategory("physics_theory")->GetIndex();
    Status().SetLevel(Tech("plain"), 2, false);
    Status().SetLevel(Tech("other"), 1, false);
    Country("GER").SetAbility(physics, CFixedPoint(7));
    SetDefine(ECountryDefine::BASE_TECH_DECAY, -100);
    SetDefine(ECountryDefine::MAX_TECH_ABILITY, 100000);
    StartMode();
    // No decay months: rebuilt, not reduced.
    Manager().RecalculateTheory(Tag("GER"));
    EXPECT_EQ(Country("GER").GetOwnAbility(physics), CFixedPoint(3));

    WriteData("cgm/settings.txt", "theory_decay_months = 2\n");
    ASSERT_TRUE(Manager().LoadSettings("cgm/settings.txt"));
    Manager().RecalculateTheory(Tag("GER"));
    // -0.1 a month for two months, less the share the reinforcement and
    // upgrade sliders take.
    const std::int64_t refit = Country("GER").GetRefitShare().GetRaw();
    ASSERT_LT(refit, 1000);
    const std::int64_t change = (1000 - refit) * -100 / 1000 * 2000 / 1000;
    EXPECT_EQ(Country("GER").GetOwnAbility(physics).GetRaw(), 3000 * (1000 + change) / 1000);
}

// The practical knowledge is rebuilt from the brigades alone (the old value
// goes, the theory stays) and decays with the category's extra factor.
TEST_F(StagedSetupTechnologyTest, PracticeIsRebuiltFromTheBrigadesAndDecays)
{
    const int industry = GetTechnologies().FindCategory("industry_practical")->GetIndex();
    const int physics = GetTechnologies().FindCategory("physics_theory")->GetIndex();
    Country("GER").SetAbility(industry, CFixedPoint(9));
    Country("GER").SetAbility(physics, CFixedPoint(7));
    // In the countries' own lists, where the game keeps them.
    const auto own = [this](int location, const std::vector<const char*>& types, const char* owner) {
        Country(owner).AddUnit(m_Units.Release(Make(LEVEL_DIVISION, location, types, owner)));
    };
    own(1, {"infantry_brigade", "infantry_brigade", "hq_brigade"}, "GER");
    own(2, {"infantry_brigade"}, "GER");
    own(3, {"infantry_brigade"}, "ENG");
    SetDefine(ECountryDefine::BASE_TECH_DECAY, -100);
    SetDefine(ECountryDefine::MAX_TECH_ABILITY, 100000);
    StartMode();
    Manager().RecalculatePractice(Tag("GER"));
    EXPECT_EQ(Country("GER").GetOwnAbility(industry), CFixedPoint::FromRaw(750)) << "three of its own brigades";
    EXPECT_EQ(Country("GER").GetOwnAbility(physics), CFixedPoint(7)) << "the theory is not touched";

    WriteData("cgm/settings.txt", "practice_decay_months = 2\nextra_practice_decay = { industry_practical = 1.500 }\n");
    ASSERT_TRUE(Manager().LoadSettings("cgm/settings.txt"));
    Manager().RecalculatePractice(Tag("GER"));
    const std::int64_t refit = Country("GER").GetRefitShare().GetRaw();
    const std::int64_t change = (1000 - refit) * -100 / 1000 * (1500 * 2) / 1000;
    ASSERT_LT(change, 0);
    EXPECT_EQ(Country("GER").GetOwnAbility(industry).GetRaw(), 750 * (1000 + change) / 1000);
}
} // namespace
