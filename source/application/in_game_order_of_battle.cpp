// The order-of-battle browser in the game screen: made as the game is
// entered, updated every frame, opened and closed by the single-unit
// panel's button, and the drags the unit panel's rows start.

#include "application/in_game_idler.h"

#include "application/order_of_battle_shell.h"
#include "application/selected_unit_panels.h"
#include "screens/oob/oob_browser.h"
#include "screens/unitpanel/single_unit_panel.h"

namespace
{
CSingleUnitPanel* FindSingleUnitPanel(const CSelectedUnitPanels* panels)
{
    return panels != nullptr ? &panels->GetSingleUnitPanel() : nullptr;
}
} // namespace

void CInGameIdler::MakeOrderOfBattleBrowser()
{
    if (m_OrderOfBattle == nullptr && m_Gui != nullptr)
        m_OrderOfBattle = std::make_unique<COrderOfBattleShell>(*this);
}

COOBBrowser* CInGameIdler::GetOrderOfBattleBrowser() const
{
    return m_OrderOfBattle != nullptr ? &m_OrderOfBattle->GetBrowser() : nullptr;
}

void CInGameIdler::UpdateOrderOfBattleBrowser()
{
    if (m_OrderOfBattle != nullptr)
        m_OrderOfBattle->GetBrowser().Update(GetMouse(), static_cast<float>(m_FrameTime));
}

void CInGameIdler::ToggleOrderOfBattleBrowser()
{
    if (m_OrderOfBattle != nullptr)
        m_OrderOfBattle->Toggle(FindSingleUnitPanel(m_UnitPanels.get()));
}

void CInGameIdler::PlaceOrderOfBattleBrowser()
{
    if (m_OrderOfBattle != nullptr)
        m_OrderOfBattle->PlaceBrowser();
}

void CInGameIdler::PlaceSingleUnitPanel()
{
    if (CSingleUnitPanel* panel = FindSingleUnitPanel(m_UnitPanels.get()); panel != nullptr && m_OrderOfBattle != nullptr)
        m_OrderOfBattle->PlacePanel(*panel);
}

void CInGameIdler::PickUpForOrderOfBattle(CReferenceObject* object)
{
    if (m_OrderOfBattle != nullptr)
        m_OrderOfBattle->PickUp(object);
}
