// The production screen's build panels and the build confirmation on the
// tiny generated world, built from the world's interface on the recording
// device: the lists and their orders, the totals and their saturation, the
// staged setup's branch, the ship's models and carrier air groups, and the
// commands each order posts.

#include "screens/production/air_builder.h"
#include "screens/production/brigade_builder.h"
#include "screens/production/build_runs.h"
#include "screens/production/build_sort.h"
#include "screens/production/build_type_entry.h"
#include "screens/production/confirm_build.h"
#include "screens/production/production_view.h"
#include "screens/production/ship_builder.h"
#include "screens/production/ship_entries.h"
#include "screens/production/staged_setup_costs.h"

#include "application/in_game_idler.h"
#include "commands/construction_commands.h"
#include "commands/convoy_commands.h"
#include "commands/unit_construction_commands.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "source/screens/production/production_panel_fixture.h"
#include "units/brigade_construction_definition.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "worldgen/gui_writer.h"
#include "worldgen/production_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Drives the panels mostly through their window elements: rows are read back from the "queue" list
// box, and a selection goes through the row's own button. That covers the wiring from interface
// element to panel as well as the panel's sums.
class BuildPanelsTest : public ProductionPanelTest
{
protected:
    static std::vector<std::string> ListedKeys(const CUnitBuildPanel& panel)
    {
        // A missing list box gives an empty result instead of a failure, and rows of another type
        // are skipped. Tests that index the keys therefore assert first that there are enough of
        // them.
        std::vector<std::string> keys;
        if (const CListBox* list = panel.FindList("queue"))
            for (const CStandardlistboxItem* row : list->GetOptions())
                if (const auto* entry = dynamic_cast<const CBuildTypeEntry*>(row))
                    keys.push_back(entry->GetType().GetKey());
        return keys;
    }
    // Calls the panel's sort handler directly. An ASSERT_ macro leaves the function with a plain
    // return, so the helper has to return void, and a failed check ends the helper, not the test
    // that called it.
    static void Press(CUnitBuildPanel& panel, const char* button)
    {
        auto* element = dynamic_cast<CButton*>(panel.GetWindow()->FindButton(button));
        ASSERT_NE(element, nullptr) << button;
        panel.OnSort(element);
    }
    // Selects the listed type by clicking its row's select button.
    static void SelectRow(CUnitBuildPanel& panel, std::size_t index)
    {
        const CListBox* list = panel.FindList("queue");
        ASSERT_TRUE(list != nullptr && index < list->GetOptions().size());
        auto* select = dynamic_cast<CButton*>(list->GetOptions()[index]->GetWindow()->FindButton("select"));
        ASSERT_NE(select, nullptr);
        ClickButton(*select);
    }
    // Hands out the database's own definition, not a copy, so a SetStatistic through it is seen by
    // panels and rows that read the type afterwards.
    static CSubUnitDefinition* FindType(const char* key)
    {
        return CSubUnitDataBase::GetInstance().FindByName(key);
    }
};
} // namespace

TEST_P(BuildPanelsTest, TheBrigadePanelOrdersOneCommandPerParallelRunAtTheActingCapital)
{
    CBrigadeBuilder panel(*m_Shell);
    panel.Show();
    ASSERT_FALSE(ListedKeys(panel).empty()) << "the country builds land types";
    for (const std::string& key : ListedKeys(panel))
        EXPECT_TRUE(FindType(key.c_str())->IsLand()) << key;
    // Update works out the totals and the button states, so it has to run before either is read,
    // and again after the selection or the counts change.
    panel.Update();
    EXPECT_FALSE(IsEnabled(panel.GetWindow(), "accept")) << "nothing selected";
    EXPECT_EQ(Text(panel.GetWindow(), "ic_cost_value"), "0.00");
    SelectRow(panel, 0);
    // Parallel runs become separate commands and serial runs become the amount inside each one: 3
    // parallel and 2 serial give three commands of amount 2, six units in all.
    panel.GetRuns().SetParallel(3);
    panel.GetRuns().SetSerial(2);
    panel.Update();
    EXPECT_TRUE(IsEnabled(panel.GetWindow(), "accept"));
    EXPECT_EQ(Text(panel.GetWindow(), "accept"), "Build");
    ClickButton(*dynamic_cast<CButton*>(panel.GetWindow()->FindButton("accept")));
    const std::vector<const CConstructUnitCommand*> posted = Posted<CConstructUnitCommand>();
    ASSERT_EQ(posted.size(), 3u);
    for (const CConstructUnitCommand* command : posted)
    {
        EXPECT_EQ(command->GetAmount(), 2);
        EXPECT_EQ(command->GetCountry().GetIndex(), Country().GetTag().GetIndex());
        EXPECT_TRUE(command->IsValid()) << "every machine takes the order";
    }
    EXPECT_FALSE(panel.IsVisible()) << "the panel closes";
}

