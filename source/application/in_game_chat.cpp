// The multi-channel chat of a multiplayer game: made with the game's lobby,
// asked for the host's state, the player registered and kept in the
// faction's channel. Its lines are for the players only: nothing here
// touches the game.

#include "application/in_game_idler.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "institutions/faction.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "lobby/channel_chat.h"
#include "gui/chat_window.h"
#include "net/chat_commands.h"
#include "net/session.h"
#include "platform/idler.h"
#include "text/localised_text.h"

#include <algorithm>
#include <vector>

namespace
{
// A chat still without the host's state asks again this often.
constexpr double SYNC_REPEAT_SECONDS = 5.0;

// The faction channels by the faction's tag; every other faction, and none,
// talks in the neutral channel.
int FactionChannel(const CCountryTag& country)
{
    const CCountry* holder = country.GetCountry();
    const std::string tag = holder != nullptr ? holder->GetFaction().GetTag() : std::string();
    if (tag == "axis")
        return 1;
    if (tag == "allies")
        return 2;
    if (tag == "comintern")
        return 3;
    return 4;
}
} // namespace

void CInGameIdler::BuildLobbyChat()
{
    // The chat's lines are for a player's eyes: a shell without a screen
    // makes none.
    CSession* session = GetSession();
    if (!IsMultiplayerGame() || session == nullptr || m_Gui == nullptr)
        return;
    DeleteInGameChat();
    m_LobbyChat = std::make_unique<CChannelChat>(
        session, std::array<std::string, 4>{GetLocalisedText("CHAT_AXIS"), GetLocalisedText("CHAT_ALLIES"),
                                            GetLocalisedText("CHAT_COMINTERN"), GetLocalisedText("CHAT_NEUTRAL")});
    // The window starts collapsed: the game's screen stays clear until the
    // player opens it.
    m_ChatWindow = std::make_unique<CChatWindow>(*m_LobbyChat, *m_Gui, GetRootWindow());
    m_ChatWindow->SetRowHook([this](CWindow& row, int user, const std::string&) { SetChatLineIcon(row, user); });
    m_ChatWindow->Collapse();
    m_ChatFactionChannel = -1;
    m_ChatSyncAsked = GetEngineTime();
    session->PostCommand(std::make_unique<CChatRequestSyncCommand>());
}

// The flag stays hidden through the row's showing: a flag of the default
// country would name a speaker who is not there. A record whose machine is
// gone holds no id, so the chat's own lines (-1) never find it.
void CInGameIdler::SetChatLineIcon(CWindow& row, int key) const
{
    CIcon* flag = row.FindIcon("country_icon");
    if (flag == nullptr)
        return;
    const CHumanPlayer* speaker = nullptr;
    if (key != CHumanPlayer::NO_PLAYER)
        for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
            if (player.GetId() == key)
            {
                speaker = &player;
                break;
            }
    const bool shown = speaker != nullptr && speaker->GetCountry().IsValid();
    flag->SetShowBlocked(!shown);
    if (!shown)
        return flag->Hide();
    flag->SetCountryIndex(speaker->GetCountry().GetIndex());
    if (row.IsVisible())
        flag->Show();
}

void CInGameIdler::UpdateLobbyChat()
{
    CSession* session = GetSession();
    if (m_ChatWindow != nullptr)
        m_ChatWindow->UpdateBlink(m_FrameTime);
    if (m_LobbyChat == nullptr || session == nullptr || session->GetState() == CSession::STATE_NOT_CONNECTED)
        return;
    if (!m_LobbyChat->IsSynchronised())
    {
        if (GetEngineTime() - m_ChatSyncAsked >= SYNC_REPEAT_SECONDS)
        {
            m_ChatSyncAsked = GetEngineTime();
            session->PostCommand(std::make_unique<CChatRequestSyncCommand>());
        }
        return;
    }
    const CHumanPlayer& player = CCurrentGameState::Get().GetLocalHumanPlayer();
    if (player.IsNull())
        return;
    // The chat knows a user by its machine: every machine checks a chat
    // command's user against the machine that sent it.
    if (m_LobbyChat->GetOwnId() == -1)
    {
        session->PostCommand(std::make_unique<CChatUserJoinedCommand>(player.GetName(), session->GetMachineId()));
        m_LobbyChat->SetOwnId(session->GetMachineId());
    }
    if (session->HasAuthority())
        RemoveDepartedChatUsers(*session);
    const int channel = FactionChannel(player.GetCountry());
    if (channel == m_ChatFactionChannel)
        return;
    m_ChatFactionChannel = channel;
    if (m_LobbyChat->GetChannel(channel).HasMember(m_LobbyChat->GetOwnId()))
        session->PostCommand(
            std::make_unique<CChatUserLeftChannelCommand>(m_LobbyChat->GetOwnId(), channel, m_LobbyChat->GetOwnId()));
    session->PostCommand(std::make_unique<CChatUserJoinedChannelCommand>(m_LobbyChat->GetOwnId(), channel));
}

// The host removes the chat's users whose machines left the session, each
// once.
void CInGameIdler::RemoveDepartedChatUsers(CSession& session)
{
    const std::vector<int>& machines = session.GetMachineIds();
    for (const CChannelChat::SUser& user : m_LobbyChat->GetUsers())
    {
        const bool present = user.m_Id == session.GetMachineId() ||
                             std::find(machines.begin(), machines.end(), user.m_Id) != machines.end();
        if (present || m_ChatUsersRemoved.count(user.m_Id) != 0)
            continue;
        m_ChatUsersRemoved.insert(user.m_Id);
        session.PostCommand(std::make_unique<CChatUserLeftCommand>(user.m_Id));
    }
}

// The chat's keys are key-down messages. They reach the chat before the
// GUI's dispatch: the GUI takes an unclaimed Tab for its next tab stop (the
// lobby's chat line is one), and the chat's Tab opens it, completes a name
// or steps the channel. A dialog that holds the keyboard keeps them all.
void CInGameIdler::OfferChatKeys()
{
    if (m_ChatWindow == nullptr || IsKeyboardHeldByDialog())
        return;
    std::erase_if(m_InputEvents, [this](SInputEvent& event) {
        return event.m_Keyboard != 0 && !event.m_Handled && HandleChatKey(event);
    });
}

bool CInGameIdler::HandleChatKey(SInputEvent& event)
{
    if (m_ChatWindow == nullptr || !m_ChatWindow->OnKey(event, GetKeyboard()))
        return false;
    event.m_Handled = true;
    return true;
}

void CInGameIdler::DeleteInGameChat()
{
    m_ChatWindow.reset();
    m_LobbyChat.reset();
    m_ChatFactionChannel = -1;
    m_ChatUsersRemoved.clear();
}
