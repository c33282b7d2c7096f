#pragma once
// The brigade rows of the selected unit's panel: one per sub-unit of the
// unit and one per brigade construction that will join it, and the rows of
// the list from which a brigade's upgrade target is chosen.

#include "gui/observers.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

#include <cstdint>

class CCountry;
class CMilitaryConstruction;
class CSubUnit;
class CSubUnitDefinition;

// The figures of a brigade row.
namespace brigade_figures
{
// The experience frame of an effective experience in thousandths: 1 below
// 1.000, else the tenth of the experience in whole units, rounded to even,
// plus 2; at most 11.
int GetExperienceFrame(std::int32_t experience);
// A bar's whole percentage of value over maximum; a value above the
// maximum fills it, and a maximum that is not above 0 leaves it empty.
int GetBarPercentage(std::int32_t value, std::int32_t maximum);
// The done share of a construction as a percentage in thousandths; 0 for a
// duration that is not above 0.
std::int32_t GetProgressPercentage(std::int32_t progress, std::int32_t duration);
// The place from 1, in the owner's list of models of the sub-unit's type, of
// the model that fits its technology levels best; 1 without a model.
int GetModelLevel(const CSubUnit& subUnit);
} // namespace brigade_figures

class CSubUnitEntry : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "subunit_entry";
    static constexpr const char* COUNTER_SPRITE_PREFIX = "GFX_counter_";
    static constexpr int UPGRADE_OPEN_FRAME = 2;
    static constexpr int PRIDE_FRAME = 3;

    CSubUnitEntry(CInGameIdler& shell, CMilitaryConstruction& construction, CUnitPanelHost& panel);
    CSubUnitEntry(CInGameIdler& shell, CSubUnit& subUnit, CUnitPanelHost& panel);
    ~CSubUnitEntry() override;

    void Refresh() override;
    // A click of the row opens the sub-unit's brigade view, once.
    void Select() override;
    STooltip GetTooltip(const CGuiObject* element) const override;

    // The row shows a sub-unit that may be upgraded where it stands to a
    // type the player's country may still build.
    bool CanUpgrade() const;
    // The upgrade button back at its first frame, and the panel's selection
    // closed when it is this row's.
    void CloseUpgradeSelection();

    bool IsConstructionRow() const { return m_ConstructionRow; }
    // The shown objects, null when they are gone (each resolved anew).
    CSubUnit* GetSubUnit() const;
    CMilitaryConstruction* GetConstruction() const;
    CUnitPanelHost& GetPanel() const { return m_Panel; }

    // The upgrade targets of the type that the country may still build, in
    // the order the data gives them.
    static std::vector<int> GetOpenTargets(const CSubUnitDefinition& type, const CCountry* country);

private:
    void Build();
    void RefreshConstruction();
    void RefreshSubUnit();
    void ShowUpgradeButton();
    const CSubUnitDefinition* GetShownType() const;
    STooltip GetConstructionTooltip() const;
    STooltip GetSubUnitTooltip(const CGuiObject* element) const;
    void OnSelectPressed();
    void OnUpgradeButton();

    CButtonObserverGlue<CSubUnitEntry> m_SelectGlue;
    CButtonObserverGlue<CSubUnitEntry> m_UpgradeGlue;
    mutable CRef<CSubUnit> m_SubUnit;
    mutable CRef<CMilitaryConstruction> m_Construction;
    CUnitPanelHost& m_Panel;
    bool m_ConstructionRow;
};

// A row of the upgrade list: one target type, or the cancel entry (-1).
class CSelectUpgradeEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "select_upgrade_entry";
    static constexpr int CANCEL = -1;

    CSelectUpgradeEntry(CInGameIdler& shell, int target, CSubUnitEntry& row);
    // A row of the multi-unit panel's upgrade-all window: a target upgrades
    // the selection's regiments to it (CInGameIdler::UpgradeRegimentsToType).
    CSelectUpgradeEntry(CInGameIdler& shell, int target);
    ~CSelectUpgradeEntry() override;

    // A target still open to the player's country posts the upgrade; every
    // choice closes the selection or the upgrade-all window.
    void Select() override;
    int GetTarget() const { return m_Target; }

private:
    void OnTarget();

    CButtonObserverGlue<CSelectUpgradeEntry> m_TargetGlue;
    CInGameIdler& m_Shell;
    // The brigade row whose selection this is; null in the upgrade-all window.
    CSubUnitEntry* m_Row;
    std::int32_t m_Target;
};
