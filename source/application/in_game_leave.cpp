// The ways out of a running game: the quit and resign dialogs, the scenario's
// end-game window, the offer to end a free game, and the frame's leave test
// that carries out what they ask for: the end-of-game screen, the return to
// the start, or the end of the program. Also the countdown of a pause in a
// game of several machines and the notice that shows it.

#include "application/in_game_idler.h"

#include "application/back_end_idler.h"
#include "application/confirmations.h"
#include "application/hot_join_lobby.h"
#include "application/orv_application.h"
#include "application/orv_dialog.h"
#include "application/quit_dialog.h"
#include "commands/clock_commands.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/new_game.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "input/mouse.h"
#include "institutions/faction.h"
#include "institutions/victory_conditions.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "rules/scenario.h"
#include "sound/music.h"
#include "text/localised_text.h"

#include <cmath>

namespace in_game_leave
{
constexpr const char* END_GAME_WINDOW = "endgame_dialog";
constexpr const char* REBEL_TAG = "REB";
// How long a leaving machine gives its peers to hear it go.
constexpr int LEAVE_TIMEOUT_MS = 3000;
constexpr int ARROW_CURSOR = 0;
constexpr const char* WON_ICONS[] = {"scenario_axis_win", "scenario_comintern_win", "scenario_allies_win"};
} // namespace in_game_leave

void CInGameIdler::RequestQuit()
{
    ClearMapArrows();
    m_QuitRequest = true;
}

void CInGameIdler::OpenQuitDialog()
{
    OpenLeaveDialog(CQuitDialog::QUIT);
}

void CInGameIdler::OpenResignDialog()
{
    OpenLeaveDialog(CQuitDialog::RESIGN);
}

void CInGameIdler::OpenLeaveDialog(const char* key)
{
    if (m_Gui == nullptr)
        return;
    auto* dialog = new CQuitDialog(this, *m_Gui, key);
    if (COrvDialogGui* window = dialog->GetWindow())
    {
        window->SetLeftShield(GetPlayerTag());
        window->SetRightShield(GetPlayerTag());
    }
    AddUpdateable(dialog);
}

std::string CInGameIdler::GetEndGameKeySuffix() const
{
    const CCurrentGameState& state = CCurrentGameState::Get();
    const CCountry* country = GetPlayerTag().GetCountry();
    const CVictoryConditionManager& conditions = state.GetVictoryConditions();
    const int fulfilled = country != nullptr ? conditions.CountFulfilled(country->GetFaction()) : 0;
    return fulfilled < conditions.GetNumberToWin() ? "_LOSS" : "_WIN";
}

void CInGameIdler::BuildEndGameWindow()
{
    using namespace in_game_leave;
    const CScenario* scenario = CCurrentGameState::Get().GetScenario();
    const std::string stem = (scenario != nullptr ? scenario->GetName() : std::string()) + "_" +
                             GetPlayerTag().ToString();
    const std::string suffix = GetEndGameKeySuffix();
    m_EndGameWindow = m_Gui != nullptr ? m_Gui->CreateWindowIn(END_GAME_WINDOW, GetRootWindow()) : nullptr;
    if (m_EndGameWindow == nullptr)
        return;
    const std::string buttonText = GetLocalisedText("ENDGAMEBUTTON_" + stem + suffix);
    if (auto* button = dynamic_cast<CButton*>(m_EndGameWindow->FindButton("quit_button")))
    {
        m_EndGameGlue.m_OnClick = &CInGameIdler::RequestEndOfGameScreen;
        button->AddObserver(&m_EndGameGlue);
        SetButtonLabel(button, buttonText);
    }
    SetElementText(*m_EndGameWindow, "quit_button_label", buttonText);
    SetElementText(*m_EndGameWindow, "headline", GetLocalisedText("ENDGAMEHEADER_" + stem + suffix));
    SetElementText(*m_EndGameWindow, "bodytext", GetLocalisedText("ENDGAMEBODY_" + stem + suffix));
    const CCountry* country = GetPlayerTag().GetCountry();
    m_EndGameWonIcon.clear();
    if (suffix == "_WIN" && country != nullptr)
        m_EndGameWonIcon = "scenario_" + country->GetFaction().GetTag() + "_win";
    m_EndGameWindow->Hide();
}

// A window shows all it holds: the winners' icons are chosen after it.
void CInGameIdler::ShowEndGameWindow()
{
    m_EndGameWindow->Show();
    for (const char* name : in_game_leave::WON_ICONS)
        if (CIcon* icon = m_EndGameWindow->FindIcon(name))
            icon->Hide();
    if (!m_EndGameWonIcon.empty())
        if (CIcon* won = m_EndGameWindow->FindIcon(m_EndGameWonIcon))
            won->Show();
}

