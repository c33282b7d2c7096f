#pragma once
// The command buttons of the selected unit's panel: attach and detach, the
// headquarters of the next level or the theatre's area, disband, a new unit
// or a split, loading onto a fleet or planes and unloading, and the three
// standing orders. Each click posts a command or opens a dialog; while the
// staged setup has locked the panel the buttons that change units do nothing.

#include "gui/observers.h"
#include "persistence/id.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

class CAir;
class CArmy;
class CNavy;
class CUnit;

class CSingleUnitButtons : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_buttons_window";
    static constexpr int THEATRE_EDIT_OFF_FRAME = 1;
    static constexpr int THEATRE_EDIT_ON_FRAME = 2;

    CSingleUnitButtons(CInGameIdler& shell, CUnit& unit);
    ~CSingleUnitButtons() override;

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;

    // The fleet or the air unit in the army's province that would take it
    // on board; null when none would, or when the unit is no army.
    CNavy* FindTransportFleet() const;
    CAir* FindTransportPlane() const;
    // The identity of the unit the last new-unit click asked for; null
    // once the unit exists and was taken in.
    const CID& GetPendingNewUnit() const { return m_PendingNewUnit; }
    bool IsEditingTheatre() const { return m_EditingTheatre; }

    // The click handlers.
    void OnDetach();
    void OnAttach();
    void OnCreateHeadquarters();
    void OnEditTheatre();
    void OnTogglePrioritize(CCheckBox* box);
    void OnToggleUpgrade(CCheckBox* box);
    void OnToggleReinforce(CCheckBox* box);
    void OnLoad();
    void OnUnload();
    void OnLoadPlane();
    void OnUnloadPlane();
    void OnDisband();
    void OnNewUnit();

private:
    void Connect(const char* name, CButtonObserverGlue<CSingleUnitButtons>& glue,
                 void (CSingleUnitButtons::*handler)());
    void ConnectBox(const char* name, CCheckBoxObserverGlue<CSingleUnitButtons>& glue,
                    void (CSingleUnitButtons::*handler)(CCheckBox*));
    void RefreshAttachment(const CUnit& unit, bool locked);
    void RefreshHeadquarters(const CUnit& unit, bool locked);
    void RefreshCheckBoxes(const CUnit& unit, bool locked);
    void RefreshTransport(const CUnit& unit);
    void RefreshDisband(const CUnit& unit);
    void RefreshNewUnit(const CUnit& unit);
    void CompleteNewUnit(CUnit& unit);
    void Enable(const char* name, bool enabled) const;
    bool IsLocked() const;
    bool CanBeAttached(const CUnit& unit) const;
    bool MayGetHeadquarters(const CUnit& unit, bool locked) const;
    std::string GetHeadquartersTooltip(const char* key) const;
    std::string GetLoadPlaneTooltip(const CArmy& army) const;

    CInGameIdler& m_Shell;
    mutable CRef<CUnit> m_Unit;
    CCheckBoxObserverGlue<CSingleUnitButtons> m_PriorityGlue;
    CCheckBoxObserverGlue<CSingleUnitButtons> m_UpgradeGlue;
    CCheckBoxObserverGlue<CSingleUnitButtons> m_ReinforceGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_DetachGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_AttachGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_HeadquartersGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_LoadGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_UnloadGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_LoadPlaneGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_UnloadPlaneGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_DisbandGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_NewUnitGlue;
    CID m_PendingNewUnit;
    CButtonObserverGlue<CSingleUnitButtons> m_EditTheatreGlue;
    // The row switched the theatre editing on. The button's frame shows it,
    // but a button's frame also follows the mouse over it.
    bool m_EditingTheatre = false;
};
