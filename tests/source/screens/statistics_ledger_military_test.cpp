// The statistics ledger's military pages on the tiny generated world, their
// windows built from the world's interface files on the recording device:
// the unit lists with their places and formations, the unit statistics with
// models and experience, the commanders with their traits and the click
// that selects a commander's unit, the pie widget's geometry and the pie
// pages' figures, and every element and text the pages look up.

#include "screens/ledger/statistics_ledger.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "country/historical_model.h"
#include "frontend/connect_request.h"
#include "gamestate/human_player.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/ledger_table_model.h"
#include "gui/line_object.h"
#include "gui/pie_chart.h"
#include "gui/position_type.h"
#include "gui/text_box_type.h"
#include "gui/window.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "orders/order.h"
#include "rules/defines.h"
#include "screens/ledger/ledger_pie_chart.h"
#include "screens/ledger/ledger_pie_figures.h"
#include "screens/ledger/ledger_tooltips.h"
#include "text/text_database.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit.h"
#include "worldgen/ledger_military_writer.h"
#include "worldgen/ledger_writer.h"

#include "ledger_screen_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Page numbers count from 0, the way OpenLedger and ShowPage take them; the last valid one is
// PAGE_COUNT - 1.
constexpr int BRIGADE_LIST_PAGE = 13;
constexpr int SHIP_LIST_PAGE = 14;
constexpr int BRIGADE_STATS_PAGE = 16;
constexpr int SHIP_STATS_PAGE = 17;
constexpr int PLANE_STATS_PAGE = 18;
constexpr int LAND_COMMANDERS_PAGE = 19;
constexpr int AIR_COMMANDERS_PAGE = 21;
constexpr int ALL_FORCES_PIE_PAGE = 22;

// Takes the unit test as a pointer to member, so one function serves land, naval and air. It adds
// up sub-units and not units: two land divisions of 3 and 4 brigades give 7.
int SubUnitsOfKind(const CCountry& country, bool (CUnit::*kind)() const)
{
    int count = 0;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (((*unit).*kind)())
            count += unit->GetSubUnitCount();
    return count;
}

// Keeps the column order, so an index into the result is the column number on the page.
std::vector<std::string> TextsOf(const CLedgerTableModel::TRow& row)
{
    std::vector<std::string> texts;
    for (const CTableLedgerItem& cell : row)
        texts.push_back(cell.GetText());
    return texts;
}

class LedgerMilitaryTest : public LedgerScreenTest
{
protected:

    void SetUp() override
    {
        LedgerScreenTest::SetUp();
        // An ASSERT that fails in the base SetUp just returns from that function, so the failure
        // has to be checked here before the world is used.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        // The orders of battle are loaded before the player is chosen, because the choice counts
        // land brigades and would find none in countries whose units are not there yet.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr)
                ASSERT_TRUE(country->LoadOrderOfBattle()) << country->GetTag().ToString();
        m_Player = PlayerWithMostBrigades();
        ASSERT_NE(m_Player, nullptr);
        PlayAs(m_Player->GetTag());
    }

