#pragma once
// The multiplayer menu: the player types a name, then hosts a game on this
// machine, joins a game the local network scan found, or joins one by its
// address. The menu owns no network code: it fills session configurations,
// puts sessions in the application's place, writes the front end's connect
// request and moves the front end on to the game setup. A join runs the
// connection procedure, each step a line of the connection window's log;
// once connected the menu hears the session's notifications until the game
// setup takes over. A host whose game runs is asked to let this machine
// join it; once its game has arrived the front end launches the shell on it.

#include "frontend/front_end_view.h"
#include "gui/observers.h"
#include "net/session.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CCheckBox;
class CEditBox;
class CFrontEnd;
class CGameNameMember;
class CListBox;
class CSessionConfiguration;
class CWindow;

class CMultiplayerMenuView : public CFrontEndView, public CSessionInfoObserver
{
public:
    static constexpr const char* MAIN_WINDOW = "multiplayer_menu";
    static constexpr const char* CONNECT_WINDOW = "multiplayer_connect_menu";
    static constexpr const char* NAMING_WINDOW_TYPE = "naming_window";
    static constexpr const char* LOG_LINE_TYPE = "connection_log_text";
    static constexpr const char* LOG_LINE_TEXT = "text";
    static constexpr const char* CONNECT_SOUND = "ding";
    // The transport's wait of each connection attempt, in seconds.
    static constexpr std::array<double, 3> ATTEMPT_SECONDS = {0.6, 2.1, 3.6};
    // How long closing a session's transport may wait, in milliseconds.
    static constexpr int CLOSE_WAIT_MS = 3000;

    // The windows are the front end's and must outlive the menu; the naming
    // window is the menu's own.
    CMultiplayerMenuView(CFrontEnd& frontEnd, CWindow& mainWindow, CWindow& connectWindow);
    ~CMultiplayerMenuView() override;
    CMultiplayerMenuView(const CMultiplayerMenuView&) = delete;
    CMultiplayerMenuView& operator=(const CMultiplayerMenuView&) = delete;

    void Enter() override {}
    void Show() override;
    void Hide() override;
    void Update() override;
    void OnSessionChanged(int event) override;

    // The main window's buttons.
    void OnHost();
    void OnJoin();
    void OnJoinDirect();
    void OnScan();
    void OnBack();
    void OnMetaserver();
    // The naming window's buttons.
    void OnHostConfirm();
    void OnJoinAddressConfirm();
    void OnNamingBack();
    // The connection window's button.
    void OnConnectionBack();

    // Joins the game of the front end's connect request.
    void Connect();
    // The application's session becomes an offline one, unless it is one.
    void ResetSession();

    CWindow& GetMainWindow() const { return m_MainWindow; }
    CWindow& GetConnectWindow() const { return m_ConnectWindow; }
    CWindow* GetNamingWindow() const { return m_NamingWindow; }
    const std::vector<CSessionConfiguration>& GetFoundGames() const { return m_FoundGames; }
    // The keys of the connection log's lines, oldest first.
    const std::vector<std::string>& GetLogKeys() const { return m_LogKeys; }
    bool IsResetPending() const { return m_ResetPending; }

private:
    using TGlue = CButtonObserverGlue<CMultiplayerMenuView>;

    CSession* GetSession() const;
    CListBox* GetGamesList() const;
    CEditBox* GetNameEdit() const;
    CEditBox* GetNamingEdit() const;
    std::string GetPlayerName() const;
    CVersion GetVersion() const;
    void BindGlues(bool bind);
    void OpenNamingWindow(bool hosting);
    // The front end's connect request, with the typed player name.
    void WriteRequest(const CSessionConfiguration& configuration, bool host);
    void JoinGame(const CSessionConfiguration& configuration);
    void SetScanLabel(const char* key);
    void StopScan();
    void ClearRows();
    void UpdateFoundGames();
    void AddPlaceholderRow();
    void RefreshGames();
    void UpdateJoinButton();
    void RegisterWith(CSession& session);
    void Unregister();
    // The connection procedure's steps.
    std::unique_ptr<CSession> AttemptConnections(const CSessionConfiguration& configuration);
    void FailConnection(const char* key);
    void AddLogLine(const char* key);
    void OnReady();
    void OnHotJoinAnswer();
    // A host whose game has been entered: this machine asks to join it and
    // takes it up whole.
    void JoinEnteredGame(CSession& session);
    void UpdateJoinedRoom();
    void CloseRefusedSession();
    void PrepareSetup();

    CFrontEnd& m_FrontEnd;
    CWindow& m_MainWindow;
    CWindow& m_ConnectWindow;
    CWindow* m_NamingWindow = nullptr;
    std::vector<std::unique_ptr<TGlue>> m_Glues;
    std::unique_ptr<TGlue> m_HostConfirmGlue;
    std::unique_ptr<TGlue> m_JoinConfirmGlue;
    std::vector<CSessionConfiguration> m_FoundGames;
    std::vector<std::string> m_LogKeys;
    // The session this menu hears, while it connects.
    CSession* m_Observed = nullptr;
    // A declined hot join: the session goes at the next frame.
    bool m_ResetPending = false;
    // A name already taken: the session's transport closes at the next frame,
    // outside the session's own notification.
    bool m_ClosePending = false;
};
