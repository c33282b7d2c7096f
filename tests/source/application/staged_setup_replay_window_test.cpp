// A staged-setup game played in a real window by pushed SDL events, its
// stages' screens and the deployment window shown and updated every frame:
// the neutrality moved, a technology level bought, transports given up and
// one bought back, the deployment reset, a rebuilt unit placed by a right
// click and a transport given up again,
// each stage confirmed, then ten days at the top speed. korvane-sim, with no window, starts the same
// bookmark's game and replays the program's command log from the launch on:
// the state hash and the save right after every stage change, every hour's
// hash and the save at the end are the same.
// Needs a display (the CTest entry runs it under Xvfb) and skips without one.

#include "source/application/staged_setup_window_fixture.h"

#include "ai/script_api.h"
#include "bookmarks/bookmark.h"
#include "gamestate/command_log.h"
#include "gamestate/step_watch.h"
#include "persistence/lua_state.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/stagedsetup/staged_setup_deployment_panel.h"
#include "support/child_process.h"
#include "support/popup_answers.h"
#include "support/read_file.h"
#include "support/temp_folder.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace staged_setup_window;

constexpr std::int32_t PLAY_HOURS = 10 * 24;
// The bound of the frames that play the days.
constexpr int PLAY_SECONDS = 240;

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