TEST_P(BuildPanelsTest, AMinusAndAnAcceptInOneFrameOrderOneUnitNotNone)
{
    CBrigadeBuilder brigades(*m_Shell);
    brigades.Show();
    SelectRow(brigades, 0);
    brigades.Update();
    // A plain minus takes the count from 1 to 0 and leaves it there until it is raised. No Update
    // runs between this step and OnAccept, so the accept itself must bring the count back to 1;
    // otherwise the command would carry an amount of 0.
    brigades.GetRuns().StepSerial(-1, false);
    ASSERT_EQ(brigades.GetRuns().GetSerial(), 0);
    brigades.OnAccept();
    std::vector<const CConstructUnitCommand*> units = Posted<CConstructUnitCommand>();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units.front()->GetAmount(), 1);

    CConfirmBuild confirm(*m_Shell, CConfirmBuild::WINDOW_TYPE, CConfirmBuild::KIND_CONVOYS, nullptr);
    // With a parallel count left at 0 no command would be posted, and with a serial count of 0 the
    // command would have nothing to build, so one valid command shows that both were raised.
    confirm.GetRuns().SetParallel(0);
    confirm.GetRuns().SetSerial(0);
    confirm.OnAccept();
    const std::vector<const CConstructConvoyCommand*> convoys = Posted<CConstructConvoyCommand>();
    ASSERT_EQ(convoys.size(), 1u);
    EXPECT_TRUE(convoys.front()->IsValid());
}

TEST_P(BuildPanelsTest, ACostlyModdedBrigadeSaturatesItsTotalAndCannotBeOrdered)
{
    CBrigadeBuilder panel(*m_Shell);
    panel.Show();
    ASSERT_FALSE(ListedKeys(panel).empty());
    CSubUnitDefinition* type = FindType(ListedKeys(panel).front().c_str());
    type->SetStatistic(STAT_BUILD_COST_MANPOWER, CFixedPoint(200));
    // Free manpower gets the largest raw value, the same number the total is expected to stop at.
    // Comparing the two would find just enough, so a comparison alone would not disable the
    // button; the overflow has to count as well.
    Country().SetManpower(CFixedPoint::FromRaw(std::numeric_limits<std::int32_t>::max()));
    SelectRow(panel, 0);
    // 108 is the highest count the buttons reach, a Ctrl step of ten from 98. The order is 108 x
    // 108 = 11664 units at raw 200000 manpower each, which is 2332800000 and above the 32-bit
    // limit of 2147483647.
    panel.GetRuns().SetParallel(108);
    panel.GetRuns().SetSerial(108);
    panel.Update();
    EXPECT_EQ(panel.GetManpowerTotal().GetRaw(), std::numeric_limits<std::int32_t>::max()) << "no wrap below zero";
    EXPECT_FALSE(IsEnabled(panel.GetWindow(), "accept"));
    // A single unit of the same costly type can be ordered, so the refusal above came from the
    // size of the order and not from the type or its price.
    panel.GetRuns().SetParallel(1);
    panel.GetRuns().SetSerial(1);
    panel.Update();
    EXPECT_TRUE(IsEnabled(panel.GetWindow(), "accept"));
}

