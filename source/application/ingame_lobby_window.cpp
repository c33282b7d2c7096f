// The in-game lobby's window, driven by the game room.

#include "application/ingame_lobby_window.h"

#include "application/in_game_idler.h"
#include "commands/chat_command.h"
#include "commands/game_room.h"
#include "core/color.h"
#include "core/string_helpers.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/chat_log_rows.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "net/session.h"
#include "text/localised_text.h"

#include <memory>

namespace
{
// Shows the players of a running game in a lobby window, with a chat and, for the host, buttons to
// start and to kick. Update compares the player names with those the rows were built from,
// rebuilds the rows on a difference and refreshes tints and the start button each time. Clicks and
// entered text arrive through small observer members, which are attached in the constructor and
// must be detached before the window object dies. If the window could not be created, m_Window
// stays null and the public methods do nothing.
constexpr CColor PRESENT_TINT{1.0f, 1.0f, 1.0f, 1.0f};
constexpr CColor MISSING_TINT{0.35f, 0.35f, 0.35f, 1.0f};

// Accepts a null window and gives null for a missing element or one that is not a button, so
// callers test just the result.
CButton* FindButtonOf(const CWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

// The shield of the player's country; a player without one shows the rebels'.
int ShieldIndex(const CHumanPlayer& player)
{
    if (player.GetCountry().GetIndex() != 0)
        return player.GetCountry().GetIndex();
    return CCountryDataBase::GetInstance().GetTag("REB").GetIndex();
}
} // namespace

// A player's row; its kick button is hidden whenever the row shows, unless
// this machine is the host and the row is another player's.
class CLobbyHumanItem : public CStandardlistboxItem
{
public:
    CLobbyHumanItem(CGui* gui, C3dObjectGroup* parent, const CHumanPlayer& player, bool kickHidden)
        : CStandardlistboxItem(gui, parent, CIngameLobbyWindow::ROW_TYPE), m_Name(player.GetName()),
          m_KickHidden(kickHidden)
    {
        if (m_Window == nullptr)
            return;
        SetElementText(*m_Window, "name", player.GetName());
        if (CIcon* shield = m_Window->FindIcon("player_shield"))
            shield->SetCountryIndex(ShieldIndex(player));
    }

    // The base call can bring every element of the row back, so the kick button is hidden after
    // it, not before. ShowObject follows the same order.
    void Show() override
    {
        CStandardlistboxItem::Show();
        HideKickWhenHidden();
    }
    void ShowObject() override
    {
        CStandardlistboxItem::ShowObject();
        HideKickWhenHidden();
    }
    void HideKickWhenHidden()
    {
        if (!m_KickHidden || m_Window == nullptr)
            return;
        if (CButton* kick = GetKick())
            kick->Hide();
        if (CInstantTextBox* label = m_Window->FindInstantTextBox("button_kick_label"))
            label->Hide();
    }

    CButton* GetKick() const { return FindButtonOf(m_Window, "button_kick"); }
    const std::string& GetName() const { return m_Name; }

