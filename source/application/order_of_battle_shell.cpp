// The order-of-battle browser in the shell: its listener, its place and the
// single-unit panel's place beside it, and the drags other windows start.

#include "application/order_of_battle_shell.h"

#include "application/in_game_idler.h"
#include "gamestate/current_game_state.h"
#include "gui/window.h"
#include "institutions/leader.h"
#include "screens/oob/oob_browser.h"
#include "screens/side_menu.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "units/subunit.h"
#include "units/unit.h"

namespace
{
// Without a current game state no unit counts as the local player's, so changes reported then are
// dropped.
bool IsLocalPlayers(const CUnit& unit)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && unit.GetOwner() == state->GetLocalTag();
}
} // namespace

COrderOfBattleShell::COrderOfBattleShell(CInGameIdler& shell)
    : m_Shell(shell), m_Browser(std::make_unique<COOBBrowser>(shell))
{
    // Read before PlaceBrowser can move the window, so this stays the place the browser returns
    // to.
    m_DefaultLeft = m_Browser->GetLeft();
    SetOrderOfBattleListener(this);
}

COrderOfBattleShell::~COrderOfBattleShell()
{
    // Another listener may have been installed since; only this object's own registration is taken
    // back.
    if (&GetOrderOfBattleListener() == this)
        SetOrderOfBattleListener(nullptr);
}

void COrderOfBattleShell::QueueUnitRefresh(const CUnit& unit) const
{
    if (IsLocalPlayers(unit))
        m_Browser->QueueUnitRefresh(unit);
}

void COrderOfBattleShell::QueueUnitReparent(const CUnit& unit) const
{
    if (IsLocalPlayers(unit))
        m_Browser->QueueUnitReparent(unit);
}

// The browser is opened or closed first, because PlacePanel reads IsOpen to choose between docking
// the panel and sending it home.
void COrderOfBattleShell::Toggle(CSingleUnitPanel* panel)
{
    if (m_Browser->IsOpen() || panel == nullptr)
        m_Browser->Hide();
    else
        m_Browser->Show();
    if (panel != nullptr)
        PlacePanel(*panel);
}

// Only the browser moves here; a docked panel follows at the next PlacePanel.
void COrderOfBattleShell::PlaceBrowser() const
{
    const CSideMenu* bar = m_Shell.GetSideBar(CInGameIdler::DEPLOYMENT_SIDE_BAR);
    m_Browser->SetLeft(bar != nullptr && bar->IsOpen() ? bar->GetWidth() : m_DefaultLeft);
}

void COrderOfBattleShell::PlacePanel(CSingleUnitPanel& panel)
{
    const CWindow* window = panel.GetWindow();
    if (window == nullptr)
        return;
    if (!m_Browser->IsOpen())
    {
        // INT_MIN means that no place is kept, so a panel that was never docked is left alone.
        if (m_PanelHome != INT_MIN)
            panel.SetHorizontalPosition(m_PanelHome);
        m_PanelHome = INT_MIN;
        return;
    }
    // Kept at the first docking only: a later call would otherwise store the docked place as the
    // home.
    if (m_PanelHome == INT_MIN)
        m_PanelHome = window->GetLayoutPosition().m_X;
    m_Browser->FocusUnit(m_Browser->GetList(COOBBrowser::MAIN_PANE), panel.GetUnit());
    // With the browser at 200 and 400 wide, the panel's left edge goes to 600.
    panel.SetHorizontalPosition(m_Browser->GetLeft() + m_Browser->GetWidth());
}

// The object's dynamic type picks the drag; other types leave the browser untouched, and an
// invalid leader is passed on as null.
void COrderOfBattleShell::PickUp(CReferenceObject* object) const
{
    if (object == nullptr)
        m_Browser->ResetDrag();
    else if (auto* unit = dynamic_cast<CUnit*>(object))
        m_Browser->BeginUnitDrag(unit, nullptr);
    else if (auto* subUnit = dynamic_cast<CSubUnit*>(object))
        m_Browser->BeginSubUnitDrag(subUnit, nullptr);
    else if (auto* leader = dynamic_cast<CLeader*>(object))
        m_Browser->BeginLeaderDrag(leader->IsValid() ? leader : nullptr);
}
