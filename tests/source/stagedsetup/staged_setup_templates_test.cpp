// The staged setup's templates and settings files: which template a country
// gets, how a bad key or number is reported and what the file still gives.

#include "source/stagedsetup/staged_setup_fixture.h"

#include "map/building.h"

#include <climits>

namespace
{
using staged_setup_test::StagedSetupTest;

constexpr const char* TEMPLATES = "cgm/standard/templates.txt";

// Builds one template block as script text. The points come in as text so that a test can also
// write numbers no int could hold, or no number at all. The officers key is left out on purpose,
// since a test below reads the value a template has without it. An empty name gives the bare key
// "template_".
std::string TemplateOf(const std::string& name, const std::string& diplomacyPoints)
{
    return "template_" + name + " = { diplomacy = { total_points = " + diplomacyPoints +
           " } technology = { extra_points = 4 } deployment = { manpower = 7 } }\n";
}

class StagedSetupTemplatesTest : public StagedSetupTest
{
protected:
    // Overwrites the same file and drops the templates of the load before, so that counts and
    // lookups see this text alone. A false result does not mean an empty list: templates read from
    // a faulty file can still be there.
    bool Load(const std::string& text)
    {
        WriteData(TEMPLATES, text);
        Manager().ClearTemplates();
        return Manager().LoadTemplates(TEMPLATES);
    }
    // Looks the name up as a country would, fallback to the default included. The -1 for no
    // template can't be mistaken for points, which are read as 0 to INT_MAX.
    static int DiplomacyPointsOf(const std::string& name)
    {
        const CCGMTemplate* found = Manager().GetTemplate(name);
        return found != nullptr ? found->GetDiplomacy().m_TotalPoints : -1;
    }
};

TEST_F(StagedSetupTemplatesTest, ACountryGetsItsOwnTemplateElseTheDefault)
{
    // GER appears twice with different points, 30 and then 99, so the result shows which of the
    // two was taken.
    ASSERT_TRUE(Load(TemplateOf("default", "20") + TemplateOf("GER", "30") + TemplateOf("GER", "99") +
                     TemplateOf("", "5")));
    EXPECT_EQ(DiplomacyPointsOf("GER"), 30) << "the first of two equal names wins";
    EXPECT_EQ(DiplomacyPointsOf("ENG"), 20);
    EXPECT_EQ(DiplomacyPointsOf("ger"), 20) << "names match case and all";
    EXPECT_EQ(DiplomacyPointsOf(""), 5) << "\"template_\" alone names the empty template";
    const CCGMTemplate* german = Manager().GetTemplate("GER");
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->GetTechnology().m_ExtraPoints, 4);
    EXPECT_EQ(german->GetDeployment().m_Manpower, 7);
    EXPECT_EQ(german->GetDeployment().m_Officers, -1) << "no officers key grants -1";
}

TEST_F(StagedSetupTemplatesTest, TheDefaultStaysFoundAsTheListGrows)
{
    // The default is kept by its place: later templates move the list's storage.
    std::string text = TemplateOf("default", "20");
    for (int i = 0; i < 40; ++i)
        text += TemplateOf("T" + std::to_string(i), "1");
    // SOV matches none of T0 to T39, which all hold 1 point, so 20 can only come from the default
    // at the head of the 41 templates.
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(DiplomacyPointsOf("SOV"), 20);
}

TEST_F(StagedSetupTemplatesTest, FailedFilesReportAndKeepWhatTheyRead)
{
    struct SCase
    {
        const char* m_What;
        std::string m_Text;
        int m_Templates;
        bool m_HasDefault;
        const char* m_Logged;
    };
    // In the first two cases the default template is read and counted, yet the lookup for SOV is
    // expected to find nothing: after a syntax error the templates stay in the list, but none
    // serves as the default.
    const SCase cases[] = {
        {"a bare tag stops nothing after it", TemplateOf("default", "20") + "GER = { diplomacy = { total_points = 9 } }\n" +
                                                  TemplateOf("ENG", "8"),
         2, false, "Syntax Error in"},
        {"a short key", "templ = { }\n" + TemplateOf("default", "20"), 1, false, "Syntax Error in"},
        {"no default", TemplateOf("GER", "30"), 1, false, "Error: default template not found in"},
    };
    for (const SCase& entry : cases)
    {
        // The log is emptied for each case because exactly one message is expected per load.
        m_Log.clear();
        EXPECT_FALSE(Load(entry.m_Text)) << entry.m_What;
        EXPECT_EQ(static_cast<int>(Manager().GetTemplates().size()), entry.m_Templates) << entry.m_What;
        // No case defines a template for SOV, so a result here could only be the default.
        EXPECT_EQ(Manager().GetTemplate("SOV") != nullptr, entry.m_HasDefault) << entry.m_What;
        EXPECT_EQ(CountLogged(entry.m_Logged), 1) << entry.m_What;
    }
    Manager().ClearTemplates();
    EXPECT_FALSE(Manager().LoadTemplates("cgm/none/templates.txt"));
    EXPECT_FALSE(Manager().LoadTemplates(""));
}

