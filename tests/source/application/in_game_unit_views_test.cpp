// The selected units' rows and the multi-unit panel on the tiny generated
// world, the shell entered on the recording device: the rows following the
// selection, their layout and slider, the panel's finders, the commands its
// buttons and boxes post, and its per-frame upkeep.

#include "application/in_game_idler.h"

#include "application/in_game_screen.h"
#include "application/selected_unit_panels.h"
#include "ai/ai_agent.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "net/command.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "rules/defines.h"
#include "graphics/object_type_tables.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "vfs/file.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "screens/unitpanel/subunit_entry.h"
#include "screens/unitpanel/unit_view.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/headquarters_commands.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/transport_commands.h"
#include "unitcommands/upgrade_commands.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/unit_panel_writer.h"

#include "../screens/screen_world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// The staged setup's lock and the Shift key as the test says; the
// reorganise window's openings counted.
class CUnitViewsShell : public CInGameIdler
{
public:
    // Built on the gui alone, with no graphics object; the fixture hands over the session
    // afterwards.
    explicit CUnitViewsShell(CGui* gui) : CInGameIdler(nullptr, gui, nullptr, false, SConnectRequest()) {}
    // Reads a public flag, so a test can lock and unlock the panel between two frames.
    bool IsUnitPanelLocked() const override { return m_Locked; }
    bool IsShiftKeyDown() const override { return m_Shift; }
    void OpenReorganiseWindow() override { ++m_Reorganised; }

    bool m_Locked = false;
    bool m_Shift = false;
    int m_Reorganised = 0;
};

