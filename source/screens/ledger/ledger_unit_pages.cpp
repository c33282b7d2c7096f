// The statistics ledger's unit pages: every brigade, ship and air wing of
// the player with where it stands, the formation above it and its order
// (pages 13 to 15), and with the fighting statistics of its own type copy and
// the historical model its equipment matches (pages 16 to 18).

#include "screens/ledger/statistics_ledger.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "country/historical_model.h"
#include "gamestate/current_game_state.h"
#include "rules/defines.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "orders/order.h"
#include "gui/ledger_table_model.h"
#include "persistence/country_tag.h"
#include "screens/ledger/ledger_page_values.h"
#include "screens/ledger/ledger_tooltips.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Fills the ledger's table with one row per sub-unit of the player's land, naval or air units. Six
// small page methods pass a kind to BuildUnitListPage or BuildUnitStatsPage, which set up the
// columns, create m_TableData, add the rows through ForEachSubUnitOfKind, apply the saved sort and
// place the table. Columns, cell rectangles and row values are matched by position alone, so a
// column added in one place has to be added in the others. Without a player country the page is
// still built, with headings and no rows.
enum EUnitKind
{
    KIND_LAND,
    KIND_NAVAL,
    KIND_AIR,
};

// The kind arrives as a plain int, so a value outside EUnitKind matches no unit here, although the
// layout helpers below treat such a value as air.
bool IsOfKind(const CUnit& unit, int kind)
{
    switch (kind)
    {
    case KIND_LAND: return unit.IsLand();
    case KIND_NAVAL: return unit.IsNaval();
    case KIND_AIR: return unit.IsAir();
    default: return false;
    }
}

// Every sub-unit of the country's units of the kind, in list order, with
// the unit that holds it.
template <typename TVisit> void ForEachSubUnitOfKind(const CCountry* country, int kind, TVisit&& visit)
{
    // The sub-units of one unit are visited one after another, which BuildUnitListPage relies on
    // to look up the headquarters once per unit.
    if (country == nullptr)
        return;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        if (unit != nullptr && IsOfKind(*unit, kind))
            for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                if (subUnit != nullptr)
                    visit(*unit, *subUnit);
}

std::string ProvinceName(const CProvince* province) { return province != nullptr ? province->GetName() : std::string(); }

// Empty both for a unit without a base and for a base without a province.
std::string BaseName(const CUnit& unit)
{
    return unit.GetBase() != nullptr ? ProvinceName(unit.GetBase()->GetProvince()) : std::string();
}

// The names of the corps, army, army group and theatre above the unit; the
// highest of a level when the tree holds several.
std::array<std::string, 4> HeadquartersNames(const CUnit& unit)
{
    std::array<std::string, 4> names;
    // A level missing from the chain of parents keeps this text, so a land row shows it in place
    // of a blank cell.
    names.fill(RenderLedgerText("LEDGER_NONE"));
    for (const CUnit* parent = unit.GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        // Levels run from theatre, the lowest number, to corps, the highest. Subtracting from
        // corps puts corps at index 0 and theatre last, the order in which BuildUnitListPage adds
        // the headings. The range check keeps other levels from indexing outside the four names,
        // and as the walk goes upwards, a later parent of the same level overwrites an earlier
        // one.
        const int level = parent->GetLevel();
        if (level >= LEVEL_THEATRE && level <= LEVEL_CORPS)
            names[static_cast<std::size_t>(LEVEL_CORPS - level)] = parent->GetName();
    }
    return names;
}

// The parts of a list page that differ by kind: the heading for the holding unit's name, and one
// rectangle per column from left to right.
struct SListPage
{
    const char* m_FormationKey;
    std::vector<SLedgerRect> m_Rects;
};

