#pragma once
// The deployment side bar: the units and buildings of the player's country
// that wait to be put on the map. In queue mode a row per waiting record;
// its click starts placing it on the map and, for a unit, lists the
// player's units it may join at once (target mode), where a click posts the
// deploy command. A unit's row pressed and moved over the open
// order-of-battle browser hands the browser a drag whose drop posts the
// same command. The rows keep the records and units by identity.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "gui/tooltip.h"
#include "persistence/id.h"
#include "persistence/ref.h"
#include "screens/oob/deployment_drop.h"
#include "screens/unitpanel/window_side_menu.h"

#include <memory>
#include <vector>

class CDeployment;
class CGuiObject;
class CListBox;
class CSideMenuDeploy;
class CUnit;
class CUnitDeployment;

// The drop of a waiting unit's drag on a unit of the browser: the deploy
// command with that unit as target, and nothing else.
class CDeploymentDropCallback final : public CDropAndAssignUnitDeploymentCallback
{
public:
    CDeploymentDropCallback(const CID& deployment, CInGameIdler& shell) : m_Deployment(deployment), m_Shell(shell) {}

    bool CanDeployAt(const CUnit& target) const override;
    void OnDrop(CUnit& target) override;

private:
    CID m_Deployment;
    CInGameIdler& m_Shell;
};

class CDeploymentMenuMouseObserver final : public CSideMenuMouseObserver
{
public:
    explicit CDeploymentMenuMouseObserver(CInGameIdler& shell) : m_Shell(shell) {}
    ~CDeploymentMenuMouseObserver() override;

    void SetBar(CSideMenuDeploy* bar) { m_Bar = bar; }
    // Hands an armed drag to the browser once the pointer is over it.
    void Update() override;
    void Arm(const CID& deployment);
    void Reset();

    bool IsArmed() const { return m_DragArmed; }
    const CID& GetArmedDeployment() const { return m_Armed; }
    CDeploymentDropCallback* GetCallback() const { return m_Callback.get(); }

private:
    void DropCallback();

    CInGameIdler& m_Shell;
    CSideMenuDeploy* m_Bar = nullptr;
    CID m_Armed;
    std::unique_ptr<CDeploymentDropCallback> m_Callback;
    bool m_DragArmed = false;
};

// A waiting record of the queue.
class CDeploymentEntry final : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "deployment_entry";

    CDeploymentEntry(CInGameIdler& shell, CSideMenuDeploy& bar, const CDeployment& deployment);
    ~CDeploymentEntry() override;

    // Placing starts; a unit's targets are listed, anything else clears
    // the selection.
    void Select() override;
    void OnSelectPressed();
    // The select button is off while the staged setup's stage is confirmed.
    void RefreshWidgets();
    // A building's row keeps its counter icons hidden.
    void ShowObject() override;
    const CID& GetDeploymentId() const { return m_Deployment; }

private:
    void HideCounter() const;

    CInGameIdler& m_Shell;
    CSideMenuDeploy& m_Bar;
    CID m_Deployment;
    bool m_HasCounter = false;
    CButtonObserverGlue<CDeploymentEntry> m_SelectGlue;
};

// A unit the waiting unit may join.
class CDeploymentTargetEntry final : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "deployment_target_entry";

    CDeploymentTargetEntry(CInGameIdler& shell, CSideMenuDeploy& bar, const CDeployment& deployment, CUnit& target);
    ~CDeploymentTargetEntry() override;

    // The deploy command into the target; placing and target mode end.
    void Select() override;
    // A target the record may no longer go to lists the targets anew.
    void RefreshWidgets();
    CUnit* GetTarget() const;

private:
    CInGameIdler& m_Shell;
    CSideMenuDeploy& m_Bar;
    CID m_Deployment;
    mutable CRef<CUnit> m_Target;
    CButtonObserverGlue<CDeploymentTargetEntry> m_SelectGlue;
};

class CSideMenuDeploy final : public CWindowSideMenu
{
public:
    static constexpr const char* LIST_NAME = "deployment_queue";

    explicit CSideMenuDeploy(CInGameIdler& shell);
    ~CSideMenuDeploy() override;

    // Queue mode with a fresh queue.
    void Show() override;
    // Placing ends.
    void Hide() override;
    void Refresh() override;
    void Update() override;
    bool Reload() override;
    bool HasTooltip(const CGuiObject* element) const;
    STooltip GetTooltip(const CGuiObject* element) const;

    void RebuildQueue();
    void ShowTargets(const CID& deployment);
    void LeaveTargetMode() { m_TargetMode = false; }
    // Map placement of the record, or none.
    void SetPlacement(const CDeployment* deployment);
    void OnClose();

    bool IsInTargetMode() const { return m_TargetMode; }
    bool IsPlacing() const { return m_Placing; }
    CListBox* GetList() const;
    CDeploymentMenuMouseObserver& GetDragHook() const;
    // The waiting record of the player's country with the identity; null
    // once placed or gone.
    CDeployment* FindDeployment(const CID& id) const;
    // The player's units the waiting unit may join at once: by level from
    // the theatres down, in the country's order within a level.
    static std::vector<CUnit*> ListTargets(const CUnitDeployment& deployment);

private:
    void OnWindowMade() override;
    void BindClose(bool attach);
    void FillTargets();
    void UpdateQueue();
    void RefreshRows();
    int CountDeployments() const;

    CButtonObserverGlue<CSideMenuDeploy> m_CloseGlue;
    bool m_TargetMode = false;
    CID m_TargetDeployment;
    bool m_EnteringTargetMode = false;
    float m_SavedQueueScroll = 0.0f;
    bool m_QueueRebuildForced = false;
    bool m_Placing = false;
};
