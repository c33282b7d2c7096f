#pragma once
// The panel of the one selected unit: a list of rows that describe it in
// detail (its parents, its own unit panel, its status, orders and command
// buttons, its brigades, what it commands and carries, its battles), the
// upgrade list a brigade row opens and the stance window of the stance rows.
// The shell keeps one for the whole game.

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

#include <vector>

class CCombat;
class CInGameIdler;
class CListBox;
class CUnit;
class CWindow;

class CSingleUnitPanel : public CUnitPanelHost
{
public:
    static constexpr const char* WINDOW_TYPE = "single_unitpanel";
    static constexpr const char* UPGRADE_WINDOW = "select_upgrade_window";
    static constexpr const char* STANCE_WINDOW = "sup_stance_change_window";

    // The rows of the list, top to bottom; a unit shows those of its kind.
    enum ERow
    {
        ROW_PARENT,
        ROW_UNIT_VIEW,
        ROW_STATUS,
        ROW_CURRENT_ORDERS,
        ROW_OBJECTIVES,
        ROW_LAND_STANCE,
        ROW_AIR_STANCE,
        ROW_NAVAL_STANCE,
        ROW_POWER_RATIO,
        ROW_DESIRED_ASSETS,
        ROW_BUTTONS,
        ROW_SUBUNITS,
        ROW_CHILD_UNITS,
        ROW_LOADED_UNITS,
        ROW_COMBAT,
    };

    explicit CSingleUnitPanel(CInGameIdler& shell);
    ~CSingleUnitPanel() override;
    CSingleUnitPanel(const CSingleUnitPanel&) = delete;
    CSingleUnitPanel& operator=(const CSingleUnitPanel&) = delete;

    // The shell sets the unit before showing the panel for it.
    void SetUnit(CUnit* unit);
    CUnit* GetUnit() const;
    void ShowForUnit();
    void Hide();
    bool IsShown() const;
    void Update();
    void Rebuild();
    void SetHorizontalPosition(int x);
    void PlaceUpgradeList();
    STooltip GetTooltip(const CGuiObject* element) const;
    bool OwnsElement(const CGuiObject* element) const;
    void OnOrderOfBattleButton();

    // The row host.
    void RequestRebuild() override { m_RebuildRequest = true; }
    void OpenUpgradeSelection(CSubUnitEntry& row) override;
    void CloseUpgradeSelection() override;
    const CSubUnitEntry* GetUpgradeSelectionOwner() const override { return m_UpgradeRow; }

    // The rows the unit gets, in their order: the whole plan, the rows that
    // come later included.
    static std::vector<ERow> PlanRows(const CUnit& unit);
    // The unit's battles that still have units on both sides, then the
    // bombing it attacks from when it passes the same test.
    static int CountRunningCombats(const CUnit& unit);
    static std::vector<CCombat*> FindRunningCombats(const CUnit& unit);
    static bool HasAIControl(const CUnit& unit);
    // The choice list the stance rows share.
    CWindow* GetStanceChangeWindow() const override;

    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetList() const;
    CListBox* GetUpgradeList() const;
    CWindow* GetUpgradeWindow() const;
    int GetHomeX() const { return m_HomeX; }
    int GetCurrentX() const { return m_CurrentX; }

private:
    // The parent rows take the ancestors from the top, the battle rows the
    // running battles, one each in their order.
    struct SRowCursor
    {
        int m_Parent = 0;
        int m_Combat = 0;
    };
    void AddRow(ERow row, CUnit& unit, SRowCursor& cursor);
    void LayOutList();
    void DropUpgradeList();
    void MeasureUpgradeAnchor();
    static int CountAncestors(const CUnit& unit);

    bool m_RebuildRequest = false;
    CWindow* m_Window = nullptr;
    mutable CRef<CUnit> m_Unit;
    bool m_AIControl = false;
    int m_AncestorCount = 0;
    int m_CombatCount = 0;
    CInGameIdler& m_Shell;
    CButtonObserverGlue<CSingleUnitPanel> m_OrderOfBattleGlue;
    CSubUnitEntry* m_UpgradeRow = nullptr;
    // The upgrade button's place in the panel when the list opened.
    SGuiPoint m_UpgradeAnchor{};
    int m_HomeX = 0;
    int m_CurrentX = 0;
};
