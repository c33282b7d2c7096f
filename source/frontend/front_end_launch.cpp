// The ways out of the front end: a launch into the in-game shell (from the
// game setup, the tutorial or a quick start), the nudge tool, and the end
// of the program. Screens only raise the request; the frame carries it out.

#include "frontend/front_end.h"

#include "application/in_game_idler.h"
#include "application/nudge_idler.h"
#include "application/orv_application.h"
#include "commands/clock_commands.h"
#include "country/country.h"
#include "country/country_database.h"
#include "frontend/front_end_state.h"
#include "frontend/front_end_view.h"
#include "gamestate/current_game_state.h"
#include "gamestate/first_game.h"
#include "gamestate/history_database.h"
#include "gamestate/human_player.h"
#include "gamestate/new_game.h"
#include "gui/button.h"
#include "gui/window.h"
#include "net/session.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "rules/date.h"
#include "sound/music.h"

#include <cmath>
#include <limits>

namespace
{
constexpr const char* QUICK_START_PLAYER = "Human";
// The player's areas the computer runs in a quick start.
constexpr int QUICK_START_AUTOMATED_AREAS = 5;

CCountryTag QuickStartTag(int row)
{
    return CCountryDataBase::GetInstance().GetTag(CFrontEnd::QUICK_STARTS[static_cast<std::size_t>(row)].m_Tag);
}

std::string LocalCountryName()
{
    const CCountryTag tag = CCurrentGameState::Get().GetLocalTag();
    return tag.IsValid() ? tag.GetName() : std::string();
}
} // namespace

std::string CFrontEnd::ComposeLaunchLog(bool multiplayer, bool host, const std::string& date,
                                        const std::string& countryName)
{
    std::string text = multiplayer ? "\n\n\t\t[[ Launching MULTIPLAYER-game ]]\n" : "\n\n\t\t[[ Launching SINGLEPLAYER-game ]]\n";
    if (multiplayer)
        text += std::string("\tServer: ") + (host ? "yes" : "no") + "\n";
    text += "\tStart-date: " + date + "\n";
    text += "\tCountry: " + countryName + "\n\n";
    return text;
}

