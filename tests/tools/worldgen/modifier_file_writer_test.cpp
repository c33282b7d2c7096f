/*
 * Writes the generated modifier and strategic resource files to a real directory, mounts it and
 * lets the game's own initialisers read them, so the writer is checked against the reader. The
 * fixture first puts modifier keys and an English text database in place, because the names are
 * looked up there. Results are judged from two sides: what the databases hold, and which log lines
 * were captured in each category. A last test checks the localisation rows by themselves, without
 * the fixture.
 */
#include "worldgen/modifier_file_writer.h"

#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "rules/strategic_resource.h"
#include "rules/triggered_modifier.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "valkenrathlib/vfs/vfs_fixture.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/modifier_key_writer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The modifier keys, texts and databases are process-wide, so they are reset both before and after
// a test; entries left behind would change what the next test finds.
class ModifierFileWriterTest : public VfsTest
{
protected:
    void SetUp() override
    {
        VfsTest::SetUp();
        DeleteModifierKeys();
        RegisterMissionModifierKeys();
        // The rows follow the keys registered at this moment, so the registration above has to
        // come first.
        std::vector<SLocalisationRow> rows = GetModifierKeyRows();
        const std::vector<SLocalisationRow> named = GetModifierFileRows();
        rows.insert(rows.end(), named.begin(), named.end());
        // Key names and modifier names go into one table. Without the second batch of rows, the
        // name checks in the tests would have no texts to find.
        CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable(rows), CTextFormat::LANGUAGE_ENGLISH));
        CStaticModifierDataBase::SetInstance(nullptr);
        CTriggeredModifierDataBase::SetInstance(nullptr);
        CStrategicResourceDataBase::SetInstance(nullptr);
    }
    void TearDown() override
    {
        CStaticModifierDataBase::SetInstance(nullptr);
        CTriggeredModifierDataBase::SetInstance(nullptr);
        CStrategicResourceDataBase::SetInstance(nullptr);
        CTextDatabase::SetInstance(nullptr);
        DeleteModifierKeys();
        VfsTest::TearDown();
    }

    // Keeps the logged order, repeats and trailing newlines, so comparing the result with a list
    // checks all three as well as the wording.
    std::vector<std::string> Lines(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category)
                lines.push_back(line.m_Text);
        return lines;
    }
};
} // namespace

