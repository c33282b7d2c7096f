// The statistics ledger's pages of forces and of the map's riches: the
// brigades, ships and wings of the player and of every country at its side,
// every ship sunk with its sinker, and who holds each strategic resource.

#include "screens/ledger/statistics_ledger.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gui/ledger_table_model.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "persistence/country_tag.h"
#include "persistence/ref.h"
#include "rules/strategic_resource.h"
#include "screens/ledger/ledger_page_values.h"
#include "screens/ledger/ledger_tooltips.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
enum EForceKind
{
    FORCE_LAND,
    FORCE_NAVAL,
    FORCE_AIR,
};

// Column 0 spans its own edges; type column k (from 1) spans
// m_TypeLeft + m_Step x k to m_TypeRight + m_Step x k.
struct SForceLayout
{
    int m_CountryLeft;
    int m_CountryRight;
    int m_TypeLeft;
    int m_TypeRight;
    int m_Step;
};

constexpr SForceLayout FORCE_LAYOUTS[] = {
    {-12, 72, 45, 74, 28},
    {0, 100, 100, 160, 58},
    {0, 128, 128, 188, 65},
};

bool IsOfKind(const CSubUnitDefinition& type, int kind)
{
    switch (kind)
    {
    case FORCE_LAND: return type.IsLand();
    case FORCE_NAVAL: return type.IsNaval();
    default: return type.IsAir();
    }
}

bool IsUnitOfKind(const CUnit& unit, int kind)
{
    switch (kind)
    {
    case FORCE_LAND: return unit.IsLand();
    case FORCE_NAVAL: return unit.IsNaval();
    default: return unit.IsAir();
    }
}

// The player's country itself, a member of its faction, an ally, or a
// vassal of it; not its overlord as such.
bool IsAtPlayersSide(const CCountry& country, const CCountry& player)
{
    if (country.GetTag().GetIndex() == player.GetTag().GetIndex())
        return true;
    if (player.GetFaction().IsValid() && &country.GetFaction() == &player.GetFaction())
        return true;
    const CDiplomacyStatus* status = country.GetRelation(player.GetTag().GetIndex());
    return status != nullptr && (status->HasAlliance() || status->IsVassal());
}

// The column of each type index of the database, -1 where the type does
// not qualify.
std::vector<int> ForceColumnsOfTypes(int kind, std::vector<CLedgerCellSpec>& columns)
{
    const std::vector<CSubUnitDefinition*>& types = CSubUnitDataBase::GetInstance().GetTypes();
    std::vector<int> columnOfType(types.size(), -1);
    for (std::size_t index = 0; index < types.size(); ++index)
    {
        const CSubUnitDefinition* type = types[index];
        if (type == nullptr || !type->IsValid() || !type->IsBuildable() || !IsOfKind(*type, kind))
            continue;
        columnOfType[index] = static_cast<int>(columns.size());
        columns.emplace_back(type->GetShortName());
    }
    return columnOfType;
}

// The counts of the country's sub-units per column, and their total.
std::vector<int> CountForces(const CCountry& country, int kind, const std::vector<int>& columnOfType,
                             std::size_t columnCount, int& total)
{
    std::vector<int> counts(columnCount, 0);
    total = 0;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
    {
        if (unit == nullptr || !IsUnitOfKind(*unit, kind))
            continue;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            const int index = subUnit != nullptr ? subUnit->GetType().GetIndex() : -1;
            if (index < 0 || index >= static_cast<int>(columnOfType.size()) || columnOfType[index] < 0)
                continue;
            ++counts[static_cast<std::size_t>(columnOfType[index])];
            ++total;
        }
    }
    return counts;
}

std::vector<SLedgerRect> ForceRects(const SForceLayout& layout, std::size_t columnCount)
{
    std::vector<SLedgerRect> rects = {{layout.m_CountryLeft, 0, layout.m_CountryRight, 30}};
    for (int k = 1; k < static_cast<int>(columnCount); ++k)
        rects.push_back({layout.m_TypeLeft + layout.m_Step * k, 0, layout.m_TypeRight + layout.m_Step * k, 30});
    return rects;
}

// The country of the tag with its shield, or an empty name and no shield
// when the tag names no country.
void SetCountryValue(CLedgerCellSpec& column, const CCountryTag& tag)
{
    column.ClearValues();
    if (tag.GetCountry() == nullptr)
        return;
    column.m_TextValue = tag.GetName();
    column.m_CountryIndex = tag.GetIndex();
}

