// The outliner on the tiny generated world at war, its windows built from the
// world's interface files on the recording device: the list's height, the
// sections the settings keep, the order of titles and rows as toggles change,
// when a refresh makes the rows anew, what the unit walk lists, and the rows'
// texts, clicks and tooltips.

#include "screens/outliner.h"

#include "application/in_game_idler.h"
#include "application/interface_types.h"
#include "application/orv_gui.h"
#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combat_services.h"
#include "combat/combatant.h"
#include "combat/unit_battles.h"
#include "diplomacy/war.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gamestate/selection_groups.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/list_box.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "units/unit_base.h"
#include "map/unit_base_province.h"
#include "mapobjects/orv_graphics.h"
#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "screens/outliner_collection.h"
#include "screens/outliner_combat_members.h"
#include "screens/outliner_member.h"
#include "screens/outliner_objective_members.h"
#include "screens/outliner_unit_members.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit_list.h"
#include "units/unit.h"
#include "units/unit_owners.h"
#include "worldgen/combat_view_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/outliner_writer.h"

#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A shell that records where the camera was sent and closes its country
// screen when the shell goes back to the map.
class COutlinerShell : public CInGameIdler
{
public:
    explicit COutlinerShell(CGui* gui) : CInGameIdler(nullptr, gui, nullptr, false, SConnectRequest()) {}
    // Both ways of centring record the province's number, so a test need not know which one a row
    // uses.
    void CentreOnProvinceById(int provinceId) override { m_Centred.push_back(provinceId); }
    void CentreOnProvince(CProvince& province) override { m_Centred.push_back(province.GetProvinceID()); }
    bool IsCountryViewOpen() const override { return m_ScreenOpen; }
    void ToggleCurrentCountryView() override { m_ScreenOpen = !m_ScreenOpen; }

    std::vector<int> m_Centred;
    bool m_ScreenOpen = false;
};

std::string OutlinerTextOf(const CWindow* window, const char* name)
{
    const CGuiTextBox* box = window != nullptr ? window->FindTextBox(name) : nullptr;
    return box != nullptr ? box->GetShownText() : std::string("<none>");
}

std::string RenderedKey(const char* key)
{
    return CLocalisedText(key).Format(GetCurrentTextFormat());
}

void ClickRow(CGuiObject* element)
{
    auto* button = dynamic_cast<CButton*>(element);
    ASSERT_NE(button, nullptr);
    ClickButton(*button);
}

// Each test starts with an empty list of outliner settings and a game in which the local country
// and m_Enemy both have divisions and are at war. The tests fill the settings first and then make
// the outliner, or make single rows without one.
class OutlinerTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {OUTLINER_GUI_PATH, COMBAT_VIEW_GUI_PATH}; }

    void BeforeLoad() override
    {
        LocalSessionWorldTest::BeforeLoad();
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The settings belong to a single shared object that outlasts the test, so they are saved
        // here and put back in TearDown.
        m_SavedSettings = Settings();
        Settings().RemoveAll();
        // The player and an enemy: the first two countries with divisions,
        // put at war, so that there are battles to make.
        SetUnitOwners(&GetCombatManagerOwners());
        NewGameFromHistory();
        // The units come from the orders of battle, so these are loaded before the search for
        // countries with divisions.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr)
                ASSERT_TRUE(country->LoadOrderOfBattle()) << country->GetTag().ToString();
        std::vector<CCountry*> armed;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel() &&
                FindUnit(IsDivision, country) != nullptr)
                armed.push_back(country);
        // Collected only for the failure message: an entry such as "ABC:1/3/t" gives the country,
        // the unit's level, its count of sub-units and whether it stands at the top or is a child.
        std::string seen;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr)
                for (const auto& unit : country->GetUnits().GetUnits())
                    seen += country->GetTag().ToString() + ":" + std::to_string(unit->GetLevel()) + "/" +
                            std::to_string(unit->GetSubUnitCount()) + "/" + (unit->IsTopLevel() ? "t" : "c") + " ";
        ASSERT_GE(armed.size(), 2u) << seen;
        // Player reads the local tag at each call, so from here on it gives the first armed
        // country.
        State().SetLocalTag(armed[0]->GetTag());
        m_Enemy = armed[1];
        // The war is handed to the game state first and gets its sides afterwards. Both countries
        // then bring their war status up to date, so that each knows of the other.
        auto* war = new CWar;
        State().AddActiveWar(war);
        war->AddAttacker(false, false, armed[0]->GetTag());
        war->AddDefender(false, false, m_Enemy->GetTag());
        armed[0]->UpdateWarStatus(false, false);
        m_Enemy->UpdateWarStatus(false, false);
        m_Shell = std::make_unique<COutlinerShell>(m_Gui.get());
    }
    void TearDown() override
    {
        // The outliner was made with a reference to the shell, so it goes first.
        m_Outliner.reset();
        m_Shell.reset();
        Settings() = m_SavedSettings;
        // Peek allows for a game state that is not there, as after a set-up that failed early.
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        SetUnitOwners(nullptr);
        ScreenWorldTest::TearDown();
    }

    static CList<int>& Settings() { return CSettings::GetInstance().GetOutliner(); }
    static void SetSettings(std::initializer_list<int> numbers)
    {
        Settings().RemoveAll();
        for (const int number : numbers)
            Settings().AddTail(number);
    }
    static std::vector<int> SettingsList()
    {
        return std::vector<int>(Settings().begin(), Settings().end());
    }
    static CCountry& Player() { return *State().GetLocalTag().GetCountry(); }
    // The player's units of the test, top-level ones first.
    static CUnit* FindUnit(bool (*test)(const CUnit&), const CCountry* country)
    {
        // Gives the first unit that passes, in the order of the country's list, or null. The test
        // is a plain function pointer, so a lambda passed for it must capture nothing.
        for (const auto& unit : country->GetUnits().GetUnits())
            if (test(*unit))
                return unit.get();
        return nullptr;
    }
    CUnit* FindUnit(bool (*test)(const CUnit&)) const { return FindUnit(test, &Player()); }
    static bool IsTopLevelArmy(const CUnit& unit) { return unit.IsLand() && unit.IsTopLevel(); }
    // A division here has sub-units of its own and neither parent nor children, so battles and
    // rows can be made from it without a hierarchy.
    static bool IsDivision(const CUnit& unit)
    {
        return unit.IsLand() && unit.IsTopLevel() && unit.GetChildren().empty() && unit.GetSubUnitCount() > 0;
    }
    static bool IsTopLevelFleet(const CUnit& unit) { return unit.IsNaval() && unit.IsTopLevel(); }
    static bool IsArmyWithChildren(const CUnit& unit)
    {
        return unit.IsLand() && unit.IsTopLevel() && !unit.GetChildren().empty();
    }

    // The settings are read when the outliner is made, so SetSettings has to come before this.
    void MakeOutliner() { m_Outliner = std::make_unique<COutLiner>(*m_Shell); }
    // The rows of the list as their sections, a title as 100 + its number.
    std::vector<int> Listed() const
    {
        std::vector<int> sections;
        // A title of section 4 becomes 104 and a row of it 4. Section numbers stay far below 100,
        // so the two cannot be confused.
        for (const CStandardlistboxItem* row : m_Outliner->GetList()->GetOptions())
        {
            const auto* member = dynamic_cast<const COutLinerMember*>(row);
            const auto* title = dynamic_cast<const CTitleMember*>(row);
            sections.push_back(title != nullptr ? 100 + title->GetNumber() : member->GetSection());
        }
        return sections;
    }
    // The box changes without its handler being run, so the outliner learns of the change only
    // when it is refreshed.
    void SetToggle(int number, bool checked) const
    {
        CCheckBox* box = m_Outliner->GetToggle(number);
        ASSERT_NE(box, nullptr) << number;
        if (checked)
            box->SetCheckedSilently();
        else
            box->ResetSilently();
    }
    // Makes a row outside any outliner, so that its texts and clicks can be tested without the
    // list.
    std::unique_ptr<CArmyMember> ArmyRow(CUnit& unit) const { return std::make_unique<CArmyMember>(*m_Shell, unit); }

    std::unique_ptr<COutlinerShell> m_Shell;
    std::unique_ptr<COutLiner> m_Outliner;
    CList<int> m_SavedSettings;
    CCountry* m_Enemy = nullptr;
};

