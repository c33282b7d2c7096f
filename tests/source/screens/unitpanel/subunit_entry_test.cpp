// The brigade rows and the upgrade list on the tiny generated world: the
// figures' bands, a sub-unit row's texts and bars, a construction row, the
// brigade view a click opens once, and the upgrade a choice posts.

#include "screens/unitpanel/subunit_entry.h"

#include "map/roman_numerals.h"
#include "maths/fixed_point.h"
#include "persistence/id_registry.h"
#include "unitcommands/upgrade_commands.h"
#include "units/brigade_construction_definition.h"
#include "units/military_construction.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{

// Checks the brigade rows from the bare figures up to the posted command. The band functions are
// tested on plain integers first; the rows built on them are then read through the texts, icons
// and buttons of their windows. A row stands either for a sub-unit or for a construction, and the
// second kind shows progress and offers no upgrade. An upgrade starts at a row's button, which
// opens the selection in the fixture's panel; the chosen entry posts a command through the shell.
// The shell double counts views, pick-ups and refreshes, so a test can also show that nothing
// happened.
TEST(BrigadeFigures, FramesAndBarsFollowTheirBands)
{
    struct SCase
    {
        const char* m_What;
        int m_Got;
        int m_Expected;
    };
    using namespace brigade_figures;
    // Experience below 1000 is frame 1. Above that, the figure is divided by 10000, rounded half
    // to even, and 2 is added, up to frame 11: 15000 gives 1.5, then 2, then frame 4, and 25000
    // gives 2.5, then 2, then frame 4 again. Progress is in thousandths of a percent: 250 of 1000
    // is 25000. Scaling 3000000 by 100000 gives 300000000000, which needs 64 bits before the
    // division brings it back to 50000.
    const SCase cases[] = {
        {"width 1999", GetCombatWidthFrame(1999), 1},
        {"width 2000", GetCombatWidthFrame(2000), 2},
        {"width 7999", GetCombatWidthFrame(7999), 4},
        {"width 8000", GetCombatWidthFrame(8000), 5},
        {"experience 999", GetExperienceFrame(999), 1},
        {"experience 1000", GetExperienceFrame(1000), 2},
        {"experience 15000, 1.5 to even", GetExperienceFrame(15000), 4},
        {"experience 25000, 2.5 to even", GetExperienceFrame(25000), 4},
        {"experience 85000, 8.5 to even", GetExperienceFrame(85000), 10},
        {"experience 86000", GetExperienceFrame(86000), 11},
        {"experience far above, in 64 bits", GetExperienceFrame(2000000000), 11},
        {"organisation above its maximum", GetBarPercentage(1500, 1000), 100},
        {"organisation and maximum both 0", GetBarPercentage(0, 0), 0},
        {"a negative maximum", GetBarPercentage(0, -5), 0},
        {"half", GetBarPercentage(500, 1000), 50},
        {"a quarter done", GetProgressPercentage(250, 1000), 25000},
        {"duration 0", GetProgressPercentage(250, 0), 0},
        {"progress beyond 32 bits once scaled", GetProgressPercentage(3000000, 6000000), 50000},
    };
    // The figures were all worked out while the table was built; the loop only compares them, and
    // the case's name tells which one failed.
    for (const SCase& c : cases)
        EXPECT_EQ(c.m_Got, c.m_Expected) << c.m_What;
    // Both use the subtractive forms: 49 is XL and IX, not IL.
    EXPECT_EQ(ToRomanNumerals(9), "IX");
    EXPECT_EQ(ToRomanNumerals(49), "XLIX");
}

class SubUnitEntryTest : public UnitPanelRowsTest
{
protected:
    // Uses EXPECT and not ASSERT, since googletest's fatal checks return without a value and so do
    // not compile in a function that returns one.
    std::unique_ptr<CSubUnitEntry> SubUnitRow(CSubUnit& subUnit)
    {
        auto row = std::make_unique<CSubUnitEntry>(*m_Shell, subUnit, *m_Panel);
        EXPECT_NE(row->GetWindow(), nullptr);
        return row;
    }
    // The first brigade of a new division upgraded: its construction,
    // assigned to the division.
    CMilitaryConstruction* UpgradeConstruction(CUnit& division)
    {
        CSubUnit& brigade = *division.GetSubUnits().front();
        const std::vector<int> targets = CSubUnitEntry::GetOpenTargets(brigade.GetType(), m_Player);
        EXPECT_FALSE(targets.empty());
        // Takes the first open target, so the tests do not depend on which types the generated
        // world offers.
        CUpgradeRegimentCommand upgrade(brigade, targets.front());
        EXPECT_TRUE(Run(upgrade));
        // The command carries the id reserved for its construction, which is how the new object is
        // found once the command has run. The result is null if that id names nothing or something
        // else, so callers check it.
        return dynamic_cast<CMilitaryConstruction*>(CIdRegistry::GetInstance().FindById(upgrade.GetReservedId()));
    }
    CButton* Button(const CStandardlistboxItem& row, const char* name) const
    {
        return dynamic_cast<CButton*>(row.GetWindow()->FindButton(name));
    }
};