    // A player who is away keeps the row; only the shield is darkened.
    void ShowPresent(bool present)
    {
        if (CIcon* shield = m_Window != nullptr ? m_Window->FindIcon("player_shield") : nullptr)
            shield->SetColour(present ? PRESENT_TINT : MISSING_TINT);
    }

private:
    // The row's own copy of the name, by which the room is asked about the player even after the
    // player list has changed.
    std::string m_Name;
    bool m_KickHidden = true;
};

void CIngameLobbyWindow::CChatGlue::OnChatMessage(const CChatMessage& record)
{
    m_Owner.AddChatText(record.GetText());
}

CIngameLobbyWindow::CIngameLobbyWindow(CInGameIdler& shell, CGameRoom& room)
    : m_Shell(shell), m_Room(room), m_ChatGlue(*this), m_KickGlue(this), m_StartGlue(this), m_BackGlue(this),
      m_ChatEditGlue(this)
{
    // The handlers are set before AttachGlue, so no observer is attached without its target.
    m_KickGlue.m_OnButtonClicked = &CIngameLobbyWindow::OnKick;
    m_StartGlue.m_OnClick = &CIngameLobbyWindow::OnStart;
    m_BackGlue.m_OnClick = &CIngameLobbyWindow::OnBack;
    m_ChatEditGlue.m_OnEnter = &CIngameLobbyWindow::OnChatEntered;
    CGui* gui = shell.GetGui();
    if (gui == nullptr || gui->FindType(WINDOW_TYPE) == nullptr)
        return;
    m_Window = gui->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    // The window starts hidden and appears through Show.
    m_Window->Hide();
    if (CEditBox* edit = m_Window->FindEditBox("lobby_chat_edit"))
        edit->SetText(std::string());
    AttachGlue(true);
    // The buffer is remembered so that the destructor takes the observer off the same one.
    if ((m_ChatBuffer = shell.GetChatBuffer()) != nullptr)
        m_ChatBuffer->AddObserver(&m_ChatGlue);
    RebuildRows();
}

// The observers are members of this object, so the chat buffer, the rows' buttons and the window's
// elements must all let go of them before it is gone. The rows are cleared while the window still
// exists, because their list is looked up in it.
CIngameLobbyWindow::~CIngameLobbyWindow()
{
    if (m_ChatBuffer != nullptr)
        m_ChatBuffer->RemoveObserver(&m_ChatGlue);
    if (m_Window == nullptr)
        return;
    ClearRows();
    AttachGlue(false);
    m_Window->Hide();
    m_Window->Destroy();
}

CListBox* CIngameLobbyWindow::FindList(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindListBox(name) : nullptr;
}

// Attaching and detaching share one method, so both cover the same elements. The window must
// exist.
void CIngameLobbyWindow::AttachGlue(bool attach)
{
    const std::pair<const char*, CButtonObserver*> buttons[] = {{"start_button", &m_StartGlue},
                                                                {"back_button", &m_BackGlue}};
    for (const auto& [name, glue] : buttons)
        if (CButton* button = FindButtonOf(m_Window, name))
        {
            if (attach)
                button->AddObserver(glue);
            else
                button->RemoveObserver(glue);
        }
    if (CEditBox* edit = m_Window->FindEditBox("lobby_chat_edit"))
    {
        if (attach)
            edit->AddObserver(&m_ChatEditGlue);
        else
            edit->RemoveObserver(&m_ChatEditGlue);
    }
}

void CIngameLobbyWindow::ClearRows()
{
    CListBox* list = FindList("multiplayer_list");
    if (list == nullptr)
        return;
    // Takes the front row until none is left, as each removal shortens the list. A row's kick
    // button loses its observer first, then the row leaves the list, and only then is it deleted,
    // so the list never holds a deleted row.
    while (!list->GetOptions().empty())
    {
        auto* row = dynamic_cast<CLobbyHumanItem*>(list->GetOptions().front());
        if (row != nullptr)
            if (CButton* kick = row->GetKick())
                kick->RemoveObserver(&m_KickGlue);
        CStandardlistboxItem* option = list->GetOptions().front();
        list->RemoveRow(option, false);
        delete option;
    }
    m_RowNames.clear();
}

void CIngameLobbyWindow::RebuildRows()
{
    ClearRows();
    CListBox* list = FindList("multiplayer_list");
    if (list == nullptr)
        return;
    const CSession& session = m_Room.GetSession();
    const std::string& localName = CCurrentGameState::Get().GetLocalHumanPlayer().GetName();
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
    {
        // On the host's machine, with players A (the host), B and C, the rows of B and C offer the
        // kick and A's does not; on B's machine no row does.
        const bool kickHidden = !session.HasAuthority() || player.GetName() == localName;
        auto* row = new CLobbyHumanItem(m_Shell.GetGui(), m_Shell.GetRootWindow(), player, kickHidden);
        if (CButton* kick = row->GetKick())
            kick->AddObserver(&m_KickGlue);
        list->AddRow(row, false);
        // Kept in the order of the player list, which Update compares entry by entry.
        m_RowNames.push_back(player.GetName());
    }
    // The rows were added without a layout of their own, so one pass here covers them all.
    list->Relayout();
    RefreshRows();
    // The rows are created with the root window as parent, so under a hidden lobby each is hidden
    // by itself.
    if (m_Window->IsVisible())
        list->RefreshRows();
    else
        for (CStandardlistboxItem* option : list->GetOptions())
            option->Hide();
}

void CIngameLobbyWindow::RefreshRows()
{
    if (CListBox* list = FindList("multiplayer_list"))
        for (CStandardlistboxItem* option : list->GetOptions())
            if (auto* row = dynamic_cast<CLobbyHumanItem*>(option))
            {
                // A player still joining is drawn like a missing one, dark until fully there.
                row->ShowPresent(!m_Room.IsMissing(row->GetName()) && !m_Room.IsJoining(row->GetName()));
                row->HideKickWhenHidden();
            }
}

// A machine that is not the host loses the button and its label, which is a separate element and
// has to be hidden too.
void CIngameLobbyWindow::RefreshStartButton()
{
    CButton* start = FindButtonOf(m_Window, "start_button");
    if (start == nullptr)
        return;
    if (!m_Room.GetSession().HasAuthority())
    {
        start->Hide();
        if (CInstantTextBox* label = m_Window->FindInstantTextBox("start_button_label"))
            label->Hide();
        return;
    }
    // Only a change of the answer touches the button: a press under way, held
    // over frames, keeps its state until the release clicks.
    SetButtonEnabled(start, m_Room.CanStart());
}

void CIngameLobbyWindow::Update()
{
    if (m_Window == nullptr)
        return;
    std::vector<std::string> names;
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
        names.push_back(player.GetName());
    // The comparison includes the order, so a player joining, leaving or changing places rebuilds
    // the rows. Equal lists leave them standing, and a kick button being pressed is not destroyed
    // under the mouse.
    if (names != m_RowNames)
        RebuildRows();
    RefreshRows();
    RefreshStartButton();
    // The room being done closes the window here, without a click.
    if (m_Room.IsDone() && m_Window->IsVisible())
        Hide();
}

void CIngameLobbyWindow::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->BringToFront();
    // Rows built while the window was hidden were hidden one by one, so they are refreshed once it
    // is visible.
    if (CListBox* list = FindList("multiplayer_list"))
        list->RefreshRows();
    RefreshStartButton();
    if (CEditBox* edit = m_Window->FindEditBox("lobby_chat_edit"))
        edit->RequestFocus();
}