    // Starting from 0 with a strict comparison means a country without land sub-units cannot win,
    // and a tie stays with the earlier country. With no candidate the result is null, which SetUp
    // asserts against.
    CCountry* PlayerWithMostBrigades()
    {
        CCountry* best = nullptr;
        int most = 0;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->Exists() && SubUnitsOfKind(*country, &CUnit::IsLand) > most)
            {
                best = country;
                most = SubUnitsOfKind(*country, &CUnit::IsLand);
            }
        return best;
    }

    // Units without sub-units are passed over, so a caller may take GetSubUnits().front() once it
    // has checked the result for null.
    CUnit* FirstUnit(bool (CUnit::*kind)() const) const
    {
        for (const std::unique_ptr<CUnit>& unit : m_Player->GetUnits().GetUnits())
            if (((*unit).*kind)() && unit->GetSubUnitCount() > 0)
                return unit.get();
        return nullptr;
    }

    // The row's cell texts, by the row key.
    std::vector<std::string> Row(const std::string& key) const
    {
        // An unknown key gives an empty vector instead of a failure, which is why the tests assert
        // the row's size before they index into it.
        const auto& rows = m_Ledger->GetTableData()->GetRows();
        const auto found = rows.find(key);
        return found != rows.end() ? TextsOf(found->second) : std::vector<std::string>();
    }

    // Keys come from the object's id and not its name, so two sub-units or leaders of one name
    // remain apart.
    static std::string KeyOf(const CSubUnit& subUnit) { return MakeLedgerRowKey(subUnit.GetId().GetId()); }
    static std::string KeyOf(const CLeader& leader) { return MakeLedgerRowKey(leader.GetId().GetId()); }

    CCountry* m_Player = nullptr;
};
} // namespace

// One row per brigade, every brigade of a division repeating its place and
// formation; a division without a parent has no headquarters, one straight
// under a theatre only the theatre. A full brigade shows 100.0.
TEST_P(LedgerMilitaryTest, TheUnitListsShowEverySubUnitWithItsPlaceAndFormation)
{
    CUnit* division = FirstUnit(&CUnit::IsLand);
    ASSERT_NE(division, nullptr);
    CSubUnit& brigade = *division->GetSubUnits().front();
    // Raw fixed-point values count thousandths, so 100000 is 100.0, the text expected in cell 2.
    brigade.SetStrength(CFixedPoint::FromRaw(100000));
    CUnit* theatre = nullptr;
    // The loop has no break, so the last theatre in the list is taken. It stays null if the player
    // has none, and the theatre part below is then skipped.
    for (const std::unique_ptr<CUnit>& unit : m_Player->GetUnits().GetUnits())
        if (unit->GetLevel() == LEVEL_THEATRE)
            theatre = unit.get();
    // Detached before the ledger opens, so that all four formation cells of the division's
    // brigades must read as none.
    division->RemoveFromParent(false);

    OpenLedger(BRIGADE_LIST_PAGE);
    ASSERT_NE(m_Ledger->GetTableData(), nullptr);
    EXPECT_EQ(static_cast<int>(m_Ledger->GetTableData()->GetRows().size()), SubUnitsOfKind(*m_Player, &CUnit::IsLand));
    const std::string none = RenderLedgerText("LEDGER_NONE");
    std::vector<std::string> row = Row(KeyOf(brigade));
    ASSERT_EQ(row.size(), 11u);
    EXPECT_EQ(row[0], brigade.GetName());
    EXPECT_EQ(row[1], brigade.GetType().GetShortName());
    EXPECT_EQ(row[2], "100.0");
    EXPECT_EQ(row[4], division->GetLocation()->GetName());
    EXPECT_EQ(row[5], division->GetName());
    // The range ends before cell 10, so it covers cells 6 to 9, the four formation levels. Cell 10
    // is the order and is checked on its own.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 6, row.begin() + 10),
              (std::vector<std::string>{none, none, none, none}));
    EXPECT_EQ(row[10], division->GetOrder().GetName());
    // Cells 0 to 3 belong to the single brigade and may differ; from cell 4 on the values come
    // from the division, so its brigades must agree there.
    for (const std::unique_ptr<CSubUnit>& other : division->GetSubUnits())
    {
        const std::vector<std::string> same = Row(KeyOf(*other));
        ASSERT_EQ(same.size(), row.size());
        EXPECT_EQ(std::vector<std::string>(same.begin() + 4, same.end()),
                  std::vector<std::string>(row.begin() + 4, row.end()));
    }

    if (theatre != nullptr)
    {
        division->AttachTo(*theatre);
        // The rows were built while the division had no parent, so the table is rebuilt before the
        // theatre is looked for. Just cell 9, the last of the four levels, changes from none.
        m_Ledger->Refresh();
        row = Row(KeyOf(brigade));
        ASSERT_EQ(row.size(), 11u);
        EXPECT_EQ(std::vector<std::string>(row.begin() + 6, row.begin() + 10),
                  (std::vector<std::string>{none, none, none, theatre->GetName()}));
    }
    EXPECT_EQ(m_Ledger->GetTableData()->GetColumns().size(), 11u);
    EXPECT_EQ(m_Ledger->GetTable()->GetHeaderRects().at(6).m_Left, 525) << "the gap after the division";

    OpenLedger(SHIP_LIST_PAGE);
    EXPECT_EQ(static_cast<int>(m_Ledger->GetTableData()->GetRows().size()), SubUnitsOfKind(*m_Player, &CUnit::IsNaval));
    EXPECT_EQ(m_Ledger->GetTableData()->GetColumns().size(), 8u);
}