TEST_P(SubUnitEntryTest, ASubUnitRowShowsItsBrigade)
{
    CUnit& division = UpgradableDivision(2);
    CSubUnit& brigade = *division.GetSubUnits().front();
    // Raw 15000 falls on the tie in the experience bands and gives frame 4. An icon's state counts
    // from 0 and the frames from 1, hence the + 1 in the checks below.
    brigade.SetExperience(CFixedPoint::FromRaw(15000));
    // Pushed 5000 above its maximum, to see the organisation bar stop at 100.
    brigade.SetOrganisation(CFixedPoint::FromRaw(brigade.GetMaxOrganisation(false, false).GetRaw() + 5000));
    // Made after the two figures are set, because the row is read below without a Refresh.
    auto row = SubUnitRow(brigade);
    const CWindow* window = row->GetWindow();
    EXPECT_EQ(TextOf(window, "subunit_name"), brigade.GetName());
    EXPECT_EQ(TextOf(window, "subunit_type"), brigade.GetType().GetName());
    EXPECT_EQ(TextOf(window, "subunit_amount"), brigade.GetStrengthText());
    EXPECT_EQ(TextOf(window, "subunit_level"), "I");
    EXPECT_EQ(window->FindIcon("unit_cw_strip")->GetState() + 1,
              GetCombatWidthFrame(brigade.GetType().GetStatistic(STAT_COMBAT_WIDTH).GetRaw()));
    EXPECT_EQ(window->FindIcon("unit_experience")->GetState() + 1, 4);
    EXPECT_EQ(window->FindIcon("org_bar")->GetValue(), 100.0f);
    EXPECT_EQ(window->FindIcon("str_bar")->GetValue(), 100.0f);
    EXPECT_TRUE(row->CanUpgrade());
    // The button's visibility is read only after the row has been shown.
    row->ShowObject();
    EXPECT_TRUE(Button(*row, "upgrade_button")->IsVisible());
    EXPECT_FALSE(window->FindIcon("unitstatus_reserve")->IsVisible());

    const STooltip width = row->GetTooltip(window->FindIcon("unit_cw_strip"));
    EXPECT_EQ(width.m_Texts[0], FormatCombatWidthLine(brigade.GetType().GetStatistic(STAT_COMBAT_WIDTH).GetRaw()));
    const STooltip upgrade = row->GetTooltip(Button(*row, "upgrade_button"));
    // A match at position 0 means the tooltip starts with this text; rfind with a limit of 0 looks
    // nowhere else.
    EXPECT_EQ(upgrade.m_Texts[0].rfind(Rendered("UNIT_CAN_UPGRADE_TO"), 0), 0u);
    const int target = CSubUnitEntry::GetOpenTargets(brigade.GetType(), m_Player).front();
    // The line break in front makes sure the target's name begins a line of its own.
    EXPECT_NE(upgrade.m_Texts[0].find("\n" + CSubUnitDataBase::GetInstance().GetByIndex(target).GetName()),
              std::string::npos);
    EXPECT_EQ(row->GetTooltip(window->FindTextBox("subunit_name")).m_Texts[0], brigade.GetTooltip());
}

