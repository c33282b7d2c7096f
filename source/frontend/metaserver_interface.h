#pragma once
// CMetaserverInterface: the front end's online-lobby screen. The player logs
// in to the lobby server (or offline with the fixed local credential), sees
// the channels, their users, the chat and the open games, announces a game
// of his own, which opens the game setup as its host, or joins one, which
// the multiplayer menu connects to. The screen owns the lobby session and
// the handlers that receive the server's answers; while it is logged in it
// sends a keep-alive whenever more than ten seconds have passed. Its chat
// shows the server's message of the day after the login.
//
// The connection to the server is made step by step from the frames, so the
// screen keeps drawing while it connects. The login is in
// metaserver_login.cpp, the hosting and joining in metaserver_games.cpp.

#include "frontend/front_end_view.h"
#include "frontend/lobby_login_handler.h"
#include "gui/observers.h"
#include "net/session.h"

#include <memory>
#include <string>
#include <vector>

class CChannelHandler;
class CClock;
class CCommand;
class CFrontEnd;
class CGameList;
class CLobbyGameInfo;
class COrvGameLauncher;
class CServerMessagehandler;
class CWindow;

class CMetaserverInterface : public CLoginObserver, public CSessionInfoObserver, public CFrontEndView
{
public:
    static constexpr const char* MAIN_LOGIN_WINDOW = "MetaseverMainLoginWindow";
    static constexpr const char* LOGIN_WINDOW = "MetaserverLoginWindow";
    static constexpr const char* MAIN_WINDOW = "MetaseverMainWindow";
    static constexpr const char* CREATE_GAME_WINDOW = "CreateMetaGameWindow";
    static constexpr const char* JOIN_PASSWORD_WINDOW = "JoinGamePassword";
    static constexpr const char* CONNECTION_FAILED_WINDOW = "ConnectionFailedWindow";
    static constexpr const char* NETWORK_INFO_WINDOW = "NetworkInfoWindow";
    static constexpr const char* RESULT_TEXT = "LoginResultText";
    // The login window's line of the version a lobby server must hold.
    static constexpr const char* VERSION_TEXT = "LoginVersionText";
    static constexpr const char* PASSWORD_BOX = "LoginPassEditbox";
    static constexpr const char* PASSWORD_MASK = "*";
    // The title of the join password window, which also shows a refusal.
    static constexpr const char* JOIN_PASSWORD_TITLE = "title";
    static constexpr const char* LOST_SOUND = "pong";
    static constexpr double KEEP_ALIVE_SECONDS = 10.0;
    // How long closing the lobby session may wait for the server's transport.
    static constexpr int CLOSE_WAIT_MS = 1000;
    // The local login's session.
    static constexpr const char* LOCAL_SESSION_NAME = "MetaDummy";

    // Builds the windows through the front end's GUI. The clock gives the
    // keep-alive's seconds; without one the keep-alive never comes due.
    CMetaserverInterface(CFrontEnd& frontEnd, std::unique_ptr<CClock> clock);
    ~CMetaserverInterface() override;
    CMetaserverInterface(const CMetaserverInterface&) = delete;
    CMetaserverInterface& operator=(const CMetaserverInterface&) = delete;

    // The screen protocol.
    void Enter() override {}
    void Show() override;
    void Hide() override { HideAll(); }
    void Update() override;
    void OnLoginChanged() override;
    void OnSessionChanged(int event) override;

    // The buttons.
    void OnLogin();
    void OnBack();
    void OnCreateGame();
    void OnStartGame();
    void OnCancel();
    void OnJoinWithPassword();
    void OnHideConnectionFailure();

    void HideAll();
    void ShowLobby();
    // The announced game of this player came back from the server.
    void LaunchHostedGame(const CLobbyGameInfo& game);
    // Joins the game; asks for its password first when it has one.
    void RequestJoin(const CLobbyGameInfo* game);
    void JoinGame(const CLobbyGameInfo& game);
    // The server says this connection is not logged in.
    void OnNotConnected();
    void OnMessageOfTheDay(const std::string& text);