TEST_P(BuildPanelsTest, ReservesRaiseTheTotalsButNotTheRows)
{
    CBrigadeBuilder panel(*m_Shell);
    panel.Show();
    ASSERT_FALSE(ListedKeys(panel).empty());
    // Fixed-point values carry three decimals, so raw 500 is 0.5 and the penalty adds half to the
    // manpower.
    Country().GetCumulativeModifier().SetValue(MODIFIER_RESERVES_PENALTY_SIZE, CFixedPoint::FromRaw(500));
    SelectRow(panel, 0);
    panel.Update();
    const CFixedPoint plain = panel.GetManpowerTotal();
    const std::string row = Text(panel.FindList("queue")->GetOptions().front()->GetWindow(), "mp");
    CCheckBox* reserves = panel.GetWindow()->FindCheckBox("as_reserves");
    ASSERT_NE(reserves, nullptr);
    reserves->Check();
    panel.Update();
    // The order of the arithmetic matters in whole numbers: a plain total of raw 3000 gives 9000 /
    // 2 = 4500, whereas working out 3 / 2 first would give 1 and hide the penalty.
    EXPECT_EQ(panel.GetManpowerTotal().GetRaw(), plain.GetRaw() * 3 / 2);
    const CListBox* stats = panel.GetSelectedWindow()->FindListBox("stats_pos");
    ASSERT_TRUE(stats != nullptr && stats->GetOptions().size() == 1u);
    EXPECT_EQ(Text(stats->GetOptions().front()->GetWindow(), "mp"), row) << "the rows stay without the penalty";
    panel.OnAccept();
    const std::vector<const CConstructUnitCommand*> posted = Posted<CConstructUnitCommand>();
    ASSERT_EQ(posted.size(), 1u);
}

TEST_P(BuildPanelsTest, StrengthShowsCompactInTheRows)
{
    CBrigadeBuilder panel(*m_Shell);
    panel.Show();
    ASSERT_FALSE(ListedKeys(panel).empty());
    CSubUnitDefinition* type = FindType(ListedKeys(panel).front().c_str());
    // The row shows strength multiplied by 100: 10 becomes 1000 and is shortened to 1k, while 5
    // becomes 500 and stays in full below the thousand.
    const std::pair<int, const char*> strengths[] = {{10, "1k"}, {5, "500"}};
    for (const auto& [strength, text] : strengths)
    {
        type->SetStatistic(STAT_MAX_STRENGTH, CFixedPoint(strength));
        const CPossibleSingleBrigadeEntry row(*m_Shell, *type, nullptr);
        EXPECT_EQ(Text(row.GetWindow(), "str"), text) << strength;
    }
}

TEST_P(BuildPanelsTest, SortButtonsKeepOrReverseTheirOrderByPanel)
{
    CBrigadeBuilder brigades(*m_Shell);
    brigades.Show();
    Press(brigades, "sort_ic");
    const std::vector<std::string> byCost = ListedKeys(brigades);
    ASSERT_GE(byCost.size(), 2u);
    // The costs compared are the effective ones for this country. Each call is given a fresh
    // definition of its own, a temporary that lives to the end of the full expression and so
    // outlasts the reading of the cost. Neighbours may cost the same.
    for (std::size_t index = 1; index < byCost.size(); ++index)
        EXPECT_GE(Country().GetEffectiveSubUnitDefinition(*FindType(byCost[index - 1].c_str()), *std::make_unique<CSubUnitDefinition>())
                      .GetStatistic(STAT_BUILD_COST_IC).GetRaw(),
                  Country().GetEffectiveSubUnitDefinition(*FindType(byCost[index].c_str()), *std::make_unique<CSubUnitDefinition>())
                      .GetStatistic(STAT_BUILD_COST_IC).GetRaw());
    Press(brigades, "sort_ic");
    EXPECT_EQ(ListedKeys(brigades), byCost) << "the brigade panel's second press keeps the order";

    CAirBuilder air(*m_Shell);
    air.Show();
    const std::vector<std::string> initial = ListedKeys(air);
    ASSERT_GE(initial.size(), 2u);
    Press(air, "sort_prio");
    EXPECT_EQ(ListedKeys(air), initial) << "the first press of sort_prio keeps the order it started with";
    Press(air, "sort_range");
    // The first press of sort_range gives the unreversed order. Two more presses of the same
    // button turn the direction twice, so the list must end up equal to this one, down to the
    // order of equal values.
    const std::vector<std::string> longest = ListedKeys(air);
    EXPECT_TRUE(air.GetComparator().IsReversed() == false);
    Press(air, "sort_speed");
    Press(air, "sort_range");
    EXPECT_TRUE(air.GetComparator().IsReversed()) << "sort_speed between leaves sort_range's direction";
    Press(air, "sort_range");
    EXPECT_EQ(ListedKeys(air), longest);
}

