#pragma once
// The status strip of the selected unit's panel: attrition, location, supply
// source, combat width, speed, the supply and fuel stocks of the province
// that supplies the unit, its status icons and its transport weight, each
// explained in a tooltip. A button beside the location centres the map on it.

#include "gui/observers.h"
#include "persistence/ref.h"
#include "screens/unitpanel/unit_view_base_entry.h"

#include <cstdint>

class CProvince;
class CUnit;

// What the status strip computes.
namespace unit_status
{
// The attrition text of thousandths of a percent: "-" below 0, the whole
// percent of the magnitude and "%".
std::string FormatAttrition(std::int32_t attrition);
// The days of requirement a full stock holds, in thousandths: the whole
// days of the tuning constant, at least one.
std::int64_t GetFullStockDays(std::int32_t supplyPoolDays);
// A stock's ratio to the full stock in thousandths; a province without a
// requirement is fully stocked.
std::int64_t GetStockRatio(std::int64_t stock, std::int64_t requirement, std::int64_t fullDays);
// A base's efficiency in thousandths from its capacity and the sub-units
// based there (both thousandths): 250 to 1000, 250 with none.
std::int64_t GetBaseEfficiency(std::int64_t capacity, std::int64_t based);
// The number with no decimals when whole, else with two.
std::string FormatShort(std::int64_t value);
// The province that supplies the unit: its location for a land unit; the
// province of a fleet's or an air unit's base (of the carrier fleet's base
// for an air unit on a carrier), else its location.
CProvince* FindSupplyProvince(const CUnit& unit);
} // namespace unit_status

class CUnitStatusEntry : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "sup_unit_status";
    static constexpr const char* LOCATION_BUTTON = "unit_location_button";

    CUnitStatusEntry(CInGameIdler& shell, CUnit& unit);
    ~CUnitStatusEntry() override;

    void Refresh() override;
    STooltip GetTooltip(const CGuiObject* element) const override;

private:
    void OnLocationButton();
    void RefreshSupplySource(const CUnit& unit);
    void RefreshStocks(CUnit& unit);
    void RefreshIcons(const CUnit& unit);
    std::string GetSupplySourceText(const CUnit& unit) const;
    STooltip GetBaseTooltip(const CUnit& unit) const;
    std::string GetSupplyTooltip(CUnit& unit, bool fuel) const;
    std::string GetDistanceTooltip(const CUnit& unit) const;
    std::string GetSpeedTooltip(const CUnit& unit) const;
    std::string GetDelayTooltip(const CUnit& unit) const;

    CButtonObserverGlue<CUnitStatusEntry> m_LocationGlue;
    mutable CRef<CUnit> m_Unit;
};
