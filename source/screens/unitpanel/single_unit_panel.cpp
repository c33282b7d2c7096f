// The single-unit panel: its row list, rebuilt when the unit's place in the
// hierarchy, its battles or its computer control change, and its upgrade
// list.

#include "screens/unitpanel/single_unit_panel.h"

#include "application/in_game_idler.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/unit_battles.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/unitpanel/single_unit_buttons.h"
#include "screens/unitpanel/subunit_entry.h"
#include "screens/unitpanel/subunits_window_entry.h"
#include "screens/unitpanel/unit_status_entry.h"
#include "screens/unitpanel/unit_view.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
bool IsRunning(const CCombat* combat)
{
    return combat != nullptr && !combat->GetAttacker().GetUnits().IsEmpty() &&
           !combat->GetDefender().GetUnits().IsEmpty();
}

bool HasChildrenOffCarriers(const CUnit& unit)
{
    return std::any_of(unit.GetChildren().begin(), unit.GetChildren().end(),
                       [](const CUnit* child) { return !(child->IsAir() && child->IsOnCarrier()); });
}

std::vector<CUnit*> GetAncestorsFromTop(const CUnit& unit)
{
    std::vector<CUnit*> ancestors;
    for (CUnit* parent = unit.GetParent(); parent != nullptr; parent = parent->GetParent())
        ancestors.push_back(parent);
    std::reverse(ancestors.begin(), ancestors.end());
    return ancestors;
}
} // namespace

CSingleUnitPanel::CSingleUnitPanel(CInGameIdler& shell) : m_Shell(shell), m_OrderOfBattleGlue(this)
{
    if (shell.GetGui() == nullptr)
        return;
    m_Window = shell.GetGui()->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    m_HomeX = m_Window->GetLayoutPosition().m_X;
    m_CurrentX = m_HomeX;
    m_OrderOfBattleGlue.m_OnClick = &CSingleUnitPanel::OnOrderOfBattleButton;
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton("oob_button")))
        button->AddObserver(&m_OrderOfBattleGlue);
    m_Window->Hide();
    for (const char* name : {UPGRADE_WINDOW, STANCE_WINDOW})
        if (CWindow* popup = m_Window->FindWindow(name))
            popup->Hide();
}

CSingleUnitPanel::~CSingleUnitPanel()
{
    if (m_Window == nullptr)
        return;
    if (CListBox* list = GetUpgradeList())
        list->DeleteAllRows();
    // The brigade rows close the upgrade list as they go.
    if (CListBox* list = GetList())
        list->DeleteAllRows();
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton("oob_button")))
        button->RemoveObserver(&m_OrderOfBattleGlue);
    m_Window->Hide();
    m_Window->Destroy();
}

void CSingleUnitPanel::SetUnit(CUnit* unit)
{
    m_Unit = CRef<CUnit>(unit);
}

CUnit* CSingleUnitPanel::GetUnit() const
{
    return m_Unit.Get();
}

CListBox* CSingleUnitPanel::GetList() const
{
    return m_Window != nullptr ? m_Window->FindListBox("list") : nullptr;
}

CWindow* CSingleUnitPanel::GetUpgradeWindow() const
{
    return m_Window != nullptr ? m_Window->FindWindow(UPGRADE_WINDOW) : nullptr;
}

CListBox* CSingleUnitPanel::GetUpgradeList() const
{
    CWindow* popup = GetUpgradeWindow();
    return popup != nullptr ? popup->FindListBox("list") : nullptr;
}

bool CSingleUnitPanel::IsShown() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void CSingleUnitPanel::ShowForUnit()
{
    if (m_Window == nullptr)
        return;
    Rebuild();
    m_Window->Show();
    for (const char* name : {UPGRADE_WINDOW, STANCE_WINDOW})
        if (CWindow* popup = m_Window->FindWindow(name))
            popup->Hide();
    Update();
}

void CSingleUnitPanel::Hide()
{
    if (m_Window == nullptr)
        return;
    m_Window->Hide();
    DropUpgradeList();
    if (CListBox* list = GetList())
        list->DeleteAllRows();
}

// The upgrade list's rows refer to a brigade row: they go before the rows do.
// Closing the list keeps them, since a row's own choice closes it.
void CSingleUnitPanel::DropUpgradeList()
{
    CloseUpgradeSelection();
    if (CListBox* upgrades = GetUpgradeList())
        upgrades->DeleteAllRows();
}

