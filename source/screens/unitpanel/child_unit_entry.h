#pragma once
// The panel rows that show another unit than the selected one: a unit under
// the selected headquarters, a unit the selected fleet or air unit carries,
// and a headquarters above the selected unit. A click selects that unit
// alone at the shell's next input step and centres the map on it; with
// Control held a land unit's subordinates join it.

#include "gui/observers.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

class CUnit;

// What the child and carried rows share: the counter, the bars, the
// texts and their tooltips.
class CUnitLinkEntry : public CUnitViewBaseEntry
{
public:
    ~CUnitLinkEntry() override;

    void Select() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    CUnit* GetUnit() const { return m_Unit.Get(); }
    // The mouse went down on a child row's "select": the unit is handed to
    // the order-of-battle browser.
    void OnSelectPressed();

protected:
    CUnitLinkEntry(CInGameIdler& shell, CUnit& unit, const char* windowType, bool child);
    // The name, order, objective and bars; the name as the row shows it.
    void RefreshTexts(const std::string& name);

private:
    CButtonObserverGlue<CUnitLinkEntry> m_SelectGlue;
    mutable CRef<CUnit> m_Unit;
};

class CChildUnitEntry : public CUnitLinkEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "childunit_entry";
    static constexpr int PRIDE_FRAME = 3;

    CChildUnitEntry(CInGameIdler& shell, CUnit& unit);
    void Refresh() override;
};

class CLoadedUnitEntry : public CUnitLinkEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "loadedunit_entry";

    CLoadedUnitEntry(CInGameIdler& shell, CUnit& unit);
    void Refresh() override;
};

class CParentUnitEntry : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_parent_unit_entry";

    CParentUnitEntry(CInGameIdler& shell, CUnit& unit);
    ~CParentUnitEntry() override;

    void Select() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    // The button's text: the name green while automated, else with the
    // aggression marker when the unit sets its own.
    static std::string MakeLabel(const CUnit& unit);

private:
    CButtonObserverGlue<CParentUnitEntry> m_SelectGlue;
    mutable CRef<CUnit> m_Unit;
};

namespace unit_rows
{
// The click of a unit row: the unit alone selected at the next input step,
// the map centred on it, and with Control a land unit's subordinates added.
void SelectUnitFromRow(CInGameIdler& shell, CUnit& unit);
} // namespace unit_rows