SListPage ListPageOf(int kind)
{
    // These four belong to name, type, strength and organisation, which all three list pages
    // share.
    const std::vector<SLedgerRect> common = {{0, 0, 150, 30}, {150, 0, 200, 30}, {200, 0, 250, 30}, {250, 0, 300, 30}};
    SListPage page{"LEDGER_DIVISION", common};
    // Left and right edges of the remaining columns, starting with the location. Land has seven,
    // so 4 + 7 = 11 rectangles for its 11 columns; naval and air have four, so 8 for 8. Some
    // neighbours leave a gap, such as 500 to 525 on the land page.
    std::vector<std::pair<int, int>> rest;
    switch (kind)
    {
    case KIND_LAND: rest = {{300, 375}, {375, 500}, {525, 650}, {675, 750}, {750, 825}, {825, 900}, {900, 975}}; break;
    case KIND_NAVAL:
        page.m_FormationKey = "LEDGER_FLEET";
        rest = {{300, 380}, {380, 555}, {555, 655}, {655, 850}};
        break;
    default:
        page.m_FormationKey = "LEDGER_WING";
        rest = {{300, 400}, {400, 520}, {525, 680}, {685, 900}};
        break;
    }
    for (const auto& [left, right] : rest)
        page.m_Rects.push_back({left, 0, right, 30});
    return page;
}

// The statistics columns of pages 16 to 18: the icon that heads the column
// and the figure under it.
enum EStatisticSource
{
    SOURCE_TYPE,
    SOURCE_MAX_STRENGTH,
    SOURCE_MAX_ORGANISATION,
    SOURCE_SUPPLY,
    SOURCE_FUEL,
    SOURCE_RANGE,
};

struct SStatisticColumn
{
    const char* m_Icon;
    EStatisticSource m_Source;
    // Read for SOURCE_TYPE columns alone. The other sources leave it at STAT_COUNT, which
    // StatisticOf does not pass on, so a SOURCE_TYPE entry has to name its statistic.
    EUnitStatistic m_Statistic = STAT_COUNT;
};

// The order of a list is the order of the columns on screen, and its length must agree with
// StatisticRects: 15 for land, 16 for naval, 14 for air. The lists are static, so the returned
// reference stays valid after the call.
const std::vector<SStatisticColumn>& StatisticColumns(int kind)
{
    static const std::vector<SStatisticColumn> land = {
        {"ledger_sort_str", SOURCE_MAX_STRENGTH},
        {"ledger_sort_cw", SOURCE_TYPE, STAT_COMBAT_WIDTH},
        {"ledger_sort_sa", SOURCE_TYPE, STAT_SOFT_ATTACK},
        {"ledger_sort_ha", SOURCE_TYPE, STAT_HARD_ATTACK},
        {"ledger_sort_def", SOURCE_TYPE, STAT_DEFENSIVENESS},
        {"ledger_sort_tou", SOURCE_TYPE, STAT_TOUGHNESS},
        {"ledger_sort_ap", SOURCE_TYPE, STAT_AP_ATTACK},
        {"ledger_sort_arm", SOURCE_TYPE, STAT_ARMOR_VALUE},
        {"ledger_sort_sof", SOURCE_TYPE, STAT_SOFTNESS},
        {"ledger_sort_aa", SOURCE_TYPE, STAT_AIR_ATTACK},
        {"ledger_sort_ad", SOURCE_TYPE, STAT_AIR_DEFENCE},
        {"ledger_sort_sup", SOURCE_TYPE, STAT_SUPPRESSION},
        {"ledger_sort_sc", SOURCE_SUPPLY},
        {"ledger_sort_fc", SOURCE_FUEL},
        {"ledger_sort_speed", SOURCE_TYPE, STAT_MAXIMUM_SPEED},
    };
    static const std::vector<SStatisticColumn> naval = {
        {"ledger_sort_range", SOURCE_TYPE, STAT_RANGE},
        {"ledger_sort_distance", SOURCE_RANGE},
        {"ledger_sort_sur_det", SOURCE_TYPE, STAT_SURFACE_DETECTION},
        {"ledger_sort_air_det", SOURCE_TYPE, STAT_AIR_DETECTION},
        {"ledger_sort_sub_det", SOURCE_TYPE, STAT_SUB_DETECTION},
        {"ledger_sort_visibi", SOURCE_TYPE, STAT_VISIBILITY},
        {"ledger_sort_sea_d", SOURCE_TYPE, STAT_SEA_DEFENCE},
        {"ledger_sort_air_d", SOURCE_TYPE, STAT_AIR_DEFENCE},
        {"ledger_sort_air_a", SOURCE_TYPE, STAT_AIR_ATTACK},
        {"ledger_sort_con_a", SOURCE_TYPE, STAT_CONVOY_ATTACK},
        {"ledger_sort_sea_a", SOURCE_TYPE, STAT_SEA_ATTACK},
        {"ledger_sort_sub_a", SOURCE_TYPE, STAT_SUB_ATTACK},
        {"ledger_sort_shore", SOURCE_TYPE, STAT_SHORE_BOMBARDMENT},
        {"ledger_sort_hull", SOURCE_TYPE, STAT_HULL},
        {"ledger_sort_pos", SOURCE_TYPE, STAT_POSITIONING},
        {"ledger_sort_trans", SOURCE_TYPE, STAT_TRANSPORT_CAPABILITY},
    };
    static const std::vector<SStatisticColumn> air = {
        {"ledger_sort_str", SOURCE_MAX_STRENGTH},
        {"ledger_sort_org", SOURCE_MAX_ORGANISATION},
        {"ledger_sort_speed", SOURCE_TYPE, STAT_MAXIMUM_SPEED},
        {"ledger_sort_sc", SOURCE_SUPPLY},
        {"ledger_sort_fc", SOURCE_FUEL},
        {"ledger_sort_sea_d", SOURCE_TYPE, STAT_SURFACE_DEFENCE},
        {"ledger_sort_air_a", SOURCE_TYPE, STAT_AIR_ATTACK},
        {"ledger_sort_air_d", SOURCE_TYPE, STAT_AIR_DEFENCE},
        {"sort_strat_a", SOURCE_TYPE, STAT_STRATEGIC_ATTACK},
        {"ledger_sort_sa", SOURCE_TYPE, STAT_SOFT_ATTACK},
        {"ledger_sort_ha", SOURCE_TYPE, STAT_HARD_ATTACK},
        {"ledger_sort_trans", SOURCE_TYPE, STAT_TRANSPORT_CAPABILITY},
        {"ledger_sort_sea_a", SOURCE_TYPE, STAT_SEA_ATTACK},
        {"ledger_sort_range", SOURCE_TYPE, STAT_RANGE},
    };
    switch (kind)
    {
    case KIND_LAND: return land;
    case KIND_NAVAL: return naval;
    default: return air;
    }
}