// The rows of each section follow its title; the sections stand in number order.
void ExpectTitlesAndRowsInOrder(const std::vector<int>& listed)
{
    // Starting from 0 makes a row before the first title fail. The list 104, 4, 4, 106, 6 passes;
    // in 106, 6, 104 the last title fails, since 4 is not above 6.
    int section = 0;
    for (const int entry : listed)
    {
        if (entry > 100)
        {
            EXPECT_GT(entry - 100, section) << "a title out of order";
            section = entry - 100;
        }
        else
            EXPECT_EQ(entry, section) << "a row outside its section";
    }
}
} // namespace

// The expected heights are the screen's height less 406, rounded down to rows of 16 and not below
// zero. A screen of 533 leaves 127 and so 112, one of 768 leaves 362 and so 352, and 405 or less
// leaves nothing.
TEST(OutlinerHeight, TheListTakesWholeRowsOfTheScreenLessTheRoomAboveAndBelowIt)
{
    const struct
    {
        int m_Screen;
        int m_Height;
    } cases[] = {{358 + 16 * 10, 112}, {358 + 16 * 10 + 15, 112}, {358 + 16 * 4 + 1, 16},
                 {406, 0},             {405, 0},                  {300, 0},
                 {0, 0},               {768, 352}};
    for (const auto& c : cases)
        EXPECT_EQ(COutLiner::ComputeMaxListHeight(c.m_Screen), c.m_Height) << c.m_Screen;
}

TEST_P(OutlinerTest, TheSettingsKeepTheSectionsAndWhetherTheOutlinerIsOpenAcrossARestart)
{
    // Numbers 1 to 9 are sections, while 10 says that the outliner is open. Both live in the same
    // list.
    SetSettings({4, 6, 10});
    MakeOutliner();
    EXPECT_TRUE(m_Outliner->IsOpen());
    EXPECT_TRUE(m_Outliner->GetSection(4).m_Wanted);
    EXPECT_FALSE(m_Outliner->GetSection(5).m_Wanted);
    EXPECT_TRUE(m_Outliner->GetToggle(6)->IsChecked());
    EXPECT_FALSE(m_Outliner->GetToggle(5)->IsChecked());
    // Closing takes out only the 10, so the wanted sections are still there when the outliner is
    // opened again.
    m_Outliner->Close();
    EXPECT_EQ(SettingsList(), (std::vector<int>{4, 6}));
    // Destroying the outliner and making a new one stands for the restart: what the new one knows
    // comes from the settings alone.
    m_Outliner.reset();
    MakeOutliner();
    EXPECT_FALSE(m_Outliner->IsOpen());
    EXPECT_TRUE(m_Outliner->GetSection(4).m_Wanted);
    EXPECT_TRUE(m_Outliner->GetSection(6).m_Wanted);
    // Opening adds the 10 at the end of the list.
    m_Outliner->Open();
    EXPECT_EQ(SettingsList(), (std::vector<int>{4, 6, 10}));
}

// A hand-edited file: numbers outside 1 to 10 are ignored, and a number
// listed twice is kept once, so that one uncheck ends its section.
TEST_P(OutlinerTest, ASectionListedTwiceEndsWithOneUncheckAndUnknownNumbersAreIgnored)
{
    SetSettings({5, 42, 5, 0, 10, 10});
    MakeOutliner();
    EXPECT_TRUE(m_Outliner->IsOpen());
    // The first of each repeated number keeps its place. 42 and 0 choose no section but stay in
    // the list, so the outliner does not throw away entries it does not know.
    EXPECT_EQ(SettingsList(), (std::vector<int>{5, 42, 0, 10}));
    m_Outliner->SetSectionWanted(5, false);
    EXPECT_EQ(SettingsList(), (std::vector<int>{42, 0, 10}));
    // Asking twice for the same section adds its number once.
    m_Outliner->SetSectionWanted(7, true);
    m_Outliner->SetSectionWanted(7, true);
    EXPECT_EQ(SettingsList(), (std::vector<int>{42, 0, 10, 7}));
}

// Nothing shows the configuration window, but its rows choose the sections
// and its close button hides it.
TEST_P(OutlinerTest, TheConfigurationRowsChooseTheSectionsAndItsCloseButtonHidesIt)
{
    SetSettings({8});
    MakeOutliner();
    CWindow* configuration = m_Outliner->GetConfigurationWindow();
    ASSERT_NE(configuration, nullptr);
    EXPECT_FALSE(configuration->IsVisible());
    CListBox* list = configuration->FindListBox(COutLiner::CONFIGURATION_LIST);
    ASSERT_NE(list, nullptr);
    // There is one row for each section; the number 10 has none, as it is no section.
    ASSERT_EQ(list->GetRowCount(), 9);
    std::vector<CConfigMember*> rows;
    for (CStandardlistboxItem* row : list->GetOptions())
        rows.push_back(dynamic_cast<CConfigMember*>(row));
    for (int number = 1; number <= 9; ++number)
    {
        CConfigMember* row = rows[static_cast<std::size_t>(number - 1)];
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetNumber(), number);
        EXPECT_EQ(row->GetCheckBox()->IsChecked(), number == 8);
        EXPECT_EQ(OutlinerTextOf(row->GetWindow(), "outliner_list_text"), GetOutLinerSectionName(number));
    }
    // The rows are counted from 0, so these are sections 3 and 8. Check and Uncheck are used and
    // not the silent calls, because the handlers have to change the settings.
    rows[2]->GetCheckBox()->Check();
    rows[7]->GetCheckBox()->Uncheck();
    EXPECT_EQ(SettingsList(), (std::vector<int>{3}));
    EXPECT_TRUE(m_Outliner->GetSection(3).m_Wanted);
    EXPECT_FALSE(m_Outliner->GetSection(8).m_Wanted);
    // The window starts hidden, so it is shown first to give the close button something to hide.
    configuration->Show();
    ClickRow(configuration->FindButton("close_button"));
    EXPECT_FALSE(configuration->IsVisible());
}

