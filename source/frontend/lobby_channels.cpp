// The lobby's channel window with its two lists, the chat window and their
// rows.

#include "frontend/lobby_channels.h"

#include "frontend/front_end.h"
#include "frontend/metaserver_interface.h"
#include "gui/button.h"
#include "gui/chat_log_rows.h"
#include "gui/chat_message.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "lobby/lobby_requests.h"
#include "lobby/metaserver_channel.h"
#include "text/localised_text.h"

namespace
{
// Shows the lobby's channels, their users and the chat, and turns clicks and typed lines into
// requests to the server. Requests leave through the screen's PostToLobby; what comes back arrives
// in the methods whose names begin with On, which fill the lists and the chat. CChannelHandler
// owns the chat handler and tells it once the player is in a channel, as Send posts no line before
// that. The rows watch their own buttons through glues, which must come off before a row's window
// goes.
constexpr const char* EMPTY_ROW_TEXT = "...";
// A colour code is the byte 0xA7 and a letter. W and G are not hex digits and so end the escape; a
// letter from A to F would be read as part of it and would need a literal of its own.
constexpr const char* WHITE = "\xA7W";
constexpr const char* GREEN = "\xA7G";

// Empty text counts as blank too, since the search finds nothing in it.
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

CWindow* BuildWindow(CMetaserverInterface& screen, const char* type)
{
    CGui* gui = screen.GetFrontEnd().GetGui();
    return gui != nullptr ? gui->CreateWindowIn(type, screen.GetFrontEnd().GetObjectGroup()) : nullptr;
}

// Takes the pointer by reference and nulls the caller's own, so a second call does nothing.
void CloseWindow(CWindow*& window)
{
    if (window == nullptr)
        return;
    window->Hide();
    window->Destroy();
    window = nullptr;
}

void SetListShown(CListBox* list, bool shown)
{
    if (list == nullptr)
        return;
    if (shown)
        list->Show();
    else
        list->Hide();
}

SChatLogRows ChatRows()
{
    SChatLogRows rows{CChatMessagehandler::ROW_TYPE, CChatMessagehandler::ROW_TEXT, CChatMessagehandler::TEXT_MARGIN,
                      CChatMessagehandler::LAYOUT_HEIGHT, CChatMessagehandler::ROW_LIMIT};
    rows.m_ContinuationPrefix = WHITE;
    return rows;
}
} // namespace

CChatMessagehandler::CChatMessagehandler(CMetaserverInterface& screen)
    : m_Screen(screen), m_EditGlue(this), m_SendGlue(this)
{
    RegisterId(LobbyIdentities::CHAT_HANDLER);
    m_Window = BuildWindow(screen, WINDOW_TYPE);
    // Enter in the edit box and the send button share one handler, so both follow the same rules.
    m_EditGlue.m_OnEnter = &CChatMessagehandler::Send;
    m_SendGlue.m_OnClick = &CChatMessagehandler::Send;
    if (m_Window == nullptr)
        return;
    m_Window->Hide();
    if (CEditBox* edit = m_Window->FindEditBox("ChatWindowEditBox"))
        edit->AddObserver(&m_EditGlue);
    if (auto* send = dynamic_cast<CButton*>(m_Window->FindButton("ChatSendButton")))
        send->AddObserver(&m_SendGlue);
}

CChatMessagehandler::~CChatMessagehandler()
{
    if (m_Window == nullptr)
        return;
    if (CEditBox* edit = m_Window->FindEditBox("ChatWindowEditBox"))
        edit->RemoveObserver(&m_EditGlue);
    if (auto* send = dynamic_cast<CButton*>(m_Window->FindButton("ChatSendButton")))
        send->RemoveObserver(&m_SendGlue);
    // The list is found through the window, so its rows must be deleted before CloseWindow nulls
    // the pointer.
    if (CListBox* chat = GetChatList())
        chat->DeleteAllRows();
    CloseWindow(m_Window);
}

CListBox* CChatMessagehandler::GetChatList() const
{
    return m_Window != nullptr ? m_Window->FindListBox("MetaChat") : nullptr;
}

void CChatMessagehandler::ShowChat()
{
    // Set even without a window, as ShowListIfShown reads it later.
    m_Visible = true;
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    if (CGui* gui = m_Screen.GetFrontEnd().GetGui())
        gui->SetFocus(m_Window->FindEditBox("ChatWindowEditBox"));
}

