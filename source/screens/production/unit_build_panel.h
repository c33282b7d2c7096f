#pragma once
// CUnitBuildPanel: what the brigade, air and ship build panels of the
// production screen share. Each lists the unit types of its kind that the
// player's country can build, sorted by a column; shows the selected type
// at the country's technology levels with its costs, build time and
// whether the free production IC covers the order; counts serial and
// parallel runs; and orders through commands. The panel reads the game
// every frame and changes it only by posting; the sub-units it makes to
// reckon statistics take no identity and are never registered.

#include "gui/observers.h"
#include "gui/reloadable.h"
#include "gui/tooltip.h"
#include "maths/fixed_point.h"
#include "screens/production/panel_window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBuildRuns;
class CBuildSortInterface;
class CClock;
class CCountry;
class CGuiObject;
class CInGameIdler;
class CListBox;
class CStagedSetupCosts;
class CStandardlistboxItem;
class CSubUnit;
class CSubUnitDefinition;
class CWindow;
struct SSortColumn;

// Closes a production panel: the staged setup closes the screen with it,
// otherwise the screen shows again.
void CloseProductionPanel(CInGameIdler& shell, bool staged, const std::function<void()>& hide);
bool IsControlHeld(const CInGameIdler& shell);

// The buildable types of the database that the filter takes and the
// country may still build, ordered by the comparator on the country's
// effective figures; equal ones in the database's order.
std::vector<const CSubUnitDefinition*> OrderBuildableTypes(const CCountry& country,
                                                           const std::function<bool(const CSubUnitDefinition&)>& takes,
                                                           const CBuildSortInterface& comparator);

class CUnitBuildPanel : public CReloadableInterface
{
public:
    // Hidden at first.
    CUnitBuildPanel(CInGameIdler& shell, std::string windowType, const std::vector<SSortColumn>& columns,
                    bool directions);
    ~CUnitBuildPanel() override;
    CUnitBuildPanel(const CUnitBuildPanel&) = delete;
    CUnitBuildPanel& operator=(const CUnitBuildPanel&) = delete;

    // The window made anew and bound again; the counts, order and selection stay.
    bool Reload() override;
    virtual void Show();
    virtual void Hide();
    virtual void Update();
    virtual bool IsVisible() const;
    virtual STooltip GetTooltip(const CGuiObject* element) const;
    virtual void OnAccept() = 0;

    // Shows the production screen again (the staged setup closes it).
    void CloseBuildPanel();
    void OnSort(CButton* button);
    void SelectType(const CSubUnitDefinition* type) { m_Selected = type; }
    const CSubUnitDefinition* GetSelectedType() const { return m_Selected; }
    CBuildRuns& GetRuns() const { return *m_Runs; }
    const CBuildSortInterface& GetComparator() const { return *m_Comparator; }
    CFixedPoint GetManpowerTotal() const { return m_ManpowerTotal; }
    CFixedPoint GetICTotal() const { return m_ICTotal; }
    CWindow* GetWindow() const { return m_Panel.Get(); }
    CListBox* FindList(const char* name) const;
    // The sub-window of the selected type.
    CWindow* GetSelectedWindow() const;
    CInGameIdler& GetShell() const { return m_Shell; }
    // The player's country; null without one.
    CCountry* GetCountry() const;

    // The tests' seams: the clock the run buttons are paced by, and the
    // staged setup's prices.
    void SetClock(std::unique_ptr<CClock> clock);
    void SetStagedSetupCosts(std::unique_ptr<CStagedSetupCosts> costs);
    const CStagedSetupCosts& GetStagedSetup() const { return *m_Staged; }

