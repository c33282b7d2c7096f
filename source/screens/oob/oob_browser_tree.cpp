// The order-of-battle tree: pooled rows in pre-order, built, opened, closed,
// copied and scrolled to a unit, and the queued changes applied to them.

#include "screens/oob/oob_browser.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "screens/oob/oob_list_batch.h"
#include "screens/oob/oob_unit_entry.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <cmath>

namespace
{
// Rows already hidden are skipped.
void HideRow(CStandardlistboxItem* row)
{
    if (row->IsShown())
        row->HideObject();
}

// Null for an index outside the list. Callers pass RowAt(index + 1) as the row to insert before,
// and past the end that null makes InsertRow append.
CStandardlistboxItem* RowAt(const CListBox& list, int index)
{
    return index >= 0 && index < list.GetRowCount() ? list.GetOptions()[static_cast<std::size_t>(index)] : nullptr;
}
} // namespace

// The first inUse entries of a pool are handed out and the rest are free. With 5 rows and 3 in use
// the call returns entry 3 and counts 4. A reused row still carries its previous unit, so the
// caller must call SetUnit.
COOBUnitEntry* COOBBrowser::AcquireRow(int pane)
{
    std::vector<COOBUnitEntry*>& pool = m_Pools[static_cast<std::size_t>(pane)];
    int& inUse = m_InUse[static_cast<std::size_t>(pane)];
    if (static_cast<std::size_t>(inUse) < pool.size())
        return pool[static_cast<std::size_t>(inUse++)];
    pool.push_back(new COOBUnitEntry(m_Shell, *this, pane));
    ++inUse;
    return pool.back();
}

void COOBBrowser::ReleaseRow(int pane, COOBUnitEntry* row)
{
    std::vector<COOBUnitEntry*>& pool = m_Pools[static_cast<std::size_t>(pane)];
    int& inUse = m_InUse[static_cast<std::size_t>(pane)];
    for (int i = 0; i < inUse; ++i)
        if (pool[static_cast<std::size_t>(i)] == row)
        {
            // The last row in use fills the gap, which keeps the used rows at the front: releasing
            // A from A, B, C leaves C, B in use and A free. Pool order therefore says nothing
            // about list order. The row is kept for reuse, not deleted.
            std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(inUse - 1)]);
            --inUse;
            return;
        }
}

// Setting the count to zero releases all the pane's rows at once, so no row may still be in use
// outside the list. The rows are hidden first, while the list still holds them.
void COOBBrowser::ClearPane(int pane)
{
    CListBox* list = GetList(pane);
    if (list != nullptr)
    {
        COOBListBatch batch(*list);
        for (CStandardlistboxItem* row : list->GetOptions())
            HideRow(row);
        list->RemoveAllRows();
    }
    m_InUse[static_cast<std::size_t>(pane)] = 0;
}

void COOBBrowser::InsertRow(CListBox& list, COOBUnitEntry* row, CStandardlistboxItem* before)
{
    if (before != nullptr)
        list.InsertRowBefore(row, before);
    else
        list.AddRow(row, false);
}

// Appends to whatever the list holds, so CollapseAll clears the pane first. Without a game state
// or a local country nothing is added. The inner block closes the batch before the scroll position
// is set.
void COOBBrowser::BuildTopLevel(CListBox& list)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    const CCountry* country = state != nullptr ? state->GetLocalTag().GetCountry() : nullptr;
    {
        COOBListBatch batch(list);
        if (country != nullptr)
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                if (unit->GetParent() == nullptr)
                {
                    COOBUnitEntry* row = AcquireRow(GetPane(list));
                    row->SetUnit(unit.get(), 0);
                    list.AddRow(row, false);
                }
    }
    if (list.GetScrollbar() != nullptr)
        list.SetScrollPosition(0.0f);
}

void COOBBrowser::CollapseAll(int pane)
{
    // The pane is built from the country's current units, which is why ApplyQueues also uses this
    // as its rebuild. Open branches and the scroll position are lost.
    ClearPane(pane);
    if (CListBox* list = GetList(pane))
        BuildTopLevel(*list);
}

