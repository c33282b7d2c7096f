// The in-game shell without a window: its frame and the game clock, the
// pause requests by name, the selection and the selections carried out at
// the input step, the keys the input step takes, the pause timer of the time
// log, teardown of a shell never entered and the music rotation; in a
// multiplayer game the lobby's hold on the game, the pause posted to every
// machine and the single set-pause past the end.

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/plan_marks.h"

#include "application/convoy_arrows.h"
#include "application/hot_join_lobby.h"
#include "frontend/connect_request.h"
#include "frontend/settings_screen_forms.h"
#include "commands/clock_commands.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "gamestate/fog_of_war.h"
#include "gamestate/human_player.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "institutions/victory_conditions.h"
#include "screens/alerts/alert_manager.h"
#include "screens/combat/combat_view.h"
#include "screens/country_view.h"
#include "screens/diplomacy/diplomacydialogs/answer_dialogs.h"
#include "screens/diplomacy/diplomacydialogs/diplo_icon_strip.h"
#include "diplomacy/alliance_action.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/nap_action.h"
#include "worldgen/ledger_writer.h"
#include "worldgen/ledger_military_writer.h"
#include "worldgen/alert_writer.h"
#include "worldgen/combat_view_writer.h"
#include "worldgen/diplomacy_dialogs_writer.h"
#include "worldgen/diplomacy_screen_writer.h"
#include "worldgen/espionage_writer.h"
#include "screens/espionage/espionage_country_item.h"
#include "screens/diplomacy/diplomacy_country_item.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/diplomacy/expeditionary_force_dialog.h"
#include "screens/diplomacy/licence_request_dialog.h"
#include "screens/diplomacy/request_dialogs.h"
#include "screens/diplomacy/trade_request_dialog.h"
#include "screens/diplomacy/war_goal_dialog.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/expeditionary_force_action.h"
#include "diplomacy/licence_technology_action.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/war_goal_base_action.h"
#include "diplomacy/war_goal_choices.h"
#include "gui/scrollbar.h"
#include "worldgen/request_dialogs_writer.h"
#include "screens/espionage/espionage_view.h"
#include "application/message_log.h"
#include "gui/chat_message.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "screens/politics/politics_rows.h"
#include "screens/politics/politics_view.h"
#include "screens/ledger/graphical_table_ledger.h"
#include "screens/ledger/ledger_tooltips.h"
#include "screens/ledger/statistics_ledger.h"
#include "gui/ledger_table_model.h"
#include "worldgen/politics_writer.h"
#include "screens/ledger/lend_lease_distribution.h"
#include "screens/ledger/strat_warfare_window.h"
#include "worldgen/strat_warfare_writer.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_view.h"
#include "worldgen/technology_screen_writer.h"
#include "screens/theatres/theatre_rows.h"
#include "screens/theatres/theatre_view.h"
#include "worldgen/theatres_writer.h"
#include "screens/goto_box.h"
#include "screens/outliner.h"
#include "screens/production/air_builder.h"
#include "screens/production/brigade_builder.h"
#include "screens/production/confirm_build.h"
#include "screens/production/convoy_details.h"
#include "screens/production/convoy_settings.h"
#include "screens/production/economy_slider.h"
#include "screens/production/build_type_entry.h"
#include "screens/production/ship_builder.h"
#include "screens/production/production_sliders.h"
#include "screens/production/divisiondesigner/brigade_picker.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "screens/production/production_view.h"
#include "screens/province_view.h"
#include "rules/defines.h"
#include "screens/top_bar.h"
#include "commands/unit_construction_commands.h"
#include "institutions/technology_status.h"
#include "screens/stagedsetup/staged_setup_bar.h"
#include "screens/stagedsetup/staged_setup_deployment_panel.h"
#include "screens/stagedsetup/staged_setup_diplo_slider.h"
#include "screens/stagedsetup/staged_setup_prompt.h"
#include "stagedsetup/staged_setup_commands.h"
#include "stagedsetup/staged_setup_manager.h"
#include "worldgen/staged_setup_writer.h"
#include "rules/directory_settings.h"
#include "screens/triggered_modifiers_view.h"
#include "screens/victory_conditions_window.h"
#include "application/order_of_battle_shell.h"
#include "screens/oob/oob_browser.h"
#include "screens/oob/oob_unit_entry.h"
#include "worldgen/oob_browser_writer.h"
#include "screens/unitpanel/child_unit_entry.h"
#include "screens/unitpanel/child_units_window_entry.h"
#include "screens/unitpanel/current_orders_entry.h"
#include "screens/unitpanel/objectives_entry.h"
#include "screens/unitpanel/reorg_panel.h"
#include "screens/unitpanel/side_menu_deploy.h"
#include "screens/unitpanel/unit_browsers.h"
#include "application/selected_unit_panels.h"
#include "screens/unitpanel/leader_assignment_panel.h"
#include "screens/unitpanel/single_unit_buttons.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "screens/unitpanel/unit_view.h"
#include "screens/unitpanel/unit_row_figures.h"
#include "screens/unitpanel/unit_stance_entry.h"
#include "screens/unitpanel/subunits_window_entry.h"
#include "screens/unitpanel/unit_status_entry.h"
#include "application/battle_plan_layer.h"
#include "application/map_camera.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "mapobjects/battle_plan_drawing.h"
#include "graphics/map_icon.h"
#include "graphics/battle_arrow.h"
#include "screens/battle_plan_confirms.h"
#include "screens/battle_plan_entry.h"
#include "screens/battle_plan_manager.h"
#include "screens/battle_plan_tool_settings.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/battle_plan_window_writer.h"
#include "application/interface_types.h"
#include "commands/battle_plan_commands.h"
#include "gamestate/battle_plan.h"
#include "gamestate/battle_plan_store.h"
#include "graphics/battle_arrow.h"
#include "graphics/map_icon.h"
#include "application/orv_gui.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "units/construction.h"
#include "mapobjects/orv_graphics.h"
#include "persistence/persistent.h"
#include "rules/game_settings.h"
#include "worldgen/country_screen_writer.h"
#include "worldgen/goto_box_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/tutorial_writer.h"
#include "commands/tutorial_effect_command.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_chapter.h"
#include "tutorial/tutorial_page.h"
#include "tutorial/tutorial_shell.h"
#include "worldgen/order_dialog_writer.h"
#include "worldgen/outliner_writer.h"
#include "worldgen/panel_widget_writer.h"
#include "worldgen/division_designer_writer.h"
#include "worldgen/production_writer.h"
#include "worldgen/province_view_writer.h"
#include "worldgen/side_bar_writer.h"
#include "worldgen/unit_panel_writer.h"
#include "script/event.h"
#include "script/event_manager.h"
#include "orders/unit_plan.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "screens/orders/orders_view.h"
#include "units/unit_owners.h"
#include "combat/combat_manager.h"
#include "units/subunit_definition.h"
#include "units/subunit_database.h"
#include "units/subunit.h"
#include "map/map_mode.h"
#include "map/province_template.h"
#include "map/province.h"
#include "map/unit_base_province.h"
#include "input/win_keyboard.h"
#include "input/window_message.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "support/command_streams.h"
#include "support/local_session.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "vfs/virtual_file_system.h"

#include "support/stepped_clock.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
// A map object of a given kind that records what it is told.
class CKindSelectable : public CSelectable
{
public:
    // The name labels failure messages and the kind is the number the selection compares. The
    // string is taken by value and moved in, so a literal costs one construction and the object
    // keeps its own text.
    CKindSelectable(std::string name, int kind) : m_Name(std::move(name)), m_Kind(kind) {}

    // The shell learns what an object is through this number alone, so one class stands in for
    // armies, provinces and air objects by passing another TYPE_ constant to the constructor.
    int GetSelectableType() const override { return m_Kind; }
    // Answers from the public flag, so a test can make an object refuse after it was built, as the
    // "refusing" army in KindsNeverMix does.
    bool CanBeSelected() const override { return m_Selectable; }
    // Appends instead of setting a flag, so that the order and the number of calls can be checked.
    // An object selected once and let go once must hold exactly "selected", "deselected"; a second
    // notification would show as a third entry.
    void OnSelected(CSelection&) override { m_Events.push_back("selected"); }
    void OnDeselected() override { m_Events.push_back("deselected"); }
    // Both numbers are dropped: no test here looks at notifications other than selecting and
    // deselecting, and recording them would disturb the comparisons of the whole event list.
    void Notify(int, int) override {}
    std::string GetName() const override { return m_Name; }

    std::string m_Name;
    int m_Kind;
    // Starts true, so that an object is refused only for its kind or for being selected already,
    // unless a test clears it.
    bool m_Selectable = true;
    // The history from the object's construction on. It is not cleared between steps, which lets a
    // test read at its end whether anything came twice on the way.
    std::vector<std::string> m_Events;
};

// A GUI that keeps a copy of every list of events handed to it.
class CInputRecordingGui : public CGui
{
public:
    // Built without graphics, so no window type can be drawn and the GUI serves as a sink for
    // input alone.
    CInputRecordingGui() : CGui(nullptr) {}
    // The base class is not called, so no window gets the events and none is marked handled here.
    // The m_Handled flags a test reads are therefore those the shell set before it passed the list
    // on.
    void DispatchInput(CMouse*, CKeyboard*, std::vector<SInputEvent>& events) override
    {
        // A copy of the whole list, since the reference belongs to the caller, who may change or
        // empty it after the call. An empty list is kept too, so the number of entries equals the
        // number of dispatches and not the number of events.
        m_Dispatched.push_back(events);
    }

    // The outer index is the dispatch, the inner one the event within it. Tests clear it before
    // the step they look at, as frames run earlier leave entries of their own.
    std::vector<std::vector<SInputEvent>> m_Dispatched;
};

// An entered shell on an empty game state, its clock the test's and its
// commands run by a local session, as the tools run the game without a
// window. Every log line is kept.
class InGameIdlerTest : public ::testing::Test
{
protected:
    // The order matters: logging first, so that the lines of the whole set-up are kept, then
    // identities and command prototypes, then a cleared game state and a session, and the shell
    // last, because Remake hands it the session and the clock. Derived fixtures call this before
    // they touch m_Idler or m_Session.
    void SetUp() override
    {
        // The logger writes through a pointer to m_Lines. ResetLogging in TearDown has to take it
        // out before the fixture and its vector go, or a later log line would write into a
        // destroyed object.
        SetLogger(new CRecordingLogger(&m_Lines));
        // The registry is one for the whole process, so each test sets it again rather than going
        // on from the counter an earlier test left.
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        // Clears the instance an earlier test may have left, so that the date, the players and the
        // shell registered below belong to this test's state alone.
        CCurrentGameState::SetInstance(nullptr);
        m_Session = MakeLocalSession();
        State().RefreshChecksums();
        // Well before the end date of the defines no file set (year 1): the
        // frame offers to end a game past it and pauses.
        State().SetDate(COrvDate::FromHours(DEFAULT_DATE.GetHours() - 1000 * CGregorianDate::HOURS_PER_DAY));
        // Last, since MakeIdler is virtual and the derived version's shell is wired to the members
        // prepared above.
        Remake();
    }
    // Takes things down in the reverse order of their use: the installed pointer before the shell
    // it points to, the shell before the session it was given as a raw pointer, then the game
    // state. Logging is reset at the end, because what is torn down before it may still write
    // lines.
    void TearDown() override
    {
        COrvIdler::SetCurrent(nullptr);
        m_Idler.reset();
        m_Session.reset();
        CCurrentGameState::SetInstance(nullptr);
        ResetLogging();
    }
    // The hook by which a derived fixture chooses the shell's kind. It is called from SetUp and
    // from Remake, not from a constructor, so the override is in force by then.
    virtual std::unique_ptr<CInGameIdler> MakeIdler() { return std::make_unique<CInGameIdler>(); }
    // A new shell in place of the installed one.
    void Remake()
    {
        // The installed pointer is cleared first: the assignment below destroys the old shell,
        // which must not be found as the current one while it goes.
        COrvIdler::SetCurrent(nullptr);
        // The right side runs first, so the new shell is constructed while the old one still
        // exists, and the old one is destroyed after that. Code in the shell's constructor and
        // destructor therefore meets two shells for a moment.
        m_Idler = MakeIdler();
        // With the stepped clock the shell's time moves only when a test writes m_Seconds, which
        // makes frame times exact and keeps the machine's speed out of the results.
        m_Idler->SetTimer(&m_Clock);
        // The same session serves each remade shell. The multiplayer flag and the lobby belong to
        // the shell itself and are gone after a remake, so tests set those again.
        m_Idler->SetSession(m_Session.get());
        COrvIdler::SetCurrent(m_Idler.get());
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    // Sets the clock before entering, so that the entry and the first frame after it are measured
    // from this moment. Enter at 100.0 followed by a frame at 101.0 gives one second.
    void EnterAt(double seconds)
    {
        m_Clock.m_Seconds = seconds;
        m_Idler->Enter();
    }
    // One frame at the engine time given.
    void Frame(double seconds)
    {
        // The clock is moved before the update and stands still during it, so everything the frame
        // measures sees one and the same time. Times are absolute: a frame's length is the
        // difference from the time of the frame before.
        m_Clock.m_Seconds = seconds;
        m_Idler->Update(true);
    }
    // Returns the timing lines in the order logged, without their line ends. Lines of other
    // categories are left out, so errors or notes written in between do not disturb an exact
    // comparison.
    std::vector<std::string> TimeLogLines() const
    {
        std::vector<std::string> lines;
        for (const SLoggedLine& line : m_Lines)
            if (line.m_Category == LOG_CATEGORY_TIMING)
                lines.push_back(line.m_Text.substr(0, line.m_Text.find_last_not_of("\r\n") + 1));
        // The cut above keeps the text up to its last character that is no line end: "a\r\n" has
        // it at 0, so one character stays. A text of line ends alone finds none, npos + 1 wraps to
        // 0 and an empty string is returned.
        return lines;
    }

    // Declared first and so destroyed last of these members. Even if a shell or a session were
    // still alive when the fixture goes, it would be destroyed before the lines and the clock that
    // it uses through pointers.
    std::vector<SLoggedLine> m_Lines;
    // Shared by each shell of a test. Its time goes on across a Remake unless EnterAt or Frame
    // sets it anew.
    CSteppedClock m_Clock;
    std::unique_ptr<CSession> m_Session;
    std::unique_ptr<CInGameIdler> m_Idler;
};

// The shell as the front end makes it, on a GUI that records its input,
// without graphics or application; the file system is up with nothing
// mounted.
class InGameIdlerGuiTest : public InGameIdlerTest
{
protected:
    // The file system must be up before the base class runs, because that makes the shell through
    // MakeIdler, and a full shell's music list comes from the file system.
    void SetUp() override
    {
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        InGameIdlerTest::SetUp();
    }
    // The reverse of SetUp: the base class destroys the shell first, while the file system still
    // answers, and only then is the file system shut down.
    void TearDown() override
    {
        InGameIdlerTest::TearDown();
        CVirtualFileSystem::Shutdown();
    }
    // The GUI is passed by address and is a member of this derived class, while the shell is held
    // by the base class. Members of the derived part are destroyed first, so TearDown has to drop
    // the shell before the fixture itself goes.
    std::unique_ptr<CInGameIdler> MakeIdler() override
    {
        return std::make_unique<CInGameIdler>(nullptr, &m_Gui, nullptr, false, SConnectRequest());
    }
    // A key message as the window procedure queues it, the keyboard told too.
    void Key(int message, int code, std::int32_t keyData = 0)
    {
        // Both ways a key reaches the shell are served: the keyboard object keeps the held state,
        // which IsDown answers, and the event queued below carries the single message. Without the
        // first call Alt would not count as held in the Alt and Enter test.
        m_Keyboard.OnKeyMessage(static_cast<unsigned>(message), static_cast<std::uint32_t>(code), keyData);
        SInputEvent event;
        event.m_Key = code;
        event.m_Message = message;
        // Marks the event as a keyboard event; mouse events in these tests leave this field alone
        // and set a button and an action instead.
        event.m_Keyboard = 1;
        // The event is only queued here. Nothing is taken or passed to the GUI before UpdateInput
        // or a frame runs, so several keys can be put in one dispatch.
        m_Idler->OnInput(event);
    }

    CInputRecordingGui m_Gui;
    CWinKeyboard m_Keyboard;
};

// Checks both ends of the pause. Time spent paused must not gather in the accumulator, and the
// first running frame must count only its own length. The frame times are multiples of a quarter
// second, which a float holds exactly, so the accumulator can be compared without a tolerance.
TEST_F(InGameIdlerTest, PausedFramesKeepTheDateAndLeavingThePauseGivesOnlyOneFrameOfSeconds)
{
    // At this speed an hour of the game takes five seconds, the rate behind the numbers below:
    // thirty seconds would be six hours and ten seconds two.
    State().SetSpeed(0);
    const COrvDate start = State().GetDate();
    EnterAt(100.0);
    // A shell just entered is paused, which the loop below relies on. Had the entry left the game
    // running, the test would fail here and not with a confusing date.
    ASSERT_TRUE(m_Idler->IsPaused());
    // Thirty seconds of paused frames: six hours' worth at this speed.
    for (double seconds = 101.0; seconds <= 130.0; seconds += 1.0)
        Frame(seconds);
    // Both values are looked at, since time could gather in the accumulator without the date
    // having moved yet; it would then be spent in a rush once the pause ends.
    EXPECT_EQ(State().GetDate(), start);
    EXPECT_EQ(State().GetClockAccumulator(), 0.0f);

    // The last paused frame was at 130.0 and the next is at 130.25, so 0.25 seconds must be in the
    // accumulator. A frame time measured from the start of the pause would give 30.25.
    m_Idler->Unpause();
    Frame(130.25);
    EXPECT_EQ(State().GetClockAccumulator(), 0.25f);
    Frame(130.5);
    EXPECT_EQ(State().GetDate(), start) << "no hour for the paused time";

    // Running frames: one hour each five seconds, run at the next frame.
    for (double seconds = 130.75; seconds <= 140.25; seconds += 0.25)
        Frame(seconds);
    // The loop runs to 140.25, a quarter second past the ten seconds of play that began at 130.0.
    // The extra frame is needed because an hour that falls due is run by the frame after, and
    // stopping at 140.0 would count one hour only.
    EXPECT_EQ(State().GetDate().GetHours(), start.GetHours() + 2);

    // In a game of one machine the toggle acts at once. A multiplayer shell posts a command
    // instead, and the pause changes when that runs.
    m_Idler->TogglePause();
    ASSERT_TRUE(m_Idler->IsPaused());
    // Taken after the pause began, so that hours run before it cannot blur the comparison. The
    // frames that follow span nearly sixty seconds, about twelve hours at this speed.
    const COrvDate paused = State().GetDate();
    for (double seconds = 150.0; seconds <= 200.0; seconds += 10.0)
        Frame(seconds);
    EXPECT_EQ(State().GetDate(), paused);
}

// Runs a table of request sequences against the pause rules. Each case replays its requests in
// order on a new shell and looks at the result only at the end, so a rule about a state in the
// middle needs a case that stops there.
TEST(InGamePause, RequestsByName)
{
    // A request of the player named, or "*" for the hold counting down to 0.
    struct SRequest
    {
        // A forced request stands above the names: it can start or lift a forced pause whoever is
        // named, while an unforced one is measured against the current holder.
        bool m_Forced;
        const char* m_Requester;
    };
    // Not a request but a marker for the loop below, which sets the hold to 0 when it meets it
    // instead of asking for a pause.
    const SRequest HOLD_RUNS_OUT{false, "*"};
    struct SCase
    {
        const char* m_What;
        // Replayed from left to right. {anna, boris} leaves the game paused, since boris meets
        // anna's hold; {anna, hold out, boris} leaves it running, as the hold reached 0 before he
        // asked.
        std::vector<SRequest> m_Requests;
        bool m_Paused;
        bool m_Forced;
    };
    // The rows come in pairs that differ in one step, so that a failure names the rule. Under a
    // forced pause even the host's unforced request is ignored after the hold has run out, while a
    // second forced one lifts it.
    const SCase cases[] = {
        {"a player pauses", {{false, "anna"}}, true, false},
        {"the holder lifts her own pause", {{false, "anna"}, {false, "anna"}}, false, false},
        {"another player is held off", {{false, "anna"}, {false, "boris"}}, true, false},
        {"after the hold anyone lifts it", {{false, "anna"}, HOLD_RUNS_OUT, {false, "boris"}}, false, false},
        {"a forced request pauses", {{true, "host"}}, true, true},
        {"a forced request wins over a player's", {{false, "anna"}, {true, "host"}}, true, true},
        {"a player is ignored under a forced pause", {{true, "host"}, HOLD_RUNS_OUT, {false, "host"}}, true, true},
        {"a forced request lifts a forced pause", {{true, "host"}, {true, "host"}}, false, false},
        {"after a forced pause a player pauses afresh",
         {{false, "anna"}, {true, "host"}, {true, "host"}, {false, "boris"}},
         true,
         false},
    };
    for (const SCase& c : cases)
    {
        // Neither entered nor installed and without session, clock or GUI: the pause requests work
        // on the shell's own fields. A new object per case keeps a holder or a hold from leaking
        // into the next row.
        CInGameIdler idler;
        for (const SRequest& request : c.m_Requests)
        {
            // Compares the pointers, not the texts. The copies of HOLD_RUNS_OUT in the table carry
            // the same pointer, so they are recognised, while the other names are different
            // literals.
            if (request.m_Requester == HOLD_RUNS_OUT.m_Requester)
                idler.SetPauseHold(0);
            else
                idler.PauseWithText(request.m_Forced, request.m_Requester);
        }
        // Paused and forced are checked apart, because a player's pause that a forced request took
        // over stays paused and changes only the second answer.
        EXPECT_EQ(idler.IsPaused(), c.m_Paused) << c.m_What;
        EXPECT_EQ(idler.IsForcedPause(), c.m_Forced) << c.m_What;
    }
}

// Follows one pause through three requesters. The first one's name and hold belong to the pause
// and not to the last request, and both are set anew only when a pause starts from a running game.
TEST(InGamePause, ThePauseInForceKeepsItsRequesterAndItsHold)
{
    CInGameIdler idler;
    idler.PauseWithText(false, "anna");
    EXPECT_EQ(idler.GetPauseRequester(), "anna");
    EXPECT_EQ(idler.GetPauseHold(), CInGameIdler::PAUSE_HOLD_SECONDS);
    // Moves the hold to 12, the value that must still stand after boris and the host have asked. A
    // request that started the hold again would bring back PAUSE_HOLD_SECONDS.
    idler.SetPauseHold(12);
    idler.PauseWithText(false, "boris");
    // The forced request turns anna's pause into a forced one without taking it over: the name and
    // the hold stay hers, and the game has not been let run in between, so WasUnpaused is still
    // false.
    idler.PauseWithText(true, "host");
    EXPECT_EQ(idler.GetPauseRequester(), "anna");
    EXPECT_EQ(idler.GetPauseHold(), 12);
    EXPECT_FALSE(idler.WasUnpaused());

    // The second forced request lifts the pause, whoever's name it carried, and this is the first
    // moment at which the shell reports that it was let run.
    idler.PauseWithText(true, "host");
    EXPECT_TRUE(idler.WasUnpaused());
    // The next pause is the new requester's.
    idler.PauseWithText(false, "boris");
    EXPECT_EQ(idler.GetPauseRequester(), "boris");
    EXPECT_EQ(idler.GetPauseHold(), CInGameIdler::PAUSE_HOLD_SECONDS);
}

// What the test reads of the hot-join lobby that the shell owns.
struct SLobbyDoor
{
    // Read by IsSessionLive on each question, so a test can change the answer without building a
    // new lobby.
    bool m_Live = true;
    // Kept outside the lobby because the shell owns the lobby and destroys it on leaving; a count
    // inside it could not be read any more at that point.
    int m_Updates = 0;
};

class CFakeHotJoinLobby : public IHotJoinLobby
{
public:
    // Keeps a reference, so the door must outlive the lobby. It does as a fixture member: the
    // shell that owns the lobby is destroyed in TearDown, before the fixture's members go.
    explicit CFakeHotJoinLobby(SLobbyDoor& door) : m_Door(door) {}
    // Counts calls and does nothing else. With one update per frame, two frames must leave 2.
    void Update() override { ++m_Door.m_Updates; }
    // This flag is what decides in a multiplayer game whether the simulation runs on this machine;
    // in a game of one machine the shell runs whatever it says.
    bool IsSessionLive() const override { return m_Door.m_Live; }

private:
    SLobbyDoor& m_Door;
};

// A multiplayer game on the host's session, its player "Anna": the pause
// commands that run are kept as text.
class InGameMultiplayerTest : public InGameIdlerTest
{
protected:
    // The base class has made the session and a first shell when this goes on. The player carries
    // the session's own machine number, so commands posted from here belong to her.
    void SetUp() override
    {
        InGameIdlerTest::SetUp();
        State().AddHumanPlayer(CHumanPlayer("Anna", m_Session->GetMachineId(), false));
        // Set on the shell of the base set-up only. A test that calls Remake gets a shell without
        // the flag and has to set it once more.
        m_Idler->SetMultiplayer(true);
        // The observer sees commands when they have been executed, not when they are posted, so
        // m_Pauses tells what took effect. It stays with the session across a Remake and captures
        // the fixture, which outlives the session.
        m_Session->SetExecutedObserver([this](const CCommand& command) {
            // Keeps the pause commands alone, so that their number and order can be compared
            // exactly whatever else the session runs.
            if (command.GetType() == TOKEN_pausegame)
                m_Pauses.push_back(WriteCommandText(command));
        });
    }
    // Replaces the lobby the shell has, including the one that a multiplayer entry makes for
    // itself. A second call destroys the earlier fake, but both count into the same door, so
    // m_Updates goes on.
    void InstallLobby(bool live)
    {
        m_Door.m_Live = live;
        m_Idler->SetHotJoinLobby(std::make_unique<CFakeHotJoinLobby>(m_Door));
    }
    // The pauses that ran, each as a set-pause (true) or a toggle.
    std::vector<bool> PauseKinds() const
    {
        // The kind is read back from the command's written text, the form in which the observer
        // kept it. A set-pause writes its option as yes, and the pattern allows for spaces around
        // the equals sign.
        std::vector<bool> kinds;
        for (const std::string& text : m_Pauses)
            kinds.push_back(std::regex_search(text, std::regex("option\\s*=\\s*yes")));
        // One entry per executed pause in the order of execution; {false, false} means two
        // toggles, {true} a single set-pause.
        return kinds;
    }

