#include "application/multiplayer_handler.h"

#include "application/in_game_idler.h"
#include "application/orv_dialog.h"
#include "commands/chat_buffer.h"
#include "commands/chat_command.h"
#include "commands/clock_commands.h"
#include "commands/game_room.h"
#include "commands/player_commands.h"
#include "commands/setup_commands.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/chat_message.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "platform/log.h"
#include "net/game_server.h"
#include "net/net_message.h"
#include "net/session_endpoint.h"
#include "persistence/ref.h"
#include "text/localised_text.h"
#include "text/player_text.h"

#include <algorithm>
#include <memory>

namespace
{
CButtonObserverGlue<CMultiplayerHandler> HandlerGlue(CMultiplayerHandler* handler,
                                                     void (CMultiplayerHandler::*onClick)())
{
    CButtonObserverGlue<CMultiplayerHandler> glue(handler);
    glue.m_OnClick = onClick;
    return glue;
}

void AttachTo(CWindow* window, const char* name, CButtonObserver& glue)
{
    if (auto* button = window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr)
        button->AddObserver(&glue);
}

void DetachFrom(CWindow* window, const char* name, CButtonObserver& glue)
{
    if (auto* button = window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr)
        button->RemoveObserver(&glue);
}

// A name a peer sent: without escape bytes, at most a player name's length.
std::string CleanJoinerName(const std::string& name)
{
    std::string clean = CleanPlayerText(name);
    if (clean.size() > CAddPlayer::MAX_NAME_LENGTH)
        clean.resize(CAddPlayer::MAX_NAME_LENGTH);
    return clean;
}

// The accept-or-decline dialog of one machine's request to join. It finds
// the handler through the shell when answered, so that a dialog left open
// after the handler went does nothing.
class CHotJoinDialog : public COrvDialog
{
public:
    CHotJoinDialog(CInGameIdler& shell, CGui& gui, int machineId, const std::string& name)
        : COrvDialog(&shell, gui, CMultiplayerHandler::DIALOG_TYPE), m_Shell(shell), m_MachineId(machineId)
    {
        SetTitle(GetLocalisedText("HOTJOIN_TITLE"));
        SetDescription(GetLocalisedTextWithParameter("PLAYER", "INITIAL_HOTJOIN_REQUEST", name));
        if (GetWindow() != nullptr)
            GetWindow()->HideShields();
    }

    void Agree() override
    {
        Close();
        if (CMultiplayerHandler* handler = m_Shell.GetMultiplayerHandler())
            handler->OnAcceptHotJoin(m_MachineId);
    }
    void Decline() override
    {
        Close();
        if (CMultiplayerHandler* handler = m_Shell.GetMultiplayerHandler())
            handler->OnDeclineHotJoin(m_MachineId);
    }

private:
    CInGameIdler& m_Shell;
    int m_MachineId;
};
} // namespace

CMultiplayerHandler::CMultiplayerHandler(CInGameIdler& shell)
    : m_Shell(shell), m_Session(shell.GetSession()),
      m_ContinueGlue(HandlerGlue(this, &CMultiplayerHandler::OnContinue)),
      m_SaveGlue(HandlerGlue(this, &CMultiplayerHandler::OnSave)),
      m_HandToAIGlue(HandlerGlue(this, &CMultiplayerHandler::OnHandToAI))
{
    if (m_Session != nullptr)
        m_Session->AddObserver(this);
}

// The window is made the first time it is shown, and stays hidden between.
CWindow* CMultiplayerHandler::MakeWindow()
{
    CGui* gui = m_Shell.GetGui();
    if (m_Window != nullptr || gui == nullptr || gui->FindType(WINDOW_TYPE) == nullptr)
        return m_Window;
    if ((m_Window = gui->CreateWindowIn(WINDOW_TYPE, m_Shell.GetRootWindow())) == nullptr)
        return nullptr;
    AttachTo(m_Window, "continue_button", m_ContinueGlue);
    AttachTo(m_Window, "save_button", m_SaveGlue);
    AttachTo(m_Window, "quit_button", m_HandToAIGlue);
    SetButtonLabel(m_Window->FindButton("quit_button"), GetLocalisedText("AI"));
    return m_Window;
}

CMultiplayerHandler::~CMultiplayerHandler()
{
    if (m_Session != nullptr)
        m_Session->RemoveObserver(this);
    if (m_Window == nullptr)
        return;
    DetachFrom(m_Window, "continue_button", m_ContinueGlue);
    DetachFrom(m_Window, "save_button", m_SaveGlue);
    DetachFrom(m_Window, "quit_button", m_HandToAIGlue);
    m_Window->Hide();
    m_Window->Kill();
}

