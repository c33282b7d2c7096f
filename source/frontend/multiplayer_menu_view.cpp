// The multiplayer menu's windows, its buttons, the found-games list and the
// way into the game setup as host.

#include "frontend/multiplayer_menu_view.h"

#include "application/orv_application.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "frontend/game_name_member.h"
#include "frontend/multiplayer_configurations.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "net/session_endpoint.h"
#include "rules/game_settings.h"
#include "text/localised_text.h"

#include <algorithm>

namespace
{
// Drives the menu's main and naming windows through glues that turn button clicks into handler
// calls. Handlers that host or join write a connect request into the front end and then have its
// session replaced; joining continues in Connect, while hosting opens the endpoint here and moves
// to the setup screen. A scan runs in a session of its own, so hosting, joining and leaving stop
// it first. Update carries out work that session notifications put off, then matches the list's
// rows to the found games and sets the join button.
constexpr const char* GAMES_LIST = "games";
constexpr const char* NAME_EDIT = "playername";
constexpr const char* NAMING_EDIT = "edit";
constexpr const char* NAMING_TITLE = "Title";
constexpr const char* CONFIRM_BUTTON = "ok_host_button";

CButton* FindMenuButton(const CWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

// A labelled button's own label, or the label laid over it.
void SetLabel(CWindow* window, const char* name, const std::string& text)
{
    if (window == nullptr)
        return;
    SetButtonLabel(window->FindButton(name), text);
    // For the button "scan" the overlaid label is the element "scan_label".
    SetElementText(*window, std::string(name) + "_label", text);
}

void SetEditText(CEditBox* edit, const std::string& text)
{
    // Callers pass the result of a lookup straight in, so a window without the edit box is simply
    // skipped.
    if (edit == nullptr)
        return;
    edit->SetText(text);
    edit->UpdateDisplayedText();
}
} // namespace

CMultiplayerMenuView::CMultiplayerMenuView(CFrontEnd& frontEnd, CWindow& mainWindow, CWindow& connectWindow)
    : m_FrontEnd(frontEnd), m_MainWindow(mainWindow), m_ConnectWindow(connectWindow)
{
    // Without a GUI there is no naming window; the methods that use it test for null.
    if (CGui* gui = m_FrontEnd.GetGui())
        m_NamingWindow = gui->CreateWindowIn(NAMING_WINDOW_TYPE, m_FrontEnd.GetObjectGroup());
    // Both confirm glues must exist before BindGlues runs, because it attaches the host one to the
    // naming window's confirm button.
    m_HostConfirmGlue = std::make_unique<TGlue>(this);
    m_HostConfirmGlue->m_OnClick = &CMultiplayerMenuView::OnHostConfirm;
    m_JoinConfirmGlue = std::make_unique<TGlue>(this);
    m_JoinConfirmGlue->m_OnClick = &CMultiplayerMenuView::OnJoinAddressConfirm;
    BindGlues(true);
    // OnJoin and UpdateJoinButton look only at the first selected row, which relies on single
    // choice.
    if (CListBox* games = GetGamesList())
        games->SetSingleChoice(true);
    SetScanLabel("SCAN");
    if (m_NamingWindow != nullptr)
        m_NamingWindow->Hide();
}

CMultiplayerMenuView::~CMultiplayerMenuView()
{
    // The session and the buttons hold plain pointers to this view and its glues, so both are
    // detached before the members go. The naming window has to last until BindGlues has looked its
    // buttons up.
    Unregister();
    BindGlues(false);
    ClearRows();
    if (m_NamingWindow != nullptr)
    {
        m_NamingWindow->Hide();
        // The view created this window and so destroys it; the main and connection windows were
        // passed in and are left alone.
        m_NamingWindow->Destroy();
        m_NamingWindow = nullptr;
    }
}

// Attaches or detaches the glues by walking one table in both directions. The position in the
// table pairs a button with its glue, so the order must be the same for binding and unbinding.
void CMultiplayerMenuView::BindGlues(bool bind)
{
    struct SButton
    {
        CWindow* m_Window;
        const char* m_Name;
        void (CMultiplayerMenuView::*m_Handler)();
    };
    const SButton buttons[] = {
        {&m_MainWindow, "host", &CMultiplayerMenuView::OnHost},
        {&m_MainWindow, "join", &CMultiplayerMenuView::OnJoin},
        {&m_MainWindow, "join_direct", &CMultiplayerMenuView::OnJoinDirect},
        {&m_MainWindow, "scan", &CMultiplayerMenuView::OnScan},
        {&m_MainWindow, "back", &CMultiplayerMenuView::OnBack},
        {&m_MainWindow, "metaserver", &CMultiplayerMenuView::OnMetaserver},
        {m_NamingWindow, "back_button", &CMultiplayerMenuView::OnNamingBack},
        {&m_ConnectWindow, "back", &CMultiplayerMenuView::OnConnectionBack},
    };
    if (bind)
        m_Glues.clear();
    for (std::size_t i = 0; i < std::size(buttons); ++i)
    {
        CButton* button = FindMenuButton(buttons[i].m_Window, buttons[i].m_Name);
        if (bind)
        {
            // A glue is made even for a missing button, to keep the positions aligned: if
            // "metaserver" at index 5 is absent, "back_button" still finds its glue at index 6.
            m_Glues.push_back(std::make_unique<TGlue>(this));
            m_Glues.back()->m_OnClick = buttons[i].m_Handler;
            if (button != nullptr)
                button->AddObserver(m_Glues.back().get());
        }
        else if (button != nullptr && i < m_Glues.size())
            button->RemoveObserver(m_Glues[i].get());
    }
    // The confirm button serves hosting and joining alike, so it stays out of the table. Both
    // glues are removed first, which leaves at most one attached; OpenNamingWindow swaps them
    // later.
    if (CButton* confirm = FindMenuButton(m_NamingWindow, CONFIRM_BUTTON))
    {
        confirm->RemoveObserver(m_HostConfirmGlue.get());
        confirm->RemoveObserver(m_JoinConfirmGlue.get());
        if (bind)
            confirm->AddObserver(m_HostConfirmGlue.get());
    }
}

CSession* CMultiplayerMenuView::GetSession() const
{
    return m_FrontEnd.GetSession();
}

CListBox* CMultiplayerMenuView::GetGamesList() const
{
    return m_MainWindow.FindListBox(GAMES_LIST);
}

CEditBox* CMultiplayerMenuView::GetNameEdit() const
{
    return m_MainWindow.FindEditBox(NAME_EDIT);
}

CEditBox* CMultiplayerMenuView::GetNamingEdit() const
{
    return m_NamingWindow != nullptr ? m_NamingWindow->FindEditBox(NAMING_EDIT) : nullptr;
}

std::string CMultiplayerMenuView::GetPlayerName() const
{
    const CEditBox* edit = GetNameEdit();
    // A missing edit box counts as empty text and gives the localised default name.
    return CleanPlayerName(edit != nullptr ? edit->GetText() : std::string());
}

CVersion CMultiplayerMenuView::GetVersion() const
{
    const COrvApplication* application = m_FrontEnd.GetApplication();
    return application != nullptr ? application->GetSessionVersion() : CVersion();
}

void CMultiplayerMenuView::Show()
{
    m_MainWindow.Show();
    m_ConnectWindow.Hide();
    const std::string& lastPlayer = CSettings::GetInstance().GetLastPlayer();
    if (!lastPlayer.empty())
    {
        SetEditText(GetNameEdit(), lastPlayer);
        if (CGui* gui = m_FrontEnd.GetGui(); gui != nullptr && GetNamingEdit() != nullptr)
            gui->SetFocus(GetNamingEdit());
    }
    const COrvApplication* application = m_FrontEnd.GetApplication();
    // With a lobby connection the menu connects at once, using the request the front end already
    // holds; nothing is written to it here. Connect then hides the main window shown above.
    if (application != nullptr && application->GetLobbyConnection() != nullptr)
        Connect();
}

void CMultiplayerMenuView::Hide()
{
    m_MainWindow.Hide();
    m_ConnectWindow.Hide();
}

void CMultiplayerMenuView::SetScanLabel(const char* key)
{
    SetLabel(&m_MainWindow, "scan", GetLocalisedText(key));
}

void CMultiplayerMenuView::OpenNamingWindow(bool hosting)
{
    if (m_NamingWindow == nullptr)
        return;
    SetElementText(*m_NamingWindow, NAMING_TITLE, GetLocalisedText(hosting ? "HOST_TITLE" : "JOIN_IP_TITLE"));
    if (CButton* confirm = FindMenuButton(m_NamingWindow, CONFIRM_BUTTON))
    {
        // Removing both glues before adding one keeps a click from confirming twice, or from
        // hosting when the window was opened to join.
        confirm->RemoveObserver(m_HostConfirmGlue.get());
        confirm->RemoveObserver(m_JoinConfirmGlue.get());
        confirm->AddObserver(hosting ? m_HostConfirmGlue.get() : m_JoinConfirmGlue.get());
    }
    SetLabel(m_NamingWindow, CONFIRM_BUTTON, GetLocalisedText(hosting ? "HOST_BUTTON" : "JOIN_BUTTON"));
    // Joining starts from the address OnJoinAddressConfirm last stored; hosting leaves the edit
    // box's text as it is.
    if (!hosting)
        SetEditText(GetNamingEdit(), CSettings::GetInstance().GetLastHost());
    if (CGui* gui = m_FrontEnd.GetGui(); gui != nullptr && GetNamingEdit() != nullptr)
        gui->SetFocus(GetNamingEdit());
    m_NamingWindow->Show();
    m_MainWindow.Hide();
}

void CMultiplayerMenuView::OnHost()
{
    OpenNamingWindow(true);
}

void CMultiplayerMenuView::OnJoinDirect()
{
    OpenNamingWindow(false);
}

void CMultiplayerMenuView::OnNamingBack()
{
    if (m_NamingWindow != nullptr)
        m_NamingWindow->Hide();
    m_MainWindow.Show();
}

void CMultiplayerMenuView::OnHostConfirm()
{
    // This has to come before the hosted session is installed: it puts the offline session in
    // place of the scanning one and would find no scan to stop, nor reset the button's label,
    // afterwards.
    StopScan();
    const CEditBox* edit = GetNamingEdit();
    const CVersion version = GetVersion();
    const CSessionConfiguration configuration =
        MakeHostConfiguration(CleanTypedText(edit != nullptr ? edit->GetText() : std::string()), version);
    // The setup and the session are given the same configuration, and the request also records the
    // player's name as it stands in the main window.
    WriteRequest(configuration, true);
    auto session = std::make_unique<CSession>(configuration);
    session->SetOwnVersion(version);
    // Ownership passes to the front end here, so the code below works through the returned
    // pointer.
    CSession* hosted = m_FrontEnd.ReplaceSession(std::move(session));
    if (m_NamingWindow != nullptr)
        m_NamingWindow->Hide();
    // A port another program holds leaves the session failed: nothing hosts.
    if (hosted == nullptr || hosted->GetState() == CSession::STATE_FAILED)
    {
        m_MainWindow.Hide();
        m_ConnectWindow.Show();
        // Logs the reason in the connection window shown above and brings the offline session
        // back.
        FailConnection("CONNECTION_FAILED");
        return;
    }
    hosted->GetEndpoint().Connect(false, 0);
    SetMultiplayerMode(SETUP_HOST);
    // The menu does not observe the session it hosts; this drops its hold on one observed earlier,
    // before the setup screen takes over.
    Unregister();
    PrepareSetup();
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
}

void CMultiplayerMenuView::OnJoin()
{
    CListBox* games = GetGamesList();
    if (games == nullptr || games->GetSelected().empty())
        return;
    const auto* row = dynamic_cast<const CGameNameMember*>(games->GetSelected().front());
    // The placeholder row has status 0 and can be selected, so it is refused here as well as by
    // the disabled join button.
    if (row == nullptr || row->GetConfiguration().GetStatus() == 0)
        return;
    // The row's copy outlives the scanning session.
    const CSessionConfiguration chosen = row->GetConfiguration();
    // Stopping replaces the session, so the configuration had to be copied out of the row first.
    StopScan();
    JoinGame(chosen);
}

void CMultiplayerMenuView::OnJoinAddressConfirm()
{
    StopScan();
    const CEditBox* edit = GetNamingEdit();
    const std::string address = CleanTypedText(edit != nullptr ? edit->GetText() : std::string());
    const CSessionConfiguration configuration = MakeJoinConfiguration(address);
    if (m_NamingWindow != nullptr)
        m_NamingWindow->Hide();
    // Stored before the attempt, so the address is offered again even if connecting fails.
    CSettings::GetInstance().SetLastHost(address);
    JoinGame(configuration);
}

void CMultiplayerMenuView::WriteRequest(const CSessionConfiguration& configuration, bool host)
{
    // The request outlasts the handler: Connect reads the configuration from it, OnReady compares
    // the name with the host's players, and JoinEnteredGame passes that name to the room.
    SConnectRequest& request = m_FrontEnd.GetConnectRequest();
    request.m_PlayerName = GetPlayerName();
    request.m_Configuration = configuration;
    request.m_Host = host;
}

void CMultiplayerMenuView::JoinGame(const CSessionConfiguration& configuration)
{
    // Connect takes no argument and reads its target from the request, so the request must be
    // written first.
    WriteRequest(configuration, false);
    SetMultiplayerMode(SETUP_CLIENT);
    Connect();
}

void CMultiplayerMenuView::ClearRows()
{
    if (CListBox* games = GetGamesList())
        games->DeleteAllRows();
}

void CMultiplayerMenuView::OnScan()
{
    CSession* session = GetSession();
    // The same button starts and stops the scan: a click during a scan only ends it.
    if (session != nullptr && session->GetEndpoint().IsScanning())
    {
        StopScan();
        return;
    }
    ClearRows();
    // The old session is let go before the scanning one is built, so the two do not exist side by
    // side.
    m_FrontEnd.ReplaceSession(nullptr);
    const CVersion version = GetVersion();
    auto scanning = std::make_unique<CSession>(MakeScanConfiguration(version));
    scanning->SetOwnVersion(version);
    scanning->GetEndpoint().StartLocalScan();
    // The scanning session is itself configured with JOINED_GAME_TYPE, 7, but has to look for
    // hosts, which announce 6.
    scanning->SetGameTypeFilter(HOSTED_GAME_TYPE);
    m_FoundGames.clear();
    m_FrontEnd.ReplaceSession(std::move(scanning));
    SetScanLabel("STOP_SCAN");
}

void CMultiplayerMenuView::StopScan()
{
    CSession* session = GetSession();
    // Without a running scan nothing changes, so handlers may call this unconditionally. After a
    // scan the session is a new one, and pointers to the former must not be used.
    if (session == nullptr || !session->GetEndpoint().IsScanning())
        return;
    SetScanLabel("SCAN");
    session->GetEndpoint().StopLocalScan();
    // The rows and m_FoundGames are kept, so a game found earlier can still be chosen and joined.
    m_FrontEnd.ReplaceSession(MakeOfflineSession());
}

void CMultiplayerMenuView::OnBack()
{
    StopScan();
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_MAIN_MENU);
}