// Gives each test a new game on the generated world, an entered shell, a player country, a foreign
// country and a home province. A test makes units, puts them in the selection and calls the shell;
// orders wait as commands in the session's endpoint, where PostedKinds reads them. Updating the
// session carries the commands out, and Frame lets the panel catch up with the selection.
class InGameUnitViewsTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override
    {
        return {MENU_BAR_GUI_PATH, TOP_BAR_GUI_PATH, UNIT_PANEL_GUI_PATH};
    }
    void BeforeLoad() override
    {
        // The base's preparation runs first, then the defines are read from Lua into the one
        // shared instance, before any test makes a unit.
        LocalSessionWorldTest::BeforeLoad();
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A failed ASSERT in the base's SetUp returns only from that function, so it has to be
        // asked about here before the world is used.
        if (HasFatalFailure())
            return;
        // The order counts: the game must exist before its countries are picked, and the local
        // tag, the session and the current idler are set before Enter, so that the screen is
        // entered with all of them in place.
        NewGameFromHistory();
        m_Player = State().GetCountries().at(1);
        m_Other = State().GetCountries().at(2);
        State().SetLocalTag(m_Player->GetTag());
        m_Shell = std::make_unique<CUnitViewsShell>(m_Gui.get());
        m_Shell->SetSession(m_Session.get());
        COrvIdler::SetCurrent(m_Shell.get());
        m_Shell->Enter();
        ASSERT_NE(m_Shell->GetScreen(), nullptr);
        ASSERT_NE(Panel(), nullptr);
        m_Home = FindLandProvince();
        ASSERT_NE(m_Home, nullptr);
    }
    void TearDown() override
    {
        // SetUp may have stopped before the shell was made, and TearDown runs all the same.
        if (m_Shell != nullptr)
        {
            m_Shell->ClearSelection();
            m_Shell->Leave();
        }
        // The global pointer is cleared before the shell is destroyed, so nothing can reach a dead
        // shell through it.
        COrvIdler::SetCurrent(nullptr);
        m_Shell.reset();
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        ScreenWorldTest::TearDown();
    }

    // Usable only between Enter and the end of the test, since it goes through the shell's screen
    // without checking it.
    CWindow* Panel() const { return m_Shell->GetScreen()->GetMultiUnitPanel(); }
    const std::vector<std::unique_ptr<CUnitView>>& Rows() const
    {
        return m_Shell->GetSelectedUnitPanels()->GetViews();
    }
    // Gives null both when the name is missing and when the element found is not a CButton.
    CButton* PanelButton(const char* name) const { return dynamic_cast<CButton*>(Panel()->FindButton(name)); }
    CCheckBox* PanelBox(const char* name) const { return Panel()->FindCheckBox(name); }

    CProvince* FindLandProvince(const CProvince* besides = nullptr) const
    {
        // The table can hold empty entries, and only provinces with a positive id and a land
        // template count. The first match wins, so passing the home province as the one to avoid
        // yields a second, different one.
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province != besides && province->GetProvinceID() > 0 &&
                province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
                return province;
        return nullptr;
    }
    static const CSubUnitDefinition& FindType(const std::function<bool(const CSubUnitDefinition&)>& fits)
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && fits(*type))
                return *type;
        // A reference has to be returned even when no type fits, so the test is marked as failed
        // and goes on with the first type of the table.
        ADD_FAILURE() << "no such sub-unit type";
        return *CSubUnitDataBase::GetInstance().GetTypes().front();
    }
    static const CSubUnitDefinition& Infantry()
    {
        // A weight above zero matters: armies that weigh nothing would never fill a fleet, and the
        // test of a full fleet relies on that.
        return FindType([](const CSubUnitDefinition& type) {
            return type.IsLand() && type.GetStatistic(STAT_TRANSPORT_WEIGHT).GetRaw() > 0;
        });
    }
    static const CSubUnitDefinition& Transport()
    {
        return FindType([](const CSubUnitDefinition& type) {
            return type.IsNaval() && type.GetStatistic(STAT_TRANSPORT_CAPABILITY).GetRaw() > 0;
        });
    }

    // A unit of the level with one sub-unit of the type, in the province.
    CUnit& MakeUnit(int level, const CSubUnitDefinition& type, CProvince* where, CCountry* country = nullptr)
    {
        // Without a country given, the unit belongs to the player.
        CCountry& owner = country != nullptr ? *country : *m_Player;
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->RegisterId(CUnit::TakeNewId());
        made->SetOwner(owner.GetTag());
        // The country takes over the unit, which leaves the local pointer empty; from here on only
        // the returned reference may be used.
        CUnit& unit = owner.AddUnit(std::move(made));
        // The token picks the kind of sub-unit to suit its type: a regiment for land, a ship for
        // naval and a wing for the rest.
        std::unique_ptr<CSubUnit> subUnit =
            CSubUnit::Create(type.IsLand() ? TOKEN_regiment : type.IsNaval() ? TOKEN_ship : TOKEN_wing);
        subUnit->RegisterId(CUnit::TakeNewId());
        subUnit->SetDefinition(type);
        subUnit->SetStrength(type.GetStatistic(STAT_MAX_STRENGTH));
        unit.AddSubUnit(std::move(subUnit));
        // Comes after the sub-unit has its type and full strength and has joined the unit, so the
        // totals include it.
        unit.RecalculateStats(true);
        unit.SetLocation(where);
        unit.SetName("Unit " + std::to_string(unit.GetId().GetId()));
        return unit;
    }
    CUnit& Army(CProvince* where = nullptr, CCountry* country = nullptr)
    {
        return MakeUnit(LEVEL_DIVISION, Infantry(), where != nullptr ? where : m_Home, country);
    }
    CUnit& Fleet(CProvince* where = nullptr) { return MakeUnit(LEVEL_NAVY, Transport(), where != nullptr ? where : m_Home); }
    // Adds to the selection in the order given and drops nothing; a test that wants a fresh
    // selection clears it first.
    void Select(std::initializer_list<CUnit*> units) const
    {
        for (CUnit* unit : units)
            m_Shell->AddToSelection(*unit);
    }
    void Frame() const { m_Shell->Update(true); }
    void GiveNavalBase(CProvince& province) const
    {
        // The assertion guards against a province without a naval base building. Both sizes are
        // set to 1, so the base counts as built.
        CProvinceBuilding* base = province.GetNavalBaseBuilding();
        ASSERT_NE(base, nullptr);
        base->SetSizes(CFixedPoint(1), CFixedPoint(1));
    }

    // The type names of the commands waiting to be sent, in order.
    std::vector<std::string> PostedKinds() const
    {
        CCommandList commands;
        // Works on a copy, so the commands go on waiting. Counts therefore add up over a test
        // until the session is updated, which is why some tests expect an earlier command to be
        // still in the list.
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        std::vector<std::string> kinds;
        for (const auto& command : commands)
        {
            if (dynamic_cast<const CLoadArmyCommand*>(command.get()))
                kinds.push_back("load");
            else if (dynamic_cast<const CLoadOnPlaneCommand*>(command.get()))
                kinds.push_back("load_on_plane");
            else if (dynamic_cast<const CUnloadArmyCommand*>(command.get()))
                kinds.push_back("unload");
            else if (dynamic_cast<const CUnloadFromPlaneCommand*>(command.get()))
                kinds.push_back("unload_from_plane");
            else if (const auto* disband = dynamic_cast<const CDisbandCommand*>(command.get()))
                kinds.push_back("disband " + std::to_string(disband->GetUnitId().GetId()));
            else if (dynamic_cast<const CTogglePrioritizeCommand*>(command.get()))
                kinds.push_back("prioritise");
            else if (dynamic_cast<const CToggleUpgradeCommand*>(command.get()))
                kinds.push_back("upgrade");
            else if (dynamic_cast<const CMergeCommand*>(command.get()))
                kinds.push_back("merge");
            else if (dynamic_cast<const CCreateHigherCommand*>(command.get()))
                kinds.push_back("higher");
            else if (dynamic_cast<const CDetachUnitCommand*>(command.get()))
                kinds.push_back("detach");
            else
            {
                // A command of another kind is listed under its run-time type name, so it still
                // shows up in a comparison. Going through a reference makes typeid look at the
                // actual object and not at the base class.
                const CCommand& other = *command;
                kinds.push_back(typeid(other).name());
            }
        }
        return kinds;
    }
    std::size_t CountPosted() const { return PostedKinds().size(); }
    // Builds the same text as PostedKinds does for a disband command, so expected lists can name
    // the unit itself.
    static std::string Disband(const CUnit& unit) { return "disband " + std::to_string(unit.GetId().GetId()); }

    CCountry* m_Player = nullptr;
    CCountry* m_Other = nullptr;
    CProvince* m_Home = nullptr;
    std::unique_ptr<CUnitViewsShell> m_Shell;
};
} // namespace

