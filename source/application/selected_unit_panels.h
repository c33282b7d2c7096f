#pragma once
// The panels of the selected units: one unit panel per selected unit, in the
// order of selection, stacked from the unit list's start; the panels marked
// with Shift, whose units become the selection once Shift is let go; and the
// single-unit panel, shown while exactly one unit is selected.

#include "persistence/id.h"
#include "screens/unitpanel/unit_view.h"

#include <memory>
#include <vector>

class CGuiObject;
class CInGameIdler;
class CSingleUnitPanel;
class CUnit;
struct STooltip;

class CSelectedUnitPanels
{
public:
    explicit CSelectedUnitPanels(CInGameIdler& shell);
    ~CSelectedUnitPanels();
    CSelectedUnitPanels(const CSelectedUnitPanels&) = delete;
    CSelectedUnitPanels& operator=(const CSelectedUnitPanels&) = delete;

    // Once a frame: the marks applied, the panels made and deleted as units
    // joined and left the selection, placed and refreshed; the single-unit
    // panel shown, refreshed while no battle window is open, or hidden.
    void Update();
    // The tooltip of an element one of the panels owns; false for another.
    bool FindTooltip(const CGuiObject* element, STooltip& tooltip) const;

    const std::vector<std::unique_ptr<CUnitView>>& GetViews() const { return m_Views; }
    CUnitView* FindView(const CUnit& unit) const;
    CSingleUnitPanel& GetSingleUnitPanel() const { return *m_SinglePanel; }
    SMarkedUnitPanels& GetMarked() { return m_Marked; }

private:
    void ApplyMarks();
    void FollowSelection();
    void PlaceViews();
    void FollowSingleUnit();

    CInGameIdler& m_Shell;
    // Before the panels: they leave it as they go.
    SMarkedUnitPanels m_Marked;
    std::vector<std::unique_ptr<CUnitView>> m_Views;
    std::unique_ptr<CSingleUnitPanel> m_SinglePanel;
};