TEST_P(OutlinerTest, TogglesChangeTheSectionsAtTheLatestWithTheSecondRefreshAndKeepThemInNumberOrder)
{
    SetSettings({4, 5, 6, 10});
    MakeOutliner();
    // Two refreshes are made after each change, as a changed toggle may take until the second to
    // show in the list.
    m_Outliner->Refresh();
    m_Outliner->Refresh();
    ASSERT_FALSE(Listed().empty());
    ExpectTitlesAndRowsInOrder(Listed());
    EXPECT_EQ(Listed().front(), 104);
    struct SStep
    {
        int m_Section;
        bool m_Checked;
    };
    // The steps build on each other. Section 4 is taken out and put back to show that it returns
    // to its place before section 5 and is not added at the end, and section 2 was not in the
    // settings at all.
    const SStep steps[] = {{4, false}, {6, false}, {4, true}, {2, true}, {6, true}, {4, false}};
    for (const SStep& step : steps)
    {
        SetToggle(step.m_Section, step.m_Checked);
        m_Outliner->Refresh();
        m_Outliner->Refresh();
        const std::vector<int> listed = Listed();
        ExpectTitlesAndRowsInOrder(listed);
        const bool hasRows = std::count(listed.begin(), listed.end(), step.m_Section) > 0;
        // A section that is switched on need not appear if the world gives it nothing to list, so
        // rows are demanded only where the section has some.
        if (!step.m_Checked)
            EXPECT_FALSE(hasRows) << step.m_Section;
        else if (!m_Outliner->GetSection(step.m_Section).m_Rows.empty())
            EXPECT_TRUE(hasRows) << step.m_Section;
        EXPECT_EQ(m_Outliner->GetSection(step.m_Section).m_Wanted, step.m_Checked);
    }
}

TEST_P(OutlinerTest, WithNoWantedSectionTheListIsEmptyAndTheBottomSitsAtItsPosition)
{
    // The outliner is open but has no section, which leaves a list of no height. The bottom must
    // then move up to the list's own position.
    SetSettings({10});
    MakeOutliner();
    m_Outliner->Refresh();
    m_Outliner->Refresh();
    EXPECT_TRUE(Listed().empty());
    ASSERT_NE(m_Outliner->GetBottom(), nullptr);
    EXPECT_EQ(m_Outliner->GetBottom()->GetLayoutPosition().m_Y, m_Outliner->GetList()->GetLayoutPosition().m_Y);
    EXPECT_EQ(m_Outliner->GetBottom()->GetLayoutPosition().m_X, 0);
}

// A steady game only updates the rows; a change of what a section lists,
// or a request, makes them anew.
TEST_P(OutlinerTest, ARefreshMakesTheRowsAnewOnlyWhenASectionsObjectsChange)
{
    CUnit* army = FindUnit(IsArmyWithChildren);
    ASSERT_NE(army, nullptr);
    SetSettings({4, 7, 10});
    MakeOutliner();
    m_Outliner->Refresh();
    // The first refresh makes the rows, so the counts below are measured against it.
    const int first = m_Outliner->GetRebuildCount();
    EXPECT_EQ(first, 1);
    m_Outliner->Refresh();
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), first) << "steady";
    // Expanding the army adds its children to what section 4 lists, and collapsing it takes them
    // away again. Each change must cost exactly one rebuild.
    army->SetOutlinerExpanded(true);
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), first + 1) << "a count changed";
    army->SetOutlinerExpanded(false);
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), first + 2) << "collapsed";
    // Nothing in the game has changed here, so this rebuild comes from the request alone. The
    // refresh has to clear the request, or every later refresh would rebuild as well.
    m_Outliner->RequestRebuild();
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), first + 3) << "requested";
    EXPECT_FALSE(m_Outliner->IsRebuildRequested());
    const int province = army->GetLocation()->GetProvinceID();
    // The objective is the enemy's request to the player for the army's province, which gives
    // section 7 its one row.
    State().AddAlliedObjective(province, m_Enemy->GetTag().GetIndex(), Player().GetTag().GetIndex());
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), first + 4) << "a new objective";
    EXPECT_EQ(m_Outliner->GetSection(7).m_Rows.size(), 1u);
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), first + 4) << "steady again";
}

TEST_P(OutlinerTest, TheScrollPositionSurvivesARebuild)
{
    // Expanding all units gives the list as many rows as the world allows, so that there is
    // something to scroll.
    for (const auto& unit : Player().GetUnits().GetUnits())
        unit->SetOutlinerExpanded(true);
    SetSettings({4, 5, 6, 10});
    // A short screen: the list shows three rows of its many.
    m_Gui->SetScreenSize(SCREEN_WIDTH, COutLiner::RESERVED_HEIGHT + 6 * 16);
    MakeOutliner();
    // Six rows of 16 above the reserved height leave 48, the room for three rows.
    EXPECT_EQ(m_Outliner->GetMaxListHeight(), 48);
    m_Outliner->Refresh();
    CListBox* list = m_Outliner->GetList();
    list->SetScrollPosition(2.0f);
    // The position is read back, because a list that is too short may not take the 2. If it stays
    // at zero, there is nothing to test.
    const float scrolled = list->GetScrollPosition();
    if (scrolled <= 0.0f)
        GTEST_SKIP() << "the list has too few rows to scroll";
    m_Outliner->RequestRebuild();
    m_Outliner->Refresh();
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), scrolled);
    // The expanded mark belongs to the unit and not to the outliner, so it has to be taken back by
    // hand.
    for (const auto& unit : Player().GetUnits().GetUnits())
        unit->SetOutlinerExpanded(false);
}

TEST_P(OutlinerTest, AnEndedBattleMakesTheNextRefreshRebuild)
{
    CUnit* ours = FindUnit(IsDivision);
    CUnit* theirs = FindUnit(IsDivision, m_Enemy);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    CCombat* battle =
        State().GetCombatManager().CreateCombat(*theirs->GetLocation(), CCombat::KIND_LAND, *ours, theirs);
    ASSERT_NE(battle, nullptr);
    SetSettings({1, 10});
    MakeOutliner();
    m_Outliner->Refresh();
    ASSERT_EQ(m_Outliner->GetSection(1).m_Rows.size(), 1u);
    const int made = m_Outliner->GetRebuildCount();
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), made);
    // Taking the battle out of its province's list is enough to make it count as over. The battle
    // itself still exists and is put back at the end of the test.
    theirs->GetLocation()->GetBattles().RemoveValue(battle);
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), made + 1);
    theirs->GetLocation()->AddBattle(battle);
}

TEST_P(OutlinerTest, TheUnitWalkListsTopLevelForcesAndTheChildrenOfExpandedOnes)
{
    CUnit* army = FindUnit(IsArmyWithChildren);
    ASSERT_NE(army, nullptr);
    // The walk is tested without windows: a collection is filled from the country and its lists
    // are read.
    COutLinerCollection collapsed;
    collapsed.CollectUnits(Player());
    const auto at = std::find(collapsed.m_Armies.begin(), collapsed.m_Armies.end(), army);
    ASSERT_NE(at, collapsed.m_Armies.end());
    for (const CUnit* child : army->GetChildren())
        EXPECT_FALSE(outliner::Contains(collapsed.m_Armies, child));
    army->SetOutlinerExpanded(true);
    COutLinerCollection expanded;
    expanded.CollectUnits(Player());
    const auto after = std::find(expanded.m_Armies.begin(), expanded.m_Armies.end(), army);
    ASSERT_NE(after, expanded.m_Armies.end());
    // Makes sure that a unit follows the army before the next line reads it. Children must stand
    // directly behind their parent, as the list shows them in this order.
    ASSERT_LT(static_cast<std::size_t>(after - expanded.m_Armies.begin()) + 1, expanded.m_Armies.size());
    EXPECT_EQ(*(after + 1), army->GetChildren().front());
    army->SetOutlinerExpanded(false);
    // Every fleet the walk found stands at the top or under an army, and
    // none under the military AI's command.
    for (const CUnit* fleet : expanded.m_Fleets)
    {
        EXPECT_TRUE(fleet->IsNaval());
        EXPECT_TRUE(fleet->GetParent() == nullptr || fleet->GetParent()->IsLand());
    }
}

