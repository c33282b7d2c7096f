#pragma once
// The window of the in-game lobby: a row per human player with the shield
// of the player's country (grey while the player is missing) and, on the
// host, a kick button on every row but its own; the chat log with the
// room's notices and the game's chat; the line to chat on; the host's start
// and the way back. It changes the game only through the room's commands.

#include "gui/observers.h"
#include "commands/chat_buffer.h"

#include <string>
#include <vector>

class CButton;
class CGameRoom;
class CInGameIdler;
class CLobbyHumanItem;
class CListBox;
class CWindow;

class CIngameLobbyWindow
{
public:
    static constexpr const char* WINDOW_TYPE = "ingame_lobby_window";
    static constexpr const char* ROW_TYPE = "ingame_multiplayer_entry";
    static constexpr const char* CHAT_ROW_TYPE = "ingame_lobby_chat_text";
    static constexpr const char* CHAT_ROW_TEXT = "messagelogtext";
    static constexpr int CHAT_ROW_LIMIT = 100;

    CIngameLobbyWindow(CInGameIdler& shell, CGameRoom& room);
    ~CIngameLobbyWindow();
    CIngameLobbyWindow(const CIngameLobbyWindow&) = delete;
    CIngameLobbyWindow& operator=(const CIngameLobbyWindow&) = delete;

    // The rows follow the game's players and the room's lists; the window
    // shows while the room holds the game.
    void Update();
    void Show();
    void Hide();
    CWindow* GetWindow() const { return m_Window; }
    // The notice's localised text in the chat log.
    void ShowNotice(const std::string& key);
    void AddChatText(const std::string& text);

private:
    class CChatGlue : public CChatMessageObserver
    {
    public:
        explicit CChatGlue(CIngameLobbyWindow& owner) : m_Owner(owner) {}
        void OnChatMessage(const CChatMessage& record) override;

    private:
        CIngameLobbyWindow& m_Owner;
    };

    CListBox* FindList(const char* name) const;
    void RebuildRows();
    void ClearRows();
    void RefreshRows();
    void RefreshStartButton();
    void AttachGlue(bool attach);
    void OnKick(CButton* button);
    void OnStart();
    void OnBack();
    void OnChatEntered();

    CInGameIdler& m_Shell;
    CGameRoom& m_Room;
    CWindow* m_Window = nullptr;
    CChatBuffer* m_ChatBuffer = nullptr;
    std::vector<std::string> m_RowNames;
    CChatGlue m_ChatGlue;
    CButtonObserverGlue<CIngameLobbyWindow> m_KickGlue;
    CButtonObserverGlue<CIngameLobbyWindow> m_StartGlue;
    CButtonObserverGlue<CIngameLobbyWindow> m_BackGlue;
    CTextBufferObserverGlue<CIngameLobbyWindow> m_ChatEditGlue;
};