CFixedPoint StatisticOf(const CSubUnit& subUnit, const SStatisticColumn& column)
{
    switch (column.m_Source)
    {
    case SOURCE_MAX_STRENGTH: return subUnit.GetMaxStrength(false, false);
    case SOURCE_MAX_ORGANISATION: return subUnit.GetMaxOrganisation(false, false);
    case SOURCE_SUPPLY: return subUnit.GetSupplyConsumption();
    case SOURCE_FUEL: return subUnit.GetFuelConsumption();
    case SOURCE_RANGE: return subUnit.GetRange();
    // Leaves the switch for the lookup below, the one place where m_Statistic is used.
    case SOURCE_TYPE: break;
    }
    return subUnit.GetType().GetStatistic(column.m_Statistic);
}

// Page 16 side by side from 0: 150, 50, 75, then sixteen of 43. Pages 17 and
// 18: three fixed columns, then columns 40 wide at a step of 41 from 287;
// page 17's last three are 42 wide at a step of 43.
std::vector<SLedgerRect> StatisticRects(int kind)
{
    // One rectangle per column of BuildUnitStatsPage: 3 + 15 + 1 for experience = 19 for land, 3 +
    // 13 + 3 = 19 for naval and 3 + 14 = 17 for air.
    std::vector<SLedgerRect> rects;
    if (kind == KIND_LAND)
    {
        int left = 0;
        for (int column = 0; column < 19; ++column)
        {
            // The running left edge makes each column start where the last one ended: 0, 150, 200,
            // 275, then every 43 up to a right edge of 963.
            const int width = column == 0 ? 150 : column == 1 ? 50 : column == 2 ? 75 : 43;
            rects.push_back({left, 0, left + width, 30});
            left += width;
        }
        return rects;
    }
    rects = {{0, 0, kind == KIND_NAVAL ? 130 : 150, 30},
             {kind == KIND_NAVAL ? 130 : 150, 0, kind == KIND_NAVAL ? 180 : 200, 30},
             {kind == KIND_NAVAL ? 180 : 200, 0, 285, 30}};
    // The thirteenth narrow naval column starts at 287 + 41 * 12 = 779 and ends at 819, so the
    // wider ones can begin at 820.
    const int narrow = kind == KIND_NAVAL ? 13 : 14;
    for (int column = 0; column < narrow; ++column)
        rects.push_back({287 + 41 * column, 0, 327 + 41 * column, 30});
    if (kind == KIND_NAVAL)
        for (int column = 0; column < 3; ++column)
            rects.push_back({820 + 43 * column, 0, 862 + 43 * column, 30});
    return rects;
}

