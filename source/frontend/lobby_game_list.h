#pragma once
// The lobby's open games beside the chat: the game list with its rows and
// the information box of the selected game; the launcher that hears the
// server confirm the player's announced game; and the handler of the
// server's notices.

#include "frontend/lobby_channels.h"
#include "gui/choice.h"
#include "lobby/lobby_handlers.h"

#include <memory>
#include <vector>

class CLobbyGameInfo;
class CMetaserverInterface;
class CWindow;

// A row of the game list, holding its own copy of the game.
class CGameSelectionOption : public CChannelSelectionOption
{
public:
    CGameSelectionOption(CGui* gui, C3dObjectGroup* parent, const CLobbyGameInfo& game);
    ~CGameSelectionOption() override;
    CGameSelectionOption(const CGameSelectionOption&) = delete;
    CGameSelectionOption& operator=(const CGameSelectionOption&) = delete;

    const CLobbyGameInfo& GetGame() const { return *m_Game; }

private:
    std::unique_ptr<CLobbyGameInfo> m_Game;
};

class CGameList : public CGameHandlerInterface, public CChoiceObserver
{
public:
    static constexpr const char* WINDOW_TYPE = "GameListActionWindow";
    static constexpr const char* INFO_WINDOW_TYPE = "GamesInfowindow";
    static constexpr const char* INFO_BOX = "GameInfoBox";
    // The states a game is listed in: new, and a saved game published again.
    static constexpr int STATE_NEW = 0;
    static constexpr int STATE_PUBLISHED = 5;

    explicit CGameList(CMetaserverInterface& screen);
    ~CGameList() override;
    CGameList(const CGameList&) = delete;
    CGameList& operator=(const CGameList&) = delete;

    void OnGameList(const std::vector<const CLobbyGameInfo*>& games) override;
    void OnChoiceChanged(CChoice* choice) override;
    void Refresh();
    void Join();
    void Show();
    void Hide();

    CWindow* GetWindow() const { return m_Window; }
    CWindow* GetInfoWindow() const { return m_InfoWindow; }
    CListBox* GetList() const;

private:
    void ShowInfo(const std::string& creator, const std::string& date) const;

    CMetaserverInterface& m_Screen;
    CWindow* m_Window = nullptr;
    CWindow* m_InfoWindow = nullptr;
    CButtonObserverGlue<CGameList> m_RefreshGlue;
    CButtonObserverGlue<CGameList> m_JoinGlue;
};

class COrvGameLauncher : public CGameLaunchInterface
{
public:
    explicit COrvGameLauncher(CMetaserverInterface& screen);
    void OnGameAnnounced(const CLobbyGameInfo& game) override;

private:
    CMetaserverInterface& m_Screen;
};

class CServerMessagehandler : public CServerInterface
{
public:
    explicit CServerMessagehandler(CMetaserverInterface& screen);
    void OnNotConnected() override;
    // The lobby's chat shows the message of the day.
    void OnMessageOfTheDay(const std::string& text) override;

private:
    CMetaserverInterface& m_Screen;
};
