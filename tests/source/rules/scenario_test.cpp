/*
 * Reads scenarios from script text and checks their fields, their defaults and the order in which
 * the scenario list keeps them. A scenario can name regions, which are resolved to provinces
 * through the map services, so the fixture installs an implementation with two regions before a
 * test reads anything. The list is a shared instance, deleted before and after each test so that
 * scenarios do not carry over.
 */
#include "rules/scenario.h"

#include "country_lookup_fixture.h"
#include "platform/log.h"
#include "rules/map_services.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace script_test;

namespace
{
// Two regions, "north" with the provinces 5 and 6 and "south" with 7.
class CRegionServices : public CMapServices
{
public:
    // Clearing first means that an unknown name leaves the list empty, and an empty list is what
    // makes the call return false.
    bool GetRegionProvinces(std::string_view name, std::vector<int>& provinces) const override
    {
        provinces.clear();
        if (name == "north")
            provinces = {5, 6};
        else if (name == "south")
            provinces = {7};
        return !provinces.empty();
    }
};

class ScenarioTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        CScenarioList::Delete();
        SetMapServices(&m_Regions);
    }
    void TearDown() override
    {
        // The services pointer refers to m_Regions inside the fixture, so it is reset before that
        // member is destroyed.
        SetMapServices(nullptr);
        CScenarioList::Delete();
        LoggedTest::TearDown();
    }

    static std::unique_ptr<CScenario> Read(const std::string& name, const std::string& text)
    {
        auto scenario = std::make_unique<CScenario>(name);
        // The temporary reader lives until the end of this statement, and the scenario has been
        // read by then.
        scenario->Read(*MakeTextReader(text));
        return scenario;
    }

    std::vector<std::string> Lines(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const SLogged& line : m_Log)
            if (line.m_Category == category)
                lines.push_back(line.m_Text);
        return lines;
    }

    static std::vector<std::string> Tags(const CList<CCountryTag>& tags)
    {
        std::vector<std::string> texts;
        for (const CCountryTag& tag : tags)
            texts.push_back(tag.ToString());
        return texts;
    }

    CRegionServices m_Regions;
    CTestCountries m_Countries;
};
} // namespace

TEST_F(ScenarioTest, ReadsEveryField)
{
    const auto scenario = Read("1939", "name = \"Blitzkrieg\" desc = \"The war begins.\" icon = \"gfx_1939\"\n"
                                       "startdate = 1939.9.1 enddate = 1945.5.8.12\n"
                                       "selectable_country = GER selectable_country = ENG\n"
                                       "country = GER country = XYZ country = SOV\n"
                                       "provinces = { 1 2 -3 } regions = { south north nowhere } provinces = { 2 }\n"
                                       "events = \"events/1939.txt\" victory_conditions = \"vc_1939\"\n"
                                       "camera_height = 1200 camera_min_x = 10 camera_max_x = 20\n"
                                       "camera_min_y = 30 camera_max_y = 40 camera_center = { x = 100 y = 200 }\n"
                                       "victory_conditions_to_win = 3 number_of_victory_conditions = 5\n"
                                       "reinforcement = 1.25 enable_strategic_resources = yes\n"
                                       "unknown_block = { startdate = 1950.1.1 name = \"Wrong\" }\n");
    // The name comes from the constructor, while name in the text sets the title; the name inside
    // unknown_block reaches neither.
    EXPECT_EQ(scenario->GetName(), "1939");
    EXPECT_EQ(scenario->GetTitle(), "Blitzkrieg");
    EXPECT_EQ(scenario->GetDescription(), "The war begins.");
    EXPECT_EQ(scenario->GetIcon(), "gfx_1939");
    // The startdate of 1950 sits in the skipped block and does not replace this one.
    EXPECT_EQ(scenario->GetStartDate(), COrvDate("1939.9.1"));
    EXPECT_EQ(scenario->GetEndDate(), COrvDate("1945.5.8.12"));
    EXPECT_EQ(Tags(scenario->GetSelectableCountries()), (std::vector<std::string>{"GER", "ENG"}));
    // The unknown tag is logged and the next country still appends.
    EXPECT_EQ(Tags(scenario->GetCountries()), (std::vector<std::string>{"GER", "SOV"}));
    // Both kinds of block add to one list in the order of the text, and duplicates stay: 1 and 2
    // with -3 dropped, then 7 for south, 5 and 6 for north, and 2 again from the last block.
    EXPECT_EQ(scenario->GetProvinces(), (std::vector<int>{1, 2, 7, 5, 6, 2}));
    EXPECT_EQ(scenario->GetEvents(), "events/1939.txt");
    EXPECT_EQ(scenario->GetVictoryConditions(), "vc_1939");
    EXPECT_EQ(scenario->GetCameraHeight(), 1200);
    EXPECT_EQ(scenario->GetCameraMinX(), 10);
    EXPECT_EQ(scenario->GetCameraMaxX(), 20);
    EXPECT_EQ(scenario->GetCameraMinY(), 30);
    EXPECT_EQ(scenario->GetCameraMaxY(), 40);
    EXPECT_EQ(scenario->GetCameraCenterX(), 100);
    EXPECT_EQ(scenario->GetCameraCenterY(), 200);
    EXPECT_EQ(scenario->GetVictoryConditionsToWin(), 3);
    EXPECT_EQ(scenario->GetNumberOfVictoryConditions(), 5);
    EXPECT_EQ(scenario->GetReinforcement().GetRaw(), CFixedPoint64(1.25).GetRaw());
    EXPECT_TRUE(scenario->AreStrategicResourcesEnabled());
    // A bad item costs itself alone: the tag, the province and the region are logged in reading
    // order, and their neighbours are still taken.
    EXPECT_EQ(Lines(LOG_CATEGORY_ERROR), (std::vector<std::string>{"Bad tag XYZ in bookmark 1939\n",
                                                  "Bad province -3 in provinces of scenario 1939\n",
                                                  "non existant region in scenario: nowhere\n"}));
    // The unexpected block is reported by the reader and skipped whole.
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
}