std::int32_t CFrontEnd::MakeLaunchSeed(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    constexpr double LIMIT = 9.2e18;
    const auto whole = static_cast<std::int64_t>(std::trunc(std::clamp(seconds, -LIMIT, LIMIT)));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

// A launch waits for the current screen to be ready for it (the game setup
// while a saved game is still arriving), which keeps its frame meanwhile.
void CFrontEnd::UpdateLaunch()
{
    if (m_LaunchRequest)
    {
        if (!m_LaunchPrepared)
        {
            CFrontEndView* screen = GetScreen(m_CurrentScreen);
            if (screen != nullptr && !screen->PrepareLaunch())
                return;
            m_LaunchPrepared = true;
        }
        Launch();
        return;
    }
    if (m_NudgeRequest)
    {
        OpenPositionEditor();
        return;
    }
    if (CFrontEndView* screen = GetScreen(m_CurrentScreen))
        screen->Update();
}

// The launch request stays set: the front end draws nothing more until the
// application leaves it at the switch.
void CFrontEnd::Launch()
{
    if (m_Application == nullptr || m_Application->GetRequestedIdler() != nullptr)
        return;
    SetCursor(CURSOR_BUSY);
    // A game the setup launches as the host or a client of several machines
    // (the multiplayer menu and the lobby chose that mode) plays as one: its
    // shell stands in the in-game lobby until every player is there.
    if (m_CurrentScreen == SCREEN_GAME_SETUP)
        SetMultiplayer(GetSetupMode() != SETUP_SINGLE_PLAYER);
    CCurrentGameState& state = CCurrentGameState::Get();
    LOG(LOG_CATEGORY_GAME) << ComposeLaunchLog(IsMultiplayerGame(), m_ConnectRequest.m_Host,
                                               state.GetDate().ToString(), LocalCountryName())
                           << std::endl;
    state.ValidateHumanControllers();
    auto* shell = new CInGameIdler(m_Graphics, m_Gui, m_Application, IsMultiplayerGame(), m_ConnectRequest);
    shell->SetJoinedRoom(std::move(m_JoinedRoom));
    m_Application->RequestIdler(shell);
    if (CFrontEndView* screen = GetScreen(m_CurrentScreen))
        screen->Hide();
}

// The request stays set while another mode is on its way; without an
// application there is nothing to switch to and it is dropped.
void CFrontEnd::OpenPositionEditor()
{
    if (m_Application == nullptr)
    {
        m_NudgeRequest = false;
        return;
    }
    if (m_Application->GetRequestedIdler() != nullptr)
        return;
    m_NudgeRequest = false;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Opening the position editor" << std::endl;
    m_Application->RequestIdler(new CNudgeIdler(m_Application, m_Graphics, m_Gui, m_Application->GetGraphicalMap()));
    if (CFrontEndView* screen = GetScreen(m_CurrentScreen))
        screen->Hide();
}

// "--nudge" on the command line opens the position editor at once.
void CFrontEnd::OpenPositionEditorWhenAsked()
{
    if (m_Application != nullptr && !m_LaunchRequest && m_Application->TakePositionEditorRequest())
        m_NudgeRequest = true;
}

// "--country" and "--load" on the command line launch their game at once,
// as a quick start would.
void CFrontEnd::LaunchFirstGameWhenAsked()
{
    if (m_Application == nullptr || m_LaunchRequest || !m_Application->GetFirstGame().IsRequested())
        return;
    const SFirstGameOptions options = m_Application->TakeFirstGame();
    CSession* session = GetSession();
    if (session == nullptr)
        return;
    SetMultiplayer(false);
    if (StartFirstGame(options, *session, false).IsValid())
        m_LaunchRequest = true;
}

bool CFrontEnd::IsQuickStartPlayable(int row)
{
    if (row < 0 || row >= static_cast<int>(QUICK_STARTS.size()))
        return false;
    const CCountryTag tag = QuickStartTag(row);
    const CCountry* country = tag.IsValid() ? tag.GetCountry() : nullptr;
    return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
}

void CFrontEnd::QuickStart(int row)
{
    if (!IsQuickStartPlayable(row))
    {
        LOG(LOG_CATEGORY_ERROR) << "Quick start " << row << " has no country that owns a province; nothing starts"
                                << std::endl;
        return;
    }
    CSession* session = GetSession();
    if (m_LaunchRequest || session == nullptr)
        return;
    // After a visit to the multiplayer menu the game would launch as one of
    // several machines.
    SetMultiplayerMode(0);
    SetMultiplayer(false);
    // A new game from history at the quick start's date: history moves
    // there before the game takes its wars, armies and events over, so that
    // what history ends before the date has ended.
    ResetGameState(true);
    CCurrentGameState& state = CCurrentGameState::Get();
    const COrvDate date(QUICK_STARTS[static_cast<std::size_t>(row)].m_Date);
    CHistoryDataBase::GetInstance().MoveToDate(date, state.GetDate());
    state.SetDate(date);
    SetUpNewGame(nullptr);
    state.RefreshIntel();

    CHumanPlayer player(QUICK_START_PLAYER, session->GetMachineId(), false);
    player.SetPrimaryLocal(true);
    const double seconds = m_Application != nullptr ? m_Application->GetClock().GetTime() : 0.0;
    session->PostCommand(std::make_unique<CSetRandomSeed>(MakeLaunchSeed(seconds), 0));

    const CCountryTag tag = QuickStartTag(row);
    state.SetController(tag.GetIndex(), CCurrentGameState::CONTROLLER_LOCAL_HUMAN);
    state.SetLocalTag(tag);
    state.SetPlayersChanged(true);
    player.SetCountry(tag);
    player.SetResearchSliderAutomation(1);
    for (int area = 0; area < QUICK_START_AUTOMATED_AREAS; ++area)
        player.SetAutomation(area, 1);
    state.AddHumanPlayer(player);
    m_LaunchRequest = true;
}

void CFrontEnd::Quit()
{
    if (CWindow* menu = GetMainMenuWindow())
        for (const char* name : QUIT_DISABLED_BUTTONS)
            if (auto* button = dynamic_cast<CButton*>(menu->FindButton(name)))
                button->Disable();
    if (CMusic* music = CMusic::GetInstance())
        music->Stop();
    SetCursor(CURSOR_BUSY);
    // Posted once: the frame loop ends with the frame that takes it.
    if (!m_QuitRequested && m_Application != nullptr)
        m_Application->PostQuitMessage(0);
    m_QuitRequested = true;
}
