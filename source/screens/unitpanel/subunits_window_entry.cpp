// The brigade list row of the unit panel.

#include "screens/unitpanel/subunits_window_entry.h"

#include "application/element_tooltips.h"
#include "country/country.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "maths/fixed_point.h"
#include "rules/defines.h"
#include "screens/unitpanel/subunit_entry.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <numeric>

namespace
{
// Keeps the brigade rows of one unit in step with that unit. The constructor fills a header and an
// inner list; each later Refresh compares the inner rows with the unit and either refreshes them
// in place or deletes them and fills again, raising m_NeedsLayout for the panel. The unit is held
// by reference object and resolved on each call, so filling, refreshing and tooltips stop early
// once it is gone. Measuring the row also sets the inner list's visible height.
constexpr const char* INNER_LIST = "list";
constexpr const char* LABEL_ICON = "bg_label_brigade";

// The header text and the tooltip both take the penalty from here, so they cannot disagree. Raw
// values are passed because the formula works in thousandths throughout.
std::int32_t GetUnitStackingPenalty(const CUnit& unit)
{
    return brigade_list::GetStackingPenalty(unit.GetStatistics().GetStatistic(STAT_HULL).GetRaw(),
                                            MilitaryDefine(EMilitaryDefine::NAVAL_STACK_POS_HULL_LIMIT).GetRaw(),
                                            MilitaryDefine(EMilitaryDefine::NAVAL_STACK_POS_PENALTY_HULL_MULT).GetRaw(),
                                            MilitaryDefine(EMilitaryDefine::NAVAL_STACK_POS_PENALTY_MAX).GetRaw());
}

// The percentage of a value in thousandths, still in thousandths.
std::int32_t ToPercent(std::int32_t value)
{
    // A penalty of 50 (0.050) becomes 5000, that is 5.000 percent. The factor is applied in 64
    // bits because values above 21474 would overflow 32 bits before the division.
    return static_cast<std::int32_t>(std::int64_t{value} * 100000 / 1000);
}

std::vector<CSubUnit*> SortedSubUnits(const CUnit& unit)
{
    std::vector<int> priorities;
    // Priorities are gathered in the unit's own order, so each index that comes back from
    // OrderByPriority is also a position in GetSubUnits. The resulting pointers are borrowed; the
    // unit still owns the sub-units.
    for (const auto& subUnit : unit.GetSubUnits())
        priorities.push_back(subUnit->GetType().GetPriority());
    std::vector<CSubUnit*> sorted;
    for (int index : brigade_list::OrderByPriority(priorities))
        sorted.push_back(unit.GetSubUnits()[static_cast<std::size_t>(index)].get());
    return sorted;
}

// The air units based on the fleet's carriers and the armies it carries.
int CountCarried(const CUnit& fleet)
{
    const CNavy* navy = fleet.AsNavy();
    int count = navy != nullptr ? static_cast<int>(navy->GetCarriedUnits().size()) : 0;
    const CCountry* owner = fleet.GetOwner().GetCountry();
    // Air units are found through the owner's unit list, so without an owner only the carried
    // units are counted.
    if (owner == nullptr)
        return count;
    for (const auto& subUnit : fleet.GetSubUnits())
    {
        // Ships without carrier size are passed over before the inner loop, which walks all units
        // of the owner for each carrier.
        if (subUnit->GetType().GetStatistic(STAT_CARRIER_SIZE).GetRaw() <= 0)
            continue;
        for (const auto& unit : owner->GetUnits().GetUnits())
            if (const CAir* air = unit->AsAir(); air != nullptr && air->GetCarrierShip() == subUnit.get())
                ++count;
    }
    return count;
}
} // namespace

