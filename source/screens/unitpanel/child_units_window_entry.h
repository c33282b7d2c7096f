#pragma once
// The panel rows with inner lists of other units: the units directly under
// the selected headquarters, counted by level, with the land strength below
// it and a button that selects them all; and the units a fleet or an air
// unit carries (a fleet's carriers' air units too), with the free transport
// capacity and buttons that select the carried land or air units.

#include "gui/observers.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

#include <string>
#include <vector>

class CListBox;
class CUnit;

namespace unit_rows
{
// The header of the child list: the counts of army groups, armies, corps
// and divisions that are above 0, each with its text, joined by ", ".
std::string FormatChildCounts(int groups, int armies, int corps, int divisions);
// The children the list shows (no air unit based on a carrier), sorted by
// level, equal levels in their order.
std::vector<CUnit*> GetSortedListedChildren(const CUnit& unit);
// The air units based on the fleet's carriers, in ship order.
std::vector<CUnit*> GetCarrierAirUnits(const CUnit& fleet);
// The units a fleet or an air unit carries; empty for other kinds.
std::vector<CUnit*> GetCarriedUnits(const CUnit& unit);
// "7 (12)" with a load, "12" without.
std::string FormatLoadCapacity(const CUnit& unit);
} // namespace unit_rows

// What both rows share: an inner list under a label icon, its height, and
// the tooltips and elements of its rows.
class CUnitListWindowEntry : public CUnitViewBaseEntry
{
public:
    SGuiPoint GetSize() const override;
    bool ContainsElement(const CGuiObject* element) const override;
    CListBox* GetInnerList() const;
    CUnit* GetUnit() const { return m_Unit.Get(); }

protected:
    CUnitListWindowEntry(CInGameIdler& shell, CUnit& unit, const char* windowType, const char* labelIcon);
    // The tooltip of the inner row that holds the element; empty when none.
    bool FindInnerTooltip(const CGuiObject* element, STooltip& tooltip) const;

private:
    mutable CRef<CUnit> m_Unit;
    const char* m_LabelIcon;
};

class CWindowForChildUnitsEntry : public CUnitListWindowEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_children";

    CWindowForChildUnitsEntry(CInGameIdler& shell, CUnit& unit);
    ~CWindowForChildUnitsEntry() override;

    void Fill();
    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    void OnSelectAll();

private:
    CButtonObserverGlue<CWindowForChildUnitsEntry> m_SelectAllGlue;
};

class CWindowForLoadedUnitsEntry : public CUnitListWindowEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_loaded";

    CWindowForLoadedUnitsEntry(CInGameIdler& shell, CUnit& unit);
    ~CWindowForLoadedUnitsEntry() override;

    void Fill();
    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    void OnSelectAir();
    void OnSelectLand();

private:
    CButtonObserverGlue<CWindowForLoadedUnitsEntry> m_AirGlue;
    CButtonObserverGlue<CWindowForLoadedUnitsEntry> m_LandGlue;
};