void COOBBrowser::ExpandAll(int pane)
{
    CListBox* list = GetList(pane);
    if (list == nullptr)
        return;
    CollapseAll(pane);
    COOBListBatch batch(*list);
    // A copy, because the insertions below change the list's own rows while the loop runs.
    const CListBox::TRows tops = list->GetOptions();
    for (std::size_t i = 0; i < tops.size(); ++i)
    {
        // The descendants go in front of the next top-level row, which keeps them directly behind
        // their own; for the last one null appends them.
        CStandardlistboxItem* next = i + 1 < tops.size() ? tops[i + 1] : nullptr;
        if (CUnit* unit = static_cast<COOBUnitEntry*>(tops[i])->GetUnit())
            AddDescendants(*unit, 0, next, *list, 0);
    }
}

void COOBBrowser::AddChildren(const CUnit& unit, int depth, CStandardlistboxItem* before, CListBox& list)
{
    // Every child goes before the same row, so the children keep their order: c1 and then c2
    // before X gives c1, c2, X. The unit must be collapsed, or its children would appear twice.
    for (CUnit* child : unit.GetChildren())
    {
        COOBUnitEntry* row = AcquireRow(GetPane(list));
        row->SetUnit(child, depth + 1);
        InsertRow(list, row, before);
    }
}

// Pre-order below the unit; the walk goes no deeper than the hierarchy's
// levels, whatever the parent links say.
void COOBBrowser::AddDescendants(const CUnit& unit, int depth, CStandardlistboxItem* before, CListBox& list,
                                 int level)
{
    if (level >= MAX_DEPTH)
        return;
    for (CUnit* child : unit.GetChildren())
    {
        COOBUnitEntry* row = AcquireRow(GetPane(list));
        row->SetUnit(child, depth + 1);
        InsertRow(list, row, before);
        // The child's own branch is inserted before its next sibling, all in front of the same
        // row, and this yields the pre-order. Levels run from 0 to 7, so the deepest row has depth
        // 8.
        AddDescendants(*child, depth + 1, before, list, level + 1);
    }
}

void COOBBrowser::RemoveSubtreeRows(int depth, int from, CListBox& list)
{
    // The index does not advance, since each removal moves the next row into its place. For depths
    // 0, 1, 2, 1, 0 with depth 0 and from 1, three rows go and the last 0 stops the loop.
    while (from < list.GetRowCount())
    {
        COOBUnitEntry* row = GetRow(list, from);
        if (row->GetDepth() <= depth)
            return;
        list.RemoveRow(row, false);
        HideRow(row);
        ReleaseRow(GetPane(list), row);
    }
}

COOBUnitEntry* COOBBrowser::GetRow(const CListBox& list, int index) const
{
    return static_cast<COOBUnitEntry*>(RowAt(list, index));
}

// Compares ids, so a row whose unit no longer exists can be passed over without resolving it. The
// result -1 also covers a unit hidden in a closed branch.
int COOBBrowser::FindRowIndex(const CUnit& unit, const CListBox& list) const
{
    const CListBox::TRows& rows = list.GetOptions();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<COOBUnitEntry*>(rows[i])->GetUnitRef().GetId() == unit.GetId())
            return static_cast<int>(i);
    return -1;
}

// No flag records an open branch: it is open when the next row is deeper. A unit without children,
// or one not listed, thus counts as closed.
bool COOBBrowser::IsExpanded(const CUnit& unit, const CListBox& list) const
{
    const int index = FindRowIndex(unit, list);
    const COOBUnitEntry* next = index >= 0 ? GetRow(list, index + 1) : nullptr;
    return next != nullptr && next->GetDepth() > GetRow(list, index)->GetDepth();
}

void COOBBrowser::ToggleExpand(const CUnit& unit, int pane)
{
    CListBox* list = GetList(pane);
    const int index = list != nullptr ? FindRowIndex(unit, *list) : -1;
    if (index < 0)
        return;
    // Read before the rows change and set again after the batch has ended, so that the view stays
    // where it was.
    const float scroll = list->GetScrollPosition();
    const int depth = GetRow(*list, index)->GetDepth();
    COOBListBatch batch(*list);
    if (IsExpanded(unit, *list))
        RemoveSubtreeRows(depth, index + 1, *list);
    else
        AddChildren(unit, depth, RowAt(*list, index + 1), *list);
    batch.End();
    list->SetScrollPosition(scroll);
}