    // Declared in the derived class and used by reference in the lobby, which is gone once
    // TearDown has destroyed the shell.
    SLobbyDoor m_Door;
    std::vector<std::string> m_Pauses;
};

// The simulation runs here (the computer's pass is taken) unless a
// multiplayer game's lobby holds it; a game of one machine has no lobby to
// ask, and a multiplayer game enters on a lobby of its own, which holds the
// game until the host's start.
TEST_F(InGameMultiplayerTest, TheLobbysLiveFlagDecidesWhetherTheGameRunsHere)
{
    // NO_LOBBY means only that the test installs none. A multiplayer shell then enters on its own
    // lobby, which is why that row expects neither a live session nor a running game.
    enum ELobby
    {
        NO_LOBBY,
        LIVE,
        HOLDING
    };
    // m_Live and m_Running are expectations of their own, since they part in one row: a game of
    // one machine with a holding lobby reports a session that is not live and runs all the same.
    const struct
    {
        const char* m_What;
        bool m_Multiplayer;
        ELobby m_Lobby;
        bool m_Live;
        bool m_Running;
    } cases[] = {
        {"one machine", false, NO_LOBBY, true, true},
        {"one machine, a lobby holding", false, HOLDING, false, true},
        {"multiplayer, the entry's own lobby", true, NO_LOBBY, false, false},
        {"multiplayer, the lobby live", true, LIVE, true, true},
        {"multiplayer, the lobby holding", true, HOLDING, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        // A new shell per row, because leaving drops the lobby and the multiplayer flag must not
        // carry over from the row before.
        Remake();
        m_Idler->SetMultiplayer(c.m_Multiplayer);
        // The door is shared by all rows and their lobbies, so the count starts again here;
        // otherwise the second row with a lobby would find 4 instead of 2.
        m_Door.m_Updates = 0;
        // Installed before the entry, so that the shell enters on the given lobby and does not
        // have to make one.
        if (c.m_Lobby != NO_LOBBY)
            InstallLobby(c.m_Lobby == LIVE);
        // Whatever the lobby says, nothing runs before the entry. This keeps a live flag alone
        // from starting the simulation.
        EXPECT_FALSE(m_Idler->IsGameRunning()) << "not entered";
        EnterAt(10.0);
        EXPECT_EQ(m_Idler->IsSessionLive(), c.m_Live);
        EXPECT_EQ(m_Idler->IsGameRunning(), c.m_Running);
        // Clears the mark of the computer's pass so that its return shows the frames below ran the
        // simulation here. Left set from an earlier row it would prove nothing.
        State().SetAIPassDone(false);
        Frame(11.0);
        Frame(12.0);
        EXPECT_EQ(State().IsAIPassDone(), c.m_Running);
        // A lobby that was installed is updated once a frame even when it holds the game and even
        // in a game of one machine; only the rows without the fake expect 0.
        EXPECT_EQ(m_Door.m_Updates, c.m_Lobby != NO_LOBBY ? 2 : 0);
        m_Idler->Leave();
        // Leaving gives up the lobby the shell owned, so the shell could be entered again without
        // an old lobby deciding for the new game.
        EXPECT_EQ(m_Idler->GetHotJoinLobby(), nullptr) << "the lobby goes with the game";
    }
}

// In a started game the pause button and the Pause key post the pause,
// which toggles when it runs, on every machine.
TEST_F(InGameMultiplayerTest, ThePauseIsPostedWhileTheSessionIsLive)
{
    // The entry comes first here: it brings a lobby of its own that holds the game, and the live
    // one installed next takes its place.
    EnterAt(10.0);
    InstallLobby(true);
    ASSERT_TRUE(m_Idler->IsPaused());
    // Posts a command and leaves the pause as it is. The next frame runs the command and changes
    // it, on this machine in the same way as on the others.
    m_Idler->TogglePause();
    EXPECT_TRUE(m_Idler->IsPaused()) << "nothing changes before the command runs";
    Frame(11.0);
    EXPECT_FALSE(m_Idler->IsPaused());

    // Built by hand and given straight to the shell, as this fixture has no keyboard object and no
    // GUI. The same event serves for the second press further down.
    SInputEvent pause;
    pause.m_Key = VK_PAUSE;
    pause.m_Message = MESSAGE_KEY_DOWN;
    pause.m_Keyboard = 1;
    // The key takes a frame longer than the button: the event waits for the input step of the
    // frame at 12.0, which posts the pause, and the frame at 13.0 runs it. The button's call posts
    // at once, so one frame is enough there.
    m_Idler->OnInput(pause);
    Frame(12.0);
    EXPECT_FALSE(m_Idler->IsPaused());
    Frame(13.0);
    EXPECT_TRUE(m_Idler->IsPaused());
    // Both commands ran as toggles. With two of them the game went from paused to running and
    // back, which matches the checks above.
    EXPECT_EQ(PauseKinds(), (std::vector<bool>{false, false}));

    // The lobby holds the clock for a machine on its way in: no machine
    // pauses alone, and the button and the key still pause them all.
    InstallLobby(false);
    // The game is paused and the lobby holds. The request must still go through a command: the
    // pause stays as it was until the frame at 14.0 runs the post.
    m_Idler->TogglePause();
    EXPECT_TRUE(m_Idler->IsPaused());
    Frame(14.0);
    EXPECT_FALSE(m_Idler->IsPaused());
    // The same two steps as before: queued now, posted by the frame at 15.0 and carried out by the
    // one at 16.0.
    m_Idler->OnInput(pause);
    Frame(15.0);
    Frame(16.0);
    EXPECT_TRUE(m_Idler->IsPaused());
    // Two toggles while the lobby was live and two while it held, so none was dropped and none was
    // doubled by the holding lobby.
    EXPECT_EQ(m_Pauses.size(), 4u);
}

// Past the end date every frame asks for the pause: each machine posts one
// set-pause while the game runs, so that those in flight together never
// toggle time back on; once the game was paused and let run again, one more.
TEST_F(InGameMultiplayerTest, PastTheEndEveryMachinePostsOneSetPause)
{
    // Both ways of ending a game share the rule about the pause, so the same steps run once for
    // each through a pointer to the member function.
    const struct
    {
        const char* m_What;
        // The type of a member function without arguments, called through a shell with the ->*
        // operator below. Both functions must keep this signature for the table to compile.
        void (CInGameIdler::*m_End)();
    } entries[] = {{"the offer to end", &CInGameIdler::OfferResignAtEndDate}, {"the scenario's end", &CInGameIdler::EndGame}};
    for (const auto& entry : entries)
    {
        SCOPED_TRACE(entry.m_What);
        // The new shell has not asked for an end yet. What the first entry left behind, its mark
        // that a pause was posted, would keep the second one from posting.
        Remake();
        m_Idler->SetMultiplayer(true);
        // The list is cleared by hand because the session and its observer stay the same for both
        // entries, while the shell is new.
        m_Pauses.clear();
        EnterAt(10.0);
        // The entry leaves the game paused, and a paused game asks for nothing; it has to run for
        // the end to post its pause.
        m_Idler->Unpause();
        // The session counts from its start, so the checks compare with this value and not with
        // fixed numbers.
        const std::uint64_t posted = m_Session->GetPostedCommandCount();
        for (int frame = 0; frame < 3; ++frame)
            (m_Idler.get()->*entry.m_End)();
        // Three frames asked and one command went out: the mark read next keeps the others from
        // posting while the first is under way.
        EXPECT_EQ(m_Session->GetPostedCommandCount(), posted + 1);
        EXPECT_TRUE(m_Idler->IsEndPausePosted());
        // Another machine's set-pause crosses this one's.
        m_Session->PostCommand(std::make_unique<CPauseGame>("Anna", true));
        // Runs both set-pauses together, this machine's and the other's. Two toggles would cancel
        // out and leave the game running; two set-pauses leave it paused.
        m_Session->Update();
        EXPECT_TRUE(m_Idler->IsPaused());
        (m_Idler.get()->*entry.m_End)();
        // The two commands above the starting count are this machine's own and the other machine's
        // posted by hand, so the request made while paused added none.
        EXPECT_EQ(m_Session->GetPostedCommandCount(), posted + 2) << "nothing more while paused";

        // Lifts the pause directly, without a command, by asking under the name it stands in.
        // Nothing is added to m_Pauses by this, and the shell learns that the game was let run
        // again.
        m_Idler->PauseWithText(false, "Anna");
        ASSERT_FALSE(m_Idler->IsPaused());
        (m_Idler.get()->*entry.m_End)();
        (m_Idler.get()->*entry.m_End)();
        m_Session->Update();
        // The end was asked for twice after the game ran again, and one pause more is enough: it
        // ran as a set-pause and holds the game.
        EXPECT_TRUE(m_Idler->IsPaused());
        // The three are the shell's first, the one that crossed it and the single one after the
        // game was let run. A fourth would mean that the two last requests both posted.
        EXPECT_EQ(PauseKinds(), (std::vector<bool>{true, true, true}));
    }
}

// The frame itself makes the offer past the end of a free game.
TEST_F(InGameMultiplayerTest, TheFrameKeepsAGamePastItsEndPaused)
{
    // Moves the date from the fixture's place a thousand days before the default to a day after
    // it, so that the frame finds the game past its end without a single hour being played.
    State().SetDate(COrvDate::FromHours(DEFAULT_DATE.GetHours() + 24));
    EnterAt(10.0);
    m_Idler->Unpause();
    // Six frames, to give the offer time to post, the session time to run the command and further
    // frames the chance to post again.
    for (double seconds = 11.0; seconds <= 16.0; seconds += 1.0)
        Frame(seconds);
    EXPECT_TRUE(m_Idler->IsPaused());
    EXPECT_TRUE(m_Idler->HasOfferedVictory());
    // One set-pause in all, though the game was past its end in each of the six frames.
    EXPECT_EQ(PauseKinds(), (std::vector<bool>{true}));
}

// Uses a shell that is neither entered nor installed. The questions and changes below touch the
// selection list alone, and the objects tell by their kinds what may stand together.
TEST(InGameSelection, KindsNeverMix)
{
    CKindSelectable army("army", CSelectable::TYPE_ARMY);
    CKindSelectable secondArmy("second army", CSelectable::TYPE_ARMY);
    CKindSelectable province("province", CSelectable::TYPE_PROVINCE);
    CKindSelectable refusing("refusing", CSelectable::TYPE_ARMY);
    // Of the right kind, but it declines. This separates the object's own refusal from the rule
    // about kinds.
    refusing.m_Selectable = false;

    CInGameIdler idler;
    // With nothing selected an object is free to come in whatever its kind, provided that it
    // allows it.
    EXPECT_TRUE(idler.CanAddToSelection(army));
    EXPECT_FALSE(idler.CanAddToSelection(refusing));
    idler.AddToSelection(province);
    // The selected province closes the selection to the army, and to itself as well, since an
    // object is not taken twice.
    EXPECT_FALSE(idler.CanAddToSelection(army));
    EXPECT_FALSE(idler.CanAddToSelection(province)) << "already selected";
    // Kind zero is told apart from the rest: the answer is false while a province is selected and
    // turns true once the army has taken its place.
    EXPECT_FALSE(idler.HasSelectedKindZero());

    // Emptying the selection lifts the bound on kinds; the army could not follow the province
    // otherwise. The order of these two calls is therefore part of the test.
    idler.RemoveFromSelection(province);
    idler.AddToSelection(army);
    EXPECT_TRUE(idler.CanAddToSelection(secondArmy));
    EXPECT_FALSE(idler.CanAddToSelection(province));
    EXPECT_TRUE(idler.HasSelectedKindZero());
    // Gives the object itself and not a copy, so the address can be compared.
    EXPECT_EQ(idler.GetSelectedObject(), &army);
}

// Emptying the list while walking through it is where an object could be missed or told twice.
// Three objects are used so that one stands in the middle, and each one's whole history is
// compared.
TEST(InGameSelection, RemovingEveryObjectDeselectsEachOnce)
{
    CKindSelectable a("a", CSelectable::TYPE_ARMY);
    CKindSelectable b("b", CSelectable::TYPE_ARMY);
    CKindSelectable c("c", CSelectable::TYPE_ARMY);
    CInGameIdler idler;
    for (CKindSelectable* object : {&a, &b, &c})
        idler.AddToSelection(*object);

    // Has to take an object out and tell it, for each of the three, so that afterwards the shell's
    // count and the objects' own IsSelected agree.
    idler.RemoveAllFromSelection();
    EXPECT_EQ(idler.GetSelectionCount(), 0);
    for (const CKindSelectable* object : {&a, &b, &c})
    {
        EXPECT_FALSE(object->IsSelected()) << object->m_Name;
        // The whole list is compared rather than searched: "selected", "deselected" and nothing
        // more, which also rules out a second deselection.
        EXPECT_EQ(object->m_Events, (std::vector<std::string>{"selected", "deselected"})) << object->m_Name;
    }
    // Removing an object that is not selected tells it nothing.
    idler.RemoveFromSelection(a);
    // Still two entries, so the removal of an object that is not there ended without calling
    // OnDeselected.
    EXPECT_EQ(a.m_Events.size(), 2u);
}

// The change flag follows the kind: air objects raise it on coming and on going, provinces and
// armies on neither. One frame clears the flag, so each step is checked from a clean start.
TEST_F(InGameIdlerTest, OnlyAnAirObjectRaisesTheSelectionChange)
{
    struct SCase
    {
        int m_Kind;
        bool m_Changed;
    };
    // The second value is expected both after adding and after removing; there is no kind here for
    // which the two differ.
    const SCase cases[] = {
        {CSelectable::TYPE_AIR, true},
        {CSelectable::TYPE_PROVINCE, false},
        {CSelectable::TYPE_ARMY, false},
    };
    EnterAt(0.0);
    // Runs on through all cases, since the clock is shared and a frame should lie after the one
    // before it.
    double seconds = 0.0;
    for (const SCase& c : cases)
    {
        CKindSelectable object("object", c.m_Kind);
        m_Idler->AddToSelection(object);
        EXPECT_EQ(m_Idler->HasSelectionChanged(), c.m_Changed) << "adding kind " << c.m_Kind;
        // The frame consumes the change.
        Frame(seconds += 1.0);
        // Stops the test if the frame left the flag set. The check after the removal would
        // otherwise succeed through the change that the adding had raised.
        ASSERT_FALSE(m_Idler->HasSelectionChanged());
        m_Idler->RemoveFromSelection(object);
        EXPECT_EQ(m_Idler->HasSelectionChanged(), c.m_Changed) << "removing kind " << c.m_Kind;
        Frame(seconds += 1.0);
    }
}

// An object that goes out of scope while selected empties the whole selection. The survivor is
// told as usual, the destroyed one is not, and the shell has to be entered for it to hear of the
// destruction.
TEST_F(InGameIdlerTest, ASelectedObjectDestroyedLeavesTheSelectionUntoldAndEmptiesIt)
{
    EnterAt(0.0);
    // Declared outside the inner block so that it outlives the other object and its events can
    // still be read.
    CKindSelectable kept("kept", CSelectable::TYPE_ARMY);
    {
        CKindSelectable lost("lost", CSelectable::TYPE_ARMY);
        m_Idler->AddToSelection(lost);
        // Added after the object that will be destroyed, so the shell has to let go of one that
        // comes later in the list as well.
        m_Idler->AddToSelection(kept);
    }
    EXPECT_EQ(m_Idler->GetSelectionCount(), 0);
    EXPECT_FALSE(kept.IsSelected());
    EXPECT_EQ(kept.m_Events, (std::vector<std::string>{"selected", "deselected"}));
    // Both objects are armies, whose coming and going raises no change by itself, as
    // OnlyAnAirObjectRaisesTheSelectionChange shows. Here the loss of a selected object raises it.
    EXPECT_TRUE(m_Idler->HasSelectionChanged());
}

// Objects are remembered now and taken out at the next input step. In between the selection may
// change, so the step must look again at what is still selected, and it must forget its list
// afterwards.
TEST_F(InGameIdlerTest, TheInputStepRemovesTheRememberedObjectsStillSelected)
{
    CKindSelectable a("a", CSelectable::TYPE_ARMY);
    CKindSelectable b("b", CSelectable::TYPE_ARMY);
    CKindSelectable c("c", CSelectable::TYPE_ARMY);
    for (CKindSelectable* object : {&a, &b, &c})
        m_Idler->AddToSelection(*object);

    // Remembering alone removes nothing; both objects stay selected until UpdateInput runs.
    m_Idler->RememberSelection(&a);
    m_Idler->RememberSelection(&b);
    // Deselected meanwhile: the step skips it.
    m_Idler->RemoveFromSelection(a);
    // The input step is called directly, without a frame and without entering the shell, as it
    // needs neither the clock nor the game here.
    m_Idler->UpdateInput();
    // The one "deselected" comes from the removal above. A step that did not check would have told
    // the object a second time.
    EXPECT_EQ(a.m_Events, (std::vector<std::string>{"selected", "deselected"}));
    EXPECT_EQ(b.m_Events, (std::vector<std::string>{"selected", "deselected"}));
    // Only c is left: a went before the step and b was taken out by it.
    EXPECT_EQ(m_Idler->GetSelectionCount(), 1);

    // The step emptied its list: selected again, both stay.
    m_Idler->AddToSelection(a);
    m_Idler->AddToSelection(b);
    m_Idler->UpdateInput();
    // The count of 3 is c, which stayed throughout, with a and b back. A list that had survived
    // the first step would have thrown a and b out again here.
    EXPECT_EQ(m_Idler->GetSelectionCount(), 3);

    // Null remembers every object selected.
    m_Idler->RememberSelection(nullptr);
    m_Idler->UpdateInput();
    EXPECT_EQ(m_Idler->GetSelectionCount(), 0);
}

// The queue of objects to add is judged when the step runs, object by object, against what is
// selected at that moment, and is emptied whether or not an object fitted.
TEST_F(InGameIdlerTest, TheInputStepAddsTheQueuedObjectsThatFitTheSelection)
{
    CKindSelectable army("army", CSelectable::TYPE_ARMY);
    CKindSelectable secondArmy("second army", CSelectable::TYPE_ARMY);
    CKindSelectable province("province", CSelectable::TYPE_PROVINCE);
    m_Idler->AddToSelection(army);

    // The province comes first in the queue on purpose of the check: it does not fit beside the
    // selected army, and the objects behind it must still be looked at.
    m_Idler->RememberObject(province);
    m_Idler->RememberObject(secondArmy);
    // The army is selected already. Queued again it must neither be counted twice nor be told a
    // second time.
    m_Idler->RememberObject(army);
    m_Idler->UpdateInput();
    // Two are selected, the army from the start and the second army from the queue; the province
    // and the repeated army added nothing.
    EXPECT_EQ(m_Idler->GetSelectionCount(), 2);
    EXPECT_TRUE(secondArmy.IsSelected());
    EXPECT_FALSE(province.IsSelected()) << "a selection never mixes kinds";
    EXPECT_EQ(army.m_Events, (std::vector<std::string>{"selected"})) << "never selected twice";

    // The queue was emptied: the province is not added once it would fit.
    m_Idler->RemoveAllFromSelection();
    // With an empty selection the province would be allowed in, so a count of 0 shows that the
    // queue no longer holds it.
    m_Idler->UpdateInput();
    EXPECT_EQ(m_Idler->GetSelectionCount(), 0);
}

// A key code alone does not tell what was pressed: 122 is F11 as a key and the letter z as a
// character, 123 is F12 and an opening brace. The kind of message decides, and only a key going
// down may ask for the screenshot or the map's look.
TEST_F(InGameIdlerGuiTest, FunctionKeysAreTakenAndCharactersOfTheSameCodeAreNot)
{
    constexpr int F11 = 122;
    constexpr int F12 = 123;
    struct SCase
    {
        const char* m_What;
        // The same code is sent once as a character and once as a key, which is the whole
        // difference between the first and the third row.
        int m_Message;
        int m_Key;
        bool m_Screenshot;
        bool m_MapLook;
    };
    const SCase cases[] = {
        {"z typed", MESSAGE_CHAR, F11, false, false},
        {"{ typed", MESSAGE_CHAR, F12, false, false},
        {"F11", MESSAGE_KEY_DOWN, F11, true, false},
        {"F12", MESSAGE_KEY_DOWN, F12, false, true},
        {"F11 with Alt", MESSAGE_SYSTEM_KEY_DOWN, F11, true, false},
    };
    for (const SCase& c : cases)
    {
        // A new shell per case, because a request for a screenshot or for the map's look stays set
        // on the shell that took the key.
        Remake();
        // Gives the shell the fixture's keyboard, from which it learns that a key went down; the
        // mouse stays null.
        m_Idler->Init(nullptr, &m_Keyboard);
        m_Gui.m_Dispatched.clear();
        Key(c.m_Message, c.m_Key);
        m_Idler->UpdateInput();
        // The keyboard is shared by all cases and outlives their shells, so it is stepped here as
        // a frame would do, before the next case presses its key.
        m_Keyboard.Update();
        EXPECT_EQ(m_Idler->IsScreenshotRequested(), c.m_Screenshot) << c.m_What;
        EXPECT_EQ(m_Idler->IsMapLookRequested(), c.m_MapLook) << c.m_What;
        // The GUI gets the key, consumed when taken, and after a key that
        // went down the key activity.
        ASSERT_EQ(m_Gui.m_Dispatched.size(), 1u) << c.m_What;
        const std::vector<SInputEvent>& events = m_Gui.m_Dispatched[0];
        // A typed character is passed on as the one event it is. A key that went down is followed
        // by a second event for the key activity, which makes two.
        ASSERT_EQ(events.size(), c.m_Message == MESSAGE_CHAR ? 1u : 2u) << c.m_What;
        EXPECT_EQ(events[0].m_Key, c.m_Key) << c.m_What;
        // Handled exactly when one of the two requests was raised, so that no window acts on a key
        // the shell has taken, while a typed z still reaches an edit box.
        EXPECT_EQ(events[0].m_Handled, c.m_Screenshot || c.m_MapLook) << c.m_What;
        if (events.size() == 2)
        {
            // The added event is a keyboard event with key 0, and it is not marked handled even
            // when the key before it was; windows that wait for some key press can still see it.
            EXPECT_EQ(events[1].m_Keyboard, 1) << c.m_What;
            EXPECT_EQ(events[1].m_Key, 0) << c.m_What;
            EXPECT_FALSE(events[1].m_Handled) << c.m_What;
        }
    }
}

// Without graphics the switch of the display has nothing to switch; the
// keys go on to the GUI and the map as they came, whichever message they are.
TEST_F(InGameIdlerGuiTest, AltEnterReachesTheGuiUnconsumed)
{
    // Bit 29 of a key message's data is the one Windows sets while Alt is held, the context code.
    constexpr std::int32_t ALT_HELD = 1 << 29;
    m_Idler->Init(nullptr, &m_Keyboard);
    // The same key comes in as a system key with Alt and as a plain key, since which of the two
    // messages arrives depends on the platform's handling of Alt. Neither may be swallowed when
    // there is no display to switch.
    Key(MESSAGE_SYSTEM_KEY_DOWN, VK_RETURN, ALT_HELD);
    Key(MESSAGE_KEY_DOWN, VK_RETURN);
    // Makes sure that the keyboard counts Alt as held. Without that the step below would see a
    // plain Enter and the test would show nothing about the combination.
    ASSERT_TRUE(m_Keyboard.IsDown(VK_MENU));
    m_Idler->UpdateInput();
    ASSERT_EQ(m_Gui.m_Dispatched.size(), 1u);
    const std::vector<SInputEvent>& events = m_Gui.m_Dispatched[0];
    // Both Enter messages and one event for the key activity behind them, all in a single
    // dispatch.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FALSE(events[0].m_Handled);
    EXPECT_FALSE(events[1].m_Handled);
    EXPECT_FALSE(m_Idler->IsScreenshotRequested());
    EXPECT_FALSE(m_Idler->IsMapLookRequested());
}

// After a device reset the frame has no time and drops the queued input for
// ten frames; the GUI sees none of it. The eleventh frame gets both again.
TEST_F(InGameIdlerGuiTest, ADeviceResetDropsTheInputForTenFrames)
{
    constexpr int F11 = 122;
    // Given straight to OnInput and not through Key, so the keyboard object knows nothing of it
    // and no event for key activity is added. That is why the last dispatch holds one event.
    SInputEvent key;
    key.m_Key = F11;
    key.m_Message = MESSAGE_KEY_DOWN;
    key.m_Keyboard = 1;
    EnterAt(0.0);
    Frame(1.0);
    // Starts the countdown that the next frames work off. The frame before it, at 1.0, gives the
    // shell a time to measure from.
    m_Idler->OnDeviceReset();
    // The frames run at 2.0 to 11.0 when the constant is 10, each with the key queued anew, so a
    // frame that only put the input off would show it later.
    for (int frame = 1; frame <= CInGameIdler::DEVICE_RECOVERY_FRAMES; ++frame)
    {
        m_Idler->OnInput(key);
        Frame(1.0 + frame);
        ASSERT_FALSE(m_Idler->IsScreenshotRequested()) << frame;
        // A frame time of exactly 0 and not merely a small one, so that nothing which moves with
        // time jumps while the device recovers.
        EXPECT_EQ(m_Idler->GetFrameTime(), 0.0f) << frame;
    }
    // Searches all dispatches for the key, since these frames may pass lists to the GUI that are
    // empty or hold other events.
    for (const std::vector<SInputEvent>& events : m_Gui.m_Dispatched)
        EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const SInputEvent& e) { return e.m_Key == F11; }));

    m_Gui.m_Dispatched.clear();
    m_Idler->OnInput(key);
    // The clock stands at 12.5 with ten recovery frames, the last of which was at 11.0. The frame
    // time must be 1.5, so the time of the dropped frames has been followed all along and is not
    // paid out in one piece.
    Frame(2.5 + CInGameIdler::DEVICE_RECOVERY_FRAMES);
    EXPECT_TRUE(m_Idler->IsScreenshotRequested());
    ASSERT_EQ(m_Gui.m_Dispatched.size(), 1u);
    EXPECT_EQ(m_Gui.m_Dispatched[0].size(), 1u);
    EXPECT_EQ(m_Idler->GetFrameTime(), 1.5f);
}

// The log line tells how long play lasted. It is measured from the first running frame to the
// first paused one, and written by that paused frame alone.
TEST_F(InGameIdlerTest, TheFirstPausedFrameAfterPlayLogsTheSecondsPlayedOnce)
{
    State().SetSpeed(0);
    // Entered at 50.0, a time that must not turn up in the result: the stretch of play starts at
    // the first running frame, at 100.0.
    EnterAt(50.0);
    // The pause timer outlives the shell: a paused frame first leaves it unset.
    Frame(50.0);
    // Drops the lines of the entry, so that the comparison below sees the timer's line and nothing
    // else.
    m_Lines.clear();

    m_Idler->Unpause();
    for (double seconds = 100.0; seconds <= 112.0; seconds += 0.5)
        Frame(seconds);
    m_Idler->TogglePause();
    // Read after play has stopped and before the paused frame logs, as the line names the game's
    // date at that moment.
    const std::string date = State().GetDate().ToString();
    // The first paused frame, 12.5 seconds after the running frame at 100.0. The half second since
    // the last running frame is counted in.
    Frame(112.5);
    // More paused frames, which must add no line; the list compared next holds exactly one.
    for (double seconds = 114.0; seconds <= 120.0; seconds += 1.0)
        Frame(seconds);
    EXPECT_EQ(TimeLogLines(), (std::vector<std::string>{"Timer check for " + date + " at 12.5 seconds."}));

    // The next stretch is measured from its own first running frame.
    m_Lines.clear();
    m_Idler->TogglePause();
    for (double seconds = 200.0; seconds <= 202.0; seconds += 1.0)
        Frame(seconds);
    m_Idler->TogglePause();
    const std::string later = State().GetDate().ToString();
    // Running frames at 200, 201 and 202 and the paused one at 203 make 3 seconds. The pause
    // between 112.5 and 200 is not part of it.
    Frame(203.0);
    EXPECT_EQ(TimeLogLines(), (std::vector<std::string>{"Timer check for " + later + " at 3 seconds."}));
}

// The game's shell and the selection's holder stay those of the shell that
// is entered.
TEST_F(InGameIdlerTest, AShellNeverEnteredLeavesWhatItDidNotTake)
{
    EnterAt(0.0);
    // The fixture's shell is a plain one, so it is registered with the game by hand here; the full
    // shell's constructor does that for itself.
    State().SetInGameIdler(m_Idler.get());
    {
        // Made and destroyed in this block. A destructor that cleared the registrations without
        // looking whose they are would be noticed in the checks below.
        CInGameIdler never;
    }
    EXPECT_EQ(State().GetInGameIdler(), m_Idler.get());
    EXPECT_EQ(COrvIdler::GetInstalled(), m_Idler.get());
    {
        CKindSelectable lost("lost", CSelectable::TYPE_ARMY);
        // Selects an object that dies at the end of the block. Only the holder hears of that, so a
        // selection that empties shows that the entered shell still is the holder.
        m_Idler->AddToSelection(lost);
    }
    EXPECT_EQ(m_Idler->GetSelectionCount(), 0) << "the entered shell still hears of destroyed objects";
}

TEST_F(InGameIdlerGuiTest, TheFullShellBecomesTheGamesAndLetsItGoWithoutBeingEntered)
{
    // Each shell made becomes the game's; the view installed
    // while it takes the game up is the one installed before.
    EXPECT_EQ(State().GetInGameIdler(), m_Idler.get());
    // Forgets what the first shell's construction logged, so that the timing lines counted below
    // are the second one's.
    m_Lines.clear();
    auto second = std::make_unique<CInGameIdler>(nullptr, &m_Gui, nullptr, false, SConnectRequest());
    // Construction changes one of the two places: the second shell becomes the game's, while the
    // installed view stays the first until someone calls SetCurrent.
    EXPECT_EQ(COrvIdler::GetInstalled(), m_Idler.get());
    EXPECT_EQ(State().GetInGameIdler(), second.get());
    EXPECT_FALSE(second->IsGameRunning());
    const std::vector<std::string> phases = TimeLogLines();
    // The take-up itself waits for the entry.
    ASSERT_EQ(phases.size(), 3u);
    // Only the beginnings are listed, as a measured time follows the bracket and differs from run
    // to run.
    const char* starts[] = {"Moving History to Gamestate<", "Knowledge refreshment<", "Final idler initialisation<"};
    // rfind with position 0 looks at the start of the string only, so the result 0 means that the
    // line begins with the text.
    for (std::size_t i = 0; i < phases.size(); ++i)
        EXPECT_EQ(phases[i].rfind(starts[i], 0), 0u) << phases[i];

    // A shell that is no longer the game's leaves the game's shell alone.
    auto third = std::make_unique<CInGameIdler>(nullptr, &m_Gui, nullptr, false, SConnectRequest());
    // Destroyed after the third shell took its place, so it must see that it is no longer the
    // registered one and leave the entry alone.
    second.reset();
    EXPECT_EQ(State().GetInGameIdler(), third.get());
    third.reset();
    // The third was still registered and clears the entry. The fixture's own shell is not put
    // back, although it still exists.
    EXPECT_EQ(State().GetInGameIdler(), nullptr);
}

// Lays out a folder with names close to those left out and compares the complete list.
// "DiesIraeIntro.mp3" differs from an excluded name in its capitals only and stays, so the names
// are matched exactly.
TEST_F(InGameIdlerGuiTest, TheMusicRotationLeavesOutTheThreeSongsByTheirExactNames)
{
    // Removed from use only at the end of the test; the file system is shut down after that, in
    // TearDown.
    CTempFolder root("in_game_music");
    ASSERT_TRUE(root.IsMade());
    const std::filesystem::path music = root.GetPath() / "music";
    std::filesystem::create_directories(music);
    for (const char* name : {"diesiraeintro.mp3", "titletheme_korvane.mp3", "victorymarchselvo.mp3",
                             "DiesIraeIntro.mp3", "march.mp3", "notes.txt", "old.mp3.bak"})
        std::ofstream(music / name) << "x";
    // Mounted after the files were written and before the shell is made, so that the shell's
    // search finds them.
    ASSERT_TRUE(CVirtualFileSystem::Mount(root.GetPath().string()));

    // The list is copied out of the inner block, because the shell that owns it is gone when the
    // names are compared.
    std::vector<std::string> songs;
    {
        const CInGameIdler idler(nullptr, &m_Gui, nullptr, false, SConnectRequest());
        songs = idler.GetMusicFiles();
    }
    // "old.mp3.bak" is in the list and "notes.txt" is not: a name counts by having .mp3 in it, not
    // by ending in it. The paths carry the folder, and the order is compared too.
    EXPECT_EQ(songs, (std::vector<std::string>{"music/DiesIraeIntro.mp3", "music/march.mp3", "music/old.mp3.bak"}));
}
// An element of a name and a tooltip scope, as a window would hold it.
class CTooltipElement : public CGuiObject
{
public:
    // Has neither a GUI nor a parent, since a tooltip is looked up by the element's name and scope
    // and needs no window around it.
    CTooltipElement(const std::string& name, const std::string& scope) : CGuiObject(nullptr, nullptr)
    {
        // The name is a member of the base class, so it is set in the body; an initialiser list
        // can set only the class's own members.
        m_Name = name;
        SetTooltipScope(scope);
    }
    // Input and updates do nothing. The overrides are here because an element cannot be created
    // without them.
    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse*) override {}
    void Show() override { m_Visible = true; }
    void Hide() override { m_Visible = false; }
};

// Every element of the top bar, and the elements whose tooltips read the
// game state: each event option of the world's first events, the flag, the
// player's modifiers, the first units by identity, categories and traits.
std::vector<std::unique_ptr<CTooltipElement>> MakeTooltipElements()
{
    // The list owns the elements. The shell is given plain pointers to them, so the list has to
    // live as long as the frames that ask.
    std::vector<std::unique_ptr<CTooltipElement>> elements;
    // Scopes are built as text and copied in. The elements hold no pointer into the game, so they
    // may be made before RunHours starts it again.
    const auto add = [&elements](const std::string& name, const std::string& scope) {
        elements.push_back(std::make_unique<CTooltipElement>(name, scope));
    };
    for (const char* name :
         {"energy_number", "metal_number", "raremat_number", "oil_number", "fuel_number", "supplies_number",
          "money_number", "ic_number", "dissent_number", "national_unity_number", "diplomacy_number",
          "manpower_number", "leadership_number", "espionage_number", "icon_ic_small", "icon_manpower",
          "topbarbutton_diplo", "topbarbutton_statistics"})
        add(name, "topbar");
    add("player_flag", "");
    add("modifier_icon", "nonexistent");
    add("button_speedup", "");
    add("trait_icon", "logistics_wizard");
    // One element for each technology category, told apart by the scope alone; the name is the
    // same for all.
    for (const CTechnologyCategory* category : CTechnologyDataBase::GetInstance().GetCategories())
        add("on_complete_icon", category->GetKey());
    // Counts the events so that the list stays short on a world with many. The counter is raised
    // before the test, so eight events are taken and the ninth ends the loop.
    int events = 0;
    for (const auto& event : CEventManager::GetInstance().GetCountryEvents())
    {
        if (++events > 8)
            break;
        // One element for each option of the event. The scope joins the event's number, the option
        // and further fields with underscores, for instance "7_0_12345_0_GER" for option 0 of
        // event 7.
        for (int option = 0; option < event->GetOptionCount(); ++option)
            add("EventOptionButton" + std::to_string(option),
                std::to_string(event->GetEventId()) + "_" + std::to_string(option) + "_12345_0_GER");
    }
    // Country 1, the one that RunHours makes the local player.
    const CCountry* country = CCurrentGameState::Get().GetCountries().at(1);
    // The scope is "unit." with the two halves of the identity. Should the unit be gone or have
    // another identity in the new run, the text still names something that can be looked up.
    for (const auto& unit : country->GetUnits().GetUnits())
        add("counter", "unit." + std::to_string(unit->GetId().GetType()) + "." + std::to_string(unit->GetId().GetId()));
    return elements;
}

