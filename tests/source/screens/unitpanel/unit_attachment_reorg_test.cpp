// The attachment choice and the reorganisation window on the tiny generated
// world, with units of their own: the order of the candidates, their rows
// and the attach command; the two lists of the window, the naval figures,
// the transfers and the disband of a unit left empty.

#include "screens/unitpanel/reorg_panel.h"
#include "screens/unitpanel/unit_attachment_panel.h"
#include "gamestate/game_state.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/map.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/organisation_commands.h"
#include "units/owned_units.h"
#include "worldgen/side_bar_writer.h"

#include "support/command_streams.h"
#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Drives two windows that change nothing themselves: the attachment panel and the reorganisation
// window post commands, and a unit changes only when a test runs its copy of the posted command.
// That gap lets a test close a window while a transfer is still on its way. Update carries the
// reorganisation window along: it fills the lists, follows changes in the units and returns false
// once the two can no longer be shown together. The player's other units are parked for the length
// of each test, so the candidate lists hold the test's own units alone.
class UnitWindowsTest : public UnitPanelRowsTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {UNIT_PANEL_GUI_PATH, SIDE_BAR_GUI_PATH}; }

    void SetUp() override
    {
        UnitPanelRowsTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the units are touched.
        if (HasFatalFailure())
            return;
        ParkPlayerUnits();
    }
    void TearDown() override
    {
        // Undone in reverse order, while the fixture's world is still up. Googletest calls
        // TearDown after a failed SetUp too, so this is also reached when nothing was parked.
        RestoreParkedUnits();
        UnitPanelRowsTest::TearDown();
    }

    // Two provinces other than the capital, the first nearer to it.
    std::pair<CProvince*, CProvince*> NearAndFar() const
    {
        // One pass keeps the smallest and the largest distance: with provinces at 7, 3 and 9 the
        // result is those at 3 and 9. On a tie the first one found stays. With a single other
        // province both are the same, and with none both are null.
        CProvince* capital = m_Player->GetActingCapitalLocation();
        CProvince* near = nullptr;
        CProvince* far = nullptr;
        for (CProvince* province : State().GetProvinces())
        {
            if (province == nullptr || province == capital)
                continue;
            const int d = Distance(*province, *capital);
            // Leaves out whatever has no positive distance to the capital.
            if (d <= 0)
                continue;
            if (near == nullptr || d < Distance(*near, *capital))
                near = province;
            if (far == nullptr || d > Distance(*far, *capital))
                far = province;
        }
        return {near, far};
    }
    static int Distance(const CProvince& a, const CProvince& b)
    {
        return CMap::GetInstance()->GetDistance(a.GetProvinceID(), b.GetProvinceID());
    }
    static std::string RowText(const CStandardlistboxItem& row, const char* name)
    {
        const CInstantTextBox* box = row.GetWindow() != nullptr ? row.GetWindow()->FindInstantTextBox(name) : nullptr;
        // The marker tells a row without such a box from one whose box is empty.
        return box != nullptr ? box->GetShownText() : std::string("<none>");
    }
    CUnit& Fleet(const std::vector<const char*>& ships)
    {
        std::vector<const CSubUnitDefinition*> types;
        for (const char* ship : ships)
            types.push_back(&Type(ship));
        return MakeUnit(LEVEL_NAVY, types);
    }
};

