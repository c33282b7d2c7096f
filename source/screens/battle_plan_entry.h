#pragma once
// A row of the battle plan window: the plan's title and country flag, for a
// plan file its bare file name, and for a plan in play its visibility
// toggle and, on the player's own plans, its sharing toggle. Choosing the
// row's background selects its plan in the window.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "gui/tooltip.h"

#include <string>

class CBattlePlan;
class CBattlePlanManager;
class CButton;
class CCheckBox;
class CGuiObject;
class CInGameIdler;

// Shows the frame (from 1) of a button's sprite, whatever its state.
void ShowButtonFrame(CGuiObject* button, int frame);

class CBattlePlanEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "battleplan_entry";

    CBattlePlanEntry(CInGameIdler& shell, CBattlePlan& plan, CBattlePlanManager& manager);
    ~CBattlePlanEntry() override;
    CBattlePlanEntry(const CBattlePlanEntry&) = delete;
    CBattlePlanEntry& operator=(const CBattlePlanEntry&) = delete;
    void DestroyWindow() override;

    // Every element from the plan.
    void Refresh() override;
    // The window hears of the row chosen.
    void SetSelected(bool selected) override;
    STooltip GetTooltip(const CGuiObject* element) const;

    void OnBackground();
    void OnVisibility();
    void OnShare();

    CBattlePlan& GetPlan() const { return m_Plan; }
    // "a/b/c.d.pln" gives "c".
    static std::string BareFileName(const std::string& path);
    // The shared-with lines of the plan's country's allies.
    static std::string SharedWithText(const CBattlePlan& plan);

private:
    void LetGoOfElements();

    CInGameIdler& m_Shell;
    CBattlePlan& m_Plan;
    CBattlePlanManager& m_Manager;
    CCheckBox* m_Background = nullptr;
    CButton* m_Visibility = nullptr;
    CButton* m_Share = nullptr;
    CCheckBoxObserverGlue<CBattlePlanEntry> m_BackgroundGlue;
    CButtonObserverGlue<CBattlePlanEntry> m_VisibilityGlue;
    CButtonObserverGlue<CBattlePlanEntry> m_ShareGlue;
};