class StagedSetupReplayWindow : public StagedSetupWindow
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Work.IsMade());
        // As the program's start-up: the computer's scripts get the game's
        // classes, and the passes run on the main thread for the leak check.
        SetLuaStateInitialiser(RegisterScriptApi);
        CGameState::SetThreadSetting(1);
        ASSERT_TRUE(GetProgramCommandLog().Open(LogPath()));
        StagedSetupWindow::SetUp();
    }
    void TearDown() override
    {
        StagedSetupWindow::TearDown();
        GetProgramCommandLog().Close();
        SetLuaStateInitialiser(nullptr);
        CGameState::SetThreadSetting(m_SavedThreads);
    }

    std::string LogPath() const { return (m_Work.GetPath() / "program.commands").string(); }

    // The stage each command left behind, with the state hash and the save
    // right after it, when it changed the stage.
    void NoteStageChanges()
    {
        App().GetSession()->SetExecutedObserver([this](const CCommand&) {
            const int stage = Manager().IsActive() ? Manager().GetStage() : CStagedSetupManager::STAGE_NONE;
            if (stage != m_Stage)
            {
                const CCurrentGameState& state = CCurrentGameState::Get();
                m_StageHashes += "stage " + std::to_string(stage) + " hash: " + FormatHash(state.GetStateHash()) + "\n";
                const std::vector<std::uint8_t> save = state.WriteSavedGame(false);
                m_StageSaves.emplace_back(save.begin(), save.end());
            }
            m_Stage = stage;
        });
    }
    // The bar's continue, agreed to: the next stage begins.
    void ConfirmTheStage(int next)
    {
        ASSERT_TRUE(Click(Bar(), "continue"));
        Answer(true);
        ASSERT_EQ(Manager().IsActive() ? Manager().GetStage() : CStagedSetupManager::STAGE_NONE, next);
        RunFrames(3);
    }

    void MoveTheNeutrality() const
    {
        auto* diplomacy = dynamic_cast<CDiplomacyView*>(Shell()->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN));
        ASSERT_TRUE(diplomacy != nullptr && diplomacy->IsOpen());
        const CCgmDiploSlider* neutrality = diplomacy->GetNeutralitySlider();
        ASSERT_NE(neutrality, nullptr);
        const CCountry& country = Player();
        const std::int64_t before = country.GetNeutrality().GetRaw();
        const int step = neutrality->GetValue() > CCgmDiploSlider::FULL_VALUE / 2 ? -30 : 30;
        ASSERT_TRUE(DragTheNeutralityKnob(*neutrality, step));
        for (int frame = 0; frame < 400 && country.GetNeutrality().GetRaw() == before; ++frame)
            RunFrames(1);
        ASSERT_NE(country.GetNeutrality().GetRaw(), before) << "the drag moved the neutrality";
    }
    void BuyATechnologyLevel() const
    {
        auto* technology = dynamic_cast<CTechnologyView*>(Shell()->GetCountryView(CInGameIdler::TECHNOLOGY_SCREEN));
        ASSERT_TRUE(technology != nullptr && technology->IsOpen());
        ASSERT_NO_FATAL_FAILURE(CancelTheResearchQueue(*technology));
        const SBoughtLevel bought = PlusOnAnAffordableTechnology(*technology, Player());
        ASSERT_NE(bought.m_Technology, nullptr);
        const CTechnologyStatus& status = Player().GetTechnologyStatus();
        for (int frame = 0; frame < 200 && status.GetLevel(*bought.m_Technology) == bought.m_LevelBefore; ++frame)
            RunFrames(1);
        ASSERT_EQ(status.GetLevel(*bought.m_Technology), bought.m_LevelBefore + 1);
    }
    // Plus or minus of the deployment window: one transport more or less.
    void ChangeTheTransports(const char* button, int change) const
    {
        CWindow* deploy = Bar()->FindWindow(CCgmDeploymentPanel::WINDOW_NAME);
        ASSERT_TRUE(deploy != nullptr && deploy->IsVisible());
        const int before = Player().GetTransports();
        ASSERT_TRUE(Click(deploy, button));
        RunFrames(2);
        ASSERT_EQ(Player().GetTransports(), before + change)
            << button << " with " << Manager().GetRemainingPoints(CStagedSetupManager::STAGE_DEPLOYMENT)
            << " points left";
    }
    void ResetTheDeployment() const
    {
        ASSERT_TRUE(Click(Bar(), "reset"));
        Answer(true);
        RunFrames(2);
        ASSERT_EQ(Player().GetTransports(), Manager().GetLocalDeploymentEntry()->m_SavedTransports)
            << "the transports as the stage began";
    }
    // A unit the reset rebuilt, placed in a neighbouring province of its
    // country by a right click: the replay finds it by its identity.
    void PlaceARebuiltUnit() const
    {
        CUnit* army = nullptr;
        CProvince* target = nullptr;
        for (CUnit* unit : LandUnitsOf(Player()))
            if (army == nullptr && (target = FindOwnNeighbour(*unit)) != nullptr)
                army = unit;
        ASSERT_NE(army, nullptr);
        ASSERT_TRUE(RightClickWith(*army, *target));
        EXPECT_EQ(army->GetLocation(), target) << "placed at once";
    }
    static CCountry& Player() { return *CCurrentGameState::Get().GetLocalHumanPlayer().GetCountry().GetCountry(); }

    // A frame of the running game; the hash of each hour run is kept.
    void PlayFrame()
    {
        m_World->RunFrames(1);
        CCurrentGameState& state = CCurrentGameState::Get();
        if (const std::optional<SHourHash> hash = state.GetStepWatch().GetLatestOwn())
            m_Hours.try_emplace(hash->m_Hour, state.GetDate().ToString() + " " + FormatHash(hash->m_Hash));
    }
    // At the top speed until the hour has passed, the popups answered;
    // then paused.
    void PlayOnTo(std::int32_t hour)
    {
        for (int step = CGameState::SLOWEST_SPEED; step < CGameState::FASTEST_SPEED; ++step)
            PushText(Window(), "+");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(PLAY_SECONDS);
        CCurrentGameState& state = CCurrentGameState::Get();
        const auto frame = [this] { PlayFrame(); };
        while (state.GetDate().GetHours() < hour && std::chrono::steady_clock::now() < deadline)
            PlayOnAFrame(*Shell(), Window(), frame);
        ASSERT_TRUE(AnswerThePopupsAndPause(*Shell(), Window(), frame));
        ASSERT_GE(state.GetDate().GetHours(), hour) << state.GetDate().ToString();
        // What the last frames posted runs in the pause, so that nothing waits.
        for (int pause = 0; pause < 3; ++pause)
            PlayFrame();
    }
    std::string HourLines() const
    {
        std::string lines;
        for (const auto& [hour, line] : m_Hours)
            lines += line + "\n";
        return lines;
    }

    // korvane-sim on the tiny world, replaying the log from the bookmark's
    // launch; its output.
    std::string Replay(const std::string& bookmark, const std::string& player)
    {
        const std::filesystem::path data = GetGeneratedWorld(EWorldSize::TINY).m_Folder / "data";
        const std::filesystem::path output = m_Work.GetPath() / "replay.out";
        CChildProcess driver(Quoted(KORVANE_SIM_PATH) + " --data " + Quoted(data.string()) + " --userdir " +
                                 Quoted((m_Work.GetPath() / "sim_user").string()) + " --threads 1 --staged " +
                                 Quoted(bookmark) + " --country " + Player().GetTag().ToString() + " --name " +
                                 Quoted(player) + " --replay " + Quoted(LogPath()) + " --stage-saves " +
                                 Quoted(m_Work.GetPath().string()) + " --hash-every-hour " +
                                 Quoted((m_Work.GetPath() / "replay.hashes").string()) + " --save " +
                                 Quoted((m_Work.GetPath() / "replay.kvnr").string()),
                             output);
        EXPECT_EQ(driver.Wait(), 0) << ReadFile(output);
        return ReadFile(output);
    }

    int m_SavedThreads = CGameState::GetThreadSetting();
    CTempFolder m_Work{"staged_replay_work"};
    int m_Stage = CStagedSetupManager::STAGE_DIPLOMACY;
    std::string m_StageHashes;
    std::vector<std::string> m_StageSaves;
    std::map<std::int32_t, std::string> m_Hours;
};

