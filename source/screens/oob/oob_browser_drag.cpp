// Drag and drop in the order-of-battle browser: the drag's states, the two
// ghosts that follow the mouse, the scrolling at a pane's edges and the drop
// that posts the attach, transfer or leader command.

#include "screens/oob/oob_browser.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/leader.h"
#include "net/session.h"
#include "screens/oob/deployment_drop.h"
#include "screens/oob/oob_unit_entry.h"
#include "unitcommands/leader_commands.h"
#include "unitcommands/organisation_commands.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace
{
// The integer square root, rounded down.
int FloorSquareRoot(int value)
{
    // The double root is only a first guess. The two loops correct it until root * root <= value <
    // (root + 1) * (root + 1). For 10 the guess is 3, and 9 <= 10 < 16 leaves it alone. AutoScroll
    // passes positive distances only.
    int root = static_cast<int>(std::sqrt(static_cast<double>(value)));
    while (root > 0 && root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

// Acts only on a change of visibility, so UpdateGhosts can call it each frame; a null window is
// ignored.
void ShowWindow(CWindow* window, bool shown)
{
    if (window == nullptr || window->IsVisible() == shown)
        return;
    if (shown)
        window->Show();
    else
        window->Hide();
}

// Without a session the command is destroyed with its unique_ptr and nothing is posted.
void PostCommand(CInGameIdler& shell, std::unique_ptr<CCommand> command)
{
    if (CSession* session = shell.GetSession())
        session->PostCommand(std::move(command));
}
} // namespace

void COOBBrowser::BeginUnitDrag(CUnit* unit, CDropAndAssignUnitDeploymentCallback* callback)
{
    if (unit == nullptr)
    {
        ResetDrag();
        return;
    }
    // A repeated call for the unit already held must not arm the drag again: that would move the
    // press point and keep the threshold from being reached. The first callback stays in force
    // too.
    if (m_DraggedUnit.GetId() == unit->GetId())
        return;
    m_DraggedUnit = CRef<CUnit>(unit);
    m_DragState = DRAG_ARMED;
    m_Callback = callback;
}

void COOBBrowser::BeginSubUnitDrag(CSubUnit* subUnit, CDropAndAssignUnitDeploymentCallback* callback)
{
    if (subUnit == nullptr)
    {
        ResetDrag();
        return;
    }
    if (m_DraggedSubUnit.GetId() == subUnit->GetId())
        return;
    m_DraggedSubUnit = CRef<CSubUnit>(subUnit);
    m_DragState = DRAG_ARMED;
    m_Callback = callback;
}

void COOBBrowser::BeginLeaderDrag(CLeader* leader)
{
    if (leader == nullptr)
    {
        ResetDrag();
        return;
    }
    // As for units, the same leader again leaves the running drag untouched. No callback is taken,
    // as DropLeader uses none.
    if (m_DraggedLeader.GetId() == leader->GetId())
        return;
    m_DraggedLeader = CRef<CLeader>(leader);
    m_DragState = DRAG_ARMED;
}

void COOBBrowser::ResetDrag()
{
    // All three references go together, since a Begin call sets its own and leaves the other two
    // as they are. The callback is forgotten here, not deleted.
    m_DraggedUnit = CRef<CUnit>();
    m_DraggedSubUnit = CRef<CSubUnit>();
    m_DraggedLeader = CRef<CLeader>();
    m_Callback = nullptr;
    m_DragState = DRAG_IDLE;
}

void COOBBrowser::UpdateDrag(const SPointer& pointer, float seconds, SPayload& payload)
{
    // The Begin calls know no mouse position, so the first update after one records the press
    // point. The threshold is tested from the next update on, against that point: from a press at
    // (100, 100), (102, 98) is still a click, and (103, 100) starts the drag.
    if (m_DragState == DRAG_ARMED)
    {
        m_PressX = pointer.m_X;
        m_PressY = pointer.m_Y;
        m_DragState = DRAG_PRESSED;
    }
    else if (m_DragState == DRAG_PRESSED &&
             (std::abs(pointer.m_X - m_PressX) > DRAG_THRESHOLD || std::abs(pointer.m_Y - m_PressY) > DRAG_THRESHOLD))
        m_DragState = DRAG_DRAGGING;
    // Stays empty until the drag has passed the threshold, so letting go after a plain click drops
    // nothing.
    SPayload resolved;
    if (m_DragState == DRAG_DRAGGING)
    {
        // The references are resolved anew each frame and no pointer is kept between frames, so a
        // unit, sub-unit or leader that ceases to exist during the drag just drops out of the
        // payload.
        resolved.m_Unit = m_DraggedUnit.Get();
        resolved.m_SubUnit = m_DraggedSubUnit.Get();
        CLeader* leader = m_DraggedLeader.Get();
        resolved.m_Leader = leader != nullptr && leader->IsValid() ? leader : nullptr;
    }
    if (!pointer.m_LeftDown)
    {
        if (resolved.Any())
        {
            // The split pane is tried only when no row of the main pane stood under the point. A
            // refused drop on a main row still counts as handled, so one release reaches one row
            // at most.
            if (m_MainList == nullptr ||
                !DropOnList(*m_MainList, resolved.m_Unit, resolved.m_SubUnit, resolved.m_Leader, pointer.m_X,
                            pointer.m_Y))
                if (m_SplitList != nullptr && IsSplitShown())
                    DropOnList(*m_SplitList, resolved.m_Unit, resolved.m_SubUnit, resolved.m_Leader, pointer.m_X,
                               pointer.m_Y);
            m_AutoScroll.fill(0.0f);
        }
        // Comes after the drop, which still needs m_Callback, and runs in every frame with the
        // button up. The local payload outlives it, so the ghosts and rows see the payload once
        // more in the frame of the release; the next update finds none and hides the ghosts.
        ResetDrag();
    }
    else if (resolved.Any())
        for (int pane = 0; pane < PANE_COUNT; ++pane)
            AutoScroll(pane, seconds, pointer.m_X, pointer.m_Y);
    UpdateGhosts(pointer, resolved);
    // The rows test the payload the drop would take: the unit, else the
    // sub-unit, else the leader.
    payload.m_Unit = resolved.m_Unit;
    payload.m_SubUnit = resolved.m_Unit == nullptr ? resolved.m_SubUnit : nullptr;
    payload.m_Leader = resolved.m_Unit == nullptr && resolved.m_SubUnit == nullptr ? resolved.m_Leader : nullptr;
}

void COOBBrowser::UpdateGhosts(const SPointer& pointer, const SPayload& payload)
{
    const bool unitGhost = payload.m_Unit != nullptr || payload.m_SubUnit != nullptr;
    if (unitGhost && m_UnitGhost != nullptr)
    {
        // The entry is filled once, when the ghost appears; later frames only move it.
        if (!m_UnitGhost->IsVisible())
        {
            m_UnitGhost->Show();
            if (CWindow* entry = m_UnitGhost->FindWindow(COOBUnitEntry::ACTUAL_ENTRY))
            {
                if (payload.m_Unit != nullptr)
                    FillOOBUnitEntry(m_Shell, *entry, *payload.m_Unit);
                else
                    FillOOBSubUnitEntry(*entry, *payload.m_SubUnit);
                // The ghost is a picture of the row, so its expand button is hidden and its drag
                // handle disabled.
                if (CGuiObject* expand = entry->FindButton(COOBUnitEntry::EXPAND_BUTTON))
                    expand->Hide();
                if (auto* handle = dynamic_cast<CButton*>(entry->FindButton(COOBUnitEntry::DRAG_BUTTON)))
                    handle->Disable();
            }
        }
        m_UnitGhost->SetPosition({static_cast<std::int16_t>(pointer.m_X), static_cast<std::int16_t>(pointer.m_Y)});
    }
    else
        ShowWindow(m_UnitGhost, false);
    if (payload.m_Leader != nullptr && m_LeaderGhost != nullptr)
    {
        if (!m_LeaderGhost->IsVisible())
        {
            m_LeaderGhost->Show();
            FillOOBLeaderEntry(m_Shell, *m_LeaderGhost, *payload.m_Leader);
        }
        // The leader's ghost stands 10 pixels right of the mouse: at x 300 it is placed at 310.
        m_LeaderGhost->SetPosition(
            {static_cast<std::int16_t>(pointer.m_X + 10), static_cast<std::int16_t>(pointer.m_Y)});
        if (auto* handle = dynamic_cast<CButton*>(m_LeaderGhost->FindButton(COOBUnitEntry::DRAG_BUTTON)))
            if (!handle->IsDisabled())
                handle->Disable();
    }
    else
        ShowWindow(m_LeaderGhost, false);
}

// The result says whether a row was hit, not whether a command was posted. UpdateDrag relies on
// this to decide if the split pane gets its turn.
bool COOBBrowser::DropOnList(CListBox& list, CUnit* unit, CSubUnit* subUnit, CLeader* leader, int x, int y)
{
    const int first = GetFirstVisibleRow(list);
    // Only rows in view are tested. With 20 rows, the first shown being 15 and room for 10, the
    // loop covers 15 to 19.
    const int last = std::min(list.GetRowCount(), first + list.GetVisibleRowCount());
    for (int index = first; index < last; ++index)
    {
        COOBUnitEntry* row = GetRow(list, index);
        if (!row->ContainsPoint(x, y))
            continue;
        CUnit* target = row->GetUnit();
        // A row whose unit is gone still takes the drop, which then does nothing.
        if (target == nullptr)
            return true;
        if (unit != nullptr)
            DropUnit(*target, *unit);
        else if (subUnit != nullptr)
            DropSubUnit(*target, *subUnit);
        else if (leader != nullptr)
            DropLeader(*target, *leader);
        return true;
    }
    return false;
}

void COOBBrowser::DropUnit(CUnit& target, CUnit& unit)
{
    // Refused before the callback is taken; a unit cannot become its own child.
    if (&target == &unit || !target.CanAttachChild(unit, false))
        return;
    // A unit still waiting for deployment is not on the map: its deploy
    // command joins it to the target, and nothing else may be posted for it.
    if (CDropAndAssignUnitDeploymentCallback* callback = std::exchange(m_Callback, nullptr))
    {
        callback->OnDrop(target);
        return;
    }
    PostCommand(m_Shell, std::make_unique<CAttachUnitCommand>(unit, target));
}

void COOBBrowser::DropSubUnit(CUnit& target, CSubUnit& subUnit)
{
    if (subUnit.GetUnit() == &target)
        return;
    CCountry* owner = target.GetOwner().GetCountry();
    CDropAndAssignUnitDeploymentCallback* callback = m_Callback;
    // Cleared before any check, so a refused drop uses the callback up as well.
    m_Callback = nullptr;
    // The last argument is true for a plain transfer and false when the sub-unit is being
    // deployed.
    if (owner == nullptr || !owner->CanAttachSubUnit(target, subUnit, callback == nullptr))
        return;
    if (callback != nullptr)
    {
        // A deployment must also pass the callback's own test of the target. Either way no
        // transfer command follows, as the callback stands in for it.
        if (!callback->CanDeployAt(target))
            return;
        callback->OnDrop(target);
        return;
    }
    PostCommand(m_Shell, std::make_unique<CTransferSubUnitCommand>(target, subUnit));
}

// One command gives the leader the target and, when the target has a leader
// of its own, hands that one the unit the new leader leaves. A leader
// dropped on his own unit changes nothing.
void COOBBrowser::DropLeader(CUnit& target, CLeader& leader)
{
    if (leader.GetUnit() == &target || !target.CanAssignLeader(false, leader))
        return;
    const CLeader& current = target.GetLeader();
    if (!current.IsValid())
    {
        PostCommand(m_Shell, std::make_unique<CAssignLeaderCommand>(target, &leader, false));
        return;
    }
    // A leader who commands no unit has no place to hand the other: no swap.
    const CUnit* left = leader.GetUnit();
    // The exchange must work both ways. If A leads unit 1 and is dropped on unit 2 under B, unit 2
    // must accept A, tested above, and unit 1 must accept B; otherwise neither moves.
    if (left == nullptr || !left->CanAssignLeader(false, current))
        return;
    PostCommand(m_Shell, std::make_unique<CAssignLeaderCommand>(target, &leader, false, true));
}

// Scrolls a pane while the payload is held above or below it. The speed in rows per second is the
// square root of the distance past the edge. At 100 pixels and frames of 0.0625 seconds the
// accumulator gets 0.625, then 1.25, and the list moves one row on the second frame.
void COOBBrowser::AutoScroll(int pane, float seconds, int x, int y)
{
    CListBox* list = GetList(pane);
    CWindow* window = pane == SPLIT_PANE ? m_SplitWindow : m_MainWindow;
    float& accumulator = m_AutoScroll[static_cast<std::size_t>(pane)];
    if (list == nullptr || window == nullptr)
        return;
    // The split window stands in the main window, which stands on the screen.
    SGuiPoint corner = m_MainWindow->GetLayoutPosition();
    if (window == m_SplitWindow)
    {
        const SGuiPoint inside = m_SplitWindow->GetLayoutPosition();
        corner = {static_cast<std::int16_t>(corner.m_X + inside.m_X), static_cast<std::int16_t>(corner.m_Y + inside.m_Y)};
    }
    const SGuiPoint offset = list->GetLayoutPosition();
    const int left = corner.m_X + offset.m_X;
    const int top = corner.m_Y + offset.m_Y;
    const SGuiPoint size = list->GetSize();
    // Left or right of the list nothing scrolls, and the fraction gathered so far is lost, so
    // coming back starts from zero.
    if (!(left < x && x < left + size.m_X))
    {
        accumulator = 0.0f;
        return;
    }
    const int dy = y - top;
    if (dy < 0)
        accumulator -= static_cast<float>(FloorSquareRoot(-dy)) * seconds;
    else if (dy > size.m_Y)
        accumulator += static_cast<float>(FloorSquareRoot(dy - size.m_Y)) * seconds;
    else
        accumulator = 0.0f;
    // One call moves one row at most. The excess is discarded, so a long frame cannot make the
    // list jump.
    if (accumulator > 1.0f || accumulator < -1.0f)
    {
        const float step = accumulator > 1.0f ? 1.0f : -1.0f;
        const float position = list->GetScrollPosition();
        // The step is held at zero at the top: from 0.4 a step up gives 0, not -0.6. A position of
        // -1 or less is left alone.
        if (position > -1.0f)
            list->SetScrollPosition(std::max(position + step, 0.0f));
        accumulator = 0.0f;
    }
}
