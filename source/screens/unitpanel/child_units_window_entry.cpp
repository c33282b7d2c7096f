// The child-unit and carried-unit rows of the unit panel.

#include "screens/unitpanel/child_units_window_entry.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/unitpanel/child_unit_entry.h"
#include "screens/unitpanel/unit_row_figures.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>

namespace
{
// Builds the two unit-panel rows that hold an inner list of other units and turns their buttons
// into selection changes. The free functions in unit_rows pick, order and format what is read from
// the unit, and the row classes put the results into the window. Fill rebuilds the inner list from
// scratch, while Refresh updates texts and buttons and rebuilds only when a row count differs.
// Fill, Refresh and the button handlers do nothing once the unit reference yields null. Each
// constructor fills the list before it attaches the button observers, and the destructor detaches
// them again.
constexpr const char* UNIT_LIST_NAME = "list";
constexpr const char* SELECT_ALL_BUTTON = "select_all_childunits";
constexpr const char* SELECT_AIR_BUTTON = "select_air";
constexpr const char* SELECT_LAND_BUTTON = "select_land";

bool CanCarry(const CUnit& unit)
{
    return unit.IsNaval() || unit.IsAir();
}

// The selected objects leave at the next input step, after the units have
// joined the selection.
void ReplaceSelectionBy(CInGameIdler& shell, const std::vector<CUnit*>& units)
{
    shell.RememberSelection(nullptr);
    // A unit that is already selected is not added twice, and one that cannot be selected is
    // passed over without notice.
    for (CUnit* unit : units)
        if (!unit->IsSelected() && unit->CanBeSelected())
            shell.AddToSelection(*unit);
}
} // namespace

namespace unit_rows
{
std::string FormatChildCounts(int groups, int armies, int corps, int divisions)
{
    // The array order is the display order: counts of 0, 1, 0 and 3 give the army part, then the
    // division part, with one comma between them.
    const std::pair<int, const char*> parts[] = {
        {groups, "NUM_GROUPS"}, {armies, "NUM_ARMIES"}, {corps, "NUM_CORPS"}, {divisions, "NUM_DIVISONS"}};
    std::string text;
    for (const auto& [count, key] : parts)
    {
        if (count <= 0)
            continue;
        // The separator depends on the text so far and not on the index, so skipped counts leave
        // no leading or doubled comma.
        if (!text.empty())
            text += ", ";
        text += std::to_string(count) + " " + ElementTooltips::Render(key);
    }
    return text;
}

std::vector<CUnit*> GetSortedListedChildren(const CUnit& unit)
{
    std::vector<CUnit*> children;
    for (CUnit* child : unit.GetChildren())
        if (child != nullptr && !child->IsOnCarrier())
            children.push_back(child);
    // The sort must be stable to keep children of one level in the unit's own order: levels 4, 2,
    // 4 become 2, 4, 4 with the two 4s unswapped.
    std::stable_sort(children.begin(), children.end(),
                     [](const CUnit* a, const CUnit* b) { return a->GetLevel() < b->GetLevel(); });
    return children;
}

std::vector<CUnit*> GetCarrierAirUnits(const CUnit& fleet)
{
    std::vector<CUnit*> based;
    if (!fleet.IsNaval())
        return based;
    // Looping over ships outside and children inside groups the air units by carrier; the price is
    // one pass over the children for each carrier.
    for (const auto& ship : fleet.GetSubUnits())
    {
        if (!ship->GetType().IsCarrier())
            continue;
        // The match is on the ship object itself, so two carriers of the same type keep their air
        // units apart. Null children and children that are not air units are skipped.
        for (CUnit* child : fleet.GetChildren())
            if (const CAir* air = child != nullptr ? child->AsAir() : nullptr;
                air != nullptr && air->GetCarrierShip() == ship.get())
                based.push_back(child);
    }
    return based;
}

std::vector<CUnit*> GetCarriedUnits(const CUnit& unit)
{
    std::vector<CUnit*> carried;
    // Fleets and air units share the carrier base, so one pointer serves both; for other kinds it
    // stays null and the result is empty.
    const CCarrierUnit* carrier = unit.AsNavy();
    if (carrier == nullptr)
        carrier = unit.AsAir();
    if (carrier != nullptr)
        carried.assign(carrier->GetCarriedUnits().begin(), carrier->GetCarriedUnits().end());
    return carried;
}

std::string FormatLoadCapacity(const CUnit& unit)
{
    const int capacity = unit.GetTransportCapability();
    const std::vector<CUnit*> carried = GetCarriedUnits(unit);
    // The short form depends on the list being empty, not on the weight: a load of weight 0 on a
    // capacity of 12 still shows "12 (12)". Loads of 2 and 3 show "7 (12)". Air units based on a
    // fleet's carriers do not count as load here.
    if (carried.empty())
        return std::to_string(capacity);
    int weight = 0;
    for (const CUnit* load : carried)
        weight += load->GetTransportWeight();
    return std::to_string(capacity - weight) + " (" + std::to_string(capacity) + ")";
}
} // namespace unit_rows

