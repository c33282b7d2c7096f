// The in-game shell's map modes on the tiny generated world taken up for
// play: the click of a change of mode, the marker flags, the air and naval
// icons of the modes left, the stack and the temporary modes, the per-frame
// refresh and the map-mode buttons of the world's menu bar. The stack's
// return rules and a mode outside the table need no world.

#include "tools/worldgen/graphical_map_world_fixture.h"

#include "application/graphical_province.h"
#include "application/in_game_idler.h"
#include "application/map_mode_switch.h"
#include "application/orv_gui.h"
#include "commands/command_registry.h"
#include "graphics/2d_object.h"
#include "graphics/3d_object_group.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "map/map_mode.h"
#include "map/unit_base_province.h"
#include "maprender/map_mode_viewer.h"
#include "maprender/province_manager.h"
#include "net/session.h"
#include "persistence/persistent.h"
#include "support/local_session.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "valkenrathlib/gui/sound_clock_fixture.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// The shell as the test sets it up.
class CTestShell : public IMapModeHost
{
public:
    // The answers come straight from the public fields below. The mode switch asks its host when
    // it needs one, so a test can change the selection, the session or the Alt key between two
    // calls.
    CWindow* FindMapModeButtonWindow() const override { return m_Window; }
    CSelectable* GetSelectedObject() const override { return m_Selected; }
    CSession* GetSession() const override { return m_Session; }
    bool IsAltKeyDown() const override { return m_AltDown; }

    CWindow* m_Window = nullptr;
    CSelectable* m_Selected = nullptr;
    CSession* m_Session = nullptr;
    bool m_AltDown = false;
};

// The colour the provinces are painted with before a step that may colour them.
constexpr std::uint32_t MARK = 0x12345678;

// The modes that have a handler, in order.
const std::vector<int> HANDLED_MODES = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19};

class InGameMapModesWorldTest : public GraphicalMapWorldFixture
{
protected:
    void SetUp() override
    {
        // The call names OwnerAreaWorldTest directly, and the steps that follow are done here in a
        // fixed order: the starting forces must exist before the viewer can be chosen by his based
        // units, and the graphical map before the mode switch that is given it.
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameWithStartingForces();
        MakeGraphicalMap();
        m_Viewer = PickViewer();
        ASSERT_NE(m_Viewer, nullptr);
        State().SetLocalTag(m_Viewer->GetTag());
        // The plain pointer is taken before the ownership moves to CSound. It is valid until
        // TearDown sets the instance to null.
        auto sound = std::make_unique<gui_test::CRecordingSound>();
        m_Sound = sound.get();
        CSound::SetInstance(std::move(sound));
        m_Click = gui_test::DefineSound("click");
        m_Modes = std::make_unique<CMapModeSwitch>(m_Shell, m_GraphicalMap.get(), m_Map.get());
        // Lines logged while the world was set up are dropped, so ErrorLines reports only what the
        // test itself causes.
        m_Log.clear();
    }

    void TearDown() override
    {
        // The mode switch refers to both maps and goes before the base fixture takes them down.
        m_Modes.reset();
        m_Gui.reset();
        CSound::SetInstance(nullptr);
        GraphicalMapWorldFixture::TearDown();
    }

    // The country with the most units at its air bases.
    static CCountry* PickViewer()
    {
        CCountry* best = nullptr;
        // Starting at -1 lets a country with no based units win too, so the result is null only
        // when there are no countries. On a tie the earlier one stays: counts of 0, 3 and 3 choose
        // the second country.
        int bestBased = -1;
        for (CCountry* country : Countries())
        {
            int based = 0;
            for (const CProvince* base : country->GetAirBases())
                based += base != nullptr ? base->GetAirBase().GetUnits().GetSize() : 0;
            if (based > bestBased)
            {
                bestBased = based;
                best = country;
            }
        }
        return best;
    }

