// The statistics ledger's commander pages (19 to 21): the player's active
// land, naval and air leaders with rank, skill, progress to the next skill,
// the unit each commands and its traits. A click on a row selects the
// leader's unit and closes the ledger.

#include "screens/ledger/statistics_ledger.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "gui/ledger_table_model.h"
#include "persistence/country_tag.h"
#include "screens/ledger/ledger_page_values.h"
#include "screens/ledger/ledger_tooltips.h"
#include "units/owned_units.h"
#include "units/traits.h"
#include "units/unit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t FIRST_TRAIT_COLUMN = 5;

// The same on the three pages. Column 7 ends at 795, short of column 8.
std::vector<SLedgerRect> CommanderRects()
{
    return {{0, 0, 125, 30},   {130, 0, 200, 30}, {200, 0, 250, 30}, {250, 0, 325, 30}, {325, 0, 500, 30},
            {505, 0, 605, 30}, {610, 0, 700, 30}, {705, 0, 795, 30}, {800, 0, 995, 30}};
}

std::string LeaderRowKey(const CLeader& leader) { return MakeLedgerRowKey(leader.GetId().GetId()); }
} // namespace

void CStatisticsLedger::BuildLandCommandersPage() { BuildCommandersPage(CLeader::TYPE_LAND); }

void CStatisticsLedger::BuildSeaCommandersPage() { BuildCommandersPage(CLeader::TYPE_SEA); }

void CStatisticsLedger::BuildAirCommandersPage() { BuildCommandersPage(CLeader::TYPE_AIR); }

void CStatisticsLedger::BuildCommandersPage(int leaderType)
{
    std::vector<CLedgerCellSpec> columns =
        MakeLedgerColumns({"LEDGER_NAME", "LEDGER_RANK", "LEDGER_SKILL", "LEDGER_EXPERIENCE", "LEDGER_COMMISION",
                            "LEDGER_TRAIT1", "LEDGER_TRAIT2", "LEDGER_TRAIT3", "LEDGER_TRAIT4"});
    const std::string defaultHeading = columns.front().m_Heading;
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_MILITARY_SPRITE_KEY);
    const std::size_t traitColumns = leaderType == CLeader::TYPE_AIR ? 2 : 4;
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    const std::vector<CLeader*> none;
    for (const CLeader* leader : country != nullptr ? country->GetLeaders() : none)
    {
        if (leader == nullptr || leader->GetType() != leaderType)
            continue;
        for (CLedgerCellSpec& column : columns)
            column.ClearValues();
        columns[0].m_TextValue = leader->GetName();
        columns[1].m_TextValue = leader->GetRankText();
        columns[2].m_IntegerValue = leader->GetSkill();
        columns[3].m_Percent = true;
        columns[3].m_DecimalValue = LedgerThousandths(leader->GetExperienceProgress().GetRaw());
        columns[4].m_TextValue =
            leader->GetUnit() != nullptr ? leader->GetUnit()->GetName() : RenderLedgerText("LEDGER_NONE");
        const std::vector<CTrait*>& traits = leader->GetTraits();
        for (std::size_t trait = 0; trait < std::min(traits.size(), traitColumns); ++trait)
            if (traits[trait] != nullptr)
                columns[FIRST_TRAIT_COLUMN + trait].m_TextValue = traits[trait]->GetName();
        m_TableData->AddRow(LeaderRowKey(*leader), true, MakeLedgerRow(columns));
    }
    ApplySavedSort(*m_TableData, defaultHeading);
    PlaceTable(CommanderRects());
}

// Only the commanders' pages answer a click: the player's first unit on the
// map whose leader is the row's becomes the selection, and the ledger closes
// at the end of the frame. The selection is the player's screen, not the game.
void CStatisticsLedger::OnCellClicked(CTableLedgerItem cell)
{
    if (m_Page < FIRST_COMMANDERS_PAGE || m_Page > LAST_COMMANDERS_PAGE)
        return;
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    if (country == nullptr)
        return;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
    {
        if (unit == nullptr || unit->GetLocation() == nullptr)
            continue;
        const CLeader& leader = unit->GetLeader();
        if (!leader.IsValid() || LeaderRowKey(leader) != cell.GetRowKey())
            continue;
        m_Shell.ClearSelection();
        m_Shell.SelectUnit(*unit);
        m_Shell.CloseStatisticsLedger();
        return;
    }
}
