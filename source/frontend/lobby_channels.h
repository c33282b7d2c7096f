#pragma once
// The lobby's channels and chat beside the main window: the channel handler
// owns the channel window with the channel list and the current channel's
// users and receives the server's channel answers; the chat handler owns the
// chat window, sends the typed lines and shows the received ones. Answers
// that come while the lobby screen is not shown change only the rows.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "lobby/lobby_handlers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CButton;
class CCheckBox;
class CListBox;
class CMetaserverInterface;
class CWindow;

class CChatMessagehandler : public CMessageHandlerInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "MetaserverChatWindow";
    static constexpr const char* ROW_TYPE = "chat_message";
    static constexpr const char* ROW_TEXT = "ChatMemberText";
    static constexpr int ROW_LIMIT = 500;
    static constexpr int TEXT_MARGIN = 10;
    static constexpr int LAYOUT_HEIGHT = 2000;

    explicit CChatMessagehandler(CMetaserverInterface& screen);
    ~CChatMessagehandler() override;
    CChatMessagehandler(const CChatMessagehandler&) = delete;
    CChatMessagehandler& operator=(const CChatMessagehandler&) = delete;

    void ShowChat();
    void HideChat();
    void Send();
    // One row of the whole text, not wrapped.
    void AddLocalLine(const std::string& text);
    // A text of the server's own, such as the message of the day: wrapped
    // like a received line, in white.
    void AddServerText(const std::string& text);
    // A received line: wrapped, green unless a notice, the further rows white.
    void OnChatMessage(const CChatMessage& message, bool notice) override;

    void SetInChannel() { m_InChannel = true; }
    bool IsInChannel() const { return m_InChannel; }
    bool IsVisible() const { return m_Visible; }
    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetChatList() const;

private:
    void ShowListIfShown();

    CMetaserverInterface& m_Screen;
    bool m_Visible = false;
    CWindow* m_Window = nullptr;
    CTextBufferObserverGlue<CChatMessagehandler> m_EditGlue;
    CButtonObserverGlue<CChatMessagehandler> m_SendGlue;
    bool m_InChannel = false;
};

class CChannelHandler : public TChannelHandlerInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "ChannelListActionWindow";
    static constexpr int LOCAL_CHANNEL_ROWS = 6;
    static constexpr int LOCAL_USER_ROWS = 15;

    explicit CChannelHandler(CMetaserverInterface& screen);
    ~CChannelHandler() override;
    CChannelHandler(const CChannelHandler&) = delete;
    CChannelHandler& operator=(const CChannelHandler&) = delete;

    void Show();
    void Hide();
    void Refresh();
    void Join();
    void OnChannelList(const std::vector<const CMetaserverChannel*>& channels) override;
    void OnChannelUserList(const std::vector<std::string>& users, const std::string& channel) override;
    void OnUserJoinedOrLeft(const std::string& user, const std::string& channel, bool joined) override;

    CChatMessagehandler& GetChat() const { return *m_Chat; }
    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetChannelList() const;
    CListBox* GetUserList() const;
    const std::string& GetCurrentChannel() const { return m_CurrentChannel; }
    bool IsVisible() const { return m_Visible; }

private:
    bool IsShown() const;
    void JoinChannel(const std::string& channel) const;
    // Back in the channel of the last visit, or the server's first channel.
    void RejoinChannel();
    void AddUserRow(const std::string& name) const;

    CMetaserverInterface& m_Screen;
    CWindow* m_Window = nullptr;
    std::unique_ptr<CChatMessagehandler> m_Chat;
    CButtonObserverGlue<CChannelHandler> m_RefreshGlue;
    CButtonObserverGlue<CChannelHandler> m_JoinGlue;
    std::string m_CurrentChannel;
    bool m_Visible = false;
    // The next channel list names the channel to enter: the server's first.
    bool m_JoinFirstListed = false;
};

// A row of the channel list (and, through CGameSelectionOption, of the game
// list): a check box whose check selects the row, and the name over a button
// whose click checks the box and then tells the owner of the row.
class CChannelSelectionOption : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "ChannelSelectionItem";
    static constexpr const char* CHECK_BOX = "ChannelSelectionButton";
    static constexpr const char* TEXT = "button_text";
    static constexpr const char* NAME_BUTTON = "ChannelSelectionNameButton";
    using FNameClicked = std::function<void(const std::string&)>;

    // Without a channel the row reads "...".
    CChannelSelectionOption(CGui* gui, C3dObjectGroup* parent, const CMetaserverChannel* channel);
    ~CChannelSelectionOption() override;
    CChannelSelectionOption(const CChannelSelectionOption&) = delete;
    CChannelSelectionOption& operator=(const CChannelSelectionOption&) = delete;
    void DestroyWindow() override;
    // A row no longer selected releases its check box first.
    void SetSelected(bool selected) override;

    const std::string& GetChannelName() const { return m_ChannelName; }
    CCheckBox* GetCheckBox() const { return m_CheckBox; }
    CButton* GetNameButton() const { return m_NameButton; }
    void SetOnNameClicked(FNameClicked onClicked) { m_OnNameClicked = std::move(onClicked); }
    // The click on the name's button.
    void OnNameClicked();

protected:
    // The row of the name; an empty name reads "...".
    CChannelSelectionOption(CGui* gui, C3dObjectGroup* parent, const std::string& name);

private:
    void OnChecked();
    void DetachCheckBox();

    std::string m_ChannelName;
    CCheckBox* m_CheckBox = nullptr;
    CButton* m_NameButton = nullptr;
    FNameClicked m_OnNameClicked;
    CCheckBoxObserverGlue<CChannelSelectionOption> m_Glue;
    CButtonObserverGlue<CChannelSelectionOption> m_NameGlue;
};

// A row of the users' list: its button selects it.
class CUserSelectionOption : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "ChannelUserSelectionItem";
    static constexpr const char* BUTTON = "ChannelUserSelectionButton";

    CUserSelectionOption(CGui* gui, C3dObjectGroup* parent, const std::string& name);
    ~CUserSelectionOption() override;
    CUserSelectionOption(const CUserSelectionOption&) = delete;
    CUserSelectionOption& operator=(const CUserSelectionOption&) = delete;
    void DestroyWindow() override;

    const std::string& GetUserName() const { return m_UserName; }

private:
    void OnClicked();
    void DetachButton();

    std::string m_UserName;
    CButton* m_Button = nullptr;
    CButtonObserverGlue<CUserSelectionOption> m_Glue;
};