// The player's country at war with another, six divisions of each in one
// province of the enemy, made alike for every run.
void MakeContestedFront()
{
    // Builds the war from nothing in a fixed order, so that two runs that call this at the same
    // point get the same provinces, identities and names. Callers undo SetUnitOwners themselves
    // when their runs are over.
    CCurrentGameState& state = CCurrentGameState::Get();
    // Process-wide and not part of the game state, so a reset of the state does not undo it. The
    // tests that call this function set it back to null at their end.
    SetUnitOwners(&GetCombatManagerOwners());
    // The counter for new identities goes on across games in one process. Starting at 1 gives the
    // units the same numbers in both runs; without it the hashes and saves would differ for that
    // reason alone.
    CUnit::SetCounter(1);
    // Index 1 is the local player of RunHours. Index 0 is passed over, as it is wherever these
    // tests choose a country.
    CCountry& player = *state.GetCountries().at(1);
    CCountry& enemy = *state.GetCountries().at(2);
    CProvince* contested = nullptr;
    // Takes the first land province: the null test on contested stops later ones from replacing
    // it. The order of the province list is the same for the same world, so both runs fight over
    // the same place.
    for (CProvince* province : state.GetProvinces())
        if (contested == nullptr && province != nullptr && province->GetProvinceID() > 0 &&
            province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
            contested = province;
    ASSERT_NE(contested, nullptr);
    // Owner and controller both go to the enemy, which makes the player's divisions the ones
    // standing on foreign ground.
    contested->ChangeOwner(enemy.GetTag());
    contested->ChangeController(enemy.GetTag());
    auto* war = new CWar;
    // The war is handed to the state first and filled through the pointer afterwards. No delete
    // follows here, since the state has been given the object.
    state.AddActiveWar(war);
    war->AddAttacker(false, false, player.GetTag());
    war->AddDefender(false, false, enemy.GetTag());
    // Called for both countries and only after both stand in the war, since each one's status
    // depends on the sides being complete.
    player.UpdateWarStatus(false, false);
    enemy.UpdateWarStatus(false, false);
    const CSubUnitDefinition* infantry = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
    ASSERT_NE(infantry, nullptr);
    // Six rounds with an enemy and a player division in each, twelve in all. Every division takes
    // four identities, one for itself and three for its brigades, and this order fixes who gets
    // which.
    for (int i = 0; i < 6; ++i)
        for (CCountry* side : {&enemy, &player})
        {
            std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
            unit->SetOwner(side->GetTag());
            // The identity is taken from the counter reset above, before the name is built from it
            // further down.
            unit->RegisterId(CUnit::TakeNewId());
            for (int brigade = 0; brigade < 3; ++brigade)
            {
                std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
                // The definition comes before strength and organisation, because the maxima asked
                // for in the next two steps depend on what kind of brigade it is.
                subUnit->SetDefinition(*infantry);
                subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
                subUnit->SetOrganisation(subUnit->GetMaxOrganisation(true, true));
                subUnit->RegisterId(CUnit::TakeNewId());
                unit->AddSubUnit(std::move(subUnit));
            }
            // Once the three brigades are in, the division's figures are worked out from them.
            // Done earlier it would miss the brigades still to come.
            unit->RecalculateStats(true);
            unit->SetSupplies(CFixedPoint(1));
            unit->SetFuel(CFixedPoint(1));
            // Reads like the owner's tag and the identity's number, so a difference between two
            // runs can be traced to a division.
            unit->SetName(side->GetTag().ToString() + " " + std::to_string(unit->GetId().GetId()));
            unit->SetLocation(contested);
            // The country takes the unit over. It is placed in the province before that, since the
            // pointer is empty after the move.
            side->GetUnits().Add(std::move(unit));
        }
}

// Game hours on a generated world, kept by the local session at the top
// speed with the computer opponents at work.
class InGameShellWorldTest : public LoadedWorldTest
{
protected:
    // Runs before the world is read, because loading needs the identity registry and the command
    // prototypes to be there already.
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
    }
    // The base class reads the world and may fail with an assertion. That ends only its own
    // function, so the result is asked for before the session is made on a world that is not
    // there.
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Session = MakeLocalSession();
    }
    // Clears the installed view first. The views of these tests are local variables, and a test
    // that stopped early at an assertion would leave a pointer to one that no longer exists.
    void TearDown() override
    {
        COrvIdler::SetCurrent(nullptr);
        m_Session.reset();
        LoadedWorldTest::TearDown();
    }

    // The hash of the game after each hour, the view installed as the
    // current one; a shell also becomes the game's and the map's.
    std::vector<std::uint64_t> RunHours(COrvIdler& view, CInGameIdler* shell, int hours)
    {
        // Starts the game over, which makes two calls comparable. The steps from here to StartAI
        // put everything a run depends on to fixed values, and the loop then drives the game frame
        // by frame as a program without a window would.
        StartGameState();
        // The hook comes after the start and before the random numbers, the date and the player
        // are set. Draws it makes do not shift the run's sequence, but a date or local tag it sets
        // is replaced below.
        if (m_AfterStart)
            m_AfterStart();
        CCurrentGameState& state = CCurrentGameState::Get();
        // The same seed and count for each call, so that both runs draw the same numbers. A window
        // that drew one number would shift all draws after it and show up in the hash of that
        // hour.
        SetRandomSeed(77);
        SetRandomCount(0);
        RestoreRandom();
        // Two days before the month ends, so a run of three days passes the turn of the month and
        // the work done there.
        state.SetDate(COrvDate("1936.1.30"));
        state.RefreshChecksums();
        // After the start and the hook, so that country 1 is the local player in each run whatever
        // was set before.
        state.SetLocalTag(state.GetCountries().at(1)->GetTag());
        // The view gets the session before it is installed, so that it can post commands from the
        // first moment on which the game can reach it.
        view.SetSession(m_Session.get());
        COrvIdler::SetCurrent(&view);
        // The baseline passes null and stops at installing the view. With a shell, the state and
        // the map are told of it before Enter, because the entry already works with both.
        if (shell != nullptr)
        {
            state.SetInGameIdler(shell);
            CMap::GetInstance()->SetIdler(shell);
            shell->Enter();
        }
        // Started after the shell entered, so that the computer opponents begin from the same
        // place with and without one.
        state.StartAI();
        state.SetSpeed(CGameState::FASTEST_SPEED);
        std::vector<std::uint64_t> hashes;
        // One hash is added in a frame at most, and frames without a new hour add none. The number
        // of frames per hour is therefore free, and the length of the result counts hours.
        while (static_cast<int>(hashes.size()) < hours)
        {
            const std::int32_t before = state.GetDate().GetHours();
            // The frame's length is fixed and not measured, so a slow machine runs the same frames
            // as a fast one.
            state.AdvanceClock(0.016f);
            // Runs the commands posted so far. What the hook posts later in this frame waits for
            // the next one, and a test that replays commands has to post them from the hook as
            // well to hit the same frame.
            m_Session->Update();
            state.RunAIPass();
            // After the game's step and before the hash is taken, so that a change the hook makes
            // in the game falls into the hash of the same hour.
            if (m_EachFrame)
                m_EachFrame();
            // Compares with the hour before the frame and not with a count, so the pace of the
            // clock does not matter.
            if (state.GetDate().GetHours() != before)
                hashes.push_back(state.GetStateHash());
        }
        // Written before the shell leaves, so that the save shows the game as it was with the
        // screen open.
        m_LastSave = state.WriteSavedGame(false);
        if (shell != nullptr)
            shell->Leave();
        // The view belongs to the caller and is often destroyed right after this returns, so it
        // must not stay installed.
        COrvIdler::SetCurrent(nullptr);
        return hashes;
    }

    // One session serves both runs of a test. An observer set on it during the first run is still
    // there in the second unless the test removes it.
    std::unique_ptr<CSession> m_Session;
    // What the game takes up besides its start (none: the start alone), what
    // the frame does besides the game's step, and the save at the end.
    std::function<void()> m_AfterStart;
    // Often captures the test's locals by reference. The tests set it to null when a run is over,
    // before those locals go out of scope.
    std::function<void()> m_EachFrame;
    // Overwritten by each call of RunHours. A test that compares two runs has to copy the first
    // save before it starts the second.
    std::vector<std::uint8_t> m_LastSave;
};

// The land province by province to the first countries in turn, owned and
// controlled; with points, 1 to 3 points a province in turn.
void ShareLandAmong(int countries, bool withPoints)
{
    // Both the province list and the counter run in a fixed order, so two runs deal out the same
    // land. Sea provinces are passed over without counting.
    CCurrentGameState& state = CCurrentGameState::Get();
    int next = 0;
    for (CProvince* province : state.GetProvinces())
    {
        // Entries may be null or stand for no province, and these are skipped before the template
        // is read; the order of the conditions guards the last one.
        if (province == nullptr || province->GetProvinceID() <= 0 || province->GetTemplate() == nullptr ||
            !province->GetTemplate()->IsLand())
            continue;
        // Country 0 gets nothing. With four countries the land provinces go to 1, 2, 3, 4, 1 and
        // so on, one after the other.
        const CCountryTag owner = state.GetCountries().at(static_cast<std::size_t>(1 + next % countries))->GetTag();
        province->ChangeOwner(owner);
        province->ChangeController(owner);
        // The points run 1, 2, 3, 1 by the same counter as the owners. With three countries the
        // two fall in step: country 1 gets provinces of one point, country 2 of two and country 3
        // of three, so the countries differ in a ranking.
        if (withPoints)
            province->SetVictoryPoints(1 + next % 3);
        ++next;
    }
}

// The interface on the recording device as the strong tests show their
// windows: the interface types, the core file and the named files read and
// their types resolved.
class CRecordedInterface
{
public:
    // The factory gives the graphics a device that records instead of drawing, so windows can be
    // built without a display. The list holds plain char pointers, which must stay valid until the
    // constructor returns.
    explicit CRecordedInterface(std::initializer_list<const char*> files)
        : m_Settings(1024, 768),
          m_Graphics(nullptr, m_Settings,
                     [](const SPresentParameters& parameters, int) {
                         // A new recording device for each request, with the parameters the
                         // graphics ask for. The graphics own it through the returned pointer.
                         return std::unique_ptr<CDevice>(new CRecordingDevice(parameters));
                     }),
          m_Gui(&m_Graphics)
    {
        // Sprites and other types of the interface come first, before the window files that name
        // them, and the links between all of them are made at the end.
        ReadInterfaceTypes(m_Graphics);
        // Set before the files are read and in the same size as the settings, so that windows
        // placed by the screen's edges come out the same each time.
        m_Gui.SetScreenSize(1024, 768);
        m_Read = ReadPersistentFile(CORE_GUI_PATH, m_Gui);
        // The read stands to the left of the && in the next line, so a file is still read after
        // another has failed. Turned round, the first failure would keep the rest from being read.
        for (const char* file : files)
            m_Read = ReadPersistentFile(file, m_Gui) && m_Read;
        // Once, after the last file, as a type may name another that stands in a later file.
        m_Gui.ResolveTypes();
    }
    COrvGui& GetGui() { return m_Gui; }
    COrvGraphics& GetGraphics() { return m_Graphics; }
    // A constructor cannot use the assertions of the tests, so it notes the outcome and each test
    // asks for it before it builds a window.
    bool IsRead() const { return m_Read; }

private:
    // The order of declaration is the order of construction: the graphics take the settings and
    // the GUI takes the address of the graphics. They are destroyed the other way round.
    CGraphicsSettings m_Settings;
    COrvGraphics m_Graphics;
    COrvGui m_Gui;
    bool m_Read = false;
};