// The label icon name is kept as a bare pointer, so it must outlive the row; both derived classes
// pass string literals.
CUnitListWindowEntry::CUnitListWindowEntry(CInGameIdler& shell, CUnit& unit, const char* windowType,
                                           const char* labelIcon)
    : CUnitViewBaseEntry(shell, windowType), m_Unit(&unit), m_LabelIcon(labelIcon)
{
}

CListBox* CUnitListWindowEntry::GetInnerList() const
{
    return m_Window != nullptr ? m_Window->FindListBox(UNIT_LIST_NAME) : nullptr;
}

SGuiPoint CUnitListWindowEntry::GetSize() const
{
    const SGuiPoint window = CUnitViewBaseEntry::GetSize();
    const CIcon* label = FindIcon(m_LabelIcon);
    const int labelHeight = label != nullptr ? label->GetObjectExtent().m_Y : 0;
    SGuiPoint size{window.m_X, static_cast<std::int16_t>(labelHeight)};
    const CListBox* list = GetInnerList();
    // An empty list leaves here with the label's height alone, because front() below needs at
    // least one row.
    if (list == nullptr || list->GetRowCount() == 0)
        return size;
    // The first row's height stands for all rows. With a window of 200, a label of 20 and rows of
    // 30, five rows give 20 + 150 = 170, while eight are capped at 200. The product is an int and
    // is narrowed only after the cap, so a long list does not overflow the 16-bit height.
    const int rows = list->GetOptions().front()->GetSize().m_Y * list->GetRowCount();
    size.m_Y = static_cast<std::int16_t>(labelHeight + std::min(window.m_Y - labelHeight, rows));
    return size;
}

bool CUnitListWindowEntry::ContainsElement(const CGuiObject* element) const
{
    if (const CListBox* list = GetInnerList())
        for (CStandardlistboxItem* item : list->GetOptions())
            if (item->ContainsObject(element))
                return true;
    return ContainsObject(element);
}

bool CUnitListWindowEntry::FindInnerTooltip(const CGuiObject* element, STooltip& tooltip) const
{
    // True means that a row holds the element, even if that row's tooltip is empty; on false the
    // caller's tooltip is untouched.
    if (const CListBox* list = GetInnerList())
        for (CStandardlistboxItem* item : list->GetOptions())
            if (const auto* row = dynamic_cast<const CUnitViewBaseEntry*>(item);
                row != nullptr && row->ContainsElement(element))
            {
                tooltip = row->GetTooltip(element);
                return true;
            }
    return false;
}

CWindowForChildUnitsEntry::CWindowForChildUnitsEntry(CInGameIdler& shell, CUnit& unit)
    : CUnitListWindowEntry(shell, unit, WINDOW_TYPE, "children_label_bg"), m_SelectAllGlue(this)
{
    m_SelectAllGlue.m_OnClick = &CWindowForChildUnitsEntry::OnSelectAll;
    // This fills the list and header only; the strength text and the button's state come with
    // Refresh.
    Fill();
    if (CButton* button = FindButton(SELECT_ALL_BUTTON))
        button->AddObserver(&m_SelectAllGlue);
}

CWindowForChildUnitsEntry::~CWindowForChildUnitsEntry()
{
    // The observer is a member of this row, so the button must drop its pointer before the row
    // goes.
    if (CButton* button = FindButton(SELECT_ALL_BUTTON))
        button->RemoveObserver(&m_SelectAllGlue);
}

void CWindowForChildUnitsEntry::Fill()
{
    CListBox* list = GetInnerList();
    CUnit* unit = GetUnit();
    if (list == nullptr || unit == nullptr)
        return;
    list->DeleteAllRows();
    // Indexed directly by level, hence the extra slot for LEVEL_DIVISION itself.
    int counts[LEVEL_DIVISION + 1] = {};
    const std::vector<CUnit*> children = unit_rows::GetSortedListedChildren(*unit);
    for (CUnit* child : children)
    {
        // The range check guards the array index; a child of another level still gets a row but is
        // not counted in the header.
        if (child->GetLevel() >= LEVEL_ARMYGROUP && child->GetLevel() <= LEVEL_DIVISION)
            ++counts[child->GetLevel()];
        list->AddRow(new CChildUnitEntry(GetShell(), *child), false);
    }
    list->Relayout();
    SetElementText("header", unit_rows::FormatChildCounts(counts[LEVEL_ARMYGROUP], counts[LEVEL_ARMY],
                                                          counts[LEVEL_CORPS], counts[LEVEL_DIVISION]));
    if (m_Window != nullptr && m_Window->IsVisible())
        list->Show();
}

void CWindowForChildUnitsEntry::Refresh()
{
    CUnit* unit = GetUnit();
    CListBox* list = GetInnerList();
    if (unit == nullptr || list == nullptr)
        return;
    const bool land = unit->IsLand();
    // The sum is capped in 64 bits before it is narrowed to the raw 32-bit value: 3,000,000,000
    // becomes 2,147,483,647 and does not wrap to a negative number. Units that are not land units
    // get an empty text.
    SetElementText("str", land ? FormatMenCount(CFixedPoint::FromRaw(static_cast<std::int32_t>(std::min<std::int64_t>(
                                     unit_rows::SumLandStrengthBelow(*unit), INT32_MAX))))
                               : std::string());
    EnableButton(SELECT_ALL_BUTTON, land);
    if (list->GetRowCount() != unit->CountChildren())
        Fill();
    else
        list->RefreshShownRows();
}

