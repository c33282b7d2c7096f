// The army, air and naval side bars and their rows.

#include "screens/unitpanel/unit_browsers.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/unit_base_province.h"
#include "maths/fixed_point.h"
#include "screens/unitpanel/unit_row_counter.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <cstdint>

namespace
{
using unit_row_counter::FindRowButton;
using unit_row_counter::SetRowText;


std::string UnitLocationName(const CUnit& unit)
{
    const CProvince* location = unit.GetLocation();
    return location != nullptr ? location->GetName() : std::string();
}
} // namespace

// Name, location and counter are set once here; later calls of Refresh touch only the expand
// button and the indent, so a changed name shows after the next rebuild.
CUnitBrowserEntry::CUnitBrowserEntry(CInGameIdler& shell, CUnit& unit, int depth, bool indented)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_Unit(&unit),
      m_Depth(depth), m_Indented(indented), m_ExpandGlue(this), m_SelectGlue(this)
{
    m_ExpandGlue.m_OnClick = &CUnitBrowserEntry::ToggleExpanded;
    m_SelectGlue.m_OnClick = &CUnitBrowserEntry::Select;
    Bind("expand", m_ExpandGlue, true);
    Bind("select_frame", m_SelectGlue, true);
    SetRowText(m_Window, "name", unit.GetName());
    SetRowText(m_Window, "location", UnitLocationName(unit));
    unit_row_counter::Show(shell.GetGui(), m_Window, unit, true);
    Refresh();
}

CUnitBrowserEntry::~CUnitBrowserEntry()
{
    Bind("expand", m_ExpandGlue, false);
    Bind("select_frame", m_SelectGlue, false);
}

// Attaching and detaching share this lookup, so the constructor and destructor name the same
// buttons. A button the window lacks is passed over both times.
void CUnitBrowserEntry::Bind(const char* name, CButtonObserverGlue<CUnitBrowserEntry>& glue, bool attach)
{
    CButton* button = FindRowButton(m_Window, name);
    if (button == nullptr)
        return;
    if (attach)
        button->AddObserver(&glue);
    else
        button->RemoveObserver(&glue);
}

CUnit* CUnitBrowserEntry::GetUnit() const
{
    return m_Unit.Get();
}

void CUnitBrowserEntry::Refresh()
{
    // A row whose unit is gone stays as it is until the list is rebuilt.
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr || m_Window == nullptr)
        return;
    if (CButton* expand = FindRowButton(m_Window, "expand"))
    {
        const bool children = !unit->GetChildren().empty();
        // The button's state is compared first, so Enable and Disable are called only on a change.
        if (children && expand->IsDisabled())
            expand->Enable();
        else if (!children && !expand->IsDisabled())
            expand->Disable();
    }
    if (!m_Indented)
        return;
    const auto* offset =
        dynamic_cast<const CPositionType*>(m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->FindType(OFFSET_TYPE) : nullptr);
    if (offset == nullptr)
        return;
    SGuiPoint position = m_Window->GetLayoutPosition();
    // Keeps the indent from adding up over repeated refreshes. With the list's x at 4, an offset
    // of 10 and depth 2, the row moves to 24; the next call finds 24 and stops. Once a layout puts
    // the row back at 4, it moves to 24 again. Without this test the second call would give 44.
    if (position.m_X == m_IndentedX)
        return;
    position.m_X = static_cast<std::int16_t>(position.m_X + m_Depth * offset->GetPosition().m_X);
    m_IndentedX = position.m_X;
    m_Window->SetPosition(position);
}

// The unit is tested before the selection is cleared, so a click on a row whose unit is gone keeps
// the current selection.
void CUnitBrowserEntry::Select()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    m_Shell.ClearSelection();
    m_Shell.SelectUnit(*unit);
}

// Only the mark on the unit changes here. The bar's next Update sees a different row count and
// rebuilds, so this row is not deleted in the middle of its own button's call.
void CUnitBrowserEntry::ToggleExpanded()
{
    if (CUnit* unit = m_Unit.Get())
        unit->SetBrowserExpanded(!unit->IsBrowserExpanded());
}

CBaseBrowserEntry::CBaseBrowserEntry(CInGameIdler& shell, const CProvince& province, bool naval)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_ProvinceId(province.GetProvinceID())
{
    SetRowText(m_Window, "name", province.GetName());
    const CProvinceBuilding* building = naval ? province.GetNavalBaseBuilding() : province.GetAirBaseBuilding();
    // Without a building the size text is left untouched.
    if (building != nullptr)
        SetRowText(m_Window, "size", GetSizeText(building->GetCurrentSize().GetRaw(), building->GetSize().GetRaw()));
}

// Both values are raw thousandths. 3507 and 4000 give "3.50/4"; the division drops any fraction of
// the maximum, so 4999 would also show 4.
std::string CBaseBrowserEntry::GetSizeText(std::int32_t currentRaw, std::int32_t maximumRaw)
{
    return ThousandthsToString(currentRaw, 2) + "/" + std::to_string(maximumRaw / 1000);
}

CSideMenuUnitList::CSideMenuUnitList(CInGameIdler& shell, const char* windowType)
    : CWindowSideMenu(shell, windowType, nullptr)
{
}

// The rows are deleted here because the base class, which holds the window, is destroyed only
// after this body.
CSideMenuUnitList::~CSideMenuUnitList()
{
    if (CListBox* list = GetList())
        list->DeleteAllRows();
}

