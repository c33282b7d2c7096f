// The lobby's game list, its information box, the game launcher and the
// server's notices.

#include "frontend/lobby_game_list.h"

#include "frontend/front_end.h"
#include "frontend/metaserver_interface.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_requests.h"
#include "text/localised_text.h"

namespace
{
CWindow* BuildGameWindow(CMetaserverInterface& screen, const char* type)
{
    CGui* gui = screen.GetFrontEnd().GetGui();
    CWindow* window = gui != nullptr ? gui->CreateWindowIn(type, screen.GetFrontEnd().GetObjectGroup()) : nullptr;
    if (window != nullptr)
        window->Hide();
    return window;
}

void BindButton(CWindow* window, const char* name, CButtonObserver* glue, bool bind)
{
    auto* button = window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
    if (button == nullptr)
        return;
    if (bind)
        button->AddObserver(glue);
    else
        button->RemoveObserver(glue);
}

void CloseGameWindow(CWindow*& window)
{
    if (window == nullptr)
        return;
    window->Hide();
    window->Destroy();
    window = nullptr;
}
} // namespace

CGameSelectionOption::CGameSelectionOption(CGui* gui, C3dObjectGroup* parent, const CLobbyGameInfo& game)
    : CChannelSelectionOption(gui, parent, game.m_Name), m_Game(std::make_unique<CLobbyGameInfo>(game))
{
}

CGameSelectionOption::~CGameSelectionOption() = default;

CGameList::CGameList(CMetaserverInterface& screen) : m_Screen(screen), m_RefreshGlue(this), m_JoinGlue(this)
{
    RegisterId(LobbyIdentities::GAME_LIST);
    m_Window = BuildGameWindow(screen, WINDOW_TYPE);
    m_RefreshGlue.m_OnClick = &CGameList::Refresh;
    m_JoinGlue.m_OnClick = &CGameList::Join;
    BindButton(m_Window, "RefreshButton", &m_RefreshGlue, true);
    BindButton(m_Window, "JoinButton", &m_JoinGlue, true);
    if (CListBox* list = GetList())
    {
        list->AddObserver(this);
        list->SetSingleChoice(true);
        list->Hide();
    }
    m_InfoWindow = BuildGameWindow(screen, INFO_WINDOW_TYPE);
    ShowInfo("", "");
}

CGameList::~CGameList()
{
    if (CListBox* list = GetList())
    {
        list->RemoveObserver(this);
        list->DeleteAllRows();
    }
    CloseGameWindow(m_InfoWindow);
    BindButton(m_Window, "RefreshButton", &m_RefreshGlue, false);
    BindButton(m_Window, "JoinButton", &m_JoinGlue, false);
    CloseGameWindow(m_Window);
}

CListBox* CGameList::GetList() const
{
    return m_Window != nullptr ? m_Window->FindListBox("ChannelListing") : nullptr;
}

void CGameList::ShowInfo(const std::string& creator, const std::string& date) const
{
    if (m_InfoWindow != nullptr)
        SetElementText(*m_InfoWindow, INFO_BOX,
                       LocalizeWithTwoParams("METASERVER_GAME_INFO", "CREATOR", creator, "DATE", date));
}

void CGameList::OnGameList(const std::vector<const CLobbyGameInfo*>& games)
{
    CListBox* list = GetList();
    CGui* gui = m_Screen.GetFrontEnd().GetGui();
    if (list == nullptr || gui == nullptr)
        return;
    list->DeleteAllRows();
    for (const CLobbyGameInfo* game : games)
        if (game != nullptr && (game->m_Status == STATE_NEW || game->m_Status == STATE_PUBLISHED))
            list->AddRow(new CGameSelectionOption(gui, m_Screen.GetFrontEnd().GetObjectGroup(), *game), false);
    list->Relayout();
}

void CGameList::OnChoiceChanged(CChoice*)
{
    CListBox* list = GetList();
    if (list == nullptr || list->GetSelected().empty())
        return;
    if (const auto* row = dynamic_cast<const CGameSelectionOption*>(list->GetSelected().front()))
        ShowInfo(row->GetGame().m_Creator, LobbyValues::FormatDateTime(row->GetGame().m_DateTime));
}

void CGameList::Refresh()
{
    if (CListBox* list = GetList())
        list->DeleteAllRows();
    m_Screen.PostToLobby(
        std::make_unique<CLobbyRequest>(m_Screen.GetUserName(), m_Screen.GetPassword(), CLobbyRequest::GAMES));
}

void CGameList::Join()
{
    if (m_Screen.IsLocal())
    {
        m_Screen.RequestJoin(nullptr);
        return;
    }
    CListBox* list = GetList();
    if (list == nullptr || list->GetSelected().empty())
        return;
    if (const auto* row = dynamic_cast<const CGameSelectionOption*>(list->GetSelected().front()))
        m_Screen.RequestJoin(&row->GetGame());
}

void CGameList::Show()
{
    for (CWindow* window : {m_Window, m_InfoWindow})
        if (window != nullptr)
            window->Show();
    if (CListBox* list = GetList())
        list->Show();
}

void CGameList::Hide()
{
    for (CWindow* window : {m_InfoWindow, m_Window})
        if (window != nullptr)
            window->Hide();
    if (CListBox* list = GetList())
        list->Hide();
}

COrvGameLauncher::COrvGameLauncher(CMetaserverInterface& screen) : m_Screen(screen)
{
    RegisterId(LobbyIdentities::GAME_LAUNCHER);
}

void COrvGameLauncher::OnGameAnnounced(const CLobbyGameInfo& game)
{
    m_Screen.LaunchHostedGame(game);
}

CServerMessagehandler::CServerMessagehandler(CMetaserverInterface& screen) : m_Screen(screen)
{
    RegisterId(LobbyIdentities::SERVER_MESSAGES);
}

void CServerMessagehandler::OnNotConnected()
{
    m_Screen.OnNotConnected();
}

void CServerMessagehandler::OnMessageOfTheDay(const std::string& text)
{
    m_Screen.OnMessageOfTheDay(text);
}