void CChatMessagehandler::HideChat()
{
    m_Visible = false;
    if (m_Window != nullptr)
        m_Window->Hide();
}

// A line goes as typed: the server colours the speaker's name and takes the
// users' colour codes out of the line, so a code put before it would only
// come back as a stray letter from a server that takes out the code byte
// alone. A line that starts with "/" is a command for the server.
void CChatMessagehandler::Send()
{
    CEditBox* edit = m_Window != nullptr ? m_Window->FindEditBox("ChatWindowEditBox") : nullptr;
    // A blank line is not sent and stays in the box, because the clearing below is not reached.
    if (edit == nullptr || IsBlank(edit->GetText()))
        return;
    const std::string text = edit->GetText();
    // Outside a channel a local line tells the player so, and the typed text is cleared without
    // being posted.
    if (m_InChannel)
        m_Screen.PostToLobby(std::make_unique<CSendChatMessage>(m_Screen.GetUserName(), m_Screen.GetPassword(), text,
                                                                m_Screen.GetUserId()));
    else
        AddLocalLine(GetLocalisedText("You are not in a channel."));
    edit->SetText("");
    edit->UpdateDisplayedText();
}

void CChatMessagehandler::AddLocalLine(const std::string& text)
{
    CListBox* chat = GetChatList();
    CGui* gui = m_Screen.GetFrontEnd().GetGui();
    if (chat == nullptr || gui == nullptr)
        return;
    AppendChatLogRow(*gui, m_Screen.GetFrontEnd().GetObjectGroup(), *chat, ChatRows(), text);
    ShowListIfShown();
}

void CChatMessagehandler::AddServerText(const std::string& text)
{
    CListBox* chat = GetChatList();
    CGui* gui = m_Screen.GetFrontEnd().GetGui();
    if (chat == nullptr || gui == nullptr || IsBlank(text))
        return;
    AppendChatLogText(*gui, m_Screen.GetFrontEnd().GetObjectGroup(), *chat, ChatRows(), WHITE + text);
    ShowListIfShown();
}

void CChatMessagehandler::OnChatMessage(const CChatMessage& message, bool notice)
{
    CListBox* chat = GetChatList();
    CGui* gui = m_Screen.GetFrontEnd().GetGui();
    if (chat == nullptr || gui == nullptr)
        return;
    // Users' messages start in green and a notice keeps the colours it came with, while
    // AddServerText starts its text in white.
    const std::string text = notice ? message.GetText() : GREEN + message.GetText();
    AppendChatLogText(*gui, m_Screen.GetFrontEnd().GetObjectGroup(), *chat, ChatRows(), text);
    ShowListIfShown();
}

// Both conditions count: a line that arrives while another screen is up is still added to the
// list, but does not bring the list onto that screen.
void CChatMessagehandler::ShowListIfShown()
{
    SetListShown(GetChatList(), m_Screen.IsShownScreen() && m_Visible);
}

CChannelHandler::CChannelHandler(CMetaserverInterface& screen)
    : m_Screen(screen), m_RefreshGlue(this), m_JoinGlue(this)
{
    RegisterId(LobbyIdentities::CHANNEL_HANDLER);
    m_Window = BuildWindow(screen, WINDOW_TYPE);
    m_RefreshGlue.m_OnClick = &CChannelHandler::Refresh;
    m_JoinGlue.m_OnClick = &CChannelHandler::Join;
    if (m_Window != nullptr)
    {
        m_Window->Hide();
        if (auto* refresh = dynamic_cast<CButton*>(m_Window->FindButton("RefreshButton")))
            refresh->AddObserver(&m_RefreshGlue);
        if (auto* join = dynamic_cast<CButton*>(m_Window->FindButton("JoinButton")))
            join->AddObserver(&m_JoinGlue);
    }
    if (CListBox* channels = GetChannelList())
    {
        // Join reads only the first selected row, so no more than one may be chosen.
        channels->SetSingleChoice(true);
        channels->Hide();
    }
    m_Chat = std::make_unique<CChatMessagehandler>(screen);
    m_Chat->HideChat();
}

