#pragma once
// The panel rows that tell what the selected unit does and lacks: its
// orders with a button that cancels them, the sub-units an AI-commanded
// headquarters asks for, and one row per battle it fights in; a click on a
// battle selects it and centres the map on it.

#include "gui/observers.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

#include <cstdint>
#include <string>
#include <vector>

class CCombat;
class CUnit;

namespace unit_rows
{
// "WE_NEED" with the counts above 0 as icons; nothing for a counts list of
// another length than the sub-unit types.
std::string FormatNeeds(const std::vector<int>& counts);
std::string FormatNeedsTooltip(const std::vector<int>& counts);
} // namespace unit_rows

class CCurrentOrdersEntry : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_current_orders";

    CCurrentOrdersEntry(CInGameIdler& shell, CUnit& unit);
    ~CCurrentOrdersEntry() override;

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    // A cancellable order is replaced by none; without one a land unit's
    // movement is stopped.
    void OnCancelOrder();

private:
    CButtonObserverGlue<CCurrentOrdersEntry> m_CancelGlue;
    mutable CRef<CUnit> m_Unit;
};

class CDesiredAssetsEntry : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_desired_assets";

    CDesiredAssetsEntry(CInGameIdler& shell, CUnit& unit);

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;

private:
    const std::vector<int>* GetNeeds() const;

    mutable CRef<CUnit> m_Unit;
};

class CCombatEntry : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "combat_entry";

    // The battle is read only while the unit still fights in it.
    CCombatEntry(CInGameIdler& shell, CUnit& unit, CCombat& battle);
    ~CCombatEntry() override;

    void Refresh() override;
    void Select() override;
    STooltip GetTooltip(const CGuiObject* element) const override;

private:
    // The battle while it is still the unit's and valid; else null.
    CCombat* GetCurrentBattle() const;

    CButtonObserverGlue<CCombatEntry> m_SelectGlue;
    mutable CRef<CUnit> m_Unit;
    CCombat* m_Battle;
};