TEST_P(OutlinerTest, AFleetUnderAnArmyIsListedUnlessTheArmyIsUnderAIControl)
{
    CUnit* army = FindUnit([](const CUnit& unit) { return unit.IsHeadquarters() && unit.IsTopLevel(); });
    CUnit* fleet = FindUnit([](const CUnit& unit) { return unit.IsNaval() && unit.IsTopLevel(); });
    // Not every world has a headquarters that may take a fleet, so the test steps aside when the
    // units are missing or the attachment is refused.
    if (army == nullptr || fleet == nullptr || !army->CanAttachChild(*fleet, false))
        GTEST_SKIP() << "no headquarters that takes a fleet in this world";
    fleet->AttachTo(*army);
    COutLinerCollection listed;
    listed.CollectUnits(Player());
    EXPECT_TRUE(outliner::Contains(listed.m_Fleets, static_cast<const CUnit*>(fleet)));
    int agent = 0;
    // The address of a local number serves as the agent, since only whether an agent is set
    // matters here. Nothing may follow this pointer, and it has to be cleared before the number
    // goes out of scope.
    army->SetAIAgent(reinterpret_cast<CAIAgent*>(&agent));
    COutLinerCollection underAI;
    underAI.CollectUnits(Player());
    army->SetAIAgent(nullptr);
    EXPECT_FALSE(outliner::Contains(underAI.m_Fleets, static_cast<const CUnit*>(fleet)));
    // Detaches the fleet so that the hierarchy is as it was before the test.
    fleet->RemoveFromParent(false);
}

TEST_P(OutlinerTest, AnArmyRowShowsItsStrengthNameMarksAndGroup)
{
    CUnit* unit = FindUnit(IsDivision);
    ASSERT_NE(unit, nullptr);
    const std::string name = unit->GetName();
    {
        // Each case makes its row in a block of its own, so the text comes from a new row and not
        // from an update of an old one.
        auto row = ArmyRow(*unit);
        EXPECT_EQ(OutlinerTextOf(row->GetUnitEntryWindow(), "info_text").substr(0, 6), "100.0%");
    }
    // Two thirds of the full strength show as 66.6% and not 66.7%, because the percentage is cut
    // off and not rounded.
    for (const auto& sub : unit->GetSubUnits())
        sub->SetStrength(CFixedPoint::FromRaw(sub->GetMaxStrength(false, false).GetRaw() * 2 / 3));
    {
        auto row = ArmyRow(*unit);
        EXPECT_NE(OutlinerTextOf(row->GetUnitEntryWindow(), "info_text").find("66.6%"), std::string::npos);
    }
    // A name of 21 characters is shown whole. One of 22 is cut to 18 and gets three dots, which
    // again makes 21.
    const struct
    {
        std::string m_Name;
        std::string m_Shown;
    } names[] = {{std::string(21, 'a'), std::string(21, 'a')},
                 {std::string(22, 'b'), std::string(18, 'b') + "..."}};
    for (const auto& c : names)
    {
        unit->SetName(c.m_Name);
        auto row = ArmyRow(*unit);
        EXPECT_EQ(OutlinerTextOf(row->GetUnitEntryWindow(), "entry_text"), c.m_Shown);
    }
    // The mark's colour follows the raw setting: 101 gives R, -101 gives B and 100 gives g, while
    // a setting that is not enabled gives no star. The literal is split before the B because B is
    // a hexadecimal digit and would be read as part of the escape.
    const struct
    {
        bool m_Enabled;
        int m_Setting;
        std::string m_Mark;
    } stars[] = {{true, 101, "\xA7R*\xA7!"}, {true, -101, "\xA7" "B*\xA7!"}, {true, 100, "\xA7g*\xA7!"}, {false, 101, ""}};
    for (const auto& c : stars)
    {
        unit->SetAggression(c.m_Enabled, CFixedPoint::FromRaw(c.m_Setting));
        auto row = ArmyRow(*unit);
        EXPECT_EQ(OutlinerTextOf(row->GetUnitEntryWindow(), "entry_text"), std::string(22, 'b').substr(0, 18) + "..." + c.m_Mark)
            << c.m_Setting;
    }
    // The unit has both an aggression setting and an agent. The agent wins: the name turns to
    // colour G and the star is left out.
    unit->SetAggression(true, CFixedPoint::FromRaw(101));
    int agent = 0;
    unit->SetAIAgent(reinterpret_cast<CAIAgent*>(&agent));
    {
        auto row = ArmyRow(*unit);
        EXPECT_EQ(OutlinerTextOf(row->GetUnitEntryWindow(), "entry_text"), "\xA7G" + std::string(18, 'b') + "...");
    }
    unit->SetAIAgent(nullptr);
    unit->SetAggression(false, CFixedPoint());
    // The unit stands in groups 3 and 5, and the row shows the lower one.
    SSelectionGroupBlock groups;
    groups.m_Groups[3].push_back(unit->GetId());
    groups.m_Groups[5].push_back(unit->GetId());
    ASSERT_TRUE(State().SetSelectionGroups(groups, Player().GetTag().GetIndex()));
    auto row = ArmyRow(*unit);
    EXPECT_EQ(OutlinerTextOf(row->GetUnitEntryWindow(), "entry_text"), std::string(18, 'b') + "...(\xA7Y" "3\xA7W) ");
    EXPECT_EQ(row->GetSelectionGroup(), 3);
    ASSERT_TRUE(State().SetSelectionGroups(SSelectionGroupBlock(), Player().GetTag().GetIndex()));
    // This time the same row is kept, so Update itself has to notice that the group is gone and
    // rewrite the text.
    row->Update();
    EXPECT_EQ(OutlinerTextOf(row->GetUnitEntryWindow(), "entry_text"), std::string(18, 'b') + "...");
    unit->SetName(name);
}

TEST_P(OutlinerTest, AShatteringArmyShowsItsStrengthInRedUntilTheNextChange)
{
    CUnit* unit = FindUnit(IsDivision);
    ASSERT_NE(unit, nullptr);
    // A raw strength of 1 is the smallest above zero and should put the division below the ratio
    // it needs.
    for (const auto& sub : unit->GetSubUnits())
        sub->SetStrength(CFixedPoint::FromRaw(1));
    // Works out the strength in thousandths of the highest total. The lower limit of 1 keeps the
    // division from being by zero. If the division still meets its required ratio, there is no red
    // text to test.
    if (unit->GetStrength().GetRaw() * 1000 / std::max(unit->GetHighestTotal().GetRaw(), 1) >=
        unit->GetRequiredOrganisationRatio().GetRaw())
        GTEST_SKIP() << "the division keeps no ratio";
    auto row = ArmyRow(*unit);
    EXPECT_EQ(OutlinerTextOf(row->GetUnitEntryWindow(), "info_text").substr(0, 2), "\xA7R");
    row->Update();
    EXPECT_EQ(OutlinerTextOf(row->GetUnitEntryWindow(), "info_text").substr(0, 2), "\xA7R") << "no change, no new text";
    // The strength is still tiny, but it has changed. The row then writes a new text, and that one
    // is not red.
    unit->GetSubUnits().front()->SetStrength(CFixedPoint::FromRaw(2));
    row->Update();
    EXPECT_NE(OutlinerTextOf(row->GetUnitEntryWindow(), "info_text").substr(0, 2), "\xA7R");
}