TEST_P(UnitWindowsTest, CandidatesGoByRankThenByDistance)
{
    const auto [near, far] = NearAndFar();
    ASSERT_NE(near, nullptr);
    // Strictly nearer, or the distance could not decide anything below.
    ASSERT_LT(Distance(*near, *m_Player->GetActingCapitalLocation()), Distance(*far, *m_Player->GetActingCapitalLocation()));
    CUnit& division = UpgradableDivision(1);
    {
        CUnit& army = MakeUnit(LEVEL_ARMY, {}, near);
        CUnit& corps = MakeUnit(LEVEL_CORPS, {}, far);
        EXPECT_EQ(CUnitAttachmentPanel::ListCandidates(division), (std::vector<CUnit*>{&corps, &army}))
            << "a lower rank from further away goes first";
        // Both are taken out again, so that the next block's list holds only its own two units.
        m_Player->RemoveUnit(army);
        m_Player->RemoveUnit(corps);
    }
    {
        // The same ranks stand in the same provinces as above; only the order in which they are
        // made is reversed, and the expected list is reversed with it.
        CUnit& corps = MakeUnit(LEVEL_CORPS, {}, far);
        CUnit& army = MakeUnit(LEVEL_ARMY, {}, near);
        EXPECT_EQ(CUnitAttachmentPanel::ListCandidates(division), (std::vector<CUnit*>{&army, &corps}))
            << "the nearer one goes first when the rank does not decide";
        m_Player->RemoveUnit(army);
        m_Player->RemoveUnit(corps);
    }
}

TEST_P(UnitWindowsTest, ARowShowsTheDistanceAndTheStarAndAttaches)
{
    CUnit& division = UpgradableDivision(1);
    CUnit& corps = MakeUnit(LEVEL_CORPS, {});
    CUnit& fleet = Fleet({"battleship"});
    fleet.GetSubUnits().front()->SetPride(true);
    // An army holding a battleship, so that a candidate row has a pride to show. The fleet has one
    // too but is no candidate for a division, which leaves two rows.
    CUnit& navyHolder = MakeUnit(LEVEL_ARMY, {&Type("battleship")});
    navyHolder.GetSubUnits().front()->SetPride(true);
    CUnitAttachmentPanel panel(*m_Shell, division);
    ASSERT_NE(panel.GetList(), nullptr);
    std::vector<CUnitAttachmentEntry*> rows;
    for (CStandardlistboxItem* row : panel.GetList()->GetOptions())
        rows.push_back(static_cast<CUnitAttachmentEntry*>(row));
    ASSERT_EQ(rows.size(), 2u);
    // The units were made without naming a place and stand in the capital, hence the 0km.
    for (CUnitAttachmentEntry* row : rows)
        EXPECT_EQ(RowText(*row, "location"), m_Player->GetActingCapitalLocation()->GetName() + " (0km)");
    EXPECT_EQ(rows[0]->GetCandidate(), &corps);
    EXPECT_EQ(FrameOf(rows[0]->GetWindow(), "unit_pride_star"), 1);
    EXPECT_EQ(FrameOf(rows[1]->GetWindow(), "unit_pride_star"), CUnitAttachmentEntry::PRIDE_FRAME);

    // Counts what was posted earlier, so that only commands behind this point are looked at.
    const std::size_t before = Posted().size();
    rows[0]->OnAssign();
    const std::vector<const CAttachUnitCommand*> posted = PostedOf<CAttachUnitCommand>(before);
    ASSERT_EQ(posted.size(), 1u);
    CCommandList copies = Posted();
    // Assigning only posts the command; the division gets its parent when the copy runs.
    ASSERT_TRUE(Run(*copies.back()));
    EXPECT_EQ(division.GetParent(), &corps);
    EXPECT_FALSE(panel.IsShown());
}