CSession* CMultiplayerHandler::GetSession() const
{
    return m_Session;
}

// The handler is made at the host's start; before it the in-game lobby
// answers the session. While the lobby stands open again for a joiner, the
// lobby serves the join requests itself.
void CMultiplayerHandler::OnSessionChanged(int event)
{
    if (m_Session == nullptr)
        return;
    switch (event)
    {
    case CSession::EVENT_HOST_LOST: return OnHostLost();
    case CSession::EVENT_MACHINES_LEFT: return OnPlayersLost();
    case CSession::EVENT_HOT_JOIN:
        if (m_Shell.HasGameStarted())
            OnSessionJoinRequest();
        return;
    default: return;
    }
}

// Nobody is left to order a pause: this machine holds its game itself.
void CMultiplayerHandler::OnHostLost()
{
    m_HostLost = true;
    m_Shell.HoldForLostHost();
    ShowWindow("SERVER_LOST_TITLE", GetLocalisedText("SERVER_LOST_DESC"));
}

// A joiner still waiting holds no country and is the in-game lobby's; one
// already seated is lost like any other player. A lost player's record
// stays, with its name and country, and only the country leaves human
// hands: the player who comes back under the name takes both again on its
// new machine (the in-game lobby's arrival).
void CMultiplayerHandler::OnPlayersLost()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    std::vector<CHumanPlayer> lost;
    std::string names;
    for (const int machineId : m_Session->TakeLostMachines())
    {
        const CHumanPlayer player = state.FindHumanPlayer(machineId);
        const bool listed = std::any_of(lost.begin(), lost.end(),
                                        [machineId](const CHumanPlayer& other) { return other.GetId() == machineId; });
        if (listed || (player.IsHotJoin() && player.GetCountry().GetIndex() == 0))
            continue;
        lost.push_back(player);
        names += player.GetName();
    }
    if (lost.empty())
        return;
    const std::string description = GetLocalisedTextWithParameter("playername", "PLAYER_LOST_DESC", names);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Players lost: " << names << std::endl;
    std::vector<CCountryTag> countries;
    if (m_Session->HasAuthority())
        for (const CHumanPlayer& player : lost)
            if (player.GetCountry().GetIndex() != 0)
                m_Session->PostCommand(
                    std::make_unique<CSetCountryControllerCommand>(CCountryTag(), player.GetCountry(), player.GetId()));
    for (const CHumanPlayer& player : lost)
        if (player.GetCountry().GetIndex() != 0)
            m_HandedOver.push_back(player.GetCountry());
    ShowWindow("PLAYER_LOST_TITLE", description);
    if (!m_Session->HasAuthority())
        return;
    if (!m_Shell.IsPaused())
        m_Session->PostCommand(
            std::make_unique<CPauseGame>(CCurrentGameState::Get().GetLocalHumanPlayer().GetName(), false));
    PostChatLine(description);
}

void CMultiplayerHandler::PostChatLine(const std::string& text) const
{
    CChatBuffer* buffer = m_Shell.GetChatBuffer();
    if (buffer == nullptr)
        buffer = CRef<CChatBuffer>::Resolve(CChatBuffer::INGAME_ID);
    if (buffer == nullptr)
        return;
    const CHumanPlayer& sender = CCurrentGameState::Get().GetLocalHumanPlayer();
    const CCountryTag& country = sender.GetCountry();
    auto record = std::make_unique<CCountryChatMessage>(text, std::vector<std::string>(), sender.GetName(), true,
                                                        country.GetIndex(), country.GetName());
    m_Session->PostCommand(std::make_unique<CChatCommand>(std::move(record), *buffer));
}

void CMultiplayerHandler::ShowWindow(const std::string& titleKey, const std::string& description)
{
    if (MakeWindow() == nullptr)
        return;
    SetElementText(*m_Window, "Title", GetLocalisedText(titleKey));
    SetElementText(*m_Window, "Description", description);
    // Nothing goes on without the host: neither the button nor its label shows.
    SetElementShown(m_Window->FindButton("continue_button"), !m_HostLost);
    SetElementShown(m_Window->FindElement("continue_button_label"), !m_HostLost);
    m_Window->Show();
    m_Window->BringToFront();
}

// Only the host hears a join request. One dialog per machine; a machine
// over the limit of waiting requests is declined at once.
void CMultiplayerHandler::OnSessionJoinRequest()
{
    if (!m_Session->HasAuthority())
        return;
    const auto* server = dynamic_cast<const CGameServer*>(&m_Session->GetEndpoint());
    const int machineId = server != nullptr ? server->GetPeerMachineId(m_Session->GetJoiningPeer()) : 0;
    OnJoinRequest(m_Session->GetJoiningPlayerName(), machineId);
}