TEST_P(OutlinerTest, TheExpandButtonFollowsTheChildrenAndAChildIsIndented)
{
    CUnit* army = FindUnit(IsArmyWithChildren);
    CUnit* division = FindUnit(IsDivision);
    ASSERT_NE(army, nullptr);
    ASSERT_NE(division, nullptr);
    auto parentRow = ArmyRow(*army);
    auto childRow = ArmyRow(*army->GetChildren().front());
    auto lonely = ArmyRow(*division);
    // Finds the expand button of a row, or gives null where there is none.
    auto expand = [](const CArmyMember& row) {
        return dynamic_cast<CButton*>(row.GetUnitEntryWindow()->FindButton("expand_button"));
    };
    ASSERT_NE(expand(*parentRow), nullptr);
    EXPECT_FALSE(expand(*parentRow)->IsDisabled());
    EXPECT_TRUE(expand(*lonely)->IsDisabled());
    // The indent is a position defined in the interface files, so the expected place is worked out
    // from it and not written here as a number.
    const auto* offset = dynamic_cast<const CPositionType*>(m_Gui->FindType("outliner_browser_offset"));
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(childRow->GetUnitEntryWindow()->GetLayoutPosition().m_X,
              parentRow->GetUnitEntryWindow()->GetLayoutPosition().m_X + offset->GetPosition().m_X);
    // The click changes the mark on the unit itself, which is how the next refresh of an outliner
    // comes to list the children.
    ClickRow(expand(*parentRow));
    EXPECT_TRUE(army->IsOutlinerExpanded());
    army->SetOutlinerExpanded(false);
}

TEST_P(OutlinerTest, AClickOnTheArmyRowSelectsTheArmyAndCentresOnItAfterLeavingTheCountryScreen)
{
    CUnit* unit = FindUnit(IsDivision);
    CUnit* foreign = FindUnit(IsDivision, m_Enemy);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(foreign, nullptr);
    // The country screen counts as open, so that the click has something to leave before it
    // centres on the map.
    m_Shell->m_ScreenOpen = true;
    auto row = ArmyRow(*unit);
    ClickRow(row->GetWindow()->FindButton("outliner_standard"));
    EXPECT_FALSE(m_Shell->m_ScreenOpen);
    ASSERT_EQ(m_Shell->GetSelectionCount(), 1);
    EXPECT_EQ(m_Shell->GetSelectedObject(), unit);
    EXPECT_EQ(m_Shell->m_Centred, (std::vector<int>{unit->GetLocation()->GetProvinceID()}));
    m_Shell->ClearSelection();
    m_Shell->m_Centred.clear();
    auto other = ArmyRow(*foreign);
    // A foreign division's row does not react to the click: nothing is selected and the camera
    // stays. Its tooltip still explains it.
    ClickRow(other->GetWindow()->FindButton("outliner_standard"));
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);
    EXPECT_TRUE(m_Shell->m_Centred.empty());
    EXPECT_FALSE(other->GetTooltip(nullptr).m_Texts[0].empty());
}

TEST_P(OutlinerTest, AFleetRowWithoutItsFleetStandsForItsHomeBase)
{
    CProvince* home = FindUnit(IsDivision)->GetLocation();
    // The row gets null for its fleet and a province for its base. Name, camera target and tooltip
    // then all come from the province.
    CNavyMember row(*m_Shell, nullptr, home);
    EXPECT_EQ(OutlinerTextOf(row.GetUnitEntryWindow(), "entry_text"), home->GetName());
    EXPECT_EQ(OutlinerTextOf(row.GetUnitEntryWindow(), "info_text"), "0");
    ClickRow(row.GetWindow()->FindButton("outliner_standard"));
    EXPECT_EQ(m_Shell->m_Centred, (std::vector<int>{home->GetProvinceID()}));
    const std::string tooltip = row.GetTooltip(nullptr).m_Texts[0];
    EXPECT_NE(tooltip.find(home->GetName()), std::string::npos) << tooltip;
    EXPECT_NE(tooltip.find(std::to_string(home->GetNavalBase().GetUnits().GetSize())), std::string::npos);
    // Compares two truth values: the button is disabled exactly when no unit lies in the base,
    // whichever of the two the world gives.
    EXPECT_TRUE(dynamic_cast<CButton*>(row.GetUnitEntryWindow()->FindButton("expand_button"))->IsDisabled() ==
                (home->GetNavalBase().GetUnits().GetSize() == 0));
}

TEST_P(OutlinerTest, ALandBattleShowsTheAttackersShareFromEitherSide)
{
    CUnit* ours = FindUnit(IsDivision);
    CUnit* theirs = FindUnit(IsDivision, m_Enemy);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    CCombat* battle =
        State().GetCombatManager().CreateCombat(*theirs->GetLocation(), CCombat::KIND_LAND, *ours, theirs);
    ASSERT_NE(battle, nullptr);
    CFixedPoint share;
    // The share comes back through the argument. It counts thousandths, so times 100 it is a
    // percentage in thousandths: 625 becomes 62500, shown as 62.
    battle->GetAttackerShare(share);
    const std::string percent = ThousandthsToString(share.GetRaw() * 100, 0);
    CCombatMember attacking(*m_Shell, *battle);
    EXPECT_TRUE(attacking.IsPlayerAttacking());
    EXPECT_EQ(OutlinerTextOf(attacking.GetWindow(), "info_text"), "\xA7G" + percent + "%\xA7W");
    EXPECT_EQ(OutlinerTextOf(attacking.GetWindow(), "entry_text"), theirs->GetLocation()->GetName());
    EXPECT_NE(attacking.GetTooltip(nullptr).m_Texts[0].find(ThousandthsToString(share.GetRaw() * 100, 1)),
              std::string::npos);
    // Making the enemy the local country turns the same battle into a defence, so no second battle
    // is needed for the other side's view.
    State().SetLocalTag(m_Enemy->GetTag());
    CCombatMember defending(*m_Shell, *battle);
    EXPECT_FALSE(defending.IsPlayerAttacking());
    EXPECT_EQ(OutlinerTextOf(defending.GetWindow(), "info_text"),
              "\xA7R" + ThousandthsToString(-share.GetRaw() * 100, 0) + "%\xA7W");
    ClickRow(defending.GetWindow()->FindButton("outliner_standard"));
    EXPECT_EQ(m_Shell->GetSelectedObject(), battle);
    EXPECT_EQ(m_Shell->m_Centred, (std::vector<int>{theirs->GetLocation()->GetProvinceID()}));
    // Over, the battle keeps its row's text and explains nothing.
    theirs->GetLocation()->GetBattles().RemoveValue(battle);
    // The text is taken before Update so that it can be compared after the battle has ended. The
    // row must neither clear it nor fail on a battle that is over.
    const std::string before = OutlinerTextOf(defending.GetWindow(), "info_text");
    defending.Update();
    EXPECT_EQ(OutlinerTextOf(defending.GetWindow(), "info_text"), before);
    EXPECT_TRUE(defending.GetTooltip(nullptr).m_Texts[0].empty());
    theirs->GetLocation()->AddBattle(battle);
}