// The model of a sub-unit is its builder's nearest one, marked when it is
// not exact; without models the type's name. Experience counts from 0 and a
// pride brigade adds the define's bonus. The ship and wing pages read their
// own statistics under the same icons.
TEST_P(LedgerMilitaryTest, TheStatisticsPagesShowModelsExperienceAndTheirOwnStatistics)
{
    CUnit* division = FirstUnit(&CUnit::IsLand);
    ASSERT_NE(division, nullptr);
    ASSERT_GE(division->GetSubUnitCount(), 1);
    CSubUnit& brigade = *division->GetSubUnits().front();
    // Raw -500 is -0.5, a value below the start of the scale; the last cell must show it as 0.0%
    // and not as a negative percentage.
    brigade.SetExperience(CFixedPoint::FromRaw(-500));
    brigade.SetPride(false);

    OpenLedger(BRIGADE_STATS_PAGE);
    std::vector<std::string> row = Row(KeyOf(brigade));
    ASSERT_EQ(row.size(), 19u);
    EXPECT_EQ(row.back(), "0.0%");
    const CHistoricalModelDataBase* models = m_Player->GetHistoricalModels(brigade.GetType().GetIndex());
    // The country may have no model list for this type, and a list may yield no model. Both cases
    // end in a null nearest, which the next check answers with the type's own name.
    const CHistoricalModel* nearest = models != nullptr ? models->FindNearestModel(brigade) : nullptr;
    if (nearest == nullptr)
        EXPECT_EQ(row[2], brigade.GetType().GetName());
    else
        EXPECT_EQ(row[2], nearest->GetName() + (nearest != models->FindExactModel(brigade) ? "+*" : ""));
    // A statistic column is known by its icon and leaves its heading empty, so it can't be looked
    // up by heading text.
    EXPECT_EQ(m_Ledger->GetTableData()->GetColumns()[5].m_IconName, "ledger_sort_sa");
    EXPECT_TRUE(m_Ledger->GetTableData()->GetColumns()[5].m_Heading.empty());

    brigade.SetExperience(CFixedPoint::FromRaw(12345));
    brigade.SetPride(true);
    m_Ledger->Refresh();
    // The bonus is read from the defines, so the expectation follows whatever the world sets. With
    // a bonus of 10000, 12345 + 10000 = 22345 would stand for 22.345 percent, written with one
    // decimal.
    const std::int64_t bonus = CDefines::GetInstance().Get(EMilitaryDefine::PRIDE_BONUS_EXP).GetRaw();
    EXPECT_EQ(Row(KeyOf(brigade)).back(), ThousandthsToString(static_cast<std::int32_t>(12345 + bonus), 1) + "%");

    // The player was chosen for land brigades and may have no ships or wings, so these two parts
    // run just when such a unit exists.
    if (CUnit* fleet = FirstUnit(&CUnit::IsNaval))
    {
        const CSubUnit& ship = *fleet->GetSubUnits().front();
        OpenLedger(SHIP_STATS_PAGE);
        row = Row(KeyOf(ship));
        ASSERT_EQ(row.size(), 19u);
        EXPECT_EQ(m_Ledger->GetTableData()->GetColumns()[4].m_IconName, "ledger_sort_distance");
        // The row holds numeric cells as well as texts, so the value is compared directly. The raw
        // range is divided by 1000 to undo the fixed-point scale: raw 2500 would be 2.5.
        const auto& cell = m_Ledger->GetTableData()->GetRows().at(KeyOf(ship))[4];
        EXPECT_FLOAT_EQ(cell.GetRealValue(), static_cast<float>(ship.GetRange().GetRaw()) / 1000.0f);
        EXPECT_EQ(m_Ledger->GetTableData()->GetColumns()[9].m_IconName, "ledger_sort_sea_d");
        EXPECT_FLOAT_EQ(m_Ledger->GetTableData()->GetRows().at(KeyOf(ship))[9].GetRealValue(),
                        static_cast<float>(ship.GetType().GetStatistic(STAT_SEA_DEFENCE).GetRaw()) / 1000.0f);
    }
    if (CUnit* air = FirstUnit(&CUnit::IsAir))
    {
        const CSubUnit& wing = *air->GetSubUnits().front();
        OpenLedger(PLANE_STATS_PAGE);
        ASSERT_EQ(Row(KeyOf(wing)).size(), 17u);
        // The wing page uses the same sea defence icon as the ship page but in column 8 instead of
        // 9, and fills it from a different statistic.
        EXPECT_EQ(m_Ledger->GetTableData()->GetColumns()[8].m_IconName, "ledger_sort_sea_d");
        EXPECT_FLOAT_EQ(m_Ledger->GetTableData()->GetRows().at(KeyOf(wing))[8].GetRealValue(),
                        static_cast<float>(wing.GetType().GetStatistic(STAT_SURFACE_DEFENCE).GetRaw()) / 1000.0f)
            << "the wings' sea defence is their surface defence";
    }
}

