#pragma once
// The request dialog of an expeditionary force: the player lends one unit
// with everything under it, or asks for a lent one back. The units that
// qualify stand in a browser with an army, an air and a navy tab; the army
// tab shows the tree as the units are expanded. One unit is chosen at a time
// and named in the dialog's copy of the action.
//
// CBrowserItem is one unit of the browser: its expand button opens the
// unit's children on the army tab, its box chooses the unit.

#include "gui/listbox_item.h"
#include "persistence/ref.h"
#include "screens/diplomacy/diplomatic_request_dialog.h"

#include <cstdint>
#include <vector>

class CButton;
class CCheckBox;
class CCountry;
class CExpeditionaryForceDialog;
class CListBox;
class CSendExpeditionaryForceAction;
class CUnit;

class CBrowserItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "expedition_entry";
    static constexpr const char* CHECK_BOX = "select_frame";
    static constexpr const char* EXPAND_BUTTON = "expand";

    CBrowserItem(CInGameIdler& shell, CExpeditionaryForceDialog& dialog, CUnit& unit, int depth);
    ~CBrowserItem() override;
    CBrowserItem(const CBrowserItem&) = delete;
    CBrowserItem& operator=(const CBrowserItem&) = delete;
    void DestroyWindow() override;

    // The expand button follows the children, the row its depth.
    void Refresh() override;
    // The box ticked or unticked by the dialog, without a word to it.
    void Tick();
    void Untick();

    const CRef<CUnit>& GetUnit() const { return m_Unit; }
    CCheckBox* GetCheckBox() const { return m_CheckBox; }
    CButton* GetExpandButton() const { return m_Expand; }
    int GetDepth() const { return m_Depth; }

private:
    void OnTicked();
    void OnUnticked();
    void OnExpand();
    void Detach();

    CInGameIdler& m_Shell;
    CExpeditionaryForceDialog& m_Dialog;
    CRef<CUnit> m_Unit;
    int m_Depth;
    bool m_Choosable = true;
    CCheckBox* m_CheckBox = nullptr;
    CButton* m_Expand = nullptr;
    CCheckBoxObserverGlue<CBrowserItem> m_BoxGlue;
    CButtonObserverGlue<CBrowserItem> m_ExpandGlue;
};

class CExpeditionaryForceDialog : public CDiplomaticRequestDialog
{
public:
    static constexpr const char* WINDOW_TYPE = "ExpeditionDialog";
    static constexpr const char* LIST = "unitlist_list";
    enum ETab : int
    {
        AIR_TAB = 0,
        NAVY_TAB = 1,
        ARMY_TAB = 2,
    };

    CExpeditionaryForceDialog(CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view);
    ~CExpeditionaryForceDialog() override;

    // The list follows the units; agree is enabled while the copy would pass.
    bool Update() override;
    void Agree() override;
    void Decline() override;
    bool IsStillValid() const override;

    // Every row of that unit chosen.
    void PreselectUnit(const CRef<CUnit>& unit);
    void SelectRow(CBrowserItem& row);
    void UnselectRow(CBrowserItem& row);
    void ShowTab(int tab);
    void RebuildList();

    int GetTab() const { return m_Tab; }
    // The chosen unit, or the empty reference.
    const CRef<CUnit>& GetChosen() const { return m_Chosen; }
    const CSendExpeditionaryForceAction& GetExpedition() const;
    CListBox* GetList() const;
    // The rows the walk would list on the tab for the copy's form.
    int CountRows() const;
    // The rows shown under an expanded unit on the army tab.
    static int CountVisibleRows(const CUnit& unit);
    // The unit and everything under it.
    static int CountTree(const CUnit& unit);

private:
    struct SListed
    {
        CUnit* m_Unit;
        int m_Depth;
    };
    CSendExpeditionaryForceAction& GetMutableExpedition();
    // The units the tab lists for the copy's form, each with its depth in the tree.
    std::vector<SListed> ListUnits() const;
    void TickFollowing(const CBrowserItem& row, int count, bool ticked) const;
    void RefreshDescription();
    bool CanAgree() const;
    void OnTabButton(CButton* button);
    void Detach();

    int m_Tab = ARMY_TAB;
    CRef<CUnit> m_Chosen;
    CButtonObserverGlue<CExpeditionaryForceDialog> m_TabGlue;
    std::vector<CButton*> m_TabButtons;
};