void CMultiplayerHandler::OnJoinRequest(const std::string& name, int machineId)
{
    if (m_Session == nullptr || machineId <= CCommand::HOST_MACHINE_ID)
        return;
    const bool asked = std::any_of(m_Pending.begin(), m_Pending.end(),
                                   [machineId](const SJoinRequest& request) { return request.m_MachineId == machineId; });
    if (asked)
        return;
    if (m_Pending.size() >= MAX_PENDING_REQUESTS)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Machine " << machineId << " asks to join while "
                                         << MAX_PENDING_REQUESTS << " requests wait: declined" << std::endl;
        SendDecline(machineId);
        return;
    }
    const SJoinRequest request{CleanJoinerName(name), machineId};
    m_Pending.push_back(request);
    OpenJoinDialog(request);
}

void CMultiplayerHandler::OpenJoinDialog(const SJoinRequest& request)
{
    CGui* gui = m_Shell.GetGui();
    if (gui == nullptr)
        return;
    m_Shell.AddUpdateable(new CHotJoinDialog(m_Shell, *gui, request.m_MachineId, request.m_Name));
}

bool CMultiplayerHandler::TakeRequest(int machineId, SJoinRequest& request)
{
    const auto found = std::find_if(m_Pending.begin(), m_Pending.end(),
                                    [machineId](const SJoinRequest& pending) { return pending.m_MachineId == machineId; });
    if (found == m_Pending.end())
        return false;
    request = *found;
    m_Pending.erase(found);
    return true;
}

void CMultiplayerHandler::OnContinue()
{
    CSession* session = GetSession();
    if (session != nullptr && m_Shell.IsPaused())
        session->PostCommand(
            std::make_unique<CPauseGame>(CCurrentGameState::Get().GetLocalHumanPlayer().GetName(), false));
    if (m_Window != nullptr)
        m_Window->Hide();
}

void CMultiplayerHandler::OnSave()
{
    m_Shell.ToggleMenu(false);
    m_Shell.OpenSaveWindow();
}

// The computer takes every country handed over since the last press but
// one whose player came back for it; the pause stays. Only the host's word
// gives a country to the computer.
void CMultiplayerHandler::OnHandToAI()
{
    CSession* session = GetSession();
    const CCurrentGameState& state = CCurrentGameState::Get();
    if (session != nullptr && session->HasAuthority())
        for (const CCountryTag& country : m_HandedOver)
            if (state.GetController(country.GetIndex()) == CCurrentGameState::CONTROLLER_AI)
                session->PostCommand(std::make_unique<CStartAICommand>(country));
    m_HandedOver.clear();
    if (m_Window != nullptr)
        m_Window->Hide();
}

// The in-game lobby serves the machine (it sends the acceptance with the
// game) and every machine pauses, by command as the Pause key does, and
// reopens the lobby, once: a second request accepted before the next start
// joins the lobby already reopened.
void CMultiplayerHandler::OnAcceptHotJoin(int machineId)
{
    SJoinRequest request;
    CSession* session = GetSession();
    if (session == nullptr || !TakeRequest(machineId, request))
        return;
    if (!m_Shell.IsPaused())
        session->PostCommand(
            std::make_unique<CPauseGame>(CCurrentGameState::Get().GetLocalHumanPlayer().GetName(), true));
    if (CGameRoom* room = CRef<CGameRoom>::Resolve(CGameRoom::FIXED_ID))
        room->AddJoiningPlayer(request.m_Name, request.m_MachineId);
    if (!m_Shell.HasGameStarted())
        return;
    session->PostCommand(std::make_unique<CReopenLobby>());
}

// Only the machine that asked is turned away: another player of the same
// name keeps his seat.
void CMultiplayerHandler::OnDeclineHotJoin(int machineId)
{
    SJoinRequest request;
    CSession* session = GetSession();
    if (session == nullptr || !TakeRequest(machineId, request))
        return;
    SendDecline(request.m_MachineId);
    session->GetEndpoint().KickMachine(request.m_MachineId);
}

void CMultiplayerHandler::SendDecline(int machineId) const
{
    const CSessionEndpoint& endpoint = m_Session->GetEndpoint();
    const CByteBuffer message = EncodeControlMessage(MESSAGE_HOT_JOIN_DECLINED, 0);
    m_Session->GetEndpoint().SendToPeer(message.GetData(), message.GetSize(), endpoint.GetMachineAddress(machineId),
                                        endpoint.GetMachinePort(machineId));
}