TEST_P(InGameUnitViewsTest, ASecondUnitShowsTheMultiUnitPanelAndLeavingItTheSingleOne)
{
    CUnit& first = Army();
    CUnit& second = Army();
    // A single selected unit has a row too, but it is shown in the single-unit panel while the
    // multi-unit panel stays hidden.
    Select({&first});
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_FALSE(Panel()->IsVisible());
    EXPECT_EQ(m_Shell->GetSelectedUnitPanels()->GetSingleUnitPanel().GetUnit(), &first);

    Select({&second});
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_TRUE(Panel()->IsVisible());
    EXPECT_FALSE(m_Shell->GetSelectedUnitPanels()->GetSingleUnitPanel().IsShown());
    const CGuiTextBox* desc = Panel()->FindTextBox("desc");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->GetShownText(), "2 " + GetLocalisedText("ARMIES"));
    // A key without a text would be shown as the key itself, and the comparison above would then
    // pass without proving anything.
    EXPECT_NE(GetLocalisedText("ARMIES"), "ARMIES") << "the world has the kind's word";

    m_Shell->RemoveFromSelection(second);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows().front()->GetUnit(), &first);
    EXPECT_FALSE(Panel()->IsVisible());
    EXPECT_TRUE(m_Shell->GetSelectedUnitPanels()->GetSingleUnitPanel().IsShown());
    EXPECT_EQ(m_Shell->GetSelectedUnitPanels()->GetSingleUnitPanel().GetUnit(), &first);

    // Fleets are named by their own word.
    m_Shell->ClearSelection();
    EXPECT_TRUE(Rows().empty());
    CUnit& fleet = Fleet();
    CUnit& other = Fleet();
    Select({&fleet, &other});
    // The text box found at the start is asked again: the panel survives an empty selection and
    // only its wording changes.
    EXPECT_EQ(desc->GetShownText(), "2 " + GetLocalisedText("NAVIES"));
}

TEST_P(InGameUnitViewsTest, RowsBeyondThoseThatFitWaitForTheSlider)
{
    // Only the number of rows is changed in the copy; offsets and start stay as the interface gave
    // them. It is set before the units are selected, so their rows are laid out with it.
    SUnitListLayout layout = m_Shell->GetUnitListLayout();
    layout.m_Rows = 15;
    m_Shell->SetUnitListLayout(layout);
    std::vector<CUnit*> armies;
    for (int i = 0; i < 20; ++i)
        armies.push_back(&Army());
    const float x = static_cast<float>(m_Home->GetTemplate()->GetUnitX());
    const float z = static_cast<float>(m_Home->GetTemplate()->GetUnitY());
    // A box without any extent, lying exactly on the spot where the province's units stand, still
    // has to catch all 20 armies.
    m_Shell->SelectUnitsInBox(x, z, x, z);
    ASSERT_EQ(Rows().size(), 20u);
    CScrollbar* slider = m_Shell->GetScreen()->GetMultiUnitSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->IsVisible());
    EXPECT_FALSE(slider->IsHorizontal());
    const auto shownRows = [this] {
        std::vector<int> shown;
        for (std::size_t i = 0; i < Rows().size(); ++i)
            if (Rows()[i]->IsShown())
                shown.push_back(static_cast<int>(i));
        return shown;
    };
    std::vector<int> firstFifteen(15);
    for (int i = 0; i < 15; ++i)
        firstFifteen[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(shownRows(), firstFifteen);
    // Each shown row stands one row height below the one before.
    EXPECT_EQ(Rows()[1]->GetPosition().m_Y - Rows()[0]->GetPosition().m_Y, layout.m_OffsetY);

    // The new slider value shows in the rows after the next frame.
    slider->SetValue(slider->GetRange().m_Max, false, false);
    Frame();
    // With 20 rows and room for 15, the largest scroll position hides the first 20 - 15 = 5, so
    // rows 5 to 19 are shown.
    std::vector<int> lastFifteen(15);
    for (int i = 0; i < 15; ++i)
        lastFifteen[static_cast<std::size_t>(i)] = i + 5;
    EXPECT_EQ(shownRows(), lastFifteen);
    // The first row still shown moves up to the top place, whatever its index in the list.
    EXPECT_EQ(Rows()[5]->GetPosition().m_Y, layout.m_StartY);
}