TEST_F(ModifierFileWriterTest, TheGameReadsTheFilesBackWithoutErrors)
{
    WriteReal(m_Base / STATIC_MODIFIER_FILE_PATH, BuildStaticModifierFile());
    WriteReal(m_Base / EVENT_MODIFIER_FILE_PATH, BuildEventModifierFile());
    WriteReal(m_Base / TRIGGERED_MODIFIER_FILE_PATH,
              BuildTriggeredModifierFile({"GER", "heartland", "infantry_tech_01", "industry", "12", "europe",
                                          "Anton Adler", "1. 1st Infantry Division"}));
    WriteReal(m_Base / STRATEGIC_RESOURCE_FILE_PATH, BuildStrategicResourceFile());
    MountStandard();

    // This call reads both the static and the event file. The order of the three calls also fixes
    // the order of the setup log checked at the end.
    InitialiseStaticModifiers();
    InitialiseStrategicResources();
    InitialiseTriggeredModifiers();

    // The message after the macro is evaluated just when the check fails, so index 0 is not
    // touched while the list is empty.
    EXPECT_TRUE(Lines(LOG_CATEGORY_ERROR).empty()) << Lines(LOG_CATEGORY_ERROR)[0];
    // Without the world's countries, politics, technologies, units and map,
    // the names in the conditions are unknown (the building is inside the
    // region's block, which is skipped whole, and once in a province block);
    // the whole world reads them without a line (the world generator's tests).
    const std::string file = TRIGGERED_MODIFIER_FILE_PATH;
    // The whole list is compared, so order and repeats matter: infantry_tech_01 is expected twice
    // because it is reported at each place it is met.
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR),
              (std::vector<std::string>{"Unknown trigger-type GER in " + file + "\n",
                                        "Unknown trigger-type infantry_tech_01 in " + file + "\n",
                                        "Unknown trigger-type heartland in " + file + "\n",
                                        "Unknown trigger-type foreign_minister in " + file + "\n",
                                        "Unknown trigger-type economic_law in " + file + "\n",
                                        "Unknown trigger-type social_democrat in " + file + "\n",
                                        "Unknown trigger-type infantry_tech_01 in " + file + "\n",
                                        "Unknown trigger-type industry in " + file + "\n",
                                        "Unknown trigger-type infantry_brigade in " + file + "\n",
                                        "Unknown trigger-type armor_brigade in " + file + "\n",
                                        "Unknown trigger-type destroyer in " + file + "\n"}));

    // Every situation the game code applies by name has its modifier, with a
    // name and a description of its own.
    const CStaticModifierDataBase& statics = CStaticModifierDataBase::GetInstance();
    for (int name = 0; name < STATIC_MODIFIER_NAME_COUNT; ++name)
    {
        const CStaticModifier* modifier = statics.GetNamed(name);
        // Stops the test here on a missing modifier, since the lines below dereference the
        // pointer.
        ASSERT_NE(modifier, nullptr) << GetStaticModifierName(name);
        EXPECT_FALSE(modifier->IsZero()) << modifier->GetTag();
        // For the tag war, the name must differ from "war" and the description from "desc_war",
        // which catches a key handed back in place of its text.
        EXPECT_NE(modifier->GetName(), modifier->GetTag());
        EXPECT_NE(modifier->GetDescription(), "desc_" + modifier->GetTag());
    }
    // Both files fill one database, so its count is the sum of the two tag lists; a dropped or
    // extra entry shows as a wrong total.
    const size_t staticCount = GetStaticModifierTags().size() + GetEventModifierTags().size();
    EXPECT_EQ(static_cast<size_t>(statics.GetCount()), staticCount);
    for (const std::string& tag : GetEventModifierTags())
        EXPECT_NE(statics.FindByName(tag), nullptr) << tag;

    const CTriggeredModifierDataBase& triggered = CTriggeredModifierDataBase::GetInstance();
    ASSERT_EQ(static_cast<size_t>(triggered.GetCount()), GetTriggeredModifierTags().size());
    bool someHaveConditions = false;
    for (const CTriggeredModifier* modifier : triggered.GetEntries())
    {
        EXPECT_NE(modifier->GetName(), modifier->GetTag());
        // One and the same modifier must have both blocks filled; two modifiers with one block
        // each would not satisfy the check.
        someHaveConditions |= !modifier->GetPotential().IsEmpty() && !modifier->GetTrigger().IsEmpty();
    }
    EXPECT_TRUE(someHaveConditions);

    const CStrategicResourceDataBase& resources = CStrategicResourceDataBase::GetInstance();
    const std::vector<std::string> resourceTags = GetStrategicResourceTags();
    // The extra entry is the null resource, which takes index 0. The first tag, at i = 0,
    // therefore has index 1.
    ASSERT_EQ(static_cast<size_t>(resources.GetCount()), resourceTags.size() + 1);
    for (size_t i = 0; i < resourceTags.size(); ++i)
    {
        const CStrategicResource& resource = resources.GetResource(resourceTags[i]);
        EXPECT_EQ(resource.GetIndex(), static_cast<int>(i + 1));
        EXPECT_NE(resource.GetName(), resource.GetTag());
        EXPECT_NE(resource.GetDescription(), resource.GetTag() + "_desc");
    }
    EXPECT_NE(CNullStrategicResource::GetInstance().GetName(), "noStrategicResource");

    // The setup log: the static listing twice (after each file), the line
    // that ends it, the resources, the triggered modifiers and their line.
    const std::vector<std::string> setup = Lines(LOG_CATEGORY_SETUP);
    const size_t staticsOnly = GetStaticModifierTags().size();
    // Asserted before indexing, so the positions below exist. With 3 static and 2 event tags, the
    // listings take 3 + 5 = 8 lines, the closing line is at index 8 and the null resource at 9.
    ASSERT_EQ(setup.size(), staticsOnly + staticCount + 1 + resourceTags.size() + 1 + triggered.GetCount() + 1);
    EXPECT_EQ(setup[0], "StaticModifier #0 tag = war name = " + GetLocalisedText("war") + "\n");
    EXPECT_EQ(setup[staticsOnly + staticCount], "Static Modifiers Initialized\n");
    EXPECT_EQ(setup[staticsOnly + staticCount + 1],
              "StrategicResource #0 tag = noStrategicResource name = No Strategic Resource\n");
    EXPECT_EQ(setup.back(), "Triggered Modifiers Initialized\n");
}

// Nothing is written before mounting. The initialisers must still finish and install databases
// that can be queried, with a count of 0 and a null result for a named lookup.
TEST_F(ModifierFileWriterTest, MissingFilesAreLoggedAndLeaveEmptyDatabases)
{
    MountStandard();
    InitialiseStaticModifiers();
    InitialiseTriggeredModifiers();
    EXPECT_EQ(CStaticModifierDataBase::GetInstance().GetCount(), 0);
    EXPECT_EQ(CStaticModifierDataBase::GetInstance().GetNamed(STATIC_MODIFIER_WAR), nullptr);
    EXPECT_EQ(CTriggeredModifierDataBase::GetInstance().GetCount(), 0);
    // The modifiers the country modifier needs are each missed once.
    std::vector<std::string> errors{"Could not read the data file common/static_modifiers.txt\n",
                                    "Could not read the data file common/event_modifiers.txt\n"};
    // These eleven lines fall between the static and the triggered file errors, and their order is
    // part of the check.
    for (const char* name : {"base_values", "very_easy_player", "easy_player", "hard_player", "very_hard_player",
                             "very_easy_ai", "easy_ai", "hard_ai", "very_hard_ai", "government_in_exile",
                             "fractured_government"})
        errors.push_back(std::string("Missing static modifier: ") + name + "\n");
    errors.push_back("Could not read the data file common/triggered_modifiers.txt\n");
    EXPECT_EQ(Lines(LOG_CATEGORY_ERROR), errors);
    // The closing lines are logged even when nothing was read, and no listing lines come with
    // them.
    EXPECT_EQ(Lines(LOG_CATEGORY_SETUP),
              (std::vector<std::string>{"Static Modifiers Initialized\n", "Triggered Modifiers Initialized\n"}));
}

TEST(ModifierFileWriter, LocalisationRowsAreUnique)
{
    std::set<std::string> keys;
    // insert returns false in second for a key already in the set, and the message then names the
    // duplicate.
    for (const SLocalisationRow& row : GetModifierFileRows())
        EXPECT_TRUE(keys.insert(row.m_Key).second) << row.m_Key;
    EXPECT_NO_THROW(BuildLocalisationTable(GetModifierFileRows()));
}
