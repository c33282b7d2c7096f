#pragma once
// The brigade list of the selected unit's panel: a header with the unit's
// counts, a fleet's stacking penalty and an inner list with a brigade row for
// every construction assigned to the unit, then for every sub-unit by its
// type's priority. The inner list is made anew whenever the unit's brigades
// change, and the panel is then asked for one new layout.

#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

#include <cstdint>
#include <vector>

class CListBox;
class CMilitaryConstruction;
class CUnit;

// What the brigade list computes.
namespace brigade_list
{
// The positions of priorities sorted highest first, equal ones in their
// order.
std::vector<int> OrderByPriority(const std::vector<int>& priorities);
// A fleet's stacking penalty in thousandths from its total hull and the
// three tuning constants, each in thousandths; the product in 64 bits.
std::int32_t GetStackingPenalty(std::int64_t hull, std::int32_t limit, std::int32_t multiplier,
                                std::int32_t maximum);
// The penalty as the positioning text shows it: green 0% below 1, else red
// and the whole percentage.
std::string FormatPositioning(std::int32_t penalty);
// The constructions assigned to the unit, in the queue order of its
// country's constructions.
std::vector<CMilitaryConstruction*> FindAssignedConstructions(const CUnit& unit);
} // namespace brigade_list

class CWindowForSubUnitsEntry : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_subunits";

    CWindowForSubUnitsEntry(CInGameIdler& shell, CUnit& unit, CUnitPanelHost& panel);
    ~CWindowForSubUnitsEntry() override;

    // The header, the positioning text and the inner list anew.
    void Fill();
    // The inner rows refreshed while they still match the unit; else the
    // list is filled anew and a layout is asked for.
    void Refresh() override;
    SGuiPoint GetSize() const override;
    bool NeedsLayout() const override { return m_NeedsLayout; }
    STooltip GetTooltip(const CGuiObject* element) const override;
    bool ContainsElement(const CGuiObject* element) const override;

    CListBox* GetInnerList() const;

private:
    void FillHeader(const CUnit& unit);
    void FillList(CUnit& unit);
    bool IsListCurrent(const CUnit& unit) const;

    mutable CRef<CUnit> m_Unit;
    CUnitPanelHost& m_Panel;
    bool m_NeedsLayout = false;
};