TEST_P(BuildPanelsTest, TheStagedSetupHidesTheSerialRunsAndCountsByParallelRuns)
{
    CAirBuilder panel(*m_Shell);
    auto staged = std::make_unique<CTestStagedSetup>();
    // The panel takes ownership in the move below, so a plain pointer is kept for changing the
    // budget later. It is usable only while the panel holds the setup.
    CTestStagedSetup* setup = staged.get();
    panel.SetStagedSetupCosts(std::move(staged));
    panel.Show();
    ASSERT_FALSE(ListedKeys(panel).empty());
    SelectRow(panel, 0);
    panel.GetRuns().SetParallel(3);
    // The serial count of 5 must have no effect: if it were counted, the cost would be 4 x 3 x 5 =
    // 60 IC, raw 60000, instead of raw 12000.
    panel.GetRuns().SetSerial(5);
    panel.Update();
    panel.Update();
    const CWindow* window = panel.GetWindow();
    EXPECT_EQ(panel.GetICTotal().GetRaw(), 12000) << "4 IC for each of 3 parallel runs";
    EXPECT_EQ(panel.GetManpowerTotal().GetRaw(), 3000);
    for (const char* hidden : {"serial_value", "serial_label", "build_time_label", "build_time_value"})
        EXPECT_FALSE(IsShown(window, hidden)) << hidden;
    EXPECT_FALSE(IsEnabled(window, "serial_minus"));
    EXPECT_FALSE(IsEnabled(window, "serial_plus"));
    EXPECT_EQ(Text(window, "accept"), "Build");
    EXPECT_TRUE(IsEnabled(window, "accept"));
    EXPECT_TRUE(IsShown(window, "selected_brigade_green"));
    // One less than the 12 IC the order costs. Nothing else changes, so the disabled button and
    // the red mark come from the budget alone.
    setup->m_Budget = 11;
    panel.Update();
    panel.Update();
    EXPECT_FALSE(IsEnabled(window, "accept")) << "the budget does not cover 12";
    EXPECT_TRUE(IsShown(window, "selected_brigade_red"));
}