// The builder's models when the builder names a country, else the owner's.
const CCountry* ModelCountry(const CSubUnit& subUnit)
{
    // Index 0 stands for no builder. A builder tag that yields no country also falls back to the
    // owner, whose country may be null as well, so ModelName tests the result.
    if (subUnit.GetBuilder().GetIndex() != 0)
        if (const CCountry* builder = subUnit.GetBuilder().GetCountry())
            return builder;
    return subUnit.GetOwner().GetCountry();
}

std::string ModelName(const CSubUnit& subUnit)
{
    const CCountry* country = ModelCountry(subUnit);
    const CHistoricalModelDataBase* models =
        country != nullptr ? country->GetHistoricalModels(subUnit.GetType().GetIndex()) : nullptr;
    const CHistoricalModel* nearest = models != nullptr ? models->FindNearestModel(subUnit) : nullptr;
    // Reached with null when there is no country, when it has no models for this type, or when
    // none is near; the type's name then fills the cell.
    if (nearest == nullptr)
        return subUnit.GetType().GetName();
    // Both lookups search the same database, so comparing pointers tells whether the nearest model
    // is the exact one. If it is not, or no exact model exists, "+*" marks the name as an
    // approximation.
    return nearest->GetName() + (nearest != models->FindExactModel(subUnit) ? "+*" : "");
}

std::string ExperienceText(const CSubUnit& subUnit)
{
    // Negative experience is raised to zero before the bonus is added, so a pride sub-unit at a
    // raw -200 still shows the full bonus.
    std::int64_t experience = std::max<std::int64_t>(subUnit.GetRawExperience().GetRaw(), 0);
    if (subUnit.IsPride())
        experience += CDefines::GetInstance().Get(EMilitaryDefine::PRIDE_BONUS_EXP).GetRaw();
    return ThousandthsToString(static_cast<std::int32_t>(experience), 1) + "%";
}

// Built from the sub-unit's id and not its name, so two sub-units with the same name keep separate
// keys.
std::string RowKeyOf(const CSubUnit& subUnit) { return MakeLedgerRowKey(subUnit.GetId().GetId()); }
} // namespace

void CStatisticsLedger::BuildBrigadeListPage() { BuildUnitListPage(KIND_LAND); }

void CStatisticsLedger::BuildShipListPage() { BuildUnitListPage(KIND_NAVAL); }

void CStatisticsLedger::BuildPlaneListPage() { BuildUnitListPage(KIND_AIR); }

void CStatisticsLedger::BuildBrigadeStatsPage() { BuildUnitStatsPage(KIND_LAND); }

void CStatisticsLedger::BuildShipStatsPage() { BuildUnitStatsPage(KIND_NAVAL); }

void CStatisticsLedger::BuildPlaneStatsPage() { BuildUnitStatsPage(KIND_AIR); }

