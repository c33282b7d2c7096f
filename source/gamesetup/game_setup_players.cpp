// The game setup's players and chat: the player list as the add-player and
// controller commands change it, the chat log and line, kicking and banning
// on the host, the network notices and leaving with the back button.

#include "gamesetup/game_setup.h"

#include "application/orv_dialog.h"
#include "commands/chat_command.h"
#include "gui/chat_message.h"
#include "commands/player_commands.h"
#include "country/country.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "gamesetup/human_item.h"
#include "gamestate/current_game_state.h"
#include "gamestate/new_game.h"
#include "gui/button.h"
#include "gui/chat_log_rows.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "net/session_configuration.h"
#include "net/session_endpoint.h"
#include "platform/log.h"
#include "rules/game_settings.h"
#include "text/localised_text.h"

#include <string_view>

namespace
{
// The dialog a kicked or banned player reads; its button leaves the setup.
class CKickedDialog : public COrvDialog
{
public:
    // Keeps a reference to the setup, which must therefore outlive the dialog.
    CKickedDialog(COrvIdler* idler, CGui& gui, CGameSetup& screen) : COrvDialog(idler, gui, TYPE), m_Screen(screen) {}
    void Agree() override { Leave(); }
    void Decline() override { Leave(); }

    static constexpr const char* TYPE = "DefaultInfoDialog";

private:
    // Both answers end here, so a removed player has no way to stay in the setup. The dialog
    // closes first, because OnBack changes the screen.
    void Leave()
    {
        Close();
        m_Screen.OnBack();
    }

