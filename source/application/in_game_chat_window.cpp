// The menu bar's chat window of a multiplayer game: Enter opens it, its
// four buttons choose the recipients of the next line, its close button
// closes it. The choice is this machine's own.

#include "application/in_game_idler.h"

#include "application/chat_recipient_rows.h"
#include "application/hot_join_lobby.h"
#include "application/in_game_chat_list.h"
#include "application/multiplayer_handler.h"
#include "gamestate/current_game_state.h"
#include "gui/edit_box.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/window.h"

void CInGameIdler::OpenChatWindow()
{
    CWindow* chat = FindChatWindow();
    if (!IsMultiplayerGame() || chat == nullptr)
        return;
    chat->Show();
    if (CEditBox* edit = FindChatEdit(); edit != nullptr && m_Gui != nullptr)
        m_Gui->SetFocus(edit);
}

void CInGameIdler::CloseChatWindow()
{
    if (m_MessageLogOpen)
        ToggleMessageLog();
    if (CEditBox* edit = FindChatEdit())
    {
        if (m_Gui != nullptr && m_Gui->GetFocus() == edit)
            m_Gui->SetFocus(nullptr);
    }
    if (CWindow* chat = FindChatWindow())
        chat->Hide();
}

void CInGameIdler::ChatToAllies()
{
    if (m_ChatRecipients != nullptr)
        m_ChatRecipients->IncludeAllies(CCurrentGameState::Get().GetHumanPlayers(), GetPlayerTag());
}

void CInGameIdler::ChatToNone()
{
    if (m_ChatRecipients != nullptr)
        m_ChatRecipients->IncludeNone();
}

void CInGameIdler::ChatToEnemies()
{
    if (m_ChatRecipients != nullptr)
        m_ChatRecipients->IncludeEnemies(CCurrentGameState::Get().GetHumanPlayers(), GetPlayerTag());
}

void CInGameIdler::ChatToAll()
{
    if (m_ChatRecipients != nullptr)
        m_ChatRecipients->IncludeAll();
}

// One row per human player, rebuilt when the players change or the menu
// bar was made anew.
void CInGameIdler::FollowChatRecipients()
{
    if (!IsMultiplayerGame())
        return;
    if (m_ChatRecipients == nullptr)
        m_ChatRecipients = std::make_unique<CChatRecipientRows>();
    // The rows' windows stand only while the chat window is shown.
    CWindow* chat = FindChatWindow();
    CListBox* list = chat != nullptr && chat->IsVisible() ? chat->FindListBox(CChatRecipientRows::LIST_NAME) : nullptr;
    m_ChatRecipients->Follow(CCurrentGameState::Get().GetHumanPlayers(), m_Gui, GetRootWindow(), list);
}

// The host's start ran here: the lobby lets the game run, and lost players
// and join requests are the handler's from now on.
void CInGameIdler::StartMultiplayerHandler()
{
    if (m_HotJoinLobby != nullptr)
        m_HotJoinLobby->OnGameStarted();
    if (IsMultiplayerGame() && m_MultiplayerHandler == nullptr && GetSession() != nullptr)
        m_MultiplayerHandler = std::make_unique<CMultiplayerHandler>(*this);
}

// No host is left to order the pause: this machine holds its game.
void CInGameIdler::HoldForLostHost()
{
    m_Paused = true;
    m_ForcedPause = true;
}

void CInGameIdler::DeleteMultiplayerShell()
{
    m_MultiplayerHandler.reset();
    m_ChatFeed.reset();
    m_ChatRecipients.reset();
}
