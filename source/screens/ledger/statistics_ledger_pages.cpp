// The statistics ledger's first two pages: every country with its faction
// and victory points, and every province that carries points, with the
// alignment its points fall under.

#include "screens/ledger/statistics_ledger.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/gui.h"
#include "gui/ledger_table_model.h"
#include "gui/position_type.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/province.h"
#include "persistence/country_tag.h"
#include "screens/ledger/ledger_page_values.h"
#include "screens/ledger/ledger_tooltips.h"
#include "text/localised_text.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
// Builds two ledger pages and holds the helpers that turn text keys, column specs and pixel spans
// into headings, rows and header rects. Both pages take the same path: gather headings, put a
// fresh model in m_TableData, add one row per country or province, apply the saved sort with the
// first heading as its default, then place the table with one rect per column. The points of a
// province pass through its controller's faction, which decides the alignment column they appear
// in.
constexpr int GROUP_COLUMN_WIDTH = 75;

// The groups that head page 1's alignment columns, in database order.
std::vector<const CIdeologyGroup*> AlignmentGroups()
{
    // These pointers serve for the headings and again for the cells of each row, so both follow
    // this one order.
    std::vector<const CIdeologyGroup*> groups;
    for (const CIdeologyGroup* group : CIdeologyDataBase::GetInstance().GetGroups())
        if (group != nullptr && group->IsValid())
            groups.push_back(group);
    return groups;
}

// A controller whose tag names no country (a save may hold one) counts as
// neutral.
const CFaction* ControllerFaction(const CCountryTag& controller)
{
    const CCountry* country = controller.GetCountry();
    if (country == nullptr)
        return nullptr;
    const CFaction& faction = country->GetFaction();
    // GetFaction gives a reference even for a country in no faction, so validity is tested here
    // and null becomes the single sign for neutral.
    return faction.IsValid() ? &faction : nullptr;
}

// Name, value, controller, neutral and the first three groups at the fixed
// widths; every further group 75 wide.
std::vector<SLedgerRect> ProvinceColumns(std::size_t groupCount)
{
    std::vector<SLedgerRect> rects = {{0, 0, 150, 30}, {150, 0, 250, 30}, {250, 0, 350, 30}, {350, 0, 425, 30}};
    // These are right edges, not widths: the groups span 425-500, 500-575 and 575-625, so the
    // third is only 50 wide. A fourth would run from 625 to 700.
    const int fixedGroupEdges[] = {500, 575, 625};
    int left = 425;
    for (std::size_t group = 0; group < groupCount; ++group)
    {
        const int right = group < 3 ? fixedGroupEdges[group] : left + GROUP_COLUMN_WIDTH;
        rects.push_back({left, 0, right, 30});
        left = right;
    }
    return rects;
}
} // namespace

// The fallback covers a null gui, a name that finds nothing and a type that is not a position,
// since dynamic_cast yields null for the last two.
CPoint<int> FindLedgerPosition(const CGui* gui, const char* name, CPoint<int> fallback)
{
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    return type != nullptr ? type->GetPosition() : fallback;
}

// Turns a fixed-point count of thousandths into a float, so 12500 becomes 12.5. The raw value is
// narrowed to float before the division, so beyond 16777216 it may already be rounded.
float LedgerThousandths(std::int64_t raw)
{
    return static_cast<float>(static_cast<double>(static_cast<float>(raw)) / 1000.0);
}

// Columns come out in key order, and callers rely on that when they address cells by position or
// take the first heading as the default sort.
std::vector<CLedgerCellSpec> MakeLedgerColumns(std::initializer_list<const char*> keys)
{
    std::vector<CLedgerCellSpec> columns;
    columns.reserve(keys.size());
    for (const char* key : keys)
        columns.emplace_back(RenderLedgerText(key));
    return columns;
}

std::vector<std::string> LedgerHeadings(const std::vector<CLedgerCellSpec>& columns)
{
    std::vector<std::string> headings;
    headings.reserve(columns.size());
    for (const CLedgerCellSpec& column : columns)
        headings.push_back(column.m_Heading);
    return headings;
}

// Snapshots the values the specs hold at this moment. Callers refill the same specs for every row,
// so a column left untouched would repeat the previous row's value.
std::vector<CTableLedgerItem> MakeLedgerRow(const std::vector<CLedgerCellSpec>& columns)
{
    std::vector<CTableLedgerItem> row;
    row.reserve(columns.size());
    for (const CLedgerCellSpec& column : columns)
        row.push_back(column.MakeItem());
    return row;
}