// The share is shown truncated, negated to a defending player; the tooltip's
// progress is the attacker's share with one decimal from either side.
TEST(OutlinerLandBattle, TheShareIsTheAttackersTruncatedAndNegatedForTheDefender)
{
    struct SCase
    {
        std::int32_t m_Share;
        bool m_PlayerAttacks;
        const char* m_Row;
        const char* m_Progress;
    };
    // 625 is 62.5%, and the row drops the half. A share of 1 is 0.1% and becomes "-0%" for the
    // defender: the sign comes from the side and stays even when the number is cut to nothing.
    const SCase cases[] = {
        {625, true, "\xA7G" "62%\xA7W", "62.5"},
        {625, false, "\xA7R-62%\xA7W", "62.5"},
        {1000, true, "\xA7G" "100%\xA7W", "100.0"},
        {1, false, "\xA7R-0%\xA7W", "0.1"},
    };
    for (const SCase& c : cases)
    {
        const CFixedPoint share = CFixedPoint::FromRaw(c.m_Share);
        EXPECT_EQ(CCombatMember::ShareText(share, c.m_PlayerAttacks), c.m_Row) << c.m_Share;
        EXPECT_EQ(CCombatMember::ProgressText(share), c.m_Progress) << c.m_Share;
    }
}

TEST_P(OutlinerTest, ANavalBattleRewritesItsCountsOnlyWhenTheyChange)
{
    CUnit* ours = FindUnit(IsTopLevelFleet);
    if (ours == nullptr)
        GTEST_SKIP() << "the player has no fleet in this world";
    // The enemy may have no fleet, in which case null is passed on as the defender.
    CUnit* theirs = FindUnit(IsTopLevelFleet, m_Enemy);
    CProvince* sea = ours->GetLocation();
    ASSERT_NE(sea, nullptr);
    CCombat* battle = State().GetCombatManager().CreateCombat(*sea, CCombat::KIND_NAVAL, *ours, theirs);
    ASSERT_NE(battle, nullptr);
    // The counts are read from the battle and not written down, since they depend on the fleets of
    // the world.
    const int attackers = battle->GetAttacker().GetUnits().GetTotalNumOfShips();
    const int defenders = battle->GetDefender().GetUnits().GetTotalNumOfShips();
    CNavalCombatMember row(*m_Shell, *battle);
    const std::string counts = "\xA7G" + std::to_string(attackers) + "\xA7W - \xA7R" + std::to_string(defenders) + "\xA7W";
    EXPECT_EQ(OutlinerTextOf(row.GetWindow(), "info_text"), counts);
    // Counts that hold leave whatever the box shows as it is.
    row.GetWindow()->FindTextBox("info_text")->SetText("kept");
    row.Update();
    EXPECT_EQ(OutlinerTextOf(row.GetWindow(), "info_text"), "kept");
    const std::string tooltip = row.GetTooltip(nullptr).m_Texts[0];
    // Finding the name at position 0 means that the tooltip begins with it.
    EXPECT_EQ(tooltip.rfind(battle->GetName(), 0), 0u) << tooltip;
    EXPECT_NE(tooltip.find("\n \xA7G" + std::to_string(attackers) + "\xA7W " + RenderedKey("OL_SHIPS")),
              std::string::npos)
        << tooltip;
    EXPECT_NE(tooltip.find("\n-"), std::string::npos);
    ClickRow(row.GetWindow()->FindButton("outliner_standard"));
    EXPECT_EQ(m_Shell->GetSelectedObject(), battle);
    EXPECT_EQ(m_Shell->m_Centred, (std::vector<int>{sea->GetProvinceID()}));
    // Once the battle has left its province's list the row has nothing more to explain.
    sea->GetBattles().RemoveValue(battle);
    EXPECT_TRUE(row.GetTooltip(nullptr).m_Texts[0].empty());
}

// Sides without wings leave the new row's "0 - 0"; a click selects the
// battle, as no battle window shows it yet.
TEST_P(OutlinerTest, AnAirBattleWithoutWingsShowsNoughtsAndAClickSelectsIt)
{
    CUnit* ours = FindUnit(IsDivision);
    CUnit* theirs = FindUnit(IsDivision, m_Enemy);
    CProvince* province = theirs->GetLocation();
    // Two divisions are put into a battle of the air kind, so neither side has a wing to count.
    CCombat* battle = State().GetCombatManager().CreateCombat(*province, CCombat::KIND_AIR, *ours, theirs);
    ASSERT_NE(battle, nullptr);
    CAirCombatMember row(*m_Shell, *battle);
    EXPECT_EQ(OutlinerTextOf(row.GetWindow(), "info_text"), "0 - 0");
    row.Update();
    EXPECT_EQ(OutlinerTextOf(row.GetWindow(), "info_text"), "0 - 0");
    EXPECT_NE(row.GetTooltip(nullptr).m_Texts[0].find(RenderedKey("OL_WING")), std::string::npos);
    ClickRow(row.GetWindow()->FindButton("outliner_standard"));
    EXPECT_EQ(m_Shell->GetSelectedObject(), battle);
    EXPECT_EQ(m_Shell->m_Centred, (std::vector<int>{province->GetProvinceID()}));
    province->GetBattles().RemoveValue(battle);
}

// A battle ends and is deleted while another of the player's starts: the
// count stays, yet the rows and their tooltips never read the freed battle
// (the sanitizers say so) and the next refresh lists the new one.
TEST_P(OutlinerTest, ABattleDeletedWhileAnotherStartsIsNeverReadByItsRow)
{
    CUnit* ours = FindUnit(IsDivision);
    CUnit* theirs = FindUnit(IsDivision, m_Enemy);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    // The two battles of this test need two provinces, so the test ends here if the divisions
    // stand together.
    ASSERT_NE(ours->GetLocation(), theirs->GetLocation());
    CCombatManager& combats = State().GetCombatManager();
    CCombat* ended = combats.CreateCombat(*theirs->GetLocation(), CCombat::KIND_LAND, *ours, theirs);
    ASSERT_NE(ended, nullptr);
    SetSettings({1, 10});
    MakeOutliner();
    m_Outliner->Refresh();
    ASSERT_EQ(m_Outliner->GetSection(1).m_Rows.size(), 1u);
    // This pointer leads into the outliner's own rows. It may be used until the refresh below,
    // which destroys the old row.
    COutLinerMember* row = m_Outliner->GetSection(1).m_Rows[0].get();
    const int made = m_Outliner->GetRebuildCount();
    combats.EndCombat(*ended);
    // The sides are swapped and the battle lies in the player's province. Section 1 still has one
    // battle to list, so counting alone would not show that anything has changed.
    CCombat* started = combats.CreateCombat(*ours->GetLocation(), CCombat::KIND_LAND, *theirs, ours);
    ASSERT_NE(started, nullptr);
    // The row has to find out that its battle is gone without reading it, as the battle has
    // already been deleted.
    EXPECT_EQ(row->GetCurrentObject(), nullptr);
    EXPECT_TRUE(row->GetTooltip(nullptr).m_Texts[0].empty());
    row->Update();
    // The row's button still works after the battle's end, but the click must find no battle to
    // centre on.
    ClickRow(row->GetWindow()->FindButton("outliner_standard"));
    EXPECT_TRUE(m_Shell->m_Centred.empty()) << "a click on an ended battle does nothing";
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), made + 1);
    ASSERT_EQ(m_Outliner->GetSection(1).m_Rows.size(), 1u);
    EXPECT_EQ(m_Outliner->GetSection(1).m_Rows[0]->GetCurrentObject(), started);
    // The outliner goes before the second battle ends, so no row is left for a deleted battle.
    m_Outliner.reset();
    combats.EndCombat(*started);
}