// The order of the headings added here fixes the indexes written in the row callback: 0 to 5 are
// common to all kinds, and the rest depend on the kind.
void CStatisticsLedger::BuildUnitListPage(int kind)
{
    SListPage page = ListPageOf(kind);
    std::vector<CLedgerCellSpec> columns =
        MakeLedgerColumns({"LEDGER_NAME", "LEDGER_TYPE", "LEDGER_STRENGTH", "LEDGER_ORG", "LEDGER_LOCATION"});
    columns.emplace_back(RenderLedgerText(page.m_FormationKey));
    if (kind == KIND_LAND)
        for (const char* key : {"LEDGER_CORP", "LEDGER_ARMY", "LEDGER_ARMYGROUP", "LEDGER_THEATRE"})
            columns.emplace_back(RenderLedgerText(key));
    else
        columns.emplace_back(RenderLedgerText("LEDGER_BASE"));
    columns.emplace_back(RenderLedgerText("LEDGER_ORDER"));
    // Copied because the same specs are reused below as the buffer for each row.
    const std::string defaultHeading = columns.front().m_Heading;
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_MILITARY_SPRITE_KEY);
    const CUnit* lastUnit = nullptr;
    std::array<std::string, 4> headquarters;
    ForEachSubUnitOfKind(m_Shell.GetPlayerTag().GetCountry(), kind, [&](const CUnit& unit, const CSubUnit& subUnit) {
        // Walking the parents and rendering the default text is done when the unit changes, not
        // for each brigade. Ships and aircraft leave the names unused.
        if (kind == KIND_LAND && &unit != lastUnit)
            headquarters = HeadquartersNames(unit);
        lastUnit = &unit;
        // The specs still hold the previous row's values at this point, so they are emptied before
        // being filled again.
        for (CLedgerCellSpec& column : columns)
            column.ClearValues();
        columns[0].m_TextValue = subUnit.GetName();
        columns[1].m_TextValue = subUnit.GetType().GetShortName();
        columns[2].m_DecimalValue = LedgerThousandths(subUnit.GetStrength().GetRaw());
        columns[3].m_DecimalValue = LedgerThousandths(subUnit.GetOrganisation().GetRaw());
        columns[4].m_TextValue = ProvinceName(unit.GetLocation());
        columns[5].m_TextValue = unit.GetName();
        // Land fills 6 to 9 with the headquarters and 10 with the order; naval and air fill 6 with
        // the base and 7 with the order.
        std::size_t next = 6;
        if (kind == KIND_LAND)
            for (const std::string& name : headquarters)
                columns[next++].m_TextValue = name;
        else
            columns[next++].m_TextValue = BaseName(unit);
        columns[next].m_TextValue = unit.GetOrder().GetName();
        m_TableData->AddRow(RowKeyOf(subUnit), true, MakeLedgerRow(columns));
    });
    // The sort comes after the last AddRow, so that it covers the whole table; the name column's
    // heading is passed as the default.
    ApplySavedSort(*m_TableData, defaultHeading);
    PlaceTable(std::move(page.m_Rects));
}

void CStatisticsLedger::BuildUnitStatsPage(int kind)
{
    const std::vector<SStatisticColumn>& statistics = StatisticColumns(kind);
    std::vector<CLedgerCellSpec> columns = MakeLedgerColumns({"LEDGER_NAME", "LEDGER_TYPE", "LEDGER_MODELNAME"});
    // Statistic columns have an empty heading and are told apart by their icon.
    for (const SStatisticColumn& statistic : statistics)
        columns.emplace_back(std::string(), statistic.m_Icon);
    if (kind == KIND_LAND)
        columns.emplace_back(RenderLedgerText("LEDGER_EXPERIENCE2"));
    const std::string defaultHeading = columns.front().m_Heading;
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_MILITARY_SPRITE_KEY);
    ForEachSubUnitOfKind(m_Shell.GetPlayerTag().GetCountry(), kind, [&](const CUnit&, const CSubUnit& subUnit) {
        for (CLedgerCellSpec& column : columns)
            column.ClearValues();
        columns[0].m_TextValue = subUnit.GetName();
        columns[1].m_TextValue = subUnit.GetType().GetShortName();
        columns[2].m_TextValue = ModelName(subUnit);
        // The first three columns are text, so statistic 0 goes to column 3. On the land page the
        // last statistic, 14, goes to column 17 and leaves column 18, the back, for experience.
        for (std::size_t index = 0; index < statistics.size(); ++index)
            columns[3 + index].m_DecimalValue = LedgerThousandths(StatisticOf(subUnit, statistics[index]).GetRaw());
        if (kind == KIND_LAND)
            columns.back().m_TextValue = ExperienceText(subUnit);
        m_TableData->AddRow(RowKeyOf(subUnit), true, MakeLedgerRow(columns));
    });
    ApplySavedSort(*m_TableData, defaultHeading);
    PlaceTable(StatisticRects(kind));
}