// Its hooks of the hour, the day and the month and its answers to the game
// leave the game as a view without a screen leaves it.
TEST_P(InGameShellWorldTest, TheShellChangesNothingInTheGame)
{
    // The scheme of the tests below: one run with a plain view gives the expected hashes and save,
    // a second run with the window under test must give the same. Three days cover the hooks of
    // the hour and the day and pass the end of January.
    constexpr int HOURS = 3 * 24;
    COrvIdler plain;
    // The baseline. It also proves that the world is the same each time, since a game that was not
    // repeatable would fail here with no window open.
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    // A copy, because the next call of RunHours writes its own save into the same member.
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    std::vector<std::uint64_t> shown;
    {
        CInGameIdler shell;
        // The first comparison uses a shell without a GUI, so it tests the shell's own hooks apart
        // from any window.
        shown = RunHours(shell, &shell, HOURS);
    }
    // Asserted before the loop, which would read past the end of the shorter list otherwise.
    ASSERT_EQ(shown.size(), expected.size());
    // Hour by hour and ending at the first difference, so that the message names the hour in which
    // the two games parted. Everything after that hour would differ as well.
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    // Guards against an empty success: if the game stood still, equal hashes would say nothing
    // about the shell.
    EXPECT_NE(expected.front(), expected.back()) << "the game moved";

    // Again with the country screens of a shell on the world's interface
    // toggled, switched and refreshed every frame, and asked about.
    std::vector<std::string> screenFiles;
    // The strings are kept in this vector because the interface below is given pointers into them.
    for (const std::string& screen : GetCountryScreenNames())
        screenFiles.push_back(GetCountryScreenGuiPath(screen));
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, TOP_BAR_GUI_PATH, screenFiles[0].c_str(), screenFiles[1].c_str(), screenFiles[2].c_str(),
                                 screenFiles[3].c_str(), screenFiles[4].c_str(), screenFiles[5].c_str()});
    // The tests stop here when a file could not be read. Windows would be missing otherwise, and a
    // screen that does not open changes nothing by itself.
    ASSERT_TRUE(recorded.IsRead());
    // Counts frames in which a screen was really open, so that a test of closed screens cannot
    // pass for a test of open ones.
    std::size_t opened = 0;
    {
        // Two shells share the work here and in the tests below: this one is installed and entered
        // by RunHours, while the host owns the windows on the recorded interface and is not
        // entered. Constructing the host registers it with the game, and RunHours then puts this
        // one in its place.
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        host.RebuildCountryViews();
        int frame = 0;
        // The frame number drives which screen is used, so the sequence is the same in each run of
        // the test. All captures are references to locals of this block.
        m_EachFrame = [&host, &frame, &opened] {
            // Each screen gets two frames in a row, so its toggle is pressed twice: frames 0 and 1
            // go to the first screen, 2 and 3 to the second.
            const int screen = (frame / 2) % CInGameIdler::COUNTRY_SCREEN_COUNT;
            host.ToggleCountryView(screen);
            host.RequestCountryViewRefresh();
            host.RefreshCountryView(frame % 3 == 0);
            host.RefreshTechnologyView();
            host.RefreshDiplomacyView(host.GetPlayerTag(), true);
            host.ToggleSideBar(frame % CInGameIdler::SIDE_BAR_COUNT);
            // Every seventh frame, and since 7 and 5 share no factor the tabs come round in turn:
            // frame 0 gives tab 0, frame 7 tab 2 and frame 14 tab 4.
            if (frame % 7 == 0)
                host.OpenProductionTab(frame % 5);
            // After the toggle the screen may be closed again, and it may be missing, so both are
            // asked before its window is used.
            if (const CCountryView* view = host.GetCountryView(screen); view != nullptr && view->IsOpen())
            {
                ++opened;
                host.GetScreenTooltip(view->GetWindow()->FindButton(CCountryView::CLOSE_BUTTON));
            }
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        // The hook refers to the host and the counters of this block, so it is cleared before they
        // go.
        m_EachFrame = nullptr;
    }
    EXPECT_GT(opened, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    // The save holds things that the hash may leave out, so it is compared as well, byte for byte.
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// Plans of the player's and of another country, sent alike at the start of
// both runs, built into map objects and queued every frame, leave the
// game's hours and its save as the game without them drawn has them, the
// shapes of types this machine cannot draw among them.
TEST_P(InGameShellWorldTest, TheBattlePlansDrawnEveryFrameChangeNothingInTheGame)
{
    // The plans are part of the game and must be in both runs; what differs is that only the
    // second run builds them into map objects. The end of the test then looks at a working copy,
    // which has to give back shapes that cannot be drawn here.
    constexpr int HOURS = 2 * 24;
    // Builds two plans and executes the commands that send them. It runs in the baseline too, so
    // the save there must contain both.
    m_AfterStart = [] {
        CCurrentGameState& state = CCurrentGameState::Get();
        // Countries 2 and 3: the first may be the rebels', which hold no plans.
        for (int n = 2; n <= 3; ++n)
        {
            CBattlePlan plan;
            // The titles "Plan 2" and "Plan 3" are looked for in the save at the end of the test.
            plan.SetTitle("Plan " + std::to_string(n));
            plan.SetCountry(state.GetCountries().at(static_cast<std::size_t>(n))->GetTag());
            // One plan is private and the other shared, so that both sorts are stored and saved.
            plan.SetShared(n == 3);
            SBattlePlanRecords& records = plan.GetRecords();
            // One record is filled and then altered for each shape. push_back copies it, so later
            // changes leave the shapes already added as they are, but a field that is not set
            // again keeps its last value.
            SBattlePlanArrowData arrow;
            arrow.m_Points = {{0.0f, 0.0f}, {6.5f, 2.25f}, {12.0f, 3.0f}, {18.0f, 7.5f}};
            arrow.m_Type = "battle_plan_arrow";
            arrow.m_Text = "Advance";
            arrow.m_TranslationX = 40.0f;
            arrow.m_TranslationY = 60.0f;
            records.m_Arrows.push_back(arrow);
            // The second arrow differs from the first in smoothing and colour only, the two fields
            // the drawing may treat apart.
            arrow.m_IgnoreSmoothing = 1;
            arrow.m_Color = 1;
            records.m_Arrows.push_back(arrow);
            arrow.m_Type = "battle_plan_border";
            // A border carries no text, so the arrow's is cleared; the points, the place and the
            // colour are those set before.
            arrow.m_Text.clear();
            arrow.m_IgnoreSmoothing = -1;
            records.m_Borders.push_back(arrow);
            records.m_Icons.push_back({2.0f, 1.0f, "battle_plan_icon", 2, 0.15f, 40.0f, 60.0f});
            records.m_Texts.push_back({1.0f, 5.0f, "Hold", 2.0f, 0.0f, 40.0f, 60.0f});
            // Types no map object of this machine has: kept as they came.
            arrow.m_Type = "battle_plan_unknown_border";
            // Unknown types are put among borders, arrows and icons alike, as each list is read
            // and written by code of its own.
            records.m_Borders.push_back(arrow);
            arrow.m_Type = "battle_plan_unknown_arrow";
            arrow.m_Text = "Feint";
            // Inserted at the front, so that an unknown shape comes before the known ones. A
            // reader that stopped at it would lose the two real arrows.
            records.m_Arrows.insert(records.m_Arrows.begin(), arrow);
            records.m_Icons.push_back({3.0f, 4.0f, "battle_plan_unknown_icon", 1, 0.0f, 40.0f, 60.0f});
            CBattlePlanSendCommand send(plan, n + 1);
            // The sender defaults to the host. If a human plays the country, the loop below puts
            // that player's identity in, because a country's plans are taken from its own player.
            send.SetSender(CCommand::HOST_MACHINE_ID);
            for (const CHumanPlayer& human : state.GetHumanPlayers())
                if (!human.IsNull() && human.GetCountry() == plan.GetCountry())
                    send.SetSender(human.GetId());
            // Checked here, inside the hook, since an invalid command would leave the store empty
            // and the comparison of the two runs would still succeed.
            EXPECT_TRUE(send.IsValid()) << n;
            // Executed directly and not posted, so that the plans are there before the first
            // frame.
            send.Execute();
        }
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    // No window files are needed: the layer draws on the map with the graphics alone.
    CRecordedInterface recorded({});
    std::vector<std::uint64_t> shown;
    int drawn = 0;
    {
        CInGameIdler shell;
        CBattlePlanLayer layer(&recorded.GetGraphics());
        // Before the first update, so that the layer builds its objects with the settings in
        // place.
        layer.LoadSettings();
        m_EachFrame = [&layer, &drawn] {
            CCurrentGameState& state = CCurrentGameState::Get();
            // Drawn as country 2 sees them, each frame anew, which gives the layer many chances to
            // touch the stored plans.
            layer.Update(state.GetBattlePlans(), state.GetCountries().at(2)->GetTag());
            drawn += layer.GetDrawnPlanCount();
            // Nothing renders the queues in this test, so they are emptied by hand; they would
            // grow with each frame of two days otherwise.
            ClearArrowQueues();
            ClearIconQueues();
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        // Both hooks are cleared before the store is used below, as the layer and the plans they
        // work on are about to change.
        m_AfterStart = nullptr;
        // The plan window's working copy draws what it can and gives back
        // every shape when it is written or shared.
        CBattlePlanStore& store = CCurrentGameState::Get().GetBattlePlans();
        const int country = CCurrentGameState::Get().GetCountries().at(2)->GetTag().GetIndex();
        const CBattlePlan* stored = nullptr;
        // The slots may be empty, so the first one that holds a plan is taken. The pointer is good
        // until the store is cleared at the end of this block.
        for (const auto& plan : store.GetPlans(country))
            if (plan != nullptr && stored == nullptr)
                stored = plan.get();
        ASSERT_NE(stored, nullptr);
        // The editor works on a copy with a drawing attached, and so does this check. The stored
        // plan stays as it is.
        std::unique_ptr<CBattlePlan> copy = CBattlePlan::CopyOf(*stored);
        CBattlePlanLayer::AttachDrawing(*copy, recorded.GetGraphics());
        // Without shapes the writing below would have nothing to gather, and the counts would fail
        // with a less telling message.
        ASSERT_NE(copy->GetShapes(), nullptr);
        SBattlePlanRecords written;
        copy->StoreShapes(written);
        // Two arrows of a known type and one unknown, a known and an unknown border and icon: all
        // come back, though only some were drawn.
        EXPECT_EQ(written.m_Arrows.size(), 3u);
        EXPECT_EQ(written.m_Borders.size(), 2u);
        ASSERT_EQ(written.m_Icons.size(), 2u);
        EXPECT_EQ(written.m_Icons.back().m_Type, "battle_plan_unknown_icon");
        // The unknown arrow went in first and comes out last, so the shapes that could not be
        // drawn are written behind the others. The number is kept but the order is not.
        EXPECT_EQ(written.m_Arrows.back().m_Text, "Feint");
        // The copy's shapes were made with the recorded graphics, so it goes before those do.
        copy.reset();
        store.Clear();
    }
    // The layer's colours are shared by the whole process, and a later test would find those of
    // this one.
    SetBattlePlanLayerColors({});
    // Takes the plans' game away, so that the next test on the same world does not begin with it.
    CCurrentGameState::Get().Reset();
    EXPECT_GT(drawn, 0);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    // The save's bytes as text, so that single entries can be searched for. It is the baseline's
    // save that is searched, from a run in which nothing was drawn.
    const std::string save(expectedSave.begin(), expectedSave.end());
    EXPECT_NE(save.find("title=\"Plan 3\""), std::string::npos) << "the plans are in the save";
    EXPECT_NE(save.find("battle_plan_unknown_icon"), std::string::npos) << "a headless machine keeps every shape";
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The intelligence screen open on the game, sorted and filtered by turns,
// its target chosen from its rows and refreshed every frame, its estimates,
// sections and tooltips drawn every frame across a month's end, leaves the
// game's hours and its save as the game without a screen has them.
TEST_P(InGameShellWorldTest, TheEspionageScreenChangesNothingInTheGame)
{
    // Works the intelligence screen as a restless player would: each action has its own rhythm in
    // frames, so over three days they meet in many combinations while the game goes on.
    constexpr int HOURS = 3 * 24;
    // The land shared among four countries, alike for both runs, so that
    // the list has countries to show.
    m_AfterStart = [] {
        ShareLandAmong(4, false);
        CCurrentGameState::Get().SetDate(COrvDate("1936.1.30.0"));
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    // Counts choices that really took, comparing the view's target with the row's country, so that
    // an empty list cannot pass unnoticed.
    std::size_t targets = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CEspionageView> view;
        int frame = 0;
        m_EachFrame = [&view, &host, &frame, &targets] {
            // The view is made in the first frame and not before RunHours, because RunHours starts
            // the game over. A view made earlier would hold countries of the game before.
            if (view == nullptr)
            {
                view = std::make_unique<CEspionageView>(host);
                view->Show();
            }
            if (frame % 30 == 0)
                view->OnSortByThreat();
            if (frame % 45 == 0)
                view->OnSortByPriority();
            // The two filters share a period of 70 frames and are half of it apart, so each stays
            // in force for 35 frames.
            if (frame % 70 == 0)
                view->ShowMajors();
            if (frame % 70 == 35)
                view->ShowAllCountries();
            // Fetched after sorting and filtering, since both may have built the rows anew. The
            // list is a copy of the pointers, good for this frame.
            const std::vector<CStandardlistboxItem*> rows = view->GetCountryListBox()->GetOptions();
            if (frame % 20 == 0 && !rows.empty())
            {
                // Goes one row further every twenty frames and starts again at the end. The cast
                // turns the list's general row into the one with a country.
                auto* row = dynamic_cast<CEspionageCountryItem*>(rows[static_cast<std::size_t>(frame / 20) % rows.size()]);
                row->OnSelect();
                targets += view->GetTarget() == row->GetCountry() ? 1 : 0;
            }
            view->Update();
            view->ShowTargetFigures();
            // The sections change places within 25 frames: ministers from frame 10, production
            // from frame 20, so the figures are drawn with either one open.
            if (frame % 25 == 10)
                view->ShowMinistersSection();
            if (frame % 25 == 20)
                view->ShowProductionSection();
            // There is no panel before a target has been chosen, so the first frames may pass over
            // this.
            if (const CWindow* info = view->GetTargetInfo())
                for (const CGuiObject* element : {static_cast<const CGuiObject*>(info->FindInstantTextBox("ic_number")),
                                                  static_cast<const CGuiObject*>(info->FindIcon(CEspionageView::POPULARITY_CHART))})
                    view->GetTooltip(element);
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
    }
    EXPECT_GT(targets, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The diplomacy screen open on the game, a new country selected from its
// rows each day, sorted and filtered by turns, its panels switched, updated
// and asked for the tooltips of its figures and rows every frame, leaves
// the game's hours and its save as the game without a screen has them.
TEST_P(InGameShellWorldTest, TheDiplomacyScreenChangesNothingInTheGame)
{
    // Covers the reading side of the diplomacy screen. Rows are pressed to select a country, but
    // no action is carried out; the lists of actions and decisions are only built and asked for
    // their tooltips.
    constexpr int HOURS = 3 * 24;
    // The land shared among four countries, alike for both runs, so that
    // the list has countries to show.
    m_AfterStart = [] { ShareLandAmong(4, false); };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH, DIPLOMACY_SCREEN_GUI_PATH,
                                 PANEL_WIDGET_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    // A set of country numbers, so that pressing rows of the same country over and over counts
    // once.
    std::set<int> selected;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CDiplomacyView> view;
        int frame = 0;
        m_EachFrame = [&view, &host, &frame, &selected] {
            if (view == nullptr)
            {
                view = std::make_unique<CDiplomacyView>(host);
                view->Show();
            }
            // Taken before the sorting of this frame, so the row pressed below belongs to the list
            // as it stands now.
            const std::vector<CStandardlistboxItem*> rows = view->GetCountryListBox()->GetOptions();
            if (frame % 24 == 0 && !rows.empty())
            {
                // A new row every 24 frames, going round the list. The view is then asked which
                // country it has taken, so that the set holds what was selected and not what was
                // clicked.
                auto* row = dynamic_cast<CDiplomacyCountryItem*>(rows[static_cast<std::size_t>(frame / 24) % rows.size()]);
                row->OnCountryPressed();
                selected.insert(view->GetSelectedCountry().GetIndex());
            }
            // One action on every odd frame of twelve, so that a sorting or filter is followed by
            // a frame in which nothing changes but the game.
            switch (frame % 12)
            {
            case 1: view->SortByThreat(); break;
            // Reached at frames 3, 15, 27, 39, 51, 63 and 75, which give the resources 3, 1, 6, 4,
            // 2, 0 and 5. All seven are sorted by within 84 frames.
            case 3: view->SortByResource(frame % 7); break;
            case 5: view->ShowRelationList(); break;
            case 7: view->ShowGoalLists(); break;
            case 9: view->ShowMajors(); break;
            case 11: view->ShowAll(); break;
            default: break;
            }
            view->Update();
            const CWindow* info = view->GetInfo();
            for (const char* name : {"label_highest_threat_value", "label_neutrality_value",
                                     "label_our_neutrality_value"})
                view->GetTooltip(info->FindTextBox(name));
            view->GetTooltip(info->FindIcon("surrender_progress"));
            // The rows are fetched again here, as the actions above may have replaced those read
            // at the start of the frame.
            for (CStandardlistboxItem* row : view->GetCountryListBox()->GetOptions())
                view->GetTooltip(row->GetWindow()->FindIcon("icon_money"));
            for (const auto& [tag, marker] : view->GetAlignmentMarkers())
                view->GetTooltip(marker);
            // Rebuilt each frame for whatever country is selected. Building has to ask for each
            // action whether it is possible, which reads a great deal of the game.
            view->RebuildActionList(view->GetSelectedCountry());
            view->RebuildDecisionList();
            for (CStandardlistboxItem* row : view->GetActionList()->GetOptions())
                view->GetTooltip(row->GetWindow()->FindButton("button_diploaction"));
            for (CStandardlistboxItem* row : view->GetDecisionList()->GetOptions())
                view->GetTooltip(row->GetWindow()->FindButton("select_button"));
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
    }
    // At least two countries were selected, so the screen changed from one to another during the
    // run and was not just opened once.
    EXPECT_GE(selected.size(), 2u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The request dialogs over the diplomacy screen, opened in turn each few
// hours towards the next country, their sliders moved, their choices made
// and their chance asked every frame, leave the game's hours and its save
// as the game without them has them.
TEST_P(InGameShellWorldTest, TheRequestDialogsChangeNothingInTheGame)
{
    // Ten days, because a dialog stays for a dozen frames and four kinds have to meet several
    // countries. The dialogs are filled in and asked for their chances, and none of the requests
    // is agreed to.
    constexpr int HOURS = 10 * 24;
    m_AfterStart = [] { ShareLandAmong(4, false); };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH, DIPLOMACY_SCREEN_GUI_PATH,
                                 PANEL_WIDGET_GUI_PATH, REQUEST_DIALOGS_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    int opened = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CDiplomacyView> view;
        // Declared after the view and so destroyed before it, as each dialog is made with a
        // reference to the view.
        std::unique_ptr<CDiplomaticRequestDialog> dialog;
        int frame = 0;
        m_EachFrame = [&view, &dialog, &host, &frame, &opened] {
            if (view == nullptr)
            {
                view = std::make_unique<CDiplomacyView>(host);
                view->Show();
            }
            const CCountryTag player = host.GetPlayerTag();
            const std::vector<CCountry*>& countries = CCurrentGameState::Get().GetCountries();
            // The number of this frame is kept in a constant, since the hook may return early
            // below and the counter must go on all the same.
            const int now = frame++;
            if (now % 12 == 0 && !countries.empty())
            {
                // The target moves on by one country with each opening. It may be the player's own
                // or a null entry, which becomes an empty tag, so the dialogs also meet targets
                // that make no sense.
                const CCountry* other = countries[static_cast<std::size_t>(now / 12) % countries.size()];
                const CCountryTag target = other != nullptr ? other->GetTag() : CCountryTag();
                // The old dialog is destroyed before the next is built, so that its window is gone
                // from the GUI and two dialogs do not exist side by side.
                dialog.reset();
                // The kind follows the same count as the target, so the four come strictly in
                // turn.
                switch ((now / 12) % 4)
                {
                case 0: dialog = std::make_unique<CTradeDiplomacyDialog>(host, CTradeAction(player, target), *view); break;
                case 1:
                    dialog = std::make_unique<CLicenceTechnologyDialog>(host, CLicenceTechnologyAction(player, target), *view);
                    break;
                case 2:
                    dialog = std::make_unique<CWarGoalDialog>(host, CDeclareWarAction(player, target), *view);
                    break;
                default:
                    dialog = std::make_unique<CExpeditionaryForceDialog>(
                        host, CSendExpeditionaryForceAction(player, target), *view);
                    break;
                }
                // The view learns of the dialog by a plain pointer; the ownership stays with the
                // variable of this test.
                view->GetRequestDialog().Set(dialog.get());
                ++opened;
            }
            // A dialog may have dropped itself in an earlier frame or have no window, and then
            // there is nothing to work on until the next opening.
            if (dialog == nullptr || dialog->GetWindow() == nullptr)
                return;
            // Even frames look for the metal slider, odd ones for the money slider, and a dialog
            // without them is passed over. The value runs through 400 to 699: frame 10 gives 400 +
            // 370 % 300 = 470.
            if (CScrollbar* slider = dialog->GetWindow()->FindScrollbar(now % 2 == 0 ? "metal_slider" : "money_slider"))
                slider->SetValue(400 + (now * 37) % 300, true, true);
            // The next three blocks each concern one kind of dialog. The cast picks it out and
            // gives null for the others, so the same frame code serves all four.
            if (auto* licence = dynamic_cast<CLicenceTechnologyDialog*>(dialog.get());
                licence != nullptr && !licence->GetList()->GetOptions().empty())
                static_cast<CTechMember*>(licence->GetList()->GetOptions().front())->Select();
            if (auto* expedition = dynamic_cast<CExpeditionaryForceDialog*>(dialog.get());
                expedition != nullptr && !expedition->GetList()->GetOptions().empty())
                expedition->SelectRow(static_cast<CBrowserItem&>(*expedition->GetList()->GetOptions().front()));
            // Chooses the first reason for war that may be listed for this request and stops, so
            // one choice is made per frame and not one per type.
            if (auto* goal = dynamic_cast<CWarGoalDialog*>(dialog.get()))
                for (const auto& type : CCasusBelliTypeDataBase::GetInstance().GetTypes())
                    if (CWarGoalChoices::IsListable(*type, static_cast<const CWarGoalBaseAction&>(goal->GetRequest())))
                    {
                        goal->SelectCasusBelliType(*type);
                        break;
                    }
            GetDiplomaticChanceText(dialog->GetRequest());
            dialog->GetTooltip(dialog->GetWindow()->GetAgreeButton());
            // An update that answers false means that the dialog is finished, and its owner has to
            // destroy it.
            if (!dialog->Update())
                dialog.reset();
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        dialog.reset();
    }
    // The kinds come in a fixed order, so four openings mean that trade, licence, war goal and
    // expeditionary force were each opened once at least.
    EXPECT_GE(opened, 4);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The message log kept full and refilled every frame, its filter changed by
// turns and its rows' texts read, leaves the game's hours and its save as
// the game without a log has them.
TEST_P(InGameShellWorldTest, TheMessageLogChangesNothingInTheGame)
{
    // The log is filled with made-up messages, one per frame, far more than a game would send.
    // Their types go round the list of all types known to the message handler.
    constexpr int HOURS = 2 * 24;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::size_t rows = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        // The window is made on the recorded GUI, and the list box is found through the window
        // that holds it. Both belong to the GUI.
        CWindow* bar = recorded.GetGui().CreateWindow("menubar");
        ASSERT_NE(bar, nullptr);
        CListBox* list = bar->FindWindow("messagelog_window")->FindListBox("messagelog");
        ASSERT_NE(list, nullptr);
        CMessageLog log(host);
        // One flag for each category, all on at the start, so that each message shows at first.
        std::vector<int> filter(CMessageLog::CATEGORY_COUNT, 1);
        std::vector<CMessageType*> types;
        CMessageHandler::GetInstance().GetMessageTypes(types);
        ASSERT_FALSE(types.empty());
        int frame = 0;
        // All locals are captured by reference, among them the filter, which changes between
        // frames.
        m_EachFrame = [&] {
            CMessageType* type = types[static_cast<std::size_t>(frame) % types.size()];
            // The log takes the message over and decides by the filter whether a row appears in
            // the list.
            log.Add(std::make_unique<CMessage>(type), list, filter);
            if (frame % 25 == 0)
            {
                // Turns one category on or off every 25 frames and goes on to the next. The
                // exclusive or swaps 1 and 0, so a category is back in its first state after two
                // rounds.
                filter[static_cast<std::size_t>(frame / 25) % filter.size()] ^= 1;
                log.Refill(*list, filter);
            }
            // Adds up the rows over all frames; anything above 0 shows that messages reached the
            // list.
            rows += static_cast<std::size_t>(list->GetRowCount());
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        // Empties the list and the log while the window and the GUI still exist, since the rows
        // belong to both.
        log.Clear(list);
    }
    EXPECT_GT(rows, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The politics screen open on the game, its choosers opened by turns, its
// rows and elements asked for their tooltips and refreshed every frame,
// leaves the game's hours and its save as the game without a screen has
// them.
TEST_P(InGameShellWorldTest, ThePoliticsScreenChangesNothingInTheGame)
{
    // Opens and closes the choosers of the politics screen and reads all its tooltips. Nobody is
    // appointed and no law is passed, so the game must not notice.
    constexpr int HOURS = 2 * 24;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, POLITICS_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    // Adds up the lengths of the texts, so a screen whose tooltips are all empty would leave 0 and
    // be found out.
    std::size_t asked = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CPoliticsView> view;
        int frame = 0;
        m_EachFrame = [&view, &host, &frame, &asked] {
            if (view == nullptr)
            {
                view = std::make_unique<CPoliticsView>(host);
                view->Show();
            }
            // The list exists only while its section is shown, which is why it is looked up each
            // frame and tested for null before use.
            CListBox* laws = view->FindList(nullptr, CPoliticsView::LAW_LIST);
            // In frame 10 of every 40 the chooser of one law is opened, another one each time; in
            // frame 30 the view is shown again, which brings back its first state.
            if (frame % 40 == 10 && laws != nullptr && !laws->GetOptions().empty())
                if (auto* row = dynamic_cast<CLawEntry*>(laws->GetOptions()[static_cast<std::size_t>(frame / 40) %
                                                                              laws->GetOptions().size()]))
                    row->Press();
            if (frame % 40 == 30)
                view->Show();
            if (frame % 90 == 45)
                view->OpenPuppetList();
            // Ministers and laws use different elements in their rows, so both names are tried on
            // each row. Rows without a window are left out.
            for (const char* list : {CPoliticsView::MINISTER_LIST_1, CPoliticsView::LAW_LIST})
                if (CListBox* box = view->FindList(nullptr, list))
                    for (CStandardlistboxItem* row : box->GetOptions())
                        if (row->GetWindow() != nullptr)
                            asked += view->GetTooltip(row->GetWindow()->FindElement("replace_minister")).m_Texts[0].size() +
                                     view->GetTooltip(row->GetWindow()->FindElement("which")).m_Texts[0].size();
            for (const char* name : {CPoliticsView::MOBILIZE, CPoliticsView::LIBERATE, CPoliticsView::CREATE_PUPPET})
                asked += view->GetTooltip(view->FindViewButton(name)).m_Texts[0].size();
            view->Update();
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
    }
    EXPECT_GT(asked, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The war costs with every tab, scale and selection in turn, and the
// lend-lease panel balancing its shares, both refreshed every frame, leave
// the game's hours and its save as the headless game has them.
TEST_P(InGameShellWorldTest, TheWarCostsAndLendLeaseWindowsChangeNothingInTheGame)
{
    // Two windows at once: the war costs only read, while the lend-lease panel balances shares
    // that belong to the game and are listed for the player in both runs.
    constexpr int HOURS = 2 * 24;
    // The shell's player, played by this machine, lists lend-lease to two
    // countries. (The tiny world's countries reach none by any route: the
    // recipients do not list the giver, so no hour ends it.)
    m_AfterStart = [this] {
        // Adds a human player with this session's machine number for country 1, so that the panel
        // treats the country as played from here.
        CCurrentGameState& state = CCurrentGameState::Get();
        CHumanPlayer local("Local", m_Session->GetMachineId(), false);
        local.SetCountry(state.GetCountries().at(1)->GetTag());
        state.AddHumanPlayer(local);
        CCountry& player = *state.GetCountries().at(1);
        // The two recipients are countries 3 and 4. The amounts are raw fixed-point values, so
        // both runs start from exactly the same shares.
        for (const std::size_t recipient : {std::size_t{3}, std::size_t{4}})
            player.GetLendLeaseGiven().push_back(
                {state.GetCountries().at(recipient)->GetTag(), CFixedPoint::FromRaw(50000), CFixedPoint::FromRaw(1000)});
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({PRODUCTION_GUI_PATH, STRAT_WARFARE_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::size_t rows = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CStratWarfareWindow> warfare;
        std::unique_ptr<CLendLeaseDistribution> lendLease;
        int frame = 0;
        m_EachFrame = [&] {
            // Made in the first frame, after the hook has given the player its recipients, so that
            // the panel finds them when it is built.
            if (warfare == nullptr)
            {
                warfare = std::make_unique<CStratWarfareWindow>(host);
                warfare->ShowInFront();
                lendLease = std::make_unique<CLendLeaseDistribution>(host, CLendLeaseDistribution::WINDOW_TYPE);
                lendLease->Show();
            }
            // The tab changes every 30 frames, the duration every 45 and the selection every 30,
            // with none chosen at 0 and all at 30 of each 60. The different periods make most
            // combinations come up.
            if (frame % 30 == 10)
                warfare->SelectTab(frame / 30 % CStratWarfareWindow::TABS);
            if (frame % 45 == 20)
                warfare->SelectDuration(frame / 45 % 3);
            if (frame % 60 == 30)
                warfare->SelectAll();
            if (frame % 60 == 0)
                warfare->SelectNone();
            warfare->Update(frame % 20 == 0);
            // Asked each frame before the update, as the question compares the sliders with the
            // shares last seen.
            lendLease->HasChangedSliders();
            lendLease->Update();
            // Keeps the greatest number of rows seen, since the count in the last frame alone
            // could be taken after a change.
            rows = std::max(rows, lendLease->GetRows().size());
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        // Both windows go before the host, whose GUI and session they were made with.
        warfare.reset();
        lendLease.reset();
    }
    // Exactly two, one for each country the hook put in. Fewer would mean that a share was lost or
    // ended during the run.
    EXPECT_EQ(rows, 2u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// Two days of chat lines arriving every few frames, shown and logged, with
// the recipient buttons pressed in turn and the chat window opened and
// closed, leave the game's hours and its save as the game without them.
TEST_P(InGameShellWorldTest, TheChatChangesNothingInTheGame)
{
    // Here the entered shell itself is used and no second one, since chat lines reach the shell
    // and not a window of their own.
    constexpr int HOURS = 2 * 24;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    std::vector<std::uint64_t> shown;
    {
        CInGameIdler shell;
        int frame = 0;
        m_EachFrame = [&shell, &frame] {
            // Lines come every 7 and every 11 frames, so they mostly arrive apart and both at once
            // every 77 frames. The texts carry the frame number and differ from each other.
            if (frame % 7 == 0)
                shell.OnChatMessage(CCountryChatMessage("line " + std::to_string(frame), {}, "Local", true, 1, "One"));
            // A line for a single recipient and from another machine, in contrast to the one
            // above, which goes to everybody and comes from this one.
            if (frame % 11 == 0)
                shell.OnChatMessage(CCountryChatMessage("aside", {"Other"}, "Other", false, 2, "Two"));
            // Changes the recipients every ten frames and opens the window for three of them, from
            // 35 to 38. Lines therefore arrive with the window open as well as closed.
            switch (frame % 40)
            {
            case 0: shell.ChatToAllies(); break;
            case 10: shell.ChatToEnemies(); break;
            case 20: shell.ChatToAll(); break;
            case 30: shell.ChatToNone(); break;
            case 35: shell.OpenChatWindow(); break;
            case 38: shell.CloseChatWindow(); break;
            default: break;
            }
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
    }
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// Three days with the technology screen open, refreshed every frame, its
// entries' details shown and every tooltip asked, closed and reopened each
// day, leave the game's hours and its save as the game without it has them.
TEST_P(InGameShellWorldTest, TheTechnologyScreenChangesNothingInTheGame)
{
    // The technology screen goes through its whole life here: shown, closed and shown again at
    // each new day, and torn down and rebuilt within the day. Entries are clicked for their
    // details, and no research is started.
    constexpr int HOURS = 3 * 24;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, TECHNOLOGY_SCREEN_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::size_t asked = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CTechnologyView> view;
        int frame = 0;
        // No day of the year has this number, so the first frame counts as a new day and goes
        // through the closing and reopening at once.
        int day = -1;
        m_EachFrame = [&view, &host, &frame, &day, &asked] {
            if (view == nullptr)
            {
                view = std::make_unique<CTechnologyView>(host);
                view->Show();
            }
            const int today = CCurrentGameState::Get().GetDate().GetDayOfYear();
            if (today != day)
            {
                day = today;
                // The order of a real closing: the view is told first, then hidden, and shown
                // again afterwards.
                view->OnClose();
                view->Hide();
                view->Show();
            }
            // A reference to the view's own list. It is read after the reopening, because showing
            // the screen may have filled the list anew.
            const std::vector<std::unique_ptr<CTechTreeEntry>>& entries = view->GetTreeEntries();
            if (frame % 20 == 5 && !entries.empty())
                entries[static_cast<std::size_t>(frame / 20) % entries.size()]->OnClick();
            if (frame % 20 == 15)
            {
                // Invalidate marks the content as stale while the screen is hidden, so the showing
                // that follows has to build it from the game and cannot reuse what it had.
                view->Hide();
                view->Invalidate();
                view->Show();
            }
            // The entries are asked for once more, as the rebuilding above may have replaced them
            // since the reference was taken.
            for (const std::unique_ptr<CTechTreeEntry>& entry : view->GetTreeEntries())
                asked += entry->GetTooltip().m_Texts[0].size();
            // The panel with the details exists only after an entry was clicked, so the frames
            // before that skip it.
            if (CWindow* details = view->FindPanel(CTechnologyView::DETAILS))
                asked += view->GetTooltip(details->FindButton("start")).m_Texts[0].size();
            asked += view->GetTooltip(view->GetWindow()->FindTextBox(CTechnologyView::LEADERSHIP_LABEL)).m_Texts[0].size();
            view->Update();
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
    }
    EXPECT_GT(asked, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The theatre screen shown again and again, its rows refreshed and their
// stance buttons stepped every frame, leaves the game's hours and its save
// as the game without it has them.
TEST_P(InGameShellWorldTest, TheTheatreScreenChangesNothingInTheGame)
{
    // Shows the theatre screen over and over without hiding it in between, so that building its
    // rows on top of old ones is covered as well.
    constexpr int HOURS = 2 * 24;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, THEATRES_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::size_t shows = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CTheatreView> view;
        int frame = 0;
        m_EachFrame = [&view, &host, &frame, &shows] {
            if (view == nullptr)
                view = std::make_unique<CTheatreView>(host);
            if (frame % 10 == 0)
            {
                view->Show();
                ++shows;
            }
            // The list and its rows are looked up each frame because showing the screen may have
            // replaced them. Rows of another kind fail the cast and are left out.
            if (CListBox* areas = view->FindList(CTheatreView::AREA_LIST))
                for (CStandardlistboxItem* row : areas->GetOptions())
                    if (auto* front = dynamic_cast<CAreaEntry*>(row))
                        front->OnStance();
            view->Update();
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
    }
    EXPECT_GT(shows, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// Proposals waiting in the strip with their tooltips asked, and one answer
// dialog open, all refreshed every frame while nothing falls due, leave the
// game's hours and its save as the game without them has them.
TEST_P(InGameShellWorldTest, WaitingProposalsChangeNothingInTheGame)
{
    // Proposals with a time limit are shown, but neither accepted nor refused. The countries and
    // the date are chosen so that none of them runs out within the three days.
    constexpr int HOURS = 3 * 24;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({DIALOG_GUI_PATH, MENU_BAR_GUI_PATH, DIPLOMACY_DIALOGS_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::size_t tooltips = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        // The dialogs answer by posting commands, so the host gets the session; in this test
        // nothing is posted, as no dialog is answered.
        host.SetSession(m_Session.get());
        std::unique_ptr<CDiploIconStrip> strip;
        std::unique_ptr<CDiplomacyDialog> open;
        int frame = 0;
        m_EachFrame = [&] {
            if (strip == nullptr)
            {
                // The strip counts its own seconds from 0.0, in step with the time handed to
                // Update below.
                strip = std::make_unique<CDiploIconStrip>(host, recorded.GetGui().CreateWindow("diplomessageicons_window"),
                                                          nullptr, 0.0);
                const CCurrentGameState& state = CCurrentGameState::Get();
                const CCountryTag player = state.GetLocalTag();
                // Countries the player neither allies nor fights, so that no rule falls due.
                std::vector<CCountryTag> proposers;
                // A proposer needs a relation with the player, must be a real country other than
                // the player and not number 0, and may be neither enemy nor ally. War or an
                // alliance would make the proposal void and close it.
                for (CCountry* country : state.GetCountries())
                {
                    const CDiplomacyStatus* relation =
                        country != nullptr ? country->GetRelation(player.GetIndex()) : nullptr;
                    if (relation != nullptr && country->GetTag() != player && country->GetTag().IsReal() &&
                        country->GetTag().GetIndex() != 0 && !relation->HasWar() && !relation->HasAlliance())
                        proposers.push_back(country->GetTag());
                }
                // Three proposals at most, or as many as there are proposers on a small world.
                for (std::size_t n = 0; n < proposers.size() && n < 3; ++n)
                {
                    CNapAction nap(proposers[n], player);
                    // Dated today, so that its age starts at 0; an undated one could count as long
                    // expired.
                    nap.SetDate(state.GetDate());
                    strip->AddProposal(new CAskNap(host, nap), 7, proposers[n]);
                }
                if (!proposers.empty())
                {
                    CAllianceAction alliance(proposers.back(), player);
                    alliance.SetDate(state.GetDate());
                    // The open dialog comes from the last country of the list, which on a world
                    // with more than three proposers has no icon in the strip.
                    open = std::make_unique<CAskAlliance>(host, alliance);
                }
            }
            // The same 0.016 seconds per frame with which RunHours moves the game's clock.
            strip->Update(frame * 0.016);
            for (const auto& icon : strip->GetIcons())
                tooltips += strip->GetTooltip(icon->GetWindow()->FindButton(CDiploIcon::BUTTON)).m_Texts[0].empty() ? 0 : 1;
            if (open != nullptr)
                open->Update();
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        // After three days the icons are still there. Had the proposals fallen due, the run would
        // have tested an empty strip.
        EXPECT_FALSE(strip->GetIcons().empty());
        // The strip's windows and the host's GUI are both in this block, and the strip is taken
        // down first while the host is still whole.
        strip.reset();
    }
    EXPECT_GT(tooltips, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The order-of-battle browser open on the player's units through the shell's
// listener, its panes expanded, collapsed, split, focused, pointed at and
// asked for tooltips every frame, leaves the game's hours and its save as
// the game without a screen has them.
namespace
{
// A corps of two divisions of the player's at its capital, made alike for
// both runs with fixed identities.
void AddFixedCorps()
{
    // Identities of a type of its own, so that they cannot meet those the game hands out during
    // the run.
    constexpr std::uint32_t FIXED_ID_TYPE = 4713;
    std::uint32_t fixedId = 991000;
    CCountry* country = CCurrentGameState::Get().GetCountries().at(1);
    const CSubUnitDefinition* definition = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
    // Returns without units when something needed is missing. The tests that use it check that
    // rows were listed and would fail there.
    if (country == nullptr || definition == nullptr || country->GetActingCapitalLocation() == nullptr)
        return;
    CUnit* corps = nullptr;
    // The corps comes first, because the divisions need something to attach to; the null pointer
    // tells the first round from the others.
    for (const int level : {LEVEL_CORPS, LEVEL_DIVISION, LEVEL_DIVISION})
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        // The number is raised for each unit and each brigade: the corps gets 991001, its brigade
        // 991002, the first division 991003 and so on up to 991006. These are the same in each
        // run, unlike numbers from the counter.
        unit->RegisterId(CID(FIXED_ID_TYPE, ++fixedId));
        unit->SetOwner(country->GetTag());
        // The country owns the unit from here on, and the reference returned is used for the rest,
        // as the pointer was moved away.
        CUnit& added = country->AddUnit(std::move(unit));
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
        subUnit->RegisterId(CID(FIXED_ID_TYPE, ++fixedId));
        subUnit->SetDefinition(*definition);
        subUnit->SetStrength(definition->GetStatistic(STAT_MAX_STRENGTH));
        added.AddSubUnit(std::move(subUnit));
        // Needed after the brigade was added, since the unit's figures come from its brigades.
        added.RecalculateStats(true);
        added.SetLocation(country->GetActingCapitalLocation());
        // Only once the unit has its owner, its brigade and its place is it put under the corps.
        if (corps != nullptr)
            added.AttachTo(*corps);
        else
            corps = &added;
    }
}
} // namespace

TEST_P(InGameShellWorldTest, TheOrderOfBattleBrowserChangesNothingInTheGame)
{
    // Moves through the browser with several rhythms and a pointer that wanders over the window,
    // so that rows are hovered, focused and asked while the tree opens and closes.
    constexpr int HOURS = 2 * 24;
    // A plain function without captures, so it may stay in the hook after the test's locals are
    // gone.
    m_AfterStart = AddFixedCorps;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({UNIT_PANEL_GUI_PATH, OOB_BROWSER_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::size_t rows = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<COrderOfBattleShell> hookup;
        int frame = 0;
        m_EachFrame = [&hookup, &host, &frame, &rows] {
            // The hookup makes the browser and listens for it through the host. It is built in the
            // first frame, when the units of the new run exist.
            if (hookup == nullptr)
                hookup = std::make_unique<COrderOfBattleShell>(host);
            COOBBrowser& browser = hookup->GetBrowser();
            // Splitting or other actions may close the window, so it is opened again whenever it
            // is found shut.
            if (!browser.IsOpen())
                browser.Show();
            // Expanded for twenty frames, collapsed for the next twenty, so the number of rows
            // changes while the other actions go on.
            if (frame % 40 == 0)
                browser.ExpandAll(COOBBrowser::MAIN_PANE);
            if (frame % 40 == 20)
                browser.CollapseAll(COOBBrowser::MAIN_PANE);
            if (frame % 25 == 0)
                browser.OnSplit();
            CListBox* list = browser.GetList(COOBBrowser::MAIN_PANE);
            rows = std::max(rows, static_cast<std::size_t>(list->GetRowCount()));
            // Only with rows in the list, since the index is a remainder by their number. Every
            // tenth frame takes another row.
            if (frame % 10 == 5 && list->GetRowCount() > 0)
            {
                COOBUnitEntry* row = browser.GetRow(*list, frame % list->GetRowCount());
                browser.FocusUnit(list, row->GetUnit());
                STooltip tooltip;
                browser.GetTooltip(row->GetDragButton(), tooltip);
            }
            // The steps 7 and 13 have no factor in common with 300 and 400, so the pointer reaches
            // all values from 0 to 299 across and from 60 to 459 down before it repeats. The
            // button is not held.
            const COOBBrowser::SPointer pointer{(frame * 7) % 300, 60 + (frame * 13) % 400, false};
            browser.Update(&pointer, 0.016f);
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        hookup.reset();
    }
    EXPECT_GT(rows, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// Every side bar open in turn, updated every frame with its whole tree
// expanded, each deployment row and target asked for its tooltip, and the
// reorganisation window following two of the player's units, leave the
// game's hours and its save as the game without a screen has them.
TEST_P(InGameShellWorldTest, TheSideBarsChangeNothingInTheGame)
{
    // Goes through the four side bars in turn while the reorganisation window follows two units
    // beside them. Opening a tree marks units as expanded, and that mark must not reach the hash
    // or the save.
    constexpr int HOURS = 2 * 24;
    m_AfterStart = AddFixedCorps;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({UNIT_PANEL_GUI_PATH, SIDE_BAR_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::size_t rows = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::vector<std::unique_ptr<CSideMenu>> bars;
        std::unique_ptr<CReorgPanel> reorg;
        int frame = 0;
        m_EachFrame = [&bars, &reorg, &host, &frame, &rows] {
            // All four bars and the window are made together in the first frame; the empty vector
            // tells that it has not happened yet.
            if (bars.empty())
            {
                bars.push_back(std::make_unique<CSideMenuArmy>(host));
                bars.push_back(std::make_unique<CSideMenuNaval>(host));
                bars.push_back(std::make_unique<CSideMenuAir>(host));
                bars.push_back(std::make_unique<CSideMenuDeploy>(host));
                reorg = std::make_unique<CReorgPanel>(host);
            }
            // Each bar stays for 30 frames, so one round of the four takes 120.
            CSideMenu& bar = *bars[static_cast<std::size_t>(frame / 30) % bars.size()];
            if (!bar.IsOpen())
            {
                // The others are hidden before this one is shown, so that one bar at a time is
                // open, as on the screen.
                for (const std::unique_ptr<CSideMenu>& other : bars)
                    other->Hide();
                bar.Show();
            }
            bar.Update();
            // Three of the bars hold a tree of units and the cast tells them from the deployment
            // bar, which is dealt with further down.
            if (auto* tree = dynamic_cast<CSideMenuUnitList*>(&bar))
            {
                // The expanded state is read from the unit itself and not from the row. Only
                // closed ones are toggled, so each is opened once and not shut again in the next
                // frame.
                for (CStandardlistboxItem* row : tree->GetList()->GetOptions())
                    if (auto* unit = dynamic_cast<CUnitBrowserEntry*>(row);
                        unit != nullptr && unit->GetUnit() != nullptr && !unit->GetUnit()->IsBrowserExpanded())
                        unit->ToggleExpanded();
                rows = std::max(rows, static_cast<std::size_t>(tree->GetList()->GetRowCount()));
            }
            if (auto* deploy = dynamic_cast<CSideMenuDeploy*>(&bar))
            {
                CListBox* list = deploy->GetList();
                // The list may be empty, and the index is a remainder by its length, so the length
                // is tested first.
                if (list->GetRowCount() > 0)
                {
                    CStandardlistboxItem* row = list->GetOptions()[static_cast<std::size_t>(frame) % list->GetOptions().size()];
                    deploy->GetTooltip(row->GetWindow());
                    // Selected in one frame of the 30 a bar is open, so that its tooltips are
                    // asked both with and without a selection.
                    if (auto* entry = dynamic_cast<CDeploymentEntry*>(row); entry != nullptr && frame % 30 == 5)
                        entry->Select();
                }
            }
            const CCountry* player = host.GetPlayerTag().GetCountry();
            // The window needs two different units. It is filled again whenever it is found
            // closed, for instance after one of them was lost.
            if (player != nullptr && player->GetUnits().GetUnits().size() >= 2 && !reorg->IsShown())
            {
                reorg->SetUnits(*player->GetUnits().GetUnits()[0], *player->GetUnits().GetUnits()[1]);
                reorg->Rebuild();
            }
            if (reorg->IsShown())
                reorg->Update();
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        bars.clear();
        reorg.reset();
    }
    EXPECT_GT(rows, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The alert strip evaluated every frame, each shown icon's tooltip asked and
// the icon pressed, leaves the game's hours and its save as the game without
// a screen has them.
TEST_P(InGameShellWorldTest, TheAlertStripEvaluatedEveryFrameChangesNothingInTheGame)
{
    // The strip decides by the clock when to look at the game again, so the test moves the clock
    // far enough in each frame to make it look every time.
    constexpr int HOURS = 2 * 24;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, ALERT_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::size_t icons = 0;
    // Outside the block, because the host keeps a pointer to it and is destroyed at the block's
    // end.
    CSteppedClock clock;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        host.SetTimer(&clock);
        m_EachFrame = [&host, &clock, &icons] {
            // One full interval per frame, so that no update is skipped for being too early.
            clock.m_Seconds += CAlertManager::EVALUATION_SECONDS;
            CAlertManager& strip = *host.GetAlertManager();
            strip.Update();
            // The kinds are numbered from 0, and only those shown have an icon that can be asked.
            for (int kind = 0; kind < CAlertManager::KIND_COUNT; ++kind)
                if (strip.IsShown(kind))
                {
                    CIcon* icon = strip.GetAlert(kind).m_Icon->FindIcon(CAlertManager::ICON);
                    host.GetElementTooltip(icon);
                    // The press carries out what a click on the alert does, which may open
                    // something but must not change the game.
                    strip.OnIconPressed(icon);
                    ++icons;
                }
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
    }
    // At least one alert was shown and pressed; on a world without any the test would prove
    // nothing.
    EXPECT_GT(icons, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The province window on a province of the player's front, filled again
// each day, its rows updated and its elements asked every frame with the
// covert operations panel open, leaves the game's hours and its save as the
// game without a screen has them.
TEST_P(InGameShellWorldTest, TheProvinceWindowChangesNothingInTheGame)
{
    // The window is opened on the province found by the hook and shown anew with each day. Its
    // covert operations panel stays open, so that its rows are asked too.
    constexpr int HOURS = 2 * 24;
    // A land province of the player's beside one of another country, made
    // alike for both runs.
    int front = 0;
    // Makes a border for the test: the first land province that touches another goes to the player
    // and the neighbour to country 2. The search order is fixed, so both runs change the same two
    // provinces.
    m_AfterStart = [&front] {
        CCurrentGameState& state = CCurrentGameState::Get();
        const CCountryTag player = state.GetCountries().at(1)->GetTag();
        const CCountryTag other = state.GetCountries().at(2)->GetTag();
        for (CProvince* province : state.GetProvinces())
        {
            // Leaves out empty entries, entries that are no province and water, before the
            // adjacencies are read.
            if (province == nullptr || province->GetProvinceID() <= 0 || province->GetTemplate() == nullptr ||
                !province->GetTemplate()->IsLand())
                continue;
            for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
            {
                CProvince* neighbour = state.GetProvince(adjacency.m_Neighbour);
                // A neighbour across the coast is no use here, since both sides must be land that
                // a country can own and control.
                if (neighbour == nullptr || neighbour->GetTemplate() == nullptr || !neighbour->GetTemplate()->IsLand())
                    continue;
                province->ChangeOwner(player);
                province->ChangeController(player);
                neighbour->ChangeOwner(other);
                neighbour->ChangeController(other);
                // The number is kept and not the pointer, because each run starts the game over
                // and the provinces are looked up by number afterwards.
                front = province->GetProvinceID();
                // Ends the hook at the first pair, leaving both loops at once.
                return;
            }
        }
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({PROVINCE_VIEW_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    COrvGui& gui = recorded.GetGui();
    std::vector<std::uint64_t> shown;
    std::size_t answered = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &gui, nullptr, false, SConnectRequest());
        std::unique_ptr<CProvinceView> view;
        // No day has this number, so the window is filled in the first frame.
        std::int32_t shownDay = -1;
        m_EachFrame = [&view, &host, &answered, &front, &shownDay] {
            CCurrentGameState& state = CCurrentGameState::Get();
            if (view == nullptr)
                view = std::make_unique<CProvinceView>(host);
            CProvince* province = state.GetProvince(front);
            if (province == nullptr)
                return;
            // Whole days since the date's origin, taken from the hours, so the value changes
            // exactly once every 24 hours.
            const std::int32_t day = state.GetDate().GetHours() / 24;
            if (day != shownDay)
            {
                shownDay = day;
                // The old selection goes before the province is added. It is selected already on
                // the second day, and an object that is selected cannot be added again.
                host.RemoveAllFromSelection();
                host.AddToSelection(*province);
                view->ShowWindow();
                view->ShowProvince(*province);
                view->OnOpenCovertOps();
            }
            view->Update();
            CWindow* window = view->GetWindow();
            // Counts the tooltips that have a text. A name that gives none adds 0, so the sum
            // stays meaningful even if some elements stay silent.
            for (const char* name : {"terrain", "owner_flag", "weather_icon", "ground_status_icon", "wind_status"})
                answered += view->GetTooltip(window->FindIcon(name)).m_Texts[0].empty() ? 0 : 1;
            for (const char* name : {"text_metal", "text_partisans", "text_espionage", "temperature_txt"})
                answered += view->GetTooltip(window->FindTextBox(name)).m_Texts[0].empty() ? 0 : 1;
            // The three lists have rows of different make, and each row is tried with all three
            // names; those it does not have are left out.
            for (const char* list : {"buildings_left", "buildings_right", "adj"})
                for (const CStandardlistboxItem* row : window->FindListBox(list)->GetOptions())
                    for (const char* name : {"building_icon", "plupp_0", "adj_icon"})
                        if (const CIcon* icon = row->GetWindow()->FindIcon(name))
                            answered += view->GetTooltip(icon).m_Texts[0].empty() ? 0 : 1;
            // Open since the window was filled, which is why its list can be read without a test
            // here.
            const CWindow* covert = window->FindWindow(CProvinceView::COVERT_OPS);
            for (const CStandardlistboxItem* row : covert->FindListBox("cov_ops_list")->GetOptions())
                answered += view->GetTooltip(row->GetWindow()->FindButton("selectbutton")).m_Texts[0].empty() ? 0 : 1;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        // The selection holds a province of the game that is about to be reset, so it is emptied
        // first.
        host.RemoveAllFromSelection();
    }
    CCurrentGameState::Get().Reset();
    // Still 0 if no two land provinces touch, and then the whole second run would have shown no
    // window.
    EXPECT_NE(front, 0) << "a province of the player borders another country's";
    EXPECT_GT(answered, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The three order dialogs opened in turn for the player's first army, fleet
// and air unit on a neighbour of their location, updated, clicked on the map
// and asked about their elements every frame (never accepted), leave the
// game's hours and its save as the game without a screen has them.
TEST_P(InGameShellWorldTest, TheOrderDialogsChangeNothingInTheGame)
{
    // Opens the dialogs as a player does before giving an order, moves their target and closes
    // them without accepting. Nothing is posted, so no unit may move because of it.
    constexpr int HOURS = 2 * 24;
    // An army and a wing of every country at its capital and a fleet in its
    // first port, made alike for both runs.
    constexpr std::uint32_t FIXED_ID_TYPE = 4712;
    m_AfterStart = [] {
        // Fixed identities: the next free one differs from run to run.
        std::uint32_t fixedId = 990000;
        // Every country gets units and not just the player, so that the computer opponents have
        // something to command and the hours are not empty.
        for (CCountry* country : CCurrentGameState::Get().GetCountries())
        {
            // A country without a capital has no place to put units and is left out. This also
            // keeps the numbering the same, as it depends on the world alone.
            if (country == nullptr || !country->GetTag().IsValid() || country->GetActingCapitalLocation() == nullptr)
                continue;
            // The first port the country owns, or null if it has none; the fleet then stands at
            // the capital without a base.
            CProvince* port = nullptr;
            for (CProvince* province : CCurrentGameState::Get().GetProvinces())
                if (port == nullptr && province != nullptr && province->GetOwner() == country->GetTag() &&
                    province->GetPort() != nullptr)
                    port = province;
            // The level decides what kind of unit is made, and the name finds the brigade, ship or
            // wing to put in it.
            for (const auto& [level, type] : {std::pair{LEVEL_DIVISION, "infantry_brigade"}, std::pair{LEVEL_NAVY, "destroyer"},
                                              std::pair{LEVEL_AIR, "interceptor"}})
            {
                const CSubUnitDefinition* definition = CSubUnitDataBase::GetInstance().FindByName(type);
                if (definition == nullptr)
                    continue;
                std::unique_ptr<CUnit> unit = CUnit::Create(level);
                // Units and their parts take numbers in turn from one count across all countries.
                // A type of unit that is missing in the world takes none, in both runs alike.
                unit->RegisterId(CID(FIXED_ID_TYPE, ++fixedId));
                unit->SetOwner(country->GetTag());
                CUnit& added = country->AddUnit(std::move(unit));
                std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(level == LEVEL_DIVISION ? TOKEN_regiment
                                                                     : level == LEVEL_NAVY   ? TOKEN_ship
                                                                                             : TOKEN_wing);
                subUnit->RegisterId(CID(FIXED_ID_TYPE, ++fixedId));
                subUnit->SetDefinition(*definition);
                subUnit->SetStrength(definition->GetStatistic(STAT_MAX_STRENGTH));
                added.AddSubUnit(std::move(subUnit));
                added.RecalculateStats(true);
                // Set after the figures were worked out, and the base after that, since the fleet
                // has to lie in the province whose base it is given.
                added.SetLocation(level == LEVEL_NAVY && port != nullptr ? port : country->GetActingCapitalLocation());
                if (level == LEVEL_NAVY && port != nullptr)
                    added.SetBase(&port->GetNavalBase());
            }
        }
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({PANEL_WIDGET_GUI_PATH, ORDER_DIALOG_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::set<int> kinds;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        int frame = 0;
        m_EachFrame = [&host, &frame, &kinds] {
            // Each kind is used for two frames, so the dialog is opened new in one and opened
            // again on the same kind in the next.
            const int kind = (frame++ / 2) % 3;
            CCountry* player = host.GetPlayerTag().GetCountry();
            CUnit* chosen = nullptr;
            // The first unit of the right sort with a place and at least one part. The null test
            // keeps later ones from taking over.
            if (player != nullptr)
                for (const std::unique_ptr<CUnit>& unit : player->GetUnits().GetUnits())
                    if (chosen == nullptr && unit->GetLocation() != nullptr && !unit->GetSubUnits().empty() &&
                        (kind == COrdersView::KIND_LAND ? unit->IsLand() : kind == COrdersView::KIND_NAVAL ? unit->IsNaval() : unit->IsAir()))
                        chosen = unit.get();
            // A world whose fleets are gone shows the naval dialog for an army.
            if (chosen == nullptr && player != nullptr)
                for (const std::unique_ptr<CUnit>& unit : player->GetUnits().GetUnits())
                    if (chosen == nullptr && unit->GetLocation() != nullptr && !unit->GetSubUnits().empty())
                        chosen = unit.get();
            if (chosen == nullptr)
                return;
            // The target is the first neighbour of the unit's place, or the place itself when
            // there is none, so there is always a province to open the dialog on.
            const std::vector<SAdjacency>& adjacencies = chosen->GetLocation()->GetTemplate()->GetAdjacencies();
            CProvince* target = adjacencies.empty() ? chosen->GetLocation()
                                                    : CCurrentGameState::Get().GetProvince(adjacencies.front().m_Neighbour);
            // The selection changes only when the dialog changes its kind. The two frames of one
            // kind therefore work on the same selected unit.
            if (host.GetOrdersView() == nullptr || host.GetOrdersView()->GetKind() != kind)
            {
                host.RemoveAllFromSelection();
                host.AddToSelection(*chosen);
            }
            // Called each frame, also while the dialog is open, which checks that opening it again
            // on the same order does no harm to the game.
            host.OpenOrdersView(kind, *chosen, *target);
            host.UpdateOrdersView();
            COrdersView* view = host.GetOrdersView();


            // The update may have closed the dialog, so it is asked for again after it and may be
            // missing.
            if (view == nullptr)
                return;
            // Records the kind of the dialog that is really open and not the one asked for.
            kinds.insert(view->GetKind());
            // The counter was raised at the start of the frame already. Every fourth frame clicks
            // on the unit's own province, and the flag differs from one click to the next.
            if (frame % 4 == 0)
                view->OnProvinceClicked(*chosen->GetLocation(), frame % 8 == 0);
            for (const char* name : {"accept", "cancel", "increase_stance_button", "circle_target_button"})
                view->GetTooltip(view->GetWindow()->FindButton(name));
            view->GetTooltip(view->GetWindow()->FindIcon("daytime_icon"));
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        // Closed before the selection is emptied, as the dialog works with the selected unit.
        host.CloseOrdersView();
        host.RemoveAllFromSelection();
    }
    EXPECT_EQ(kinds.size(), 3u) << "each kind of dialog was open: " << (kinds.count(0) ? "naval " : "") << (kinds.count(1) ? "air " : "") << (kinds.count(2) ? "land" : "");
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The production screen open for ten days, updated, shown again and asked
// about its sliders and queue rows every frame, leaves the game's hours and
// its save as the game without a screen has them.
TEST_P(InGameShellWorldTest, TheProductionScreenChangesNothingInTheGame)
{
    // Ten days, so that orders in the queue move forward and are finished while the screen shows
    // them. The sliders are asked and not moved, and no order is cancelled.
    constexpr int HOURS = 10 * 24;
    // Transports and escorts on order for the player's country, alike in
    // both runs, so that the queue has rows.
    m_AfterStart = [] {
        CCountry& player = *CCurrentGameState::Get().GetCountries().at(1);
        // Three orders with sizes 1, 2 and 3. The flag is true for the middle one alone, so both
        // sorts of convoy are in the queue.
        for (int order = 0; order < 3; ++order)
        {
            auto convoy = std::make_unique<CConvoyConstruction>(order == 1);
            convoy->SetSize(order + 1);
            // Small raw amounts and a set duration, the same for all three, so that the orders
            // cost little and run for a known time.
            convoy->SetCost(CFixedPoint::FromRaw(500));
            convoy->SetDuration(CFixedPoint::FromRaw(20000));
            convoy->SetCountry(player.GetTag());
            // Identities of their own: the run-time counter goes on from run to run.
            convoy->RegisterId(CID(4713, 900000 + order));
            // The country owns the order from now on; its identity was registered before that.
            player.AddConstruction(std::move(convoy));
        }
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({DIALOG_GUI_PATH, PRODUCTION_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::size_t rows = 0;
    std::size_t answered = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CProductionView> view;
        m_EachFrame = [&view, &host, &rows, &answered] {
            // Made when the orders of this run are in the queue already, so its first filling has
            // rows.
            if (view == nullptr)
            {
                view = std::make_unique<CProductionView>(host);
                view->Show();
            }
            view->Update();
            // Throws the filled content away and shows the screen again, so each frame builds all
            // of it from the game. This is far more often than a real screen would.
            view->Invalidate();
            view->Show();
            // Asks the slider inside each bar, the element that the pointer would be over.
            for (const auto& slider : view->GetSliders().GetSliders())
                answered += view->GetTooltip(slider->GetBar()->GetSlider()).m_Texts[0].empty() ? 0 : 1;
            const CListBox* queue = view->FindList(CProductionView::BUILD_QUEUE);
            // The greatest number seen, as finished orders leave the queue before the run ends.
            rows = std::max<std::size_t>(rows, queue->GetOptions().size());
            for (const CStandardlistboxItem* row : queue->GetOptions())
                answered += view->GetTooltip(row->GetWindow()->FindButton("cancel")).m_Texts[0].empty() ? 0 : 1;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        // The view goes while the host and the recorded interface still stand.
        view.reset();
    }
    EXPECT_GT(answered, 0u);
    EXPECT_GT(rows, 0u) << "the country built something";
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The convoy settings and the convoy details open in turn beside the
// production screen, its lists and panels refreshed and asked for tooltips
// every frame: the game's hours and save stay those of the headless run.
TEST_P(InGameShellWorldTest, TheProductionListsAndConvoyPanelsChangeNothingInTheGame)
{
    constexpr int HOURS = 3 * 24;
    // Long enough for several updates with the same panel, and short enough for many changes
    // within three days.
    constexpr int FRAMES_PER_PANEL = 12;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({DIALOG_GUI_PATH, PRODUCTION_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    int frame = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CProductionView> view;
        m_EachFrame = [&view, &host, &frame] {
            if (view == nullptr)
            {
                view = std::make_unique<CProductionView>(host);
                view->Show();
            }
            const CCountry* player = CCurrentGameState::Get().GetCountries().at(1);
            // Even turns open the convoy settings, odd ones the details of the player's first
            // convoy. A player without convoys gets the settings each time.
            if (frame % FRAMES_PER_PANEL == 0)
            {
                if (frame / FRAMES_PER_PANEL % 2 == 0 || player->GetConvoys().empty())
                    view->OnConvoySettings();
                else
                {
                    // The settings are hidden before the details open, so that the two panels are
                    // not open together; the convoy is set before the window is shown with it.
                    view->GetConvoySettings().Hide();
                    view->GetConvoyDetails().SetConvoy(player->GetConvoys().front().get());
                    view->GetConvoyDetails().Show();
                }
            }
            view->Update();
            // The rows are built by the update just above, so they are the current ones. Only
            // their windows are asked, which reads the tooltips without touching a button.
            for (const char* name : {CProductionView::TRADE_LIST, CProductionView::CONVOY_QUEUE,
                                     CProductionView::AI_NEED_QUEUE})
                for (const CStandardlistboxItem* row : view->FindList(name)->GetOptions())
                    view->GetTooltip(row->GetWindow());
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        view.reset();
    }
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// Each build panel open in turn, a type selected and refreshed every
// frame, then the build confirmation: the panels' scratch sub-units and
// rows leave the game as the headless run has it.
TEST_P(InGameShellWorldTest, TheBuildPanelsChangeNothingInTheGame)
{
    constexpr int HOURS = 10 * 24;
    // The four panels take 96 frames for a round, the number that the check on the frame count
    // below relies on.
    constexpr int FRAMES_PER_PANEL = 24;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({DIALOG_GUI_PATH, PRODUCTION_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    int frame = 0;
    std::size_t listed = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CProductionView> view;
        m_EachFrame = [&view, &host, &frame, &listed] {
            if (view == nullptr)
            {
                view = std::make_unique<CProductionView>(host);
                view->Show();
            }
            // Opens the next panel at the start of each stretch; the frames between leave it open
            // and work with its list.
            if (frame % FRAMES_PER_PANEL == 0)
                switch (frame / FRAMES_PER_PANEL % 4)
                {
                case 0: view->OpenBrigadeBuilder(); break;
                case 1: view->OpenAirBuilder(); break;
                case 2: view->OpenShipBuilder(); break;
                default: view->OnBuildConvoy(); break;
                }
            // Not every turn has such a panel: the convoy confirmation is no list of types, and
            // the question for an open panel then finds none.
            if (CUnitBuildPanel* panel = view->FindOpenPanel())
                if (const CListBox* queue = panel->FindList("queue"); queue != nullptr && !queue->GetOptions().empty())
                {
                    listed = std::max<std::size_t>(listed, queue->GetOptions().size());
                    // Another type in each frame, so that the panel builds its scratch units again
                    // and again. These must not be registered with the game or use up its
                    // identities.
                    if (auto* row = dynamic_cast<CBuildTypeEntry*>(queue->GetOptions()[frame % queue->GetOptions().size()]))
                        row->OnSelect();
                }
            view->Update();
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        view.reset();
    }
    // The panels open on an empty list as well, so this makes sure that there was something to
    // select.
    EXPECT_GT(listed, 0u) << "the panels listed types";
    // More than 96 frames have run, and the panels change every 24, so each of the four cases of
    // the switch was reached.
    EXPECT_GT(frame, 4 * FRAMES_PER_PANEL) << "every panel was open";
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The division designer open with brigades taken from its picker, its
// templates loaded in turn and every figure reckoned again each frame:
// the scratch regiments and rows leave the game as the headless run has it.
TEST_P(InGameShellWorldTest, TheDivisionDesignerChangesNothingInTheGame)
{
    constexpr int HOURS = 3 * 24;
    // The division size the world's script sets, in both runs.
    std::int32_t& size =
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(EMilitaryDefine::BRIGADES_IN_DIVISION)];
    // Kept to be put back after the second run. The defines belong to the process and not to the
    // game, so no reset would restore them.
    const std::int32_t scriptSize = size;
    // Changed before the baseline, as the rule also counts for the computer opponents. Setting it
    // only for the run with the designer would make the games differ for another reason.
    size = 5000;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({DIALOG_GUI_PATH, PRODUCTION_GUI_PATH, DIVISION_DESIGNER_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    int frame = 0;
    std::size_t most = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CProductionView> view;
        m_EachFrame = [&view, &host, &frame, &most] {
            // Opened once and left open, so that the division being designed lasts from frame to
            // frame.
            if (view == nullptr)
            {
                view = std::make_unique<CProductionView>(host);
                view->Show();
                view->OpenDivisionDesigner();
            }
            CDivisionDesigner& designer = view->GetDivisionDesigner();
            // The last frame of every 48 loads a template, going round the slots, and replaces
            // what was picked in the frames before.
            if (frame % 48 == 47)
                designer.LoadTemplate(frame / 48 % CDivisionDesigner::TEMPLATE_SLOTS);
            // Takes a brigade of another type in each frame. The picker may be closed or empty, so
            // both are tested first.
            if (CListBox* picker = designer.GetPicker().FindList(); picker != nullptr && !picker->GetOptions().empty())
                if (auto* row = dynamic_cast<CBuildTypeEntry*>(picker->GetOptions()[frame % picker->GetOptions().size()]))
                    row->OnSelect();
            // One brigade is taken out every 12 frames, so that removing is covered and there is
            // room again for what the picker adds.
            if (frame % 12 == 0 && !designer.GetBrigades().empty())
                designer.RemoveBrigade(*designer.GetBrigades().front());
            // The most brigades seen at once. A template loaded later may hold fewer, so the last
            // count would not do.
            most = std::max(most, designer.GetBrigades().size());
            designer.RecalculateStats();
            view->Update();
            for (const char* name : {"terrainbonus", "combined_arms_indicator_1", "total_sof"})
                designer.GetTooltip(designer.GetWindow()->FindIcon(name));
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        view.reset();
    }
    size = scriptSize;
    EXPECT_GE(most, 2u) << "the designer held a division";
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The goals and modifiers windows both open, refreshed and asked about
// their info icons every frame, and the go-to box shown with its list
// following typed text, leave the game's hours and its save as the game
// without a screen has them.
TEST_P(InGameShellWorldTest, TheGoalsModifiersAndGoToWindowsChangeNothingInTheGame)
{
    // Three small windows are used together, since the shell builds them together. The two with
    // lists are opened on data that the hook makes sure of.
    constexpr int HOURS = 3 * 24;
    // The player's country in a faction with conditions to list, made alike
    // for both runs.
    m_AfterStart = [] {
        CCurrentGameState& state = CCurrentGameState::Get();
        CCountry& player = *state.GetCountries().at(1);
        // Joins the faction only if the player is in none, so a world that already gives one is
        // left as it is.
        if (!player.GetFaction().IsValid())
            player.JoinFaction(&CIdeologyDataBase::GetInstance().GetFaction("allies"), false, false);
        // Conditions are loaded only when the faction has none of its own. The text names the
        // faction by its tag and holds two conditions, one with a trigger and one without.
        CVictoryConditionManager& conditions = state.GetVictoryConditions();
        const int index = conditions.FindFaction(player.GetFaction());
        if (index < 0 || conditions.GetConditions(index).empty())
            conditions.Load(*script_test::MakeTextReader(
                player.GetFaction().GetTag() + " = { HOLD_ON = { trigger = { war = no } } GROW = { } }\n"));
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, GOTO_BOX_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    COrvGui& gui = recorded.GetGui();
    std::vector<std::uint64_t> shown;
    std::size_t modifierRows = 0;
    std::size_t conditionRows = 0;
    std::size_t listed = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &gui, nullptr, false, SConnectRequest());
        // Builds the windows the hook uses below. They are made before the run, but they are
        // filled only when they are shown and updated.
        host.BuildSmallWindows();
        int frame = 0;
        m_EachFrame = [&host, &frame, &modifierRows, &conditionRows, &listed] {
            CTriggeredModifiersView& modifiers = *host.GetModifiersWindow();
            CVictoryConditionsView& goals = *host.GetGoalsWindow();
            CGotoBox& box = *host.GetGotoBox();
            // Opens all three in the first frame, when the new run's faction and conditions exist.
            // The counter is raised here, so the code below sees 1 in that frame.
            if (frame++ == 0)
            {
                modifiers.Show();
                goals.Show();
                box.Open();
            }
            modifiers.Update();
            goals.Update();
            // One string for all the questions. Only the calls matter here, so what it holds at
            // the end is not looked at.
            std::string text;
            for (const CTriggeredModifierItem* row : modifiers.GetRows())
                modifiers.GetTooltip(row->GetInfo(), text);
            for (const CVictoryConditionItem* row : goals.GetRows())
                goals.GetTooltip(row->GetInfo(), text);
            // Switches between digits and letters in each frame, so the list is rebuilt every
            // time, once by number and once by name.
            box.GetEdit()->SetText(frame % 2 == 0 ? "12" : "se");
            box.Update();
            modifierRows = std::max(modifierRows, modifiers.GetRows().size());
            conditionRows = std::max(conditionRows, goals.GetRows().size());
            // Measured after the update, as that is what follows the typed text.
            listed = std::max(listed, box.GetListedProvinces().size());
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
    }
    CCurrentGameState::Get().Reset();
    EXPECT_GT(modifierRows, 0u);
    EXPECT_GT(conditionRows, 0u);
    EXPECT_GT(listed, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// Ten days with the in-game settings screen open, its volumes previewed, its
// steps, tabs and boxes pressed and its values stored and loaded again every
// frame, leave the game's hours and its save as the game without a screen
// has them.
TEST_P(InGameShellWorldTest, TheSettingsScreenChangesNothingInTheGame)
{
    // Uses the settings hard for ten days. They belong to the program and not to the game, so the
    // test has to put them back and the game must not depend on them.
    constexpr int HOURS = 10 * 24;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    CSettings& settings = CSettings::GetInstance();
    // A copy of the whole group and one single value: the two that the steps below change and
    // store.
    const CMapRenderingOptions savedMap = settings.GetMapRenderingOptions();
    const std::int32_t savedAutosave = settings.GetAutosave();
    std::vector<std::uint64_t> shown;
    int frames = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        // Builds the settings screen together with the other small windows. The pointer fetched
        // next stays valid as long as the host exists.
        host.BuildSmallWindows();
        CIngameSettingsScreen* screen = host.GetSettingsScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->GetWindow(), nullptr);
        m_EachFrame = [screen, &frames] {
            // Raises the counter in the same breath, so the steps below see 1 in the first frame.
            if (frames++ == 0)
                screen->Show();
            screen->ShowTab(frames % 4);
            // Goes up in even frames and down in odd ones, so the value swings by one step and
            // does not run to an end.
            screen->StepAutosave(frames % 2 == 0 ? 1 : -1);
            screen->StepResolution(1);
            screen->PreviewVolumes();
            // Writes the controls into the settings and reads them back in the next line. A value
            // that did not survive the way there and back would drift with the frames.
            screen->StoreControlValues();
            screen->LoadControls();
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        // Still open after ten days, so neither storing nor the game's hours have closed it.
        EXPECT_TRUE(screen->IsOpen());
    }
    // Put back before the checks, so that a failed assertion below cannot leave the changed
    // settings to the next test.
    settings.GetMapRenderingOptions() = savedMap;
    settings.SetAutosave(savedAutosave);
    CCurrentGameState::Get().Reset();
    EXPECT_GT(frames, 0);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The supply mode's convoy routes kept by the frame's step, the fog of the
// player's map worked out every hour, with the fog switched off and on again
// on the way, and a unit of the player under a plan selected, its plans'
// marks shown and shown again, leave the game's hours and its save as the
// game without a screen has them.
TEST_P(InGameShellWorldTest, ConvoyRoutesAndTheFogChangeNothingInTheGame)
{
    // Three things of the map are worked here at once: convoy arrows of the supply mode, the
    // player's fog and the marks of a plan. All of them read routes, sight and orders that belong
    // to the game.
    constexpr int HOURS = 2 * 24;
    // A headquarters of the player's in a province made the player's, under
    // a plan with an objective and an axis into a neighbour, and a division
    // under it; made alike for both runs. The division is selected.
    CID planned;
    m_AfterStart = [&planned] {
        CCurrentGameState& state = CCurrentGameState::Get();
        // The units below take their identities from the counter, so it starts from the same
        // number in both runs.
        CUnit::SetCounter(1);
        CCountry& player = *state.GetCountries().at(1);
        CProvince* home = nullptr;
        int neighbour = 0;
        // Looks for two land provinces side by side and keeps the first pair. The null test on
        // home stands in both loops, so neither goes on once the pair is found.
        for (CProvince* province : state.GetProvinces())
            if (home == nullptr && province != nullptr && province->GetProvinceID() > 0 &&
                province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
                for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
                    if (const CProvince* next = state.GetProvince(adjacency.m_Neighbour);
                        home == nullptr && next != nullptr && next->GetTemplate() != nullptr &&
                        next->GetTemplate()->IsLand())
                    {
                        home = province;
                        neighbour = next->GetProvinceID();
                    }
        ASSERT_NE(home, nullptr);
        // The province goes to the player, so that the units stand on their own ground and the
        // axis leads out of it.
        home->ChangeOwner(player.GetTag());
        home->ChangeController(player.GetTag());
        // Makes a unit with one brigade of the type named and returns the one the country now
        // owns. An assertion cannot stand in here because the lambda returns a reference; the
        // types are checked before the first call.
        const auto make = [&](int level, const char* type) -> CUnit& {
            std::unique_ptr<CUnit> unit = CUnit::Create(level);
            unit->SetOwner(player.GetTag());
            unit->RegisterId(CUnit::TakeNewId());
            std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
            // Follows the pointer of the lookup without a test, which the two assertions below
            // make good before make is called.
            brigade->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            brigade->SetStrength(brigade->GetMaxStrength(false, false));
            brigade->RegisterId(CUnit::TakeNewId());
            unit->AddSubUnit(std::move(brigade));
            unit->RecalculateStats(true);
            unit->SetName(std::string(type) + " " + std::to_string(unit->GetId().GetId()));
            unit->SetLocation(home);
            return player.GetUnits().Add(std::move(unit));
        };
        ASSERT_NE(CSubUnitDataBase::GetInstance().FindByName("hq_brigade"), nullptr);
        ASSERT_NE(CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"), nullptr);
        CUnit& headquarters = make(LEVEL_CORPS, "hq_brigade");
        CUnit& division = make(LEVEL_DIVISION, "infantry_brigade");
        // The division stands under the headquarters, and the plan is the headquarters' own.
        // Selecting the division must therefore find the plan above it.
        division.AttachTo(headquarters);
        CUnitPlan& plan = headquarters.GetPlan();
        plan.SetActive(true);
        // One objective, the neighbour, and a path from home to it. These give the marks that are
        // counted at the end.
        plan.SetObjectives({CObjective(neighbour, 100, 0, false)});
        plan.SetPath({home->GetProvinceID(), neighbour});
        // Kept as an identity and not as a pointer: the run starts over between the two calls, and
        // the unit may be lost during the hours.
        planned = division.GetId();
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    // The fog switch is a global of the process, so it is put back after the run.
    const bool savedFog = g_bFogOfWar;
    std::vector<std::uint64_t> shown;
    int frames = 0;
    int placements = 0;
    std::size_t objectivesShown = 0;
    std::size_t axesShown = 0;
    {
        CInGameIdler shell;
        m_EachFrame = [&shell, &frames, &planned, &objectivesShown, &axesShown] {
            // Set only when it is another mode, so that the arrows are followed and not built from
            // the start in each frame.
            if (shell.GetMapMode() != MAPMODE_SUPPLY)
                shell.SetMapMode(MAPMODE_SUPPLY);
            shell.UpdateConvoyArrows();
            // Every 500 frames the fog is switched and the provinces' display brought in line. The
            // game's own sight must not follow this switch.
            if (++frames % 500 == 0)
            {
                g_bFogOfWar = !g_bFogOfWar;
                shell.RefreshProvinceDisplays();
            }
            // Looked up by identity in each frame and null when the unit no longer exists, so the
            // lines below have to allow for that.
            CUnit* unit = planned.IsNull() ? nullptr : FindObjectById(planned);
            // Selects the unit once and again only after the selection was lost.
            if (unit != nullptr && shell.GetSelectionCount() == 0 && shell.CanAddToSelection(*unit))
                shell.AddToSelection(*unit);
            shell.FollowPlanMarksSelection();
            // Shows the objectives again from time to time while they are already shown, which
            // must neither double them nor touch the plan.
            if (frames % 300 == 0)
                shell.ShowMapObjectives(unit);
            // The greatest numbers seen, because the marks go when the unit is deselected before
            // the counts are compared.
            objectivesShown = std::max(objectivesShown, shell.GetPlanMarks().GetObjectives().size());
            axesShown = std::max(axesShown, shell.GetPlanMarks().GetAxisArrows().size());
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        // Read here because the arrows belong to the shell, which ends with this block.
        placements = shell.GetConvoyArrows().GetPlacementCount();
        shell.RemoveAllFromSelection();
    }
    g_bFogOfWar = savedFog;
    EXPECT_GT(placements, 0);
    // The plan has exactly one objective. A second mark would mean that showing them again had
    // added to the old ones.
    EXPECT_EQ(objectivesShown, 1u);
    EXPECT_EQ(axesShown, 2u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The top bar's figures, a country screen shown, and the tooltips of the
// bar's elements and of the rules that read the game (the flag's modifiers, events' options with their own
// random draws, units by identity, categories, traits), asked every frame,
// leave the game's hours and its save as the game without a screen has them.
TEST_P(InGameShellWorldTest, TheTopBarAScreenAndTheTooltipsChangeNothingInTheGame)
{
    // Here the entered shell answers the tooltips itself. Events' options draw random numbers for
    // their texts, and those draws must not come from the game's own sequence.
    constexpr int HOURS = 2 * 24;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    std::vector<std::uint64_t> shown;
    {
        CInGameIdler shell;
        // Made from the state the baseline left behind. That is enough, since the elements hold
        // names and scopes only.
        std::vector<std::unique_ptr<CTooltipElement>> elements = MakeTooltipElements();
        std::size_t asked = 0;
        // The description of one screen from the shell's table, from which the view below takes
        // its window and background types.
        const SCountryScreen& production = GetCountryScreens()[CInGameIdler::PRODUCTION_SCREEN];
        // A bare view without content of its own, so that showing and updating a country screen is
        // tested apart from any particular screen.
        CBareCountryView screen(shell, production.m_WindowType, production.m_BackgroundType,
                                production.m_AutomationIndex);
        screen.RefreshSkin();
        screen.Show();
        m_EachFrame = [&shell, &screen, &elements, &asked] {
            screen.Update();
            // The bar may be missing on a shell without its window type, and then the tooltips are
            // the rest of the test.
            if (CTopBar* bar = shell.GetTopBar())
            {
                bar->Update();
                bar->UpdatePauseBackground();
            }
            for (const auto& element : elements)
                asked += shell.GetElementTooltip(element.get()).m_Texts[0].empty() ? 0 : 1;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        // Some of the elements are meant to have no text. One answer that is not empty is enough
        // to show that the questions reach the game.
        EXPECT_GT(asked, 0u);
    }
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The outliner with every section wanted, refreshed and asked about its
// toggles and rows every frame of days at war, leaves the game's hours and
// its save as the game without a screen has them.
TEST_P(InGameShellWorldTest, TheOutlinerChangesNothingInTheGame)
{
    // The outliner needs something to list, so the war of MakeContestedFront is fought in both
    // runs. Its rows come from units, battles and orders that change during the hours.
    constexpr int HOURS = 2 * 24;
    m_AfterStart = [] { MakeContestedFront(); };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({OUTLINER_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    COrvGui& gui = recorded.GetGui();
    // A reference to the program's own setting of which sections are wanted; the copy in the next
    // line is what brings it back.
    CList<int>& sections = CSettings::GetInstance().GetOutliner();
    const CList<int> savedSections = sections;
    sections.RemoveAll();
    // Asks for all ten numbers, so that no section is left out for want of a setting.
    for (int number = 1; number <= 10; ++number)
        sections.AddTail(number);
    std::vector<std::uint64_t> shown;
    std::size_t rows = 0;
    std::size_t battles = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &gui, nullptr, false, SConnectRequest());
        std::unique_ptr<COutLiner> outliner;
        m_EachFrame = [&outliner, &host, &rows, &battles] {
            if (outliner == nullptr)
                outliner = std::make_unique<COutLiner>(host);
            // Builds the rows anew in each frame. Rows of a battle or a unit that has gone must
            // not be kept, and fetching the list after this gives the current ones.
            outliner->Refresh();
            for (int number = 1; number <= 9; ++number)
                outliner->GetTooltip(outliner->GetToggle(number));
            for (const CStandardlistboxItem* row : outliner->GetList()->GetOptions())
                outliner->GetTooltip(row->GetWindow());
            rows = std::max(rows, outliner->GetList()->GetOptions().size());
            // Section 1 is the one with the battles, counted apart from the other rows so that the
            // war is known to be shown.
            battles = std::max(battles, outliner->GetSection(1).m_Rows.size());
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
    }
    sections = savedSections;
    // The state is reset while the owners are still set and these are cleared afterwards, since
    // taking the units down may still ask for them.
    CCurrentGameState::Get().Reset();
    SetUnitOwners(nullptr);
    EXPECT_GT(rows, 0u);
    EXPECT_GT(battles, 0u) << "the divisions fight";
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The panel stand-in of the strong test: it lists the rows and asks for
// nothing.
class CFrontPanelHost : public CUnitPanelHost
{
public:
    // The four functions do nothing, so a row that asks its panel for something gets no reaction.
    // The test only refreshes and reads, and needs the host because the rows are built with a
    // reference to it.
    void RequestRebuild() override {}
    void OpenUpgradeSelection(CSubUnitEntry&) override {}
    void CloseUpgradeSelection() override {}
    // No selection for an upgrade is ever open here, so no row is its owner.
    const CSubUnitEntry* GetUpgradeSelectionOwner() const override { return nullptr; }
};

// Every element of a row window by the names its rows answer.
std::vector<const CGuiObject*> FindRowElements(const CWindow& window)
{
    // The names of several kinds of rows in one list. A row answers to some of them and the rest
    // are passed over, so the list can be shared by the tests of divisions and headquarters.
    static const char* const NAMES[] = {
        "unitattrition", "unitlocation", "unitbase", "speed", "unit_weight", "unit_cw_strip", "supply_status",
        "fuel_status", "unitstatus_distance", "unitstatus_moving", "unitstatus_combinedarms", "unitstatus_nuke",
        "unitstatus_dugin", "unitstatus_delay", "attach_button", "detach_button", "disbandbutton", "newunitbutton",
        "create_corps", "create_army", "create_armygroup", "create_theatre", "edit_theatre", "load_button",
        "unload_button", "load_plane_button", "unload_plane_button", "prio_checkbox", "reinf_checkbox",
        "upgrade_checkbox", "header", "positioning", "unit", "our_power_value", "enemy_power_value", "objectives",
        "automate_checkbox", "reorg_hq_checkbox", "aggression_checkbox", "tac_aggro_bg", "tac_aggro_slider_bg",
        "stance", "orders", "cancel_order_button", "desired", "desc", "progress", "select_all_childunits", "str"};
    // Plain pointers into the window, good until the row is rebuilt; the callers use them at once
    // and ask again in the next frame.
    std::vector<const CGuiObject*> found;
    // A name gives one element at most: the search tries buttons, then icons, texts and boxes, and
    // ends with the first that is found.
    for (const char* name : NAMES)
        if (const CGuiObject* element = window.FindButton(name))
            found.push_back(element);
        else if (const CGuiObject* icon = window.FindIcon(name))
            found.push_back(icon);
        else if (const CGuiObject* text = window.FindTextBox(name))
            found.push_back(text);
        else if (const CGuiObject* box = window.FindCheckBox(name))
            found.push_back(box);
    return found;
}

// The rows of a front division's panel, refreshed and asked about every
// element every frame of days at war, leave the game's hours and its save
// as the game without a screen has them.
TEST_P(InGameShellWorldTest, TheUnitPanelRowsChangeNothingInTheGame)
{
    // Follows the rows of a division that fights in the contested province, so that its strength,
    // supplies and orders change from hour to hour while they are shown.
    constexpr int HOURS = 2 * 24;
    m_AfterStart = [] { MakeContestedFront(); };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({UNIT_PANEL_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    COrvGui& gui = recorded.GetGui();
    std::vector<std::uint64_t> shown;
    std::size_t asked = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &gui, nullptr, false, SConnectRequest());
        host.SetSession(m_Session.get());
        // Declared before the rows and so destroyed after them, as one of them keeps a reference
        // to it.
        CFrontPanelHost panel;
        std::vector<std::unique_ptr<CUnitViewBaseEntry>> rows;
        m_EachFrame = [&host, &panel, &rows, &asked] {
            // The rows are made once for one division and kept. Only the refresh brings them up to
            // date.
            if (rows.empty())
            {
                // The last of the player's divisions: one of those at the front.
                CCountry& player = *CCurrentGameState::Get().GetCountries().at(1);
                // The loop does not stop at the first match, so the last division stays chosen.
                // MakeContestedFront added the front's divisions after those the world had, which
                // puts them at the end.
                CUnit* front = nullptr;
                for (const auto& unit : player.GetUnits().GetUnits())
                    if (unit->GetLevel() == LEVEL_DIVISION && unit->GetLocation() != nullptr)
                        front = unit.get();
                if (front == nullptr)
                    return;
                rows.push_back(std::make_unique<CUnitStatusEntry>(host, *front));
                rows.push_back(std::make_unique<CSingleUnitButtons>(host, *front));
                rows.push_back(std::make_unique<CWindowForSubUnitsEntry>(host, *front, panel));
                // Shown after all three have been made, with the order of the vector deciding
                // nothing.
                for (const auto& row : rows)
                    row->ShowObject();
            }
            for (const auto& row : rows)
            {
                row->Refresh();
                // The questions about layout and size are part of what a panel does each frame,
                // and they may measure the contents against the game.
                row->NeedsLayout();
                row->GetSize();
                for (const CGuiObject* element : FindRowElements(*row->GetWindow()))
                {
                    const STooltip tooltip = row->GetTooltip(element);
                    asked += tooltip.m_Texts[0].empty() ? 0 : 1;
                }
            }
            // Index 2 is the window with the brigades, the third one pushed above; the static cast
            // relies on that order. It has a list only when its window type was found.
            if (rows.size() == 3)
                if (const CListBox* list = static_cast<CWindowForSubUnitsEntry*>(rows[2].get())->GetInnerList())
                    for (const CStandardlistboxItem* brigade : list->GetOptions())
                        rows[2]->GetTooltip(brigade->GetWindow()->FindTextBox("subunit_name"));
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        // The rows belong to the host's windows and to a division of the game, so they go before
        // the host and before the reset below.
        rows.clear();
    }
    CCurrentGameState::Get().Reset();
    SetUnitOwners(nullptr);
    EXPECT_GT(asked, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// A front headquarters' rows refreshed and asked for their tooltips every
// frame, nothing clicked: the units above and below, its plan, stances,
// orders, needs and battles leave the game as the plain view leaves it.
TEST_P(InGameShellWorldTest, AHeadquartersRowsChangeNothingInTheGame)
{
    // Takes the rows of a headquarters, which look up and down the chain of command and gather the
    // figures of everything below.
    constexpr int HOURS = 2 * 24;
    // The player's front divisions under a corps under an army.
    m_AfterStart = [] {
        MakeContestedFront();
        CCountry& player = *CCurrentGameState::Get().GetCountries().at(1);
        // The divisions are collected before anything is added, because adding headquarters
        // changes the list that is being walked through. The units themselves do not move.
        std::vector<CUnit*> divisions;
        for (const auto& unit : player.GetUnits().GetUnits())
            if (unit->GetLevel() == LEVEL_DIVISION && unit->GetLocation() != nullptr && unit->GetParent() == nullptr)
                divisions.push_back(unit.get());
        // Without divisions at the front there is nothing to command; the check on the tooltips
        // asked would then fail.
        if (divisions.empty())
            return;
        CUnit* parent = nullptr;
        // The army comes first and the corps second, each one attached to the one made before.
        // When the loop ends, parent is the corps.
        for (int level : {LEVEL_ARMY, LEVEL_CORPS})
        {
            std::unique_ptr<CUnit> made = CUnit::Create(level);
            made->SetOwner(player.GetTag());
            made->RegisterId(CUnit::TakeNewId());
            made->SetName(level == LEVEL_ARMY ? "Front Army" : "Front Corps");
            const CSubUnitDefinition* infantry = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
            // A headquarters needs a part of its own for its strength and organisation to have a
            // meaning, so it gets one infantry brigade.
            std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
            brigade->SetDefinition(*infantry);
            brigade->SetStrength(brigade->GetMaxStrength(false, false));
            brigade->RegisterId(CUnit::TakeNewId());
            made->AddSubUnit(std::move(brigade));
            made->RecalculateStats(true);
            // At the front with its divisions, so that it takes part in the same battles and the
            // rows for those have something to show.
            made->SetLocation(divisions.back()->GetLocation());
            CUnit& headquarters = player.AddUnit(std::move(made));
            if (parent != nullptr)
                headquarters.AttachTo(*parent);
            // Moves one step down the chain for the next round and, after the last, for the
            // divisions below.
            parent = &headquarters;
        }
        for (CUnit* division : divisions)
            division->AttachTo(*parent);
        // The last division is the one the hook starts from to find its headquarters, so this link
        // is the one that matters.
        ASSERT_EQ(divisions.back()->GetParent(), parent);
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({UNIT_PANEL_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    COrvGui& gui = recorded.GetGui();
    std::vector<std::uint64_t> shown;
    std::size_t asked = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &gui, nullptr, false, SConnectRequest());
        host.SetSession(m_Session.get());
        CFrontPanelHost panel;
        std::vector<std::unique_ptr<CUnitViewBaseEntry>> rows;
        m_EachFrame = [&host, &panel, &rows, &asked] {
            if (rows.empty())
            {
                // The headquarters of the last of the player's divisions, one
                // of those at the front.
                CCountry& player = *CCurrentGameState::Get().GetCountries().at(1);
                // Goes to the parent of the last division that has one, which is the corps made
                // above.
                CUnit* front = nullptr;
                for (const auto& unit : player.GetUnits().GetUnits())
                    if (unit->GetLevel() == LEVEL_DIVISION && unit->GetLocation() != nullptr &&
                        unit->GetParent() != nullptr)
                        front = unit->GetParent();
                if (front == nullptr)
                    return;
                // One row for each headquarters above, here the army alone, since the army has no
                // parent.
                for (CUnit* above = front->GetParent(); above != nullptr; above = above->GetParent())
                    rows.push_back(std::make_unique<CParentUnitEntry>(host, *above));
                rows.push_back(std::make_unique<CObjectivesEntry>(host, *front, panel));
                rows.push_back(std::make_unique<CPowerRatioEntry>(host, *front));
                rows.push_back(std::make_unique<CUnitStanceEntry>(host, *front, nullptr));
                rows.push_back(std::make_unique<CUnitAirStanceEntry>(host, *front, nullptr));
                rows.push_back(std::make_unique<CUnitNavalStanceEntry>(host, *front, nullptr));
                rows.push_back(std::make_unique<CDesiredAssetsEntry>(host, *front));
                rows.push_back(std::make_unique<CCurrentOrdersEntry>(host, *front));
                rows.push_back(std::make_unique<CWindowForChildUnitsEntry>(host, *front));
                // The battles are those at the moment the rows are made. One row is added for
                // each, and a battle that starts later gets none.
                for (CCombat* battle : unit_rows::GetUnitBattles(*front))
                    rows.push_back(std::make_unique<CCombatEntry>(host, *front, *battle));
                // All rows are shown once and from then on only refreshed, whatever becomes of the
                // units below.
                for (const auto& row : rows)
                    row->ShowObject();
            }
            for (const auto& row : rows)
            {
                row->Refresh();
                row->GetSize();
                for (const CGuiObject* element : FindRowElements(*row->GetWindow()))
                {
                    const STooltip tooltip = row->GetTooltip(element);
                    asked += tooltip.m_Texts[0].empty() ? 0 : 1;
                }
                // The row with the units below has a list inside it, whose rows are asked through
                // the outer row, as the panel does when the pointer rests on them.
                if (const auto* children = dynamic_cast<const CWindowForChildUnitsEntry*>(row.get()))
                    if (const CListBox* list = children->GetInnerList())
                        for (const CStandardlistboxItem* child : list->GetOptions())
                            row->GetTooltip(child->GetWindow()->FindIcon("counter_type"));
            }
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        rows.clear();
    }
    CCurrentGameState::Get().Reset();
    SetUnitOwners(nullptr);
    EXPECT_GT(asked, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// Days at war with two front divisions selected: their unit panels, the
// single-unit panel of the one left selected and an open leader choice,
// refreshed and asked about every element every frame.
TEST_P(InGameShellWorldTest, TheSelectedUnitsPanelsChangeNothingInTheGame)
{
    // The first day runs with two selected divisions and a panel for each, the second with one and
    // the single-unit panel. That covers the change between the two as well.
    constexpr int HOURS = 2 * 24;
    m_AfterStart = [] { MakeContestedFront(); };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({UNIT_PANEL_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    COrvGui& gui = recorded.GetGui();
    std::vector<std::uint64_t> shown;
    std::size_t asked = 0;
    // The hour at which the panels were made, from which the day with two panels is counted.
    std::int32_t startHour = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &gui, nullptr, false, SConnectRequest());
        host.SetSession(m_Session.get());
        std::unique_ptr<CSelectedUnitPanels> panels;
        // Static, so that the lambda below can use the list without capturing it.
        static const char* const NAMES[] = {
            "unitname", "counter_type", "counter_size", "unit_activity", "exp_force", "unitstrength", "unitleader",
            "leader_photo", "leader_types", "leader_button", "org_bar", "str_bar", "remove_unit_from_selection_button",
            "only_unit_from_selection_button", "gaintrait_info", "selected_photo", "trait_icon", "filter_traits",
            "photo", "leader_name", "unitattrition", "speed", "header"};
        // Asks one window for all the names through the function given, since unit panels, leader
        // panels and the single panel each answer for their own elements. A null window is left
        // out.
        const auto askAll = [&asked](const CWindow* window, const std::function<STooltip(const CGuiObject*)>& ask) {
            if (window == nullptr)
                return;
            for (const char* name : NAMES)
                for (const CGuiObject* element :
                     {static_cast<const CGuiObject*>(window->FindElement(name)), static_cast<const CGuiObject*>(window->FindIcon(name))})
                    if (element != nullptr)
                        asked += ask(element).m_Texts[0].empty() ? 0 : 1;
        };
        m_EachFrame = [&] {
            if (panels == nullptr)
            {
                CCountry& player = *CCurrentGameState::Get().GetCountries().at(1);
                std::vector<CUnit*> divisions;
                for (const auto& unit : player.GetUnits().GetUnits())
                    if (unit->GetLevel() == LEVEL_DIVISION && unit->GetLocation() != nullptr)
                        divisions.push_back(unit.get());
                if (divisions.size() < 2)
                    return;
                // A selected division may fall: the host lets it go then.
                CSelectable::SetSelectionHolder(&host);
                panels = std::make_unique<CSelectedUnitPanels>(host);
                startHour = CCurrentGameState::Get().GetDate().GetHours();
                // The last division stands at the front, and the first may stand elsewhere, so the
                // two panels show different situations.
                host.AddToSelection(*divisions.back());
                host.AddToSelection(*divisions.front());
            }
            // A day with two panels, then one with the single-unit panel.
            if (CCurrentGameState::Get().GetDate().GetHours() >= startHour + 24 && host.GetSelectionCount() == 2)
                host.RemoveFromSelection(*host.GetSelectedObject());
            panels->Update();
            for (const auto& view : panels->GetViews())
            {
                // Opens the choice of a leader wherever it is closed, so that it is shown in
                // nearly all frames. No leader is chosen.
                if (view->GetLeaderPanel() == nullptr)
                    view->OnLeaderButton();
                askAll(view->GetWindow(), [&view](const CGuiObject* element) { return view->GetTooltip(element); });
                if (const CLeaderAssignmentPanel* leaders = view->GetLeaderPanel())
                {
                    askAll(leaders->GetWindow(),
                           [leaders](const CGuiObject* element) { return leaders->GetTooltip(element); });
                    for (const CStandardlistboxItem* row : leaders->GetLeaderList()->GetOptions())
                        askAll(row->GetWindow(),
                               [leaders](const CGuiObject* element) { return leaders->GetTooltip(element); });
                }
            }
            const CSingleUnitPanel& single = panels->GetSingleUnitPanel();
            // Shown only when a single unit is left selected, so its list is asked on the second
            // day.
            if (single.IsShown())
                for (const CStandardlistboxItem* row : single.GetList()->GetOptions())
                    askAll(row->GetWindow(), [&single](const CGuiObject* element) { return single.GetTooltip(element); });
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        // The panels go first, then the selection is emptied, and last the host gives up hearing
        // of destroyed objects, all before the host itself ends.
        panels.reset();
        host.RemoveAllFromSelection();
        CSelectable::ClearSelectionHolder(&host);
    }
    CCurrentGameState::Get().Reset();
    SetUnitOwners(nullptr);
    EXPECT_GT(asked, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// Days at war with two of the player's front divisions selected on a shell
// with the game screen: the rows, the multi-unit panel's upkeep and layout,
// its finders and tooltips every frame leave the game's hours and its save
// as the game without a screen has them.
TEST_P(InGameShellWorldTest, TheMultiUnitPanelChangesNothingInTheGame)
{
    // Uses a host with the game screen built, so that the panel for several units, its layout and
    // its buttons work as in the program.
    constexpr int HOURS = 2 * 24;
    // Two more divisions of the player's, away from the battle: the shell
    // that shows them is not the one a destroyed unit tells.
    m_AfterStart = [] {
        MakeContestedFront();
        CCurrentGameState& state = CCurrentGameState::Get();
        CCountry& player = *state.GetCountries().at(1);
        // A division at the front serves as the pattern for the brigade of the two new ones.
        CUnit* model = nullptr;
        for (const auto& unit : player.GetUnits().GetUnits())
            if (unit->GetLevel() == LEVEL_DIVISION && unit->GetLocation() != nullptr)
                model = unit.get();
        ASSERT_NE(model, nullptr);
        // The first land province that is not the battle's and not in the enemy's hands, so the
        // two divisions shown are not drawn into the war.
        CProvince* quiet = nullptr;
        for (CProvince* province : state.GetProvinces())
            if (quiet == nullptr && province != nullptr && province != model->GetLocation() &&
                province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
                province->GetTemplate()->IsLand() &&
                province->GetController() != state.GetCountries().at(2)->GetTag())
                quiet = province;
        ASSERT_NE(quiet, nullptr);
        for (int i = 0; i < 2; ++i)
        {
            std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_DIVISION);
            made->SetOwner(player.GetTag());
            made->RegisterId(CUnit::TakeNewId());
            // The names "Quiet 0" and "Quiet 1" are how the hook finds the two again, as it has no
            // pointers from the run.
            made->SetName("Quiet " + std::to_string(i));
            std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
            brigade->SetDefinition(model->GetSubUnits().front()->GetType());
            brigade->SetStrength(brigade->GetMaxStrength(false, false));
            brigade->RegisterId(CUnit::TakeNewId());
            made->AddSubUnit(std::move(brigade));
            made->RecalculateStats(true);
            made->SetLocation(quiet);
            player.AddUnit(std::move(made));
        }
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, UNIT_PANEL_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    int panelFrames = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        host.SetSession(m_Session.get());
        // Builds the screen on which the multi-unit panel lies; GetScreen further down relies on
        // it.
        host.BuildGameScreen();
        m_EachFrame = [&host, &panelFrames] {
            // Selects both in the first frame and again if one was lost from the selection.
            if (host.GetSelectionCount() < 2)
            {
                CCountry& player = *CCurrentGameState::Get().GetCountries().at(1);
                for (const auto& unit : player.GetUnits().GetUnits())
                    if (unit->GetName().rfind("Quiet ", 0) == 0 && host.CanAddToSelection(*unit))
                        host.AddToSelection(*unit);
            }
            // The panel's upkeep comes first, then the panels of the single units and the layout
            // of all, so that each frame ends in a settled state.
            host.UpdateMultiUnitPanel();
            if (CSelectedUnitPanels* panels = host.GetSelectedUnitPanels())
                panels->Update();
            host.UpdatePanels();
            // The finders are called for what they read: they search the game for a fleet or an
            // aircraft that could carry the selection and must not assign it.
            host.FindFleetForSelection();
            host.FindAirTransportForSelection();
            host.CountUpgradableRegiments(nullptr);
            const CWindow* panel = host.GetScreen()->GetMultiUnitPanel();
            for (const char* name : {"load_multiunit", "unmount_multiunit", "upgrade_all", "reorganizebutton"})
                host.GetElementTooltip(panel->FindButton(name));
            // Counts the frames in which the panel was visible and two units had views, the
            // situation this test is about.
            if (panel->IsVisible() && host.GetSelectedUnitPanels() != nullptr &&
                host.GetSelectedUnitPanels()->GetViews().size() == 2)
                ++panelFrames;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        host.ClearSelection();
    }
    CCurrentGameState::Get().Reset();
    SetUnitOwners(nullptr);
    EXPECT_GT(panelFrames, 0);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// Days with the battle plan window open on the player's plan, its tools
// chosen one after the other, its map routine and its sending run and its
// elements asked every frame, leave the game's hours and its save as the
// game without a screen has them.
TEST_P(InGameShellWorldTest, TheBattlePlanWindowOpenOnAPlanChangesNothingInTheGame)
{
    // Keeps the window open on a plan that lies in the game from the start. The tools are chosen
    // but nothing is drawn, so the plan must stay as it is.
    constexpr int HOURS = 2 * 24;
    m_AfterStart = [] {
        CCurrentGameState& state = CCurrentGameState::Get();
        CBattlePlan plan;
        plan.SetTitle("Held line");
        plan.SetCountry(state.GetCountries().at(1)->GetTag());
        SBattlePlanArrowData arrow;
        arrow.m_Points = {{0.0f, 0.0f}, {6.5f, 2.25f}, {12.0f, 3.0f}};
        arrow.m_Type = "battle_plan_arrow";
        arrow.m_TranslationX = 40.0f;
        arrow.m_TranslationY = 60.0f;
        plan.GetRecords().m_Arrows.push_back(arrow);
        // Put into the store directly in slot 0, so no command runs and both runs hold the plan
        // from the first frame.
        state.GetBattlePlans().Put(plan, 0);
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({BATTLE_PLAN_WINDOW_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    int edited = 0;
    {
        CInGameIdler shell;
        // The graphics are given as well here, since the manager draws plans and needs them for
        // its shapes.
        CInGameIdler host(&recorded.GetGraphics(), &recorded.GetGui(), nullptr, false, SConnectRequest());
        host.SetSession(m_Session.get());
        std::unique_ptr<CBattlePlanManager> manager;
        CMapCamera camera(1024, 768);
        // A mouse and a keyboard that report nothing, so the map routine runs its whole course
        // without a press.
        CNullMouse mouse;
        CNullKeyboard keyboard;
        int frame = 0;
        m_EachFrame = [&] {
            if (manager == nullptr)
            {
                manager = std::make_unique<CBattlePlanManager>(host);
                manager->Show();
            }
            manager->Update();
            // The same frame time as the game's clock. Sending looks for changed plans, and there
            // should be none to post.
            manager->SendChangedPlans(frame * 0.016);
            // One blank event, so that the routine has something to look at and leave alone.
            std::vector<SInputEvent> events(1);
            manager->HandleMapInput(&camera, &mouse, &keyboard, events);
            // The last button is left out of the round by the - 1 in the next line, and each of
            // the others stays chosen for ten frames.
            const std::vector<CButton*>& tools = manager->GetToolButtons();
            if (CButton* tool = tools.at(static_cast<std::size_t>(frame / 10 % (tools.size() - 1))))
            {
                manager->OnToolSelected(tool);
                manager->GetTooltip(tool);
            }
            // The player's own plan was selected and could be changed, so the window was not just
            // looking on.
            if (manager->IsEditable(manager->GetSelectedPlan()))
                ++edited;
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
        // Before the store is emptied, as the manager may still hold plans from it.
        manager.reset();
        CCurrentGameState::Get().GetBattlePlans().Clear();
    }
    SetBattlePlanLayerColors({});
    CCurrentGameState::Get().Reset();
    EXPECT_GT(edited, 0);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// The mouse and keys the editor reads, set by the tests.
class CHeldMouse : public CNullMouse
{
public:
    // Gives a steady state that lasts until the test changes it, as a real button does over
    // several frames. The press and release events are sent apart from it.
    bool IsLeftDown() const override { return m_Left; }
    // A running total and not the turn of this frame. The editor has to compare it with the last
    // one, so tests add to it.
    int GetWheelTotal() const override { return m_Wheel; }
    SMousePoint GetPosition() const override { return m_At; }

    bool m_Left = false;
    int m_Wheel = 0;
    // The middle of a screen of 1024 by 768, the size the tests give the camera.
    SMousePoint m_At{512, 384};
};

class CHeldKeys : public CNullKeyboard
{
public:
    // Only Shift and Control can be held; any other key is reported as up whatever the flags are.
    bool IsDown(int key) const override { return (key == VK_SHIFT && m_Shift) || (key == VK_CONTROL && m_Control); }

    bool m_Shift = false;
    bool m_Control = false;
};

// Carries no position. The editor takes the place from the mouse object, so tests set that first.
// The last argument makes an event that a window has already taken.
SInputEvent MouseEvent(int button, int action, bool handled = false)
{
    SInputEvent event;
    event.m_Button = button;
    event.m_Action = action;
    event.m_Handled = handled;
    return event;
}

// A manager of a game started on the world, on the recorded interface, for
// the player's country 2 of a local session.
class BattlePlanManagerWorldTest : public InGameShellWorldTest
{
protected:
    // Builds a running manager without RunHours: the tests here step the session and the manager
    // by hand and play no hours.
    void SetUp() override
    {
        InGameShellWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // After the world was read and before anything asks for countries, as the player and the
        // plans belong to the game that this starts.
        StartGameState();
        CCurrentGameState& state = CCurrentGameState::Get();
        // Country 1 may be the rebels', which hold no plans.
        state.SetLocalTag(state.GetCountries().at(2)->GetTag());
        // The player of this machine, whose commands the country takes.
        CHumanPlayer local("Local", m_Session->GetMachineId(), false);
        // The player is given the local country before being added, since the state keeps the
        // player it is handed.
        local.SetCountry(state.GetLocalTag());
        state.AddHumanPlayer(local);
        // The list type is written out because make_unique passes its arguments on and cannot work
        // out a type for bare braces.
        m_Recorded = std::make_unique<CRecordedInterface>(
            std::initializer_list<const char*>{DIALOG_GUI_PATH, BATTLE_PLAN_WINDOW_GUI_PATH});
        ASSERT_TRUE(m_Recorded->IsRead());
        m_Host = std::make_unique<CInGameIdler>(&m_Recorded->GetGraphics(), &m_Recorded->GetGui(), nullptr, false,
                                                SConnectRequest());
        m_Host->SetSession(m_Session.get());
        // Installed, so that code which asks for the current view finds this host with its GUI and
        // session.
        COrvIdler::SetCurrent(m_Host.get());
        m_Manager = std::make_unique<CBattlePlanManager>(*m_Host);
        // Without a window every test below would fail in its own way, so it stops here.
        ASSERT_NE(m_Manager->GetWindow(), nullptr);
        m_Manager->Show();
    }
    // Manager, host and interface go in this order, as each was made with the one after it. The
    // store, the layer's colours and the state are shared with later tests and are put back before
    // the base class ends.
    void TearDown() override
    {
        m_Manager.reset();
        m_Host.reset();
        m_Recorded.reset();
        CCurrentGameState::Get().GetBattlePlans().Clear();
        SetBattlePlanLayerColors({});
        CCurrentGameState::Get().Reset();
        InGameShellWorldTest::TearDown();
    }

    // A shorthand for the manager, valid between SetUp and TearDown.
    CBattlePlanManager& Manager() { return *m_Manager; }
    // Asked from the state each time, so it follows a test that changes the local country.
    CCountryTag Player() const { return CCurrentGameState::Get().GetLocalTag(); }

    // A new own plan, selected, its title prompt answered.
    CBattlePlan& NewPlan()
    {
        // Goes through the same steps as a player: the new plan opens a prompt for its title, and
        // confirming it with the offered name completes the plan. The reference is to the
        // manager's copy and ends when that plan goes.
        Manager().OnNewPlan();
        Manager().OnSaveConfirm();
        return *Manager().GetSelectedPlan();
    }

    // The commands posted run.
    void RunCommands()
    {
        // Commands first, then the manager, so that the window takes up what the commands changed
        // in the store.
        m_Session->Update();
        Manager().Update();
    }

    // The working shapes of the selected plan. A plan must be selected and have its drawing, or
    // this follows a null pointer; tests call it after NewPlan.
    CBattlePlanDrawing& Drawing() { return *dynamic_cast<CBattlePlanDrawing*>(Manager().GetSelectedPlan()->GetShapes()); }

    // Takes the button by the number of the tool, so the constants and the order of the buttons
    // have to agree. A number outside the list throws and fails the test.
    void ChooseTool(int tool) { Manager().OnToolSelected(Manager().GetToolButtons().at(static_cast<std::size_t>(tool))); }

    // The events are taken by value, so a test can pass a list in place; the changed list is kept
    // for checks of what was taken.
    void Frame(std::vector<SInputEvent> events = {})
    {
        Manager().HandleMapInput(&m_Camera, &m_Mouse, &m_Keys, events);
        // Copied after the routine ran, with the handled flags as it left them.
        m_LastEvents = events;
    }

    // A press held for a frame at the point, then its release a frame later.
    void Press(int x, int y)
    {
        // The position is set before the button, because the routine reads both in the same frame.
        // The release is sent with the button already up and at the same point.
        m_Mouse.m_At = {x, y};
        m_Mouse.m_Left = true;
        Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_PRESSED)});
        m_Mouse.m_Left = false;
        Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_RELEASED)});
    }

    void Drag(int fromX, int toX, int y)
    {
        // Presses at the start, then moves in steps of 20 to the end with one frame each, and
        // releases there. From 300 to 720 that makes 22 moving frames; equal ends make one, which
        // is a press held still.
        m_Mouse.m_At = {fromX, y};
        m_Mouse.m_Left = true;
        Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_PRESSED)});
        // The end is reached exactly only if the distance is a multiple of 20. Otherwise the last
        // step falls short of it.
        for (int x = fromX; x <= toX; x += 20)
        {
            m_Mouse.m_At = {x, y};
            Frame();
        }
        m_Mouse.m_Left = false;
        Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_RELEASED)});
    }

    std::unique_ptr<CRecordedInterface> m_Recorded;
    std::unique_ptr<CInGameIdler> m_Host;
    std::unique_ptr<CBattlePlanManager> m_Manager;
    // Keeps its place during a test, so the same screen point means the same map point throughout.
    CMapCamera m_Camera{1024, 768};
    CHeldMouse m_Mouse;
    CHeldKeys m_Keys;
    // Only the last frame's events. A check has to follow the frame it is about.
    std::vector<SInputEvent> m_LastEvents;
};

// The tabs and the prompts: which tab each flow ends on and whether save
// mode stays.
TEST_P(BattlePlanManagerWorldTest, TheFlowsEndOnTheirTabs)
{
    // One plan serves all flows. Saving and renaming need a selected plan, and none of the flows
    // confirms anything, so it is the same at the end.
    NewPlan();
    struct SFlow
    {
        const char* m_Name;
        std::function<void(CBattlePlanManager&)> m_Run;
        int m_Tab;
        bool m_SaveMode;
    };
    // The two prompts share their cancel button, and where it leads depends on what opened the
    // prompt: a save goes back to the saved tab, a rename to the first one.
    const std::vector<SFlow> flows = {
        {"the historical tab ends save mode",
         [](CBattlePlanManager& m) {
             m.OnSavePlan();
             m.OnTabHistorical();
         },
         CBattlePlanManager::TAB_HISTORICAL, false},
        {"the saved tab keeps it",
         [](CBattlePlanManager& m) {
             m.OnSavePlan();
             m.OnTabSaved();
         },
         CBattlePlanManager::TAB_SAVED, true},
        {"a cancelled save returns to the saved tab",
         [](CBattlePlanManager& m) {
             m.OnSavePlan();
             m.OnSaveCancel();
         },
         CBattlePlanManager::TAB_SAVED, false},
        {"a cancelled rename returns to the first",
         [](CBattlePlanManager& m) {
             m.OnTabSaved();
             m.OnTabCurrent();
             m.OnRenamePlan();
             m.OnSaveCancel();
         },
         CBattlePlanManager::TAB_CURRENT, false},
        {"showing starts on the first",
         [](CBattlePlanManager& m) {
             m.OnSavePlan();
             m.Hide();
             m.Show();
         },
         CBattlePlanManager::TAB_CURRENT, false},
    };
    // Each flow starts from the first tab and is cancelled at its end, so that a prompt or a save
    // mode left open does not reach the next one.
    for (const SFlow& flow : flows)
    {
        Manager().OnTabCurrent();
        flow.m_Run(Manager());
        EXPECT_EQ(Manager().GetCurrentTab(), flow.m_Tab) << flow.m_Name;
        // The tab and the mode are separate: the saved tab is right both in save mode and after it
        // was cancelled.
        EXPECT_EQ(Manager().IsSaveMode(), flow.m_SaveMode) << flow.m_Name;
        Manager().OnSaveCancel();
    }
}

// A change of the player's country rebuilds the lists for its folders and
// shows the first tab.
TEST_P(BattlePlanManagerWorldTest, AnotherCountryOfThePlayerShowsItsOwnLists)
{
    // Gives the first country a plan, so that the list is known to hold something before the
    // change.
    NewPlan();
    Manager().OnTabHistorical();
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountryTag other = state.GetCountries().at(3)->GetTag();
    state.SetLocalTag(other);
    // The manager notices the other country at its update and not when the tag is set.
    Manager().Update();
    EXPECT_EQ(Manager().GetCurrentTab(), CBattlePlanManager::TAB_CURRENT);
    EXPECT_EQ(Manager().GetLocalCountry(), other);
    EXPECT_TRUE(Manager().GetCurrentPlans().empty()) << "the plans of the other country are not its own";
    // The folder carries the country's tag, so a plan saved now would go to the new country's
    // files.
    EXPECT_NE(Manager().GetSavedPlansFolder().find(other.ToString()), std::string::npos);
    // The tag is looked for between slashes, as a folder of the path, so a file name that merely
    // contains it does not count. Without any historical plans the loop checks nothing.
    for (const auto& plan : Manager().GetHistoricalPlans())
        EXPECT_NE(plan->GetFileName().find("/" + other.ToString() + "/"), std::string::npos) << plan->GetFileName();
}

// Own plans first, then the shared plans of allies in country order; an
// unshared plan, or one of a country not allied, is not listed. A row of
// another country's plan shows a visibility toggle and no share toggle, its
// background unchecked, and hiding it changes nothing in the plan.
TEST_P(BattlePlanManagerWorldTest, TheCurrentListHoldsOwnPlansThenTheAlliesSharedOnes)
{
    // Sorts the other countries into allies and strangers as the game sees them and builds the
    // expected list from that, so the test does not depend on who is allied in the world.
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountry& player = *Player().GetCountry();
    std::vector<CCountryTag> allies;
    std::vector<CCountryTag> strangers;
    // Number 0 and number 1 are left out, the second because it may be the rebels, who hold no
    // plans.
    for (const CCountry* country : state.GetCountries())
        if (country != nullptr && country != &player && country->GetTag().GetIndex() > 1)
            (player.CalculateIsAllied(country->GetTag()) ? allies : strangers).push_back(country->GetTag());
    // The rule about strangers, and the row checked at the end, need one country at least that is
    // no ally.
    ASSERT_FALSE(strangers.empty());
    // Writes straight into the store, past the commands, so that slots and sharing can be chosen
    // freely.
    const auto put = [&state](const CCountryTag& country, const std::string& title, bool shared, int slot) {
        CBattlePlan plan;
        plan.SetTitle(title);
        plan.SetCountry(country);
        plan.SetShared(shared);
        state.GetBattlePlans().Put(plan, slot);
    };
    // Both a shared and an unshared plan of a stranger, neither of which may appear in the list.
    put(strangers.front(), "stranger's shared", true, 0);
    put(strangers.front(), "stranger's unshared", false, 1);
    // The own plan is expected first, although it is put into the store last and into slot 2. The
    // order of the list does not follow the order of arrival.
    std::vector<std::string> expected = {"own"};
    for (const CCountryTag& ally : allies)
    {
        put(ally, ally.ToString() + " unshared", false, 0);
        put(ally, ally.ToString() + " shared", true, 1);
        // Only the ally's shared plan is expected. The unshared one in the slot before it is there
        // to be left out.
        expected.push_back(ally.ToString() + " shared");
    }
    put(Player(), "own", false, 2);
    Manager().Update();
    std::vector<std::string> titles;
    for (const CBattlePlan* plan : Manager().GetCurrentPlans())
        titles.push_back(plan->GetTitle());
    EXPECT_EQ(titles, expected);
    ASSERT_FALSE(Manager().GetCurrentPlans().empty());
    // The place in the list is 0 and the slot is 2. Commands name a plan by its slot, so the
    // manager must not mix up the two.
    EXPECT_EQ(Manager().GetOwnSlot(Manager().GetCurrentPlans().front()), 2) << "the own plan keeps its slot";

    // The row is built by hand, as the manager lists no stranger's plan. A row only needs a plan
    // and the manager.
    CBattlePlan& other = *state.GetBattlePlans().GetPlan(strangers.front().GetIndex(), 0);
    CBattlePlanEntry row(*m_Host, other, Manager());
    ASSERT_NE(row.GetWindow(), nullptr);
    row.Refresh();
    EXPECT_TRUE(row.GetWindow()->FindButton("visibility")->IsVisible());
    EXPECT_FALSE(row.GetWindow()->FindButton("share_with_allies")->IsVisible());
    EXPECT_FALSE(row.GetWindow()->FindCheckBox("background_button")->IsChecked());
    // The mark is cleared first, so that a change made by the toggle below would be seen.
    other.SetChanged(false);
    row.OnVisibility();
    EXPECT_FALSE(Manager().IsPlanShown(other));
    EXPECT_FALSE(other.IsChanged()) << "visibility is this machine's own view";
    // The plan was shared when it was stored and must still be after the call, as only its own
    // country may take that back.
    row.OnShare();
    EXPECT_TRUE(other.IsShared()) << "another country's plan is not unshared from here";
}

// The file name a row shows, and the shared-with lines of a country without allies.
TEST_P(BattlePlanManagerWorldTest, RowsShowTheBareFileNameAndTheAllies)
{
    // The folder goes, and everything from the first dot of the rest: "a/b/c.d.pln" becomes "c"
    // and not "c.d". A name without dot or folder stays whole.
    const std::pair<const char*, const char*> names[] = {
        {"a/b/c.d.pln", "c"}, {"c.pln", "c"}, {"plain", "plain"}, {"battle plans/ENG/x", "x"}};
    for (const auto& [path, shown] : names)
        EXPECT_EQ(CBattlePlanEntry::BareFileName(path), shown) << path;
    // Looks for any country without allies and checks that one. If the world had none, the end of
    // the test reports it instead of passing without a check.
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && country->GetTag().GetIndex() > 0 && country->GetAllies().empty())
        {
            CBattlePlan plan;
            plan.SetCountry(country->GetTag());
            plan.SetShared(true);
            const std::string text = CBattlePlanEntry::SharedWithText(plan);
            // The expected last line: a dash and the localised word for none, between the marks
            // that switch the text colour on and off.
            const std::string none = "\n- \xA7Y" + GetLocalisedText("NONE") + "\xA7!";
            ASSERT_GE(text.size(), none.size());
            // The text is taken apart into its end and what comes before it, so an extra line
            // between the heading and the word would be found.
            EXPECT_EQ(text.substr(text.size() - none.size()), none);
            EXPECT_EQ(text.substr(0, text.size() - none.size()), GetLocalisedText("BP_SHARED_WITH"));
            return;
        }
    ADD_FAILURE() << "no country without allies";
}

// The typed name as the file's name: the extension test heeds case and
// looks after the last dot; names that are no plain file name are refused.
TEST(BattlePlanFileNames, TheTypedNameGivesThePlanFilesName)
{
    // Pairs of what is typed and what comes out, with an empty result for a refusal. "x.PLN" gets
    // a second ending, because its own does not count in capitals.
    const std::pair<std::string, std::string> cases[] = {
        {"x.PLN", "x.PLN.pln"},
        {"x.pln", "x.pln"},
        {"x.txt", "x.txt.pln"},
        {"north", "north.pln"},
        {std::string(100, 'a'), std::string(100, 'a') + ".pln"},
        {".pln", ""},
        {".x", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {"caf\xE9", ""},
        {"a\x01b", ""},
        {std::string(101, 'a'), ""},
        {"", ""},
    };
    // The function is static and works on the text alone, so this test needs neither a world nor a
    // window.
    for (const auto& [typed, name] : cases)
        EXPECT_EQ(CBattlePlanManager::MakePlanFileName(typed), name) << typed;
    EXPECT_TRUE(CBattlePlanManager::IsAcceptedText("Attack at dawn", 100));
    // The rule for titles is looser than that for file names: spaces are fine, while quotation
    // marks, line ends and control characters are refused.
    for (const char* refused : {"say \"now\"", "two\nlines", "back\r", "bell\x07"})
        EXPECT_FALSE(CBattlePlanManager::IsAcceptedText(refused, 100)) << refused;
    // A hundred characters are the limit given here, so 101 are one too many. The file names above
    // have the same bound, without the ending.
    EXPECT_FALSE(CBattlePlanManager::IsAcceptedText(std::string(101, 'a'), 100));
}

// A name that cannot be a plain file name shows the info dialog and writes
// nothing; a file of the name asks first, and declining keeps the prompt and
// the file.
TEST_P(BattlePlanManagerWorldTest, SavingRefusesBadNamesAndAsksBeforeOverwriting)
{
    // A reference to the selected plan, used again further down to change its title between two
    // saves.
    CBattlePlan& plan = NewPlan();
    Manager().OnSavePlan();
    ASSERT_TRUE(Manager().IsSaveMode());
    // A slash would lead into another folder, so the name is refused before a file is touched.
    Manager().GetNameBox()->SetText("a/b");
    Manager().OnSaveConfirm();
    EXPECT_TRUE(Manager().IsSaveMode()) << "the prompt stays open";
    // The shell keeps the open dialogs in this list, and the info dialog is the only one so far.
    ASSERT_EQ(m_Host->GetUpdateables().size(), 1u);
    EXPECT_NE(dynamic_cast<COrvDialog*>(m_Host->GetUpdateables().front().m_Updateable), nullptr);
    EXPECT_TRUE(Manager().GetSavedPlans().empty());

    // The path as the manager is expected to build it, with the ending added to the typed name.
    const std::string path = Manager().GetSavedPlansFolder() + "/kept.pln";
    Manager().GetNameBox()->SetText("kept");
    Manager().OnSaveConfirm();
    // This time the name is good and new: the save goes through without a question and ends on the
    // saved tab.
    EXPECT_FALSE(Manager().IsSaveMode());
    EXPECT_EQ(Manager().GetCurrentTab(), CBattlePlanManager::TAB_SAVED);
    ASSERT_EQ(Manager().GetSavedPlans().size(), 1u);
    EXPECT_EQ(Manager().GetSavedPlans().front()->GetFileName(), path);
    // The length stands for the content of the file. It is compared after the declined question.
    const std::int64_t length = CVirtualFileSystem::GetFileLength(path);
    EXPECT_GT(length, 0);

    Manager().OnTabCurrent();
    // Longer than the first title, so writing the plan over the file would change its length.
    plan.SetTitle("A much longer title than before");
    Manager().OnSavePlan();
    Manager().GetNameBox()->SetText("kept");
    Manager().OnSaveConfirm();
    CConfirmSavePlan* question = nullptr;
    // The info dialog from before may still be in the list, so the question is searched for by its
    // type.
    for (const auto& node : m_Host->GetUpdateables())
        if (auto* asked = dynamic_cast<CConfirmSavePlan*>(node.m_Updateable))
            question = asked;
    ASSERT_NE(question, nullptr) << "an existing file asks first";
    question->Decline();
    // Declining leads back to the prompt with the name still in it, so the player can change it
    // and go on.
    EXPECT_TRUE(Manager().IsSaveMode());
    EXPECT_EQ(Manager().GetNameBox()->GetText(), "kept");
    EXPECT_EQ(CVirtualFileSystem::GetFileLength(path), length) << "the file is unchanged";
    Manager().OnSaveCancel();
    // The folder outlives the test, and a file left there would turn up in the lists of the next
    // one.
    CVirtualFileSystem::DeleteFile(path);
}

// An imported file becomes the player's plan whatever country it names, the
// tab stays, and the plan reaches the game's plans with the next sending.
TEST_P(BattlePlanManagerWorldTest, AnImportedPlanBecomesThePlayersAndIsSent)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountryTag other = state.GetCountries().at(3)->GetTag();
    // Belongs to country 3 in the file, so the import has a country to replace.
    CBattlePlan foreign;
    foreign.SetTitle("Foreign plan");
    foreign.SetCountry(other);
    const std::string path = Manager().GetSavedPlansFolder() + "/foreign.pln";
    ASSERT_TRUE(foreign.WriteFile(path));
    // The file was written behind the manager's back, so the manager has to read its folders again
    // to know of it.
    ASSERT_TRUE(Manager().Reload());
    Manager().OnTabSaved();
    CBattlePlan* file = nullptr;
    // Found by its path, as the folder may hold other files besides.
    for (const auto& plan : Manager().GetSavedPlans())
        if (plan->GetFileName() == path)
            file = plan.get();
    ASSERT_NE(file, nullptr);
    // Selecting the row and loading are two steps, as in the window; the load works on the
    // selected file.
    Manager().OnRowSelected(file);
    Manager().OnLoadPlan();
    // Loading leaves the player where the files are, so that a second one can be imported.
    EXPECT_EQ(Manager().GetCurrentTab(), CBattlePlanManager::TAB_SAVED);
    ASSERT_EQ(Manager().GetCurrentPlans().size(), 1u);
    const CBattlePlan& imported = *Manager().GetCurrentPlans().front();
    EXPECT_EQ(imported.GetTitle(), "Foreign plan");
    // The file's country is replaced by the player's. Without that the plan could not be sent,
    // since a country's plans come from its own player.
    EXPECT_EQ(imported.GetCountry(), Player());
    // The import itself posts nothing. The count is taken here and must rise by one with the
    // sending.
    const std::uint64_t before = m_Session->GetPostedCommandCount();
    Manager().SendChangedPlans(100.0);
    EXPECT_EQ(m_Session->GetPostedCommandCount(), before + 1);
    RunCommands();
    // The player had no plans, so the imported one takes slot 0 of the store.
    const CBattlePlan* sent = state.GetBattlePlans().GetPlan(Player().GetIndex(), 0);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->GetTitle(), "Foreign plan");
    // Nothing may have been stored for the country named in the file.
    EXPECT_EQ(state.GetBattlePlans().GetPlan(other.GetIndex(), 0), nullptr);
    CVirtualFileSystem::DeleteFile(path);
}

// Removing goes through the delete command; a question whose plan went
// meanwhile does nothing, even to the plan that took its slot since.
TEST_P(BattlePlanManagerWorldTest, RemovingWaitsForTheCommandAndAGoneQuestionDoesNothing)
{
    // The reference is good until the delete command has run and is not used after that.
    CBattlePlan& first = NewPlan();
    // The plan has to be in the game before its removal can go through a command, so it is sent
    // and the command is run first.
    Manager().SendChangedPlans(100.0);
    RunCommands();
    const int slot = Manager().GetOwnSlot(&first);
    ASSERT_EQ(slot, 0);
    Manager().OnRemovePlan();
    ASSERT_EQ(m_Host->GetUpdateables().size(), 1u);
    auto* question = dynamic_cast<CConfirmDeletePlan*>(m_Host->GetUpdateables().front().m_Updateable);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->IsPlanInPlay());
    // A second question on the same plan with the slot and the serial number of this moment. It
    // stands for one that was left open while the plan went away.
    CConfirmDeletePlan late(*m_Host, Manager(), slot, Manager().GetOwnSerial(slot));
    question->Agree();
    // Agreeing only posts the command. The list changes when it has run, so that all machines
    // remove the plan at the same point.
    EXPECT_EQ(Manager().GetCurrentPlans().size(), 1u) << "nothing changes before the command runs";
    RunCommands();
    EXPECT_TRUE(Manager().GetCurrentPlans().empty());

    CBattlePlan& second = NewPlan();
    // The very case to be guarded against: the slot alone would now point to another plan.
    ASSERT_EQ(Manager().GetOwnSlot(&second), slot) << "the new plan takes the emptied slot";
    Manager().SendChangedPlans(200.0);
    RunCommands();
    // The slot matches but the serial number does not, so the old question must not post a delete
    // command that would hit the second plan.
    late.Agree();
    RunCommands();
    EXPECT_EQ(Manager().GetOwnSlot(&second), slot);
    // Asked of the store too and not only of the manager's list, since a deletion would take
    // effect there.
    EXPECT_NE(CCurrentGameState::Get().GetBattlePlans().GetPlan(Player().GetIndex(), slot), nullptr);
}

// Which events each tool takes from the frame.
TEST_P(BattlePlanManagerWorldTest, EachToolTakesItsEvents)
{
    // Some tools work on the selected plan, so there has to be one.
    NewPlan();
    using T = CBattlePlanToolSettings;
    // One event with the keys held during it, and whether the tool marks it as handled. What is
    // not taken goes on to the map, where the wheel zooms and a press selects.
    struct SCase
    {
        int m_Tool;
        bool m_Shift;
        bool m_Control;
        int m_Button;
        int m_Action;
        bool m_Taken;
    };
    // The select tool takes a plain press for none of its own but takes it with Shift. The wheel
    // is taken with Shift or Control by the tools that have something to turn or size, and not by
    // arrows and colours.
    const SCase cases[] = {
        {T::TOOL_COLORS, false, false, INPUT_BUTTON_LEFT, INPUT_ACTION_PRESSED, true},
        {T::TOOL_COLORS, false, false, INPUT_BUTTON_LEFT, INPUT_ACTION_RELEASED, true},
        {T::TOOL_COLORS, true, false, INPUT_BUTTON_WHEEL, INPUT_ACTION_PRESSED, false},
        {T::TOOL_ARROWS, false, false, INPUT_BUTTON_LEFT, INPUT_ACTION_DOUBLE_CLICK, true},
        {T::TOOL_ARROWS, true, false, INPUT_BUTTON_WHEEL, INPUT_ACTION_PRESSED, false},
        {T::TOOL_ARROWS, false, false, INPUT_BUTTON_RIGHT, INPUT_ACTION_PRESSED, false},
        {T::TOOL_SELECT, false, false, INPUT_BUTTON_LEFT, INPUT_ACTION_PRESSED, false},
        {T::TOOL_SELECT, true, false, INPUT_BUTTON_LEFT, INPUT_ACTION_PRESSED, true},
        {T::TOOL_SELECT, false, true, INPUT_BUTTON_WHEEL, INPUT_ACTION_PRESSED, true},
        {T::TOOL_SELECT, false, false, INPUT_BUTTON_WHEEL, INPUT_ACTION_PRESSED, false},
        {T::TOOL_ICONS, false, true, INPUT_BUTTON_WHEEL, INPUT_ACTION_PRESSED, true},
        {T::TOOL_TEXT, true, false, INPUT_BUTTON_WHEEL, INPUT_ACTION_PRESSED, true},
    };
    for (const SCase& c : cases)
    {
        // The tool is chosen before the keys are held, so that choosing it is not affected by
        // them.
        ChooseTool(c.m_Tool);
        m_Keys.m_Shift = c.m_Shift;
        m_Keys.m_Control = c.m_Control;
        Frame({MouseEvent(c.m_Button, c.m_Action)});
        // The tools mark an event and do not remove it, so the list must still have its one entry.
        ASSERT_EQ(m_LastEvents.size(), 1u);
        EXPECT_EQ(m_LastEvents.front().m_Handled, c.m_Taken)
            << "tool " << c.m_Tool << " shift " << c.m_Shift << " ctrl " << c.m_Control << " button " << c.m_Button
            << " action " << c.m_Action;
    }
    // A press a window took starts no arrow, held as long as it may be.
    m_Keys = CHeldKeys();
    ChooseTool(T::TOOL_ARROWS);
    m_Mouse.m_Left = true;
    // The event comes in already handled, while the mouse reports the button as down. An editor
    // that looked at the mouse alone would start drawing under a window.
    Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_PRESSED, true)});
    // A second frame with the button still held and no event, in which the arrow must not start
    // either.
    Frame();
    EXPECT_EQ(Drawing().GetDrawnArrow(), nullptr);
    m_Mouse.m_Left = false;
    Frame();
    // Nor does a ray that never meets the map.
    m_Mouse.m_At = {512, -2000000};
    m_Mouse.m_Left = true;
    Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_PRESSED)});
    EXPECT_EQ(Drawing().GetDrawnArrow(), nullptr);
    m_Mouse.m_Left = false;
    Frame();
    // Neither of the two presses left an arrow behind after its release.
    EXPECT_TRUE(Drawing().GetArrows().empty());
}

// Shift and the wheel turn by 0.15 a notch; Ctrl and the wheel size texts
// by 0.75 within [0.25, 20].
TEST_P(BattlePlanManagerWorldTest, TheWheelTurnsAndSizes)
{
    // The manager keeps the last wheel total it saw and acts on the difference. The test sets
    // totals and steps one frame for each.
    NewPlan();
    CBattlePlanToolSettings& settings = *Manager().GetToolSettings();
    ChooseTool(CBattlePlanToolSettings::TOOL_ICONS);
    m_Keys.m_Shift = true;
    // From 0 to 1 the rotation grows by 0.15. The jump from 1 to 4 adds 0.15 once more and not
    // three times, so a frame counts as one notch in its direction. Back to 3 takes 0.15 off, and
    // an unchanged total does nothing.
    for (const auto& [wheel, rotation] : {std::pair{1, 0.15f}, {4, 0.30f}, {3, 0.15f}, {3, 0.15f}})
    {
        m_Mouse.m_Wheel = wheel;
        Frame();
        EXPECT_NEAR(settings.GetRotation(), rotation, 1e-5f) << wheel;
    }
    m_Keys = CHeldKeys();
    m_Keys.m_Control = true;
    ChooseTool(CBattlePlanToolSettings::TOOL_TEXT);
    // The size before the first notch is read and not assumed, so the check holds whatever the
    // tool starts with.
    const float size = settings.GetTextSize();
    m_Mouse.m_Wheel += 1;
    Frame();
    EXPECT_NEAR(settings.GetTextSize(), size + 0.75f, 1e-5f);
    // Forty notches of 0.75 make 30, more than the whole range from 0.25 to 20, so the upper bound
    // must be reached wherever the size began.
    for (int notch = 0; notch < 40; ++notch)
    {
        m_Mouse.m_Wheel += 1;
        Frame();
    }
    EXPECT_FLOAT_EQ(settings.GetTextSize(), CBattlePlanManager::MAX_TEXT_SIZE);
    // Turns the total down again, and the same count of notches reaches the lower bound from the
    // upper one.
    for (int notch = 0; notch < 40; ++notch)
    {
        m_Mouse.m_Wheel -= 1;
        Frame();
    }
    EXPECT_FLOAT_EQ(settings.GetTextSize(), CBattlePlanManager::MIN_TEXT_SIZE);
}

// Arrows drawn, picked with the select tool, branched with Shift,
// recoloured, erased; a text placed once per press and removed by an empty
// apply.
TEST_P(BattlePlanManagerWorldTest, TheToolsDrawPickRecolourAndErase)
{
    // Goes through one long session with a single plan, where each part builds on the arrows and
    // texts the one before has left. A failure early on therefore carries through to the later
    // checks.
    CBattlePlan& plan = NewPlan();
    float x0 = 0.0f;
    float z0 = 0.0f;
    // The map point under the middle of the screen, on which the first arrow will lie. It is
    // compared further down with a point away from the arrow.
    ASSERT_TRUE(m_Camera.GetMapPointUnderCursor(512, 384, x0, z0));
    ChooseTool(CBattlePlanToolSettings::TOOL_ARROWS);
    // A level stroke through the middle of the screen at height 384, so that a press at (512, 384)
    // is on the arrow and one at (512, 100) is not.
    Drag(300, 720, 384);
    ASSERT_EQ(Drawing().GetArrows().size(), 1u);
    // Counts through the drawing's own question for selected arrows, asked anew at each call.
    const auto selectedArrows = [this] {
        std::vector<CBattleArrowObject*> arrows;
        Drawing().GetSelectedArrows(arrows);
        return arrows.size();
    };
    EXPECT_EQ(selectedArrows(), 1u) << "a drawn arrow is selected";

    ChooseTool(CBattlePlanToolSettings::TOOL_SELECT);
    Press(512, 100);
    EXPECT_EQ(selectedArrows(), 0u) << "a press on nothing clears the selection";
    Press(512, 384);
    EXPECT_EQ(selectedArrows(), 1u) << "a press on the arrow picks it";
    float x1 = 0.0f;
    float z1 = 0.0f;
    ASSERT_TRUE(m_Camera.GetMapPointUnderCursor(512, 100, x1, z1));
    // Makes sure that the point at height 100 is further from the arrow than a pick reaches. With
    // another camera the presses on nothing would not be on nothing.
    ASSERT_GT(std::abs(z1 - z0), CBattlePlanManager::PICK_DISTANCE);
    // Equal ends make this a press held still away from the arrow, so the selection is empty
    // again.
    Drag(512, 512, 100);
    m_Mouse.m_At = {512, 100};
    m_Mouse.m_Left = true;
    // Pressed on empty ground and released over the arrow. The release must not pick what the
    // press did not touch.
    Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_PRESSED)});
    m_Mouse.m_At = {512, 384};
    m_Mouse.m_Left = false;
    Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_RELEASED)});
    EXPECT_EQ(selectedArrows(), 0u) << "the first press cleared it";
    // Picks the arrow again, so that the next drag starts with a selection to lose.
    Press(512, 384);
    m_Mouse.m_At = {512, 384};
    m_Mouse.m_Left = true;
    // The reverse of the drag before: pressed on the arrow and released far away. Such a drag
    // moves the map and must leave the selection alone.
    Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_PRESSED)});
    m_Mouse.m_At = {512, 100};
    m_Mouse.m_Left = false;
    Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_RELEASED)});
    EXPECT_EQ(selectedArrows(), 1u) << "a long drag keeps the selection";

    // A colour recolours the selection and marks the plan changed.
    plan.SetChanged(false);
    ChooseTool(CBattlePlanToolSettings::TOOL_COLORS);
    // The colours appear as options of the tool, and the third one is used below, so three must be
    // there.
    ASSERT_GE(Manager().GetOptionEntries().size(), 3u);
    Manager().OnToolOptionSelected(Manager().GetOptionEntries()[2]);
    // The option at index 2 gives layer 2, so options and layers are numbered alike.
    EXPECT_EQ(Drawing().GetArrows().front()->GetLayer(), 2);
    EXPECT_TRUE(plan.IsChanged());

    // Shift starts a branch of the nearest arrow.
    ChooseTool(CBattlePlanToolSettings::TOOL_ARROWS);
    m_Keys.m_Shift = true;
    // Starts on the first arrow with Shift held, so the stroke becomes a branch of it and not an
    // arrow by itself.
    Drag(512, 700, 384);
    m_Keys = CHeldKeys();
    ASSERT_EQ(Drawing().GetArrows().size(), 2u);
    // The number of the trunk's point is 0 or more for a branch, so a negative value would mean a
    // free arrow.
    EXPECT_GE(Drawing().GetArrows().back()->GetTrunkEnd(), 0) << "the second arrow branches off the first";

    // Erase takes the selection and keeps the tool.
    ChooseTool(CBattlePlanToolSettings::TOOL_ERASE);
    EXPECT_EQ(Drawing().GetArrows().size(), 1u);
    EXPECT_EQ(Manager().GetToolSettings()->GetCurrentTool(), CBattlePlanToolSettings::TOOL_ARROWS);

    // "New Text" follows the cursor; one press places one text.
    ChooseTool(CBattlePlanToolSettings::TOOL_TEXT);
    EXPECT_EQ(Manager().GetTextBox()->GetText(), CBattlePlanManager::NEW_TEXT);
    // The text is placed where the cursor is, and the frames without a press let it follow to this
    // point.
    m_Mouse.m_At = {400, 300};
    Frame();
    Frame();
    ASSERT_NE(Drawing().GetPlacedText(), nullptr);
    m_Mouse.m_Left = true;
    // The button stays down for three frames, which must place one text and not three.
    Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_PRESSED)});
    Frame();
    Frame();
    m_Mouse.m_Left = false;
    Frame({MouseEvent(INPUT_BUTTON_LEFT, INPUT_ACTION_RELEASED)});
    ASSERT_EQ(Drawing().GetMapItems().size(), 1u) << "one press, one text";
    // The text placed carries the words that were in the box at the time.
    EXPECT_EQ(Drawing().GetMapItems().front()->GetIconText(), CBattlePlanManager::NEW_TEXT);
    // An empty apply removes the selected text and goes back to select.
    ChooseTool(CBattlePlanToolSettings::TOOL_SELECT);
    // Clears every mark first, so that the text selected next is the only one that the apply can
    // act on.
    Drawing().DeselectAll();
    // Pulsing is how the drawing marks a selected item; setting it here selects the text without a
    // click.
    Drawing().GetMapItems().front()->SetPulsing(true);
    ChooseTool(CBattlePlanToolSettings::TOOL_TEXT);
    EXPECT_EQ(Manager().GetTextBox()->GetText(), CBattlePlanManager::NEW_TEXT);
    Manager().GetTextBox()->SetText("");
    // Applying no text to a selected one removes it, as an empty text could not be seen or picked
    // any more.
    Manager().OnApplyText();
    EXPECT_TRUE(Drawing().GetMapItems().empty());
    // With nothing left to edit the manager goes back to the select tool.
    EXPECT_EQ(Manager().GetToolSettings()->GetCurrentTool(), CBattlePlanToolSettings::TOOL_SELECT);
}

// The fixture takes a world size as its parameter, so the suite has to be instantiated by name, or
// its tests would not run.
INSTANTIATE_TEST_SUITE_P(Worlds, BattlePlanManagerWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

// The battle window open on the battles of the war as they come, updated
// and asked for its rows' tooltips every frame, leaves the game's hours and
// its save as the game without it has them: the window reads the modifiers
// the hour's rounds left and recomputes none.
TEST_P(InGameShellWorldTest, TheBattleWindowChangesNothingInTheGame)
{
    // The view is bound to one battle, and battles begin and end within the two days. The hook
    // therefore makes a view when there is a battle, drops it when that ends and waits for the
    // next.
    constexpr int HOURS = 2 * 24;
    m_AfterStart = [] { MakeContestedFront(); };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({COMBAT_VIEW_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    int framesShown = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CCombatView> view;
        m_EachFrame = [&view, &host, &framesShown] {
            // Null while no game is running its battles, so it is tested together with the list.
            const CCombatManager* manager = CCombatManager::GetCurrent();
            // Takes the first battle of the list. The double star goes from the iterator to the
            // stored pointer and on to the battle.
            if (view == nullptr && manager != nullptr && !manager->GetBattles().IsEmpty())
                view = std::make_unique<CCombatView>(host, **manager->GetBattles().begin());
            if (view == nullptr)
                return;
            // False means that the battle is over. The view is dropped in the same frame, before
            // anything reads from a battle that has gone.
            if (!view->Update())
            {
                view.reset();
                return;
            }
            ++framesShown;
            // Both sides and four kinds of lists are tried. A battle on land has no ships, so
            // missing and empty lists are passed over and the first row stands for the others.
            for (const bool attacker : {true, false})
                if (CWindow* side = view->GetSide(attacker))
                    for (const char* list : {"committed", "reserves", "ships", "planes"})
                        if (CListBox* box = side->FindListBox(list); box != nullptr && box->GetRowCount() > 0)
                            if (CWindow* row = box->GetOptions().front()->GetWindow())
                                for (const char* element : {"name", "str_bar", "org_bar"})
                                    if (CGuiObject* hovered = row->FindElement(element))
                                        view->GetTooltip(hovered);
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
    }
    // Frames with a view were counted, so the war of the hook really led to a battle during the
    // run.
    EXPECT_GT(framesShown, 0) << "the war holds a battle to show";
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}

// A shell for the tutorial run beside the game: its windows in the recorded
// interface, its actions written down, its effects posted on the session.
class CTutorialBesideTheGame : public CTutorialShell
{
public:
    // Keeps a pointer to the GUI and a reference to the session, both of which belong to the test
    // and have to outlive this object.
    CTutorialBesideTheGame(CGui* gui, CSession& session) : m_Gui(gui), m_Session(session) {}
    CGui* GetTutorialGui() const override { return m_Gui; }
    // No map scene is offered, so a page that wants to place something in it has nowhere to do so.
    C3dObjectGroup* GetTutorialRoot() const override { return nullptr; }
    // Moving the camera is left out, as there is none in this test.
    void GotoProvince(int) override {}
    void DoTutorialAction(const std::string& name, const std::string&, const std::string&, int) override
    {
        // The names are kept and nothing is done. The actions press buttons of a shell that does
        // not exist here.
        m_Actions.push_back(name);
    }
    void PostTutorialEffect(int chapter, int page) override
    {
        // Counted and posted: the count tells how many effects were asked for, and the command
        // brings them into the game in the same way as any order.
        ++m_Posted;
        m_Session.PostCommand(std::make_unique<CTutorialEffectCommand>(chapter, page));
    }

    CGui* m_Gui;
    // A reference and not a pointer, as the tutorial cannot work without a session to post on.
    CSession& m_Session;
    std::vector<std::string> m_Actions;
    int m_Posted = 0;
};

// A tutorial game of the first chapter, whose pages have no effect: its
// pages open their windows and read their triggers every frame, Next is
// pressed each game day and the chapter starts again when it ends; the
// hours and the save are those of the same tutorial game without it.
TEST_P(InGameShellWorldTest, TheTutorialChangesNothingInTheGame)
{
    // Runs the chapter whose pages only show and wait, so the tutorial must leave no trace. The
    // next test takes a chapter that does change the game.
    constexpr int HOURS = 3 * 24;
    m_AfterStart = [] {
        // The flag and the number belong to the game and are set in both runs. What is added in
        // the second is only the tutorial that shows the pages.
        CCurrentGameState::Get().SetTutorial(true);
        CCurrentGameState::Get().SetTutorialNumber(1);
    };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, TUTORIAL_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    int pagesSeen = 0;
    int windowsSeen = 0;
    // Declared outside the block, so that the number of effects can be read after the tutorial has
    // gone.
    CTutorialBesideTheGame beside(&recorded.GetGui(), *m_Session);
    {
        CInGameIdler shell;
        std::unique_ptr<CTutorial> tutorial;
        int frame = 0;
        m_EachFrame = [&] {
            if (tutorial == nullptr)
            {
                tutorial = std::make_unique<CTutorial>(&beside);
                // Chapters are started by an index from 0 and fetched below by their number from
                // 1, so both lines mean the first chapter.
                tutorial->StartChapter(0);
            }
            CTutorialChapter* chapter = tutorial->GetChapter(1);
            CTutorialPage* page = chapter->GetPage(chapter->GetCurrentPage());
            // There may be no page between two of them, and a page may have no window yet, so both
            // are asked before the window is counted.
            if (page != nullptr && page->GetTutorialWindow() != nullptr && page->GetTutorialWindow()->IsVisible())
                ++windowsSeen;
            // Counts only frames that have a page. At every fortieth of them Next is pressed.
            if (page != nullptr && ++frame % 40 == 0)
                page->OnNext();
            // True once the last page has been left. The chapter then begins again, so that pages
            // are on show until the run ends.
            if (chapter->Update())
            {
                ++pagesSeen;
                tutorial->StartChapter(0);
            }
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        m_AfterStart = nullptr;
    }
    EXPECT_GT(windowsSeen, 0) << "the pages showed their windows";
    EXPECT_GT(pagesSeen, 0) << "the chapter ran to its end";
    // No page of this chapter may have an effect; one post would have changed the game through a
    // command.
    EXPECT_EQ(beside.m_Posted, 0);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
    // Takes the flag back for the tests after this one, after all the checks that end the test
    // early.
    CCurrentGameState::Get().SetTutorial(false);
}

// The sixth chapter's first page sets a flag as it opens: the page posts one
// command, and the game that only executes that command at the same frame
// reaches the same hours.
TEST_P(InGameShellWorldTest, ATutorialEffectReplaysAsItsCommand)
{
    // The order of the runs is turned round here: the tutorial plays first and shows what it
    // posted, then a plain view runs with that command alone.
    constexpr int HOURS = 24;
    const auto tutorialGame = [] {
        CCurrentGameState::Get().SetTutorial(true);
        CCurrentGameState::Get().SetTutorialNumber(6);
    };
    m_AfterStart = tutorialGame;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, TUTORIAL_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    CTutorialBesideTheGame beside(&recorded.GetGui(), *m_Session);
    std::vector<std::uint64_t> shown;
    {
        CInGameIdler shell;
        std::unique_ptr<CTutorial> tutorial;
        m_EachFrame = [&] {
            // The chapter is started once, in the first frame, and not updated after that. Opening
            // its first page is all that is wanted.
            if (tutorial != nullptr)
                return;
            tutorial = std::make_unique<CTutorial>(&beside);
            // Index 5 is the sixth chapter, the one named as 6 in the command below.
            tutorial->StartChapter(5);
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
    }
    // Opening the page posted one command; with two, the replay below would have to post two as
    // well.
    EXPECT_EQ(beside.m_Posted, 1);
    const std::vector<std::uint8_t> shownSave = m_LastSave;
    COrvIdler plain;
    bool posted = false;
    // Posts from the same hook and in its first frame, so that the command runs in the same frame
    // as in the run before. One frame later could already fall into another hour.
    m_EachFrame = [&] {
        if (!posted)
            m_Session->PostCommand(std::make_unique<CTutorialEffectCommand>(6, 0));
        posted = true;
    };
    const std::vector<std::uint64_t> replayed = RunHours(plain, nullptr, HOURS);
    m_EachFrame = nullptr;
    m_AfterStart = nullptr;
    ASSERT_EQ(replayed.size(), shown.size());
    for (std::size_t hour = 0; hour < shown.size(); ++hour)
        ASSERT_EQ(replayed[hour], shown[hour]) << hour;
    EXPECT_TRUE(m_LastSave == shownSave) << "the saves differ";
    CCurrentGameState::Get().SetTutorial(false);
}

// Runs the tests of this fixture on the tiny world, which keeps the doubled runs short.
INSTANTIATE_TEST_SUITE_P(Worlds, InGameShellWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace

// The choices a player makes in the staged setup, posted on fixed frames:
// a neutrality move and an alignment move in the diplomacy stage (the
// alignment in the frame of the confirmation), a level more of the first
// technology that may rise in the technology stage.
static void PostStagedChoices(CSession& session, const CCountryTag& tag, int frame)
{
    // Looks at the game as it stands in this frame and posts what a player could do then. Both
    // runs call it with the same frame numbers, so the same commands are posted.
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    const CCountry* country = tag.GetCountry();
    // Nothing is posted once the stages have ended or if the tag has no country.
    if (!setup.IsActive() || country == nullptr)
        return;
    // One frame in five, early in the stage, so that the command has run before the stage is
    // confirmed.
    if (setup.GetStage() == CStagedSetupManager::STAGE_DIPLOMACY && frame % 5 == 1)
    {
        // Moves by 5 towards the middle: 60 becomes 55 and 40 becomes 45. The value therefore
        // stays inside its range on any world.
        const CFixedPoint neutrality = country->GetNeutrality();
        session.PostCommand(std::make_unique<CCgmNeutralityChangeCommand>(
            tag, neutrality > CFixedPoint(50) ? neutrality - CFixedPoint(5) : neutrality + CFixedPoint(5)));
    }
    // The fifth frame is the one in which postStages confirms the stage, right after this call.
    // The change is posted before the confirmation and must still count.
    if (setup.GetStage() == CStagedSetupManager::STAGE_DIPLOMACY && frame % 5 == 4)
    {
        // Shifts one coordinate by 3 and keeps the other, starting from the country's present
        // place.
        const CPoint<CFixedPoint> at = country->GetAlignmentPosition();
        session.PostCommand(std::make_unique<CCgmAlignmentChangeCommand>(tag, at.m_X + CFixedPoint(3), at.m_Y));
    }
    if (setup.GetStage() != CStagedSetupManager::STAGE_TECHNOLOGY || frame % 5 != 1)
        return;
    // Within the points left, as the technology screen keeps the player.
    const CCgmTechnologyEntry* entry = setup.GetTechnologyEntry(tag);
    const CTechnologyDataBase& technologies = GetTechnologies();
    // Looks for the first technology in the database's order that can rise by a level; the loop
    // also ends if the country has no entry for its points.
    for (int index = 0; index < technologies.GetTechnologyCount() && entry != nullptr; ++index)
        if (const CTechnology* technology = technologies.GetTechnology(index))
        {
            // The next level has to be within the technology's bounds, allowed for the country and
            // covered by the points left. Only then would the screen let a player choose it.
            const int level = country->GetTechnologyStatus().GetLevel(*technology) + 1;
            if (level <= technology->GetMaxLevel() && technology->CanResearch(tag, level) &&
                setup.CanAffordResearch(tag, setup.GetResearchCost(*entry, *technology, level, true)))
            {
                session.PostCommand(std::make_unique<CCgmTechResearchChangeCommand>(tag, technology, level));
                // One change per call, so that the points are counted again before the next.
                return;
            }
        }
}

// A staged-setup game driven by the same posted choices and stage commands,
// once with the staged setup's bar, a diplomacy slider and the diplomacy and
// technology screens refreshed, asked for their tooltips and the prompts
// opened and declined every frame, and once with no window: the hours and
// the save after the last stage are alike.
TEST_P(InGameShellWorldTest, TheStagedSetupBarChangesNothingInTheGame)
{
    // The staged set-up goes on over several frames before the hours matter, and it ends by
    // commands. Both runs post these from the same function, and the second also keeps the bar,
    // the slider, the prompts and two screens busy.
    constexpr int HOURS = 3 * 24;
    // Becomes true when the stages were started and are over, so that a game that hung in one of
    // them is found.
    bool ended = false;
    m_AfterStart = [this] {
        CCurrentGameState& state = CCurrentGameState::Get();
        // A human with this session's machine number plays country 1, so that commands for that
        // country are accepted from here.
        CHumanPlayer player("Anna", m_Session->GetMachineId(), false);
        player.SetCountry(state.GetCountries().at(1)->GetTag());
        state.AddHumanPlayer(player);
        state.SetStagedSetup(true);
        CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
        // The manager is one for the whole process, so the first run's choices would still be
        // there in the second without this.
        setup.Reset();
        // The points of the world's staged start, as its bookmark loads them.
        EXPECT_TRUE(setup.LoadTemplates(
            CDirectorySettings::Get().GetFilePath(DIRECTORY_CGM, "/standard/templates.txt")));
        // Made active before it is started, and the templates are read before both, as the points
        // of the start come from them.
        setup.SetActive(true);
        setup.Start(CDirectorySettings::Get().GetFilePath(DIRECTORY_CGM, "/cgm_settings.txt"));
    };
    int frame = 0;
    std::set<int> choices;
    // One step of the script. The choices come first and the confirmation after them, and the
    // frame counter is raised last so that both see the same number.
    const auto postStages = [this, &frame, &ended] {
        const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
        const CCountryTag tag = CCurrentGameState::Get().GetCountries().at(1)->GetTag();
        PostStagedChoices(*m_Session, tag, frame);
        // Every fifth frame asks for the next stage, so a stage lasts about five frames until the
        // last one has ended the mode.
        if (frame % 5 == 4 && setup.IsActive())
            m_Session->PostCommand(std::make_unique<CCgmSetStageCommand>(tag, setup.GetStage() + 1));
        // Once true it stays true, since the manager is active only for a short part of the run.
        ended = ended || (setup.IsStarted() && !setup.IsActive());
        ++frame;
    };
    // Collects the kinds of the commands that ran. A set is enough, because each kind has to occur
    // once and may come more often.
    m_Session->SetExecutedObserver([&choices](const CCommand& command) {
        const int type = command.GetType();
        if (type == TOKEN_cgm_set_neutrality || type == TOKEN_cgm_change_alignment || type == TOKEN_cgm_research_change)
            choices.insert(type);
    });
    m_EachFrame = postStages;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    EXPECT_TRUE(ended) << "the stages ran out";
    // All three kinds took effect in the baseline, so the comparison is about a game with real
    // choices and not an untouched one.
    EXPECT_EQ(choices.size(), 3u) << "a neutrality, an alignment and a research change ran";
    // The choices were counted in the first run; the second would only add the same kinds again.
    m_Session->SetExecutedObserver(nullptr);

    CRecordedInterface recorded({STAGED_SETUP_GUI_PATH, DIALOG_GUI_PATH, MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH,
                                 DIPLOMACY_SCREEN_GUI_PATH, PANEL_WIDGET_GUI_PATH, TECHNOLOGY_SCREEN_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    int tooltips = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        // Both screens open on the staged game, refreshed every frame and
        // shown anew at every stage.
        std::unique_ptr<CDiplomacyView> diplomacy;
        std::unique_ptr<CTechnologyView> technology;
        // No stage has this number, so the screens are closed and shown in the first frame as
        // well.
        int shownStage = -1;
        int controlled = 0;
        const auto updateScreens = [&] {
            // Both screens are made together and stay for the whole run, also after the staged
            // set-up has ended.
            if (diplomacy == nullptr)
            {
                diplomacy = std::make_unique<CDiplomacyView>(host);
                technology = std::make_unique<CTechnologyView>(host);
            }
            const int stage = CStagedSetupManager::GetInstance().GetStage();
            if (stage != shownStage)
            {
                shownStage = stage;
                // Treats the two as country views, which share the calls for closing and showing.
                // The casts are needed for the list to have one type.
                for (CCountryView* view : {static_cast<CCountryView*>(diplomacy.get()),
                                           static_cast<CCountryView*>(technology.get())})
                {
                    view->OnClose();
                    view->Hide();
                    view->Show();
                }
                // Opens the details of the first technology, so that the controls for its level
                // exist and can be asked.
                if (!technology->GetTreeEntries().empty())
                    technology->GetTreeEntries().front()->OnClick();
            }
            diplomacy->Update();
            technology->Update();
            diplomacy->RefreshStagedSetupControls();
            // Adds 1 in a frame in which both screens have their controls of the staged set-up,
            // and 0 otherwise.
            controlled += diplomacy->GetNeutralitySlider() != nullptr && technology->GetStagedClearAll() != nullptr;
            for (CGuiObject* button : {static_cast<CGuiObject*>(technology->GetStagedPlus()),
                                       static_cast<CGuiObject*>(diplomacy->GetLeaveButton())})
                if (button != nullptr)
                    tooltips += !technology->GetTooltip(button).m_Texts[0].empty();
        };
        CCgmBar bar(host);
        ASSERT_NE(bar.GetWindow(), nullptr);
        bar.Show();
        // The slider takes the clock over, and the plain pointer kept beside it lets the test move
        // the time. It is good as long as the slider lives.
        auto clock = std::make_unique<CSteppedClock>();
        CSteppedClock* time = clock.get();
        CCgmDiploSlider slider(host, std::move(clock));
        ASSERT_NE(slider.GetWindow(), nullptr);
        slider.SetValueChangedHandler([](int) {});
        slider.Show();
        // Starts the script again from its first frame, so that choices and confirmations fall on
        // the same frames as in the baseline.
        frame = 0;
        ended = false;
        m_EachFrame = [&] {
            // First in the frame, as in the run without windows, so the commands are posted before
            // any window is touched.
            postStages();
            bar.Update();
            // The names are partly buttons and partly icons, so both are looked up; one of them
            // with a text is enough.
            for (const char* name : {"diplomacy", "technology", "deployment", "continue", "reset", "menupause"})
                if (!bar.GetTooltip(bar.GetWindow()->FindButton(name)).m_Texts[0].empty() ||
                    !bar.GetTooltip(bar.GetWindow()->FindIcon(name)).m_Texts[0].empty())
                    ++tooltips;
            bar.GetPlayerStatusText();
            time->m_Seconds += 0.05;
            // Goes through the slider's range in steps of 1000 and starts again at the end, every
            // other time with the flag set. The handler given above ignores the values, so nothing
            // is posted.
            slider.SetValue(frame * 1000 % CCgmDiploSlider::FULL_VALUE, frame % 2 == 0);
            slider.Update();
            // A prompt of the one or the other kind is opened and declined within the frame.
            // Declining must close it without a command.
            CCgmPrompt prompt(host, frame % 2);
            prompt.Decline();
            updateScreens();
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        EXPECT_GT(controlled, 0) << "the staged controls were shown";
    }
    m_AfterStart = nullptr;
    EXPECT_TRUE(ended);
    EXPECT_GT(tooltips, 0);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
    // Leaves the manager as later tests expect to find it, since no reset of the game state
    // reaches it.
    CStagedSetupManager::GetInstance().Reset();
}

// A staged game through its three stages with deployment purchases, ships
// set and a reset, once with the bar's deployment windows shown, asked for
// their tooltips and the deployment stage's frame work run every frame, and
// once with no window: the hours and the save after the stages are alike.
TEST_P(InGameShellWorldTest, TheDeploymentWindowsChangeNothingInTheGame)
{
    // The longest of the staged games: through diplomacy and technology into the deployment stage,
    // which is held for eight frames of purchases, ships and a reset.
    constexpr int HOURS = 3 * 24;
    // Well above the numbers that the game itself has handed out when the purchases start, so that
    // the identities of the two do not meet.
    constexpr std::uint32_t PURCHASE_IDS_FROM = 1000000;
    // Asked through the state at each use, as the state's countries are made anew with each run.
    const auto player = [] { return CCurrentGameState::Get().GetCountries().at(1)->GetTag(); };
    m_AfterStart = [this, player] {
        // The purchases reserve their identities from this machine's counter:
        // from the same number in both runs.
        CIdRegistry::GetInstance().SetMachineId(PURCHASE_IDS_FROM, 1);
        CCurrentGameState& state = CCurrentGameState::Get();
        CHumanPlayer human("Anna", m_Session->GetMachineId(), false);
        human.SetCountry(player());
        state.AddHumanPlayer(human);
        state.SetStagedSetup(true);
        CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
        // Wipes what an earlier test or the first run has left in the manager, which both runs
        // share.
        setup.Reset();
        // Points enough for the purchases, the ships and the reset between them.
        std::filesystem::create_directories(m_User / "cgm");
        // Writes a template with plenty of points, so that the purchases are refused for no want
        // of them. The file lies in the test's own user folder and is read back in the next step.
        std::ofstream(m_User / "cgm" / "deployment_points.txt")
            << "template_default = { deployment = { extra_points = 100000 manpower = 50 officers = 200 } }\n";
        EXPECT_TRUE(setup.LoadTemplates("cgm/deployment_points.txt"));
        setup.SetActive(true);
        setup.Start(CDirectorySettings::Get().GetFilePath(DIRECTORY_CGM, "/cgm_settings.txt"));
    };
    int frame = 0;
    int deploymentFrames = 0;
    // Stage 2 holds eight frames: two purchases, the ships set, a reset
    // between them; then the mode ends.
    const auto postStages = [this, &frame, &deploymentFrames, player] {
        // The script reads the stage from the manager in each frame and reacts to it, so it works
        // whatever frame the stage begins on.
        const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
        const bool deployment = setup.IsActive() && setup.GetStage() == CStagedSetupManager::STAGE_DEPLOYMENT;
        const CCountry* country = player().GetCountry();
        // A land type the points left pay for, as the build panels offer.
        const CCgmDeploymentEntry* entry = setup.GetDeploymentEntry(player());
        // Takes the first land type that the country may build and can pay for, as a panel would
        // offer it. It stays null outside the mode or when nothing fits.
        const CSubUnitDefinition* buildable = nullptr;
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (buildable == nullptr && entry != nullptr && type->IsLand() &&
                country->GetTechnologyStatus().IsUnitAvailable(*type) &&
                setup.CanAffordDeployment(player(), setup.GetUnitCost(*entry, *type, 0, false).GetRaw()))
                buildable = type;
        if (deployment)
        {
            // Counts the frames of the stage only. Step 0 buys, 1 sets the ships, 2 resets the
            // stage and 4 buys again; the gap leaves the reset a frame to run.
            const int step = deploymentFrames++;
            if ((step == 0 || step == 4) && buildable != nullptr)
                m_Session->PostCommand(std::make_unique<CConstructSingleUnitCommand>(
                    *buildable, country->GetCapital(), 1, std::vector<int>{}, true, player(), CID()));
            if (step == 1)
                m_Session->PostCommand(std::make_unique<CCgmSetConvoyEscortCommand>(player(), false, 40));
            if (step == 2)
                m_Session->PostCommand(std::make_unique<CCgmResetCurrentStageCommand>(player()));
        }
        // In the other stages the confirmation comes every five frames. In this one it waits until
        // eight frames are counted, so that the steps above have all run.
        const bool next = deployment ? deploymentFrames == 8 : frame % 5 == 4;
        if (next && setup.IsActive())
            m_Session->PostCommand(std::make_unique<CCgmSetStageCommand>(player(), setup.GetStage() + 1));
        ++frame;
    };
    m_EachFrame = postStages;
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    // A shorter stage would have left out some of the steps, and the comparison would cover less
    // than it seems to.
    EXPECT_GE(deploymentFrames, 8) << "the deployment stage ran";
    // The reset took back the first purchase, so what still waits for its deployment is the second
    // one, bought after it.
    EXPECT_FALSE(player().GetCountry()->GetDeployments().empty()) << "the purchase after the reset waits";
    EXPECT_FALSE(CStagedSetupManager::GetInstance().IsActive());

    CRecordedInterface recorded({STAGED_SETUP_GUI_PATH, DIALOG_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    int tooltips = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        CCgmBar bar(host);
        ASSERT_NE(bar.GetWindow(), nullptr);
        bar.Show();
        // Both counters go back to 0, as the script's steps depend on the frames of the stage as
        // well as on the frame number.
        frame = 0;
        deploymentFrames = 0;
        m_EachFrame = [&] {
            postStages();
            // The deployment stage's frame work: the other stages' posts research.
            CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
            // Run for this stage alone. The work of the others posts commands, which the baseline
            // did not have.
            if (setup.IsActive() && setup.GetStage() == CStagedSetupManager::STAGE_DEPLOYMENT)
                setup.UpdateStageWork();
            bar.Update();
            CCgmDeploymentPanel& panel = bar.GetDeploymentPanel();
            for (const char* name : {"manpower_text", "ic", "build", "convoy_plus", "escort_minus"})
            {
                // The window is looked up each frame, as it exists only with the bar's deployment
                // part, and the tooltip is asked only while the panel is shown.
                CWindow* deploy = bar.GetWindow()->FindWindow(CCgmDeploymentPanel::WINDOW_NAME);
                const CGuiObject* element = deploy != nullptr ? deploy->FindElement(name) : nullptr;
                if (panel.IsShown() && !panel.GetTooltip(element).m_Texts[0].empty())
                    ++tooltips;
            }
            // Shows the list of constructions again in each frame of the stage, so that it is
            // filled from the purchases as they come and go.
            if (panel.IsShown())
                panel.GetConstructions().Show();
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
    }
    m_AfterStart = nullptr;
    // Only the deployment panel adds to this count, so a value above 0 means that it was open with
    // a text to show.
    EXPECT_GT(tooltips, 0) << "the deployment window was shown";
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
    CStagedSetupManager::GetInstance().Reset();
}

// The statistics ledger open on the game, stepping through every page, its
// header clicked and the page refreshed every frame, leaves the game's
// hours and its save as the game without it has them.
TEST_P(InGameShellWorldTest, TheStatisticsLedgerChangesNothingInTheGame)
{
    // The pages are turned by the ledger's own button and the sorting is changed through a click
    // on the header, so the whole way of the input is covered along with the tables.
    constexpr int HOURS = 2 * 24;
    // The land shared among three countries, with points, alike for both
    // runs, so that the first two pages have rows.
    m_AfterStart = [] { ShareLandAmong(3, true); };
    COrvIdler plain;
    const std::vector<std::uint64_t> expected = RunHours(plain, nullptr, HOURS);
    const std::vector<std::uint8_t> expectedSave = m_LastSave;
    CRecordedInterface recorded({MENU_BAR_GUI_PATH, LEDGER_GUI_PATH, LEDGER_MILITARY_GUI_PATH});
    ASSERT_TRUE(recorded.IsRead());
    std::vector<std::uint64_t> shown;
    std::size_t rows = 0;
    {
        CInGameIdler shell;
        CInGameIdler host(nullptr, &recorded.GetGui(), nullptr, false, SConnectRequest());
        std::unique_ptr<CStatisticsLedger> ledger;
        int frame = 0;
        m_EachFrame = [&] {
            // Made in the first frame, since the tables are built from the countries of the run
            // that has just started.
            if (ledger == nullptr)
                ledger = std::make_unique<CStatisticsLedger>(host, &recorded.GetGui(), &recorded.GetGraphics(), nullptr,
                                                             0, CStatisticsLedger::TOP_COLOUR_TYPE);
            // A page stays for three frames, so each one is built and also refreshed before the
            // next.
            if (frame % 3 == 0)
                ledger->OnNextPage();
            // Some pages are no table and give null here. Clicking every fifth frame while the
            // page changes every third spreads the clicks over all pages.
            if (CGraphicalTableLedger* table = ledger->GetTable(); table != nullptr && frame % 5 == 0)
            {
                // Aims at the middle of the first column's header, from the rectangle the table
                // itself reports; a header from 10 to 50 is clicked at 30.
                const SLedgerRect header = table->GetHeaderHitRects().front();
                SInputEvent click;
                click.m_Action = INPUT_ACTION_PRESSED;
                click.m_Button = INPUT_BUTTON_LEFT;
                click.m_X = (header.m_Left + header.m_Right) / 2;
                click.m_Y = (header.m_Top + header.m_Bottom) / 2;
                // Tells the table that the coordinates are set. They are compared with the
                // header's rectangle, so the click needs them.
                click.m_HasPosition = true;
                table->HandleInput(click, nullptr);
            }
            ledger->Refresh();
            GetLedgerElementTooltip(ledger->GetWindow());
            // Sums the rows in view over all frames, as single pages may be empty on this world.
            if (ledger->GetTableData() != nullptr)
                rows += ledger->GetTableData()->GetView().size();
            ++frame;
        };
        shown = RunHours(shell, &shell, HOURS);
        m_EachFrame = nullptr;
        // The ledger was made with the recorded interface's GUI and graphics and is destroyed
        // while both are there.
        ledger.reset();
    }
    // Rows were listed at some point, which the land and points shared out by the hook are there
    // to ensure.
    EXPECT_GT(rows, 0u);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t hour = 0; hour < expected.size(); ++hour)
        ASSERT_EQ(shown[hour], expected[hour]) << hour;
    EXPECT_TRUE(m_LastSave == expectedSave) << "the saves differ";
}
