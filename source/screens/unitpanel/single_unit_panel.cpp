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
#include "screens/unitpanel/child_unit_entry.h"
#include "screens/unitpanel/child_units_window_entry.h"
#include "screens/unitpanel/current_orders_entry.h"
#include "screens/unitpanel/objectives_entry.h"
#include "screens/unitpanel/single_unit_buttons.h"
#include "screens/unitpanel/subunit_entry.h"
#include "screens/unitpanel/subunits_window_entry.h"
#include "screens/unitpanel/unit_stance_entry.h"
#include "screens/unitpanel/unit_status_entry.h"
#include "screens/unitpanel/unit_view.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
// Builds and keeps the rows that describe one selected unit. SetUnit stores the unit, ShowForUnit
// rebuilds the list through PlanRows and AddRow, and Update, while the panel is shown, refreshes
// the rows, fits the list to their height and compares the stored ancestor count, battle count and
// computer control with the live ones to decide on a rebuild. Rows ask for a rebuild through a
// flag, so they are not deleted in the middle of their own handler. The upgrade list belongs to
// one brigade row, held in m_UpgradeRow, and has to be dropped before the brigade rows are
// deleted.
bool IsRunning(const CCombat* combat)
{
    return combat != nullptr && !combat->GetAttacker().GetUnits().IsEmpty() &&
           !combat->GetDefender().GetUnits().IsEmpty();
}

// Planes on a carrier do not count here: a unit whose children are all such planes, or that has no
// children, gives false, and PlanRows leaves out its child-units row.
bool HasChildrenOffCarriers(const CUnit& unit)
{
    return std::any_of(unit.GetChildren().begin(), unit.GetChildren().end(),
                       [](const CUnit* child) { return !(child->IsAir() && child->IsOnCarrier()); });
}

// Climbs from the parent, so the unit itself is not in the result, then reverses the order. A unit
// in a corps that is in an army gives army, corps. The size equals CountAncestors, which AddRow
// relies on for its index.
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
    // Without a GUI or a window the panel stays empty: the list and popup lookups return null, and
    // showing, hiding and updating return at once.
    if (shell.GetGui() == nullptr)
        return;
    m_Window = shell.GetGui()->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    // Taken before SetHorizontalPosition can move the window, so the home place stays the layout's
    // own x; later moves change m_CurrentX alone.
    m_HomeX = m_Window->GetLayoutPosition().m_X;
    m_CurrentX = m_HomeX;
    m_OrderOfBattleGlue.m_OnClick = &CSingleUnitPanel::OnOrderOfBattleButton;
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton("oob_button")))
        button->AddObserver(&m_OrderOfBattleGlue);
    // The rows differ in height (the unit's own window, the status, the
    // brigades' list): each keeps its own, and the list grows to hold them.
    if (CListBox* list = GetList())
        list->SetPixelScrolling();
    m_Window->Hide();
    for (const char* name : {UPGRADE_WINDOW, STANCE_WINDOW})
        if (CWindow* popup = m_Window->FindWindow(name))
            popup->Hide();
}

CSingleUnitPanel::~CSingleUnitPanel()
{
    if (m_Window == nullptr)
        return;
    // The upgrade rows point to the brigade row that opened them, so they go first. The window is
    // destroyed last, because a brigade row's destructor may call CloseUpgradeSelection, which
    // looks the popup up in it.
    if (CListBox* list = GetUpgradeList())
        list->DeleteAllRows();
    // The brigade rows close the upgrade list as they go.
    if (CListBox* list = GetList())
        list->DeleteAllRows();
    // The glue is a member of this panel, so the button has to let go of it before the panel is
    // gone.
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton("oob_button")))
        button->RemoveObserver(&m_OrderOfBattleGlue);
    m_Window->Hide();
    m_Window->Destroy();
}

// Stores the reference and nothing else: the rows go on describing the previous unit until the
// next Rebuild, which ShowForUnit brings about.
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

