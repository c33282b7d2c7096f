/*
 * Carries chat between the players' machines and the game screen in both directions. Incoming
 * records reach the feed as the buffer's observer; the feed passes them to the idler, which drops
 * those not meant for the local player and lays the rest out as rows in the list. Outgoing text
 * starts at the edit box: Enter calls back into the idler, which posts a command to the session
 * and adds no row itself. UpdateChatList is the periodic step: it hooks up the buffer and the edit
 * box, then removes at most one old row. Arrivals and removals share one time stamp, from which
 * the fade is measured.
 */
#include "application/in_game_chat_list.h"

#include "application/chat_recipient_rows.h"
#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "commands/chat_command.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/chat_log_rows.h"
#include "gui/chat_message.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "mapobjects/shield_object.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "net/session.h"
#include "persistence/country_tag.h"

#include <cmath>
#include <memory>

namespace
{
constexpr const char* FIRST_ENTRY_TYPE = "chat_entry";
constexpr const char* FURTHER_ENTRY_TYPE = "chat_entry_other";
constexpr const char* CHAT_MESSAGE_EDIT = "chat_message";

bool IsBlank(const std::string& text)
{
    // An empty string counts as blank too: the search finds nothing and gives npos.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// One line of a chat message in "chat_list": the first carries the flag of
// the sender's country.
class CChatEntry : public CStandardlistboxItem
{
public:
    // The country index also picks the row type: 0 or more makes a first line with a shield, a
    // negative one makes a further line without.
    CChatEntry(CGui* gui, C3dObjectGroup* parent, const std::string& line, int countryIndex)
        : CStandardlistboxItem(gui, parent, countryIndex >= 0 ? FIRST_ENTRY_TYPE : FURTHER_ENTRY_TYPE)
    {
        if (m_Window == nullptr)
            return;
        SetElementText(*m_Window, "text", line);
        // The literal is split after the escape because "b" is a hex digit: written together, the
        // compiler would read it as part of the \x escape.
        SetElementText(*m_Window, "text_shadow", "\xA7" "b" + line + "\xA7" "W");
        CIcon* shield = countryIndex >= 0 ? m_Window->FindIcon("shield") : nullptr;
        if (shield == nullptr)
            return;
        if (dynamic_cast<const CShieldObject*>(shield->GetDrawingObject()) != nullptr)
            shield->SetCountryIndex(countryIndex);
        else
            shield->SetObjectParameter(countryIndex);
    }
};

bool IsForLocalPlayer(const CChatMessage& record, const std::string& local)
{
    // A record that is not personal has no list of recipients, so it is for everyone. The sender
    // passes here too and sees the line without being among the names.
    const auto* personal = dynamic_cast<const CPersonalChatMessage*>(&record);
    if (personal == nullptr || personal->IsForAllUsers() || record.GetUser() == local)
        return true;
    for (const std::string& name : personal->GetUsers())
        if (name == local)
            return true;
    return false;
}

int SenderCountryIndex(const CChatMessage& record)
{
    const auto* country = dynamic_cast<const CCountryChatMessage*>(&record);
    // Negative identities are raised to 0, as a negative index would make CChatEntry build the
    // first line as a further one, without its shield.
    return country != nullptr ? std::max(country->GetIdentity(), 0) : 0;
}
} // namespace

CInGameChatFeed::CInGameChatFeed(CInGameIdler& shell) : m_Shell(shell), m_EnterGlue(&shell)
{
    m_EnterGlue.m_OnEnter = &CInGameIdler::SendChatMessage;
}

CInGameChatFeed::~CInGameChatFeed()
{
    // The buffer holds a plain pointer to this feed, so it must be told before the feed goes. The
    // edit box is left alone, since it may be gone already.
    if (m_Buffer != nullptr)
        m_Buffer->RemoveObserver(this);
}

void CInGameChatFeed::Register(CChatBuffer* buffer, CEditBox* edit)
{
    // The first buffer given is kept for the feed's life; later calls with any buffer change
    // nothing.
    if (buffer != nullptr && m_Buffer == nullptr)
    {
        m_Buffer = buffer;
        m_Buffer->AddObserver(this);
    }
    // UpdateChatList comes through here on each call, so the comparison matters: without it the
    // text being typed would be wiped and the glue added again and again.
    if (edit != nullptr && edit != m_Edit)
    {
        // A new box starts empty, not with its type's placeholder.
        m_Edit = edit;
        edit->SetText(std::string());
        edit->AddObserver(&m_EnterGlue);
    }
}

void CInGameChatFeed::OnChatMessage(const CChatMessage& record)
{
    m_Shell.OnChatMessage(record);
}

CListBox* CInGameIdler::FindChatList() const
{
    return m_Screen != nullptr ? m_Screen->GetChatList() : nullptr;
}

CWindow* CInGameIdler::FindChatWindow() const
{
    return m_Screen != nullptr ? m_Screen->GetChatWindow() : nullptr;
}

CEditBox* CInGameIdler::FindChatEdit() const
{
    CWindow* chat = FindChatWindow();
    return chat != nullptr ? chat->FindEditBox(CHAT_MESSAGE_EDIT) : nullptr;
}

// A line meant for other players only leaves no trace here.
void CInGameIdler::OnChatMessage(const CChatMessage& record)
{
    if (!IsForLocalPlayer(record, CCurrentGameState::Get().GetLocalHumanPlayer().GetName()))
        return;
    const std::string text = record.GetText();
    CListBox* list = FindChatList();
    if (list != nullptr && m_Gui != nullptr)
    {
        const SChatLogRows rows{FIRST_ENTRY_TYPE, "text"};
        // Only the first line gets the sender's index. A message laid out in three lines from
        // country 5 adds rows with 5, -1 and -1.
        int country = SenderCountryIndex(record);
        for (const std::string& line : LayOutChatLogText(*m_Gui, GetRootWindow(), rows, text))
        {
            list->AddRow(new CChatEntry(m_Gui, GetRootWindow(), line, country), false);
            country = -1;
        }
    }
    CMessageHandler& handler = CMessageHandler::GetInstance();
    // The message is shown even when there is no chat list, but not when its type is unknown.
    if (CMessageType* type = handler.GetMessageType(MESSAGE_CHATMESSAGE))
        ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation,
                    CMessage(type, {{"TEXT", text}}, nullptr, {}, {}, GetPlayerTag(), CCountryTag()));
    // A new message restarts the fade for the whole list, older rows included.
    m_LastChatTime = GetEngineTime();
    if (list != nullptr)
    {
        list->Relayout();
        list->RefreshRows();
    }
}