    // The world's menu bar, built in a GUI of its own.
    CWindow* BuildMenuBar()
    {
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(1024, 768);
        // Both files are read before the types are resolved, and the window is created last. These
        // are EXPECT checks because a fatal assertion cannot be used in a function that returns a
        // value; callers assert that the window is not null.
        EXPECT_TRUE(ReadPersistentFile(CORE_GUI_PATH, *m_Gui));
        EXPECT_TRUE(ReadPersistentFile(MENU_BAR_GUI_PATH, *m_Gui));
        m_Gui->ResolveTypes();
        m_Shell.m_Window = m_Gui->CreateWindow("menubar");
        return m_Shell.m_Window;
    }

    // The frame each map-mode button shows, from button 1.
    std::vector<int> ButtonFrames() const
    {
        std::vector<int> frames;
        for (int number = 1; number <= CMapModeSwitch::BUTTON_COUNT; ++number)
        {
            const auto* button = dynamic_cast<CLabelledButton*>(
                m_Shell.m_Window->FindButton(CMapModeSwitch::BUTTON_PREFIX + std::to_string(number)));
            // A button that is not found, or has no picture, gives -1. That is neither of the two
            // button frames, so the comparison with SelectedButton fails at its place.
            // BuildMenuBar must have run before, since the window is used without a test.
            frames.push_back(button != nullptr && button->GetDrawingObject() != nullptr
                                 ? button->GetDrawingObject()->GetFrame()
                                 : -1);
        }
        return frames;
    }

    static std::vector<int> SelectedButton(int number)
    {
        std::vector<int> frames(CMapModeSwitch::BUTTON_COUNT, CMapModeSwitch::BUTTON_NORMAL);
        // Buttons are numbered from 1 and the vector from 0, so button 3 is entry 2. The number
        // must lie between 1 and BUTTON_COUNT.
        frames[static_cast<std::size_t>(number - 1)] = CMapModeSwitch::BUTTON_SELECTED;
        return frames;
    }

    CProvinceManager& Manager() { return m_GraphicalMap->GetProvinceManager(); }

    void MarkColours()
    {
        // Used in a pair with Recoloured: paint everything with MARK, run a step, then ask whether
        // a province has lost the mark.
        for (CGraphicalProvince* entry : Manager().GetProvinceEntries())
            if (entry != nullptr)
                SetBothColours(*entry, MARK);
    }
    bool Recoloured()
    {
        for (const CGraphicalProvince* entry : Manager().GetProvinceEntries())
            if (entry != nullptr && (entry->m_PrimaryColor != MARK || entry->m_SecondaryColor != MARK))
                return true;
        return false;
    }
    int Clicks() const
    {
        return static_cast<int>(std::count(m_Sound->m_Played.begin(), m_Sound->m_Played.end(), m_Click));
    }
    std::size_t IconCount() const { return m_GraphicalMap->GetGroup(CGraphicalMap::ICON_GROUP).GetObjects().size(); }

    // A unit of any country that is or is not the head of a theatre.
    static CUnit* FindUnit(bool withTheatre)
    {
        for (CCountry* country : Countries())
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                if ((unit->GetTheatre() != nullptr) == withTheatre &&
                    (!withTheatre || unit->GetLevel() == LEVEL_THEATRE))
                    return unit.get();
        return nullptr;
    }

    CCountry* m_Viewer = nullptr;
    CTestShell m_Shell;
    // Owned by CSound while the test runs; kept here to read the sounds played and to set which
    // are playing.
    gui_test::CRecordingSound* m_Sound = nullptr;
    int m_Click = -1;
    std::unique_ptr<COrvGui> m_Gui;
    std::unique_ptr<CMapModeSwitch> m_Modes;
};
} // namespace