// Update comes last because it returns at once while the window is hidden.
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

// The rows are deleted but the unit is kept, so ShowForUnit can build them again without another
// SetUnit.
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

// The order of the pushes is the order on screen. A land headquarters with two ancestors, no
// computer control, one child and one running battle gets two parent rows, its view, status,
// orders, objectives, buttons, brigades, children and one battle row. AddRow depends on the number
// of parent and battle rows planned here.
std::vector<CSingleUnitPanel::ERow> CSingleUnitPanel::PlanRows(const CUnit& unit)
{
    std::vector<ERow> rows(static_cast<std::size_t>(CountAncestors(unit)), ROW_PARENT);
    rows.insert(rows.end(), {ROW_UNIT_VIEW, ROW_STATUS, ROW_CURRENT_ORDERS});
    if (unit.IsHeadquarters())
        rows.push_back(ROW_OBJECTIVES);
    // These rows need both a headquarters and an AI agent on the unit or one of its ancestors;
    // gaining or losing that control makes Update rebuild the list.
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
    return static_cast<int>(FindRunningCombats(unit).size());
}

// The bombing goes after the battles, so the n-th battle row stands for the n-th entry of this
// result. IsRunning also turns away a null bombing.
std::vector<CCombat*> CSingleUnitPanel::FindRunningCombats(const CUnit& unit)
{
    const CUnitBattles& battles = CUnitBattles::GetInstance();
    std::vector<CCombat*> running;
    for (CCombat* battle : battles.GetBattles(unit))
        if (IsRunning(battle))
            running.push_back(battle);
    if (CCombat* bombing = battles.GetBombing(unit); IsRunning(bombing))
        running.push_back(bombing);
    return running;
}

CWindow* CSingleUnitPanel::GetStanceChangeWindow() const
{
    return m_Window != nullptr ? m_Window->FindWindow(STANCE_WINDOW) : nullptr;
}

// Starts at the unit itself and climbs, so an agent on an upper headquarters counts for the units
// below it.
bool CSingleUnitPanel::HasAIControl(const CUnit& unit)
{
    for (const CUnit* at = &unit; at != nullptr; at = at->GetParent())
        if (at->GetAIAgent() != nullptr)
            return true;
    return false;
}

// Without a unit or a list the old rows are left as they are. Otherwise the upgrade entries are
// dropped before the rows they point to.
void CSingleUnitPanel::Rebuild()
{
    CUnit* unit = m_Unit.Get();
    CListBox* list = GetList();
    if (unit == nullptr || list == nullptr)
        return;
    DropUpgradeList();
    list->DeleteAllRows();
    // The stance rows share this one window, so it must not stay open for a row that has just been
    // deleted.
    if (CWindow* stances = m_Window->FindWindow(STANCE_WINDOW))
        stances->Hide();
    SRowCursor cursor;
    for (const ERow row : PlanRows(*unit))
        AddRow(row, *unit, cursor);
    // The state the new rows were built from; Update compares it with the live unit and rebuilds
    // on a difference.
    m_AncestorCount = CountAncestors(*unit);
    m_CombatCount = CountRunningCombats(*unit);
    m_AIControl = HasAIControl(*unit);
    LayOutList();
    if (CWindow* upgrades = GetUpgradeWindow())
        upgrades->Hide();
}