// Each pair is a left and a right edge, not a left edge and a width. Neighbouring spans need not
// touch: {150, 375} followed by {385, 450} leaves a gap of 10.
std::vector<SLedgerRect> LedgerHeaderSpans(std::initializer_list<std::pair<int, int>> spans)
{
    std::vector<SLedgerRect> rects;
    rects.reserve(spans.size());
    for (const auto& [left, right] : spans)
        rects.push_back({left, 0, right, 30});
    return rects;
}

void CStatisticsLedger::BuildNationalStatisticsPage()
{
    std::vector<std::string> headings;
    for (const char* key : {"LEDGER_COUNTRY", "LEDGER_FACTION", "LEDGER_VP", "LEDGER_OFFMAP_VP", "LEDGER_TOTAL_VP"})
        headings.push_back(RenderLedgerText(key));
    // Copied now because the headings are moved into the model on the next line, while the sort
    // needs this one at the end.
    const std::string defaultHeading = headings.front();
    m_TableData = std::make_unique<CLedgerTableModel>(std::move(headings));
    m_TableData->SetTitle(LEDGER_STATISTICS_SPRITE);
    // In a multiplayer game the page keeps its title, headings and layout but gets no rows.
    if (!m_Shell.IsMultiplayerGame())
        for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        {
            if (country == nullptr || !country->Exists())
                continue;
            const std::string name = country->GetName();
            if (name.empty())
                continue;
            // Both parts stay raw integers so that the total is added exactly and scaled once:
            // 1500 and 250 give 1750, shown as 1.75.
            const long long provinces = country->GetProvinceVictoryPoints().GetRaw();
            const long long offMap = country->GetOffMapVictoryPoints().GetRaw();
            CLedgerTableModel::TRow row = {
                CTableLedgerItem(name, static_cast<int>(country->GetTag().GetIndex())),
                CTableLedgerItem(country->GetFaction().GetName(), std::string(), false),
                CTableLedgerItem(LedgerThousandths(provinces), false, std::string()),
                CTableLedgerItem(LedgerThousandths(offMap), false, std::string()),
                CTableLedgerItem(LedgerThousandths(provinces + offMap), false, std::string()),
            };
            m_TableData->AddRow(MakeLedgerRowKey(country->GetTag().GetIndex()), true, std::move(row));
        }
    ApplySavedSort(*m_TableData, defaultHeading);
    std::vector<SLedgerRect> rects;
    BuildLedgerColumnRects(rects, "nat_stat");
    PlaceTable(std::move(rects));
}

void CStatisticsLedger::BuildProvincesPage()
{
    // Headings, row cells and column rects all depend on this one list, which keeps their counts
    // equal: four fixed columns plus one per group.
    const std::vector<const CIdeologyGroup*> groups = AlignmentGroups();
    std::vector<std::string> headings;
    for (const char* key : {"LEDGER_PROVINCE", "LEDGER_VALUE", "LEDGER_CONTROLLER", "LEDGER_NEUTRAL"})
        headings.push_back(RenderLedgerText(key));
    for (const CIdeologyGroup* group : groups)
        headings.push_back(group->GetName());
    const std::string defaultHeading = headings.front();
    m_TableData = std::make_unique<CLedgerTableModel>(std::move(headings));
    m_TableData->SetTitle(LEDGER_STATISTICS_SPRITE);
    for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
    {
        if (province == nullptr || province->GetVictoryPoints() <= 0)
            continue;
        const int points = province->GetVictoryPoints();
        const CFaction* faction = ControllerFaction(province->GetController());
        // Cells follow the heading order. The points enter the neutral column only when the
        // controller has no valid faction, otherwise that cell is 0.
        CLedgerTableModel::TRow row = {
            CTableLedgerItem(province->GetName(), std::string(), false),
            CTableLedgerItem(points, std::string()),
            CTableLedgerItem(province->GetController().GetName(), std::string(), false),
            CTableLedgerItem(faction == nullptr ? points : 0, std::string()),
        };
        // Factions are matched by address, not by name. A 5-point province held by the second
        // group's faction gives neutral 0, then 0, 5, 0 with three groups; a faction that belongs
        // to no group leaves 0 in all of them.
        for (const CIdeologyGroup* group : groups)
            row.emplace_back(faction != nullptr && &group->GetFaction() == faction ? points : 0, std::string());
        m_TableData->AddRow(MakeLedgerRowKey(province->GetProvinceID()), true, std::move(row));
    }
    ApplySavedSort(*m_TableData, defaultHeading);
    PlaceTable(ProvinceColumns(groups.size()));
}
