// A staged-setup game in a real window on the tiny world, driven by pushed
// SDL events: the staged tab's bookmark played, the bar in place of the top
// bar, the stages' icons and points, the continue and reset prompts, the
// menu button, and the normal game back after the last stage.

#include "source/application/staged_setup_window_fixture.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "messagehandler/message_handler.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/stagedsetup/staged_setup_bar.h"
#include "screens/stagedsetup/staged_setup_diplo_slider.h"
#include "screens/stagedsetup/staged_setup_prompt.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_view.h"
#include "screens/top_bar.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/stepped_clock.h"
#include "support/tiny_world_application.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace
{
using namespace staged_setup_window;

TEST_F(StagedSetupWindow, TheStagedBookmarkRunsItsStagesIntoANormalGame)
{
    ASSERT_TRUE(Manager().IsActive());
    EXPECT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_DIPLOMACY);
    EXPECT_EQ(Manager().GetPlayers().size(), 1u);
    EXPECT_TRUE(Shell()->GetSetupBar()->IsShown());
    EXPECT_FALSE(Shell()->GetTopBar()->GetWindow()->IsVisible()) << "the bar takes the top bar's place";
    EXPECT_EQ(StageFrames(), (std::vector<int>{1, 2, 2}));
    CompareBar("staged_setup_bar_diplomacy");

    std::vector<int> executed;
    App().GetSession()->SetExecutedObserver([&executed](const CCommand& command) {
        executed.push_back(command.GetType());
    });
    for (int stage = 1; stage <= CStagedSetupManager::STAGE_NONE; ++stage)
    {
        ASSERT_TRUE(Click(Bar(), "continue")) << stage;
        ASSERT_TRUE(CCgmPrompt::IsOpen());
        CCgmPrompt* first = CCgmPrompt::GetOpen();
        if (stage == 1)
        {
            // A second press while the prompt is open opens no other.
            ASSERT_TRUE(Click(Bar(), "continue"));
            EXPECT_EQ(CCgmPrompt::GetOpen(), first);
        }
        Answer(true);
        EXPECT_EQ(Manager().GetStage(), stage);
        if (stage == 1)
            EXPECT_EQ(StageFrames(), (std::vector<int>{3, 1, 2}));
        if (stage == 2)
            EXPECT_EQ(StageFrames(), (std::vector<int>{3, 3, 1}));
    }
    // The technology stage's points may also flow into research on the way.
    EXPECT_EQ(std::count(executed.begin(), executed.end(), TOKEN_cgm_set_stage_command), 3);
    EXPECT_FALSE(Manager().IsActive());
    EXPECT_FALSE(Shell()->GetSetupBar()->IsShown());
    EXPECT_TRUE(Shell()->GetTopBar()->GetWindow()->IsVisible()) << "the top bar is back";
    EXPECT_TRUE(CMessageHandler::GetInstance().IsEnabled()) << "messages are back";
}

TEST_F(StagedSetupWindow, ThePointsShowTheirColourAndTheProgressItsFrame)
{
    ASSERT_EQ(Manager().GetStagePoints(0), 20) << "the German template's diplomacy budget";
    CCgmDiplomacyEntry* entry = Manager().GetDiplomacyEntry(CCurrentGameState::Get().GetLocalHumanPlayer().GetCountry());
    ASSERT_NE(entry, nullptr);
    CCountry* country = entry->m_Tag.GetCountry();
    ASSERT_NE(country, nullptr);
    ASSERT_EQ(entry->m_FactionWeights.size(), 3u);
    EXPECT_EQ(Bar()->FindTextBox("progress_points")->GetShownText(), std::string(1, SECTION) + "G20" + SECTION + "! / 20")
        << "nothing spent yet";
    // Each faction's full weight costs 5, a neutrality change of 12.5 one point.
    struct SCase
    {
        std::vector<int> m_Weights;
        int m_Neutrality;
        int m_Left;
        char m_Colour;
        int m_Frame;
    };
    const CFixedPoint saved = entry->m_SavedNeutrality;
    for (const SCase& choice : {SCase{{1000, 1000, 600}, 0, 7, 'Y', 36}, SCase{{1000, 1000, 1000}, 12500, 4, 'R', 21},
                                SCase{{1000, 1000, 0}, 0, 10, 'G', 51}})
    {
        std::vector<CFixedPoint> weights;
        for (int weight : choice.m_Weights)
            weights.push_back(CFixedPoint::FromRaw(weight));
        Manager().ComputeAlignmentPosition(*entry, weights);
        country->SetNeutrality(saved + CFixedPoint::FromRaw(choice.m_Neutrality));
        RunFrames(1);
        const std::string expected = std::string(1, SECTION) + choice.m_Colour + std::to_string(choice.m_Left) +
                                     SECTION + "! / 20";
        EXPECT_EQ(Bar()->FindTextBox("progress_points")->GetShownText(), expected) << choice.m_Left;
        EXPECT_EQ(Bar()->FindIcon("progress")->GetObjectParameter(), choice.m_Frame) << choice.m_Left;
    }
    CompareBar("staged_setup_bar_points");
}