// The line goes as typed; a blank one stays in the box unsent.
void CInGameIdler::SendChatMessage()
{
    CEditBox* edit = FindChatEdit();
    CSession* session = GetSession();
    CChatBuffer* buffer = GetChatBuffer();
    // Leaving here keeps the typed text in the box, so nothing is lost while a part is absent.
    if (edit == nullptr || session == nullptr || buffer == nullptr)
        return;
    const std::string text = edit->GetText();
    if (IsBlank(text))
        return;
    const CHumanPlayer sender = CCurrentGameState::Get().GetLocalHumanPlayer();
    // Without recipient rows the line goes to everyone, and the list of names stays empty.
    const bool everyone = m_ChatRecipients == nullptr || m_ChatRecipients->IsToEveryone();
    std::vector<std::string> recipients;
    if (!everyone)
        recipients = m_ChatRecipients->GetRecipients();
    const CCountryTag& country = sender.GetCountry();
    auto record = std::make_unique<CCountryChatMessage>(text, std::move(recipients), sender.GetName(), everyone,
                                                        country.GetIndex(), country.GetName());
    session->PostCommand(std::make_unique<CChatCommand>(std::move(record), *buffer));
    edit->SetText(std::string());
}

void CInGameIdler::RegisterChatObservers()
{
    if (m_ChatFeed == nullptr)
        m_ChatFeed = std::make_unique<CInGameChatFeed>(*this);
    m_ChatFeed->Register(GetChatBuffer(), FindChatEdit());
}

// The oldest entry leaves when the list holds too many, or when the list
// has not changed for more than the fade's whole seconds.
void CInGameIdler::UpdateChatList()
{
    // Repeated on each update because the edit box may be a new one after the menu bar was
    // rebuilt.
    RegisterChatObservers();
    FollowChatRecipients();
    CListBox* list = FindChatList();
    const double now = GetEngineTime();
    if (list == nullptr || list->GetRowCount() == 0)
    {
        // While the list is empty the stamp follows the clock, so idle time never counts towards a
        // fade.
        m_LastChatTime = now;
        return;
    }
    // Whole seconds are compared: after 10.9 seconds the value is 10 and the row stays, from 11.0
    // on it goes.
    const double elapsed = std::trunc(now - m_LastChatTime);
    const CChatBuffer* buffer = GetChatBuffer();
    const int shown = buffer != nullptr ? buffer->GetLogLines() : CInGameChatFeed::SHOWN_LINES;
    if (list->GetRowCount() <= shown && elapsed <= CInGameChatFeed::FADE_SECONDS)
        return;
    // One row leaves per call. With 12 rows and 10 allowed, two calls in a row remove one each;
    // after that the new stamp gives the next row a full wait of its own. The row is taken out of
    // the list before it is deleted, so the list never holds a dead pointer.
    CStandardlistboxItem* oldest = list->GetOptions().front();
    list->RemoveRow(oldest, false);
    delete oldest;
    list->Relayout();
    list->RefreshRows();
    m_LastChatTime = now;
}