    CGameSetup& m_Screen;
};

// Two blanks, "hi" and a line break give first 2 and last 3, so two characters are kept. A text of
// blanks alone finds no first character and gives an empty string.
std::string Trim(std::string_view text)
{
    constexpr std::string_view BLANKS = " \t\r\n";
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(BLANKS);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

void CGameSetup::OnPlayerAdded(const std::string& name, int playerId)
{
    const CHumanPlayer& player = CCurrentGameState::Get().FindHumanPlayer(playerId);
    CListBox* list = FindList("multiplayer", "multiplayer_list");
    // Without a player record or a list there is no row to make, but the arrival is still told in
    // the chat, with the name the caller passed.
    if (player.IsNull() || list == nullptr)
    {
        AddChatLine(GetLocalisedTextWithParameter("NAME", "PLR_CONNECT", name));
        return;
    }
    // Kick and ban buttons belong to the rows of other players, on a machine that is not a client.
    // The local player's own row is of the plain type.
    const bool serverRow = GetMode() != SETUP_CLIENT && playerId != m_LocalPlayer.GetId();
    auto* row = new CHumanItem(m_FrontEnd.GetGui(), m_FrontEnd.GetObjectGroup(), m_FrontEnd, player,
                               serverRow ? CHumanItem::SERVER_WINDOW_TYPE : CHumanItem::WINDOW_TYPE);
    if (serverRow)
    {
        if (CButton* kick = row->FindButton("button_kick"))
            kick->AddObserver(&m_KickGlue);
        if (CButton* ban = row->FindButton("button_ban"))
            ban->AddObserver(&m_BanGlue);
    }
    list->AddRow(row, true);
    SetPlayerCount(list->GetRowCount());
    // A row added while the setup is not on screen must not show by itself.
    if (m_Window == nullptr || !m_Window->IsVisible())
        row->Hide();
    AddChatLine(GetLocalisedTextWithParameter("NAME", "PLR_CONNECT", name));
    // A player who joins after the saved game was chosen is sent it at once.
    const CSession* session = GetSession();
    if (session != nullptr && session->HasAuthority() && m_ReceivedSave && playerId != m_LocalPlayer.GetId())
    {
        // The transfer is tied to the row of the player who just came, so it can start only once
        // the row exists. m_TransferPending records that one is under way.
        StartSaveTransfer(*row);
        m_TransferPending = true;
        AddChatLine(GetLocalisedText("TRANSERING_SAVE"));
    }
}

// The list still holds the rows, and OnPlayerRemoved deletes them, so the pointers should not be
// kept past a player's leaving. Items of another type are left out.
std::vector<CHumanItem*> CGameSetup::GetPlayerRows() const
{
    std::vector<CHumanItem*> rows;
    if (CListBox* list = FindList("multiplayer", "multiplayer_list"))
        for (CStandardlistboxItem* option : list->GetOptions())
            if (auto* row = dynamic_cast<CHumanItem*>(option))
                rows.push_back(row);
    return rows;
}

void CGameSetup::SetPlayerCount(int rows)
{
    CLocalisedText text("FE_NUM_PLAYERS");
    text.SetParameter("NUM", rows);
    SetText(FindSubWindow("multiplayer"), "num_players", text.Format(GetCurrentTextFormat()));
}

// A player who leaves no longer keeps the saved game from starting.
void CGameSetup::OnPlayerRemoved(const std::string& name, int playerId)
{
    m_SaveHolders.Forget(playerId);
    CListBox* list = FindList("multiplayer", "multiplayer_list");
    if (list == nullptr)
        return;
    for (CStandardlistboxItem* option : list->GetOptions())
    {
        auto* row = dynamic_cast<CHumanItem*>(option);
        if (row == nullptr || row->GetPlayer().GetId() != playerId)
            continue;
        for (const char* button : {"button_kick", "button_ban"})
            if (CButton* found = row->FindButton(button))
            {
                // Both glues are taken off both buttons, though OnPlayerAdded gave each only one,
                // so the loop need not tell them apart.
                found->RemoveObserver(&m_KickGlue);
                found->RemoveObserver(&m_BanGlue);
            }
        // The row leaves the list before it is deleted, or the list would hold a dead pointer. The
        // method then returns at once, since the loop walks the options that have just changed.
        list->RemoveRow(row, true);
        delete row;
        SetPlayerCount(list->GetRowCount());
        AddChatLine(GetLocalisedTextWithParameter("NAME", "PLR_DISC", name));
        return;
    }
}

// The row is updated for any player, the map only for the local one. This is where a nation picked
// by a click takes effect.
void CGameSetup::OnPlayerChanged(const CHumanPlayer& player)
{
    if (CListBox* list = FindList("multiplayer", "multiplayer_list"))
        for (CStandardlistboxItem* option : list->GetOptions())
            if (auto* row = dynamic_cast<CHumanItem*>(option); row != nullptr && row->GetPlayer().GetId() == player.GetId())
                row->ShowCountry(player.GetCountry());
    if (player.GetId() != m_LocalPlayer.GetId())
        return;
    // The old mark is cleared before m_SelectedNation is overwritten, as nothing else remembers
    // that nation. Going from index 5 to 9 unmarks 5 and marks 9; choosing 5 again skips the
    // unmarking.
    if (m_SelectedNation.GetIndex() != 0 && m_SelectedNation != player.GetCountry())
        MarkNation(m_SelectedNation, false);
    m_SelectedNation = player.GetCountry();
    MarkNation(m_SelectedNation, true);
    RefreshMapForNewState();
}

void CGameSetup::AddChatMessage(const CChatMessage& message)
{
    AddChatLine(message.GetText());
}

// Writes to this machine's log only. What other players should read has to be posted as a
// CChatCommand. Without a log or a gui the line is dropped.
void CGameSetup::AddChatLine(const std::string& text)
{
    CListBox* log = FindList(nullptr, "chatlog");
    CGui* gui = m_FrontEnd.GetGui();
    if (log == nullptr || gui == nullptr)
        return;
    const SChatLogRows rows{CHAT_ROW_TYPE, CHAT_ROW_TEXT, CHAT_TEXT_MARGIN, CHAT_LAYOUT_HEIGHT, CHAT_ROW_LIMIT};
    AppendChatLogText(*gui, m_FrontEnd.GetObjectGroup(), *log, rows, text);
}

void CGameSetup::OnChatEntered()
{
    CEditBox* edit = m_Window != nullptr ? m_Window->FindEditBox("lobby_chat_edit") : nullptr;
    if (edit == nullptr)
        return;
    const std::string text = edit->GetText();
    // Trim serves only this test; the text is sent with its blanks. An entry of blanks alone is
    // not posted and stays in the box.
    if (Trim(text).empty())
        return;
    Post(std::make_unique<CChatCommand>(std::make_unique<CStandardChatMessage>(text, m_LocalPlayer.GetName()),
                                        *m_ChatBuffer));
    edit->SetText("");
}

template <class TRow>
TRow* CGameSetup::FindRowOf(CListBox& list, CButton* button, const char* element) const
{
    // Callers must not pass a null button: a row that lacks the element would give null too and be
    // taken for the match.
    for (CStandardlistboxItem* option : list.GetOptions())
        if (auto* row = dynamic_cast<TRow*>(option); row != nullptr && row->FindButton(element) == button)
            return row;
    return nullptr;
}

void CGameSetup::OnKick(CButton* button)
{
    CListBox* list = FindList("multiplayer", "multiplayer_list");
    if (CHumanItem* row = list != nullptr && button != nullptr ? FindRowOf<CHumanItem>(*list, button, "button_kick")
                                                                : nullptr)
        Kick(row->GetPlayer());
}

void CGameSetup::OnBan(CButton* button)
{
    CListBox* list = FindList("multiplayer", "multiplayer_list");
    if (CHumanItem* row = list != nullptr && button != nullptr ? FindRowOf<CHumanItem>(*list, button, "button_ban")
                                                                : nullptr)
        Ban(row->GetPlayer());
}

void CGameSetup::Kick(const CHumanPlayer& player)
{
    RemovePlayer(player, false);
}

void CGameSetup::Ban(const CHumanPlayer& player)
{
    RemovePlayer(player, true);
}

// Only the host removes players, and never itself.
void CGameSetup::RemovePlayer(const CHumanPlayer& player, bool ban)
{
    // The checks are made here and not only by leaving out the buttons, so Kick and Ban obey them
    // whoever calls.
    CSession* session = GetSession();
    if (session == nullptr || !session->HasAuthority() || GetMode() != SETUP_HOST ||
        player.GetId() == m_LocalPlayer.GetId())
        return;
    // A peer the endpoint does not know adds nothing to the ban list.
    if (ban)
        session->BanMachine(player.GetId());
    // The kick follows the ban, because a ban needs a peer that the endpoint still knows.
    session->GetEndpoint().KickMachine(player.GetId());
    // CAddPlayer with false as its last two arguments is the removal here, as in OnPlayersLost and
    // OnBack. Posting it, and the chat text after it, lets the other machines follow too.
    Post(std::make_unique<CAddPlayer>(player.GetName(), player.GetId(), false, false));
    const std::string text =
        GetLocalisedTextWithParameter("NAME", ban ? "PLAYER_BANNED" : "PLAYER_KICKED", player.GetName());
    Post(std::make_unique<CChatCommand>(std::make_unique<CMessageString>(text), *m_ChatBuffer));
}

void CGameSetup::OnSessionChanged(int event)
{
    switch (event)
    {
    case CSession::EVENT_RUNNING:
    case CSession::EVENT_SYNCH_DATA_RECEIVED: return;
    case CSession::EVENT_HOST_LOST:
        // Clearing m_Joined below makes a second notice do nothing. OnKickedFromSession clears it
        // as well, so a host lost after a kick adds no second message.
        if (!m_Joined)
            return;
        AddChatLine(GetLocalisedText("SERVER_LOST"));
        m_Joined = false;
        LeaveLobbyGame(false);
        return;
    case CSession::EVENT_MACHINES_LEFT: OnPlayersLost(); return;
    case CSession::EVENT_KICKED: OnKickedFromSession(); return;
    default:
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_KERNEL_RELEASE)
            << "Unhandled network notification " << event << std::endl;
        return;
    }
}

// Every machine hears that players left; only the one with authority posts
// their removal, so that each removal runs once.
void CGameSetup::OnPlayersLost()
{
    CSession* session = GetSession();
    if (session == nullptr)
        return;
    // Taken before the authority check, so each machine that gets the notice collects its list,
    // even if it then posts nothing.
    const std::vector<int> lost = session->TakeLostMachines();
    if (!session->HasAuthority())
        return;
    for (int id : lost)
    {
        const CHumanPlayer& player = CCurrentGameState::Get().FindHumanPlayer(id);
        // An id without a player record has nothing left to remove, so neither a removal nor a
        // chat line is posted for it.
        if (player.IsNull())
            continue;
        Post(std::make_unique<CAddPlayer>(player.GetName(), id, false, false));
        Post(std::make_unique<CChatCommand>(
            std::make_unique<CMessageString>(GetLocalisedText("LOST_PLR") + " " + player.GetName()), *m_ChatBuffer));
    }
}

void CGameSetup::OnKickedFromSession()
{
    AddChatLine(GetLocalisedText("YOUKICKED"));
    m_Joined = false;
    // The lobby game is left now, as a client, and not when the dialog is answered. The later call
    // from OnBack then finds m_InLobbyGame false and posts nothing more.
    LeaveLobbyGame(false);
    CGui* gui = m_FrontEnd.GetGui();
    if (gui == nullptr)
        return;
    const CSession* session = GetSession();
    // The notice is the same for a kick and a ban; only the session's state tells them apart.
    const bool banned = session != nullptr && session->GetState() == CSession::STATE_BANNED;
    auto* dialog = new CKickedDialog(&m_FrontEnd, *gui, *this);
    dialog->SetTitle("");
    dialog->SetDescription(GetLocalisedText(banned ? "BANNED" : "YOUKICKED"));
    // The front end runs the dialog from here on; the setup keeps no pointer to it.
    m_FrontEnd.AddUpdateable(dialog);
}

void CGameSetup::OnOwnShield()
{
    const CCountry* country = m_LocalPlayer.GetCountry().GetIndex() != 0 ? m_LocalPlayer.GetCountry().GetCountry()
                                                                          : nullptr;
    if (country == nullptr)
        return;
    if (CProvince* capital = CCurrentGameState::Get().GetProvince(country->GetCapital()))
        m_FrontEnd.CenterOnProvince(*capital);
}

// The order matters throughout: the lobby is told while m_LobbyClient is still set, the removal is
// posted while the session is still connected, and the game state is reset only after the options
// have been stored and the session replaced.
void CGameSetup::OnBack()
{
    CSession* session = GetSession();
    LeaveLobbyGame(session != nullptr && session->HasAuthority());
    const int id = session != nullptr ? session->GetMachineId() : m_LocalPlayer.GetId();
    Post(std::make_unique<CAddPlayer>(m_LocalPlayer.GetName(), id, false, false));
    // A new record with the same name and id, so the chosen country is not carried into the next
    // setup.
    m_LocalPlayer = CHumanPlayer(m_LocalPlayer.GetName(), id, false);
    if (session != nullptr)
    {
        // Gives the session a turn between the posted removal and the disconnect. The observer
        // goes before the connection closes, so that closing it sends no notice back into
        // OnSessionChanged.
        session->Update();
        session->RemoveObserver(this);
        session->GetEndpoint().Disconnect(DISCONNECT_TIMEOUT_MS);
    }
    HideOptionWindow();
    ApplyOptions();
    // The session pointer taken at the top is not to be used after this call, which may have
    // replaced the session.
    if (GetMode() != SETUP_SINGLE_PLAYER)
        ReplaceWithLocalSession();
    ResetGameState(true);
    m_Joined = false;
    if (m_LobbyClient != nullptr)
    {
        // Whether a lobby client was set decides the screen to return to. It is cleared first, so
        // a later setup outside the lobby does not talk to the server.
        m_LobbyClient = nullptr;
        m_FrontEnd.SetScreen(CFrontEnd::SCREEN_LOBBY);
        return;
    }
    CSettings::GetInstance().SetSimple(false);
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_MAIN_MENU);
}

// The session's name tells whether there is anything to do: one that already bears the initial
// name is kept. Otherwise the endpoint is disconnected before the new local session takes its
// place.
void CGameSetup::ReplaceWithLocalSession()
{
    CSession* session = GetSession();
    if (session == nullptr || session->GetSessionName() == CSession::INITIAL_SESSION_NAME)
        return;
    session->GetEndpoint().Disconnect(DISCONNECT_TIMEOUT_MS);
    m_FrontEnd.ReplaceSession(std::make_unique<CSession>(
        CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT, CSessionConfiguration::MODE_LOCAL,
        CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion()));
}
