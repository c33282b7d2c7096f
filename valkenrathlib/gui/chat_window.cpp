// The chat's window over its model.

#include "gui/chat_window.h"

#include "core/string_helpers.h"
#include "graphics/2d_object.h"
#include "gui/button.h"
#include "gui/chat_log_rows.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/sprite_button.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "input/window_message.h"
#include "lobby/channel_chat.h"
#include "net/chat_commands.h"
#include "net/session.h"
#include "platform/idler.h"

#include <algorithm>
#include <memory>

namespace
{
// These names must match the elements of the chat window's type. ClearList also tells by them
// which bookkeeping belongs to a list.
constexpr const char* LINES_LIST = "chat";
constexpr const char* CHANNELS_LIST = "channels";
constexpr const char* USERS_LIST = "users";
constexpr const char* INPUT = "chat_input";
// A stored line of the widest channel wraps to a few rows at most.
constexpr int LINE_ROW_LIMIT = static_cast<int>(CChannelChat::MAX_CHANNEL_LINES) * 4;
// Seconds that the blink timer may hold before it is wrapped; this bounds the wrapping loop after
// a long pause.
constexpr float BLINK_LIMIT = 10.0f;

// Null for a missing window, a missing button or one that is no CButton, so callers can pass on
// what they find and test once.
CButton* FindButtonIn(const CWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

// The picture of the button, whichever kind the interface made.
CGraphicalObject* SpriteOf(const CWindow* window, const char* name)
{
    CButton* button = FindButtonIn(window, name);
    if (auto* sprite = dynamic_cast<CSpriteButton*>(button))
        return sprite->GetSprite();
    if (auto* labelled = dynamic_cast<CLabelledButton*>(button))
        return labelled->GetDrawingObject();
    return nullptr;
}

// Does nothing when the button or its picture is missing, so an interface without it still works.
void ShowFrame(const CWindow* window, const char* name, int frame)
{
    if (CGraphicalObject* sprite = SpriteOf(window, name))
        sprite->SetFrameOverride(static_cast<std::int16_t>(frame));
}

// A missing picture also gives 0, the same as a picture whose override is frame 0.
int FrameOf(const CWindow* window, const char* name)
{
    const CGraphicalObject* sprite = SpriteOf(window, name);
    return sprite != nullptr ? sprite->GetFrameOverride() : 0;
}

// The colour code that the stored line opens with, which each of its later
// display rows repeats.
std::string ContinuationOf(const std::string& line)
{
    // The first two bytes are taken unchecked, so a stored line has to open with its colour code.
    // A line shorter than that falls back to a fixed code.
    return line.size() >= 2 ? line.substr(0, 2) : std::string("\xA7W");
}
} // namespace

// The whisper count is taken over at the start, so whispers from before the window existed do not
// make the inbox blink. Handlers and hook are set before Build, which attaches the glue objects
// and fills the lists.
CChatWindow::CChatWindow(CChannelChat& chat, CGui& gui, C3dObjectGroup* parent)
    : m_Chat(chat), m_Gui(gui), m_Parent(parent), m_WhispersSeen(chat.GetWhispersReceived()), m_InputGlue(this),
      m_CloseGlue(this), m_OpenGlue(this), m_ChannelGlue(this), m_UserGlue(this)
{
    m_InputGlue.m_OnEnter = &CChatWindow::OnInputLine;
    m_CloseGlue.m_OnClick = &CChatWindow::OnClose;
    m_OpenGlue.m_OnClick = &CChatWindow::OnOpen;
    m_ChannelGlue.m_OnButtonClicked = &CChatWindow::OnChannelButton;
    m_UserGlue.m_OnButtonClicked = &CChatWindow::OnUserButton;
    m_Reload.RegisterForReload(GUI_FILE, this);
    m_Chat.SetChangeHook([this] { OnChatChanged(); });
    Build();
}

// The hook captures this and the reload registration points here, so both go before the windows
// do; neither can then call into a half-destroyed object.
CChatWindow::~CChatWindow()
{
    m_Chat.SetChangeHook(nullptr);
    m_Reload.UnregisterForReload();
    Destroy();
}

// The new windows start expanded, even if the chat was collapsed before. False means that at least
// one window could not be made.
bool CChatWindow::Reload()
{
    Destroy();
    Build();
    return m_Window != nullptr && m_Inbox != nullptr;
}

void CChatWindow::Build()
{
    // Both types are checked before anything is created, so a missing one leaves both pointers
    // null, which the other methods take as having no window.
    if (m_Gui.FindType(WINDOW_TYPE) == nullptr || m_Gui.FindType(INBOX_TYPE) == nullptr)
        return;
    m_Window = m_Gui.CreateWindowIn(WINDOW_TYPE, m_Parent);
    m_Inbox = m_Gui.CreateWindowIn(INBOX_TYPE, m_Parent);
    if (CEditBox* input = m_Window != nullptr ? m_Window->FindEditBox(INPUT) : nullptr)
        input->SetText(std::string());
    Attach(true);
    Expand();
}

// The order matters: clearing lists and detaching observers both look elements up through the
// windows, so the windows go last.
void CChatWindow::Destroy()
{
    for (const char* list : {LINES_LIST, CHANNELS_LIST, USERS_LIST})
        ClearList(list);
    // Forgets what was shown, so the next RefreshLines fills the new window's list from the first
    // line on.
    m_ShownLinesChannel = -1;
    m_ShownLineCount = 0;
    Attach(false);
    // Iterates over the addresses of the members, so that the members themselves become null and
    // not copies of them.
    for (CWindow** window : {&m_Window, &m_Inbox})
        if (*window != nullptr)
        {
            (*window)->Hide();
            (*window)->Destroy();
            *window = nullptr;
        }
}

// One function serves both directions, so whatever is observed after Build is released again in
// Destroy. An element added here is covered both ways.
void CChatWindow::Attach(bool attach)
{
    const auto observe = [attach](CButton* button, CButtonObserver* glue) {
        if (button == nullptr)
            return;
        if (attach)
            button->AddObserver(glue);
        else
            button->RemoveObserver(glue);
    };
    observe(FindButtonIn(m_Window, "close"), &m_CloseGlue);
    observe(FindButtonIn(m_Inbox, "open"), &m_OpenGlue);
    if (CEditBox* input = m_Window != nullptr ? m_Window->FindEditBox(INPUT) : nullptr)
    {
        if (attach)
            input->AddObserver(&m_InputGlue);
        else
            input->RemoveObserver(&m_InputGlue);
    }
}

CListBox* CChatWindow::FindList(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindListBox(name) : nullptr;
}

// Removes and deletes the rows, then drops the ids and window pointers kept for them, which would
// otherwise point into deleted rows.
void CChatWindow::ClearList(const char* name)
{
    if (CListBox* list = FindList(name))
        while (!list->GetOptions().empty())
        {
            CStandardlistboxItem* row = list->GetOptions().front();
            list->RemoveRow(row, false);
            delete row;
        }
    // Compares the characters; comparing the two const char pointers would only compare addresses.
    if (std::string_view(name) == CHANNELS_LIST)
    {
        m_ChannelIds.clear();
        m_ChannelRows.clear();
    }
    else if (std::string_view(name) == USERS_LIST)
    {
        m_UserIds.clear();
        m_UserRows.clear();
    }
}

// Rows made while the window is collapsed stay hidden with it.
void CChatWindow::FinishList(CListBox& list) const
{
    list.Relayout();
    if (IsExpanded())
        list.RefreshRows();
    else
        for (CStandardlistboxItem* row : list.GetOptions())
            row->Hide();
}

void CChatWindow::RefreshAll()
{
    // Cleared before the work, so a change reported while the lists are being filled stays noted
    // for the next update.
    m_Dirty = false;
    RefreshChannels();
    RefreshUsers();
    RefreshLines();
}

// The list is built anew each time. m_ChannelIds and m_ChannelRows run parallel: the same index
// means the same channel.
void CChatWindow::RefreshChannels()
{
    ClearList(CHANNELS_LIST);
    CListBox* list = FindList(CHANNELS_LIST);
    if (list == nullptr)
        return;
    for (const int id : m_Chat.GetOwnChannels())
    {
        const CChannelChat::SChatChannel& channel = m_Chat.GetChannel(id);
        auto* row = new CStandardlistboxItem(&m_Gui, m_Parent, CHANNEL_ROW_TYPE);
        if (CWindow* window = row->GetWindow())
        {
            SetElementText(*window, "name", channel.m_Name);
            // All rows share one glue object; OnChannelButton finds the row by comparing button
            // pointers.
            for (const char* button : {"select", "close"})
                if (CButton* found = FindButtonIn(window, button))
                    found->AddObserver(&m_ChannelGlue);
            SetButtonEnabled(FindButtonIn(window, "close"), !channel.m_Permanent);
        }
        list->AddRow(row, false);
        // Both vectors grow even when the row has no window, since a skipped entry would shift
        // every later index.
        m_ChannelIds.push_back(id);
        m_ChannelRows.push_back(row->GetWindow());
    }
    FinishList(*list);
    ShowSelectFrames();
}

void CChatWindow::ShowSelectFrames() const
{
    for (std::size_t index = 0; index < m_ChannelIds.size(); ++index)
    {
        const CChannelChat::SChatChannel& channel = m_Chat.GetChannel(m_ChannelIds[index]);
        int frame = SELECT_IDLE_FRAME;
        // Unread wins over current: while the window is collapsed, the current channel can be
        // both.
        if (channel.m_Unread)
            frame = SELECT_UNREAD_FRAME;
        else if (channel.m_Id == m_Chat.GetCurrentChannelId())
            frame = SELECT_CURRENT_FRAME;
        ShowFrame(m_ChannelRows[index], "select", frame);
    }
}

void CChatWindow::RefreshUsers()
{
    ClearList(USERS_LIST);
    CListBox* list = FindList(USERS_LIST);
    if (list == nullptr)
        return;
    const CChannelChat::SChatChannel& channel = m_Chat.GetCurrentChannel();
    const int own = m_Chat.GetOwnId();
    for (const int user : channel.m_Members)
    {
        auto* row = new CStandardlistboxItem(&m_Gui, m_Parent, USER_ROW_TYPE);
        const std::string name = m_Chat.GetUserName(user);
        if (CWindow* window = row->GetWindow())
        {
            SetElementText(*window, "name", name);
            for (const char* button : {"kick", "whisper"})
                if (CButton* found = FindButtonIn(window, button))
                    found->AddObserver(&m_UserGlue);
            // A user can be kicked only by an operator of the channel and never by himself, so for
            // everyone else the button is disabled.
            SetButtonEnabled(FindButtonIn(window, "kick"), user != own && channel.IsOperatedBy(own));
            // Called once the row's name and buttons are set, so the hook can change what it finds
            // there.
            if (m_RowHook)
                m_RowHook(*window, user, name);
        }
        list->AddRow(row, false);
        m_UserIds.push_back(user);
        m_UserRows.push_back(row->GetWindow());
    }
    FinishList(*list);
}

// New lines of the channel shown are added below the others; another
// channel, or one whose oldest lines went, is laid out anew.
void CChatWindow::RefreshLines()
{
    CListBox* list = FindList(LINES_LIST);
    if (list == nullptr)
        return;
    const CChannelChat::SChatChannel& channel = m_Chat.GetCurrentChannel();
    const std::size_t count = channel.m_Lines.size();
    // A full channel counts as another one: when a new line pushes out the oldest, the count stays
    // the same and cannot show that anything changed. Such a channel is laid out anew on each
    // refresh.
    const bool sameChannel = channel.m_Id == m_ShownLinesChannel && count < CChannelChat::MAX_CHANNEL_LINES;
    if (sameChannel && count == m_ShownLineCount)
        return;
    if (!sameChannel || count < m_ShownLineCount)
    {
        ClearList(LINES_LIST);
        m_ShownLineCount = 0;
    }
    m_ShownLinesChannel = channel.m_Id;
    // With 12 lines shown and 15 stored, only the lines at 12, 13 and 14 are added; after a clear
    // it starts at 0.
    for (std::size_t index = m_ShownLineCount; index < count; ++index)
        AppendLine(*list, channel.m_Lines[index].m_Text, channel.m_Lines[index].m_Sender);
    m_ShownLineCount = count;
    FinishList(*list);
}

// The line's rows, each shown to the row hook: the first with the line's
// speaker.
void CChatWindow::AppendLine(CListBox& list, const std::string& text, int sender)
{
    SChatLogRows rows;
    rows.m_RowType = LINE_ROW_TYPE;
    rows.m_TextElement = LINE_TEXT;
    rows.m_RowLimit = LINE_ROW_LIMIT;
    const std::string continuation = ContinuationOf(text);
    // Points into the local string above, which therefore has to live until the rows are made.
    rows.m_ContinuationPrefix = continuation.c_str();
    const int added = AppendChatLogText(m_Gui, m_Parent, list, rows, text);
    if (!m_RowHook)
        return;
    const std::string name = sender != CChannelChat::SYSTEM_USER ? m_Chat.GetUserName(sender) : std::string();
    const CListBox::TRows& shown = list.GetOptions();
    // The new rows are the last ones of the list: with 30 rows and 3 added, row 0 is at 27 and row
    // 2 at 29. Later rows of a line go to the hook as system rows without a name, so a speaker is
    // reported once per line.
    for (int row = 0; row < added; ++row)
        if (CWindow* window = shown[shown.size() - static_cast<std::size_t>(added - row)]->GetWindow())
            m_RowHook(*window, row == 0 ? sender : CChannelChat::SYSTEM_USER, row == 0 ? name : std::string());
}

// A line the user cannot see marks its channel unread: the current
// channel's too while the window is collapsed.
void CChatWindow::OnChatChanged()
{
    // A whisper makes the inbox blink only if it arrives while the window is collapsed; the count
    // is taken over in either case, so it is not reported again later.
    if (m_Chat.GetWhispersReceived() != m_WhispersSeen)
    {
        m_WhispersSeen = m_Chat.GetWhispersReceived();
        if (!IsExpanded())
            m_NewMessage = true;
    }
    const CChannelChat::SChatChannel& current = m_Chat.GetCurrentChannel();
    if (IsExpanded())
        m_Chat.SetUnread(current.m_Id, false);
    else if (current.m_Id == m_ShownLinesChannel && current.m_Lines.size() != m_CurrentLineCount)
        m_Chat.SetUnread(current.m_Id, true);
    m_CurrentLineCount = current.m_Lines.size();
    // The lists are rebuilt in the next UpdateBlink, not here. Several changes then cost one
    // rebuild, and a change caused by a row's button does not delete that row while its click is
    // still being handled.
    m_Dirty = true;
}

void CChatWindow::UpdateBlink(float seconds)
{
    // Keeps the timer within one second: 0.8 plus 0.3 becomes 0.1. After a pause of a minute it is
    // cut to 10 and the loop ends after nine steps.
    m_BlinkTimer = std::clamp(m_BlinkTimer + seconds, 0.0f, BLINK_LIMIT);
    while (m_BlinkTimer > 1.0f)
        m_BlinkTimer -= 1.0f;
    // Comes before the inbox test, since the lists must also follow the chat while the window is
    // open and the inbox hidden.
    if (m_Dirty)
        RefreshAll();
    if (m_Inbox == nullptr || !m_Inbox->IsVisible())
        return;
    int frame = INBOX_QUIET_FRAME;
    // A new whisper blinks, quiet for the first half of each second and lit for the second; unread
    // channels alone keep the inbox steadily lit.
    if (m_NewMessage)
        frame = m_BlinkTimer < 0.5f ? INBOX_QUIET_FRAME : INBOX_LIT_FRAME;
    else if (std::ranges::any_of(m_Chat.GetOwnChannels(), [this](int id) { return m_Chat.GetChannel(id).m_Unread; }))
        frame = INBOX_LIT_FRAME;
    ShowFrame(m_Inbox, "open", frame);
}

void CChatWindow::Collapse()
{
    // Both windows are required, since hiding the chat without an inbox would leave no button to
    // open it again.
    if (m_Window == nullptr || m_Inbox == nullptr)
        return;
    m_Window->Hide();
    m_Inbox->Show();
    m_Inbox->BringToFront();
}

void CChatWindow::Expand()
{
    if (m_Window == nullptr || m_Inbox == nullptr)
        return;
    m_Inbox->Hide();
    // The window must be visible before RefreshAll, because FinishList hides the rows of a
    // collapsed window. The unread mark is also cleared first, so the current channel gets its
    // current frame.
    m_Window->Show();
    m_Window->BringToFront();
    m_NewMessage = false;
    m_Chat.SetUnread(m_Chat.GetCurrentChannelId(), false);
    RefreshAll();
}

// The player opens the chat to type in it.
void CChatWindow::Open()
{
    Expand();
    if (CEditBox* input = m_Window != nullptr ? m_Window->FindEditBox(INPUT) : nullptr)
        input->RequestFocus();
}

// Visibility itself is the state; there is no separate flag that could disagree with it.
bool CChatWindow::IsExpanded() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

int CChatWindow::GetInboxFrame() const
{
    return FrameOf(m_Inbox, "open");
}

int CChatWindow::GetSelectFrame(int channel) const
{
    const auto found = std::ranges::find(m_ChannelIds, channel);
    // A channel without a row gives 0, as does a row without a picture.
    if (found == m_ChannelIds.end())
        return 0;
    return FrameOf(m_ChannelRows[static_cast<std::size_t>(found - m_ChannelIds.begin())], "select");
}

// One entry per display row, so a stored line that wrapped into three rows gives three.
std::vector<std::string> CChatWindow::GetShownLines() const
{
    std::vector<std::string> lines;
    if (const CListBox* list = FindList(LINES_LIST))
        for (const CStandardlistboxItem* row : list->GetOptions())
            if (const CWindow* window = row->GetWindow())
                if (const CGuiTextBox* text = window->FindTextBox(LINE_TEXT))
                    lines.push_back(text->GetShownText());
    return lines;
}

std::string CChatWindow::GetInput() const
{
    const CEditBox* input = m_Window != nullptr ? m_Window->FindEditBox(INPUT) : nullptr;
    return input != nullptr ? input->GetText() : std::string();
}

// Const because it changes the edit box and not this object. The cursor goes behind the text and
// the box takes the focus, so the player can type on at once.
void CChatWindow::SetInput(const std::string& text) const
{
    CEditBox* input = m_Window != nullptr ? m_Window->FindEditBox(INPUT) : nullptr;
    if (input == nullptr)
        return;
    input->SetText(text);
    input->MoveToTextEnd();
    input->RequestFocus();
}

// A blank line stays in the box and sends nothing.
void CChatWindow::OnInputLine()
{
    const std::string line = GetInput();
    // The line goes out untrimmed; trimming only decides whether the box is emptied.
    m_Chat.SendLine(line);
    if (!TrimWhiteSpace(line).empty())
        SetInput(std::string());
}

void CChatWindow::OnClose()
{
    Collapse();
}

void CChatWindow::OnOpen()
{
    Open();
}

void CChatWindow::OnChannelButton(CButton* button)
{
    for (std::size_t index = 0; index < m_ChannelRows.size(); ++index)
    {
        const int id = m_ChannelIds[index];
        if (FindButtonIn(m_ChannelRows[index], "select") == button)
            return m_Chat.SelectChannel(id);
        // The close button of a permanent channel is already disabled; the test here keeps the
        // rule even if a click arrives.
        if (FindButtonIn(m_ChannelRows[index], "close") != button || m_Chat.GetChannel(id).m_Permanent)
            continue;
        // Leaving is posted as a command and the row stays for now; it goes when the chat's own
        // channels are next listed without it. Without a session nothing happens.
        if (CSession* session = m_Chat.GetSession())
            session->PostCommand(
                std::make_unique<CChatUserLeftChannelCommand>(m_Chat.GetOwnId(), id, m_Chat.GetOwnId()));
        return;
    }
}

void CChatWindow::OnUserButton(CButton* button)
{
    for (std::size_t index = 0; index < m_UserRows.size(); ++index)
    {
        const std::string name = m_Chat.GetUserName(m_UserIds[index]);
        // Takes the same path as a typed command, so button and command line share their handling.
        if (FindButtonIn(m_UserRows[index], "kick") == button)
            return m_Chat.RunCommand("/kick " + name);
        // Only prepares the input, as in "/whisper Player1, ", and leaves the message to the
        // player.
        if (FindButtonIn(m_UserRows[index], "whisper") == button)
            return SetInput("/whisper " + name + ", ");
    }
}

void CChatWindow::StepChannel(bool backwards)
{
    const std::vector<int> own = m_Chat.GetOwnChannels();
    if (own.size() < 2)
        return;
    const auto at = std::ranges::find(own, m_Chat.GetCurrentChannelId());
    // If the current channel is not among the user's own, stepping starts from the first one.
    const auto index = at == own.end() ? 0 : static_cast<std::size_t>(at - own.begin());
    // Wraps at both ends: of three channels, backwards from 0 gives (0 + 3 - 1) % 3 = 2 and
    // forwards from 2 gives 0. The size is added before the 1 is taken off because the index is
    // unsigned.
    const std::size_t next = backwards ? (index + own.size() - 1) % own.size() : (index + 1) % own.size();
    m_Chat.SelectChannel(own[next]);
}

// Only key-down messages: the arrows and Backspace come typed as well.
bool CChatWindow::OnKey(const SInputEvent& event, const CKeyboard* keyboard)
{
    if (event.m_Keyboard == 0 || event.m_Message != MESSAGE_KEY_DOWN)
        return false;
    if (!IsExpanded())
    {
        // While collapsed, Tab is the only key taken; the others are left to the rest of the
        // program.
        if (event.m_Key != VK_TAB || m_Inbox == nullptr)
            return false;
        Open();
        return true;
    }
    // IsExpanded has returned true by now, so m_Window is not null here.
    if (!m_Chat.IsSynchronised() || m_Window->FindEditBox(INPUT) == nullptr)
        return false;
    switch (event.m_Key)
    {
    case VK_ESCAPE: Collapse(); return true;
    case VK_UP: SetInput(m_Chat.StepHistory(1)); return true;
    case VK_DOWN: SetInput(m_Chat.StepHistory(-1)); return true;
    case VK_BACK:
        // With text in the box the key is left to the edit box, which deletes a character. In an
        // empty box it brings up the reply prefill, if there is one, and is consumed either way.
        if (!GetInput().empty())
            return false;
        if (const std::string prefill = m_Chat.TakeReplyPrefill(); !prefill.empty())
            SetInput(prefill);
        return true;
    case VK_TAB:
        // Ctrl+Tab goes to the next channel, Ctrl+Shift+Tab to the previous one. Without a
        // keyboard object Tab can only complete the input.
        if (keyboard != nullptr && keyboard->IsDown(VK_CONTROL))
            StepChannel(keyboard->IsDown(VK_SHIFT));
        else if (std::string input = GetInput(); !input.empty())
        {
            // The edit line may have taken the Tab as typed.
            std::erase(input, '\t');
            SetInput(m_Chat.Complete(input));
        }
        // Consumed even when there was nothing to complete.
        return true;
    default: return false;
    }
}
