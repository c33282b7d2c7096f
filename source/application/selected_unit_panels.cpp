// The selected units' panels, following the shell's selection.

#include "application/selected_unit_panels.h"

#include "application/in_game_idler.h"
#include "gui/tooltip.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "units/unit.h"

#include <algorithm>

CSelectedUnitPanels::CSelectedUnitPanels(CInGameIdler& shell)
    : m_Shell(shell), m_SinglePanel(std::make_unique<CSingleUnitPanel>(shell))
{
}

CSelectedUnitPanels::~CSelectedUnitPanels()
{
    m_SinglePanel.reset();
    m_Views.clear();
}

void CSelectedUnitPanels::Update()
{
    m_Removed.clear();
    FollowSelection();
    FollowSingleUnit();
}

void CSelectedUnitPanels::Open(CUnit& unit)
{
    if (FindView(unit) == nullptr)
        m_Views.push_back(std::make_unique<CUnitView>(unit, m_Shell, false, &m_Marked));
}

void CSelectedUnitPanels::Remove(const CSelectable& object)
{
    for (auto it = m_Views.begin(); it != m_Views.end();)
    {
        const CUnit* unit = (*it)->GetCachedUnit();
        if (unit != nullptr && static_cast<const CSelectable*>(unit) != &object)
        {
            ++it;
            continue;
        }
        m_Marked.Remove(it->get());
        (*it)->HideObject();
        m_Removed.push_back(std::move(*it));
        it = m_Views.erase(it);
    }
}

void CSelectedUnitPanels::HideViews() const
{
    for (const auto& view : m_Views)
        view->HideObject();
}

void CSelectedUnitPanels::FollowSelection()
{
    const std::vector<CUnit*> units = m_Shell.GetSelectedUnits();
    std::vector<std::unique_ptr<CUnitView>> views;
    views.reserve(units.size());
    for (CUnit* unit : units)
    {
        const auto found = std::find_if(m_Views.begin(), m_Views.end(), [unit](const std::unique_ptr<CUnitView>& view) {
            return view != nullptr && view->GetUnit() == unit;
        });
        if (found != m_Views.end())
            views.push_back(std::move(*found));
        else
            views.push_back(std::make_unique<CUnitView>(*unit, m_Shell, false, &m_Marked));
    }
    // The views of units that left go here, each taking itself off the marks.
    m_Views.swap(views);
}

void CSelectedUnitPanels::FollowSingleUnit()
{
    CUnit* unit = m_Shell.GetSelectionCount() == 1 ? dynamic_cast<CUnit*>(m_Shell.GetSelectedObject()) : nullptr;
    if (unit == nullptr)
    {
        if (m_SinglePanel->IsShown())
            m_SinglePanel->Hide();
        return;
    }
    if (!m_SinglePanel->IsShown() || m_SinglePanel->GetUnit() != unit)
    {
        m_SinglePanel->SetUnit(unit);
        m_SinglePanel->ShowForUnit();
    }
    else if (!m_Shell.IsCombatViewOpen())
        m_SinglePanel->Update();
}

CUnitView* CSelectedUnitPanels::FindView(const CUnit& unit) const
{
    for (const auto& view : m_Views)
        if (view->GetUnit() == &unit)
            return view.get();
    return nullptr;
}

bool CSelectedUnitPanels::FindTooltip(const CGuiObject* element, STooltip& tooltip) const
{
    for (const auto& view : m_Views)
        if (view->ContainsElement(element))
        {
            tooltip = view->GetTooltip(element);
            return true;
        }
    if (m_SinglePanel->IsShown() && m_SinglePanel->OwnsElement(element))
    {
        tooltip = m_SinglePanel->GetTooltip(element);
        return true;
    }
    return false;
}
