// The statistics ledger's pie pages (22 to 25): the player's forces as four
// pies each, the split by number of sub-units, supply consumption, fuel
// consumption and reinforcement need; page 22 divides all forces into land,
// air and naval, pages 23 to 25 one kind of force by unit type.

#include "screens/ledger/statistics_ledger.h"

#include "application/in_game_idler.h"
#include "core/color.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "gui/ledger_table_model.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "persistence/country_tag.h"
#include "screens/ledger/ledger_page_values.h"
#include "screens/ledger/ledger_pie_chart.h"
#include "screens/ledger/ledger_pie_figures.h"
#include "screens/ledger/ledger_tooltips.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Gathers the player's units into force slices and puts four pie widgets on the screen from them.
// A page builder collects slices, through AllForces or ForcesByType, has MakeLedgerPieEntries turn
// them into four entry lists, and passes those to BuildPies. BuildPies creates one chart per list
// and keeps the pointers in m_PieCharts, which ReleasePies later releases and clears. The charts
// must be released before another set is built, since BuildPies overwrites the stored pointers.
constexpr const char* PIE_OFFSETS[] = {"pie_one_offset", "pie_two_offset", "pie_three_offset", "pie_four_offset"};
constexpr const char* PIE_HEADINGS[] = {"LEDGER_UNIT_SPLIT", "LEDGER_SUPPLY_CONSUMPTION", "LEDGER_FUEL_CONSUMPTION",
                                        "LEDGER_UNIT_REINFORCE_NEED"};
// BuildPies indexes the entry lists with a counter that runs to PIE_COUNT, so both counts have to
// agree.
static_assert(LEDGER_PIE_COUNT == CStatisticsLedger::PIE_COUNT);

enum ESubUnitKind
{
    SUBUNIT_BRIGADE,
    SUBUNIT_WING,
    SUBUNIT_SHIP,
};

// The raw value is in thousandths: 2500 becomes 2.5.
float Amount(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }

const std::vector<std::unique_ptr<CUnit>>& UnitsOf(const CCountry* country)
{
    // The result is a reference, so the empty list has to outlive the call. With no country the
    // callers' loops simply run zero times.
    static const std::vector<std::unique_ptr<CUnit>> none;
    return country != nullptr ? country->GetUnits().GetUnits() : none;
}

// Land, air and naval: a unit's consumption by its kind, a sub-unit's count
// and need by its own.
std::vector<SLedgerForceSlice> AllForces(const CCountry* country)
{
    std::vector<SLedgerForceSlice> slices = {
        {RenderLedgerText("LEDGER_LAND"), CColor(1, 0, 0, 1), "LEDGER_BRIGADE_TITLE", {}},
        {RenderLedgerText("LEDGER_AIR"), CColor(0, 1, 0, 1), "AIRWINGS", {}},
        {RenderLedgerText("LEDGER_NAVAL"), CColor(0, 0, 1, 1), "LEDGER_SHIP_TITLE", {}},
    };
    // These references point into the vector, so no slice may be added while they are in use.
    SLedgerForceSums& land = slices[0].m_Sums;
    SLedgerForceSums& air = slices[1].m_Sums;
    SLedgerForceSums& naval = slices[2].m_Sums;
    for (const std::unique_ptr<CUnit>& unit : UnitsOf(country))
    {
        if (unit == nullptr)
            continue;
        // A unit of none of the three kinds adds no consumption, yet its sub-units are still
        // counted below.
        SLedgerForceSums* consumer = unit->IsLand() ? &land : unit->IsNaval() ? &naval : unit->IsAir() ? &air : nullptr;
        if (consumer != nullptr)
        {
            consumer->m_Supply += Amount(unit->GetSupplyConsumption());
            consumer->m_Fuel += Amount(unit->GetFuelConsumption());
        }
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            if (subUnit == nullptr)
                continue;
            // The sub-unit's own kind decides, not its unit's: a naval unit with two ships and one
            // wing adds 2 to naval and 1 to air, while its supply and fuel go wholly to naval.
            SLedgerForceSums& sums = subUnit->IsRegiment() ? land : subUnit->IsWing() ? air : naval;
            ++sums.m_Count;
            sums.m_Need += Amount(subUnit->GetReinforcementNeed());
        }
    }
    return slices;
}

bool IsOfKind(const CSubUnit& subUnit, int kind)
{
    // Values other than brigade and wing count as ship, here and in CountNounOf, so a new kind
    // needs a case in both.
    switch (kind)
    {
    case SUBUNIT_BRIGADE: return subUnit.IsRegiment();
    case SUBUNIT_WING: return subUnit.IsWing();
    default: return subUnit.IsShip();
    }
}

const char* CountNounOf(int kind)
{
    switch (kind)
    {
    case SUBUNIT_BRIGADE: return "LEDGER_BRIGADE_TITLE";
    case SUBUNIT_WING: return "AIRWINGS";
    default: return "LEDGER_SHIP_TITLE";
    }
}