// Rows are the active leaders of the page's kind under their identities, so
// namesakes stay two rows; five traits show four, two on the air page; a
// leader with no unit commands none, one of rank 0 is inactive. A click on a
// commander's row selects the unit and closes the ledger; another does not.
TEST_P(LedgerMilitaryTest, TheCommandersPagesListTheLeadersAndSelectTheirUnits)
{
    std::vector<CLeader*> land;
    for (CLeader* leader : m_Player->GetLeaders())
        if (leader != nullptr && leader->GetType() == CLeader::TYPE_LAND)
            land.push_back(leader);
    ASSERT_GE(land.size(), 2u) << "the world gives the player two land leaders";
    CLeader& first = *land[0];
    CLeader& second = *land[1];
    // Both leaders now share a name, so a table keyed by name would lose one of the two rows and
    // the row count below would fall short.
    second.SetName(first.GetName());
    second.SetRank(0);
    second.SetSkill(12);
    first.ClearTraits();
    std::vector<CTrait*> traits;
    // Collects up to five real traits, one more than the land page has cells for. Null entries and
    // the null trait are left out because they would not fill a cell.
    for (CTrait* trait : CTraitDataBase::GetInstance().GetEntries())
        if (trait != nullptr && dynamic_cast<CNullTrait*>(trait) == nullptr && traits.size() < 5)
            traits.push_back(trait);
    for (CTrait* trait : traits)
        first.AddTrait(*trait);
    CUnit* division = FirstUnit(&CUnit::IsLand);
    ASSERT_NE(division, nullptr);
    // If the second leader commands a unit, the null leader takes his place there, so that his row
    // has no unit to name and a click on it has nothing to select.
    if (second.GetUnit() != nullptr)
        second.GetUnit()->SetLeader(CNullLeader::GetInstance(), false, false);
    division->SetLeader(first, false, false);
    ASSERT_EQ(first.GetUnit(), division);

    OpenLedger(LAND_COMMANDERS_PAGE);
    EXPECT_EQ(m_Ledger->GetTableData()->GetRows().size(), land.size()) << "namesakes keep their own rows";
    std::vector<std::string> row = Row(KeyOf(first));
    ASSERT_EQ(row.size(), 9u);
    EXPECT_EQ(row[4], division->GetName());
    const std::size_t shown = std::min<std::size_t>(traits.size(), 4);
    // The four trait cells are all checked: those past the number of traits must be empty. With
    // three traits, cells 5 to 7 hold names and cell 8 is blank.
    for (std::size_t trait = 0; trait < 4; ++trait)
        EXPECT_EQ(row[5 + trait], trait < shown ? traits[trait]->GetName() : std::string()) << trait;
    row = Row(KeyOf(second));
    ASSERT_EQ(row.size(), 9u);
    EXPECT_EQ(row[1], RenderLedgerText("INACTIVE"));
    EXPECT_EQ(row[3], "0%") << "skill 12 has no next threshold";
    EXPECT_EQ(row[4], RenderLedgerText("LEDGER_NONE"));

    CTableLedgerItem elsewhere = m_Ledger->GetTableData()->GetRows().at(KeyOf(second))[0];
    // The click that must do nothing comes first. After a successful click the close request is
    // set, and this check could no longer tell the two apart.
    m_Ledger->OnCellClicked(elsewhere);
    EXPECT_FALSE(m_Shell->IsLedgerCloseRequested()) << "a leader without a unit selects nothing";
    CTableLedgerItem commander = m_Ledger->GetTableData()->GetRows().at(KeyOf(first))[2];
    m_Ledger->OnCellClicked(commander);
    EXPECT_TRUE(m_Shell->IsLedgerCloseRequested());
    // The whole selection is compared, so a click that selected the division along with other
    // units would fail too.
    EXPECT_EQ(m_Shell->GetSelectedUnits(), std::vector<CUnit*>{division});

    for (CLeader* leader : m_Player->GetLeaders())
        if (leader != nullptr && leader->GetType() == CLeader::TYPE_AIR)
        {
            // A leader may already carry some of these traits from the world, so each is tested
            // before it is added and none is added twice.
            for (CTrait* trait : traits)
                if (!leader->HasTrait(*trait))
                    leader->AddTrait(*trait);
            OpenLedger(AIR_COMMANDERS_PAGE);
            row = Row(KeyOf(*leader));
            ASSERT_EQ(row.size(), 9u);
            EXPECT_TRUE(row[7].empty() && row[8].empty()) << "the air page shows two traits";
            // Cell 6 is the second and last trait cell in use on this page, so a filled cell 6
            // with empty cells 7 and 8 fixes the limit at two.
            EXPECT_FALSE(row[6].empty());
            break;
        }
}

