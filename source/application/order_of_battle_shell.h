#pragma once
// The shell's side of the order-of-battle browser: it owns the browser,
// hears the unit commands' changes of the local player's units for it (the
// installed order-of-battle listener), places it beside the deployment side
// bar and the single-unit panel beside it, and hands it the presses of the
// other windows that start drags.

#include "units/order_of_battle_listener.h"

#include <climits>
#include <memory>

class CInGameIdler;
class COOBBrowser;
class CReferenceObject;
class CSingleUnitPanel;

class COrderOfBattleShell : public COrderOfBattleListener
{
public:
    // Builds the browser, closed, and installs itself as the listener.
    explicit COrderOfBattleShell(CInGameIdler& shell);
    ~COrderOfBattleShell() override;
    COrderOfBattleShell(const COrderOfBattleShell&) = delete;
    COrderOfBattleShell& operator=(const COrderOfBattleShell&) = delete;

    void QueueUnitRefresh(const CUnit& unit) const override;
    void QueueUnitReparent(const CUnit& unit) const override;

    COOBBrowser& GetBrowser() const { return *m_Browser; }
    // Opens a closed browser with the panel's unit in view, closes an open
    // one; without a panel it is only closed. The panel follows.
    void Toggle(CSingleUnitPanel* panel);
    // Beside the open deployment side bar, else at the window's own place.
    void PlaceBrowser() const;
    // Beside the open browser, showing the panel's unit in it; back at its
    // own place while the browser is closed.
    void PlacePanel(CSingleUnitPanel& panel);
    // A unit, sub-unit or leader picked up for a drag; null ends the drag.
    void PickUp(CReferenceObject* object) const;

private:
    CInGameIdler& m_Shell;
    std::unique_ptr<COOBBrowser> m_Browser;
    int m_DefaultLeft = 0;
    // The panel's own place, kept while the browser moves it.
    int m_PanelHome = INT_MIN;
};