void CInGameIdler::EndGame()
{
    if (m_EndGameWindow == nullptr)
        BuildEndGameWindow();
    if (m_EndGameWindow != nullptr && !m_EndGameWindow->IsVisible())
        ShowEndGameWindow();
    KeepGamePaused();
}

void CInGameIdler::OfferResignAtEndDate()
{
    if (!m_VictoryOffered && m_Gui != nullptr)
        AddUpdateable(new CConfirmVictoryConditionResign(*this, *m_Gui));
    m_VictoryOffered = true;
    KeepGamePaused();
}

// Called every frame past the end: a toggle posted each frame would find the
// game paused by the one before and run time on again, so every machine is
// asked once to pause unless paused already, and again only after the game
// was seen paused and then let run.
void CInGameIdler::KeepGamePaused()
{
    if (IsPaused())
    {
        m_EndPausePosted = false;
        return;
    }
    if (!IsMultiplayerGame())
    {
        TogglePause();
        return;
    }
    CSession* session = GetSession();
    if (m_EndPausePosted || session == nullptr)
        return;
    session->PostCommand(
        std::make_unique<CPauseGame>(CCurrentGameState::Get().GetLocalHumanPlayer().GetName(), true));
    m_EndPausePosted = true;
}

void CInGameIdler::UpdatePauseNotice()
{
    if (!IsPaused() || !IsMultiplayerGame())
        return;
    const double elapsed = std::floor(GetEngineTime() - m_PauseTime);
    if (elapsed > PAUSE_HOLD_SECONDS - m_PauseHold && m_PauseHold > 0)
        --m_PauseHold;
}

std::vector<std::string> CInGameIdler::FormPauseNotice() const
{
    if (!IsPaused() || !IsMultiplayerGame())
        return {};
    std::vector<std::string> lines;
    if (!m_PauseRequester.empty())
        lines.push_back(GetLocalisedTextWithParameter("PLAYER", "CORE_MP_PAUSED_NAME", m_PauseRequester));
    lines.push_back(GetLocalisedTextWithParameter("TIME", "CORE_MP_PAUSED", std::to_string(m_PauseHold)));
    return lines;
}

bool CInGameIdler::IsPlayerDefeated() const
{
    // A machine without a country (one that joins a running game, before
    // its player's arrival gives it one) has lost nothing.
    const CCountryTag tag = GetPlayerTag();
    const CCountry* country = tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
    return country != nullptr && country->GetNumberOfOwnedProvinces() < 1 &&
           tag.GetLetters() != in_game_leave::REBEL_TAG;
}

void CInGameIdler::LeaveNetworkSession()
{
    CSession* session = GetSession();
    if (!IsMultiplayerGame() || session == nullptr)
        return;
    session->GetEndpoint().Disconnect(in_game_leave::LEAVE_TIMEOUT_MS);
    session->Update();
    if (m_Application != nullptr)
    {
        m_Application->ReplaceWithLocalSession();
        SetSession(m_Application->GetSession());
    }
}

void CInGameIdler::StopForLeaving()
{
    DeleteInGameChat();
    // The lobby and the handler watch the session this machine is about to
    // leave.
    DeleteMultiplayerShell();
    m_HotJoinLobby.reset();
    LeaveNetworkSession();
    DeleteAlertManager();
    CMusic::GetInstance()->Stop();
    if (m_Gui != nullptr)
        m_Gui->ResetInputState();
}

void CInGameIdler::TestLeave()
{
    if (!m_DefeatTestSuppressed && IsPlayerDefeated())
        m_GameOverRequest = true;
    if (m_GameOverRequest)
    {
        StopForLeaving();
        if (m_Application != nullptr)
            m_Application->RequestIdler(new CBackEndIdler(m_Application, m_Graphics, m_Gui));
        return;
    }
    if (m_BackToMenuRequest)
    {
        StopForLeaving();
        CMouse* mouse = GetMouse();
        if (mouse != nullptr)
            mouse->SetCursor(COrvApplication::BUSY_CURSOR);
        ResetGameState(true);
        if (mouse != nullptr)
            mouse->SetCursor(in_game_leave::ARROW_CURSOR);
        if (m_Application != nullptr)
            m_Application->RequestFrontEnd();
        return;
    }
    if (m_QuitRequest)
    {
        DeleteInGameChat();
        LeaveNetworkSession();
        CMusic::GetInstance()->Stop();
        if (m_Application != nullptr)
            m_Application->PostQuitMessage(0);
    }
}
