// The game screen's big panels: the six country screens that cover the map,
// the six side bars at its left edge, the battle window over it, and the
// province window's and the screens' claims on the statistics ledger. At
// most one screen and one side bar are open at a time.

#include "application/in_game_idler.h"

#include "application/in_game_screen.h"
#include "application/orv_minimap.h"
#include "combat/combat_manager.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "map/province.h"
#include "screens/combat/combat_view.h"
#include "screens/combat_panel.h"
#include "screens/country_view.h"
#include "screens/stagedsetup/staged_setup_bar.h"
#include "stagedsetup/staged_setup_manager.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/espionage/espionage_view.h"
#include "screens/politics/politics_view.h"
#include "screens/production/production_view.h"
#include "screens/technology/technology_view.h"
#include "screens/province_view.h"
#include "screens/side_menu.h"
#include "screens/unitpanel/side_menu_deploy.h"
#include "screens/unitpanel/unit_browsers.h"
#include "screens/theatres/theatre_view.h"
#include "screens/top_bar.h"

#include <algorithm>

namespace
{
// The range is half open: with six entries 0 to 5 pass, while -1 and 6 fail. Screens, side bars
// and country indices are all checked with it.
bool IsInPanelList(int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// The production screen's build panels by tab.
constexpr int LAST_BUILD_PANEL_TAB = 3;
} // namespace

// Screens without a class of their own get a bare view described by their row in the screen table.
// The lookup uses at(), so an index outside the table throws instead of reading past its end.
std::unique_ptr<CCountryView> CInGameIdler::MakeCountryView(int screen)
{
    if (screen == INTELLIGENCE_SCREEN)
        return std::make_unique<CEspionageView>(*this);
    if (screen == PRODUCTION_SCREEN)
        return std::make_unique<CProductionView>(*this);
    if (screen == POLITICS_SCREEN)
        return std::make_unique<CPoliticsView>(*this);
    if (screen == TECHNOLOGY_SCREEN)
        return std::make_unique<CTechnologyView>(*this);
    if (screen == DIPLOMACY_SCREEN)
        return std::make_unique<CDiplomacyView>(*this);
    if (screen == THEATRE_SCREEN)
        return std::make_unique<CTheatreView>(*this);
    const SCountryScreen& row = GetCountryScreens().at(static_cast<std::size_t>(screen));
    return std::make_unique<CBareCountryView>(*this, row.m_WindowType, row.m_BackgroundType, row.m_AutomationIndex);
}

// An unknown index gives null. RebuildCountryViews still stores it, which keeps the later bars at
// their own positions, and the users of the list check for null.
std::unique_ptr<CSideMenu> CInGameIdler::MakeSideBar(int index)
{
    switch (index)
    {
    case PROVINCE_SIDE_BAR: return std::make_unique<CSideMenuProvinces>(*this);
    case ARMY_SIDE_BAR: return std::make_unique<CSideMenuArmy>(*this);
    case NAVY_SIDE_BAR: return std::make_unique<CSideMenuNaval>(*this);
    case AIR_SIDE_BAR: return std::make_unique<CSideMenuAir>(*this);
    case COMBAT_SIDE_BAR: return std::make_unique<CSideMenuCombat>(*this);
    case DEPLOYMENT_SIDE_BAR: return std::make_unique<CSideMenuDeploy>(*this);
    default: return nullptr;
    }
}

std::unique_ptr<ICombatPanel> CInGameIdler::MakeCombatView(int combatId)
{
    // The battle handed over by SetCombatView is taken first, but only if its id is the one asked
    // for. Otherwise, as when OpenPanel is called with a bare id, the current manager's battles
    // are searched for the first match.
    CCombat* battle = m_RequestedBattle;
    if (battle == nullptr || combat_figures::GetCombatViewId(*battle) != combatId)
    {
        battle = nullptr;
        if (const CCombatManager* manager = CCombatManager::GetCurrent())
            for (CCombat* candidate : manager->GetBattles())
                if (combat_figures::GetCombatViewId(*candidate) == combatId)
                {
                    battle = candidate;
                    break;
                }
    }
    // Null tells OpenPanel that no battle window stands, and it then leaves the other windows
    // open.
    if (battle == nullptr || m_Gui == nullptr)
        return nullptr;
    return std::make_unique<CCombatView>(*this, *battle);
}

void CInGameIdler::SetCombatView(CCombat* battle)
{
    // The pointer is set only for the length of the OpenPanel call, where MakeCombatView picks it
    // up. Clearing it afterwards keeps a battle that has since ended from being reached through
    // it. A null battle becomes id 0, which closes the window.
    m_RequestedBattle = battle;
    OpenPanel(battle != nullptr ? combat_figures::GetCombatViewId(*battle) : 0);
    m_RequestedBattle = nullptr;
}

const CCombat* CInGameIdler::GetCombatView() const
{
    return m_CombatView != nullptr ? m_CombatView->GetBattle() : nullptr;
}

// The old screens go first: their windows must not stand beside the new.
void CInGameIdler::RebuildCountryViews()
{
    m_CountryViews.clear();
    m_SideBars.clear();
    // The position in the list is the screen's index, which GetCountryView relies on, so the views
    // must be pushed in this order.
    for (int screen = 0; screen < COUNTRY_SCREEN_COUNT; ++screen)
        m_CountryViews.push_back(MakeCountryView(screen));
    for (int index = 0; index < SIDE_BAR_COUNT; ++index)
        m_SideBars.push_back(MakeSideBar(index));
    // Requests made for the old panels are dropped along with them.
    m_CountryViewRefreshRequested = false;
    m_SideBarRefreshRequested = false;
}

void CInGameIdler::ReloadInterface()
{
    // Both values are read before anything closes. The screen is closed before the rebuild
    // destroys it, and since the rebuilt ones start anew, the toggle at the end opens the same
    // index again.
    const bool open = IsCountryViewOpen();
    const int screen = m_CurrentCountryView;
    if (open)
        CloseCountryView(screen);
    RebuildCountryViews();
    ApplySkins();
    if (open)
        ToggleCountryView(screen);
}

// Null stands for both an index out of range and an empty slot, so callers need one check only.
CCountryView* CInGameIdler::GetCountryView(int screen) const
{
    return IsInPanelList(screen, m_CountryViews.size()) ? m_CountryViews[static_cast<std::size_t>(screen)].get() : nullptr;
}

bool CInGameIdler::IsCountryViewOpen() const
{
    return std::any_of(m_CountryViews.begin(), m_CountryViews.end(),
                       [](const std::unique_ptr<CCountryView>& view) { return view != nullptr && view->IsOpen(); });
}

void CInGameIdler::ToggleCountryView(int screen)
{
    CCountryView* view = GetCountryView(screen);
    if (view == nullptr)
        return;
    bool closes = false;
    if (IsCountryViewOpen())
    {
        // Read before the loop hides everything, as it decides the direction. With screen 2 open,
        // toggling 2 only closes it, while toggling 4 closes 2 and opens 4.
        closes = view->IsOpen();
        for (const std::unique_ptr<CCountryView>& open : m_CountryViews)
            if (open != nullptr && open->IsOpen())
            {
                open->OnClose();
                open->Hide();
            }
        HideMenuBackground();
    }
    // Stored when closing as well, so that ToggleCurrentCountryView later reopens the screen that
    // was last in use.
    m_CurrentCountryView = screen;
    CloseSideBars();
    if (closes)
        ShowMinimap(true);
    else
    {
        ShowMinimap(false);
        if (IsStatisticsLedgerOpen())
        {
            // The ledger's closing is only requested here. The background is hidden with it and
            // shown again, scaled, just below for the new screen.
            RequestLedgerClose();
            HideMenuBackground();
        }
        ScaleMenuBackground();
        view->Invalidate();
        view->BringToFront();
        view->Show();
    }
    // The bar stays in front of the screen: the staged setup's while that
    // mode runs.
    if (m_SetupBar != nullptr && CStagedSetupManager::GetInstance().IsActive())
    {
        m_SetupBar->BringToFront();
        m_SetupBar->Show();
    }
    else if (m_TopBar != nullptr)
    {
        m_TopBar->Hide();
        if (CWindow* bar = m_TopBar->GetWindow())
            bar->BringToFront();
        m_TopBar->Show();
    }
    // Last of the raises: the screen and the bar have just been brought forward and would
    // otherwise cover the open dialogs.
    BringOpenDialogsToFront();
    ClearSelection();
}

// Narrower than the toggle: the side bars, the selection and the current index stay as they are.
// The background and the minimap are restored even when the index names no screen.
void CInGameIdler::CloseCountryView(int screen)
{
    if (CCountryView* view = GetCountryView(screen))
    {
        view->OnClose();
        view->Hide();
    }
    HideMenuBackground();
    ShowMinimap(true);
}

void CInGameIdler::ToggleCurrentCountryView()
{
    ToggleCountryView(m_CurrentCountryView);
}

void CInGameIdler::RequestCountryViewRefresh()
{
    // Only a flag, which UpdateSideBarsAndCountryView acts on, so many requests before the next
    // update cost a single refresh.
    m_CountryViewRefreshRequested = true;
}

// Hidden and shown again, so that the screen builds its contents afresh;
// keep asks the screen to keep its scroll, which the screens decide.
bool CInGameIdler::RefreshCurrentCountryView(bool)
{
    CCountryView* view = GetCountryView(m_CurrentCountryView);
    // The result tells the caller whether an open screen was there to refresh; a closed one is not
    // opened by this.
    if (view == nullptr || !view->IsOpen())
        return false;
    view->Hide();
    view->Invalidate();
    view->Show();
    view->BringToFront();
    return true;
}

void CInGameIdler::RefreshCountryView(bool keepScroll)
{
    RefreshCurrentCountryView(keepScroll);
}

void CInGameIdler::HideMenuBackground()
{
    if (m_Screen != nullptr)
        if (CIcon* background = m_Screen->GetMenuBackground())
            background->Hide();
}

void CInGameIdler::ShowMinimap(bool shown)
{
    if (m_Screen == nullptr)
        return;
    CIcon* parts[] = {m_Screen->GetMinimap(), m_Screen->GetMinimapBackground(), m_Screen->GetMinimapOverlay()};
    for (CIcon* part : parts)
        if (part != nullptr)
        {
            if (shown)
                part->Show();
            else
                part->Hide();
        }
}

// Gives the factor at which the picture covers the whole viewport, so the larger of the two ratios
// wins. A 1280 by 800 picture in a 1920 by 1080 viewport has ratios 1.5 and 1.35; at 1.5 it
// becomes 1920 by 1200 and leaves no gap. Pictures are never shrunk, and one without an extent
// gives 1, which also avoids dividing by zero.
float CInGameIdler::GetCoverScale(int viewportWidth, int viewportHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return 1.0f;
    const float scale = std::max(static_cast<float>(viewportWidth) / static_cast<float>(pictureWidth),
                                 static_cast<float>(viewportHeight) / static_cast<float>(pictureHeight));
    return scale > 1.0f ? scale : 1.0f;
}

void CInGameIdler::ScaleMenuBackground()
{
    CIcon* background = m_Screen != nullptr ? m_Screen->GetMenuBackground() : nullptr;
    if (background == nullptr)
        return;
    const SGuiPoint picture = background->GetObjectExtent();
    const float scale = GetCoverScale(m_Viewport.m_Width, m_Viewport.m_Height, picture.m_X, picture.m_Y);
    if (scale > 1.0f)
        background->SetScale(scale);
    background->Show();
}

CSideMenu* CInGameIdler::GetSideBar(int index) const
{
    return IsInPanelList(index, m_SideBars.size()) ? m_SideBars[static_cast<std::size_t>(index)].get() : nullptr;
}

bool CInGameIdler::IsSideBarOpen() const
{
    return std::any_of(m_SideBars.begin(), m_SideBars.end(),
                       [](const std::unique_ptr<CSideMenu>& bar) { return bar != nullptr && bar->IsOpen(); });
}

void CInGameIdler::ToggleSideBar(int index)
{
    CSideMenu* bar = GetSideBar(index);
    if (bar == nullptr)
        return;
    if (IsSideBarOpen())
    {
        // Remembers which bar was open before all are hidden. If it is the one asked for, the
        // click meant closing and the method ends below with the selection kept; if bar 1 was open
        // and 3 is asked for, 1 goes and 3 is shown.
        int lastOpen = -1;
        for (int open = 0; open < SIDE_BAR_COUNT; ++open)
            if (CSideMenu* other = GetSideBar(open); other != nullptr && other->IsOpen())
            {
                lastOpen = open;
                other->Hide();
            }
        HideMenuBackground();
        if (lastOpen == index)
        {
            LayoutUnitPanels();
            return;
        }
    }
    ClearSelection();
    bar->Show();
    bar->Refresh();
}

// The order-of-battle browser and the single-unit panel take the room the
// bars leave.
void CInGameIdler::CloseSideBars()
{
    for (const std::unique_ptr<CSideMenu>& bar : m_SideBars)
        if (bar != nullptr && bar->IsOpen())
            bar->Hide();
    // Both are placed after the bars are hidden, and also when none was open, so calling this is a
    // way to bring their positions up to date.
    PlaceOrderOfBattleBrowser();
    PlaceSingleUnitPanel();
}

// Asked from the game's hour: the next frame refreshes.
void CInGameIdler::RefreshAllViews()
{
    RequestCountryViewRefresh();
    RequestSideBarRefresh();
    RequestOutlinerRebuild();
}

// Acts at once and hides and shows each open bar again, while the refresh flag only leads to a
// Refresh on the next update.
void CInGameIdler::RefreshOpenSideBars()
{
    for (const std::unique_ptr<CSideMenu>& bar : m_SideBars)
        if (bar != nullptr && bar->IsOpen())
        {
            bar->Hide();
            bar->Show();
            bar->Refresh();
        }
}

// Sets the bar to a given state instead of toggling it, and leaves other bars and the selection
// alone. The bar changes first because the panels are then placed by the room that is left.
void CInGameIdler::ShowDeploymentSideBar(bool show)
{
    CSideMenu* bar = GetSideBar(DEPLOYMENT_SIDE_BAR);
    if (bar == nullptr)
        return;
    if (show)
    {
        bar->Show();
        bar->Refresh();
    }
    else
        bar->Hide();
    LayoutUnitPanels();
    PlaceOrderOfBattleBrowser();
    if (!show)
        PlaceSingleUnitPanel();
}

void CInGameIdler::AttachSideBarButtons(CWindow* topBar)
{
    // Set before the null check, so the glue has its target even if no top bar is given yet.
    m_SideBarGlue.m_OnButtonClicked = &CInGameIdler::OnSideBarButton;
    if (topBar == nullptr)
        return;
    for (const char* name : SIDE_BAR_BUTTONS)
        if (auto* button = dynamic_cast<CButton*>(topBar->FindButton(name)))
            button->AddObserver(&m_SideBarGlue);
}

void CInGameIdler::OnSideBarButton(CButton* button)
{
    if (button == nullptr)
        return;
    // A button's position in the name table is the index of its bar, so the table must keep the
    // same order as the side bar constants used in MakeSideBar.
    for (int index = 0; index < SIDE_BAR_COUNT; ++index)
        if (button->GetName() == SIDE_BAR_BUTTONS[index])
            ToggleSideBar(index);
}

// Brings the battle window to the given id, where 0 means none. Asking for the id already shown
// changes nothing. Any other id closes the old window first, so an id that matches no battle ends
// with no window at all.
void CInGameIdler::OpenPanel(int combatId)
{
    const int shown = m_CombatView != nullptr ? m_CombatView->GetCombatId() : 0;
    if (shown == combatId)
        return;
    if (m_CombatView != nullptr)
    {
        m_CombatView->Close();
        m_CombatView.reset();
    }
    if (combatId != 0)
        m_CombatView = MakeCombatView(combatId);
    // Placed again after opening and after closing alike, hence before the check for a window.
    PlaceMessageLog();
    if (m_CombatView == nullptr)
        return;
    // The battle window replaces the province window, the country screen and the open menu level.
    // The toggle works as a close here because it runs only while a screen is open.
    CloseProvinceView();
    if (IsCountryViewOpen())
        ToggleCurrentCountryView();
    CloseMenuLevel(false);
}

void CInGameIdler::OpenProductionTab(int tab)
{
    // An open production screen is closed first; without this the toggle below would close it
    // instead of opening it.
    if (CCountryView* production = GetCountryView(PRODUCTION_SCREEN); production != nullptr && production->IsOpen())
        CloseCountryView(PRODUCTION_SCREEN);
    ToggleCountryView(PRODUCTION_SCREEN);
    // A tab outside 0 to 3 still opens the screen, just without a build panel.
    if (tab < 0 || tab > LAST_BUILD_PANEL_TAB)
        return;
    if (CCountryView* production = GetCountryView(PRODUCTION_SCREEN))
        production->ShowBuildPanel(tab);
}

void CInGameIdler::RefreshTechnologyView()
{
    // The current index is checked as well as the open state, since it also remembers a screen
    // that has been closed.
    if (m_CurrentCountryView != TECHNOLOGY_SCREEN)
        return;
    if (CCountryView* technology = GetCountryView(TECHNOLOGY_SCREEN); technology != nullptr && technology->IsOpen())
        technology->RefreshSelectedEntry();
}

void CInGameIdler::RefreshDiplomacyView(const CCountryTag& country)
{
    RefreshDiplomacyView(country, false);
}

// The country comes from an executed command: one that names no country of
// the game is passed over.
void CInGameIdler::RefreshDiplomacyView(const CCountryTag& country, bool reset)
{
    if (m_CurrentCountryView != DIPLOMACY_SCREEN)
        return;
    CCountryView* diplomacy = GetCountryView(DIPLOMACY_SCREEN);
    if (diplomacy == nullptr || !diplomacy->IsOpen())
        return;
    const int index = country.GetIndex();
    if (!IsInPanelList(index, CCurrentGameState::Get().GetCountries().size()))
        return;
    // Only news about the player's own country or the one on display can change what the screen
    // shows; other countries cause no refresh.
    if (index == GetPlayerTag().GetIndex() || diplomacy->ShowsCountry(country))
        diplomacy->RefreshForCountry(country, reset);
}

// No button of the generated screen carries it; the layout decides.
void CInGameIdler::CloseAll()
{
    // Works in two stages. The side bars, the selection and the orders view always go; if a
    // country screen is open, it is closed and the method stops. Only a call without an open
    // screen goes on to the menu level, the ledger and the background.
    CloseSideBars();
    RemoveAllFromSelection();
    CloseOrdersView();
    if (IsCountryViewOpen())
    {
        if (CCountryView* view = GetCountryView(m_CurrentCountryView))
        {
            view->OnClose();
            view->Hide();
        }
        return;
    }
    ClearSelection();
    CloseMenuLevel(false);
    m_CloseLedgerRequest = true;
    HideMenuBackground();
}

bool CInGameIdler::IsStatisticsLedgerOpen() const
{
    return HasStatisticsLedger();
}

void CInGameIdler::RequestLedgerClose()
{
    // The page is noted while the ledger still exists, because the request closes it later.
    // Without an open ledger the page noted earlier is kept.
    if (IsStatisticsLedgerOpen())
        m_LedgerPage = GetStatisticsLedgerPage();
    m_CloseLedgerRequest = true;
}

void CInGameIdler::ShowProvinceWindow(CProvince& province)
{
    if (m_ProvinceView == nullptr)
        return;
    m_ProvinceView->ShowWindow();
    m_ProvinceView->ShowProvince(province);
    RequestLedgerClose();
    HideMenuBackground();
}

// The open country screen's tooltip (the ledger answers in in_game_tooltips.cpp).
STooltip CInGameIdler::GetScreenTooltip(const CGuiObject* element) const
{
    if (IsCountryViewOpen())
        if (const CCountryView* view = GetCountryView(m_CurrentCountryView))
            return view->GetTooltip(element);
    // An empty tooltip is the answer when no screen is open.
    return STooltip();
}

// The province window's own update runs with the small windows'.
void CInGameIdler::UpdateCombatView()
{
    // A false result from Update means the window is done and has to be closed.
    if (m_CombatView == nullptr || m_CombatView->Update())
        return;
    // Read before OpenPanel(0), which destroys the view that holds the answer. The selection is
    // cleared only when the player closed the window, not when the battle window ended by itself.
    const bool closedByPlayer = m_CombatView->IsCloseRequested();
    OpenPanel(0);
    if (closedByPlayer)
        ClearSelection();
}

void CInGameIdler::UpdateSideBarsAndCountryView()
{
    for (const std::unique_ptr<CSideMenu>& bar : m_SideBars)
        if (bar != nullptr && bar->IsOpen())
        {
            if (m_SideBarRefreshRequested)
                bar->Refresh();
            bar->Update();
        }
    // Dropped even if no bar was open: ToggleSideBar and ShowDeploymentSideBar refresh a bar when
    // they show it, so a closed one misses nothing.
    m_SideBarRefreshRequested = false;
    // Returning here leaves the screen's refresh flag set, unlike the side bars' one. A request
    // made while no screen is open is carried out on the first update with one open.
    if (!IsCountryViewOpen())
        return;
    CCountryView* view = GetCountryView(m_CurrentCountryView);
    if (view == nullptr)
        return;
    view->Update();
    if (m_CountryViewRefreshRequested)
    {
        view->Invalidate();
        view->Show();
        view->BringToFront();
        m_CountryViewRefreshRequested = false;
    }
}
