#pragma once
// The small panel of one unit: its name, counter, activity, strength,
// organisation and leader, and the buttons that narrow the selection to it
// or open the choice of its leader. The shell keeps one per selected unit;
// the single-unit panel lists one for its unit, with an editable name.

#include "gui/observers.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

#include <memory>
#include <string>
#include <vector>

class CCountry;
class CLeader;
class CLeaderAssignmentPanel;
class CUnit;
class CUnitView;

// The panels marked with Shift on their only-buttons; once Shift is let go
// the shell makes the selection exactly their units.
struct SMarkedUnitPanels
{
    std::vector<CUnitView*> m_Panels;
    bool m_Pending = false;

    bool Contains(const CUnitView* panel) const;
    // The panel leaves the list; the pending mark goes with the last one.
    void Remove(const CUnitView* panel);
    void Clear();
};

// What the unit panel shows, worked out from the unit alone.
namespace unit_view_figures
{
// The counter's size code by level: theatre 5, army group 4, army 3, corps
// 2, a division 1 with more than one sub-unit and 0 with one or none, a
// fleet 1, an air unit 0.
int GetSizeCode(const CUnit& unit);
// The strength as the panel shows it: an army's men, red below half of its
// maximum; a fleet's or air unit's number of sub-units.
std::string GetStrengthText(const CUnit& unit);
// The activity frame: 4 attacking, 3 defending, 2 retreating, 6 delayed,
// 5 moving, 1 ready to move, else 6.
int GetActivityFrame(const CUnit& unit);
// The activity's tooltip, by the same order; empty for a unit that is
// ready and fit.
std::string GetActivityText(const CUnit& unit);
// The leader may be changed where the unit stands and as it is now.
bool IsLeaderButtonEnabled(const CUnit& unit, const CCountry* player);
// The strength and counter tooltips: a line per sub-unit.
std::string GetStrengthTooltip(const CUnit& unit);
std::string GetCounterTooltip(const CUnit& unit);
// The strength bar's tooltip: the sum against the maximum with one decimal;
// 0.0 % for a unit without a maximum.
std::string GetStrengthBarTooltip(const CUnit& unit);
// A name typed into the panel keeps none of these: quotes, line breaks and
// the other control bytes.
bool IsForbiddenNameCharacter(char character);
} // namespace unit_view_figures

class CUnitView : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "unitpanel";
    static constexpr const char* COUNTER_SPRITE_PREFIX = "GFX_counter_";
    static constexpr const char* PORTRAIT_SPRITE = "GFX_empty_position";
    static constexpr const char* PORTRAIT_FOLDER = "gfx/pictures/portraits/";
    // How far a marked panel's only-button moves to the right.
    static constexpr int MARKED_SHIFT = 15;

    CUnitView(CUnit& unit, CInGameIdler& shell, bool editableName, SMarkedUnitPanels* marked);
    ~CUnitView() override;

    void Refresh() override { Update(); }
    // Every element from the unit; nothing while the panel is hidden or its
    // unit gone.
    void Update() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    bool ContainsElement(const CGuiObject* element) const override;

    void OnRemoveFromSelection();
    void OnOnlyThisUnit();
    void OnLeaderButton();
    void OnLeaderPressed();

    CUnit* GetUnit() const;
    // The unit as last found, without a look-up; compared only.
    const CUnit* GetCachedUnit() const { return m_Unit.GetCached(); }
    CLeaderAssignmentPanel* GetLeaderPanel() const { return m_LeaderPanel.get(); }
    // The name typed into the panel, its quotes taken away.
    std::string GetTypedName() const;

private:
    void Build(CUnit& unit);
    void ShowCounter(const CUnit& unit);
    void PlaceOnlyButton();
    void UpdateLeaderPanel();
    void UpdateLeader(const CUnit& unit);
    void ShowPortrait(const CLeader& leader);
    void UpdateBars(const CUnit& unit);
    void CommitName();
    STooltip GetPanelTooltip(const CUnit& unit, const CGuiObject* element) const;

    mutable CRef<CUnit> m_Unit;
    bool m_EditableName;
    std::unique_ptr<CLeaderAssignmentPanel> m_LeaderPanel;
    CButtonObserverGlue<CUnitView> m_RemoveGlue;
    CButtonObserverGlue<CUnitView> m_OnlyGlue;
    CButtonObserverGlue<CUnitView> m_LeaderGlue;
    CButtonObserverGlue<CUnitView> m_PhotoGlue;
    // The leader the portrait shows, compared only; null before the first
    // update.
    const CLeader* m_PortraitLeader = nullptr;
    SMarkedUnitPanels* m_Marked;
    SGuiPoint m_OnlyHome{};
};