STooltip CWindowForChildUnitsEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    FindInnerTooltip(element, tooltip);
    return tooltip;
}

void CWindowForChildUnitsEntry::OnSelectAll()
{
    if (const CUnit* unit = GetUnit())
        unit_rows::SelectAllChildren(GetShell(), *unit);
}

CWindowForLoadedUnitsEntry::CWindowForLoadedUnitsEntry(CInGameIdler& shell, CUnit& unit)
    : CUnitListWindowEntry(shell, unit, WINDOW_TYPE, "bg_loadedunits"), m_AirGlue(this), m_LandGlue(this)
{
    m_AirGlue.m_OnClick = &CWindowForLoadedUnitsEntry::OnSelectAir;
    m_LandGlue.m_OnClick = &CWindowForLoadedUnitsEntry::OnSelectLand;
    Fill();
    if (CButton* button = FindButton(SELECT_AIR_BUTTON))
        button->AddObserver(&m_AirGlue);
    if (CButton* button = FindButton(SELECT_LAND_BUTTON))
        button->AddObserver(&m_LandGlue);
    // Fill does not touch the two select buttons, so their first state is set here.
    Refresh();
}

CWindowForLoadedUnitsEntry::~CWindowForLoadedUnitsEntry()
{
    if (CButton* button = FindButton(SELECT_AIR_BUTTON))
        button->RemoveObserver(&m_AirGlue);
    if (CButton* button = FindButton(SELECT_LAND_BUTTON))
        button->RemoveObserver(&m_LandGlue);
}

void CWindowForLoadedUnitsEntry::Fill()
{
    CListBox* list = GetInnerList();
    CUnit* unit = GetUnit();
    if (list == nullptr || unit == nullptr)
        return;
    list->DeleteAllRows();
    // Tested after the rows are deleted, so a unit that cannot carry ends with an empty list.
    if (!CanCarry(*unit))
        return;
    SetElementText("header", ElementTooltips::Render("LOAD_CAPACITY_LABEL", {{"NUM", unit_rows::FormatLoadCapacity(*unit)}}));
    for (CUnit* carried : unit_rows::GetCarriedUnits(*unit))
        list->AddRow(new CLoadedUnitEntry(GetShell(), *carried), false);
    // Carrier-based air units follow the carried ones; for an air unit this loop adds nothing,
    // since only fleets yield them.
    for (CUnit* air : unit_rows::GetCarrierAirUnits(*unit))
        list->AddRow(new CLoadedUnitEntry(GetShell(), *air), false);
    list->Relayout();
}

void CWindowForLoadedUnitsEntry::Refresh()
{
    CUnit* unit = GetUnit();
    CListBox* list = GetInnerList();
    if (unit == nullptr || list == nullptr)
        return;
    const std::size_t carried = unit_rows::GetCarriedUnits(*unit).size();
    // Only an air unit's rows match the carried count one to one. A fleet with 2 carried units and
    // 3 carrier-based air units has 5 rows, so its rows are refreshed here without this
    // comparison.
    if (unit->IsAir() && static_cast<std::size_t>(list->GetRowCount()) != carried)
        Fill();
    else
        list->RefreshRows();
    if (unit->IsNaval())
    {
        EnableButton(SELECT_LAND_BUTTON, carried > 0);
        EnableButton(SELECT_AIR_BUTTON, !unit_rows::GetCarrierAirUnits(*unit).empty());
    }
    else if (unit->IsAir())
    {
        HideKept(SELECT_AIR_BUTTON);
        EnableButton(SELECT_LAND_BUTTON, carried > 0);
    }
}

STooltip CWindowForLoadedUnitsEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    // An inner row takes precedence, so the button texts are tried only for elements outside the
    // list.
    if (FindInnerTooltip(element, tooltip))
        return tooltip;
    if (IsElement(element, SELECT_AIR_BUTTON))
        tooltip.m_Texts[0] = ElementTooltips::Render("UW_SELECT_AIR");
    else if (IsElement(element, SELECT_LAND_BUTTON))
        tooltip.m_Texts[0] = ElementTooltips::Render("UW_SELECT_LAND");
    return tooltip;
}

void CWindowForLoadedUnitsEntry::OnSelectAir()
{
    // The unit's kind is checked before the selection is touched, so a click for any other kind
    // leaves the selection as it is.
    if (const CUnit* unit = GetUnit(); unit != nullptr && unit->IsNaval())
        ReplaceSelectionBy(GetShell(), unit_rows::GetCarrierAirUnits(*unit));
}

void CWindowForLoadedUnitsEntry::OnSelectLand()
{
    if (const CUnit* unit = GetUnit(); unit != nullptr && CanCarry(*unit))
        ReplaceSelectionBy(GetShell(), unit_rows::GetCarriedUnits(*unit));
}