void COOBBrowser::ExpandPathTo(const CUnit& unit, int pane)
{
    ExpandPathTo(unit, pane, 0);
}

// Climbs to the top-level unit, then opens one parent after another on the way back. With army,
// corps and division closed, showing a brigade opens the army, then the corps, then the division.
// The level limit ends the climb if the parent links form a loop.
bool COOBBrowser::ExpandPathTo(const CUnit& unit, int pane, int level)
{
    CListBox* list = GetList(pane);
    if (list == nullptr || level >= MAX_DEPTH)
        return false;
    const CUnit* parent = unit.GetParent();
    if (parent == nullptr)
    {
        // A top-level unit not yet listed is appended here.
        if (FindRowIndex(unit, *list) < 0)
        {
            COOBUnitEntry* row = AcquireRow(pane);
            row->SetUnit(const_cast<CUnit*>(&unit), 0);
            list->AddRow(row, false);
        }
        return true;
    }
    // An open parent already lists its children; adding them again would duplicate rows.
    if (IsExpanded(*parent, *list))
        return true;
    if (!ExpandPathTo(*parent, pane, level + 1))
        return false;
    // Looked up only now, because the recursion may have inserted rows above.
    const int index = FindRowIndex(*parent, *list);
    if (index >= 0)
        AddChildren(*parent, GetRow(*list, index)->GetDepth(), RowAt(*list, index + 1), *list);
    return true;
}

void COOBBrowser::FocusUnit(CListBox* list, const CUnit* unit)
{
    if (!m_FocusFollow || list == nullptr || unit == nullptr)
        return;
    COOBListBatch batch(*list);
    ExpandPathTo(*unit, GetPane(*list));
    int shown = list->GetVisibleRowCount();
    // Starting a page before the list and adding one per row puts the unit's row at the bottom of
    // the view. With 10 visible rows and the unit at index 14 the position is 5, showing rows 5 to
    // 14.
    float position = -static_cast<float>(shown);
    const int count = list->GetRowCount();
    for (int index = 0; index < count; ++index)
    {
        position += 1.0f;
        const COOBUnitEntry* row = GetRow(*list, index);
        if (row->GetUnitRef().GetId() != unit->GetId())
            continue;
        // Scrolls on to bring the subtree into view, plus one row after it. With three deeper
        // rows, 5 becomes 9. The limit on shown stops this after 8 steps of a 10-row view, at 13,
        // so the unit itself stays visible as the second row.
        for (int next = index + 1; next < count && shown > 2; ++next)
        {
            position += 1.0f;
            if (GetRow(*list, next)->GetDepth() <= row->GetDepth())
                break;
            --shown;
        }
        break;
    }
    batch.End();
    list->SetScrollPosition(std::max(position, 0.0f));
}

// The lists must differ, as the destination is emptied before the source is read. Copying the
// depths also copies which branches are open.
void COOBBrowser::CopyPane(CListBox& source, CListBox& destination)
{
    const int pane = GetPane(destination);
    COOBListBatch batch(destination);
    for (CStandardlistboxItem* row : destination.GetOptions())
    {
        HideRow(row);
        ReleaseRow(pane, static_cast<COOBUnitEntry*>(row));
    }
    destination.RemoveAllRows();
    for (CStandardlistboxItem* row : source.GetOptions())
    {
        auto* from = static_cast<COOBUnitEntry*>(row);
        COOBUnitEntry* copy = AcquireRow(pane);
        copy->SetUnit(from->GetUnit(), from->GetDepth());
        destination.AddRow(copy, false);
    }
    const float scroll = source.GetScrollPosition();
    batch.End();
    if (destination.GetScrollbar() != nullptr && scroll > -1.0f)
        destination.SetScrollPosition(scroll);
}

