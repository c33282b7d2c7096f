// The staged setup's deployment stage in a real window, driven by pushed SDL
// events: the bar's deployment window buys and gives up ships within the
// points left, Shift by a convoy order's size and Control back to the start;
// its buttons lock once the player confirmed or the country is in exile;
// "build" toggles the constructions window; once confirmed the production
// screen and the reorganise window close; a right click places a unit.

#include "source/application/staged_setup_window_fixture.h"

#include "application/in_game_screen.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "net/session.h"
#include "rules/defines.h"
#include "screens/stagedsetup/staged_setup_deployment_panel.h"
#include "screens/unitpanel/reorg_panel.h"
#include "stagedsetup/staged_setup_commands.h"
#include "support/map_play_points.h"
#include "units/unit.h"

#include <map>
#include <span>

namespace
{
using namespace staged_setup_window;

// Where the generated windows lie under the centred bar.
constexpr std::int16_t BAR_LEFT = (STAGED_SCREEN_WIDTH - 640) / 2;
// The corners and sizes are screen pixels that cut out the compared pictures, so they must follow
// the generated layout; the bar is 640 wide and centred.
constexpr SGuiPoint DEPLOY_CORNER{BAR_LEFT + 200, 44};
constexpr SGuiPoint DEPLOY_SIZE{270, 114};
// The top edge is at 40 + 114 + 8 = 162, just below the deployment piece, which ends at 44 + 114 =
// 158.
constexpr SGuiPoint CONSTRUCTIONS_CORNER{BAR_LEFT + 200, 40 + 114 + 8};
constexpr SGuiPoint CONSTRUCTIONS_SIZE{160, 60};

// Queues one key press or release for the window. The modifier has to be written into the event
// itself, because pushing an event does not change SDL's own keyboard state. SDL_PushEvent returns
// 1 only if the event was queued.
void PushModifier(SDL_Window* window, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = down ? mod : KMOD_NONE;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Clicks through the earlier stages so that each test begins in the deployment stage, and puts
// back the economy defines a test changed. Tests set up points and flags directly on the manager's
// entries, then run a frame so that the windows follow.
class StagedSetupDeploymentWindow : public StagedSetupWindow
{
protected:
    void SetUp() override
    {
        StagedSetupWindow::SetUp();
        // A skip or a failed ASSERT in the base set-up leaves only that function, so it has to be
        // asked for here before the bar is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each stage takes one "continue" and a yes to the question that follows; the check after
        // the loop proves that the right stage was reached.
        for (int stage = 1; stage <= CStagedSetupManager::STAGE_DEPLOYMENT; ++stage)
        {
            ASSERT_TRUE(Click(Bar(), "continue"));
            Answer(true);
        }
        ASSERT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_DEPLOYMENT);
        RunFrames(2);
    }
    void TearDown() override
    {
        for (EEconomyDefine define : {EEconomyDefine::CONVOY_BUILD_COST, EEconomyDefine::CONVOY_BUILD_TIME,
                                      EEconomyDefine::ESCORT_BUILD_COST, EEconomyDefine::ESCORT_BUILD_TIME,
                                      EEconomyDefine::CONVOY_CONSTRUCTION_SIZE})
            if (m_Saved.count(define) != 0)
                SetDefine(define, m_Saved[define]);
        StagedSetupWindow::TearDown();
    }
    // Writes the raw value, in thousandths: 5000 stands for 5. The defines are shared by the whole
    // process, hence the restoring in TearDown.
    void SetDefine(EEconomyDefine define, int raw)
    {
        std::span<std::int32_t> economy = CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY);
        // emplace keeps an entry that is already there, so the first value survives repeated
        // changes, and TearDown can restore through this same method.
        m_Saved.emplace(define, economy[static_cast<std::size_t>(define)]);
        economy[static_cast<std::size_t>(define)] = raw;
    }
    CWindow* Deploy() const { return Bar()->FindWindow(CCgmDeploymentPanel::WINDOW_NAME); }
    CWindow* Constructions() const { return Bar()->FindWindow(CCgmConstructionsPanel::WINDOW_NAME); }
    static CCountry& Player() { return *CCurrentGameState::Get().GetLocalHumanPlayer().GetCountry().GetCountry(); }
    static CCgmDeploymentEntry& Entry() { return *Manager().GetLocalDeploymentEntry(); }
    // The points left become that many, from the next refresh on; the
    // budget raised first so that none is cut at 0.
    void LeavePoints(int points) const
    {
        // Suppose the player is 50 points over and the remainder reads 0: adding 3 would leave
        // -47. With the large sum added first it reads 999950, and adding 3 - 999950 leaves
        // exactly 3.
        constexpr int LARGE = 1000000;
        Entry().m_TotalPoints += LARGE;
        Manager().SetRefreshNeeded(true);
        RunFrames(1);
        Entry().m_TotalPoints += points - Manager().GetRemainingPoints(CStagedSetupManager::STAGE_DEPLOYMENT);
        Manager().SetRefreshNeeded(true);
        RunFrames(1);
        ASSERT_EQ(Manager().GetRemainingPoints(CStagedSetupManager::STAGE_DEPLOYMENT), points);
    }
    // A button pressed with the modifier held.
    void ClickWith(const char* name, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod) const
    {
        // The press gets a frame of its own, so the modifier is already held when the click
        // arrives; the release follows so that later clicks are plain ones.
        PushModifier(Window(), key, scancode, mod, true);
        RunFrames(1);
        ASSERT_TRUE(Click(Deploy(), name));
        PushModifier(Window(), key, scancode, mod, false);
        RunFrames(2);
    }
    // A name that finds no button counts as not enabled.
    bool IsEnabled(const char* name) const
    {
        const auto* button = dynamic_cast<const CButton*>(Deploy()->FindButton(name));
        return button != nullptr && !button->IsDisabled();
    }