    // Posts the request on the lobby session; nothing offline or without one.
    void PostToLobby(std::unique_ptr<CCommand> command) const;
    // Logged in to a server whose connection still stands.
    bool IsOnline() const;

    CFrontEnd& GetFrontEnd() const { return m_FrontEnd; }
    bool IsShownScreen() const;
    CSession* GetLobbySession() const { return m_LobbySession.get(); }
    CLoginHandler* GetLoginHandler() const { return m_LoginHandler.get(); }
    CChannelHandler* GetChannelHandler() const { return m_ChannelHandler.get(); }
    CGameList* GetGameList() const { return m_GameList.get(); }
    bool IsLocal() const { return m_Local; }
    bool IsConnecting() const { return m_Connecting; }
    int GetKeepAliveCount() const { return m_KeepAliveCount; }
    const std::string& GetUserName() const { return m_UserName; }
    const std::string& GetPassword() const { return m_Password; }
    std::uint32_t GetUserId() const;
    // The game hosted or joined through the lobby, with the password the
    // player typed; null when the setup was not reached through the lobby.
    const CLobbyGameInfo* GetCurrentGame() const { return m_CurrentGame.get(); }
    void ClearCurrentGame();
    CWindow* GetWindow(const char* name) const;
    std::string GetResultText() const;
    // Tests set the clock the keep-alive reads.
    void SetClock(std::unique_ptr<CClock> clock);

private:
    using TGlue = CButtonObserverGlue<CMetaserverInterface>;

    void BuildWindows();
    void BindButtons(bool bind);
    void SetResultText(const std::string& text) const;
    void ForgetPassword();
    void ShowMessageOfTheDay();
    void ShowLoginWindow();
    void CloseLobbySession();
    void HandOverLobbySession();
    void DeleteLobbyHandlers();
    double GetClockTime() const;
    void SendKeepAlive();
    // metaserver_login.cpp
    void StartServerLogin(const std::string& name, const std::string& password);
    void StepConnection();
    void FinishConnection(bool connected);
    void LoginWithHandler(const std::string& name, const std::string& password);
    void OnLoggedIn();
    void OnLocalLogin();
    void EnterLobby();
    // metaserver_games.cpp
    void KeepCurrentGame(const CLobbyGameInfo& game);
    CVersion GetVersion() const;

    CFrontEnd& m_FrontEnd;
    std::vector<std::unique_ptr<TGlue>> m_Glues;
    std::vector<CWindow*> m_Windows;
    std::unique_ptr<CSession> m_LobbySession;
    std::unique_ptr<CLoginHandler> m_LoginHandler;
    std::unique_ptr<CChannelHandler> m_ChannelHandler;
    std::unique_ptr<CGameList> m_GameList;
    std::unique_ptr<COrvGameLauncher> m_GameLauncher;
    std::unique_ptr<CServerMessagehandler> m_ServerMessages;
    // A handler whose own answer ended it goes at the next frame.
    std::unique_ptr<CServerMessagehandler> m_RetiredServerMessages;
    bool m_Local = false;
    bool m_Connecting = false;
    bool m_ConnectionLost = false;
    std::string m_PendingName;
    std::string m_PendingPassword;
    double m_LastKeepAlive = 0.0;
    int m_KeepAliveCount = 0;
    std::unique_ptr<CClock> m_Clock;
    std::unique_ptr<CLobbyGameInfo> m_PasswordGame;
    std::unique_ptr<CLobbyGameInfo> m_CurrentGame;
    // The game announced last; the announcement refers to it until it is sent.
    std::unique_ptr<CLobbyGameInfo> m_AnnouncedGame;
    std::string m_UserName;
    std::string m_Password;
    // The server's message of the day until the chat shows it.
    std::string m_MessageOfTheDay;
};