// The shell's battle window, as the map's battle markers open it when a
// battle is selected.
class CBattleWindowDoors : public CCombatServices
{
public:
    // The object makes itself the combat services for as long as it lives, so a test only has to
    // declare one.
    explicit CBattleWindowDoors(CInGameIdler& shell) : m_Shell(shell) { SetCombatServices(this); }
    // Closes the battle window before the services are taken away. The shell has to outlive this
    // object, since it is held by reference.
    ~CBattleWindowDoors() override
    {
        m_Shell.SetCombatView(nullptr);
        SetCombatServices(nullptr);
    }
    void ShowCombatView(CCombat* battle) const override { m_Shell.SetCombatView(battle); }
    const CCombat* GetCombatView() const override { return m_Shell.GetCombatView(); }

private:
    CInGameIdler& m_Shell;
};

// A click on a battle row opens the battle's window; the air row, once its
// battle's window shows, leaves the selection and the camera alone.
TEST_P(OutlinerTest, AClickOnABattleRowOpensItsBattleWindow)
{
    CUnit* ours = FindUnit(IsDivision);
    CUnit* theirs = FindUnit(IsDivision, m_Enemy);
    CProvince* province = theirs->GetLocation();
    // Declared before the rows, so it is destroyed after them and the services stay in place while
    // rows exist.
    CBattleWindowDoors doors(*m_Shell);
    CCombat* land = State().GetCombatManager().CreateCombat(*province, CCombat::KIND_LAND, *ours, theirs);
    ASSERT_NE(land, nullptr);
    {
        // The row lives in this block so that it is gone before its battle is ended below.
        CCombatMember row(*m_Shell, *land);
        ClickRow(row.GetWindow()->FindButton("outliner_standard"));
        EXPECT_EQ(m_Shell->GetCombatView(), land);
        ASSERT_NE(m_Shell->GetOpenPanel(), nullptr);
    }
    // The window follows the selection, so emptying the selection must close it.
    m_Shell->ClearSelection();
    EXPECT_EQ(m_Shell->GetCombatView(), nullptr) << "deselected, the window closes";
    State().GetCombatManager().EndCombat(*land);
    CCombat* air = State().GetCombatManager().CreateCombat(*province, CCombat::KIND_AIR, *ours, theirs);
    ASSERT_NE(air, nullptr);
    CAirCombatMember row(*m_Shell, *air);
    ClickRow(row.GetWindow()->FindButton("outliner_standard"));
    EXPECT_EQ(m_Shell->GetCombatView(), air);
    // One centring comes from the land row and one from the first click on the air row. The second
    // click must leave the number at two.
    EXPECT_EQ(m_Shell->m_Centred.size(), 2u);
    ClickRow(row.GetWindow()->FindButton("outliner_standard"));
    EXPECT_EQ(m_Shell->m_Centred.size(), 2u) << "its window already shows the battle";
    EXPECT_EQ(m_Shell->GetCombatView(), air);
    m_Shell->ClearSelection();
    province->GetBattles().RemoveValue(air);
}

// Raids stand in the section of their attacking side; the same two raids
// flown by the other's wing reorder the section and make it anew.
TEST_P(OutlinerTest, RaidsAreListedByTheirAttackerAndTwoSwappedRaidsRebuild)
{
    std::vector<CUnit*> wings;
    for (const auto& unit : Player().GetUnits().GetUnits())
        if (unit->IsAir() && unit->IsTopLevel())
            wings.push_back(unit.get());
    if (wings.size() < 2)
        GTEST_SKIP() << "the player has fewer than two air units in this world";
    std::vector<CProvince*> targets;
    // Collects provinces without repeats, so that each raid gets a province of its own.
    for (const auto& unit : m_Enemy->GetUnits().GetUnits())
        if (unit->IsLand() && unit->GetLocation() != nullptr &&
            std::find(targets.begin(), targets.end(), unit->GetLocation()) == targets.end())
            targets.push_back(unit->GetLocation());
    ASSERT_GE(targets.size(), 2u);
    CCombatManager& combats = State().GetCombatManager();
    CCombat* first = combats.CreateCombat(*targets[0], CCombat::KIND_LAND_BOMBING, *wings[0], nullptr);
    CCombat* second = combats.CreateCombat(*targets[1], CCombat::KIND_LAND_BOMBING, *wings[1], nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A raid counts as running while it is its province's current battle. The test relies on this
    // when it ends one below.
    ASSERT_EQ(targets[0]->GetCurrentBattle(), first);
    SetSettings({8, 9, 10});
    MakeOutliner();
    m_Outliner->Refresh();
    const auto& rows = m_Outliner->GetSection(8).m_Rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(m_Outliner->GetSection(9).m_Rows.empty());
    EXPECT_EQ(rows[0]->GetCurrentObject(), first);
    EXPECT_EQ(OutlinerTextOf(rows[0]->GetWindow(), "entry_text"), targets[0]->GetName());
    const int made = m_Outliner->GetRebuildCount();
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), made) << "steady";
    CUnitBattles& battles = CUnitBattles::GetInstance();
    // Each wing is given the other's raid. The section then holds the same two battles in the
    // other order, so the rebuild must come from comparing their order and not their number.
    battles.AddCombat(*wings[0], *second);
    battles.AddCombat(*wings[1], *first);
    m_Outliner->Refresh();
    EXPECT_EQ(m_Outliner->GetRebuildCount(), made + 1) << "swapped";
    ASSERT_EQ(m_Outliner->GetSection(8).m_Rows.size(), 2u);
    EXPECT_EQ(m_Outliner->GetSection(8).m_Rows[0]->GetCurrentObject(), second);
    ClickRow(m_Outliner->GetSection(8).m_Rows[0]->GetWindow()->FindButton("outliner_standard"));
    EXPECT_EQ(m_Shell->GetSelectedObject(), second);
    EXPECT_EQ(m_Shell->m_Centred, (std::vector<int>{targets[1]->GetProvinceID()}));
    // Seen from the raided country the raids are flown against it.
    State().SetLocalTag(m_Enemy->GetTag());
    // The row settles its section from the local country: seen from the raided side, the raid
    // belongs to section 9 and not 8.
    CBombCombatMember raided(*m_Shell, *first);
    EXPECT_EQ(raided.GetSection(), 9);
    targets[0]->SetCurrentBattle(nullptr);
    EXPECT_EQ(raided.GetCurrentObject(), nullptr) << "a raid no longer its province's is over";
}

// Carriers sail beyond the tiny world; the islands are the smallest such.
class OutlinerCarrierTest : public OutlinerTest
{
};