TEST_P(UnitWindowsTest, NavalFiguresCountTheShipKindsAndColourThePenalty)
{
    // Pins down the kinds the ratio relies on, so a change in the generated data fails here and
    // not in the strings below.
    ASSERT_TRUE(Type("battleship").IsCapital());
    ASSERT_TRUE(Type("submarine").IsSub());
    ASSERT_TRUE(Type("transport_ship").IsTransport());
    ASSERT_FALSE(Type("destroyer").IsCapital());
    CUnit& fleet = Fleet({"battleship", "battleship", "destroyer", "destroyer", "light_cruiser", "submarine",
                          "transport_ship"});
    // Capitals, then escorts, then submarines: two battleships, two destroyers with the light
    // cruiser, and one submarine. The transport is the seventh ship and is counted nowhere.
    EXPECT_EQ(CReorgPanel::GetShipsRatio(fleet), "\xA7G" "2\xA7! / \xA7G" "3\xA7! / \xA7G" "1\xA7!");
    EXPECT_EQ(CReorgPanel::GetPositioningValue(0), "\xA7G" "0.000%\xA7!");
    EXPECT_EQ(CReorgPanel::GetPositioningValue(1), "\xA7R" "0.001%\xA7!");
    // The value is in thousandths of a percent, so 12345 reads 12.345%. Zero takes the G colour,
    // while a value of 1 already takes R.
    EXPECT_EQ(CReorgPanel::GetPositioningValue(12345), "\xA7R" "12.345%\xA7!");

    CReorgPanel window(*m_Shell);
    const char* texts[] = {"positioning_left", "positioning_right", "ships_ratio_left", "ships_ratio_right"};
    const struct
    {
        CUnit* m_Left;
        CUnit* m_Right;
        bool m_Shown;
    } pairs[] = {{&UpgradableDivision(1), &UpgradableDivision(1), false},
                 {&fleet, &UpgradableDivision(1), true},
                 {&fleet, &Fleet({"destroyer"}), true}};
    // One window serves the three pairs in turn, so the texts hidden for two divisions have to
    // come back when a fleet takes a side.
    for (const auto& pair : pairs)
    {
        window.SetUnits(*pair.m_Left, *pair.m_Right);
        ASSERT_TRUE(window.Update());
        for (const char* text : texts)
            EXPECT_EQ(window.GetWindow()->FindTextBox(text)->IsVisible(), pair.m_Shown) << text;
    }
}

TEST_P(UnitWindowsTest, TransfersMoveBrigadesAndCloseDisbandsOnlyAUnitStillEmpty)
{
    CUnit& left = UpgradableDivision(2);
    CUnit& right = UpgradableDivision(1);
    CReorgPanel window(*m_Shell);
    window.SetUnits(left, right);
    ASSERT_TRUE(window.Update());
    ASSERT_EQ(window.GetList(false)->GetRowCount(), 2);
    ASSERT_EQ(window.GetList(true)->GetRowCount(), 1);
    // Kept as a pointer to see later that the row itself survived and was not made again with the
    // same content.
    CStandardlistboxItem* kept = window.GetList(false)->GetOptions()[1];

    // The last brigade of the right unit moves left: the right list empties
    // and the left keeps its rows.
    std::size_t before = Posted().size();
    static_cast<CReorgEntry*>(window.GetList(true)->GetOptions()[0])->OnTransfer();
    std::vector<const CTransferSubUnitCommand*> posted = PostedOf<CTransferSubUnitCommand>(before);
    ASSERT_EQ(posted.size(), 1u);
    CCommandList copies = Posted();
    ASSERT_TRUE(Run(*copies.back()));
    // The lists follow the units only at an Update, after the command has run.
    ASSERT_TRUE(window.Update());
    EXPECT_EQ(window.GetList(true)->GetRowCount(), 0);
    EXPECT_EQ(window.GetList(false)->GetRowCount(), 3);
    EXPECT_EQ(window.GetList(false)->GetOptions()[1], kept);

    // A transfer back still on its way when the window closes: the disband
    // posted behind it finds the unit holding a brigade and is refused.
    before = Posted().size();
    // Posted but not run: when Close looks, the right unit is still empty, so a disband follows
    // the transfer and two commands are waiting.
    static_cast<CReorgEntry*>(window.GetList(false)->GetOptions()[0])->OnTransfer();
    window.Close();
    CCommandList inFlight = Posted();
    ASSERT_EQ(inFlight.size(), before + 2);
    // Run in the order of posting. The right unit has a brigade again before its disband is
    // judged.
    ASSERT_TRUE(Run(*inFlight[before]));
    auto* disband = dynamic_cast<CDisbandCommand*>(inFlight[before + 1].get());
    ASSERT_NE(disband, nullptr);
    EXPECT_TRUE(disband->IsOnlyIfEmpty());
    // The last test of this suite shows an unguarded disband with this sender to be valid for a
    // unit that holds a brigade, so the refusal here comes from the guard.
    disband->SetSender(CCommand::HOST_MACHINE_ID);
    EXPECT_FALSE(disband->IsValid());
    EXPECT_EQ(right.GetSubUnitCount(), 1);

    // Emptied again and closed: the disband runs.
    window.SetUnits(left, right);
    ASSERT_TRUE(window.Update());
    before = Posted().size();
    static_cast<CReorgEntry*>(window.GetList(true)->GetOptions()[0])->OnTransfer();
    CCommandList again = Posted();
    ASSERT_TRUE(Run(*again.back()));
    window.Close();
    const std::vector<const CDisbandCommand*> disbands = PostedOf<CDisbandCommand>(before);
    // One disband, for the right unit; the left one still holds brigades. It is checked as posted
    // and not run here.
    ASSERT_EQ(disbands.size(), 1u);
    EXPECT_EQ(disbands[0]->GetUnitId(), right.GetId());
    // Moved into the fixture, so the commands are not destroyed with this test's locals.
    m_Kept.push_back(std::move(copies));
    m_Kept.push_back(std::move(inFlight));
    m_Kept.push_back(std::move(again));
}