TEST_F(StagedSetupTemplatesTest, PointsOutsideZeroToIntMaxAreMalformedAndKeepTheirValue)
{
    struct SCase
    {
        const char* m_Value;
        int m_Points;
        bool m_Malformed;
    };
    // The values sit on both sides of the limits: 2147483648 is INT_MAX + 1, and 4294967295 would
    // turn into -1 if it were wrapped to 32 bits.
    const SCase cases[] = {
        {"0", 0, false},         {"2147483647", INT_MAX, false}, {"-1", 0, true},
        {"2147483648", 0, true}, {"4294967295", 0, true},        {"ten", 0, true},
    };
    for (const SCase& entry : cases)
    {
        m_Log.clear();
        // A malformed number only warns: the load still succeeds and the field stays at 0.
        ASSERT_TRUE(Load(TemplateOf("default", entry.m_Value))) << entry.m_Value;
        EXPECT_EQ(DiplomacyPointsOf("GER"), entry.m_Points) << entry.m_Value;
        EXPECT_EQ(!Warnings().empty(), entry.m_Malformed) << entry.m_Value;
    }
}

TEST_F(StagedSetupTemplatesTest, SettingsOverwriteOnlyWhatTheFileNames)
{
    // Loaded before the settings, so that industry and fort exist with an index to query by.
    CBuildingDataBase::GetInstance().Load(
        script_test::MakeTextReader("industry = { max_level = 10 }\nfort = { max_level = 10 }\n"));
    const int industry = CBuildingDataBase::GetInstance().FindByName("industry")->GetIndex();
    const int fort = CBuildingDataBase::GetInstance().FindByName("fort")->GetIndex();
    // The blocks mix known names with unknown ones, so a bad entry must be skipped without losing
    // its neighbours or the keys after it, such as practice_decay_months at the end.
    WriteData("cgm/a.txt", "officers_ratio = 1.250\ntheory_decay_months = 12\n"
                           "destroyable_buildings = { industry = no fort = yes nothing = no }\n"
                           "unit_cost_mult = { infantry_brigade = 1.500 unknown_brigade = 2.0 }\n"
                           "extra_practice_decay = { no_category = 2.0 }\npractice_decay_months = 6\n");
    WriteData("cgm/b.txt", "theory_decay_months = 3\n");
    ASSERT_TRUE(Manager().LoadSettings("cgm/a.txt"));
    EXPECT_EQ(CountLogged("CCGMUnitCostMult::ReadMember() - Invalid unit type token."), 1);
    EXPECT_EQ(CountLogged("CCGExtraPracticeDecay::ReadMember() - Invalid technology category token."), 1);
    ASSERT_TRUE(Manager().LoadSettings("cgm/b.txt"));
    // The failed load comes before the checks below, which therefore also show that it changes
    // none of the values: the theory decay is still 3, from 12 and then 3.
    EXPECT_FALSE(Manager().LoadSettings("cgm/missing.txt"));

    EXPECT_EQ(Manager().GetTheoryDecayMonths(), 3);
    EXPECT_EQ(Manager().GetPracticeDecayMonths(), 6) << "the second file names no practice decay";
    EXPECT_EQ(Manager().GetOfficersRatio(), CFixedPoint::FromRaw(1250));
    EXPECT_FALSE(Manager().IsDestroyable(industry)) << "cleared, and the later file leaves it so";
    EXPECT_TRUE(Manager().IsDestroyable(fort));
    const int infantry = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade")->GetIndex();
    EXPECT_EQ(Manager().GetUnitCostMultipliers().GetMultiplier(infantry), CFixedPoint::FromRaw(1500));
    // Only infantry_brigade has an entry; the unknown brigade was reported and added nothing.
    EXPECT_EQ(Manager().GetUnitCostMultipliers().GetEntries().size(), 1u);
    EXPECT_EQ(Manager().GetExtraPracticeDecay().GetFactor(1), CFixedPoint(1)) << "a category not named";
    // The database is a shared instance, so the buildings loaded here would otherwise outlast this
    // test.
    CBuildingDataBase::SetInstance(nullptr);
}
} // namespace