std::vector<CSingleUnitPanel::ERow> CSingleUnitPanel::PlanRows(const CUnit& unit)
{
    std::vector<ERow> rows(static_cast<std::size_t>(CountAncestors(unit)), ROW_PARENT);
    rows.insert(rows.end(), {ROW_UNIT_VIEW, ROW_STATUS, ROW_CURRENT_ORDERS});
    if (unit.IsHeadquarters())
        rows.push_back(ROW_OBJECTIVES);
    if (unit.IsHeadquarters() && HasAIControl(unit))
        rows.insert(rows.end(), {ROW_LAND_STANCE, ROW_AIR_STANCE, ROW_NAVAL_STANCE, ROW_POWER_RATIO,
                                 ROW_DESIRED_ASSETS});
    rows.insert(rows.end(), {ROW_BUTTONS, ROW_SUBUNITS});
    if (HasChildrenOffCarriers(unit))
        rows.push_back(ROW_CHILD_UNITS);
    if (unit.IsNaval() || unit.IsAir())
        rows.push_back(ROW_LOADED_UNITS);
    rows.insert(rows.end(), static_cast<std::size_t>(CountRunningCombats(unit)), ROW_COMBAT);
    return rows;
}

int CSingleUnitPanel::CountAncestors(const CUnit& unit)
{
    int count = 0;
    for (const CUnit* parent = unit.GetParent(); parent != nullptr; parent = parent->GetParent())
        ++count;
    return count;
}

int CSingleUnitPanel::CountRunningCombats(const CUnit& unit)
{
    const CUnitBattles& battles = CUnitBattles::GetInstance();
    const std::vector<CCombat*>& list = battles.GetBattles(unit);
    int count = static_cast<int>(std::count_if(list.begin(), list.end(), IsRunning));
    if (IsRunning(battles.GetBombing(unit)))
        ++count;
    return count;
}

bool CSingleUnitPanel::HasAIControl(const CUnit& unit)
{
    for (const CUnit* at = &unit; at != nullptr; at = at->GetParent())
        if (at->GetAIAgent() != nullptr)
            return true;
    return false;
}

void CSingleUnitPanel::Rebuild()
{
    CUnit* unit = m_Unit.Get();
    CListBox* list = GetList();
    if (unit == nullptr || list == nullptr)
        return;
    DropUpgradeList();
    list->DeleteAllRows();
    if (CWindow* stances = m_Window->FindWindow(STANCE_WINDOW))
        stances->Hide();
    int parent = 0;
    for (const ERow row : PlanRows(*unit))
        AddRow(row, *unit, parent);
    m_AncestorCount = CountAncestors(*unit);
    m_CombatCount = CountRunningCombats(*unit);
    m_AIControl = HasAIControl(*unit);
    LayOutList();
    if (CWindow* upgrades = GetUpgradeWindow())
        upgrades->Hide();
}

// The one place where the rows are made. The rows of the headquarters'
// panel (the parent, orders, objectives, stance, power ratio, needs, child,
// carried and battle rows) are still to come: their steps add nothing yet.
void CSingleUnitPanel::AddRow(ERow row, CUnit& unit, int& parent)
{
    CListBox* list = GetList();
    switch (row)
    {
    case ROW_PARENT:
        AddParentRow(*GetAncestorsFromTop(unit)[static_cast<std::size_t>(parent++)]);
        return;
    case ROW_UNIT_VIEW: list->AddRow(new CUnitView(unit, m_Shell, true, nullptr), false); return;
    case ROW_STATUS: list->AddRow(new CUnitStatusEntry(m_Shell, unit), false); return;
    case ROW_BUTTONS: list->AddRow(new CSingleUnitButtons(m_Shell, unit), false); return;
    case ROW_SUBUNITS: list->AddRow(new CWindowForSubUnitsEntry(m_Shell, unit, *this), false); return;
    // Waiting for the headquarters' rows, in this order: current orders,
    // objectives (shell, unit, this panel), the land, air and naval stances
    // (shell, unit, the stance window), power ratio, desired assets, child
    // units, carried units, and one battle row (shell, unit, battle) per
    // running battle.
    case ROW_CURRENT_ORDERS:
    case ROW_OBJECTIVES:
    case ROW_LAND_STANCE:
    case ROW_AIR_STANCE:
    case ROW_NAVAL_STANCE:
    case ROW_POWER_RATIO:
    case ROW_DESIRED_ASSETS:
    case ROW_CHILD_UNITS:
    case ROW_LOADED_UNITS:
    case ROW_COMBAT: return;
    }
}

// The parent row (shell, ancestor) comes with the headquarters' rows.
void CSingleUnitPanel::AddParentRow(CUnit&)
{
}

void CSingleUnitPanel::LayOutList()
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    list->Relayout();
    int height = 2;
    for (const CStandardlistboxItem* row : list->GetOptions())
        height += row->GetSize().m_Y;
    list->SetListSize({list->GetSize().m_X, static_cast<std::int16_t>(std::min(height, 32767))});
    list->Relayout();
}