void SetTextValue(CLedgerCellSpec& column, const std::string& text)
{
    column.ClearValues();
    column.m_TextValue = text;
}

std::string ShortTypeName(const CSubUnit& subUnit)
{
    return subUnit.HasDefinition() ? subUnit.GetType().GetShortName() : std::string();
}

// " §<letter>(<faction>)§W" for a controller in a faction: W when the
// player is in none, G when both factions have the same tag, else R.
std::string ControllerFactionText(const CCountry* controller, const CCountry* player)
{
    if (controller == nullptr || !controller->GetFaction().IsValid())
        return std::string();
    const CFaction& faction = controller->GetFaction();
    char letter = 'W';
    if (player != nullptr && player->GetFaction().IsValid())
        letter = player->GetFaction().GetTag() == faction.GetTag() ? 'G' : 'R';
    return std::string(" \xA7") + letter + "(" + faction.GetName() + ")\xA7W";
}

std::string ResourceCellTooltip(const CStrategicResource& resource, const CProvince& province,
                                const CCountry* player)
{
    const CCountryTag& controller = province.GetController();
    return "\xA7G" + resource.GetName() + "\xA7W " + RenderLedgerText("LEDGER_STRAT_RES_CONTROL_TOOLTIP_1") +
           " \xA7Y" + controller.GetName() + "\xA7W" + ControllerFactionText(controller.GetCountry(), player) + " " +
           RenderLedgerText("LEDGER_STRAT_RES_CONTROL_TOOLTIP_2") + " \xA7Y" + province.GetName() + "\xA7W\n" +
           province.GetStrategicResource().GetTooltip();
}

// The real resources of the page: `first` of them skipped, then at most
// last - first; -1 or a last beyond the database stands for its size.
std::vector<const CStrategicResource*> PageResources(int first, int last)
{
    const CStrategicResourceDataBase& database = CStrategicResourceDataBase::GetInstance();
    if (last == -1 || last > database.GetCount())
        last = database.GetCount();
    std::vector<const CStrategicResource*> resources;
    int skipped = 0;
    for (const CStrategicResource* resource : database.GetEntries())
    {
        if (static_cast<int>(resources.size()) >= last - first)
            break;
        if (resource == nullptr || !resource->IsValid())
            continue;
        if (skipped < first)
            ++skipped;
        else
            resources.push_back(resource);
    }
    return resources;
}

// Columns of equal width sharing twice the distance from the table's left
// edge to the screen's centre, 12 pixels apart; none without columns, and
// every column at least one pixel wide.
std::vector<SLedgerRect> ResourceRects(int upperLeftX, std::size_t columnCount)
{
    std::vector<SLedgerRect> rects;
    if (columnCount == 0)
        return rects;
    const int width = std::max(13, 2 * (upperLeftX + 18) / static_cast<int>(columnCount));
    for (int column = 0; column < static_cast<int>(columnCount); ++column)
        rects.push_back({column * width, 0, (column + 1) * width - 12, 30});
    return rects;
}
} // namespace

void CStatisticsLedger::BuildAllArmiesPage() { BuildForcePage(FORCE_LAND); }

void CStatisticsLedger::BuildAllNaviesPage() { BuildForcePage(FORCE_NAVAL); }

void CStatisticsLedger::BuildAllAirPage() { BuildForcePage(FORCE_AIR); }

void CStatisticsLedger::BuildForcePage(int kind)
{
    std::vector<CLedgerCellSpec> columns = MakeLedgerColumns({"LEDGER_COUNTRY"});
    const std::vector<int> columnOfType = ForceColumnsOfTypes(kind, columns);
    columns.emplace_back(RenderLedgerText("LEDGER_TOTAL"));
    const std::string defaultHeading = columns.front().m_Heading;
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_STATISTICS_SPRITE);
    const CGameState& state = CCurrentGameState::Get();
    if (const CCountry* player = state.GetLocalTag().GetCountry())
        for (const CCountry* country : state.GetCountries())
        {
            if (country == nullptr || !country->Exists() || !IsAtPlayersSide(*country, *player))
                continue;
            int total = 0;
            const std::vector<int> counts = CountForces(*country, kind, columnOfType, columns.size(), total);
            SetCountryValue(columns.front(), country->GetTag());
            for (std::size_t column = 1; column + 1 < columns.size(); ++column)
            {
                columns[column].ClearValues();
                columns[column].m_IntegerValue = counts[column];
            }
            columns.back().ClearValues();
            columns.back().m_IntegerValue = total;
            m_TableData->AddRow(MakeLedgerRowKey(country->GetTag().GetIndex()), true, MakeLedgerRow(columns));
        }
    ApplySavedSort(*m_TableData, defaultHeading);
    PlaceTable(ForceRects(FORCE_LAYOUTS[kind], columns.size()));
}