void CMultiplayerMenuView::OnMetaserver()
{
    StopScan();
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_LOBBY);
}

void CMultiplayerMenuView::Update()
{
    // OnHotJoinAnswer sets this flag while the session is notifying its observers; replacing the
    // session there would delete it in the middle of its own call. The reset therefore waits for
    // this update.
    if (m_ResetPending)
    {
        ResetSession();
        m_ResetPending = false;
    }
    // Set by OnReady when the name is taken, and put off for the same reason. If a reset was
    // pending too, the observed session is already gone and CloseRefusedSession returns without
    // acting.
    if (m_ClosePending)
    {
        CloseRefusedSession();
        m_ClosePending = false;
    }
    UpdateJoinedRoom();
    // Fetched only now, because the steps above may have replaced the session.
    CSession* session = GetSession();
    if (session != nullptr && session->GetEndpoint().IsScanning())
        UpdateFoundGames();
    CListBox* games = GetGamesList();
    if (games == nullptr)
        return;
    // While a scan finds nothing, UpdateFoundGames removes the placeholder as a row without a
    // game, and this puts one back in the same update.
    if (m_FoundGames.empty() && games->GetRowCount() == 0)
        AddPlaceholderRow();
    RefreshGames();
    UpdateJoinButton();
}

// Rows of games still found keep their place (and their selection); the
// others go, and each newly found game gets a row at the end.
void CMultiplayerMenuView::UpdateFoundGames()
{
    // The session is not tested here: Update calls this only after checking that one exists and is
    // scanning.
    m_FoundGames = GetSession()->GetLocalGames();
    CListBox* games = GetGamesList();
    if (games == nullptr)
        return;
    // Holds the found games that have no row yet. With rows A and B and found games B and C, A is
    // deleted, B is struck off this list and keeps its row, and C is left over and appended,
    // giving B and C.
    std::vector<CSessionConfiguration> unlisted = m_FoundGames;
    // A copy of the row list, since the loop removes rows from the list box while walking it.
    const CListBox::TRows rows = games->GetOptions();
    for (CStandardlistboxItem* option : rows)
    {
        const auto* row = dynamic_cast<const CGameNameMember*>(option);
        // A row of another type matches no game and is removed with the stale ones.
        const auto found = row == nullptr ? unlisted.end()
                                          : std::find_if(unlisted.begin(), unlisted.end(),
                                                         [row](const CSessionConfiguration& game) {
                                                             return IsSameGame(game, row->GetConfiguration());
                                                         });
        if (found != unlisted.end())
        {
            // Striking the game off also means that a second row for it would find no match and be
            // removed.
            unlisted.erase(found);
            continue;
        }
        // Taking the row out does not free it, so it is deleted afterwards, once the list no
        // longer refers to it.
        games->RemoveRow(option, true);
        delete option;
    }
    for (const CSessionConfiguration& game : unlisted)
        games->AddRow(new CGameNameMember(m_FrontEnd.GetGui(), m_FrontEnd.GetObjectGroup(), game), true);
    RefreshGames();
}