TEST_F(StagedSetupWindow, ResetAsksFirstAndMenuOpensTheMenu)
{
    std::vector<int> executed;
    App().GetSession()->SetExecutedObserver([&executed](const CCommand& command) {
        executed.push_back(command.GetType());
    });
    ASSERT_TRUE(Click(Bar(), "reset"));
    Answer(false);
    EXPECT_TRUE(executed.empty()) << "no posts nothing";
    ASSERT_TRUE(Click(Bar(), "reset"));
    Answer(true);
    EXPECT_EQ(executed, std::vector<int>{TOKEN_cgm_reset_current_stage});
    EXPECT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_DIPLOMACY);

    ASSERT_TRUE(Click(Bar(), "menupause"));
    EXPECT_TRUE(Shell()->IsMenuOpen());
}
// The diplomacy screen's slider, placed where the screen puts the
// neutrality one and driven by the mouse: a drag reports at most four
// values a second, the last within an interval of its end; stored values
// are not reported, unstored ones once; the reset button restores the
// value; the markers show a restricted range. The game is left as it was.
TEST_F(StagedSetupWindow, TheDiplomacySliderReportsADragAtItsPollingRate)
{
    const std::uint64_t hash = CCurrentGameState::Get().GetStateHash();
    auto clock = std::make_unique<CSteppedClock>();
    CSteppedClock* time = clock.get();
    CCgmDiploSlider slider(*Shell(), std::move(clock));
    ASSERT_NE(slider.GetWindow(), nullptr);
    std::vector<int> reported;
    std::vector<double> reportedAt;
    slider.SetTitle("Neutrality");
    slider.SetValue(40000, true);
    slider.SetResetValue(40000);
    slider.SetValueChangedHandler([&](int value) {
        reported.push_back(value);
        reportedAt.push_back(time->m_Seconds);
    });
    slider.SetPollingInterval(0.25);
    slider.BringToFront();
    slider.Show();
    const auto* place = dynamic_cast<const CPositionType*>(App().GetGui()->FindType("cgm_position_neutrality"));
    ASSERT_NE(place, nullptr);
    slider.GetWindow()->SetPosition({static_cast<std::int16_t>(place->GetPosition().m_X),
                                     static_cast<std::int16_t>(place->GetPosition().m_Y)});
    // A frame of the owner: 50 ms pass, the slider polls.
    const auto frame = [&](int count) {
        for (int i = 0; i < count; ++i)
        {
            RunFrames(1);
            time->m_Seconds += 0.05;
            slider.Update();
        }
    };
    frame(6);
    EXPECT_TRUE(reported.empty()) << "a stored value is not reported";

    // Two seconds of dragging, a pixel a frame.
    ASSERT_NE(slider.GetBar()->GetSlider(), nullptr);
    SGuiPoint at = FindKnobPoint(slider);
    ASSERT_NE(at.m_X, 0) << "the pointer reaches the knob";
    EXPECT_TRUE(slider.OwnsElement(TopElementAt(*App().GetGraphics(), at)));
    PushMotion(Window(), at);
    frame(1);
    PushButton(Window(), SDL_MOUSEBUTTONDOWN, at);
    frame(1);
    const double start = time->m_Seconds;
    for (int step = 1; step <= 40; ++step)
    {
        PushMotion(Window(), {static_cast<std::int16_t>(at.m_X + step), at.m_Y});
        frame(1);
    }
    const double end = time->m_Seconds;
    PushButton(Window(), SDL_MOUSEBUTTONUP, {static_cast<std::int16_t>(at.m_X + 40), at.m_Y});
    frame(6);
    ASSERT_FALSE(reported.empty()) << "the drag moved the bar";
    const auto inDrag = std::count_if(reportedAt.begin(), reportedAt.end(),
                                      [&](double when) { return when >= start && when <= end; });
    EXPECT_LE(inDrag, 9) << "four a second over two seconds, one more at its start";
    EXPECT_LE(reportedAt.back(), end + 0.25 + 0.05);
    EXPECT_EQ(reported.back(), slider.GetBar()->GetValueThousandths());
    EXPECT_GT(reported.back(), 40000);

    // A value set without storing is reported once; with storing never.
    reported.clear();
    slider.SetValue(25000, false);
    frame(12);
    EXPECT_EQ(reported, std::vector<int>{25000});
    slider.SetValue(30000, true);
    frame(12);
    EXPECT_EQ(reported, std::vector<int>{25000});

    // Reset with no handler: back to the reset value, reported once.
    reported.clear();
    ASSERT_TRUE(ClickElement(slider.GetWindow()->FindButton("reset")));
    frame(12);
    EXPECT_EQ(reported, std::vector<int>{40000});

    const struct
    {
        int low, high;
        bool marked;
    } ranges[] = {{0, 100000, false}, {0, 99999, true}, {1, 100000, true}};
    for (const auto& range : ranges)
    {
        slider.SetRange(range.low, range.high);
        EXPECT_EQ(slider.GetBar()->IsLimited(), range.marked) << range.low << " " << range.high;
    }
    slider.SetRange(20000, 60000);
    frame(2);
    EXPECT_TRUE(slider.OwnsElement(slider.GetWindow()->FindTextBox("reset_text")));
    EXPECT_TRUE(slider.OwnsElement(slider.GetWindow()->FindTextBox("title")));
    EXPECT_FALSE(slider.OwnsElement(Bar()->FindButton("continue")));
    const SGuiPoint corner = slider.GetWindow()->GetLayoutPosition();
    CompareScreenPiece("staged_setup_diplo_slider", corner, {220, 44});
    EXPECT_EQ(CCurrentGameState::Get().GetStateHash(), hash) << "the slider changes nothing in the game";
}

