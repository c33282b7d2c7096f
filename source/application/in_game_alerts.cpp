// The alert strip's side of the shell: what a press of an icon opens, and
// the units the unit alerts cycle through.

#include "application/in_game_idler.h"

#include "application/selected_unit_panels.h"
#include "country/country.h"
#include "screens/alerts/alert_manager.h"
#include "screens/alerts/alert_tests.h"
#include "screens/oob/oob_browser.h"
#include "screens/unitpanel/unit_view.h"
#include "screens/victory_conditions_window.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <functional>

namespace
{
// Null when there are no panels or no open views; with several views open, only the front one
// counts as the place in the cycle.
const CUnit* FirstViewedUnit(const CSelectedUnitPanels* panels)
{
    if (panels == nullptr || panels->GetViews().empty())
        return nullptr;
    return panels->GetViews().front()->GetUnit();
}

// The first unit after the viewed one (wrapping round, the viewed one
// last) that passes the test; null when none does.
CUnit* FindNextUnit(const COwnedUnits& units, const CUnit* viewed, const std::function<bool(const CUnit&)>& test)
{
    const std::vector<std::unique_ptr<CUnit>>& list = units.GetUnits();
    // Start stays 0 when the viewed unit is null or belongs to another list, so the search then
    // begins at the first unit.
    std::size_t start = 0;
    for (std::size_t index = 0; index < list.size(); ++index)
        if (list[index].get() == viewed)
            start = index + 1;
    for (std::size_t step = 0; step < list.size(); ++step)
    {
        // With three units and the one at index 1 viewed, start is 2 and the order is 2, 0, 1.
        // Viewing the last unit gives start 3, which the remainder brings back to 0.
        CUnit& unit = *list[(start + step) % list.size()];
        if (test(unit))
            return &unit;
    }
    return nullptr;
}

CSelectable* FirstSelectedUnit(const CSelection& selection)
{
    for (CSelectable* selected : selection)
        if (CSelectable::IsUnitType(selected->GetSelectableType()))
            return selected;
    return nullptr;
}
} // namespace

bool CInGameIdler::IsOrderOfBattleBrowserOpen() const
{
    const COOBBrowser* browser = GetOrderOfBattleBrowser();
    return browser != nullptr && browser->IsOpen();
}

void CInGameIdler::DeleteAlertManager()
{
    m_AlertManager.reset();
}

void CInGameIdler::ToggleAlert(const std::string& key)
{
    CloseSideBars();
    CloseOrdersView();
    const bool browserWasOpen = IsOrderOfBattleBrowserOpen();
    const bool deployments = key == "alert_deployable_units";
    // Picked out before ClearSelection below empties the selection it is read from.
    CSelectable* remembered = deployments ? FirstSelectedUnit(m_Selection) : nullptr;
    const bool supply = key == "alert_bad_supply";
    const bool troops = key == "alert_lack_of_troops";
    // The two unit alerts keep the selection for now: SelectNextAlertUnit clears it only once it
    // has found a unit to put there.
    if (!supply && !troops)
        ClearSelection();
    if (deployments)
    {
        if (IsCountryViewOpen())
            ToggleCountryView(m_CurrentCountryView);
        ToggleSideBar(DEPLOYMENT_SIDE_BAR);
        // The unit selected before the press is put back only if the selection accepts it at this
        // point.
        if (remembered != nullptr && CanAddToSelection(*remembered))
            AddToSelection(*remembered);
        // Both tests matter: the call is a toggle, so a browser that stayed open through the steps
        // above would be closed by it.
        if (browserWasOpen && !IsOrderOfBattleBrowserOpen())
            ToggleOrderOfBattleBrowser();
    }
    else if (key == "alert_national_decisions" || key == "alert_can_invite_to_faction")
        ToggleCountryView(DIPLOMACY_SCREEN);
    else if (key == "alert_possible_law")
        ToggleCountryView(POLITICS_SCREEN);
    else if (key == "alert_free_tech_slots" || key == "alert_tech_far_ahead")
        ToggleCountryView(TECHNOLOGY_SCREEN);
    else if (key == "alert_wasted_ic")
        ToggleCountryView(PRODUCTION_SCREEN);
    else if (supply || troops)
        SelectNextAlertUnit(supply ? &AlertTests::IsShortOfSupply : &AlertTests::LacksTroops);
    else if (key == "alert_victory_conditions" && m_GoalsView != nullptr && !m_GoalsView->IsVisible())
        ToggleGoalsWindow();
}

// When the viewed unit is the only one that passes the test, it is selected again and the map
// centres on it; when none passes, selection and map stay as they were.
void CInGameIdler::SelectNextAlertUnit(bool (*test)(const CUnit&))
{
    const CCountry* country = GetPlayerTag().GetCountry();
    if (country == nullptr)
        return;
    CUnit* next = FindNextUnit(country->GetUnits(), FirstViewedUnit(m_UnitPanels.get()), test);
    if (next == nullptr)
        return;
    ClearSelection();
    AddToSelection(*next);
    // A unit without a location is still selected, but the map does not move.
    if (CProvince* location = next->GetLocation())
        CentreOnProvince(*location);
}
