// The statistics ledger's politicians page: every minister of the player's
// country once for each post he has a personality for, with his ideology,
// whether the government admits it, and whether he holds that post.

#include "screens/ledger/statistics_ledger.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/ledger_table_model.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "persistence/country_tag.h"
#include "screens/ledger/ledger_page_values.h"
#include "screens/ledger/ledger_tooltips.h"

#include <string>
#include <vector>

// Fills a table by pairing each of the player's possible ministers with each government position,
// and keeps the pairs where the minister has a valid personality. One set of column specs is
// rewritten for every row and turned into cells by MakeLedgerRow. Without a player country the
// table keeps its headings but has no rows.
std::string GetYesNoText(bool yes) { return RenderLedgerText(yes ? "LEDGER_YES" : "LEDGER_NO"); }

namespace
{
// Compares addresses, so an ideology counts as admitted only if the government's list points to
// that same object.
bool GovernmentAdmits(const CCountry& country, const CIdeology& ideology)
{
    for (const CIdeology* allowed : country.GetGovernment().GetIdeologies())
        if (allowed == &ideology)
            return true;
    return false;
}

// The specs are reused from row to row, so the old values are cleared before the new text goes in.
void SetMinisterText(CLedgerCellSpec& column, const std::string& text)
{
    column.ClearValues();
    column.m_TextValue = text;
}
} // namespace

void CStatisticsLedger::BuildPoliticiansPage()
{
    std::vector<CLedgerCellSpec> columns = MakeLedgerColumns(
        {"LEDGER_NAME", "LEDGER_IDEOLOGY", "LEDGER_POSSIBLE", "LEDGER_PERSONALITY", "LEDGER_JOB"});
    const std::string defaultHeading = columns.front().m_Heading;
    m_TableData = std::make_unique<CLedgerTableModel>(columns);
    m_TableData->SetTitle(LEDGER_MISC_SPRITE);
    const CGovernmentPositionDataBase& positions = CGovernmentPositionDataBase::GetInstance();
    if (const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry())
        for (const CMinister* minister : player->GetPossibleMinisters())
        {
            if (minister == nullptr)
                continue;
            // Depends on the minister alone, so it is worked out once and shared by all his rows.
            const std::string admitted = GetYesNoText(GovernmentAdmits(*player, minister->GetIdeology()));
            for (const CGovernmentPosition* position : positions.GetEntries())
            {
                if (position == nullptr)
                    continue;
                const CMinisterType& personality = minister->GetPersonality(*position);
                if (!personality.IsValid())
                    continue;
                // Compares addresses: the post's current holder must be this very minister object.
                // It is tested per post, so someone eligible for three posts who holds one gets
                // three rows, with the position's name in one and the LEDGER_NONE text in the
                // other two.
                const bool holds = &player->GetMinister(position->GetIndex()) == minister;
                SetMinisterText(columns[0], minister->GetMinisterName());
                SetMinisterText(columns[1], minister->GetIdeology().GetNameForCountry(player->GetTag()));
                SetMinisterText(columns[2], admitted);
                SetMinisterText(columns[3], personality.GetName());
                SetMinisterText(columns[4], holds ? position->GetName() : RenderLedgerText("LEDGER_NONE"));
                // The key joins minister and position because a minister can have several rows,
                // and his id alone would repeat among them.
                m_TableData->AddRow(MakeLedgerRowKey(minister->GetId().GetId()) +
                                        MakeLedgerRowKey(position->GetIndex()),
                                    true, MakeLedgerRow(columns));
            }
        }
    ApplySavedSort(*m_TableData, defaultHeading);
    // One span per column, in the order of the five keys above; adding a column needs a span here
    // too.
    PlaceTable(LedgerHeaderSpans({{0, 150}, {150, 325}, {325, 400}, {400, 600}, {600, 825}}));
}
