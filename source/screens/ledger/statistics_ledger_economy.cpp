// The statistics ledger's economy pages: the player's provinces with their
// yields and their buildings, the day's flow of goods by source and use, and
// the player's convoys with what they carry each day.

#include "screens/ledger/statistics_ledger.h"

#include "country/convoy.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/ledger_table_model.h"
#include "institutions/goods_pool.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "persistence/country_tag.h"
#include "rules/goods_keys.h"
#include "screens/ledger/ledger_page_values.h"
#include "screens/ledger/ledger_tooltips.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Builds four table pages from the running game, all along the same path. A builder makes the
// column specs, creates the model from them, then refills the same column vector for each row and
// adds a copy made by MakeLedgerRow. After the last row it applies the saved sort and gives the
// header rects to PlaceTable. Cells are written by index, so headings, values and rects have to
// keep the same order and count.
constexpr int GOODS_COLUMN_COUNT = GOODS_TRADED_COUNT;
constexpr int BUILDING_COLUMN_WIDTH = 50;

// m_Key serves twice, as the row's key in the model and as the text key of its label; m_Block is
// the goods block the amounts are read from.
struct SFlowRow
{
    const char* m_Key;
    int m_Block;
};

// This is the order in which the rows are added; the sort applied afterwards decides the order on
// screen.
constexpr SFlowRow FLOW_ROWS[] = {
    {"LEDGER_HOME_PRODUCED", COUNTRY_GOODS_HOME_PRODUCED},
    {"LEDGER_CONVOYED_IN", COUNTRY_GOODS_CONVOYED_IN},
    {"LEDGER_CONVOYED_OUT", COUNTRY_GOODS_CONVOYED_OUT},
    {"LEDGER_REPAID_DEBT", COUNTRY_GOODS_REPAID_DEBT},
    {"LEDGER_INCOMING_DEBT", COUNTRY_GOODS_INCOMING_DEBT},
    {"LEDGER_CONVERTED_TO", COUNTRY_GOODS_CONVERTED_TO},
    {"LEDGER_CONVERTED_FROM", COUNTRY_GOODS_CONVERTED_FROM},
    {"LEDGER_PUPPET_FROM", COUNTRY_GOODS_PUPPET_FROM},
    {"LEDGER_PUPPET_TO", COUNTRY_GOODS_PUPPET_TO},
    {"LEDGER_USED_INDUSTRY", COUNTRY_GOODS_USED_INDUSTRY},
    {"LEDGER_USED_TROOPS", COUNTRY_GOODS_USED_TROOPS},
    {"Into Network", COUNTRY_GOODS_INTO_NETWORK},
    {"LEDGER_FROM_EXILES", COUNTRY_GOODS_FROM_EXILES},
    {"LEDGER_STOCKPILE", COUNTRY_GOODS_BACK_TO_STOCKPILE},
    {"LEDGER_TRADED_FOR", COUNTRY_GOODS_TRADED_FOR},
    {"LEDGER_TRADED_AWAY", COUNTRY_GOODS_TRADED_AWAY},
};

// The goods of the convoy columns, in column order.
constexpr int CONVOY_GOODS[] = {GOODS_METAL, GOODS_ENERGY, GOODS_OIL, GOODS_RAREMAT, GOODS_SUPPLIES};

// May return null, so callers test the result. It is looked up on each call and not kept between
// page builds.
const CCountry* PlayerCountry() { return CCurrentGameState::Get().GetLocalTag().GetCountry(); }

// The player's controlled provinces, each as the province table holds it
// under its id; the pages only read them.
std::vector<CProvince*> PlayerControlledProvinces()
{
    // The country lists its provinces as const, so each is looked up again by id to get the
    // pointer the pages use. Null entries and ids without a province are skipped. Without a
    // player's country the list is empty and the page has headings but no rows.
    std::vector<CProvince*> provinces;
    const CCountry* player = PlayerCountry();
    if (player == nullptr)
        return provinces;
    const CGameState& state = CCurrentGameState::Get();
    for (const CProvince* listed : player->GetControlledProvinces())
        if (CProvince* province = listed != nullptr ? state.GetProvince(listed->GetProvinceID()) : nullptr)
            provinces.push_back(province);
    return provinces;
}