TEST_P(BuildPanelsTest, ACarrierTakesItsAirGroupsWithEachShip)
{
    CSubUnitDefinition* carrier = FindType("carrier");
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(CShipBuilder::FindCarrierAirGroupType(), nullptr) << "the world has a carrier air group type";
    CShipBuilder panel(*m_Shell);
    panel.Show();
    // The size is cut to whole groups: raw 2000 is 2.0 and gives 2 groups with each ship, while
    // raw 500 is 0.5 and gives none, so the carrier is ordered alone.
    const struct
    {
        int m_CarrierSize;
        std::size_t m_Groups;
    } sizes[] = {{2000, 2}, {500, 0}};
    for (const auto& size : sizes)
    {
        carrier->SetStatistic(STAT_CARRIER_SIZE, CFixedPoint::FromRaw(size.m_CarrierSize));
        panel.SelectType(carrier);
        panel.GetRuns().SetParallel(3);
        panel.GetRuns().SetSerial(2);
        panel.Update();
        // Both passes add to the same m_Commands, so the count before the accept marks where this
        // pass's commands begin.
        const std::size_t before = PostedCount();
        panel.OnAccept();
        PostedCount();
        // The commands are reduced to their kinds in posting order, because the sequence matters
        // as well as the numbers. For raw size 2000 it is ship, group, group, three times over;
        // the serial runs show only as the amount of 2 in each command.
        std::vector<std::string> order;
        for (std::size_t index = before; index < m_Commands.size(); ++index)
        {
            const std::unique_ptr<CCommand>& command = m_Commands[index];
            if (const auto* ship = dynamic_cast<const CConstructSingleUnitCommand*>(command.get()))
            {
                EXPECT_EQ(ship->GetAmount(), 2);
                order.push_back("ship");
            }
            else if (const auto* group = dynamic_cast<const CConstructUnitCommand*>(command.get()))
            {
                EXPECT_EQ(group->GetAmount(), 2);
                order.push_back("group");
            }
        }
        std::vector<std::string> expected;
        for (int run = 0; run < 3; ++run)
        {
            expected.push_back("ship");
            expected.insert(expected.end(), size.m_Groups, "group");
        }
        EXPECT_EQ(order, expected) << size.m_CarrierSize;
    }
}

TEST_P(BuildPanelsTest, TheModelSelectionOffersEveryLevelAndTheChosenOneTravelsWithTheShip)
{
    // Takes the first type in the database that meets every condition. Without the count of units
    // still buildable, a type already at its limit could be picked and the order at the end of the
    // test would not go through.
    const CSubUnitDefinition* ship = nullptr;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsNaval() && type->IsBuildable() && !type->GetUpgradeTechnologies().empty() &&
            Country().CountMaxUnitsStillBuildable(*type) > 0)
        {
            ship = type;
            break;
        }
    ASSERT_NE(ship, nullptr) << "a buildable ship type with technologies";
    const CTechnology& technology = *ship->GetUpgradeTechnologies().front();
    Country().GetTechnologyStatus().SetLevelUnbounded(technology, 3);
    CShipBuilder panel(*m_Shell);
    panel.Show();
    panel.SelectType(ship);
    panel.Update();
    ASSERT_FALSE(panel.GetChosenLevels().empty());
    EXPECT_EQ(panel.GetChosenLevels().front(), 3);
    const CListBox* models = panel.GetSelectedWindow()->FindListBox("models");
    ASSERT_TRUE(models != nullptr && !models->GetOptions().empty());
    auto* select = dynamic_cast<CButton*>(models->GetOptions().front()->GetWindow()->FindButton("select"));
    ASSERT_NE(select, nullptr);
    // Clicking a model row opens a second list with the levels of its technology. The rows run
    // upwards from 0, so a row's index is its level, and only the last of the four, the current
    // level 3, is marked.
    ClickButton(*select);
    ASSERT_TRUE(panel.IsModelSelectionOpen());
    const CListBox* offered = panel.GetModelWindow()->FindListBox("list");
    ASSERT_EQ(offered->GetOptions().size(), 4u) << "levels 0 to 3";
    std::vector<bool> marked;
    for (const CStandardlistboxItem* row : offered->GetOptions())
        marked.push_back(dynamic_cast<const CPossibleModelEntry*>(row)->IsCurrent());
    EXPECT_EQ(marked, (std::vector<bool>{false, false, false, true}));

    auto* change = dynamic_cast<CButton*>(offered->GetOptions()[1]->GetWindow()->FindButton("change"));
    ASSERT_NE(change, nullptr);
    ClickButton(*change);
    EXPECT_FALSE(panel.IsModelSelectionOpen());
    panel.Update();
    EXPECT_EQ(panel.GetChosenLevels().front(), 1);
    EXPECT_EQ(panel.GetPreviewShip()->GetUpgrades().front().m_Level, 1);
    // The chosen level has to reach the brigade inside the command and not just the preview ship,
    // so the model is read back from the posted command.
    panel.OnAccept();
    const std::vector<const CConstructSingleUnitCommand*> posted = Posted<CConstructSingleUnitCommand>();
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted.front()->GetBrigade().GetCount(), 1u);
    EXPECT_EQ(posted.front()->GetBrigade().Get().front()->GetModel().front(), 1) << "the older level is ordered";
    EXPECT_TRUE(posted.front()->IsValid());
}

