// The shell's one order dialog: opened from the map for the first selected
// unit, updated every frame, handed the map clicks while it is shown, and
// closed when it says so, when another kind opens or when the selection goes.

#include "application/in_game_idler.h"

#include "application/graphical_map.h"
#include "input/keyboard.h"
#include "maprender/province_manager.h"
#include "screens/orders/air_orders_view.h"
#include "screens/orders/land_orders_view.h"
#include "screens/orders/naval_orders_view.h"
#include "units/unit.h"

void CInGameIdler::OpenOrdersView(int kind, CUnit& unit, CProvince& province)
{
    if (m_OrdersView != nullptr && m_OrdersView->GetKind() == kind)
        return;
    CloseOrdersView();
    if (kind == COrdersView::KIND_LAND)
        m_OrdersView = std::make_unique<CLandOrdersView>(*this, unit, province);
    else if (kind == COrdersView::KIND_NAVAL)
        m_OrdersView = std::make_unique<CNavalOrdersView>(*this, unit, province);
    else if (kind == COrdersView::KIND_AIR)
    {
        auto air = std::make_unique<CAirOrdersView>(*this, unit, province);
        air->RestoreSettings(m_AirOrderSettings);
        m_OrdersView = std::move(air);
    }
}

void CInGameIdler::CloseOrdersView()
{
    if (m_OrdersView == nullptr)
        return;
    if (const auto* air = dynamic_cast<const CAirOrdersView*>(m_OrdersView.get()))
        m_AirOrderSettings = air->GetSettings();
    m_OrdersView.reset();
}

void CInGameIdler::UpdateOrdersView()
{
    if (m_OrdersView != nullptr && !m_OrdersView->Update())
        CloseOrdersView();
}

bool CInGameIdler::OrdersToolTakesProvince(CProvince& province, bool queued)
{
    if (m_OrdersView == nullptr || !m_OrdersView->IsShown())
        return false;
    m_OrdersView->OnProvinceClicked(province, queued);
    return true;
}

// Only the player's own unit asks; the Control key puts the map in its
// orders mode for the land units.
bool CInGameIdler::OpenOrdersViewFor(CProvince& province)
{
    auto* unit = dynamic_cast<CUnit*>(GetSelectedObject());
    if (unit == nullptr || unit->GetOwner() != GetPlayerTag())
        return false;
    const int kind = unit->GetOrdersViewFor(province, IsControlKeyDown());
    if (kind < 0)
        return false;
    OpenOrdersView(kind, *unit, province);
    return true;
}

void CInGameIdler::ShowAirMissionPreview(const CUnit& unit, const COrder& mission)
{
    CGraphicalMap* map = GetGraphicalMap();
    if (map == nullptr)
        return;
    map->GetProvinceManager().FillOrderTargetMapMode(unit, mission);
    map->RefreshProvinceTextures(false);
    map->SetRedraw();
}