CChannelHandler::~CChannelHandler()
{
    // Both lists are looked up through the window and must be emptied while it still exists.
    for (CListBox* list : {GetChannelList(), GetUserList()})
        if (list != nullptr)
            list->DeleteAllRows();
    if (m_Window != nullptr)
    {
        if (auto* refresh = dynamic_cast<CButton*>(m_Window->FindButton("RefreshButton")))
            refresh->RemoveObserver(&m_RefreshGlue);
        if (auto* join = dynamic_cast<CButton*>(m_Window->FindButton("JoinButton")))
            join->RemoveObserver(&m_JoinGlue);
    }
    CloseWindow(m_Window);
    m_Chat.reset();
}

CListBox* CChannelHandler::GetChannelList() const
{
    return m_Window != nullptr ? m_Window->FindListBox("ChannelListing") : nullptr;
}

CListBox* CChannelHandler::GetUserList() const
{
    return m_Window != nullptr ? m_Window->FindListBox("ChannelUserListing") : nullptr;
}

bool CChannelHandler::IsShown() const
{
    return m_Screen.IsShownScreen() && m_Visible;
}

// The offline lobby shows test rows instead of asking a server.
void CChannelHandler::Show()
{
    // Leaves m_Visible alone when another screen is up, so later answers from the server do not
    // show the lists there.
    if (!m_Screen.IsShownScreen())
        return;
    m_Visible = true;
    if (CWindow* chat = m_Chat->GetWindow())
        SetElementText(*chat, "ChatListTextBox", GetLocalisedText("Channel Users"));
    SetListShown(GetChannelList(), true);
    m_Chat->ShowChat();
    if (m_Window != nullptr)
        m_Window->Show();
    SetListShown(GetUserList(), true);
    if (m_Screen.IsLocal())
    {
        CGui* gui = m_Screen.GetFrontEnd().GetGui();
        CListBox* channels = GetChannelList();
        if (channels != nullptr && gui != nullptr)
        {
            channels->DeleteAllRows();
            for (int row = 0; row < LOCAL_CHANNEL_ROWS; ++row)
                channels->AddRow(new CChannelSelectionOption(gui, m_Screen.GetFrontEnd().GetObjectGroup(), nullptr),
                                 false);
            channels->Relayout();
        }
        // Cleared first, so that each visit shows the same rows.
        if (CListBox* users = GetUserList())
            users->DeleteAllRows();
        for (int row = 0; row < LOCAL_USER_ROWS; ++row)
            AddUserRow("TestUser");
    }
    else
        RejoinChannel();
    // Comes after RejoinChannel, which has set the flag that OnChannelList reads when the answer
    // to this request arrives.
    Refresh();
}

// The server names its channels in the order of its configuration, so the
// first listed is the one it was set up to greet users in, whatever its case.
void CChannelHandler::RejoinChannel()
{
    // On a first visit no channel is known, so the join waits for the channel list. After a stay
    // in a channel "Main" the flag is false and "Main" is joined at once.
    m_JoinFirstListed = m_CurrentChannel.empty();
    if (!m_JoinFirstListed)
        JoinChannel(m_CurrentChannel);
}

// m_CurrentChannel is kept, so that the next Show can go back to it.
void CChannelHandler::Hide()
{
    m_Visible = false;
    SetListShown(GetChannelList(), false);
    m_Chat->HideChat();
    SetListShown(GetUserList(), false);
    if (m_Window != nullptr)
        m_Window->Hide();
}

void CChannelHandler::Refresh()
{
    // The old rows go at once, so the list stays empty until the answer arrives.
    if (CListBox* channels = GetChannelList())
        channels->DeleteAllRows();
    m_Screen.PostToLobby(
        std::make_unique<CLobbyRequest>(m_Screen.GetUserName(), m_Screen.GetPassword(), CLobbyRequest::CHANNELS));
}

void CChannelHandler::Join()
{
    CListBox* channels = GetChannelList();
    // The check for an empty selection also guards the call to front below, which needs at least
    // one entry.
    if (channels == nullptr || channels->GetSelected().empty() || m_Screen.IsLocal())
        return;
    if (const auto* row = dynamic_cast<const CChannelSelectionOption*>(channels->GetSelected().front()))
        JoinChannel(row->GetChannelName());
}