namespace brigade_list
{
std::vector<int> OrderByPriority(const std::vector<int>& priorities)
{
    std::vector<int> order(priorities.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort must be stable for equal priorities to keep their order: {1, 3, 3} gives the
    // positions {1, 2, 0}. Positions are sorted instead of values, so the caller can apply them to
    // its own list.
    std::stable_sort(order.begin(), order.end(), [&priorities](int a, int b) {
        return priorities[static_cast<std::size_t>(a)] > priorities[static_cast<std::size_t>(b)];
    });
    return order;
}

std::int32_t GetStackingPenalty(std::int64_t hull, std::int32_t limit, std::int32_t multiplier, std::int32_t maximum)
{
    // A fleet under the limit counts as 0 above it, never as a negative amount. With hull 12000,
    // limit 10000 and multiplier 50, 2000 * 50 / 1000 gives 100, a penalty of 0.100 unless the
    // maximum is lower.
    const std::int64_t above = std::max<std::int64_t>(0, hull - limit);
    // The cap is applied before narrowing, so a very large product ends at the maximum instead of
    // wrapping.
    return static_cast<std::int32_t>(std::min<std::int64_t>(above * multiplier / 1000, maximum));
}

std::string FormatPositioning(std::int32_t penalty)
{
    // A penalty of 100 is shown as 10%. Values from 1 to 9 are less than one percent but already
    // take the red form.
    if (penalty < 1)
        return "\xA7G" "0%\xA7W";
    return "\xA7r" + ThousandthsToString(ToPercent(penalty), 0) + "%\xA7W";
}

std::vector<CMilitaryConstruction*> FindAssignedConstructions(const CUnit& unit)
{
    std::vector<CMilitaryConstruction*> found;
    if (!unit.HasUpgradeConstructions())
        return found;
    const CCountry* owner = unit.GetOwner().GetCountry();
    if (owner == nullptr)
        return found;
    // Constructions that are not military give null here and are skipped; the rest are matched by
    // id against those the unit holds.
    for (const auto& construction : owner->GetConstructions())
        if (CMilitaryConstruction* military = construction->GetMilitary();
            military != nullptr && unit.HasUpgradeConstruction(military->GetId()))
            found.push_back(military);
    return found;
}
} // namespace brigade_list

CWindowForSubUnitsEntry::CWindowForSubUnitsEntry(CInGameIdler& shell, CUnit& unit, CUnitPanelHost& panel)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_Unit(&unit), m_Panel(panel)
{
    Fill();
}

CWindowForSubUnitsEntry::~CWindowForSubUnitsEntry()
{
    // The brigade rows close a selection of theirs before the list goes.
    if (CListBox* list = GetInnerList())
        list->DeleteAllRows();
}

CListBox* CWindowForSubUnitsEntry::GetInnerList() const
{
    return m_Window != nullptr ? m_Window->FindListBox(INNER_LIST) : nullptr;
}

void CWindowForSubUnitsEntry::Fill()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    FillHeader(*unit);
    FillList(*unit);
}

void CWindowForSubUnitsEntry::FillHeader(const CUnit& unit)
{
    if (unit.IsNaval())
    {
        int capital = 0;
        int escorts = 0;
        int other = 0;
        for (const auto& subUnit : unit.GetSubUnits())
        {
            const CSubUnitDefinition& type = subUnit->GetType();
            // The order of the tests decides the group: a capital type counts as capital whatever
            // else it is, and whatever matches none of the tests is an escort.
            if (type.IsCapital())
                ++capital;
            else if (type.IsTransport() || type.IsSub())
                ++other;
            else
                ++escorts;
        }
        SetElementText("header", ElementTooltips::Render("NAVAL_COUNT", {{"CAPITAL", std::to_string(capital)},
                                                                         {"ESCORTS", std::to_string(escorts)},
                                                                         {"OTHER", std::to_string(other)}}));
        SetElementText("positioning", brigade_list::FormatPositioning(GetUnitStackingPenalty(unit)));
        return;
    }
    // Only fleets have a stacking penalty, so the text is emptied for air and land units.
    SetElementText("positioning", std::string());
    if (unit.IsAir())
    {
        int bombers = 0;
        for (const auto& subUnit : unit.GetSubUnits())
            bombers += subUnit->GetType().IsBomber() ? 1 : 0;
        // Fighters are the remainder, so each sub-unit that is not a bomber is counted as one.
        SetElementText("header", ElementTooltips::Render("AIR_COUNT", {{"FIGHTER", std::to_string(unit.GetSubUnitCount() - bombers)},
                                                                       {"BOMBER", std::to_string(bombers)}}));
        return;
    }
    SetElementText("header", ElementTooltips::Render("LAND_COUNT", {{"NUM", std::to_string(unit.GetSubUnitCount())}}));
}

void CWindowForSubUnitsEntry::FillList(CUnit& unit)
{
    CListBox* list = GetInnerList();
    if (list == nullptr)
        return;
    // Old rows go first, since this also runs on a filled list. The new rows are then added with
    // constructions ahead of sub-units, and one Relayout at the end covers them all.
    list->DeleteAllRows();
    for (CMilitaryConstruction* construction : brigade_list::FindAssignedConstructions(unit))
        list->AddRow(new CSubUnitEntry(GetShell(), *construction, m_Panel), false);
    for (CSubUnit* subUnit : SortedSubUnits(unit))
        list->AddRow(new CSubUnitEntry(GetShell(), *subUnit, m_Panel), false);
    list->Relayout();
}