// The sub-unit goes before the row does: the row shows what it showed,
// answers no tooltip and ignores clicks.
TEST_P(SubUnitEntryTest, ARowWhoseSubUnitIsGoneDoesNothing)
{
    CUnit& division = UpgradableDivision(2);
    CSubUnit& brigade = *division.GetSubUnits().front();
    auto row = SubUnitRow(brigade);
    // A copy, taken while the brigade still exists, to compare with the text afterwards.
    const std::string shown = TextOf(row->GetWindow(), "subunit_name");
    // RemoveSubUnit hands over the ownership and reset destroys the brigade on the spot. The
    // reference brigade is dangling from here on, so nothing below may use it.
    division.RemoveSubUnit(brigade).reset();
    row->Refresh();
    EXPECT_EQ(TextOf(row->GetWindow(), "subunit_name"), shown);
    EXPECT_FALSE(row->CanUpgrade());
    // The tooltip still has its first text, which is empty; reading index 0 stays valid.
    EXPECT_TRUE(row->GetTooltip(row->GetWindow()->FindTextBox("subunit_name")).m_Texts[0].empty());
    // A click on a living brigade's row opens a view and picks the brigade up, so both traces are
    // checked for absence.
    ClickButton(*Button(*row, "select"));
    EXPECT_EQ(m_Shell->m_BrigadeViews, 0);
    EXPECT_EQ(m_Shell->m_PickedUp, nullptr);
}

TEST_P(SubUnitEntryTest, AConstructionRowShowsItsProgressAlone)
{
    CUnit& division = UpgradableDivision(2);
    CMilitaryConstruction* construction = UpgradeConstruction(division);
    ASSERT_NE(construction, nullptr);
    // 250 of 1000 is 25000 thousandths of a percent, shown as 25.0.
    construction->SetDuration(CFixedPoint::FromRaw(1000));
    construction->SetProgress(CFixedPoint::FromRaw(250));
    CSubUnitEntry row(*m_Shell, *construction, *m_Panel);
    // Shown first, so that the parts expected to be hidden below are hidden by the row itself and
    // not for want of being shown.
    row.ShowObject();
    const CWindow* window = row.GetWindow();
    EXPECT_TRUE(row.IsConstructionRow());
    EXPECT_EQ(TextOf(window, "subunit_name"),
              Rendered("UNIT_UPG_PROGRESS", {{"PROG", "25.0"}}));
    EXPECT_EQ(TextOf(window, "subunit_type"), construction->GetBrigades().front()->GetType().GetName());
    for (const char* hidden : {"subunit_level", "subunit_amount"})
        EXPECT_FALSE(window->FindTextBox(hidden)->IsVisible()) << hidden;
    for (const char* hidden : {"unit_cw_strip", "unit_experience", "org_bar", "str_bar", "unitstatus_reserve"})
        EXPECT_FALSE(window->FindIcon(hidden)->IsVisible()) << hidden;
    EXPECT_FALSE(Button(row, "upgrade_button")->IsVisible());
    EXPECT_FALSE(row.CanUpgrade());
    ClickButton(*Button(row, "select"));
    EXPECT_EQ(m_Shell->m_BrigadeViews, 0);
    EXPECT_EQ(m_Shell->m_PickedUp, nullptr);

    const CBrigadeConstructionDefinition& first = *construction->GetBrigades().front();
    ASSERT_NE(first.GetUpgradingFrom(), nullptr);
    // Asked without an element, a construction row still answers with the upgrade's old and new
    // type.
    EXPECT_EQ(row.GetTooltip(nullptr).m_Texts[0],
              Rendered("BRIGADE_UPGRADE_MIL_CON_INFO",
                       {{"FROM", first.GetUpgradingFrom()->GetName()}, {"TO", first.GetType().GetName()}}));

    // A duration of 0 must read as 0.0 and never reach a division. The text changes only with the
    // Refresh.
    construction->SetDuration(CFixedPoint());
    row.Refresh();
    EXPECT_EQ(TextOf(window, "subunit_name"),
              Rendered("UNIT_UPG_PROGRESS", {{"PROG", "0.0"}}));
}

TEST_P(SubUnitEntryTest, TwoClicksOpenOneBrigadeView)
{
    CUnit& division = UpgradableDivision(2);
    CSubUnit& brigade = *division.GetSubUnits().front();
    auto row = SubUnitRow(brigade);
    ClickButton(*Button(*row, "select"));
    // The second click finds a view already open for the brigade's id and adds none, so the count
    // stays at 1.
    ClickButton(*Button(*row, "select"));
    EXPECT_EQ(m_Shell->m_BrigadeViews, 1);
    EXPECT_EQ(m_Shell->GetOpenBrigadeViews(), std::vector<CID>{brigade.GetId()});
    // The press picks the brigade up for a drag.
    EXPECT_EQ(m_Shell->m_PickedUp, &brigade);
}