// Without its position types a pie puts its heading, first legend text and
// stroke at the fixed offsets; the legend lines step by the text type's
// height; an empty pie shows the no-data window.
TEST_P(LedgerMilitaryTest, APieFallsBackToFixedOffsetsAndStepsItsLegend)
{
    // This GUI reads just the core interface file, not the ledger's own files, so the pie finds
    // none of its position types and has to use its built-in offsets.
    COrvGui bare(m_Graphics.get());
    bare.SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, bare));
    bare.ResolveTypes();
    const std::vector<SLedgerPieEntry> entries = {{CColor(1, 0, 0, 1), "a", 50}, {CColor(0, 1, 0, 1), "b", 50}};
    auto* fallback = new CPieChartLedgerGraphical(m_Graphics.get(), entries, &bare, nullptr, 200, 100, 500, 400);
    ASSERT_NE(fallback->GetHeadingBox(), nullptr);
    EXPECT_EQ(fallback->GetHeadingBox()->GetLayoutPosition().m_X, 430);
    EXPECT_EQ(fallback->GetHeadingBox()->GetLayoutPosition().m_Y, 230);
    ASSERT_EQ(fallback->GetLegendTexts().size(), 2u);
    // The legend is placed from the lower right corner given to the constructor, 500 and 400: x is
    // 500 - 200 + 30 = 330 and y is 400 - 140 = 260.
    EXPECT_EQ(fallback->GetLegendTexts()[0]->GetLayoutPosition().m_X, 500 - 200 + 30);
    EXPECT_EQ(fallback->GetLegendTexts()[0]->GetLayoutPosition().m_Y, 400 - 140);
    ASSERT_EQ(fallback->GetLegendStrokes().size(), 2u);
    // The stroke beside the first legend line runs from x 310 to x 315 at y 268, which is 8 below
    // the top of its text at 260.
    EXPECT_FLOAT_EQ(fallback->GetLegendStrokes()[0]->GetPoint(0).y, 400.0f - 132.0f);
    EXPECT_FLOAT_EQ(fallback->GetLegendStrokes()[0]->GetPoint(0).x, 500.0f - 200.0f + 10.0f);
    EXPECT_FLOAT_EQ(fallback->GetLegendStrokes()[0]->GetPoint(1).x, 500.0f - 200.0f + 15.0f);
    EXPECT_FLOAT_EQ(fallback->GetLegendStrokes()[0]->GetWidth(), CPieChartLedgerGraphical::STROKE_WIDTH);
    // The chart is given up through Release and is not deleted directly, so it is held by a plain
    // pointer and not a smart one.
    fallback->Release();

    auto* placed = new CPieChartLedgerGraphical(m_Graphics.get(), entries, m_Gui.get(), nullptr, 200, 100, 500, 400);
    ASSERT_EQ(placed->GetLegendTexts().size(), 2u);
    // The distance between two neighbouring lines is measured instead of their absolute places,
    // because those depend on the position types in the interface files.
    const int step = placed->GetLegendTexts()[1]->GetLayoutPosition().m_Y - placed->GetLegendTexts()[0]->GetLayoutPosition().m_Y;
    EXPECT_EQ(step, placed->GetLegendTexts()[0]->GetMaxHeight());
    EXPECT_GT(step, 0);
    ASSERT_NE(placed->GetPie(), nullptr);
    EXPECT_EQ(placed->GetPie()->GetEntries().size(), 2u);
    EXPECT_EQ(placed->GetNoDataWindow(), nullptr);
    placed->Release();

    // The same arguments with no entries: the chart must still be built, with the no-data window
    // and without a legend.
    auto* empty = new CPieChartLedgerGraphical(m_Graphics.get(), {}, m_Gui.get(), nullptr, 200, 100, 500, 400);
    EXPECT_NE(empty->GetNoDataWindow(), nullptr);
    EXPECT_TRUE(empty->GetLegendTexts().empty());
    empty->Release();
}