TEST_P(InGameUnitViewsTest, TheWheelScrollsTheRowsOnlyWhenSomeAreHidden)
{
    SUnitListLayout layout = m_Shell->GetUnitListLayout();
    // Three places and three armies: the list is exactly full, the last case in which there is
    // nothing to scroll.
    layout.m_Rows = 3;
    m_Shell->SetUnitListLayout(layout);
    std::vector<CUnit*> armies;
    for (int i = 0; i < 3; ++i)
        armies.push_back(&Army());
    for (CUnit* army : armies)
        m_Shell->AddToSelection(*army);
    const SGuiPoint corner = Panel()->GetScreenPosition();
    // Ten pixels inside the panel's corner counts as over it; the point used further down lies 600
    // pixels to the right and misses it.
    const SMousePoint over{corner.m_X + 10, corner.m_Y + 10};
    SInputEvent wheel;
    wheel.m_Button = INPUT_BUTTON_WHEEL;
    wheel.m_Action = INPUT_ACTION_PRESSED;
    EXPECT_FALSE(m_Shell->ScrollMultiUnitList(wheel, over)) << "every row fits";
    EXPECT_FALSE(wheel.m_Handled);

    // The fourth army does not fit into three places, so one row is hidden and the slider appears.
    m_Shell->AddToSelection(Army());
    CScrollbar* slider = m_Shell->GetScreen()->GetMultiUnitSlider();
    ASSERT_TRUE(slider->IsVisible());
    const SMousePoint away{corner.m_X + 600, corner.m_Y + 10};
    EXPECT_FALSE(m_Shell->ScrollMultiUnitList(wheel, away)) << "the wheel is beside the panel";
    // The same event can be used again because the refused calls left it unhandled. Now it is
    // taken and marked, so nothing else should act on it.
    EXPECT_TRUE(m_Shell->ScrollMultiUnitList(wheel, over));
    EXPECT_TRUE(wheel.m_Handled);
}

TEST_P(InGameUnitViewsTest, TheFleetFinderWantsArmiesTogetherAtANavalBase)
{
    CProvince* elsewhere = FindLandProvince(m_Home);
    ASSERT_NE(elsewhere, nullptr);
    CUnit& first = Army();
    CUnit& second = Army();
    CUnit& far = Army(elsewhere);
    CUnit& fleet = Fleet();
    // Each of the first three cases lacks one condition: a second army, a common province, the
    // naval base. The fleet is in place throughout, so a null answer comes from the missing
    // condition.
    const struct
    {
        const char* m_What;
        std::vector<CUnit*> m_Selected;
        bool m_Base;
        const CUnit* m_Fleet;
    } cases[] = {
        {"one army", {&first}, true, nullptr},
        {"two provinces", {&first, &far}, true, nullptr},
        {"no naval base", {&first, &second}, false, nullptr},
        {"armies at a base", {&first, &second}, true, &fleet},
    };
    for (const auto& c : cases)
    {
        // Set anew for each case, to 1 or 0, so that no case depends on the one before.
        m_Home->GetNavalBaseBuilding()->SetSizes(CFixedPoint(c.m_Base ? 1 : 0), CFixedPoint(c.m_Base ? 1 : 0));
        m_Shell->ClearSelection();
        for (CUnit* unit : c.m_Selected)
            m_Shell->AddToSelection(*unit);
        EXPECT_EQ(m_Shell->FindFleetForSelection(), c.m_Fleet) << c.m_What;
        // No air unit is made in this test, so the air finder has to come back empty even where
        // the fleet is found.
        EXPECT_EQ(m_Shell->FindAirTransportForSelection(), nullptr) << c.m_What;
    }
    // A fleet without room for both is passed over.
    auto& full = dynamic_cast<CNavy&>(fleet);
    // The last case left two armies selected at a working base. Only the room aboard changes now:
    // three loaded armies leave too little for both.
    CUnit& aboard = Army();
    for (int i = 0; i < 3; ++i)
        full.LoadArmy(dynamic_cast<CArmy&>(i == 0 ? aboard : Army()));
    EXPECT_EQ(m_Shell->FindFleetForSelection(), nullptr);
}