// The one place where the rows are made.
void CSingleUnitPanel::AddRow(ERow row, CUnit& unit, SRowCursor& cursor)
{
    CListBox* list = GetList();
    CStandardlistboxItem* made = nullptr;
    switch (row)
    {
    case ROW_PARENT:
        // The index needs no bounds check as long as PlanRows adds exactly one parent row per
        // ancestor and each Rebuild starts with a fresh cursor.
        made = new CParentUnitEntry(m_Shell, *GetAncestorsFromTop(unit)[static_cast<std::size_t>(cursor.m_Parent++)]);
        break;
    case ROW_UNIT_VIEW: made = new CUnitView(unit, m_Shell, true, nullptr); break;
    case ROW_STATUS: made = new CUnitStatusEntry(m_Shell, unit); break;
    case ROW_BUTTONS: made = new CSingleUnitButtons(m_Shell, unit); break;
    case ROW_SUBUNITS: made = new CWindowForSubUnitsEntry(m_Shell, unit, *this); break;
    case ROW_CURRENT_ORDERS: made = new CCurrentOrdersEntry(m_Shell, unit); break;
    case ROW_OBJECTIVES: made = new CObjectivesEntry(m_Shell, unit, *this); break;
    case ROW_LAND_STANCE: made = new CUnitStanceEntry(m_Shell, unit, GetStanceChangeWindow()); break;
    case ROW_AIR_STANCE: made = new CUnitAirStanceEntry(m_Shell, unit, GetStanceChangeWindow()); break;
    case ROW_NAVAL_STANCE: made = new CUnitNavalStanceEntry(m_Shell, unit, GetStanceChangeWindow()); break;
    case ROW_POWER_RATIO: made = new CPowerRatioEntry(m_Shell, unit); break;
    case ROW_DESIRED_ASSETS: made = new CDesiredAssetsEntry(m_Shell, unit); break;
    case ROW_CHILD_UNITS: made = new CWindowForChildUnitsEntry(m_Shell, unit); break;
    case ROW_LOADED_UNITS: made = new CWindowForLoadedUnitsEntry(m_Shell, unit); break;
    case ROW_COMBAT:
    {
        // The battles are looked up again for each row. If fewer are running than were planned,
        // the index is past the end and the row is left out instead of reading beyond the vector.
        const std::vector<CCombat*> running = FindRunningCombats(unit);
        const auto index = static_cast<std::size_t>(cursor.m_Combat++);
        if (index < running.size())
            made = new CCombatEntry(m_Shell, unit, *running[index]);
        break;
    }
    }
    // From here the list holds the row, and DeleteAllRows is what removes it.
    if (made != nullptr)
        list->AddRow(made, false);
}

void CSingleUnitPanel::LayOutList()
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    list->Relayout();
    // A row may take its full height only at the layout of the list's new
    // size: the list follows the rows until they stand still.
    for (int pass = 0; pass < 3; ++pass)
    {
        int height = 2;
        for (const CStandardlistboxItem* row : list->GetOptions())
            height += row->GetSize().m_Y;
        // The list's size is a 16-bit number, so a taller sum is capped at its maximum before the
        // cast below.
        height = std::min(height, 32767);
        // The first pass sets the size in any case. Rows of 100 and 200 give 302; if that layout
        // makes the second row 250, the next pass sets 352, and the third finds the height
        // unchanged and stops. Three passes are the limit, so rows that keep changing cannot hold
        // the loop.
        if (pass > 0 && height == list->GetSize().m_Y)
            break;
        list->SetListSize({list->GetSize().m_X, static_cast<std::int16_t>(height)});
        list->Relayout();
    }
}

// Does nothing while the panel is hidden, so a rebuild request raised then stays pending until the
// panel is shown.
void CSingleUnitPanel::Update()
{
    CUnit* unit = m_Unit.Get();
    CListBox* list = GetList();
    if (unit == nullptr || list == nullptr || !IsShown())
        return;
    list->RefreshRows();
    const CListBox::TRows& rows = list->GetOptions();
    int height = 2;
    for (const CStandardlistboxItem* row : rows)
        height += row->GetSize().m_Y;
    // A refreshed row may have grown (an inner list filled): the list
    // follows it.
    if (height != list->GetSize().m_Y || std::any_of(rows.begin(), rows.end(), [](const CStandardlistboxItem* row) {
            const auto* entry = dynamic_cast<const CUnitViewBaseEntry*>(row);
            return entry != nullptr && entry->NeedsLayout();
        }))
        LayOutList();
    // This test stands after the refresh and the layout because Rebuild deletes the rows that
    // those steps walk through.
    if (m_RebuildRequest || CountAncestors(*unit) != m_AncestorCount || CountRunningCombats(*unit) != m_CombatCount ||
        HasAIControl(*unit) != m_AIControl)
        Rebuild();
    // Cleared after the rebuild: a request made while the rows were refreshed is served in this
    // same call, and one raised during the rebuild does not cause another.
    m_RebuildRequest = false;
}