TEST_P(BuildPanelsTest, AnExiledCountryIsOfferedItsLeadersNewerModels)
{
    const CSubUnitDefinition* ship = nullptr;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsNaval() && type->IsBuildable() && !type->GetUpgradeTechnologies().empty())
        {
            ship = type;
            break;
        }
    ASSERT_NE(ship, nullptr);
    const CCountry* leader = GetExileLeader(Country());
    Country().SetGovernmentInExileFlag(true);
    leader = GetExileLeader(Country());
    // With no leader the code below would dereference null, and with the country as its own leader
    // the second level would overwrite the first.
    if (leader == nullptr || leader == &Country())
        GTEST_SKIP() << "the tiny world's country has no faction leader of its own";
    const CTechnology& technology = *ship->GetUpgradeTechnologies().front();
    Country().GetTechnologyStatus().SetLevelUnbounded(technology, 2);
    const_cast<CCountry*>(leader)->GetTechnologyStatus().SetLevelUnbounded(technology, 4);
    // The country itself knows level 2 and its leader level 4. Levels 3 and 4 are beyond the
    // country, so the leader names those models, while level 2 is still named by the country.
    EXPECT_EQ(&GetModelNamingCountry(Country(), technology, 4), leader);
    EXPECT_EQ(&GetModelNamingCountry(Country(), technology, 3), leader);
    EXPECT_EQ(&GetModelNamingCountry(Country(), technology, 2), &Country());
    CShipBuilder panel(*m_Shell);
    panel.Show();
    panel.SelectType(ship);
    panel.Update();
    EXPECT_EQ(panel.GetChosenLevels().front(), 4);
    panel.OpenModelSelection(technology, 4, 0);
    EXPECT_EQ(panel.GetModelWindow()->FindListBox("list")->GetOptions().size(), 5u) << "levels 0 to 4";
}

TEST_P(BuildPanelsTest, TheSelectedShipMarksOnlyTheValuesItsModelsChange)
{
    // The two definitions are equal except for the hull, 1.25 against 1.50, so hull is the one
    // column that may carry a mark.
    CSubUnitDefinition scratch;
    scratch.SetStatistic(STAT_DISTANCE, CFixedPoint::FromRaw(500));
    scratch.SetStatistic(STAT_POSITIONING, CFixedPoint::FromRaw(500));
    scratch.SetStatistic(STAT_HULL, CFixedPoint::FromRaw(1250));
    scratch.SetStatistic(STAT_DEFAULT_ORGANISATION, CFixedPoint::FromRaw(30900));
    CSubUnitDefinition changed;
    scratch.CopyTo(changed);
    changed.SetStatistic(STAT_HULL, CFixedPoint::FromRaw(1500));
    const CPossibleShipEntry::SShipValues reference{&scratch, 0};
    const auto texts = CPossibleShipEntry::FormatShipColumns(Country(), {&changed, 0}, &reference);
    const auto find = [&texts](const std::string& element) {
        for (const auto& [name, text] : texts)
            if (element == name)
                return text;
        return std::string("<none>");
    };
    EXPECT_EQ(find("distance"), "50") << "a data value of 0.005";
    // Positioning of 0.5 shows as a percentage with one decimal, while organisation drops its
    // fraction: raw 30900 is 30.9 and shows as 30.
    EXPECT_EQ(find("pos"), "50.0%");
    EXPECT_EQ(find("org"), "30");
    // The mark is the \xA7 character followed by a colour letter. The escape ends before Y because
    // Y is not a hexadecimal digit; a letter from A to F would be read as part of the number.
    EXPECT_EQ(find("hull"), "\xA7Y1.50");
    for (const auto& [name, text] : texts)
        if (std::string(name) != "hull")
            EXPECT_EQ(text.find('\xA7'), std::string::npos) << name;
}