TEST_P(UnitWindowsTest, UnitsApartOrGoneCloseTheWindow)
{
    CUnit& left = UpgradableDivision(1);
    CUnit& right = UpgradableDivision(1);
    CReorgPanel window(*m_Shell);
    window.SetUnits(left, right);
    EXPECT_TRUE(window.Update());
    right.SetLocation(NearAndFar().first);
    EXPECT_FALSE(window.Update());
    // Brought back together first, so that the last refusal can only come from the missing unit.
    right.SetLocation(left.GetLocation());
    m_Player->RemoveUnit(right);
    EXPECT_FALSE(window.Update());
}

TEST_P(UnitWindowsTest, ALongListFillsInPassesAndKeepsItsScroll)
{
    // Twelve more than one Update appends, so the first pass stops at the limit and the second
    // adds the last 12.
    const int count = CReorgPanel::MAX_APPENDED_ROWS + 12;
    CUnit& left = UpgradableDivision(count);
    CUnit& right = UpgradableDivision(1);
    CReorgPanel window(*m_Shell);
    window.SetUnits(left, right);
    ASSERT_TRUE(window.Update());
    EXPECT_EQ(window.GetList(false)->GetRowCount(), CReorgPanel::MAX_APPENDED_ROWS);
    ASSERT_TRUE(window.Update());
    EXPECT_EQ(window.GetList(false)->GetRowCount(), count);

    CListBox& list = *window.GetList(false);
    ASSERT_NE(list.GetScrollbar(), nullptr);
    list.SetScrollPosition(5.0f);
    // Read back instead of assuming 5, as the list may settle on another position than the one
    // asked for.
    const float scrolled = list.GetScrollPosition();
    window.RequestRebuild();
    ASSERT_TRUE(window.Update());
    EXPECT_FLOAT_EQ(list.GetScrollPosition(), scrolled);
}

TEST_P(UnitWindowsTest, TheEmptyGuardIsWrittenOnlyWhenSetAndAnOlderDisbandReadsAsBefore)
{
    CUnit& unit = UpgradableDivision(1);
    for (bool guarded : {false, true})
    {
        const std::string text = WriteCommandText(CDisbandCommand(unit, guarded));
        // The word must appear exactly when the guard is set. A text without it is read back as an
        // unguarded disband, which is how a command written without the guard keeps its meaning.
        EXPECT_EQ(text.find("empty") != std::string::npos, guarded) << text;
        std::unique_ptr<CCommand> read = ReadCommandBytes(text, CStream::TYPE_TEXT);
        auto* disband = dynamic_cast<CDisbandCommand*>(read.get());
        ASSERT_NE(disband, nullptr) << text;
        EXPECT_EQ(disband->IsOnlyIfEmpty(), guarded);
        disband->SetSender(CCommand::HOST_MACHINE_ID);
        // With one brigade in the unit, the plain disband is valid and the guarded one is not.
        EXPECT_EQ(disband->IsValid(), !guarded) << "the unit still holds its brigade";
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, UnitWindowsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