void SetProvinceName(CLedgerCellSpec& column, const CProvince* province)
{
    // The spec still holds the previous row's values, so they are cleared before the name is set.
    // A null province gives an empty name.
    column.ClearValues();
    column.m_TextValue = province != nullptr ? province->GetName() : std::string();
}

// The first size of the province's building of the type; 0.0 for a type
// outside the province's table.
float BuildingSize(const CProvince& province, const CBuilding& type)
{
    const CProvinceBuilding* building = province.GetBuilding(type.GetIndex());
    return LedgerThousandths(building != nullptr ? building->GetCurrentSize().GetRaw() : 0);
}

// The order of this list becomes the order of the building columns.
std::vector<const CBuilding*> ValidBuildings()
{
    std::vector<const CBuilding*> buildings;
    for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
        if (building != nullptr && building->IsValid())
            buildings.push_back(building);
    return buildings;
}
} // namespace

void CStatisticsLedger::BuildTerritorialPage()
{
    std::vector<CLedgerCellSpec> columns = MakeLedgerColumns(
        {"LEDGER_PROVINCE", "LEDGER_ENERGY", "LEDGER_METAL", "LEDGER_RARE", "LEDGER_OIL", "LEDGER_MP", "LEDGER_LEADER"});
    // This heading is the sort key when the page has no remembered sort, so the page starts out
    // ordered by province name.
    const std::string defaultHeading = columns.front().m_Heading;
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_ECONOMICS_SPRITE);
    for (CProvince* province : PlayerControlledProvinces())
    {
        SetProvinceName(columns[0], province);
        const CGoodsPool& producing = province->GetCurrentProduction();
        // The order has to follow the headings after the first: energy, metal, rare materials,
        // oil, manpower, leadership.
        const std::int64_t values[] = {producing.GetRaw(GOODS_ENERGY),       producing.GetRaw(GOODS_METAL),
                                       producing.GetRaw(GOODS_RAREMAT), producing.GetRaw(GOODS_OIL),
                                       province->GetBaseManpower().GetRaw(), province->GetBaseLeadership().GetRaw()};
        // Column 0 holds the name, so value 0 goes into column 1. These columns need no clearing,
        // because every row overwrites the same decimal field.
        for (std::size_t value = 0; value < std::size(values); ++value)
            columns[value + 1].m_DecimalValue = LedgerThousandths(values[value]);
        m_TableData->AddRow(MakeLedgerRowKey(province->GetProvinceID()), true, MakeLedgerRow(columns));
    }
    ApplySavedSort(*m_TableData, defaultHeading);
    // Seven spans for the seven headings; a new column needs a heading, a value and a span.
    PlaceTable(LedgerHeaderSpans({{0, 180}, {180, 255}, {255, 320}, {320, 405}, {405, 480}, {480, 555}, {555, 720}}));
}

// The building columns head with the building's icon and no text, so they
// sort and are remembered by the icon's key.
void CStatisticsLedger::BuildBuildingsPage()
{
    // The list is fetched once and used for the headings, the rects and the cells, which keeps a
    // building in the same column throughout.
    const std::vector<const CBuilding*> buildings = ValidBuildings();
    std::vector<CLedgerCellSpec> columns = MakeLedgerColumns({"LEDGER_PROVINCE"});
    std::vector<SLedgerRect> rects = {{0, 0, 150, 30}};
    for (const CBuilding* building : buildings)
    {
        // Each column starts where the last one ended: the first building gets 150-200, the second
        // 200-250. The province rect is already in the list, so back() is valid from the start.
        const int left = rects.back().m_Right;
        columns.emplace_back(std::string(), building->GetKey() + "_icon");
        rects.push_back({left, 0, left + BUILDING_COLUMN_WIDTH, 30});
    }
    const std::string defaultHeading = columns.front().m_Heading;
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_ECONOMICS_SPRITE);
    for (const CProvince* province : PlayerControlledProvinces())
    {
        SetProvinceName(columns[0], province);
        // As column 0 is the province, building 0 fills column 1.
        for (std::size_t building = 0; building < buildings.size(); ++building)
            columns[building + 1].m_DecimalValue = BuildingSize(*province, *buildings[building]);
        m_TableData->AddRow(MakeLedgerRowKey(province->GetProvinceID()), true, MakeLedgerRow(columns));
    }
    ApplySavedSort(*m_TableData, defaultHeading);
    PlaceTable(std::move(rects));
}