TEST_P(BuildPanelsTest, TheConfirmationOrdersOneCommandPerParallelRun)
{
    CConfirmBuild confirm(*m_Shell, CConfirmBuild::WINDOW_TYPE, CConfirmBuild::KIND_ESCORTS, nullptr);
    EXPECT_TRUE(confirm.IsVisible());
    confirm.Update();
    EXPECT_FALSE(IsEnabled(confirm.GetWindow(), "parallel_minus"));
    EXPECT_EQ(Text(confirm.GetWindow(), "label"), "Escorts");
    // A Ctrl step adds ten without stopping at the limit, so 95 becomes 105. All 105 runs are
    // ordered, and the plus button is disabled because the count is already past 99.
    confirm.GetRuns().SetParallel(95);
    confirm.GetRuns().StepParallel(1, true);
    // The result tells the caller whether the window is done: false while it waits for an answer,
    // true once OnAccept has run.
    EXPECT_FALSE(confirm.Update());
    EXPECT_EQ(Text(confirm.GetWindow(), "paralell_value"), "105");
    EXPECT_FALSE(IsEnabled(confirm.GetWindow(), "parallell_plus"));
    const std::size_t before = PostedCount();
    confirm.OnAccept();
    EXPECT_TRUE(confirm.Update()) << "finished";
    const std::vector<const CConstructConvoyCommand*> posted = Posted<CConstructConvoyCommand>();
    ASSERT_EQ(posted.size(), before + 105u);
    // A command may be invalid here only when the country's technology does not allow escorts; the
    // test does not set that technology itself.
    EXPECT_TRUE(posted.back()->IsValid() || !Country().GetTechnologyStatus().AllowsEscorts());
}

// Tabs 1 to 3 of the shell open the brigade, air and ship panels in the
// screen's place, one at a time; a convoy's confirmation goes when a panel opens.
TEST_P(BuildPanelsTest, TheScreenShowsOnePanelAtATimeInItsPlace)
{
    CProductionView view(*m_Shell);
    view.Show();
    const CUnitBuildPanel* panels[] = {&view.GetBrigadeBuilder(), &view.GetAirBuilder(), &view.GetShipBuilder()};
    for (int tab = 1; tab <= 3; ++tab)
    {
        view.OnBuildConvoy();
        ASSERT_NE(view.GetConfirmBuild(), nullptr);
        view.ShowBuildPanel(tab);
        EXPECT_EQ(view.GetConfirmBuild(), nullptr) << tab;
        for (int shown = 1; shown <= 3; ++shown)
            EXPECT_EQ(panels[shown - 1]->IsVisible(), shown == tab) << tab << " " << shown;
        // The view's own window is hidden while a panel has its place, yet the view still counts
        // as open. Code that asks whether the screen is open must use IsOpen and not the window's
        // visibility.
        EXPECT_FALSE(view.GetWindow()->IsVisible()) << tab;
        EXPECT_TRUE(view.IsOpen()) << tab;
        EXPECT_EQ(view.FindOpenPanel(), panels[tab - 1]);
    }
    // Hide must also close the panel left open by the last pass, or FindOpenPanel would still
    // return the ship panel.
    view.Hide();
    EXPECT_EQ(view.FindOpenPanel(), nullptr);
    EXPECT_FALSE(view.IsOpen());
}

// The TEST_P bodies run only for the values given here, so each test above runs once, on the tiny
// world.
INSTANTIATE_TEST_SUITE_P(Worlds, BuildPanelsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
