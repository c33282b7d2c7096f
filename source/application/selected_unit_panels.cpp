// The selected units' panels, following the shell's selection.

#include "application/selected_unit_panels.h"

#include "application/in_game_idler.h"
#include "gui/tooltip.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
// The gap between two stacked panels.
constexpr int PANEL_GAP = 2;

std::vector<CUnit*> GetSelectedUnits(const CInGameIdler& shell)
{
    std::vector<CUnit*> units;
    for (CSelectable* object : shell.GetSelection())
        if (auto* unit = dynamic_cast<CUnit*>(object))
            units.push_back(unit);
    return units;
}
} // namespace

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
    ApplyMarks();
    FollowSelection();
    PlaceViews();
    for (const auto& view : m_Views)
        view->Update();
    FollowSingleUnit();
}

// Shift let go: the selection becomes the marked panels' units that may be
// selected and are of the first selected object's kind.
void CSelectedUnitPanels::ApplyMarks()
{
    if (!m_Marked.m_Pending || m_Shell.IsShiftKeyDown())
        return;
    const CSelectable* first = m_Shell.GetSelectedObject();
    const int kind = first != nullptr ? first->GetSelectableType() : -1;
    std::vector<CUnit*> kept;
    for (const CUnitView* view : m_Marked.m_Panels)
        if (CUnit* unit = view->GetUnit(); unit != nullptr && unit->CanBeSelected() && unit->GetSelectableType() == kind)
            kept.push_back(unit);
    m_Marked.Clear();
    m_Shell.RemoveAllFromSelection();
    for (CUnit* unit : kept)
        if (m_Shell.CanAddToSelection(*unit))
            m_Shell.AddToSelection(*unit);
}

void CSelectedUnitPanels::FollowSelection()
{
    const std::vector<CUnit*> units = GetSelectedUnits(m_Shell);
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

void CSelectedUnitPanels::PlaceViews()
{
    const SUnitListLayout& layout = m_Shell.GetUnitListLayout();
    int y = layout.m_StartY;
    for (const auto& view : m_Views)
    {
        const SGuiPoint at{layout.m_StartX, static_cast<std::int16_t>(y)};
        const SGuiPoint now = view->GetPosition();
        if (now.m_X != at.m_X || now.m_Y != at.m_Y)
            view->SetPosition(at);
        y += std::max<int>(layout.m_OffsetY, view->GetSize().m_Y + PANEL_GAP);
    }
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
