/*
 * Writes the sample scenarios to files, lets the game's loader read them back and compares the
 * result with what went in. The files are in place before the mount, and the text database is set
 * before titles are looked up. The scenario list and the text database are shared by the process,
 * so the fixture clears them around a test. Tag checking is tested apart, without any files.
 */
#include "worldgen/scenario_writer.h"

#include "rules/scenario.h"
#include "source/rules/country_lookup_fixture.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "valkenrathlib/vfs/vfs_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
class ScenarioWriterTest : public VfsTest
{
protected:
    void SetUp() override
    {
        VfsTest::SetUp();
        CScenarioList::Delete();
    }
    void TearDown() override
    {
        CScenarioList::Delete();
        CTextDatabase::SetInstance(nullptr);
        VfsTest::TearDown();
    }
};
} // namespace

TEST_F(ScenarioWriterTest, TheGameReadsTheScenariosBackWithoutErrors)
{
    // Named so that it lives until the test ends; a temporary would be gone before the scenarios
    // are read.
    const CTestCountries countries;
    const std::vector<SScenarioFile> files = BuildSampleScenarios({"GER", "ENG", "SOV"}, 45);
    ASSERT_EQ(files.size(), 3u);
    for (const SScenarioFile& file : files)
        WriteReal(m_Base / file.m_Path, file.m_Text);
    // A stray file in the same folder must not be counted: LoadScenarios still returns 3.
    WriteReal(m_Base / "scenarios" / "notes.md", "not a scenario");
    MountStandard();
    CTextDatabase::SetInstance(
        CTextDatabase::Build(BuildLocalisationTable(GetScenarioRows()), CTextFormat::LANGUAGE_ENGLISH));
    // From here any logged line fails the test, not only errors.
    m_Log.clear();

    EXPECT_EQ(LoadScenarios(), 3);
    for (const SLoggedLine& line : m_Log)
        ADD_FAILURE() << line.m_Category << ": " << line.m_Text;

    // Read 1936, 1939, 1941 (the listing is sorted), kept latest first.
    std::vector<std::string> names;
    for (const CScenario* scenario : CScenarioList::GetInstance().GetScenarios())
        names.push_back(scenario->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"1941", "1939", "1936"}));

    const CScenario& first = *CScenarioList::GetInstance().FindByName("1936");
    EXPECT_EQ(first.GetStartDate(), COrvDate("1936.1.1"));
    EXPECT_EQ(first.GetCountries().GetSize(), 3);
    EXPECT_EQ(first.GetSelectableCountries().GetSize(), 3);
    // The 45 passed above becomes provinces 1 to 45. Fatal, since front() and back() need a filled
    // list.
    ASSERT_EQ(first.GetProvinces().size(), 45u);
    EXPECT_EQ(first.GetProvinces().front(), 1);
    EXPECT_EQ(first.GetProvinces().back(), 45);
    EXPECT_FALSE(first.AreStrategicResourcesEnabled());
    EXPECT_TRUE(CScenarioList::GetInstance().FindByName("1941")->AreStrategicResourcesEnabled());
    EXPECT_EQ(GetLocalisedText(first.GetTitle()), "The Road to War");
    EXPECT_NE(GetLocalisedText(first.GetDescription()), first.GetDescription());
}

TEST(ScenarioWriter, RejectsTagsThatAreNotThreeLetters)
{
    EXPECT_THROW(BuildSampleScenarios({"GERMANY"}, 1), std::invalid_argument);
    // Three characters, but one is a space: the length alone does not make a tag valid.
    EXPECT_THROW(BuildSampleScenarios({"G R"}, 1), std::invalid_argument);
    EXPECT_EQ(BuildSampleScenarios({}, 0).size(), 3u);
}