// A ship whose recorded sinker is no sub-unit (none, gone, or another
// object under a saved identity) has no row.
void CStatisticsLedger::BuildSunkShipsPage()
{
    std::vector<CLedgerCellSpec> columns =
        MakeLedgerColumns({"LEDGER_OWNER", "LEDGER_SHIP", "LEDGER_TYPE", "LEDGER_SINKER_NAME", "LEDGER_SINKER_TYPE",
                           "LEDGER_SINKER_COUNTRY"});
    const std::string defaultHeading = columns.front().m_Heading;
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_STATISTICS_SPRITE);
    const std::vector<std::unique_ptr<CShip>>& sunk = CCurrentGameState::Get().GetSunkShips();
    for (std::size_t position = 0; position < sunk.size(); ++position)
    {
        const CShip* ship = sunk[position].get();
        const CSubUnit* sinker = ship != nullptr ? CRef<CSubUnit>::Resolve(ship->GetSunkBy()) : nullptr;
        if (sinker == nullptr)
            continue;
        SetCountryValue(columns[0], ship->GetOwner());
        SetTextValue(columns[1], ship->GetName());
        SetTextValue(columns[2], ShortTypeName(*ship));
        SetTextValue(columns[3], sinker->GetName());
        SetTextValue(columns[4], ShortTypeName(*sinker));
        SetCountryValue(columns[5], sinker->GetOwnerCountryTag());
        m_TableData->AddRow(MakeLedgerRowKey(static_cast<std::int64_t>(position)), true, MakeLedgerRow(columns));
    }
    ApplySavedSort(*m_TableData, defaultHeading);
    PlaceTable(LedgerHeaderSpans({{0, 150}, {150, 375}, {385, 450}, {500, 700}, {700, 800}, {800, 900}}));
}

// A row is the next province of every column's list; the rows keep their
// number order, and no saved sort applies.
void CStatisticsLedger::BuildStrategicResourcesPage(int part, int first, int last)
{
    SetTitleText(RenderLedgerText("PW_STRAT_RESOURCES") + " " + std::to_string(part) + "/2");
    const std::vector<const CStrategicResource*> resources = PageResources(first, last);
    std::vector<CLedgerCellSpec> columns;
    for (const CStrategicResource* resource : resources)
        columns.emplace_back(resource->GetName(), "ledger_" + resource->GetTag() + "_icon");
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_STATISTICS_SPRITE);
    const CGameState& state = CCurrentGameState::Get();
    const CCountry* player = state.GetLocalTag().GetCountry();
    for (std::size_t row = 0;; ++row)
    {
        std::vector<std::string> tooltips(columns.size(), " ");
        int filled = 0;
        for (std::size_t column = 0; column < columns.size(); ++column)
        {
            const std::vector<CProvince*>& held =
                state.GetStrategicResourceAccess().GetResourceProvinces(resources[column]->GetIndex());
            const CProvince* province = row < held.size() ? held[row] : nullptr;
            CLedgerCellSpec& cell = columns[column];
            cell.ClearValues();
            if (province == nullptr)
            {
                cell.m_TextValue = " ";
                continue;
            }
            ++filled;
            cell.m_TextValue = "@" + province->GetController().ToString() + " " + province->GetName();
            cell.m_CountryIndex = province->GetController().GetIndex();
            tooltips[column] = ResourceCellTooltip(*resources[column], *province, player);
        }
        if (filled == 0)
            break;
        std::vector<CTableLedgerItem> cells = MakeLedgerRow(columns);
        for (std::size_t column = 0; column < cells.size(); ++column)
            cells[column].SetTooltip(tooltips[column]);
        m_TableData->AddRow(MakeLedgerRowKey(static_cast<std::int64_t>(row)), true, std::move(cells));
    }
    m_TableData->ResetView();
    PlaceTable(ResourceRects(GetUpperLeftX(), columns.size()), 9);
}