void CIngameLobbyWindow::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

// The text goes straight into this machine's log and is not sent to the other players.
void CIngameLobbyWindow::ShowNotice(const std::string& key)
{
    AddChatText(GetLocalisedText(key));
}

// Both notices and chat messages end up here. A null window needs no test of its own: FindList
// then finds no log and the method returns.
void CIngameLobbyWindow::AddChatText(const std::string& text)
{
    CListBox* log = FindList("chatlog");
    CGui* gui = m_Shell.GetGui();
    if (log == nullptr || gui == nullptr)
        return;
    SChatLogRows rows;
    rows.m_RowType = CHAT_ROW_TYPE;
    rows.m_TextElement = CHAT_ROW_TEXT;
    rows.m_RowLimit = CHAT_ROW_LIMIT;
    AppendChatLogText(*gui, m_Shell.GetRootWindow(), *log, rows, text);
    // A message may arrive while the lobby is closed; its rows are kept for later but must not
    // appear over the game.
    if (!m_Window->IsVisible())
        for (CStandardlistboxItem* option : log->GetOptions())
            option->Hide();
}

// All rows share one observer, so the row is found by comparing its button with the one clicked.
// The loop ends right after the kick, because the list may no longer be the one it was walking.
void CIngameLobbyWindow::OnKick(CButton* button)
{
    if (CListBox* list = FindList("multiplayer_list"))
        for (CStandardlistboxItem* option : list->GetOptions())
            if (auto* row = dynamic_cast<CLobbyHumanItem*>(option); row != nullptr && row->GetKick() == button)
            {
                // The row goes with the player; the kick is its last word.
                const std::string name = row->GetName();
                m_Room.Kick(name);
                return;
            }
}

void CIngameLobbyWindow::OnStart()
{
    m_Room.Start();
}

// Leaving the game returns to the front end, the session left.
void CIngameLobbyWindow::OnBack()
{
    m_Shell.RequestBackToMenu();
}

// A line of blanks is not sent and stays in the box; a line with blanks
// around it is sent as typed.
void CIngameLobbyWindow::OnChatEntered()
{
    CEditBox* edit = m_Window->FindEditBox("lobby_chat_edit");
    if (edit == nullptr || m_ChatBuffer == nullptr)
        return;
    const std::string text = edit->GetText();
    if (TrimWhiteSpace(text).empty())
        return;
    // Without a session the method returns before the box is emptied, so the typed line is kept.
    CSession* session = m_Shell.GetSession();
    if (session == nullptr)
        return;
    const std::string& name = CCurrentGameState::Get().GetLocalHumanPlayer().GetName();
    // The line is not added to the log here; it appears when the chat buffer reports the message
    // to OnChatMessage.
    session->PostCommand(
        std::make_unique<CChatCommand>(std::make_unique<CStandardChatMessage>(text, name), *m_ChatBuffer));
    edit->SetText(std::string());
}
