// The brigade list row on the tiny generated world: the order of its
// brigades, the header and positioning texts, the rebuild after a change and
// the one layout it asks for, and the height it gives its inner list.

#include "screens/unitpanel/subunits_window_entry.h"

#include "gui/icon.h"
#include "persistence/id_registry.h"
#include "unitcommands/upgrade_commands.h"
#include "units/military_construction.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{

TEST(BrigadeList, OrderAndPenaltyFigures)
{
    using namespace brigade_list;
    EXPECT_EQ(OrderByPriority({5, 9, 5}), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(OrderByPriority({1, 1, 1}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(OrderByPriority({}), std::vector<int>{});

    struct SCase
    {
        const char* m_What;
        std::int64_t m_Hull;
        std::int32_t m_Penalty;
        const char* m_Text;
    };
    // A limit of 10 hull, 25 thousandths a hull above it, at most 500.
    const SCase cases[] = {
        {"below the limit", 4000, 0, "\xA7G" "0%\xA7W"},
        {"at the limit", 10000, 0, "\xA7G" "0%\xA7W"},
        {"five hull above", 15000, 125, "\xA7r" "12%\xA7W"},
        {"held at the maximum", 90000, 500, "\xA7r" "50%\xA7W"},
        {"a hull beyond 32 bits", std::int64_t{1} << 40, 500, "\xA7r" "50%\xA7W"},
    };
    for (const SCase& c : cases)
    {
        const std::int32_t penalty = GetStackingPenalty(c.m_Hull, 10000, 25, 500);
        EXPECT_EQ(penalty, c.m_Penalty) << c.m_What;
        EXPECT_EQ(FormatPositioning(penalty), c.m_Text) << c.m_What;
    }
}

class SubUnitsWindowEntryTest : public UnitPanelRowsTest
{
protected:
    static std::vector<const CSubUnitEntry*> Rows(const CWindowForSubUnitsEntry& row)
    {
        std::vector<const CSubUnitEntry*> rows;
        for (CStandardlistboxItem* item : row.GetInnerList()->GetOptions())
            rows.push_back(dynamic_cast<const CSubUnitEntry*>(item));
        return rows;
    }
};

TEST_P(SubUnitsWindowEntryTest, ALandUnitCountsItsBrigades)
{
    CUnit& division = UpgradableDivision(3);
    CWindowForSubUnitsEntry row(*m_Shell, division, *m_Panel);
    EXPECT_EQ(TextOf(row.GetWindow(), "header"), Rendered("LAND_COUNT", {{"NUM", "3"}}));
    EXPECT_EQ(TextOf(row.GetWindow(), "positioning"), "");
    ASSERT_EQ(Rows(row).size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Rows(row)[i]->GetSubUnit(), division.GetSubUnits()[i].get());
    // An inner row's element is the row's, and its tooltip answers.
    const CGuiObject* name = Rows(row)[1]->GetWindow()->FindTextBox("subunit_name");
    EXPECT_TRUE(row.ContainsElement(name));
    EXPECT_EQ(row.GetTooltip(name).m_Texts[0], division.GetSubUnits()[1]->GetTooltip());
}

// A brigade taken into an upgrade leaves the unit and its construction joins
// the list before the brigades: the next refresh rebuilds the list and asks
// for one layout, the one after finds it current.
TEST_P(SubUnitsWindowEntryTest, AChangeRebuildsTheListAndAsksForOneLayout)
{
    CUnit& division = UpgradableDivision(3);
    CWindowForSubUnitsEntry row(*m_Shell, division, *m_Panel);
    row.Refresh();
    EXPECT_FALSE(row.NeedsLayout());

    CSubUnit& brigade = *division.GetSubUnits()[1];
    CUpgradeRegimentCommand upgrade(brigade, CSubUnitEntry::GetOpenTargets(brigade.GetType(), m_Player).front());
    ASSERT_TRUE(Run(upgrade));
    row.Refresh();
    EXPECT_TRUE(row.NeedsLayout());
    const std::vector<const CSubUnitEntry*> rows = Rows(row);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0]->IsConstructionRow());
    EXPECT_EQ(rows[0]->GetConstruction()->GetId(), upgrade.GetReservedId());
    EXPECT_EQ(rows[1]->GetSubUnit(), division.GetSubUnits()[0].get());
    EXPECT_EQ(rows[2]->GetSubUnit(), division.GetSubUnits()[1].get());
    EXPECT_EQ(TextOf(row.GetWindow(), "header"), Rendered("LAND_COUNT", {{"NUM", "2"}}));
    row.Refresh();
    EXPECT_FALSE(row.NeedsLayout());
}

// The list takes its rows' height up to the row window's room below the
// label; a fleet that carries fewer than three units has twice the room.
TEST_P(SubUnitsWindowEntryTest, TheListTakesTheRoomItsRowsNeed)
{
    CUnit& division = UpgradableDivision(1);
    CWindowForSubUnitsEntry row(*m_Shell, division, *m_Panel);
    const int label = row.GetWindow()->FindIcon("bg_label_brigade")->GetObjectExtent().m_Y;
    const int brigade = Rows(row).front()->GetSize().m_Y;
    const int room = row.GetWindow()->GetSize().m_Y - label;
    EXPECT_EQ(row.GetSize().m_Y, label + brigade);

    CUnit& big = UpgradableDivision(12);
    CWindowForSubUnitsEntry full(*m_Shell, big, *m_Panel);
    EXPECT_EQ(full.GetSize().m_Y, label + std::min(12 * brigade, room));

    std::vector<const CSubUnitDefinition*> ships;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsValid() && type->IsNaval() && !type->IsCarrier() && ships.size() < 12)
            ships.push_back(type);
    ASSERT_FALSE(ships.empty());
    while (ships.size() < 12)
        ships.push_back(ships.front());
    CUnit& fleet = MakeUnit(LEVEL_NAVY, ships);
    CWindowForSubUnitsEntry naval(*m_Shell, fleet, *m_Panel);
    EXPECT_EQ(naval.GetSize().m_Y, label + std::min(12 * brigade, 2 * room));
    EXPECT_NE(TextOf(naval.GetWindow(), "positioning"), "");
}

INSTANTIATE_TEST_SUITE_P(Worlds, SubUnitsWindowEntryTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