TEST_P(OutlinerCarrierTest, ACarrierAirGroupOnItsCarrierIsNotListedUntilItsFleetIsExpanded)
{
    // Looks for an air group that is on its carrier; its parent is the fleet that carries it.
    CUnit* group = FindUnit([](const CUnit& unit) { return unit.IsCarrierAirGroup() && unit.IsOnCarrier(); });
    ASSERT_NE(group, nullptr);
    CUnit* fleet = group->GetParent();
    ASSERT_NE(fleet, nullptr);
    COutLinerCollection listed;
    listed.CollectUnits(Player());
    EXPECT_FALSE(outliner::Contains(listed.m_AirUnits, static_cast<const CUnit*>(group)));
    EXPECT_FALSE(outliner::Contains(listed.m_Fleets, static_cast<const CUnit*>(group)));
    EXPECT_TRUE(outliner::Contains(listed.m_Fleets, static_cast<const CUnit*>(fleet)));
    fleet->SetOutlinerExpanded(true);
    COutLinerCollection expanded;
    expanded.CollectUnits(Player());
    // The mark is cleared as soon as the walk is done, because the collection has already taken
    // what it needs.
    fleet->SetOutlinerExpanded(false);
    EXPECT_FALSE(outliner::Contains(expanded.m_AirUnits, static_cast<const CUnit*>(group)));
    // The expanded fleet brings its air group into the list of fleets, as a child behind its
    // parent. It does not enter the list of air units even then.
    EXPECT_TRUE(outliner::Contains(expanded.m_Fleets, static_cast<const CUnit*>(group)));
}

// The class of its own lets this test run on another world size than the rest of the outliner
// tests.
INSTANTIATE_TEST_SUITE_P(Worlds, OutlinerCarrierTest, ::testing::Values(EWorldSize::ISLANDS), WorldSizeTestName);

TEST_P(OutlinerTest, AnObjectivesTooltipNamesTheAlliesAndWhetherToDefendOrAttack)
{
    const int player = Player().GetTag().GetIndex();
    std::vector<int> others;
    // Leaves out the player and the country with index 0.
    for (const CCountry* country : State().GetCountries())
        if (country != nullptr && country->GetTag().GetIndex() != player && country->GetTag().GetIndex() != 0)
            others.push_back(country->GetTag().GetIndex());
    ASSERT_GE(others.size(), 3u);
    CProvince* ownProvince = FindUnit(IsDivision)->GetLocation();
    CProvince* enemyProvince = FindUnit(IsDivision, m_Enemy)->GetLocation();
    // Builds a country's name as the tooltip shows it, set in colour Y with the change back to W
    // behind it.
    const auto name = [](int index) {
        return "\xA7Y" + CCurrentGameState::Get().GetCountry(index)->GetName() + "\xA7W";
    };
    const std::string andText = " " + RenderedKey("AND") + " ";
    // The second argument is the country that asks and the third the one that is asked. Here two
    // others ask the player; further down the player asks three others.
    State().AddAlliedObjective(ownProvince->GetProvinceID(), others[0], player);
    State().AddAlliedObjective(ownProvince->GetProvinceID(), others[1], player);
    CAlliedObjectiveMember two(*m_Shell, ownProvince->GetProvinceID(), true);
    // Whether the text says defend or attack depends on whether the province's controller is in
    // the player's faction. It is worked out here, because the world decides it.
    const bool ownFaction = ownProvince->GetController().GetCountry()->GetFaction() == Player().GetFaction();
    EXPECT_EQ(two.GetTooltip(nullptr).m_Texts[0],
              name(others[0]) + andText + name(others[1]) + RenderedKey("OL_AO_THEY_REQUEST") +
                  RenderedKey(ownFaction ? "OL_AO_DEFEND" : "OL_AO_ATTACK") + "\xA7Y" + ownProvince->GetName() +
                  "\xA7W.");
    // A request made to the player is shown in colour R, and one made by the player, further down,
    // in colour G.
    EXPECT_EQ(OutlinerTextOf(two.GetWindow(), "entry_text"), "\xA7R" + ownProvince->GetName());
    for (int i = 0; i < 3; ++i)
        State().AddAlliedObjective(enemyProvince->GetProvinceID(), player, others[static_cast<std::size_t>(i)]);
    CAlliedObjectiveMember three(*m_Shell, enemyProvince->GetProvinceID(), false);
    const bool enemyFaction = enemyProvince->GetController().GetCountry()->GetFaction() == Player().GetFaction();
    // Two names are joined by the word for "and" alone; with three, a comma stands between the
    // first two.
    EXPECT_EQ(three.GetTooltip(nullptr).m_Texts[0],
              RenderedKey("OL_AO_WE_REQUEST") + name(others[0]) + ", " + name(others[1]) + andText + name(others[2]) +
                  RenderedKey(enemyFaction ? "OL_AO_DEFEND" : "OL_AO_ATTACK") + "\xA7Y" + enemyProvince->GetName() +
                  "\xA7W.");
    EXPECT_EQ(OutlinerTextOf(three.GetWindow(), "entry_text"), "\xA7G" + enemyProvince->GetName());
    // Only the text explains the row.
    EXPECT_TRUE(three.OwnsElement(three.GetWindow()->FindTextBox("entry_text")));
    EXPECT_FALSE(three.OwnsElement(three.GetWindow()->FindButton("outliner_standard")));
    // The click moves the camera to the province, but an objective is no object that could be
    // selected.
    ClickRow(three.GetWindow()->FindButton("outliner_standard"));
    EXPECT_EQ(m_Shell->m_Centred, (std::vector<int>{enemyProvince->GetProvinceID()}));
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);
}

TEST_P(OutlinerTest, TheTogglesAndTheRowsExplainThemselves)
{
    SetSettings({4, 10});
    MakeOutliner();
    m_Outliner->Refresh();
    for (int number = 1; number <= 9; ++number)
        EXPECT_EQ(m_Outliner->GetTooltip(m_Outliner->GetToggle(number)).m_Texts[0], GetOutLinerSectionName(number));
    EXPECT_EQ(GetOutLinerSectionName(4), RenderedKey("ARMIES"));
    // Numbers beside the nine sections have no name, and that includes 10, which only says that
    // the outliner is open.
    EXPECT_TRUE(GetOutLinerSectionName(0).empty());
    EXPECT_TRUE(GetOutLinerSectionName(10).empty());
    ASSERT_FALSE(m_Outliner->GetSection(4).m_Rows.empty());
    const auto* row = dynamic_cast<const CArmyMember*>(m_Outliner->GetSection(4).m_Rows.front().get());
    ASSERT_NE(row, nullptr);
    const CGuiObject* name = row->GetUnitEntryWindow()->FindTextBox("entry_text");
    // The outliner has no text of its own for a row's element, so it must give the same tooltip as
    // the row that owns it. The check below makes sure that the two are not merely both empty.
    EXPECT_EQ(m_Outliner->GetTooltip(name).m_Texts[0], row->GetTooltip(name).m_Texts[0]);
    EXPECT_FALSE(m_Outliner->GetTooltip(name).m_Texts[0].empty());
    EXPECT_TRUE(m_Outliner->GetTooltip(nullptr).m_Texts[0].empty());
}

INSTANTIATE_TEST_SUITE_P(Worlds, OutlinerTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