void CSingleUnitPanel::SetHorizontalPosition(int x)
{
    if (m_Window == nullptr)
        return;
    const SGuiPoint at = m_Window->GetLayoutPosition();
    m_Window->SetPosition({static_cast<std::int16_t>(x), at.m_Y});
    // PlaceUpgradeList reads m_CurrentX, so it has to be set before the call for an open upgrade
    // list to move along with the panel.
    m_CurrentX = x;
    PlaceUpgradeList();
}

void CSingleUnitPanel::OpenUpgradeSelection(CSubUnitEntry& row)
{
    // The former row puts its button frame back and, still being the owner, makes the panel clear
    // m_UpgradeRow. The new row must therefore be stored after this call, not before.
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
    // The cancel entry is added even when no target is open, so the list can be closed without a
    // choice.
    list->AddRow(new CSelectUpgradeEntry(m_Shell, CSelectUpgradeEntry::CANCEL, row), false);
    list->Relayout();
    // The popup is shown and the anchor measured before the list is placed, since PlaceUpgradeList
    // ignores a hidden popup and uses the anchor.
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
    // Reset first, so a row without a window or button leaves a zero anchor and not that of the
    // row before.
    m_UpgradeAnchor = {};
    if (m_UpgradeRow == nullptr || m_UpgradeRow->GetWindow() == nullptr)
        return;
    const CGuiObject* button = m_UpgradeRow->GetWindow()->FindButton("upgrade_button");
    if (button == nullptr)
        return;
    const SGuiPoint row = m_UpgradeRow->GetWindow()->GetScreenPosition();
    const SGuiPoint panel = m_Window->GetScreenPosition();
    const SGuiPoint at = button->GetLayoutPosition();
    // Row minus panel in screen places, plus the button's place in its row. With the panel at
    // (100, 50), the row at (110, 250) and the button at (20, 5) the anchor is (30, 205).
    m_UpgradeAnchor = {static_cast<std::int16_t>(row.m_X - panel.m_X + at.m_X),
                       static_cast<std::int16_t>(row.m_Y - panel.m_Y + at.m_Y)};
}

void CSingleUnitPanel::PlaceUpgradeList()
{
    CWindow* popup = GetUpgradeWindow();
    CListBox* list = GetUpgradeList();
    if (m_UpgradeRow == nullptr || popup == nullptr || list == nullptr || !popup->IsVisible())
        return;
    // The x is put together anew from the panel's current place: an anchor of 30 gives 130 while
    // the panel is at 100, and 330 once it has moved to 300.
    list->SetPosition({static_cast<std::int16_t>(m_CurrentX + m_UpgradeAnchor.m_X), m_UpgradeAnchor.m_Y});
}

// The first row that contains the element answers for it; rows that are not unit view entries are
// passed over, and an element in none of them gets an empty tooltip.
STooltip CSingleUnitPanel::GetTooltip(const CGuiObject* element) const
{
    if (CListBox* list = GetList())
        for (const CStandardlistboxItem* row : list->GetOptions())
            if (const auto* entry = dynamic_cast<const CUnitViewBaseEntry*>(row);
                entry != nullptr && entry->ContainsElement(element))
                return entry->GetTooltip(element);
    return {};
}

// Searches the rows of the main list alone, so elements of the panel's frame or of the upgrade
// list's entries give false.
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