// The figures: whole percents truncated, "%.0f" amounts, the need pie only
// above 0.1, a pie of no total worth nothing, the palette wrapping.
TEST_P(LedgerMilitaryTest, ThePieFiguresTruncateAndLeaveOutASmallNeed)
{
    // Builds one force group from the four sums in pie order: count, supply, fuel and need. Fuel
    // is fixed at 0, so the third pie of this test has no total.
    const auto slice = [](const char* group, int count, float supply, float need) {
        SLedgerForceSlice made{group, CColor(1, 0, 0, 1), "LEDGER_BRIGADE_TITLE", {}};
        made.m_Sums = {count, supply, 0.0f, need};
        return made;
    };
    // The three counts are equal, so each share is 33.33 percent, cut to 33; the shares then add
    // up to 99. The needs add up to 0.05 + 0.05 + 0 = 0.1, exactly at the limit.
    TLedgerPieEntries entries = MakeLedgerPieEntries({slice("a", 1, 12.6f, 0.05f), slice("b", 1, 0.0f, 0.05f),
                                                      slice("c", 1, 0.0f, 0.0f)});
    ASSERT_EQ(entries[0].size(), 3u);
    for (const SLedgerPieEntry& entry : entries[0])
        EXPECT_EQ(entry.m_Value, 33);
    // The amount is rounded while the percentage is cut: 12.6 prints as 13, and being the whole
    // supply it is worth 100.
    EXPECT_EQ(entries[1][0].m_Label, "a - 13 " + RenderLedgerText("LE_SUPPLIES"));
    EXPECT_EQ(entries[1][0].m_Value, 100);
    EXPECT_EQ(entries[2][0].m_Value, 0) << "a pie of no fuel is worth nothing";
    EXPECT_EQ(entries[2][0].m_Label, "a - 0 " + RenderLedgerText("LE_FUEL"));
    EXPECT_TRUE(entries[3].empty()) << "a need of 0.1 is not above 0.1";
    // One group with a need of 0.2 passes the limit, so the fourth pie now has its entry.
    entries = MakeLedgerPieEntries({slice("a", 1, 0.0f, 0.2f)});
    EXPECT_EQ(entries[3].size(), 1u);
    // The palette belongs to a ledger, so page 0 is opened if there is none yet.
    const std::vector<CColor>& palette = m_Ledger == nullptr ? OpenLedger(0).GetPalette() : m_Ledger->GetPalette();
    ASSERT_EQ(palette.size(), 16u);
    // Index 16 in a palette of 16 wraps to 16 % 16 = 0.
    EXPECT_EQ(LedgerPieColour(palette, 16), palette[0]) << "the 17th type takes the first colour";
}