// The unit's row leaves its place (with its subtree) and comes back where the
// hierarchy now puts it, collapsed: the last shown child of an expanded
// parent, the end of the list for a top-level unit, nowhere under a collapsed
// or hidden parent. All of it is one batch, ended on every path.
void COOBBrowser::RelocateUnitRow(CListBox& list, CUnit& unit)
{
    const int pane = GetPane(list);
    const float scroll = list.GetScrollPosition();
    COOBListBatch batch(list);
    const CUnit* parent = unit.GetParent();
    // Read before the row leaves: a parent whose only shown child was this
    // unit stays open for it.
    const bool parentOpen = parent != nullptr && IsExpanded(*parent, list);
    const int index = FindRowIndex(unit, list);
    const bool wasShown = index >= 0;
    COOBUnitEntry* row = nullptr;
    if (wasShown)
    {
        row = GetRow(list, index);
        // The subtree goes first, while the index is still right. The unit's own row is taken off
        // the list but not released, since it is used again below.
        RemoveSubtreeRows(row->GetDepth(), index + 1, list);
        list.RemoveRow(row, false);
        HideRow(row);
    }
    else
        row = AcquireRow(pane);
    // Searched again after the removal, which shifts indices. The parent may even have gone with
    // the subtree, when the unit now stands under a unit that was below it; then this is -1.
    const int at = parent != nullptr ? FindRowIndex(*parent, list) : -1;
    if (parent == nullptr)
    {
        row->SetUnit(&unit, 0);
        list.AddRow(row, false);
    }
    else if (parentOpen && at >= 0)
    {
        const int depth = GetRow(list, at)->GetDepth();
        // Skips the parent's whole subtree. With the parent at index 0 and depths 0, 1, 2, 1, 0 it
        // stops at 4, and the row goes in front of that one.
        int end = at + 1;
        while (end < list.GetRowCount() && GetRow(list, end)->GetDepth() > depth)
            ++end;
        row->SetUnit(&unit, depth + 1);
        InsertRow(list, row, RowAt(list, end));
    }
    else
    {
        ReleaseRow(pane, row);
        // A unit that was not listed and still has no place leaves the list unchanged, so the
        // scroll position needs no restoring.
        if (!wasShown)
        {
            batch.End();
            if (unit.IsSelected())
                FocusUnit(&list, &unit);
            return;
        }
    }
    batch.End();
    list.SetScrollPosition(scroll);
    // A selected unit overrides the restored position: FocusUnit opens the path to it and scrolls
    // there, if focus following is on.
    if (unit.IsSelected())
        FocusUnit(&list, &unit);
}

void COOBBrowser::ApplyQueues(CListBox& list)
{
    const int pane = GetPane(list);
    // A split pane never opened has nothing to place the changes in.
    if (pane == SPLIT_PANE && list.GetRowCount() == 0)
    {
        m_RebuildPane[static_cast<std::size_t>(pane)] = false;
        return;
    }
    bool rebuild = m_RebuildPane[static_cast<std::size_t>(pane)];
    m_RebuildPane[static_cast<std::size_t>(pane)] = false;
    // A row whose unit is gone forces a rebuild.
    for (int index = 0; index < list.GetRowCount() && !rebuild; ++index)
        rebuild = GetRow(list, index)->GetUnit() == nullptr;
    if (rebuild)
    {
        CollapseAll(pane);
        return;
    }
    // Moves come before refreshes, so that a refresh finds rows where the moves have put them. The
    // queues are not emptied here, because the other pane has to read them too.
    for (CRef<CUnit>& entry : m_ReparentQueue)
        if (CUnit* unit = entry.Get())
            RelocateUnitRow(list, *unit);
    for (CRef<CUnit>& entry : m_RefreshQueue)
        if (CUnit* unit = entry.Get())
        {
            const int index = FindRowIndex(*unit, list);
            // Units without a row are skipped; SetUnit is called when their branch is opened.
            if (index >= 0)
                GetRow(list, index)->RefreshUnit(*unit);
        }
}

int COOBBrowser::GetFirstVisibleRow(const CListBox& list) const
{
    const CScrollbar* bar = list.GetScrollbar();
    // With no visible scrollbar the view starts at row 0.
    if (bar == nullptr || !bar->IsVisible())
        return 0;
    const float position = list.GetScrollPosition();
    // A position between rows counts as the upper one: 7.6 gives 7. The upper bound is the row
    // count itself, at which DropOnList finds no rows to test.
    return std::clamp(static_cast<int>(std::floor(position)), 0, list.GetRowCount());
}