TEST_F(ScenarioTest, Defaults)
{
    const auto scenario = Read("empty", "");
    EXPECT_EQ(scenario->GetTitle(), "");
    // A scenario without dates gets 1.1.1, which is why the undated one sorts last in a list
    // ordered by latest start.
    EXPECT_EQ(scenario->GetStartDate(), COrvDate("1.1.1"));
    EXPECT_EQ(scenario->GetEndDate(), COrvDate("1.1.1"));
    EXPECT_EQ(scenario->GetCameraHeight(), 900);
    EXPECT_EQ(scenario->GetCameraMinX(), -1);
    EXPECT_EQ(scenario->GetCameraMaxY(), -1);
    EXPECT_EQ(scenario->GetCameraCenterX(), 2900);
    EXPECT_EQ(scenario->GetCameraCenterY(), 1100);
    EXPECT_EQ(scenario->GetReinforcement().GetRaw(), 0);
    EXPECT_FALSE(scenario->AreStrategicResourcesEnabled());
    EXPECT_TRUE(scenario->GetProvinces().empty());
    // The name ends at the first dot, not the last, so the result is 1936 and not 1936.final.
    EXPECT_EQ(CScenario::NameFromFileName("1936.final.txt"), "1936");
    EXPECT_EQ(CScenario::NameFromFileName("nodot"), "nodot");
}

TEST_F(ScenarioTest, ListIsOrderedLatestStartFirst)
{
    CScenarioList& list = CScenarioList::GetInstance();
    // The scenarios are not added in date order. a1936 and b1936 share a start date and must keep
    // the order in which they were added. After release the unique_ptr no longer frees the
    // scenario.
    list.AddScenario(Read("undated", "").release());
    list.AddScenario(Read("a1936", "startdate = 1936.1.1").release());
    list.AddScenario(Read("a1939", "startdate = 1939.9.1").release());
    list.AddScenario(Read("b1936", "startdate = 1936.1.1").release());
    list.AddScenario(Read("a1941", "startdate = 1941.6.22").release());

    std::vector<std::string> names;
    for (const CScenario* scenario : list.GetScenarios())
        names.push_back(scenario->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"a1941", "a1939", "a1936", "b1936", "undated"}));

    EXPECT_EQ(list.FindByName("a1939")->GetStartDate(), COrvDate("1939.9.1"));
    // Names are matched with their case, so A1939 finds nothing.
    EXPECT_EQ(list.FindByName("A1939"), nullptr);
    EXPECT_EQ(list.GetCount(), 5);
    // A null scenario is ignored and leaves the count at five.
    list.AddScenario(nullptr);
    EXPECT_EQ(list.GetCount(), 5);

    CScenarioList::Delete();
    // The instance is fetched again instead of using list, which refers to the one just deleted;
    // the new one starts empty.
    EXPECT_EQ(CScenarioList::GetInstance().GetCount(), 0);
}