void CStatisticsLedger::BuildResourceFlowPage()
{
    std::vector<CLedgerCellSpec> columns = MakeLedgerColumns({"LEDGER_CATEGORY"});
    for (int goods = 0; goods < GOODS_COLUMN_COUNT; ++goods)
        columns.emplace_back(GetGoodsName(goods));
    const std::string defaultHeading = columns.front().m_Heading;
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_ECONOMICS_SPRITE);
    for (const SFlowRow& row : FLOW_ROWS)
        AddGoodsRow(row.m_Key, *m_TableData, row.m_Block, columns);
    ApplySavedSort(*m_TableData, defaultHeading);
    std::vector<SLedgerRect> rects = {{0, 0, 130, 30}};
    // The columns touch without gaps: goods 0 spans 130-200, goods 1 spans 200-270.
    for (int goods = 0; goods < GOODS_COLUMN_COUNT; ++goods)
        rects.push_back({130 + 70 * goods, 0, 200 + 70 * goods, 30});
    PlaceTable(std::move(rects));
}

// Without a player's country every amount reads 0.0.
void CStatisticsLedger::AddGoodsRow(const std::string& rowKey, CLedgerTableModel& table, int goodsBlock,
                                    std::vector<CLedgerCellSpec>& columns)
{
    // The method is static, so it finds the player itself and works only on the table and columns
    // passed in. At least one column is required, since column 0 is written without a check.
    const CCountry* player = PlayerCountry();
    columns[0].ClearValues();
    columns[0].m_TextValue = RenderLedgerText(rowKey.c_str());
    // The second condition stops the loop when the caller passed fewer columns than there are
    // goods.
    for (int goods = 0; goods < GOODS_COLUMN_COUNT && goods + 1 < static_cast<int>(columns.size()); ++goods)
    {
        const std::int64_t raw = player != nullptr ? player->GetGoods(goodsBlock).GetRaw(goods) : 0;
        columns[static_cast<std::size_t>(goods) + 1].m_DecimalValue = LedgerThousandths(raw);
    }
    // The row is keyed by the text key and not by the rendered label, so its key does not depend
    // on the language.
    table.AddRow(rowKey, true, MakeLedgerRow(columns));
}

void CStatisticsLedger::BuildConvoysPage()
{
    std::vector<CLedgerCellSpec> columns =
        MakeLedgerColumns({"LEDGER_FROM", "LEDGER_TO", "LEDGER_TRANSPORTS", "LEDGER_ESCORTS"});
    // Four fixed columns come first, so the goods take columns 4 to 8.
    for (const int goods : CONVOY_GOODS)
        columns.emplace_back(GetGoodsName(goods));
    const std::string defaultHeading = columns.front().m_Heading;
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_ECONOMICS_SPRITE);
    if (const CCountry* player = PlayerCountry())
        for (const std::unique_ptr<CConvoy>& convoy : player->GetConvoys())
        {
            if (convoy == nullptr)
                continue;
            // A saved port outside the map gives an empty name.
            SetProvinceName(columns[0], convoy->GetStartProvince());
            SetProvinceName(columns[1], convoy->GetEndProvince());
            // Transports and escorts are whole numbers, so they go into the integer field and not
            // the decimal one used for the goods.
            columns[2].ClearValues();
            columns[2].m_IntegerValue = convoy->GetTransports();
            columns[3].ClearValues();
            columns[3].m_IntegerValue = convoy->GetEscorts();
            // The offset skips the four fixed columns: oil, at index 2 of CONVOY_GOODS, lands in
            // column 6.
            for (std::size_t goods = 0; goods < std::size(CONVOY_GOODS); ++goods)
                columns[goods + 4].m_DecimalValue = LedgerThousandths(convoy->GetDaily().GetRaw(CONVOY_GOODS[goods]));
            // The convoy's own id keys the row, so two convoys between the same ports stay
            // separate rows.
            m_TableData->AddRow(MakeLedgerRowKey(convoy->GetId().GetId()), true, MakeLedgerRow(columns));
        }
    ApplySavedSort(*m_TableData, defaultHeading);
    // Nine spans match the four fixed columns and the five goods; another entry in CONVOY_GOODS
    // needs another span here.
    PlaceTable(LedgerHeaderSpans(
        {{0, 85}, {85, 170}, {170, 230}, {235, 290}, {290, 350}, {350, 410}, {410, 470}, {470, 540}, {540, 600}}));
}