// Only asks for the channel. m_CurrentChannel changes when OnChannelUserList receives the new
// channel's users, so an unanswered request leaves it as it was.
void CChannelHandler::JoinChannel(const std::string& channel) const
{
    m_Screen.PostToLobby(std::make_unique<CJoinChannel>(m_Screen.GetUserName(), m_Screen.GetPassword(),
                                                        m_Screen.GetUserId(), channel, GetId(), std::string()));
}

void CChannelHandler::AddUserRow(const std::string& name) const
{
    CListBox* users = GetUserList();
    CGui* gui = m_Screen.GetFrontEnd().GetGui();
    if (users != nullptr && gui != nullptr)
        users->AddRow(new CUserSelectionOption(gui, m_Screen.GetFrontEnd().GetObjectGroup(), name), true);
}

void CChannelHandler::OnChannelList(const std::vector<const CMetaserverChannel*>& channels)
{
    if (m_JoinFirstListed && !channels.empty() && channels.front() != nullptr)
    {
        // Lowered before joining, so that a later refresh of the list does not pull the player
        // back into the first channel.
        m_JoinFirstListed = false;
        JoinChannel(channels.front()->m_Name);
    }
    CListBox* list = GetChannelList();
    CGui* gui = m_Screen.GetFrontEnd().GetGui();
    if (list == nullptr || gui == nullptr)
        return;
    // The answer holds the whole list, so the rows are replaced and not added to.
    list->DeleteAllRows();
    for (const CMetaserverChannel* channel : channels)
    {
        auto* row = new CChannelSelectionOption(gui, m_Screen.GetFrontEnd().GetObjectGroup(), channel);
        // The row keeps a pointer to this handler through the lambda; the destructor deletes the
        // rows, so that none calls a handler that is gone.
        row->SetOnNameClicked([this](const std::string& name) { JoinChannel(name); });
        list->AddRow(row, false);
    }
    list->Relayout();
    SetListShown(list, IsShown());
}

void CChannelHandler::OnChannelUserList(const std::vector<std::string>& users, const std::string& channel)
{
    // Set before the checks below: with an empty user list or a hidden lobby the chat still counts
    // as in a channel and Send posts its lines.
    m_Chat->SetInChannel();
    if (users.empty() || !IsShown())
        return;
    m_Chat->ShowChat();
    SetListShown(GetUserList(), true);
    // The joined line and the title follow a change of channel only; another user list for the
    // same channel just rebuilds the rows.
    if (channel != m_CurrentChannel)
    {
        m_CurrentChannel = channel;
        m_Chat->AddLocalLine(GetLocalisedTextWithParameter("CHAN", "JOINED_CHANNEL", channel));
        if (CWindow* chat = m_Chat->GetWindow())
            SetElementText(*chat, "MetaChatWindowTextBox", channel);
    }
    if (CListBox* list = GetUserList())
        list->DeleteAllRows();
    for (const std::string& name : users)
        AddUserRow(name);
    SetListShown(GetUserList(), IsShown());
}

void CChannelHandler::OnUserJoinedOrLeft(const std::string& user, const std::string&, bool joined)
{
    // The player's own name is passed over here; the line about joining comes from
    // OnChannelUserList.
    if (user == m_Screen.GetUserName())
        return;
    CListBox* list = GetUserList();
    if (joined)
    {
        AddUserRow(user);
        m_Chat->AddLocalLine(GetLocalisedTextWithParameter("NAME", "USER_JOINED_CHANNEL", user));
        if (IsShown())
            SetListShown(list, true);
        return;
    }
    if (list == nullptr)
        return;
    for (CStandardlistboxItem* option : list->GetOptions())
    {
        auto* row = dynamic_cast<CUserSelectionOption*>(option);
        if (row == nullptr || row->GetUserName() != user)
            continue;
        // RemoveRow leaves the row to the caller, which deletes it. The method must then return,
        // as the loop runs over the options that have just changed. Of two rows with the same name
        // only the first goes, and a name that is not listed adds no line to the chat.
        list->RemoveRow(row, true);
        delete row;
        m_Chat->AddLocalLine(GetLocalisedTextWithParameter("NAME", "USER_LEFT_CHANNEL", user));
        return;
    }
}