TEST_P(InGameUnitViewsTest, TheOrdersPostTheirCommandsForThePlayersUnits)
{
    GiveNavalBase(*m_Home);
    CUnit& first = Army();
    CUnit& second = Army();
    Fleet();
    Select({&first, &second});
    m_Shell->LoadSelectionOnFleet();
    EXPECT_EQ(PostedKinds(), (std::vector<std::string>{"load", "load"}));
    // Without a plane the order posts nothing, so the two load commands from before are still the
    // only ones.
    m_Shell->LoadSelectionOnAir();
    EXPECT_EQ(CountPosted(), 2u) << "no air transport";

    // Unloading: the air unit's army first, whatever the selection's order.
    // Boarding selected the fleet instead; the armies are picked again.
    m_Session->Update();
    ASSERT_TRUE(first.IsCarried() && second.IsCarried());
    m_Shell->ClearSelection();
    Select({&first, &second});
    // The plane needs a type that can carry, otherwise it could not take the army.
    CUnit& plane = MakeUnit(LEVEL_AIR, FindType([](const CSubUnitDefinition& type) {
                                return type.IsAir() && type.GetStatistic(STAT_TRANSPORT_CAPABILITY).GetRaw() > 0;
                            }),
                            m_Home);
    // The second army has to leave its ship before the plane can take it. Afterwards the first
    // army is at sea and the second in the air, though the selection lists the first one first.
    dynamic_cast<CArmy&>(second).GetCarryingNavy()->UnloadArmy(dynamic_cast<CArmy&>(second), false, nullptr);
    plane.SetBase(&m_Home->GetAirBase());
    dynamic_cast<CAir&>(plane).LoadArmy(dynamic_cast<CArmy&>(second));
    m_Shell->UnloadSelection();
    // The earlier load commands are gone because the session was updated in between.
    EXPECT_EQ(PostedKinds(), (std::vector<std::string>{"unload_from_plane", "unload"}));
}

TEST_P(InGameUnitViewsTest, TheCheckBoxesSwitchOnlyTheUnitsThatDiffer)
{
    // Three units, three reasons: one of the player's that is flagged, one that is not, and a
    // foreign one that is flagged. Switching off must touch only the first, as the second already
    // matches and the third is not the player's.
    CUnit& flagged = Army();
    CUnit& plain = Army();
    CUnit& foreign = Army(m_Home, m_Other);
    flagged.SetPrioritised(true);
    foreign.SetPrioritised(true);
    Select({&flagged, &plain, &foreign});
    ASSERT_EQ(m_Shell->GetSelectionCount(), 3);
    m_Shell->SetSelectionPrioritised(false);
    EXPECT_EQ(PostedKinds(), std::vector<std::string>{"prioritise"}) << "only the player's flagged unit";
    m_Session->Update();
    EXPECT_FALSE(flagged.IsPrioritised());
    // After the update neither of the player's units is flagged, so this time both differ and both
    // are switched.
    m_Shell->SetSelectionPrioritised(true);
    m_Session->Update();
    EXPECT_TRUE(flagged.IsPrioritised() && plain.IsPrioritised());

    // A click on the panel's box reaches the handler checked and cleared.
    Frame();
    // Empties the waiting commands, so the list checked after the click holds only what the click
    // posted.
    m_Session->Update();
    CCheckBox* box = PanelBox("upgrade_checkbox");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsChecked()) << "units may upgrade at first";
    SInputEvent click;
    click.m_Button = INPUT_BUTTON_LEFT;
    click.m_Action = INPUT_ACTION_PRESSED;
    // The box is told that it was hit before it is handed the click.
    box->OnCollision(0);
    box->HandleInput(click, nullptr);
    // The click clears the box, and both of the player's armies may still upgrade, so each gets
    // one command; the foreign army gets none.
    EXPECT_EQ(PostedKinds(), (std::vector<std::string>{"upgrade", "upgrade"}));
}