// Page 22 keeps land, air and naval in red, green and blue; with no units at
// all the need pie shows no data, and every pie of the type pages does.
TEST_P(LedgerMilitaryTest, ThePiePagesSplitTheForcesOrShowNoData)
{
    OpenLedger(ALL_FORCES_PIE_PAGE);
    // This reference belongs to the ledger as it is now. After the ledger is opened again below,
    // the charts are fetched anew from m_Ledger.
    const auto& pies = m_Ledger->GetPieCharts();
    for (const CPieChartLedgerGraphical* pie : pies)
        ASSERT_NE(pie, nullptr);
    ASSERT_NE(pies[0]->GetPie(), nullptr);
    const std::vector<CColor> colours = {CColor(1, 0, 0, 1), CColor(0, 1, 0, 1), CColor(0, 0, 1, 1)};
    // Just the first three pies are compared, because the need pie has no sectors when the need is
    // not above 0.1.
    for (int pie = 0; pie < 3; ++pie)
    {
        const auto& sectors = pies[static_cast<std::size_t>(pie)]->GetPie()->GetEntries();
        ASSERT_EQ(sectors.size(), 3u) << pie;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(sectors[k].m_Colour, colours[k]) << pie << " " << k;
    }
    EXPECT_EQ(pies[0]->GetHeading(), RenderLedgerText("LEDGER_UNIT_SPLIT"));
    EXPECT_EQ(pies[0]->GetLegendTexts().size(), 3u);

    CCountry* unarmed = nullptr;
    // Any country without units will do. It becomes the local country, so the ledger opened next
    // is built for a side with no forces.
    for (CCountry* country : State().GetCountries())
        if (country != nullptr && country->GetUnits().GetUnits().empty())
            unarmed = country;
    ASSERT_NE(unarmed, nullptr);
    State().SetLocalTag(unarmed->GetTag());
    OpenLedger(ALL_FORCES_PIE_PAGE);
    // Having no units differs from having no entries: the first pie still gets its land, air and
    // naval entries, while the need pie gets none.
    EXPECT_EQ(m_Ledger->GetPieCharts()[0]->GetNoDataWindow(), nullptr) << "no units still make three labels";
    EXPECT_NE(m_Ledger->GetPieCharts()[3]->GetNoDataWindow(), nullptr);
    for (int page = ALL_FORCES_PIE_PAGE + 1; page < CStatisticsLedger::PAGE_COUNT; ++page)
    {
        OpenLedger(page);
        for (const CPieChartLedgerGraphical* pie : m_Ledger->GetPieCharts())
            EXPECT_NE(pie->GetNoDataWindow(), nullptr) << page;
    }
    // The loop ended on the last page, so this step goes past it and the ledger has to come up
    // with a table page, whose chart pointers are null.
    m_Ledger->OnNextPage();
    for (const CPieChartLedgerGraphical* pie : m_Ledger->GetPieCharts())
        EXPECT_EQ(pie, nullptr) << "a table page holds no pies";
}

