#pragma once
// The panels of the selected units: one unit panel per selected unit, in the
// order of selection, which the shell lays out as the multi-unit panel's
// rows; the panels marked with Shift, whose units become the selection once
// Shift is let go; and the single-unit panel, shown while exactly one unit
// is selected.

#include "persistence/id.h"
#include "screens/unitpanel/unit_view.h"

#include <memory>
#include <vector>

class CGuiObject;
class CInGameIdler;
class CSelectable;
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

    // Once a frame: the panels of units that left are deleted, any panel
    // the selection lacks is made, and the single-unit panel is shown,
    // refreshed while no battle window is open, or hidden. The shell's
    // layout refreshes the panels it shows.
    void Update();
    // The unit joined the selection: its panel is appended (once).
    void Open(CUnit& unit);
    // The object left the selection or is being destroyed: its panels leave
    // the rows and the marks at once, hidden; they are deleted at the next
    // update, since a panel's own button may be what removed it.
    void Remove(const CSelectable& object);
    // Every panel hidden.
    void HideViews() const;
    // The single-unit panel follows the selection now.
    void FollowSingleUnit();
    // The tooltip of an element one of the panels owns; false for another.
    bool FindTooltip(const CGuiObject* element, STooltip& tooltip) const;

    const std::vector<std::unique_ptr<CUnitView>>& GetViews() const { return m_Views; }
    CUnitView* FindView(const CUnit& unit) const;
    CSingleUnitPanel& GetSingleUnitPanel() const { return *m_SinglePanel; }
    SMarkedUnitPanels& GetMarked() { return m_Marked; }

private:
    void FollowSelection();

    CInGameIdler& m_Shell;
    // Before the panels: they leave it as they go.
    SMarkedUnitPanels m_Marked;
    std::vector<std::unique_ptr<CUnitView>> m_Views;
    std::vector<std::unique_ptr<CUnitView>> m_Removed;
    std::unique_ptr<CSingleUnitPanel> m_SinglePanel;
};