TEST_P(SubUnitEntryTest, AChosenTargetPostsTheUpgradeAndCancelPostsNothing)
{
    CUnit& division = UpgradableDivision(2);
    CSubUnit& brigade = *division.GetSubUnits().front();
    auto row = SubUnitRow(brigade);
    // The division has two brigades, so front and back give two different rows competing for one
    // panel.
    auto other = SubUnitRow(*division.GetSubUnits().back());
    const int target = CSubUnitEntry::GetOpenTargets(brigade.GetType(), m_Player).front();

    ClickButton(*Button(*row, "upgrade_button"));
    EXPECT_EQ(Button(*row, "upgrade_button")->GetState() + 1, CSubUnitEntry::UPGRADE_OPEN_FRAME);
    EXPECT_TRUE(m_Panel->IsSelectionShown());
    EXPECT_EQ(m_Panel->GetUpgradeSelectionOwner(), row.get());
    ASSERT_NE(m_Panel->FindEntry(CSelectUpgradeEntry::CANCEL), nullptr);
    // The cancel entry is looked up by CANCEL in place of a target's index, and its button has the
    // same name as those of the real targets.
    ClickButton(*dynamic_cast<CButton*>(m_Panel->FindEntry(CSelectUpgradeEntry::CANCEL)->GetWindow()->FindButton("target")));
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(m_Shell->m_CountryRefreshes, 0);
    EXPECT_FALSE(m_Panel->IsSelectionShown());
    EXPECT_EQ(Button(*row, "upgrade_button")->GetState() + 1, 1);

    // Another row's selection is closed when this row opens one.
    ClickButton(*Button(*other, "upgrade_button"));
    // Opened without closing the other row's selection first: the button of the other row has to
    // fall back to frame 1 without a click of its own.
    ClickButton(*Button(*row, "upgrade_button"));
    EXPECT_EQ(Button(*other, "upgrade_button")->GetState() + 1, 1);
    EXPECT_EQ(m_Panel->GetUpgradeSelectionOwner(), row.get());
    // Entries are found by the index of the type they upgrade to.
    CSelectUpgradeEntry* entry = m_Panel->FindEntry(target);
    ASSERT_NE(entry, nullptr);
    ClickButton(*dynamic_cast<CButton*>(entry->GetWindow()->FindButton("target")));
    const std::vector<const CUpgradeRegimentCommand*> posted = PostedOf<CUpgradeRegimentCommand>();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(m_Shell->m_CountryRefreshes, 1);
    EXPECT_FALSE(m_Panel->IsSelectionShown());
}

// In the staged setup's deployment stage no upgrade is offered, but a list
// opened before still posts its choice, without refreshing the screens; a
// target the country may not build posts nothing.
TEST_P(SubUnitEntryTest, TheDeploymentStageAndClosedTargetsHoldUpgradesBack)
{
    CUnit& division = UpgradableDivision(2);
    CSubUnit& brigade = *division.GetSubUnits().front();
    auto row = SubUnitRow(brigade);
    const int target = CSubUnitEntry::GetOpenTargets(brigade.GetType(), m_Player).front();
    // Opened before the stage begins, because the button is gone once it has.
    ClickButton(*Button(*row, "upgrade_button"));
    m_Shell->m_Deployment = true;
    // Showing the row again makes it look at the stage anew and hide its button.
    row->ShowObject();
    EXPECT_FALSE(Button(*row, "upgrade_button")->IsVisible());
    ClickButton(*dynamic_cast<CButton*>(m_Panel->FindEntry(target)->GetWindow()->FindButton("target")));
    EXPECT_EQ(PostedOf<CUpgradeRegimentCommand>().size(), 1u);
    EXPECT_EQ(m_Shell->m_CountryRefreshes, 0);

    m_Shell->m_Deployment = false;
    // One command is already posted by now, so the check compares with this count and not with
    // zero.
    const std::size_t before = Posted().size();
    // The brigade's own type serves as the closed target. The entry is built by hand, as the list
    // offers open targets only.
    CSelectUpgradeEntry closed(*m_Shell, brigade.GetType().GetIndex(), *row);
    closed.Select();
    EXPECT_EQ(Posted().size(), before);
}
INSTANTIATE_TEST_SUITE_P(Worlds, SubUnitEntryTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