void CSingleUnitPanel::Update()
{
    CUnit* unit = m_Unit.Get();
    CListBox* list = GetList();
    if (unit == nullptr || list == nullptr || !IsShown())
        return;
    list->RefreshRows();
    const CListBox::TRows& rows = list->GetOptions();
    if (std::any_of(rows.begin(), rows.end(), [](const CStandardlistboxItem* row) {
            const auto* entry = dynamic_cast<const CUnitViewBaseEntry*>(row);
            return entry != nullptr && entry->NeedsLayout();
        }))
        list->Relayout();
    if (m_RebuildRequest || CountAncestors(*unit) != m_AncestorCount || CountRunningCombats(*unit) != m_CombatCount ||
        HasAIControl(*unit) != m_AIControl)
        Rebuild();
    m_RebuildRequest = false;
}

void CSingleUnitPanel::SetHorizontalPosition(int x)
{
    if (m_Window == nullptr)
        return;
    const SGuiPoint at = m_Window->GetLayoutPosition();
    m_Window->SetPosition({static_cast<std::int16_t>(x), at.m_Y});
    m_CurrentX = x;
    PlaceUpgradeList();
}

void CSingleUnitPanel::OpenUpgradeSelection(CSubUnitEntry& row)
{
    if (m_UpgradeRow != nullptr && m_UpgradeRow != &row)
        m_UpgradeRow->CloseUpgradeSelection();
    m_UpgradeRow = &row;
    const CSubUnit* subUnit = row.GetSubUnit();
    CListBox* list = GetUpgradeList();
    if (subUnit == nullptr || list == nullptr)
        return;
    list->DeleteAllRows();
    for (int target : CSubUnitEntry::GetOpenTargets(subUnit->GetType(), m_Shell.GetPlayerTag().GetCountry()))
        list->AddRow(new CSelectUpgradeEntry(m_Shell, target, row), false);
    list->AddRow(new CSelectUpgradeEntry(m_Shell, CSelectUpgradeEntry::CANCEL, row), false);
    list->Relayout();
    GetUpgradeWindow()->Show();
    MeasureUpgradeAnchor();
    PlaceUpgradeList();
}

void CSingleUnitPanel::CloseUpgradeSelection()
{
    m_UpgradeRow = nullptr;
    if (CWindow* popup = GetUpgradeWindow())
        popup->Hide();
}

// The button's place in the panel is taken as the list opens: the rows'
// screen places follow a move of the panel only at their next layout.
void CSingleUnitPanel::MeasureUpgradeAnchor()
{
    m_UpgradeAnchor = {};
    if (m_UpgradeRow == nullptr || m_UpgradeRow->GetWindow() == nullptr)
        return;
    const CGuiObject* button = m_UpgradeRow->GetWindow()->FindButton("upgrade_button");
    if (button == nullptr)
        return;
    const SGuiPoint row = m_UpgradeRow->GetWindow()->GetScreenPosition();
    const SGuiPoint panel = m_Window->GetScreenPosition();
    const SGuiPoint at = button->GetLayoutPosition();
    m_UpgradeAnchor = {static_cast<std::int16_t>(row.m_X - panel.m_X + at.m_X),
                       static_cast<std::int16_t>(row.m_Y - panel.m_Y + at.m_Y)};
}

void CSingleUnitPanel::PlaceUpgradeList()
{
    CWindow* popup = GetUpgradeWindow();
    CListBox* list = GetUpgradeList();
    if (m_UpgradeRow == nullptr || popup == nullptr || list == nullptr || !popup->IsVisible())
        return;
    list->SetPosition({static_cast<std::int16_t>(m_CurrentX + m_UpgradeAnchor.m_X), m_UpgradeAnchor.m_Y});
}

STooltip CSingleUnitPanel::GetTooltip(const CGuiObject* element) const
{
    if (CListBox* list = GetList())
        for (const CStandardlistboxItem* row : list->GetOptions())
            if (const auto* entry = dynamic_cast<const CUnitViewBaseEntry*>(row);
                entry != nullptr && entry->ContainsElement(element))
                return entry->GetTooltip(element);
    return {};
}

bool CSingleUnitPanel::OwnsElement(const CGuiObject* element) const
{
    if (CListBox* list = GetList())
        for (const CStandardlistboxItem* row : list->GetOptions())
            if (const auto* entry = dynamic_cast<const CUnitViewBaseEntry*>(row);
                entry != nullptr && entry->ContainsElement(element))
                return true;
    return false;
}

void CSingleUnitPanel::OnOrderOfBattleButton()
{
    m_Shell.ToggleOrderOfBattleBrowser();
}