    // The effective statistics of a type under the country's levels: the
    // sub-unit, its statistics copied into a scratch type, and the level sum.
    struct SEffectiveType
    {
        std::unique_ptr<CSubUnit> m_SubUnit;
        std::unique_ptr<CSubUnitDefinition> m_Type;
        int m_LevelSum = 0;
    };
    static SEffectiveType MakeEffectiveType(const CCountry& country, const CSubUnitDefinition& type,
                                            const std::vector<int>* levels = nullptr);
    // Statistics of an effective type: "(§Y<model>+*§W)" and a line break
    // after the nearest model's name; empty without models.
    static std::string GetModelLabel(const CCountry& country, const CSubUnit& subUnit);
    // The text of a text box, instant text box or labelled button.
    static void SetTextIn(CWindow* window, const char* name, const std::string& text);

protected:
    virtual bool IsListed(const CSubUnitDefinition& type) const = 0;
    virtual CStandardlistboxItem* MakeRow(const CSubUnitDefinition& type) = 0;
    virtual bool IsReserve() const { return false; }
    // The panel's own elements (check boxes, sub-windows) bound or released.
    virtual void BindOwnElements(bool /*attach*/) {}
    // The statistics area of the selected type; empty texts without one.
    virtual void ShowSelection(const CCountry& country, const SEffectiveType& effective) = 0;
    virtual void ClearSelection() = 0;
    // "paralell_label" in the staged setup.
    virtual const char* GetStagedRunsKey() const = 0;
    virtual const char* GetSelectedWindowName() const = 0;
    // Before or after the totals: the air and ship panels test the totals
    // of the previous frame.
    virtual bool TestsAcceptAfterTotals() const { return false; }
    // The panel's own condition beside the shared ones.
    virtual bool AllowsOrder(const CCountry& /*country*/) const { return true; }

    // The derived panel's constructor binds every element once its own
    // bindings are made.
    void Attach() { Bind(true); }
    void RefreshList();
    // The costs of one unit into the totals, and its build time.
    void AddUnitCosts(const CCountry& country, const SEffectiveType& effective, bool staged, bool reserve);
    void ForgetShownType() { m_Shown = nullptr; }
    bool IsShownStale() const { return m_Shown != m_Selected; }
    void MarkShown() { m_Shown = m_Selected; }
    void ShowOnCompletion(const CSubUnitDefinition& type) const;
    // The multipliers and every text, mark and button of the order.
    void ShowOrder(const CCountry& country, bool staged);
    void ApplyAcceptRule(const CCountry& country, bool staged);
    void AddICTotal(CFixedPoint value) { m_ICTotal = CFixedPoint::FromRaw(m_ICTotal.GetRaw() + value.GetRaw()); }
    void ResetTotals();
    // The runs raised to 1 first: a minus and an accept in one frame order 1.
    void PostUnitCommands(const CSubUnitDefinition& type, bool reserve);

    void SetText(const char* name, const std::string& text) const;
    void ShowElement(const char* name, bool shown) const;
    void EnableButton(const char* name, bool enabled) const;

private:
    void Bind(bool attach);
    void OnSerialPlus();
    void OnSerialMinus();
    void OnParallelPlus();
    void OnParallelMinus();
    void OnStepReleased();
    void OnAcceptClicked() { OnAccept(); }
    bool IsCtrlDown() const;
    const SSortColumn* FindColumn(const std::string& button) const;

    CInGameIdler& m_Shell;
    CPanelWindow m_Panel;
    const std::vector<SSortColumn>& m_Columns;
    bool m_HasDirections;
    std::vector<bool> m_Directions;
    struct SBinding
    {
        const char* m_Name;
        CButtonObserverGlue<CUnitBuildPanel> m_Glue;
    };
    std::vector<SBinding> m_Buttons;
    CButtonObserverGlue<CUnitBuildPanel> m_SortGlue;
    std::unique_ptr<CBuildRuns> m_Runs;
    std::unique_ptr<CBuildSortInterface> m_Comparator;
    std::unique_ptr<CStagedSetupCosts> m_Staged;
    const CSubUnitDefinition* m_Selected = nullptr;
    const CSubUnitDefinition* m_Shown = nullptr;
    CFixedPoint m_ManpowerTotal;
    CFixedPoint m_ICTotal;
    std::int64_t m_BuildTime = 0;
    bool m_Saturated = false;
};
