#pragma once
// The window of the multi-channel chat over its model: the channels its user
// belongs to, the users of the current channel and that channel's lines,
// the edit line that sends typed lines and slash commands, and the small
// inbox button that stands in for the window while it is collapsed and
// lights up for an unseen line. It changes the chat only as its user does:
// through the model, whose lines and channels go out as chat commands.

#include "gui/observers.h"
#include "gui/reloadable.h"

#include <functional>
#include <string>
#include <vector>

class C3dObjectGroup;
class CButton;
class CChannelChat;
class CGui;
class CKeyboard;
class CListBox;
class CWindow;
struct SInputEvent;

class CChatWindow : public CReloadableInterface
{
public:
    static constexpr const char* GUI_FILE = "interface/chat.gui";
    static constexpr const char* WINDOW_TYPE = "chat_window";
    static constexpr const char* INBOX_TYPE = "chat_inbox_window";
    static constexpr const char* CHANNEL_ROW_TYPE = "channel_window";
    static constexpr const char* USER_ROW_TYPE = "user_item";
    static constexpr const char* LINE_ROW_TYPE = "chat_item";
    static constexpr const char* LINE_TEXT = "text";
    // The frames of a channel row's select button and of the inbox button.
    static constexpr int SELECT_IDLE_FRAME = 1;
    static constexpr int SELECT_UNREAD_FRAME = 2;
    static constexpr int SELECT_CURRENT_FRAME = 3;
    static constexpr int INBOX_QUIET_FRAME = 1;
    static constexpr int INBOX_LIT_FRAME = 2;

    // Called for every user row and every line row once it is filled: the
    // row's window and the user it shows, by id and name. A line's row shows
    // its speaker on the line's first row; the rows a line wraps onto and
    // the chat's own lines show nobody (-1, no name).
    using FRowHook = std::function<void(CWindow& row, int user, const std::string& name)>;

    // The windows are made under the parent and shown expanded.
    CChatWindow(CChannelChat& chat, CGui& gui, C3dObjectGroup* parent);
    ~CChatWindow() override;
    CChatWindow(const CChatWindow&) = delete;
    CChatWindow& operator=(const CChatWindow&) = delete;

    // Makes both windows anew from the interface file's types.
    bool Reload() override;
    // A key of the shell's input: whether the chat took it.
    bool OnKey(const SInputEvent& event, const CKeyboard* keyboard);
    // Every frame: the inbox button's blink, and the lists brought up to
    // what the chat changed since the last frame.
    void UpdateBlink(float seconds);
    void Collapse();
    void Expand();
    // Expands the window with the keyboard on its edit line, as the open
    // button and Tab do.
    void Open();
    bool IsExpanded() const;
    // A whisper came while the window was collapsed.
    bool HasNewMessage() const { return m_NewMessage; }
    void SetRowHook(FRowHook hook) { m_RowHook = std::move(hook); }

    CWindow* GetWindow() const { return m_Window; }
    CWindow* GetInbox() const { return m_Inbox; }
    // The frame the inbox button shows.
    int GetInboxFrame() const;
    // The frame the channel's select button shows; 0 when it has no row.
    int GetSelectFrame(int channel) const;
    // The texts the line list shows, one a display row.
    std::vector<std::string> GetShownLines() const;
    // The user ids of the user list's rows and the channel ids of the
    // channel list's, in order.
    const std::vector<int>& GetUserRows() const { return m_UserIds; }
    const std::vector<int>& GetChannelRows() const { return m_ChannelIds; }

private:
    void Build();
    void Destroy();
    void Attach(bool attach);
    CListBox* FindList(const char* name) const;
    void ClearList(const char* name);
    void RefreshAll();
    void RefreshChannels();
    void RefreshUsers();
    void RefreshLines();
    void FinishList(CListBox& list) const;
    void AppendLine(CListBox& list, const std::string& text, int sender);
    void ShowSelectFrames() const;
    void OnChatChanged();
    void OnInputLine();
    void OnClose();
    void OnOpen();
    void OnChannelButton(CButton* button);
    void OnUserButton(CButton* button);
    void SetInput(const std::string& text) const;
    std::string GetInput() const;
    void StepChannel(bool backwards);

    CChannelChat& m_Chat;
    CGui& m_Gui;
    C3dObjectGroup* m_Parent = nullptr;
    CWindow* m_Window = nullptr;
    CWindow* m_Inbox = nullptr;
    std::vector<int> m_ChannelIds;
    std::vector<CWindow*> m_ChannelRows;
    std::vector<int> m_UserIds;
    std::vector<CWindow*> m_UserRows;
    int m_ShownLinesChannel = -1;
    std::size_t m_ShownLineCount = 0;
    std::size_t m_CurrentLineCount = 0;
    int m_WhispersSeen = 0;
    bool m_Dirty = false;
    bool m_NewMessage = false;
    float m_BlinkTimer = 0.0f;
    FRowHook m_RowHook;
    CTextBufferObserverGlue<CChatWindow> m_InputGlue;
    CButtonObserverGlue<CChatWindow> m_CloseGlue;
    CButtonObserverGlue<CChatWindow> m_OpenGlue;
    CButtonObserverGlue<CChatWindow> m_ChannelGlue;
    CButtonObserverGlue<CChatWindow> m_UserGlue;
    CReloadDispatcher m_Reload;
};