// Every page builds; every element and text the military pages look up
// exists, the statistic icons with their tooltips.
TEST_P(LedgerMilitaryTest, TheInterfaceFilesHoldEveryElementAndText)
{
    CStatisticsLedger& ledger = OpenLedger(0);
    // Nothing is asserted per page; the loop proves that each one can be built in turn in the same
    // ledger, from the first to the last.
    for (int page = 0; page < CStatisticsLedger::PAGE_COUNT; ++page)
        ledger.ShowPage(page);
    for (const std::string& icon : GetLedgerStatisticIconNames())
    {
        EXPECT_NE(m_Gui->FindType(icon), nullptr) << icon;
        // An icon is made from the type because the tooltip is looked up from an element and not
        // from a name. It is killed again at the end of the round.
        CIcon* made = m_Gui->CreateIcon(icon, 0);
        ASSERT_NE(made, nullptr) << icon;
        const STooltip tooltip = GetLedgerElementTooltip(made);
        EXPECT_FALSE(tooltip.m_Texts[0].empty()) << icon;
        EXPECT_FALSE(tooltip.m_Texts[1].empty()) << icon;
        made->Kill();
    }
    EXPECT_EQ(GetLedgerStatisticIconNames().size(), 33u);
    // The cast also checks the kind: a type of that name that is not a text box type would fail
    // like an absent one.
    for (const char* type : {"pie_heading", "pie_text"})
        EXPECT_NE(dynamic_cast<const CTextBoxType*>(m_Gui->FindType(type)), nullptr) << type;
    CWindow* noData = m_Gui->CreateWindow("no_pie_data_window");
    // An expectation and a null test replace an assertion here, so the checks that follow still
    // run when the window can't be made.
    EXPECT_NE(noData, nullptr);
    if (noData != nullptr)
        noData->Destroy();
    for (const char* position : {"pie_UL", "pie_LR", "pie_one_offset", "pie_two_offset", "pie_three_offset",
                                 "pie_four_offset", "pie_header_offset", "pie_text_offset", "pie_line_offset"})
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(position)), nullptr) << position;
    // This type must be absent. The second point of the stroke then keeps its built-in offset, the
    // 15 tested with the fallback pie.
    EXPECT_EQ(m_Gui->FindType("pie_line_offset_two"), nullptr) << "the second stroke point keeps its fallback";
    for (const SLocalisationRow& row : GetLedgerMilitaryTextRows())
    {
        // An entry may exist without being defined, so both are required. The key goes into the
        // message to name the text that failed.
        const CTextEntry* entry = CTextDatabase::Get().FindEntry(row.m_Key);
        EXPECT_TRUE(entry != nullptr && entry->IsDefined()) << row.m_Key;
    }
    for (const char* key : {"AIRWINGS", "IC_MOD_TECH", "INACTIVE", "LEDGER_BRIGADE_TITLE", "LEDGER_SHIP_TITLE"})
    {
        const CTextEntry* entry = CTextDatabase::Get().FindEntry(key);
        EXPECT_TRUE(entry != nullptr && entry->IsDefined()) << key;
    }
}

// The suite is parameterised by world size and runs on the tiny world; another size would be added
// to this list.
INSTANTIATE_TEST_SUITE_P(Worlds, LedgerMilitaryTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
