#pragma once
// The plan rows of a headquarters: the objectives row hands the unit to
// this machine's military AI or takes it back, allows the AI to reorganise
// headquarters, reads the plan's objectives and sets the unit's own
// aggression by check box and slider; the power-ratio row shows the plan's
// two power estimates as bars.

#include "gui/observers.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

#include <cstdint>

class CScrollbar;
class CUnit;

namespace unit_rows
{
// The slider position a value in thousandths gives, and the value a
// position reads back, in single precision.
std::int32_t ToSliderPosition(float value);
// The automate box may be used: a headquarters, a theatre with provinces,
// nothing above it automated.
bool MayAutomate(const CUnit& unit);
// The key of the automate box's first tooltip text.
const char* GetAutomateKey(const CUnit& unit);
} // namespace unit_rows

class CPowerRatioEntry : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_power_ratios";

    CPowerRatioEntry(CInGameIdler& shell, CUnit& unit);

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;

private:
    mutable CRef<CUnit> m_Unit;
};

class CObjectivesEntry : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_objectives";
    // The slider may stand this far from the unit's value before it posts.
    static constexpr std::int32_t SLIDER_TOLERANCE = 20;

    CObjectivesEntry(CInGameIdler& shell, CUnit& unit, CUnitPanelHost& panel);
    ~CObjectivesEntry() override;

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    bool ContainsElement(const CGuiObject* element) const override;

    void OnAutomateChanged(CCheckBox* box);
    void OnReorgChanged(CCheckBox* box);
    void OnAggressionChanged(CCheckBox* box);

    CScrollbar* GetSlider() const;
    bool IsSliderEnabled() const { return m_SliderEnabled; }

private:
    void RefreshAutomated(const CUnit& unit);
    void RefreshPlayerControlled(CUnit& unit);
    void SetSlider(std::int32_t aggression);
    void EnableSlider(bool enabled);
    void PostAggression(CUnit& unit, std::int32_t position);

    CCheckBoxObserverGlue<CObjectivesEntry> m_AutomateGlue;
    CCheckBoxObserverGlue<CObjectivesEntry> m_ReorgGlue;
    CCheckBoxObserverGlue<CObjectivesEntry> m_AggressionGlue;
    mutable CRef<CUnit> m_Unit;
    CUnitPanelHost& m_Panel;
    bool m_SliderEnabled = true;
    // The slider position last posted and the unit's value it was posted
    // against: one command a position, not one a refresh until it runs.
    std::int32_t m_PostedPosition = 0;
    std::int32_t m_PostedAgainst = 0;
    bool m_Posted = false;
};