CListBox* CSideMenuUnitList::GetList() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(LIST_NAME) : nullptr;
}

void CSideMenuUnitList::Show()
{
    CWindowSideMenu::Show();
    RebuildList();
}

// The old rows go before the base reloads, and RebuildList looks the list up again afterwards, so
// no list pointer is carried across the reload. The result is the base's own.
bool CSideMenuUnitList::Reload()
{
    if (CListBox* list = GetList())
        list->DeleteAllRows();
    const bool done = CWindowSideMenu::Reload();
    RebuildList();
    return done;
}

void CSideMenuUnitList::RebuildList()
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    AddRows(*list);
    list->Relayout();
    // Refresh has to follow Relayout, since the indent is added to the x at which the row then
    // stands.
    for (CStandardlistboxItem* row : list->GetOptions())
        row->Refresh();
}

void CSideMenuUnitList::Update()
{
    CWindowSideMenu::Update();
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    // CountRows must give exactly the number of rows AddRows would add; if the two drift apart,
    // the list is rebuilt on every update. The early return skips a second refresh, as RebuildList
    // already did one.
    if (list->GetRowCount() != CountRows())
    {
        RebuildList();
        return;
    }
    for (CStandardlistboxItem* row : list->GetOptions())
        row->Refresh();
}

// Each unit's row comes before those of its children, one depth further in. The topLevel filter
// drops units that have a parent, since the parent's row brings them, and units that are not land
// units. The recursion passes false, or every child would be dropped.
void CSideMenuUnitList::AddUnitRows(CListBox& list, const std::vector<CUnit*>& units, int depth, bool topLevel,
                                    bool indented)
{
    for (CUnit* unit : units)
    {
        if (topLevel && (unit->GetParent() != nullptr || !unit->IsLand()))
            continue;
        list.AddRow(new CUnitBrowserEntry(GetShell(), *unit, depth, indented), false);
        if (unit->IsBrowserExpanded())
            AddUnitRows(list, unit->GetChildren(), depth + 1, false, indented);
    }
}

// Must keep the same filter and the same descent as AddUnitRows. An expanded army with two corps,
// one of them expanded with three divisions, counts 1 + 2 + 3 = 6.
int CSideMenuUnitList::CountUnitRows(const std::vector<CUnit*>& units, bool topLevel)
{
    int count = 0;
    for (const CUnit* unit : units)
    {
        if (topLevel && (unit->GetParent() != nullptr || !unit->IsLand()))
            continue;
        ++count;
        if (unit->IsBrowserExpanded())
            count += CountUnitRows(unit->GetChildren(), false);
    }
    return count;
}

CSideMenuArmy::CSideMenuArmy(CInGameIdler& shell) : CSideMenuUnitList(shell, "sidebar_army")
{
}

// Gives every unit of the player's country, children included; the topLevel filter sorts them out
// later. Without a player country the result is empty.
std::vector<CUnit*> CSideMenuArmy::GetPlayerUnits() const
{
    std::vector<CUnit*> units;
    if (const CCountry* player = GetShell().GetPlayerTag().GetCountry())
        for (const auto& unit : player->GetUnits().GetUnits())
            units.push_back(unit.get());
    return units;
}

void CSideMenuArmy::AddRows(CListBox& list)
{
    AddUnitRows(list, GetPlayerUnits(), 0, true, true);
}

int CSideMenuArmy::CountRows() const
{
    return CountUnitRows(GetPlayerUnits(), true);
}

CSideMenuBases::CSideMenuBases(CInGameIdler& shell, const char* windowType, bool naval)
    : CSideMenuUnitList(shell, windowType), m_Naval(naval)
{
}

// Points at the country's own vector, not a copy; null means there is no player country.
const std::vector<CProvince*>* CSideMenuBases::GetBaseProvinces() const
{
    const CCountry* player = GetShell().GetPlayerTag().GetCountry();
    if (player == nullptr)
        return nullptr;
    return m_Naval ? &player->GetNavalBases() : &player->GetAirBases();
}

std::vector<CUnit*> CSideMenuBases::GetBasedUnits(const CProvince& province) const
{
    const CUnitBaseProvince& base = m_Naval ? province.GetNavalBase() : province.GetAirBase();
    std::vector<CUnit*> units;
    for (CUnit* unit : base.GetUnits())
        units.push_back(unit);
    return units;
}

void CSideMenuBases::AddRows(CListBox& list)
{
    if (const std::vector<CProvince*>* provinces = GetBaseProvinces())
        for (const CProvince* province : *provinces)
        {
            list.AddRow(new CBaseBrowserEntry(GetShell(), *province, m_Naval), false);
            // With topLevel false, units that have a parent or are not land units get rows too.
            // Depth 1 is stored in the row but moves nothing, as indented is false.
            AddUnitRows(list, GetBasedUnits(*province), 1, false, false);
        }
}

// A base without units still counts its own row: two bases, one with three unexpanded units and
// one empty, give 4 + 1 = 5.
int CSideMenuBases::CountRows() const
{
    int count = 0;
    if (const std::vector<CProvince*>* provinces = GetBaseProvinces())
        for (const CProvince* province : *provinces)
            count += 1 + CountUnitRows(GetBasedUnits(*province), false);
    return count;
}