TEST_P(InGameMapModesWorldTest, TheModeShownPlaysNoClickButIsColouredAgain)
{
    const struct
    {
        int m_From;
        int m_To;
        bool m_AlreadyPlaying;
        int m_Clicks;
    } cases[] = {
        {0, 1, false, 1}, {1, 1, false, 0}, {1, 0, false, 1}, {4, 4, false, 0},
        {8, 8, false, 0}, {18, 18, false, 0}, {2, 9, true, 0},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(m_Modes->RunHandler(c.m_From));
        // Entering the first mode may have clicked as well, so the record is emptied before the
        // step that is counted.
        m_Sound->m_Played.clear();
        if (c.m_AlreadyPlaying)
            m_Sound->m_Playing.insert(m_Click);
        MarkColours();
        ASSERT_TRUE(m_Modes->RunHandler(c.m_To));
        // Otherwise the click would still count as playing in the next case and keep it silent.
        m_Sound->m_Playing.clear();
        EXPECT_EQ(Clicks(), c.m_Clicks) << c.m_From << " to " << c.m_To;
        EXPECT_TRUE(Recoloured()) << c.m_From << " to " << c.m_To;
        EXPECT_EQ(m_Modes->GetMode(), c.m_To);
        EXPECT_EQ(m_Map->GetMapMode(), c.m_To);
    }
    EXPECT_FALSE(m_Modes->RunHandler(MAPMODE_DEPLOYMENT)) << "no handler of its own";
    EXPECT_FALSE(m_Modes->RunHandler(16));
    // Both refused calls leave the mode alone: 9 is where the last row of the table ended.
    EXPECT_EQ(m_Modes->GetMode(), 9);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// The terrain leaves the supply depots as they were and always hides the
// weather; the supply and weather modes show their own.
TEST_P(InGameMapModesWorldTest, TerrainKeepsTheDepotFlagAndClearsTheWeatherFlag)
{
    const struct
    {
        bool m_Depots;
        bool m_Weather;
        int m_Mode;
        bool m_DepotsAfter;
        bool m_WeatherAfter;
    } cases[] = {
        {true, true, MAPMODE_TERRAIN, true, false},   {false, true, MAPMODE_TERRAIN, false, false},
        {false, true, MAPMODE_SUPPLY, true, false},   {true, false, MAPMODE_WEATHER, false, true},
        {true, true, MAPMODE_POLITICAL, false, false}, {true, true, MAPMODE_THEATRE, false, false},
    };
    for (const auto& c : cases)
    {
        // Both flags are set by hand each time, because the mode of the previous case has left its
        // own values in them. In the third row depots start off and weather on, and the supply
        // mode must turn both round.
        m_GraphicalMap->SetSupplyDepotLayer(c.m_Depots);
        m_GraphicalMap->SetWeatherLayer(c.m_Weather);
        m_Modes->RunHandler(c.m_Mode);
        EXPECT_EQ(m_GraphicalMap->IsSupplyDepotLayerOn(), c.m_DepotsAfter) << c.m_Mode << " " << c.m_Depots;
        EXPECT_EQ(m_GraphicalMap->IsWeatherLayerOn(), c.m_WeatherAfter) << c.m_Mode << " " << c.m_Weather;
    }
    // Terrain straight after supply keeps its depots.
    m_Modes->RunHandler(MAPMODE_SUPPLY);
    m_Modes->RunHandler(MAPMODE_TERRAIN);
    EXPECT_TRUE(m_GraphicalMap->IsSupplyDepotLayerOn());
}

TEST_P(InGameMapModesWorldTest, LeavingTheAirOrNavalModeReleasesItsIcons)
{
    // The number of icons before any air or naval mode, to which the count must return when such a
    // mode is left.
    const std::size_t none = IconCount();
    ASSERT_TRUE(m_Modes->RunHandler(MAPMODE_AIR));
    // A reference to the live options, so the later expectations see each change of mode without
    // fetching them again.
    const CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    EXPECT_EQ(options.m_MapModeLayerMask, 0xff9au);
    EXPECT_EQ(options.m_MapMode, 18);
    // Counts the objects placed on all provinces. It must match the number of area circles,
    // because each circle is placed on a province and has to be taken off when it is released.
    const auto placed = [] {
        int total = 0;
        for (const CProvince* province : State().GetProvinces())
            total += province != nullptr ? province->GetPlacedObjectCount() : 0;
        return total;
    };
    const std::size_t circles = Manager().GetAreaCircles().size();
    const std::size_t icons = IconCount();
    // Without at least one circle the later comparisons would hold for an air mode that places
    // nothing.
    EXPECT_GT(circles, 0u) << "the viewer was chosen for its based air units";
    EXPECT_EQ(placed(), static_cast<int>(circles));

    // Air again: one set of icons, the circles made anew.
    ASSERT_TRUE(m_Modes->RunHandler(MAPMODE_AIR));
    EXPECT_EQ(IconCount(), icons);
    EXPECT_EQ(Manager().GetAreaCircles().size(), circles);
    EXPECT_EQ(placed(), static_cast<int>(circles));

    ASSERT_TRUE(m_Modes->RunHandler(MAPMODE_RESOURCES));
    EXPECT_TRUE(options.m_MapModeFlag) << "the resources' overlay switch";
    EXPECT_TRUE(Manager().GetAreaCircles().empty());
    EXPECT_EQ(placed(), 0);
    EXPECT_EQ(IconCount(), none);

    ASSERT_TRUE(m_Modes->RunHandler(MAPMODE_NAVAL));
    EXPECT_FALSE(options.m_MapModeFlag);
    // Leaves the naval mode for one without icons; the loop then looks at each province, since the
    // icon total alone does not tell which one kept an icon.
    ASSERT_TRUE(m_Modes->RunHandler(MAPMODE_TERRAIN));
    EXPECT_EQ(IconCount(), none);
    for (const CGraphicalProvince* entry : Manager().GetProvinceEntries())
        if (entry != nullptr)
            ASSERT_TRUE(entry->m_NavalBaseIcon.IsEmpty() && entry->m_AirBaseIcon.IsEmpty());
    EXPECT_EQ(options.m_MapModeLayerMask, 0xffffu);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// The air orders window over a deployment: each pop undoes one push, and the
// deployed object is looked up by its identity each time.
TEST_P(InGameMapModesWorldTest, NestedPushesAreUndoneInReverse)
{
    // The theatre belongs to the test alone and to no country. It needs an id, because the mode
    // switch remembers the target by id, and the test can destroy it while it is still the target.
    auto theatre = std::make_unique<CTheatre>(m_Viewer->GetTag());
    theatre->CreateId();
    ASSERT_TRUE(m_Modes->RunHandler(MAPMODE_POLITICAL));
    m_Sound->m_Played.clear();
    MarkColours();
    // A target that is not null pushes the current mode and enters the deployment mode, so the
    // stack now holds the political mode.
    m_Modes->SetTargetObject(theatre.get());
    EXPECT_EQ(m_Modes->GetMode(), MAPMODE_DEPLOYMENT);
    EXPECT_EQ(m_Modes->GetTargetObject(), theatre.get());
    EXPECT_FALSE(Recoloured()) << "an object that deploys nothing colours nothing";
    EXPECT_EQ(Clicks(), 0) << "a temporary mode does not click";

    // A second push puts the deployment mode on top of the political one. The pop below takes only
    // that top entry and leaves the political mode for the end of the deployment.
    m_Modes->PushMapMode();
    m_Modes->SetMapModeFifteen();
    EXPECT_EQ(m_Modes->GetStack(), (std::vector<MAPMODE>{MAPMODE_POLITICAL, MAPMODE_DEPLOYMENT}));
    m_Modes->PopMapMode();
    EXPECT_EQ(m_Modes->GetMode(), MAPMODE_TERRAIN) << "a popped deployment gives the terrain";

    // Destroys the target while its deployment is still on the stack. The lookup by id then finds
    // nothing, where a kept pointer would dangle.
    theatre.reset();
    EXPECT_EQ(m_Modes->GetTargetObject(), nullptr) << "the object is gone";
    // Ending the deployment must pop its entry even though the object has gone; otherwise the
    // political mode would stay on the stack.
    m_Modes->SetTargetObject(nullptr);
    EXPECT_EQ(m_Modes->GetMode(), MAPMODE_POLITICAL);
    EXPECT_TRUE(m_Modes->GetStack().empty());
    EXPECT_TRUE(m_Modes->GetDeployedObjectId().IsNull());
}

TEST_P(InGameMapModesWorldTest, ModeFifteenChangesNoColourButtonOrFlag)
{
    ASSERT_NE(BuildMenuBar(), nullptr);
    // Weather is a telling start: its flag is on and the depots' is off, so a mode that ran the
    // usual flag changes would show.
    ASSERT_TRUE(m_Modes->RunHandler(MAPMODE_WEATHER));
    const std::vector<int> frames = ButtonFrames();
    EXPECT_EQ(frames, SelectedButton(3));
    MarkColours();
    m_Sound->m_Played.clear();
    m_Modes->SetMapModeFifteen();
    EXPECT_EQ(m_Modes->GetMode(), MAPMODE_KEEP_COLORS);
    EXPECT_EQ(m_Map->GetMapMode(), MAPMODE_KEEP_COLORS);
    // The number the renderer gets is not the mode's own: mode 15 is drawn as 16.
    EXPECT_EQ(CSettings::GetInstance().GetMapRenderingOptions().m_MapMode, 16);
    EXPECT_FALSE(Recoloured());
    EXPECT_EQ(ButtonFrames(), frames);
    EXPECT_FALSE(m_GraphicalMap->IsSupplyDepotLayerOn());
    EXPECT_TRUE(m_GraphicalMap->IsWeatherLayerOn());
    EXPECT_EQ(Clicks(), 0);
}

// A request recolours the modes whose colours follow the game; the others
// clear it without effect, and a request for a mode not shown does nothing.
// Bit 256 of the province refresh flags recolours the same modes.
TEST_P(InGameMapModesWorldTest, RefreshRequestsAndTheRecolourFlagColourTheGameModes)
{
    const std::set<int> refreshed = {1, 2, 4, 5, 6, 7, 8, 9};
    for (const int mode : HANDLED_MODES)
    {
        ASSERT_TRUE(m_Modes->RunHandler(mode));
        // Entering a mode colours the provinces, so they are marked afterwards and only the
        // refresh can remove the mark.
        MarkColours();
        m_Modes->RequestRefresh(mode);
        m_Modes->RefreshMapModes(0, {});
        EXPECT_EQ(Recoloured(), refreshed.count(mode) != 0) << "request in mode " << mode;
        MarkColours();
        // The same call without a new request. It shows that the one before used the request up,
        // in the modes that ignore it too.
        m_Modes->RefreshMapModes(0, {});
        EXPECT_FALSE(Recoloured()) << "the request was cleared in mode " << mode;
        // Always a mode other than the one shown: 2 when that is 1, otherwise 1. Both follow the
        // game, so a request credited to the wrong mode would recolour the map in a mode that can
        // be refreshed.
        m_Modes->RequestRefresh(mode == 1 ? 2 : 1);
        m_Modes->RefreshMapModes(0, {});
        EXPECT_FALSE(Recoloured()) << "a request for another mode than " << mode;
        m_Modes->RefreshMapModes(CMapModeSwitch::REFRESH_RECOLOUR, {});
        EXPECT_EQ(Recoloured(), refreshed.count(mode) != 0) << "bit 256 in mode " << mode;
    }
}

TEST_P(InGameMapModesWorldTest, TheatreEditingPostsOnlyWithPickedProvincesAndATheatre)
{
    CUnit* headquarters = FindUnit(true);
    CUnit* lone = FindUnit(false);
    // Both units depend on what the world generated, so the test is skipped rather than failed
    // when either cannot be found.
    if (headquarters == nullptr || lone == nullptr)
        GTEST_SKIP() << "no theatre headquarters, or no unit without a theatre";
    RegisterCommandPrototypes();
    const std::unique_ptr<CSession> session = MakeLocalSession();
    m_Shell.m_Session = session.get();
    // Province 0 is no province the map can pick.
    CProvince* picked = LandInPlay().back();
    // The table uses 0 for picking nothing, so the picked province must have another number.
    ASSERT_GT(picked->GetProvinceID(), 0);
    const struct
    {
        CUnit* m_Unit;
        int m_Picked;
        std::uint64_t m_Posted;
    } cases[] = {{headquarters, 0, 0}, {headquarters, picked->GetProvinceID(), 1}, {lone, picked->GetProvinceID(), 0}};
    for (const auto& c : cases)
    {
        m_Modes->RunHandler(MAPMODE_REGION);
        // The session's counter keeps growing from case to case, so each case looks at the
        // difference.
        const std::uint64_t before = session->GetPostedCommandCount();
        m_Modes->SetMapModeForObject(c.m_Unit);
        EXPECT_EQ(m_Modes->GetMode(), MAPMODE_THEATRE_EDIT);
        EXPECT_EQ(m_Modes->GetTheatreEditUnit(), c.m_Unit);
        if (c.m_Picked != 0)
        {
            m_Modes->AddTheatreProvince(c.m_Picked);
            m_Modes->AddTheatreProvince(c.m_Picked);
            EXPECT_EQ(m_Modes->GetTheatreEditProvinces(), std::vector<int>{c.m_Picked}) << "once each";
        }
        // Null ends the editing: the command is posted if there is something to post, the mode
        // returns to the one pushed at the start, and the unit and its provinces are forgotten.
        m_Modes->SetMapModeForObject(nullptr);
        EXPECT_EQ(session->GetPostedCommandCount() - before, c.m_Posted) << c.m_Picked;
        EXPECT_EQ(m_Modes->GetMode(), MAPMODE_REGION);
        EXPECT_EQ(m_Modes->GetTheatreEditUnit(), nullptr);
        EXPECT_TRUE(m_Modes->GetTheatreEditProvinces().empty());
    }
    // After the editing has ended a pick is dropped and not saved up for the next theatre.
    m_Modes->AddTheatreProvince(picked->GetProvinceID());
    EXPECT_TRUE(m_Modes->GetTheatreEditProvinces().empty()) << "no theatre is edited";
}

// The frame's check ends the editing when the selection is no theatre's head
// any more, or, when Alt started it, when Alt is let go.
TEST_P(InGameMapModesWorldTest, TheatreEditingEndsWithTheSelectionOrTheAltKey)
{
    CUnit* headquarters = FindUnit(true);
    CUnit* lone = FindUnit(false);
    if (headquarters == nullptr || lone == nullptr)
        GTEST_SKIP() << "no theatre headquarters, or no unit without a theatre";
    const struct
    {
        bool m_ByAlt;
        bool m_AltDown;
        CSelectable* m_Selected;
        bool m_GoesOn;
    } cases[] = {
        {false, false, headquarters, true}, {false, false, nullptr, false}, {false, true, lone, lone->GetLevel() == 0},
        {true, true, nullptr, true},        {true, false, headquarters, false},
    };
    for (const auto& c : cases)
    {
        m_Modes->RunHandler(MAPMODE_TERRAIN);
        m_Modes->SetMapModeForObject(headquarters);
        // The mark is set after the editing has begun, since it describes the editing in progress.
        // It goes when the editing ends.
        if (c.m_ByAlt)
            m_Modes->MarkStartedByAlt();
        m_Shell.m_AltDown = c.m_AltDown;
        m_Shell.m_Selected = c.m_Selected;
        m_Modes->RefreshMapModes(0, {});
        EXPECT_EQ(m_Modes->GetMode(), c.m_GoesOn ? MAPMODE_THEATRE_EDIT : MAPMODE_TERRAIN)
            << c.m_ByAlt << c.m_AltDown << (c.m_Selected != nullptr);
        EXPECT_EQ(m_Modes->IsStartedByAlt(), c.m_GoesOn && c.m_ByAlt);
        // Ends the editing that went on, so that its pushed mode does not stay on the stack for
        // the next case.
        if (c.m_GoesOn)
            m_Modes->SetMapModeForObject(nullptr);
    }
    // Started from the selection: nothing selected starts nothing.
    m_Shell.m_Selected = nullptr;
    m_Modes->SetMapModeForSelection(true);
    EXPECT_EQ(m_Modes->GetMode(), MAPMODE_TERRAIN);
    EXPECT_TRUE(m_Modes->GetStack().empty());
    m_Shell.m_Selected = headquarters;
    m_Modes->SetMapModeForSelection(true);
    EXPECT_EQ(m_Modes->GetTheatreEditUnit(), headquarters);
    m_Modes->SetMapModeForSelection(false);
    EXPECT_EQ(m_Modes->GetMode(), MAPMODE_TERRAIN);
}

// The chosen mode's button shows frame 2, every other frame 1, and keeps it
// through the GUI's update; the temporary modes leave the buttons alone.
TEST_P(InGameMapModesWorldTest, TheButtonOfTheModeShowsAsChosen)
{
    ASSERT_NE(BuildMenuBar(), nullptr);
    const struct
    {
        const char* m_Button;
        int m_Mode;
        int m_Number;
    } cases[] = {{"mapmode_1", 0, 1},  {"mapmode_6", 2, 6},  {"mapmode_3", 11, 3},
                 {"mapmode_15", 18, 15}, {"mapmode_11", 8, 11}, {"mapmode_12", 9, 12}};
    for (const auto& c : cases)
    {
        // The click's glue hands over the button, which answers its name.
        const CGuiObject* clicked = m_Shell.m_Window->FindButton(c.m_Button);
        ASSERT_NE(clicked, nullptr) << c.m_Button;
        // The number in a button's name is not the mode: button 6 leads to mode 2 and button 3 to
        // mode 11.
        ASSERT_TRUE(m_Modes->RunHandlerOfButton(clicked->GetName())) << c.m_Button;
        EXPECT_EQ(m_Modes->GetMode(), c.m_Mode) << c.m_Button;
        EXPECT_EQ(ButtonFrames(), SelectedButton(c.m_Number)) << c.m_Button;
        // A button's own update could choose its frame again, so each is updated once and the
        // frames are compared a second time.
        for (int number = 1; number <= CMapModeSwitch::BUTTON_COUNT; ++number)
            m_Shell.m_Window->FindButton(CMapModeSwitch::BUTTON_PREFIX + std::to_string(number))->Update(nullptr);
        EXPECT_EQ(ButtonFrames(), SelectedButton(c.m_Number)) << c.m_Button << " after the GUI's update";
    }
    EXPECT_FALSE(m_Modes->RunHandlerOfButton("mapmode_99"));
    EXPECT_FALSE(m_Modes->RunHandlerOfButton("map_zoom_in"));
    // The table ended in mode 9, whose button is 12. Editing a theatre is a temporary mode and
    // leaves that button chosen.
    m_Modes->SetMapModeForObject(FindUnit(true));
    EXPECT_EQ(ButtonFrames(), SelectedButton(12));
    // The argument is the number of a button and not of a mode.
    m_Modes->UpdateMapModeButtons(16);
    EXPECT_EQ(ButtonFrames(), SelectedButton(16));
}

INSTANTIATE_TEST_SUITE_P(Tiny, InGameMapModesWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

// Every mode in turn, entered as the shell enters it, on the tiny and the
// default worlds: each writes itself into the map and the options, and
// nothing logs an error.
class InGameMapModesEveryModeWorldTest : public InGameMapModesWorldTest
{
};

TEST_P(InGameMapModesEveryModeWorldTest, EveryModeIsEnteredWithoutAnErrorLine)
{
    Manager().RefreshResourceIcons();
    for (const int mode : HANDLED_MODES)
    {
        // Pushes the mode left behind before each handler, so the bottom entry is the mode the
        // switch had before the first of them ran.
        m_Modes->PushMapMode();
        ASSERT_TRUE(m_Modes->RunHandler(mode));
        EXPECT_EQ(m_Map->GetMapMode(), mode);
        // The renderer's number is taken from the table of modes, as it need not equal the mode.
        EXPECT_EQ(CSettings::GetInstance().GetMapRenderingOptions().m_MapMode, GetMapModeInfo(mode).m_RenderMapMode);
    }
    CUnit* deployed = FindUnit(false);
    ASSERT_NE(deployed, nullptr);
    m_Modes->SetTargetObject(deployed);
    m_Modes->PushMapMode();
    m_Modes->SetMapModeFifteen();
    m_Modes->SetMapModeForObject(FindUnit(true));
    // Each pop goes back through the handler of the restored mode, so the air mode is entered and
    // left again on the way down. No circles may remain when the last entry has been popped.
    while (!m_Modes->GetStack().empty())
        m_Modes->PopMapMode();
    EXPECT_EQ(m_Modes->GetMode(), MAPMODE_TERRAIN);
    EXPECT_TRUE(Manager().GetAreaCircles().empty());
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// The derived class is a suite of its own, so only its one test runs on the default world; the
// tests of the base class are not repeated there.
INSTANTIATE_TEST_SUITE_P(Worlds, InGameMapModesEveryModeWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT), WorldSizeTestName);

// The shell without a map: a popped mode comes back through the handler of
// the mode it returns to, and an empty stack changes nothing.
TEST(InGameMapModes, PopRestoresTheModeItReturnsTo)
{
    const struct
    {
        int m_Pushed;
        int m_Restored;
    } cases[] = {{17, 8}, {8, 8}, {14, 0}, {15, 0}, {16, 0}, {5, 5}, {19, 19}, {42, 0}, {-3, 0}};
    CInGameIdler shell;
    for (const auto& c : cases)
    {
        shell.SetMapMode(c.m_Pushed);
        shell.PushMapMode();
        // Moves to another mode in between, so that the restored one must come from the stack.
        shell.RunMapModeHandler(MAPMODE_POLITICAL);
        shell.PopMapMode();
        EXPECT_EQ(shell.GetMapMode(), c.m_Restored) << c.m_Pushed;
        shell.PopMapMode();
        EXPECT_EQ(shell.GetMapMode(), c.m_Restored) << "an empty stack";
    }
    EXPECT_TRUE(shell.GetMapModeSwitch().GetStack().empty());
}

// A mode outside the table has no refresh request to read.
TEST(InGameMapModes, ARefreshInAModeOutsideTheTableIsIgnored)
{
    CTestShell host;
    CMapModeSwitch modes(host, nullptr, nullptr);
    // One number far above the table, one below it, and MAPMODE_COUNT, the first one past its end.
    // The cast gives the list a single element type.
    for (const int mode : {42, -1, static_cast<int>(MAPMODE_COUNT)})
    {
        modes.SetMapMode(mode);
        modes.RequestRefresh(mode);
        // Asks for a refresh in both ways at once, by request and by flag. The mode must stay as
        // it was, and the switch has no map to work on.
        modes.RefreshMapModes(CMapModeSwitch::REFRESH_RECOLOUR | 2, {});
        EXPECT_EQ(modes.GetMode(), mode);
    }
}