// The screens of the first two stages, driven by the mouse: the diplomacy
// stage's screen with its sliders, a drag of the neutrality slider that
// posts one command, and the technology stage's screen with its staged
// buttons once the stage is confirmed.
TEST_F(StagedSetupWindow, TheStagesScreensTakeTheirChoicesFromTheMouse)
{
    RunFrames(3);
    auto* diplomacy = dynamic_cast<CDiplomacyView*>(Shell()->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN));
    ASSERT_NE(diplomacy, nullptr);
    ASSERT_TRUE(diplomacy->IsOpen()) << "the diplomacy stage opens its screen";
    CCgmDiploSlider* neutrality = diplomacy->GetNeutralitySlider();
    ASSERT_NE(neutrality, nullptr);
    ASSERT_EQ(diplomacy->GetFactionSliders().size(), CCurrentGameState::Get().GetFactions().size());
    // The sliders and the leave button stand on the screen, clear of the
    // faction boxes and of the selected country's panel.
    struct SArea
    {
        SGuiPoint m_Corner, m_Size;
        std::string m_Name;
    };
    // Windows under the root stand at their layout position, the others
    // at their parent's plus theirs.
    const auto areaOf = [](const CWindow& window, const std::string& name, SGuiPoint parent = {}) {
        const SGuiPoint own = window.GetLayoutPosition();
        return SArea{{static_cast<std::int16_t>(parent.m_X + own.m_X), static_cast<std::int16_t>(parent.m_Y + own.m_Y)},
                     window.GetSize(),
                     name};
    };
    std::vector<SArea> controls = {areaOf(*neutrality->GetWindow(), "neutrality")};
    for (const auto& slider : diplomacy->GetFactionSliders())
        controls.push_back(areaOf(*slider->GetWindow(), slider->GetWindow()->FindTextBox("title")->GetShownText()));
    const auto* leave = dynamic_cast<const CLabelledButton*>(diplomacy->GetLeaveButton());
    ASSERT_NE(leave, nullptr);
    // The leave button's picture is 200 x 24.
    controls.push_back({leave->GetPosition(), {200, 24}, "leave"});
    std::vector<SArea> panels = {
        areaOf(*diplomacy->GetInfo(), "country_info", diplomacy->GetWindow()->GetLayoutPosition())};
    for (std::size_t box = 0; box < diplomacy->GetFactionBoxCount(); ++box)
        panels.push_back(areaOf(*diplomacy->GetFactionBoxWindow(box), "faction box " + std::to_string(box)));
    const auto overlap = [](const SArea& one, const SArea& other) {
        return one.m_Corner.m_X < other.m_Corner.m_X + other.m_Size.m_X &&
               other.m_Corner.m_X < one.m_Corner.m_X + one.m_Size.m_X &&
               one.m_Corner.m_Y < other.m_Corner.m_Y + other.m_Size.m_Y &&
               other.m_Corner.m_Y < one.m_Corner.m_Y + one.m_Size.m_Y;
    };
    for (const SArea& control : controls)
    {
        EXPECT_TRUE(control.m_Size.m_X > 0 && control.m_Corner.m_X >= 0 && control.m_Corner.m_Y >= 0 &&
                    control.m_Corner.m_X + control.m_Size.m_X <= STAGED_SCREEN_WIDTH &&
                    control.m_Corner.m_Y + control.m_Size.m_Y <= STAGED_SCREEN_HEIGHT)
            << control.m_Name << " stands on the screen";
        for (const SArea& panel : panels)
            EXPECT_FALSE(overlap(control, panel)) << control.m_Name << " stands over " << panel.m_Name;
    }
    EXPECT_EQ(leave->GetLabelText(), GetLocalisedText("LEAVE_FACTION")) << "the leave button says what it does";
    Shell()->DrawFrame();
    std::vector<std::uint8_t> frame;
    int frameWidth = 0;
    int frameHeight = 0;
    if (App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, frameWidth, frameHeight))
        golden_frame::SaveScreenshot("staged diplomacy.png", frame, frameWidth, frameHeight);
    const SGuiPoint corner = neutrality->GetWindow()->GetLayoutPosition();
    CompareScreenPiece("staged_setup_diplomacy_sliders", corner, {2 * 220 + 4, 2 * 44 + 4});

    std::vector<int> executed;
    App().GetSession()->SetExecutedObserver([&executed](const CCommand& command) {
        executed.push_back(command.GetType());
    });
    const auto neutralityCommands = [&executed] {
        return std::count(executed.begin(), executed.end(), TOKEN_cgm_set_neutrality);
    };
    const int before = neutrality->GetValue();
    const int step = before > CCgmDiploSlider::FULL_VALUE / 2 ? -30 : 30;
    ASSERT_TRUE(DragTheNeutralityKnob(*neutrality, step)) << "the pointer reaches the knob";
    for (int frame = 0; frame < 400 && neutralityCommands() == 0; ++frame)
        RunFrames(1);
    RunFrames(20);
    EXPECT_EQ(neutralityCommands(), 1) << "one drag, one command";
    const CCountry* country = CCurrentGameState::Get().GetLocalHumanPlayer().GetCountry().GetCountry();
    ASSERT_NE(country, nullptr);
    EXPECT_NE(country->GetNeutrality().GetRaw(), before);

    ASSERT_TRUE(Click(Bar(), "continue"));
    Answer(true);
    ASSERT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_TECHNOLOGY);
    RunFrames(3);
    auto* technology = dynamic_cast<CTechnologyView*>(Shell()->GetCountryView(CInGameIdler::TECHNOLOGY_SCREEN));
    ASSERT_TRUE(technology != nullptr && technology->IsOpen()) << "the technology stage opens its screen";
    EXPECT_TRUE(technology->GetStagedClearAll() != nullptr && technology->GetStagedClearAll()->IsVisible())
        << "the staged buttons come with the screen";
    EXPECT_EQ(diplomacy->GetNeutralitySlider(), nullptr) << "the diplomacy screen closed with its controls";
    App().GetSession()->SetExecutedObserver(nullptr);
}
// In the technology stage the queue's rows are cancelled from their
// buttons, so that the points stay with the player; a click on a tree
// entry opens its technology's details, and plus beside them buys the next
// level within the points.
TEST_F(StagedSetupWindow, PlusOnAnOpenTechnologyRaisesItsLevel)
{
    ASSERT_TRUE(Click(Bar(), "continue"));
    Answer(true);
    ASSERT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_TECHNOLOGY);
    RunFrames(3);
    auto* technology = dynamic_cast<CTechnologyView*>(Shell()->GetCountryView(CInGameIdler::TECHNOLOGY_SCREEN));
    ASSERT_TRUE(technology != nullptr && technology->IsOpen());
    const CCountry* country = CCurrentGameState::Get().GetLocalHumanPlayer().GetCountry().GetCountry();
    ASSERT_NE(country, nullptr);
    ASSERT_NO_FATAL_FAILURE(CancelTheResearchQueue(*technology));

    const CTechnologyStatus& status = country->GetTechnologyStatus();
    const SBoughtLevel bought = PlusOnAnAffordableTechnology(*technology, *country);
    ASSERT_NE(bought.m_Technology, nullptr)
        << "a level within the stage's points, opened by a click on its entry and bought by plus";
    const CTechnology& chosen = *bought.m_Technology;
    const int before = bought.m_LevelBefore;
    const SGuiPoint corner = bought.m_Corner;
    for (int frame = 0; frame < 200 && status.GetLevel(chosen) == before; ++frame)
        RunFrames(1);
    EXPECT_EQ(status.GetLevel(chosen), before + 1);
    RunFrames(2);
    CompareScreenPiece("staged_setup_technology_entry", corner, {148, 48});
}
} // namespace