TEST_F(StagedSetupReplayWindow, TheProgramsStagesAndDaysReplayAlikeWithoutAWindow)
{
    ASSERT_TRUE(Manager().IsActive());
    CCurrentGameState& state = CCurrentGameState::Get();
    const std::string player = state.GetLocalHumanPlayer().GetName();
    const std::string bookmark =
        CBookmarkList::GetInstance().GetBookmarks(CBookmarkList::HALF_STAGED_SETUP).begin()->GetName();
    NoteStageChanges();

    ASSERT_NO_FATAL_FAILURE(MoveTheNeutrality());
    ASSERT_NO_FATAL_FAILURE(ConfirmTheStage(CStagedSetupManager::STAGE_TECHNOLOGY));
    ASSERT_NO_FATAL_FAILURE(BuyATechnologyLevel());
    ASSERT_NO_FATAL_FAILURE(ConfirmTheStage(CStagedSetupManager::STAGE_DEPLOYMENT));
    // Two transports given up pay for one bought back.
    ASSERT_NO_FATAL_FAILURE(ChangeTheTransports("convoy_minus", -1));
    ASSERT_NO_FATAL_FAILURE(ChangeTheTransports("convoy_minus", -1));
    ASSERT_NO_FATAL_FAILURE(ChangeTheTransports("convoy_plus", 1));
    ASSERT_NO_FATAL_FAILURE(ResetTheDeployment());
    ASSERT_NO_FATAL_FAILURE(PlaceARebuiltUnit());
    ASSERT_NO_FATAL_FAILURE(ChangeTheTransports("convoy_minus", -1));
    ASSERT_NO_FATAL_FAILURE(ConfirmTheStage(CStagedSetupManager::STAGE_NONE));
    ASSERT_FALSE(Manager().IsActive());

    const std::int32_t entered = state.GetDate().GetHours();
    ASSERT_NO_FATAL_FAILURE(PlayOnTo(entered + PLAY_HOURS));
    App().GetSession()->SetExecutedObserver(nullptr);
    const std::vector<std::uint8_t> programEnd = state.WriteSavedGame(false);

    ASSERT_EQ(std::count(m_StageHashes.begin(), m_StageHashes.end(), '\n'), 3) << m_StageHashes;
    ASSERT_GE(m_Hours.size(), static_cast<std::size_t>(PLAY_HOURS));
    const std::string replayed = Replay(bookmark, player);
    EXPECT_EQ(OutputValue(replayed, "hours run"), std::to_string(state.GetDate().GetHours() - entered));
    std::string simStages;
    for (const std::string& line : SplitLines(replayed))
        if (line.rfind("stage ", 0) == 0)
            simStages += line + "\n";
    EXPECT_EQ(m_StageHashes, simStages) << "the hashes at the stages' ends";
    for (std::size_t stage = 0; stage < m_StageSaves.size(); ++stage)
        EXPECT_TRUE(SaveWithoutPlayer(m_StageSaves[stage]) ==
                    SaveWithoutPlayer(ReadFile(m_Work.GetPath() / ("stage_" + std::to_string(stage + 1) + ".kvnr"))))
            << "the saves at the end of stage " << stage;
    EXPECT_EQ(HourLines(), ReadFile(m_Work.GetPath() / "replay.hashes")) << "the hours' hashes";
    EXPECT_TRUE(SaveWithoutPlayer(std::string(programEnd.begin(), programEnd.end())) ==
                SaveWithoutPlayer(ReadFile(m_Work.GetPath() / "replay.kvnr")))
        << "the saves";
}
} // namespace