TEST_P(InGameUnitViewsTest, DisbandingSkipsWhatMayNotBeDisbanded)
{
    // Four of the six units are passed over: one run by an AI agent, one aboard a fleet, one of
    // another country and one lent out as an expeditionary force. The last unit is an ordinary
    // one, which shows that the loop goes on past those it skips.
    GiveNavalBase(*m_Home);
    CUnit& kept = Army();
    CUnit& governed = Army();
    CUnit& carried = Army();
    CUnit& foreign = Army(m_Home, m_Other);
    CUnit& lent = Army();
    CUnit& last = Army();
    CAIAgent agent(m_Player->GetTag());
    governed.SetAIAgent(&agent);
    dynamic_cast<CNavy&>(Fleet()).LoadArmy(dynamic_cast<CArmy&>(carried));
    lent.SetExpeditionary(m_Other->GetTag(), State().GetDate());
    Select({&kept, &governed, &carried, &foreign, &lent, &last});
    m_Shell->DisbandSelectedUnits();
    EXPECT_EQ(PostedKinds(), (std::vector<std::string>{Disband(kept), Disband(last)}));
    // The whole selection is emptied, including the units that were not disbanded.
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);
    // The agent lives on this function's stack while the unit lives on until TearDown, so the link
    // must be cut before the function ends.
    governed.SetAIAgent(nullptr);
}

TEST_P(InGameUnitViewsTest, HeadquartersMergeAndUpgradesPostOnlyWhenTheyMay)
{
    CUnit& first = Army();
    CUnit& second = Army();
    Select({&first, &second});
    // With no manpower the order is refused, and a refusal leaves the selection as it is; a posted
    // order clears it.
    m_Player->SetManpower(CFixedPoint());
    m_Shell->CreateHigherHeadquarters();
    EXPECT_EQ(CountPosted(), 0u) << "no manpower";
    EXPECT_EQ(m_Shell->GetSelectionCount(), 2);
    m_Player->SetManpower(CFixedPoint(100000));
    m_Shell->CreateHigherHeadquarters();
    EXPECT_EQ(PostedKinds(), std::vector<std::string>{"higher"});
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);

    // A type index from outside the table upgrades nothing.
    Select({&first, &second});
    // One index below the table, one just past its end and one far beyond. None may reach the
    // table, so nothing is posted.
    for (int type : {-1, CSubUnitDataBase::GetInstance().GetTypeCount(), 1 << 30})
        m_Shell->UpgradeRegimentsToType(type);
    // The one command counted is the headquarters order from above, which still waits because the
    // session was not updated.
    EXPECT_EQ(CountPosted(), 1u);
}

TEST_P(InGameUnitViewsTest, TheUpgradeAllWindowListsTargetsInTheOrderMetAndACancelRow)
{
    // Two types whose upgrade targets the player may build, in the capital.
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    std::vector<const CSubUnitDefinition*> upgradable;
    // Keeps the land types for which the player has at least one open upgrade target; a type
    // without any would add no row to the window.
    for (const CSubUnitDefinition* type : types.GetTypes())
        if (type->IsValid() && type->IsLand() && !CSubUnitEntry::GetOpenTargets(*type, m_Player).empty())
            upgradable.push_back(type);
    ASSERT_FALSE(upgradable.empty());
    CProvince* capital = m_Player->GetActingCapitalLocation();
    ASSERT_NE(capital, nullptr);
    std::vector<int> expected;
    std::vector<CUnit*> units;
    // The last fitting type goes first on purpose. The units are selected in this order, so a
    // window that followed the type table and not the selection would list its rows differently.
    for (const CSubUnitDefinition* type : {upgradable.back(), upgradable.front()})
    {
        units.push_back(&MakeUnit(LEVEL_DIVISION, *type, capital));
        // A target that both types share is expected once, at the place where it was first met.
        for (int target : CSubUnitEntry::GetOpenTargets(*type, m_Player))
            if (std::find(expected.begin(), expected.end(), target) == expected.end())
                expected.push_back(target);
    }
    expected.push_back(CSelectUpgradeEntry::CANCEL);
    for (CUnit* unit : units)
        m_Shell->AddToSelection(*unit);
    m_Shell->ToggleUpgradeAllWindow();
    CWindow* window = m_Shell->GetScreen()->GetUpgradeAllWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    std::vector<int> listed;
    // The rows are read back as targets. The cancel row carries the CANCEL value in place of a
    // type, so one comparison covers both the order and the closing row.
    for (CStandardlistboxItem* row : window->FindListBox("list")->GetOptions())
        listed.push_back(dynamic_cast<CSelectUpgradeEntry&>(*row).GetTarget());
    EXPECT_EQ(listed, expected);

    // The last row only closes; a target row upgrades and closes.
    dynamic_cast<CSelectUpgradeEntry&>(*window->FindListBox("list")->GetOptions().back()).Select();
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(CountPosted(), 0u);
    // The window was closed by the cancel row, so the toggle opens it again.
    m_Shell->ToggleUpgradeAllWindow();
    dynamic_cast<CSelectUpgradeEntry&>(*window->FindListBox("list")->GetOptions().front()).Select();
    EXPECT_FALSE(window->IsVisible());
    // Only a lower bound, because how many regiments the first target suits depends on the types
    // the world generated.
    EXPECT_GE(CountPosted(), 1u);
    // PostedKinds has no short word for this command, so it appears under its type name.
    for (const std::string& kind : PostedKinds())
        EXPECT_EQ(kind, typeid(CUpgradeRegimentCommand).name());
}