// Compares the number of rows and what each row shows, but not their order. A construction
// replaced by a finished sub-unit leaves the total unchanged, which is why the rows are checked
// one by one after the count. Without an inner list there is nothing to rebuild, so it counts as
// current.
bool CWindowForSubUnitsEntry::IsListCurrent(const CUnit& unit) const
{
    const CListBox* list = GetInnerList();
    if (list == nullptr)
        return true;
    const std::vector<CMilitaryConstruction*> constructions = brigade_list::FindAssignedConstructions(unit);
    if (list->GetRowCount() != unit.GetSubUnitCount() + static_cast<int>(constructions.size()))
        return false;
    for (CStandardlistboxItem* item : list->GetOptions())
    {
        const auto* row = dynamic_cast<const CSubUnitEntry*>(item);
        if (row == nullptr)
            return false;
        if (row->IsConstructionRow())
        {
            const CMilitaryConstruction* construction = row->GetConstruction();
            if (construction == nullptr || !unit.HasUpgradeConstruction(construction->GetId()))
                return false;
            continue;
        }
        const CSubUnit* subUnit = row->GetSubUnit();
        // A sub-unit that still exists but has moved to another unit also makes the list outdated.
        if (subUnit == nullptr || subUnit->GetUnit() != &unit)
            return false;
    }
    return true;
}

void CWindowForSubUnitsEntry::Refresh()
{
    CUnit* unit = m_Unit.Get();
    CListBox* list = GetInnerList();
    if (unit == nullptr || list == nullptr)
        return;
    if (IsListCurrent(*unit))
    {
        list->RefreshRows();
        // The request for a layout stands until the next Refresh that finds the rows current.
        m_NeedsLayout = false;
        return;
    }
    // The list is hidden while its rows are replaced. Fill rewrites the header too, because its
    // counts come from the same sub-units.
    list->Hide();
    Fill();
    list->Show();
    m_NeedsLayout = true;
}

SGuiPoint CWindowForSubUnitsEntry::GetSize() const
{
    const SGuiPoint window = CUnitViewBaseEntry::GetSize();
    const CIcon* label = FindIcon(LABEL_ICON);
    const int labelHeight = label != nullptr ? label->GetObjectExtent().m_Y : 0;
    SGuiPoint size{window.m_X, static_cast<std::int16_t>(labelHeight)};
    CListBox* list = GetInnerList();
    // With no rows, the entry shrinks to the height of its label.
    if (list == nullptr || list->GetRowCount() == 0)
        return size;
    int space = window.m_Y - labelHeight;
    // All rows are taken to be as high as the first. With a label of 20, a window of 220 and ten
    // rows of 30, the rows need 300 but get 200, so the entry is 220 high.
    const int rows = list->GetOptions().front()->GetSize().m_Y * list->GetRowCount();
    const CUnit* unit = m_Unit.Get();
    // A fleet carrying fewer than three units may use twice the space: in the same example 400 is
    // available, the rows take their 300 and the entry becomes 320 high.
    if (unit != nullptr && unit->IsNaval() && CountCarried(*unit) < 3)
        space *= 2;
    const int height = std::min(rows, space);
    list->SetVisibleHeight(height);
    size.m_Y = static_cast<std::int16_t>(labelHeight + height);
    return size;
}

STooltip CWindowForSubUnitsEntry::GetTooltip(const CGuiObject* element) const
{
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return {};
    if (unit->IsNaval() && IsElement(element, "positioning"))
    {
        STooltip tooltip;
        const std::int32_t limit = MilitaryDefine(EMilitaryDefine::NAVAL_STACK_POS_HULL_LIMIT).GetRaw();
        const std::int32_t multiplier = MilitaryDefine(EMilitaryDefine::NAVAL_STACK_POS_PENALTY_HULL_MULT).GetRaw();
        // The limit is shown as a plain number, the other two as percentages. The total keeps one
        // decimal here, while the header shows whole percent.
        tooltip.m_Texts[0] = ElementTooltips::Render(
            "POS_STACK_PENALTY", {{"MAX", ThousandthsToString(limit, 0)},
                                  {"EACH", ThousandthsToString(ToPercent(multiplier), 0)},
                                  {"TOTAL", ThousandthsToString(ToPercent(GetUnitStackingPenalty(*unit)), 1)}});
        return tooltip;
    }
    if (const CListBox* list = GetInnerList())
        for (CStandardlistboxItem* item : list->GetOptions())
            if (const auto* row = dynamic_cast<const CSubUnitEntry*>(item); row != nullptr && row->ContainsElement(element))
                return row->GetTooltip(element);
    return {};
}

bool CWindowForSubUnitsEntry::ContainsElement(const CGuiObject* element) const
{
    // An element inside an inner row counts as part of this entry, so the rows are asked before
    // the entry's own window.
    if (const CListBox* list = GetInnerList())
        for (CStandardlistboxItem* item : list->GetOptions())
            if (item->ContainsObject(element))
                return true;
    return ContainsObject(element);
}