void CMultiplayerMenuView::AddPlaceholderRow()
{
    if (CListBox* games = GetGamesList())
        games->AddRow(
            new CGameNameMember(m_FrontEnd.GetGui(), m_FrontEnd.GetObjectGroup(), MakePlaceholderConfiguration()),
            true);
}

// The check boxes follow the list's one selection.
void CMultiplayerMenuView::RefreshGames()
{
    CListBox* games = GetGamesList();
    // With the main window hidden, as during a connection, the rows are left untouched.
    if (games == nullptr || !m_MainWindow.IsVisible())
        return;
    for (CStandardlistboxItem* option : games->GetOptions())
        if (auto* row = dynamic_cast<CGameNameMember*>(option); row != nullptr && row->GetCheckBox() != nullptr)
        {
            if (row->IsSelected())
                row->GetCheckBox()->SetCheckedSilently();
            else
                row->GetCheckBox()->ResetSilently();
        }
    games->RefreshRows();
}

void CMultiplayerMenuView::UpdateJoinButton()
{
    CButton* join = FindMenuButton(&m_MainWindow, "join");
    CListBox* games = GetGamesList();
    if (join == nullptr || games == nullptr)
        return;
    // The emptiness test comes first because front() on an empty selection is undefined.
    const auto* row = games->GetSelected().empty() ? nullptr
                                                   : dynamic_cast<const CGameNameMember*>(games->GetSelected().front());
    const bool joinable = row != nullptr && row->GetConfiguration().GetStatus() != 0;
    // This runs on each update, so the button is touched only when its state has to change.
    if (joinable && join->IsDisabled())
        join->Enable();
    else if (!joinable && !join->IsDisabled())
        join->Disable();
}