TEST_P(InGameUnitViewsTest, TheUpkeepFollowsTheSelectionEveryFrame)
{
    GiveNavalBase(*m_Home);
    CUnit& first = Army();
    CUnit& second = Army();
    Fleet();
    // The two armies disagree on purpose: the box has to show checked as soon as one of them may
    // upgrade.
    second.SetCanUpgrade(false);
    first.SetCanUpgrade(true);
    Select({&first, &second});
    Frame();
    // Armies get all three buttons, usable or not; whether an order is possible shows only in the
    // disabled state checked next.
    for (const char* name : {"load_multiunit", "load_on_air_multiunit", "unmount_multiunit"})
        EXPECT_TRUE(PanelButton(name)->IsVisible()) << name;
    EXPECT_FALSE(PanelButton("load_multiunit")->IsDisabled()) << "the fleet has room";
    // No plane exists and neither army is aboard anything, so the air and unload buttons are
    // greyed out.
    EXPECT_TRUE(PanelButton("load_on_air_multiunit")->IsDisabled());
    EXPECT_TRUE(PanelButton("unmount_multiunit")->IsDisabled());
    EXPECT_TRUE(PanelBox("upgrade_checkbox")->IsChecked()) << "one of two may upgrade";
    EXPECT_FALSE(PanelBox("prio_checkbox")->IsChecked());

    // Two divisions of the player's together may be reorganised.
    EXPECT_FALSE(PanelButton("reorganizebutton")->IsDisabled());
    CUnit& foreign = Army(m_Home, m_Other);
    // The foreign army takes the place of the second one, so the selection still counts two units
    // but only one of them is the player's.
    m_Shell->RemoveFromSelection(second);
    m_Shell->AddToSelection(foreign);
    Frame();
    EXPECT_TRUE(PanelButton("reorganizebutton")->IsDisabled()) << "not two of the player's";

    // The staged setup's lock.
    m_Shell->m_Locked = true;
    // Asks for the upgrade window while the lock is on; after the frame it must not be visible.
    m_Shell->ToggleUpgradeAllWindow();
    Frame();
    for (const char* name : {"load_multiunit", "unmount_multiunit", "detach_multiunit", "disband_multiunit",
                             "upgrade_all", "highercomm_multiunit"})
        EXPECT_TRUE(PanelButton(name)->IsDisabled()) << name;
    for (const char* name : {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox"})
        EXPECT_FALSE(PanelBox(name)->IsActive()) << name;
    EXPECT_FALSE(m_Shell->GetScreen()->GetUpgradeAllWindow()->IsVisible());
    m_Shell->m_Locked = false;
    Frame();
    // Lifting the lock is enough: the next frame enables the button and the boxes again without a
    // new selection.
    EXPECT_FALSE(PanelButton("disband_multiunit")->IsDisabled());
    EXPECT_TRUE(PanelBox("prio_checkbox")->IsActive());

    // Fleets take no load buttons.
    m_Shell->ClearSelection();
    CUnit& fleet = Fleet();
    CUnit& other = Fleet();
    Select({&fleet, &other});
    Frame();
    for (const char* name : {"load_multiunit", "load_on_air_multiunit", "unmount_multiunit"})
        EXPECT_FALSE(PanelButton(name)->IsVisible()) << name;
}

TEST_P(InGameUnitViewsTest, RowsPickedWithShiftBecomeTheSelectionOnceShiftIsLetGo)
{
    CUnit& first = Army();
    CUnit& second = Army();
    CUnit& third = Army();
    Select({&first, &second, &third});
    Frame();
    m_Shell->m_Shift = true;
    // A reference to the shell's own marks, not a copy, so the checks at the end see what the
    // frame did with them.
    SMarkedUnitPanels& marked = m_Shell->GetSelectedUnitPanels()->GetMarked();
    // Marked in the order third, then first, against the order of the selection, so the result
    // shows which of the two orders is kept.
    for (CUnit* unit : {&third, &first})
        marked.m_Panels.push_back(m_Shell->GetSelectedUnitPanels()->FindView(*unit));
    // The marks are only taken up when they are pending and Shift is up; the frame with Shift held
    // must leave all three units selected.
    marked.m_Pending = true;
    Frame();
    EXPECT_EQ(m_Shell->GetSelectionCount(), 3) << "Shift is held";
    m_Shell->m_Shift = false;
    Frame();
    std::vector<CSelectable*> selected(m_Shell->GetSelection().begin(), m_Shell->GetSelection().end());
    // The marked units replace the selection in the order they were picked, and the second army,
    // which was not marked, drops out.
    EXPECT_EQ(selected, (std::vector<CSelectable*>{&third, &first}));
    EXPECT_TRUE(marked.m_Panels.empty());
    EXPECT_FALSE(marked.m_Pending);
}

// The selected army disbanded by its command in the session's update takes
// its row with it at once; nothing of the shell keeps it for the next frame.
TEST_P(InGameUnitViewsTest, ADisbandedSelectedArmyLeavesNoRow)
{
    CUnit& doomed = Army();
    CUnit& survivor = Army();
    Select({&doomed, &survivor});
    // Gives the shell one more place that knows the army, besides the selection and its row.
    m_Shell->RememberSelection(&doomed);
    auto command = std::make_unique<CDisbandCommand>(doomed);
    m_Session->PostCommand(std::move(command));
    m_Session->Update();
    // Kept as a plain address: after the update it is only compared and never followed, since the
    // army no longer exists.
    const void* gone = &doomed;
    // Makes sure the other army lived through the update before the rows are compared with it.
    ASSERT_EQ(CRef<CUnit>::Resolve(survivor.GetId()), &survivor);
    Frame();
    for (const auto& row : Rows())
    {
        // The unit pointer cached in the row is checked apart from the unit the row answers with,
        // as either could go on pointing at the army that is gone.
        EXPECT_NE(static_cast<const void*>(row->GetCachedUnit()), gone);
        EXPECT_EQ(row->GetUnit(), &survivor);
    }
    EXPECT_LE(Rows().size(), 1u);
    // A second frame, in case something kept during the first one is only used in the next.
    Frame();
}

// What the shell looks up of the multi-unit panel and its rows exists in the
// generated interface with the kind it is looked up as, and what it shows
// is in the world's texts and pictures.
TEST_P(InGameUnitViewsTest, TheGeneratedInterfaceHoldsEverythingThePanelLooksUp)
{
    const CWindow& panel = *Panel();
    // The shell finds these elements by name, so a renamed or missing one would only come back as
    // null. The cast also catches an element of the right name but the wrong kind.
    for (const char* name : {"mergebutton", "reinforcebutton", "reorganizebutton", "load_multiunit",
                             "load_on_air_multiunit", "unmount_multiunit", "disband_multiunit", "highercomm_multiunit",
                             "detach_multiunit", "upgrade_all", "close_multiunit"})
        EXPECT_NE(dynamic_cast<CButton*>(panel.FindButton(name)), nullptr) << name;
    for (const char* name : {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox"})
        EXPECT_NE(panel.FindCheckBox(name), nullptr) << name;
    EXPECT_NE(panel.FindTextBox("desc"), nullptr);
    const CScrollbar* slider = panel.FindScrollbar("multiunit_slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(slider->IsHorizontal());
    const CWindow* upgrades = panel.FindWindow("upgrades_window");
    ASSERT_NE(upgrades, nullptr);
    EXPECT_NE(upgrades->FindListBox("list"), nullptr);
    // A row made outside any list is enough to show that its window type exists in the generated
    // interface.
    CSelectUpgradeEntry row(*m_Shell, CSelectUpgradeEntry::CANCEL);
    EXPECT_NE(row.GetWindow(), nullptr) << CSelectUpgradeEntry::WINDOW_TYPE;
    for (const char* key : {"ARMIES", "NAVIES", "AIRWINGS", "UPGRADE_CANCEL"})
        EXPECT_NE(CTextDatabase::Get().FindEntry(key), nullptr) << key;
    EXPECT_NE(m_Graphics->GetTypes().FindSpriteType("GFX_no_ship_selected"), nullptr);
    // With a single place the list could not show two units at once, and two are the least for
    // which the panel opens.
    EXPECT_GT(m_Shell->GetUnitListLayout().m_Rows, 1);
    // Every sub-unit type has its default model picture.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsValid())
            EXPECT_TRUE(CFile::Exists("gfx/models/" + type->GetKey() + "_0.tga")) << type->GetKey();
}

// The tests above are parameterised and run once for each world size listed here; without this
// line none of them would run. Another size added to the list repeats all of them on that world.
INSTANTIATE_TEST_SUITE_P(Worlds, InGameUnitViewsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