// A null channel becomes an empty name, which gives a placeholder row.
CChannelSelectionOption::CChannelSelectionOption(CGui* gui, C3dObjectGroup* parent, const CMetaserverChannel* channel)
    : CChannelSelectionOption(gui, parent, channel != nullptr ? channel->m_Name : std::string())
{
}

CChannelSelectionOption::CChannelSelectionOption(CGui* gui, C3dObjectGroup* parent, const std::string& name)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_ChannelName(name), m_Glue(this), m_NameGlue(this)
{
    m_Glue.m_OnCheck = &CChannelSelectionOption::OnChecked;
    m_NameGlue.m_OnClick = &CChannelSelectionOption::OnNameClicked;
    if (m_Window == nullptr)
        return;
    // Only the shown text is replaced: m_ChannelName stays empty in a placeholder row.
    SetElementText(*m_Window, TEXT, name.empty() ? EMPTY_ROW_TEXT : name);
    m_CheckBox = m_Window->FindCheckBox(CHECK_BOX);
    if (m_CheckBox != nullptr)
        m_CheckBox->AddObserver(&m_Glue);
    m_NameButton = dynamic_cast<CButton*>(m_Window->FindButton(NAME_BUTTON));
    if (m_NameButton != nullptr)
        m_NameButton->AddObserver(&m_NameGlue);
}

CChannelSelectionOption::~CChannelSelectionOption()
{
    DetachCheckBox();
}

void CChannelSelectionOption::DestroyWindow()
{
    DetachCheckBox();
    CStandardlistboxItem::DestroyWindow();
}

// Unties the name button as well as the check box. Both pointers are nulled, so the destructor can
// call this again after DestroyWindow without reaching into a window that is gone.
void CChannelSelectionOption::DetachCheckBox()
{
    if (m_CheckBox != nullptr)
        m_CheckBox->RemoveObserver(&m_Glue);
    m_CheckBox = nullptr;
    if (m_NameButton != nullptr)
        m_NameButton->RemoveObserver(&m_NameGlue);
    m_NameButton = nullptr;
}

void CChannelSelectionOption::OnChecked()
{
    // A row that is already selected is not selected a second time when its box is checked.
    if (!IsSelected())
        Select();
}

// The owner may delete the row's list from the call: nothing of the row is
// touched after it.
void CChannelSelectionOption::OnNameClicked()
{
    // An unchecked box is checked, and its glue selects the row through OnChecked. Without a box,
    // or with one already checked, the row is selected directly.
    if (m_CheckBox != nullptr && !m_CheckBox->IsChecked())
        m_CheckBox->Check();
    else if (!IsSelected())
        Select();
    if (m_OnNameClicked)
    {
        // Both are copied to the stack first: deleting the row during the call would otherwise
        // destroy the function while it runs and the name it was given.
        const FNameClicked onClicked = m_OnNameClicked;
        const std::string name = m_ChannelName;
        onClicked(name);
    }
}

void CChannelSelectionOption::SetSelected(bool selected)
{
    // Only deselecting touches the box, and silently, so that its observers do not take the change
    // for a click.
    if (!selected && m_CheckBox != nullptr)
        m_CheckBox->ResetSilently();
    CStandardlistboxItem::SetSelected(selected);
}

CUserSelectionOption::CUserSelectionOption(CGui* gui, C3dObjectGroup* parent, const std::string& name)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_UserName(name), m_Glue(this)
{
    m_Glue.m_OnClick = &CUserSelectionOption::OnClicked;
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, "button_text", name);
    m_Button = dynamic_cast<CButton*>(m_Window->FindButton(BUTTON));
    if (m_Button != nullptr)
        m_Button->AddObserver(&m_Glue);
}

CUserSelectionOption::~CUserSelectionOption()
{
    DetachButton();
}

void CUserSelectionOption::DestroyWindow()
{
    DetachButton();
    CStandardlistboxItem::DestroyWindow();
}

// Called by DestroyWindow and by the destructor; the nulled pointer makes the second call
// harmless.
void CUserSelectionOption::DetachButton()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    m_Button = nullptr;
}

// Clicking a selected name again changes nothing: a click selects a row but does not deselect it.
void CUserSelectionOption::OnClicked()
{
    if (!IsSelected())
        Select();
}