    // The raw values from before the first change, by define.
    std::map<EEconomyDefine, int> m_Saved;
};

TEST_F(StagedSetupDeploymentWindow, TheShipButtonsKeepThePlayerWithinThePointsLeft)
{
    ASSERT_NE(Deploy(), nullptr);
    ASSERT_NE(Constructions(), nullptr);
    EXPECT_TRUE(Deploy()->IsVisible()) << "the stage shows the deployment window";
    EXPECT_FALSE(Constructions()->IsVisible());
    EXPECT_EQ(Deploy()->FindTextBox("convoy_text")->GetShownText(), std::to_string(Player().GetTransports()));

    // Orders of five ships: a transport of 1.500 points, an escort of 1.000.
    SetDefine(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE, 5000);
    SetDefine(EEconomyDefine::CONVOY_BUILD_COST, 7500);
    SetDefine(EEconomyDefine::CONVOY_BUILD_TIME, 1000);
    SetDefine(EEconomyDefine::ESCORT_BUILD_COST, 5000);
    SetDefine(EEconomyDefine::ESCORT_BUILD_TIME, 1000);
    // An order's 7500 spread over five ships gives 1500 each, and 5000 gives 1000.
    ASSERT_EQ(Manager().GetTransportCost(Entry()).GetRaw(), 1500);
    ASSERT_EQ(Manager().GetEscortCost(Entry()).GetRaw(), 1000);
    LeavePoints(3);

    const int start = Player().GetTransports();
    // A ship's cost counts in whole points here, so 1.500 is charged as 1: three points become
    // two, and the Shift step of five ships is refused as a whole, not cut down to two.
    ASSERT_TRUE(Click(Deploy(), "convoy_plus"));
    EXPECT_EQ(Player().GetTransports(), start + 1) << "1 × 1 ≤ 3";
    ClickWith("convoy_plus", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    EXPECT_EQ(Player().GetTransports(), start + 1) << "5 × 1 > 2 left";

    // The command sets the count directly, false for transports and true for escorts, so the next
    // step starts from 2 whatever the country began with.
    App().GetSession()->PostCommand(std::make_unique<CCgmSetConvoyEscortCommand>(Player().GetTag(), false, 2));
    RunFrames(2);
    ClickWith("convoy_minus", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    EXPECT_EQ(Player().GetTransports(), 0) << "a step of five from two ends at none";
    ASSERT_TRUE(Click(Deploy(), "convoy_minus"));
    EXPECT_EQ(Player().GetTransports(), 0);

    // Four escorts at the start, none now: back to four only once 4 points are left.
    Entry().m_SavedEscorts = 4;
    App().GetSession()->PostCommand(std::make_unique<CCgmSetConvoyEscortCommand>(Player().GetTag(), true, 0));
    RunFrames(2);
    // The points are set after the escorts are cleared, so that exactly 3 are left when the button
    // is pressed. Four escorts at 1 point each need 4.
    LeavePoints(3);
    ClickWith("escort_plus", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    EXPECT_EQ(Player().GetEscorts(), 0) << "4 points to restore, 3 left";
    // The limit is inclusive: 4 points are enough for a cost of 4.
    LeavePoints(4);
    ClickWith("escort_plus", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    EXPECT_EQ(Player().GetEscorts(), 4);
    // From 7, above the saved 4, Control on the minus button goes down to 4 in one click and not
    // to none.
    App().GetSession()->PostCommand(std::make_unique<CCgmSetConvoyEscortCommand>(Player().GetTag(), true, 7));
    RunFrames(2);
    ClickWith("escort_minus", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    EXPECT_EQ(Player().GetEscorts(), 4) << "more than at the start: restored at once";
    RunFrames(1);
    CompareScreenPiece("staged_setup_deploy_window", DEPLOY_CORNER, DEPLOY_SIZE);
}

TEST_F(StagedSetupDeploymentWindow, TheButtonsLockOnceConfirmedOrInExileAndBuildTogglesTheBuilders)
{
    ASSERT_NE(Deploy(), nullptr);
    CCgmPlayerEntry* local = Manager().FindPlayer(CCurrentGameState::Get().GetLocalHumanPlayer().GetId());
    ASSERT_NE(local, nullptr);
    // The flag is set directly, without pressing "continue", so the stage stays the same and only
    // the lock is tested.
    local->m_Confirmed = true;
    RunFrames(1);
    for (const char* name : {"build", "convoy_plus", "convoy_minus", "escort_plus", "escort_minus"})
        EXPECT_FALSE(IsEnabled(name)) << name;
    local->m_Confirmed = false;
    RunFrames(1);
    EXPECT_TRUE(IsEnabled("convoy_plus"));
    // Exile is tried with the confirmation taken back, so that it alone can be what locks the
    // button.
    Player().SetGovernmentInExileFlag(true);
    RunFrames(1);
    EXPECT_FALSE(IsEnabled("convoy_plus")) << "never in exile";
    Player().SetGovernmentInExileFlag(false);
    RunFrames(1);

    ASSERT_TRUE(Click(Deploy(), "build"));
    EXPECT_TRUE(Constructions()->IsVisible());
    CompareScreenPiece("staged_setup_constructions_window", CONSTRUCTIONS_CORNER, CONSTRUCTIONS_SIZE);
    ASSERT_TRUE(Click(Deploy(), "build"));
    EXPECT_FALSE(Constructions()->IsVisible());
    // The window is opened a third time because the builder's button is inside it.
    ASSERT_TRUE(Click(Deploy(), "build"));
    ASSERT_TRUE(Click(Constructions(), "division"));
    EXPECT_FALSE(Constructions()->IsVisible()) << "a builder hides the window";
    EXPECT_TRUE(Shell()->IsCountryViewOpen());
    EXPECT_EQ(Shell()->GetCurrentCountryView(), CInGameIdler::PRODUCTION_SCREEN);
    local->m_Confirmed = true;
    RunFrames(1);
    EXPECT_FALSE(Shell()->IsCountryViewOpen()) << "nothing is built once the stage is confirmed";
    local->m_Confirmed = false;
}

// The reorganise window stays while the player still buys. Once the stage
// is confirmed it closes when the production screen was the last one shown;
// after another screen it stays.
TEST_F(StagedSetupDeploymentWindow, ConfirmingClosesTheReorganiseWindowAfterTheProductionScreen)
{
    CInGameIdler& shell = *Shell();
    CCgmPlayerEntry* local = Manager().FindPlayer(CCurrentGameState::Get().GetLocalHumanPlayer().GetId());
    ASSERT_NE(local, nullptr);
    // Two of the player's units in one province: the window reorganises
    // units that stand together.
    CUnit* left = nullptr;
    CUnit* right = nullptr;
    const std::vector<CUnit*> units = LandUnitsOf(Player());
    // j starts after i, so a unit is never paired with itself, and both loops stop as soon as
    // right is set.
    for (std::size_t i = 0; i < units.size() && right == nullptr; ++i)
        for (std::size_t j = i + 1; j < units.size() && right == nullptr; ++j)
            if (units[i]->GetLocation() == units[j]->GetLocation())
            {
                left = units[i];
                right = units[j];
            }
    ASSERT_NE(right, nullptr) << "the unit file places two units together";
    // Selects the two units afresh and opens the window from the multi-unit panel, which needs a
    // few frames to appear. A failed ASSERT in here leaves only the lambda.
    const auto reorganise = [&] {
        shell.ClearSelection();
        shell.AddToSelection(*left);
        shell.AddToSelection(*right);
        RunFrames(3);
        ASSERT_NE(shell.GetScreen()->GetMultiUnitPanel(), nullptr);
        ASSERT_TRUE(ClickElement(shell.GetScreen()->GetMultiUnitPanel()->FindButton("reorganizebutton")));
        ASSERT_NE(shell.GetReorgPanel(), nullptr);
        ASSERT_TRUE(shell.GetReorgPanel()->IsShown());
    };
    const auto confirm = [&](bool confirmed) {
        local->m_Confirmed = confirmed;
        RunFrames(1);
    };

    ASSERT_FALSE(shell.IsCountryViewOpen());
    // The view last shown is remembered even while no country view is open, and the window's
    // closing depends on it; this first half needs it to be another than production.
    ASSERT_EQ(shell.GetCurrentCountryView(), CInGameIdler::TECHNOLOGY_SCREEN) << "the last stage's screen";
    reorganise();
    confirm(true);
    EXPECT_TRUE(shell.GetReorgPanel()->IsShown()) << "the technology screen was the last shown";
    confirm(false);
    shell.ClearSelection();
    RunFrames(1);

    // Opening a builder makes production the last view shown. Confirming then closes the screen,
    // but the view stays remembered for the second half.
    ASSERT_TRUE(Click(Deploy(), "build"));
    ASSERT_TRUE(Click(Constructions(), "division"));
    ASSERT_TRUE(shell.IsCountryViewOpen());
    confirm(true);
    ASSERT_FALSE(shell.IsCountryViewOpen());
    confirm(false);
    reorganise();
    // One more frame without confirmation shows that the remembered production screen alone does
    // not close the window.
    RunFrames(1);
    EXPECT_TRUE(shell.GetReorgPanel()->IsShown()) << "not confirmed yet";
    confirm(true);
    EXPECT_FALSE(shell.GetReorgPanel()->IsShown()) << "the production screen was the last shown";
    confirm(false);
    shell.ClearSelection();
}

TEST_F(StagedSetupDeploymentWindow, ARightClickPlacesTheSelectedUnitAtOnce)
{
    CUnit* army = nullptr;
    CProvince* target = nullptr;
    // Stops at the first unit with a neighbouring province of the player's own; army and target
    // are therefore set as a pair.
    for (CUnit* unit : LandUnitsOf(Player()))
        if ((target = FindOwnNeighbour(*unit)) != nullptr)
        {
            army = unit;
            break;
        }
    ASSERT_NE(army, nullptr);
    // This command is never posted: it only asks beforehand whether the move is allowed, so a
    // failure later points to the click. The sender is set as it would be for the local player's
    // own command.
    CCgmTeleportUnitCommand check(*army, target->GetProvinceID());
    check.SetSender(CCurrentGameState::Get().GetLocalHumanPlayer().GetId());
    ASSERT_TRUE(check.IsValid()) << "the neighbour takes a placed unit";
    ASSERT_TRUE(RightClickWith(*army, *target));
    EXPECT_EQ(army->GetLocation(), target) << "placed, not marched";
    // An empty path tells placing from marching: no movement order was left behind.
    EXPECT_TRUE(army->GetPath().empty());
}
} // namespace