// One slice per unit type with sub-units of the kind, in type order, its
// colour the palette's next, wrapping. A sub-unit whose type lies outside
// the database is left out.
std::vector<SLedgerForceSlice> ForcesByType(const CCountry* country, int kind, const std::vector<CColor>& palette)
{
    const int typeCount = CSubUnitDataBase::GetInstance().GetTypeCount();
    struct SUnitTypeTotals
    {
        SLedgerForceSums m_Sums;
        std::string m_Name;
        // Marks a type that has at least one sub-unit, so a type whose sums are all zero still
        // gets its slice.
        bool m_Shown = false;
    };
    std::vector<SUnitTypeTotals> totals(static_cast<std::size_t>(typeCount));
    for (const std::unique_ptr<CUnit>& unit : UnitsOf(country))
    {
        if (unit == nullptr)
            continue;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            if (subUnit == nullptr || !IsOfKind(*subUnit, kind))
                continue;
            // The type index is the position in totals, so it is checked against the table's size
            // before use.
            const int index = subUnit->GetType().GetIndex();
            if (index < 0 || index >= typeCount)
                continue;
            SUnitTypeTotals& record = totals[static_cast<std::size_t>(index)];
            record.m_Shown = true;
            // Consumption is read from the sub-unit here, unlike in AllForces, because one unit
            // may hold several types and its total could not be split among them.
            record.m_Sums.m_Supply += Amount(subUnit->GetSupplyConsumption());
            record.m_Sums.m_Fuel += Amount(subUnit->GetFuelConsumption());
            if (record.m_Name.empty())
                record.m_Name = subUnit->GetType().GetName();
            ++record.m_Sums.m_Count;
            record.m_Sums.m_Need += Amount(subUnit->GetReinforcementNeed());
        }
    }
    std::vector<SLedgerForceSlice> slices;
    for (const SUnitTypeTotals& record : totals)
        if (record.m_Shown)
        {
            // The number of slices so far picks the colour, not the type index: if only types 2
            // and 7 occur, they get palette entries 0 and 1.
            slices.push_back({record.m_Name, LedgerPieColour(palette, slices.size()), CountNounOf(kind), record.m_Sums});
        }
    return slices;
}

} // namespace

void CStatisticsLedger::BuildAllForcesPiePage()
{
    ShowOverlay(false);
    BuildPies(MakeLedgerPieEntries(AllForces(m_Shell.GetPlayerTag().GetCountry())));
}

void CStatisticsLedger::BuildLandForcesPiePage() { BuildUnitTypePiePage(SUBUNIT_BRIGADE); }

void CStatisticsLedger::BuildAirForcesPiePage() { BuildUnitTypePiePage(SUBUNIT_WING); }

void CStatisticsLedger::BuildNavalForcesPiePage() { BuildUnitTypePiePage(SUBUNIT_SHIP); }

void CStatisticsLedger::BuildUnitTypePiePage(int kind)
{
    // GetPalette supplies the colours here, while the page of all forces uses the three fixed ones
    // set in AllForces.
    ShowOverlay(false);
    BuildPies(MakeLedgerPieEntries(ForcesByType(m_Shell.GetPlayerTag().GetCountry(), kind, GetPalette())));
}

void CStatisticsLedger::BuildPies(const TLedgerPieEntries& entries)
{
    // The two corners serve only to give the size shared by the four pies. A missing position
    // counts as (0, 0).
    const CPoint<int> upperLeft = FindLedgerPosition(m_Gui, "pie_UL");
    const CPoint<int> lowerRight = FindLedgerPosition(m_Gui, "pie_LR");
    const int width = lowerRight.m_X - upperLeft.m_X;
    const int height = lowerRight.m_Y - upperLeft.m_Y;
    const int halfWidth = m_Graphics != nullptr ? m_Graphics->GetScreenWidth() / 2 : 0;
    const int halfHeight = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() / 2 : 0;
    for (int pie = 0; pie < PIE_COUNT; ++pie)
    {
        const CPoint<int> offset = FindLedgerPosition(m_Gui, PIE_OFFSETS[pie]);
        // Offsets are subtracted from the screen's centre, so a positive one moves the pie left
        // and up: on a screen 1280 wide, an offset of 200 puts the centre at 640 - 200 = 440.
        auto* chart = new CPieChartLedgerGraphical(m_Graphics, entries[static_cast<std::size_t>(pie)], m_Gui, this,
                                                   width, height, halfWidth - offset.m_X, halfHeight - offset.m_Y);
        m_PieCharts[static_cast<std::size_t>(pie)] = chart;
        chart->SetHeading(RenderLedgerText(PIE_HEADINGS[pie]));
        if (pie == 0)
            chart->Show();
    }
    HideGraphArea();
    // Shows the whole set once the graph area is hidden; for the first pie this is a second Show,
    // which the widget allows.
    for (CPieChartLedgerGraphical* chart : m_PieCharts)
        chart->Show();
}

void CStatisticsLedger::ReleasePies()
{
    // The loop variable is a reference to the stored pointer, so setting it to null at the end
    // clears the slot itself and a second call skips it.
    for (CPieChartLedgerGraphical*& chart : m_PieCharts)
    {
        if (chart == nullptr)
            continue;
        // Comes before the delete, as it frees the chart's parts; the chart itself is still alive
        // for the GetGui call that follows.
        chart->Release();
        // The GUI deletes what it holds; a chart built without one is ours.
        if (chart->GetGui() == nullptr)
            delete chart;
        chart = nullptr;
    }
}
