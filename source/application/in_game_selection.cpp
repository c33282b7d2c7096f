// The in-game shell's selection, the selections it carries out later, and
// the small state it keeps for the rest of the game: the tutorial, the
// autosave request, the country views and the objects already noticed.

#include "application/in_game_idler.h"

#include "application/selected_unit_panels.h"
#include "combat/combat.h"
#include "stagedsetup/staged_setup_manager.h"
#include "gui/window.h"
#include "map/province.h"
#include "screens/unitpanel/reorg_panel.h"
#include "units/unit.h"

#include <algorithm>

// A unit's row follows it into the selection and out of it.
void CInGameIdler::AddToSelection(CSelectable& selectable)
{
    CSelectionList::AddUnit(m_Selection, selectable);
    if (CSelectable::IsUnitType(selectable.GetSelectableType()) && m_Selection.Contains(&selectable))
        if (auto* unit = dynamic_cast<CUnit*>(&selectable))
            OpenUnitView(*unit);
    if (selectable.GetSelectableType() == CSelectable::TYPE_AIR)
        m_SelectionChanged = true;
    if (selectable.GetSelectableType() == CSelectable::TYPE_PROVINCE && m_Selection.Contains(&selectable))
        if (auto* province = dynamic_cast<CProvince*>(&selectable))
            ShowProvince(*province);
}

bool CInGameIdler::CanAddToSelection(const CSelectable& selectable) const
{
    return CSelectionList::CanAddToSelection(m_Selection, selectable);
}

void CInGameIdler::RemoveFromSelection(CSelectable& selectable)
{
    if (!m_Selection.Contains(&selectable))
        return;
    CSelectionList::RemoveFromSelection(m_Selection, selectable);
    if (CSelectable::IsUnitType(selectable.GetSelectableType()))
        if (auto* unit = dynamic_cast<CUnit*>(&selectable))
            RemoveUnitView(*unit);
    if (selectable.GetSelectableType() == CSelectable::TYPE_AIR)
        m_SelectionChanged = true;
    if (selectable.GetSelectableType() == CSelectable::TYPE_PROVINCE)
        FollowProvinceSelection();
}

void CInGameIdler::RemoveAllFromSelection()
{
    // A copy: each removal changes the selection being walked.
    const std::vector<CSelectable*> selected(m_Selection.begin(), m_Selection.end());
    for (CSelectable* object : selected)
        RemoveFromSelection(*object);
}

bool CInGameIdler::HasSelectedKindZero() const
{
    return std::any_of(m_Selection.begin(), m_Selection.end(), [](const CSelectable* object) {
        return object->GetSelectableType() == CSelectable::TYPE_ARMY;
    });
}

CSelectable* CInGameIdler::GetSelectedObject() const
{
    return m_Selection.IsEmpty() ? nullptr : m_Selection.GetHead()->GetValue();
}

void CInGameIdler::ClearSelection()
{
    m_ClearingSelection = true;
    const std::vector<CUnit*> units = GetSelectedUnits();
    CSelectionList::ClearSelection(m_Selection);
    for (CUnit* unit : units)
        RemoveUnitView(*unit);
    CloseOrdersView();
    CloseProvinceView();
    m_ClearingSelection = false;
    m_SelectionChanged = true;
}

void CInGameIdler::SelectUnit(CUnit& unit)
{
    if (CanAddToSelection(unit))
        AddToSelection(unit);
}

void CInGameIdler::ShowBattle(CCombat& battle)
{
    ClearSelection();
    AddToSelection(battle);
    if (CProvince* province = battle.GetLocation())
        CentreOnProvince(*province);
}

void CInGameIdler::DeselectUnit(CUnit& unit)
{
    RemoveFromSelection(unit);
}

void CInGameIdler::OnSelectedObjectDestroyed(CSelectable& object)
{
    // A destroyed object leaves the lists of the next input step, whether it
    // was selected or only queued.
    for (std::vector<CSelectable*>* queue : {&m_RememberedObjects, &m_ObjectsToSelect})
        queue->erase(std::remove(queue->begin(), queue->end(), &object), queue->end());
    object.SetQueued(false);
    if (!object.IsSelected())
        return;
    m_Selection.RemoveValue(&object);
    object.SetSelected(false);
    // Its row goes now: the row must not outlive the unit it shows.
    if (m_UnitPanels != nullptr)
        m_UnitPanels->Remove(object);
    ClearSelection();
}

void CInGameIdler::RememberSelection(CSelectable* object)
{
    if (object != nullptr)
    {
        object->SetQueued(true);
        m_RememberedObjects.push_back(object);
        return;
    }
    for (CSelectable* selected : m_Selection)
    {
        selected->SetQueued(true);
        m_RememberedObjects.push_back(selected);
    }
}

void CInGameIdler::RememberObject(CSelectable& object)
{
    object.SetQueued(true);
    m_ObjectsToSelect.push_back(&object);
}

// The objects remembered for removal that are still selected leave the
// selection; then the objects remembered for it join it when they may: a
// selection that mixed kinds would break the cursor and the orders.
void CInGameIdler::ApplyDeferredSelection()
{
    std::vector<CSelectable*> remembered;
    remembered.swap(m_RememberedObjects);
    std::vector<CSelectable*> toSelect;
    toSelect.swap(m_ObjectsToSelect);
    for (CSelectable* object : remembered)
        object->SetQueued(false);
    for (CSelectable* object : toSelect)
        object->SetQueued(false);
    for (CSelectable* object : remembered)
        if (m_Selection.Contains(object))
            RemoveFromSelection(*object);
    for (CSelectable* object : toSelect)
        if (CanAddToSelection(*object))
            AddToSelection(*object);
}

void CInGameIdler::OpenReorganiseWindow()
{
    const std::vector<CUnit*> units = GetSelectedUnits();
    if (IsUnitPanelLocked() || units.size() != 2 || GetSelectionCount() != 2)
        return;
    if (m_ReorgPanel == nullptr)
        m_ReorgPanel = std::make_unique<CReorgPanel>(*this);
    m_ReorgPanel->SetUnits(*units[0], *units[1]);
    m_ReorgPanel->Rebuild();
    if (CWindow* window = m_ReorgPanel->GetWindow())
        window->BringToFront();
}

void CInGameIdler::CloseReorganiseWindow()
{
    if (m_ReorgPanel != nullptr && m_ReorgPanel->IsShown())
        m_ReorgPanel->Close();
}

void CInGameIdler::UpdateReorganiseWindow()
{
    if (m_ReorgPanel != nullptr && m_ReorgPanel->IsShown() && !m_ReorgPanel->Update())
        CloseReorganiseWindow();
}

void CInGameIdler::SetAutosaveRequest(bool on)
{
    m_AutosaveRequest = on;
    if (!on)
        m_AutosaveNotice = false;
}

bool CInGameIdler::IsNoticed(const void* object) const
{
    return std::find(m_Noticed.begin(), m_Noticed.end(), object) != m_Noticed.end();
}

void CInGameIdler::AddNoticed(const void* object)
{
    m_Noticed.push_back(object);
}

void CInGameIdler::RemoveNoticed(const void* object)
{
    const auto found = std::find(m_Noticed.begin(), m_Noticed.end(), object);
    if (found != m_Noticed.end())
        m_Noticed.erase(found);
}
