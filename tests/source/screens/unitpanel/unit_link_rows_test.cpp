// The rows of the units above, below and carried by the selected unit on the
// tiny generated world: their texts and counters, the clicks that select
// them at the shell's next input step, and the child and carried lists with
// their headers and selection buttons.

#include "screens/unitpanel/child_unit_entry.h"
#include "screens/unitpanel/child_units_window_entry.h"
#include "screens/unitpanel/unit_row_figures.h"

#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "gui/labelled_button.h"
#include "units/unit_kinds.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{
// Every unit these helpers build comes from the fixture's MakeUnit, so it belongs to m_Player,
// stands in the acting capital and stays unattached until a test calls AttachTo.
class UnitLinkRowsTest : public UnitPanelRowsTest
{
protected:
    // Returns the first valid type in database order that passes the test, or null when none does,
    // so callers assert on the result before building a unit from it. The parameter is a plain
    // function pointer, which only a lambda without captures converts to.
    const CSubUnitDefinition* FindType(bool (*fits)(const CSubUnitDefinition&)) const
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && fits(*type))
                return type;
        return nullptr;
    }
    // Not null once SetUp has passed, because a country becomes m_Player only if this same search
    // found a type for it.
    const CSubUnitDefinition* Land() const { return FindUpgradableType(*m_Player); }
    // The number of brigades matters to the rows: it picks the frame of the "counter_size" icon
    // and the tooltip that goes with it.
    CUnit& Division(int brigades = 1) { return MakeUnit(LEVEL_DIVISION, std::vector<const CSubUnitDefinition*>(brigades, Land())); }
    CUnit& Headquarters(int level, CUnit* parent = nullptr)
    {
        // A headquarters carries one brigade of its own, so it adds its own strength to any total
        // it is counted in.
        CUnit& unit = MakeUnit(level, {Land()});
        if (parent != nullptr)
            unit.AttachTo(*parent);
        return unit;
    }
    // Gives the units in the order of the rows. The cast is to a reference, so a row of another
    // kind throws std::bad_cast instead of being silently passed over.
    static std::vector<CUnit*> Shown(const CUnitListWindowEntry& row)
    {
        std::vector<CUnit*> units;
        for (CStandardlistboxItem* item : row.GetInnerList()->GetOptions())
            units.push_back(dynamic_cast<CUnitLinkEntry&>(*item).GetUnit());
        return units;
    }
    COrvAI& PlayerAI()
    {
        State().StartAI();
        COrvAI* ai = State().FindAI(m_Player->GetTag().GetIndex());
        EXPECT_NE(ai, nullptr);
        return *ai;
    }
};

TEST(UnitRowFigures, NamesCountersAndBars)
{
    // Thirty characters is the longest name kept whole. At 31 the first 27 stay and three dots
    // follow, which makes 30 again.
    const std::string thirty(30, 'a');
    EXPECT_EQ(unit_rows::ShortenName(thirty), thirty);
    EXPECT_EQ(unit_rows::ShortenName(thirty + "b"), std::string(27, 'a') + "...");

    struct SPowers
    {
        // Powers are in thousandths and 64 bits wide, since 4000000000 doesn't fit in 32. The bars
        // are percentages of the larger power: 30000 against 60000 gives 50 and 100, and
        // 1000000000 against 4000000000 gives 25.
        std::int64_t m_Ours, m_Theirs;
        int m_OurBar, m_TheirBar;
    };
    // The larger becomes 100; below 100 thousandths nothing is scaled.
    for (const SPowers& c : {SPowers{30000, 60000, 50, 100}, SPowers{50, 20, 0, 0}, SPowers{0, 0, 0, 0},
                             SPowers{4000000000LL, 1000000000LL, 100, 25}})
    {
        // No case expects -1, so an output that ScalePowers left unwritten would fail the
        // comparison.
        int ours = -1;
        int theirs = -1;
        unit_rows::ScalePowers(c.m_Ours, c.m_Theirs, ours, theirs);
        EXPECT_EQ(ours, c.m_OurBar) << c.m_Ours << " " << c.m_Theirs;
        EXPECT_EQ(theirs, c.m_TheirBar) << c.m_Ours << " " << c.m_Theirs;
    }
    // Thousandths become whole percent by dropping the remainder, so 999 is 99 and not 100. Values
    // outside 0 to 1000 are held at the ends: -1 gives 0 and 5000 gives 100.
    EXPECT_EQ(unit_rows::GetProgressPercentage(999), 99);
    EXPECT_EQ(unit_rows::GetProgressPercentage(1000), 100);
    EXPECT_EQ(unit_rows::GetProgressPercentage(-1), 0);
    EXPECT_EQ(unit_rows::GetProgressPercentage(5000), 100);
    EXPECT_STREQ(unit_rows::GetAggressionStatusKey(1000), "AGGRESSION_AGGRESSIVE");
    // The neutral band still holds at 300, while -301 is already defensive.
    EXPECT_STREQ(unit_rows::GetAggressionStatusKey(300), "AGGRESSION_NEUTRAL");
    EXPECT_STREQ(unit_rows::GetAggressionStatusKey(-301), "AGGRESSION_DEFENSIVE");
}

TEST_P(UnitLinkRowsTest, AChildRowShowsTheUnitByItsCounterAndName)
{
    CUnit& one = Division(1);
    // The two names sit on either side of the limit: 31 characters are shortened, 30 are not.
    one.SetName(std::string(31, 'n'));
    CUnit& two = Division(2);
    two.SetName(std::string(30, 'm'));
    CChildUnitEntry single(*m_Shell, one);
    CChildUnitEntry pair(*m_Shell, two);
    single.ShowObject();
    pair.ShowObject();

    EXPECT_EQ(TextOf(single.GetWindow(), "name"), std::string(27, 'n') + "...");
    EXPECT_EQ(TextOf(pair.GetWindow(), "name"), std::string(30, 'm'));
    EXPECT_EQ(TextOf(single.GetWindow(), "str"), FormatMenCount(one.GetStrength()));
    // Both units are made at LEVEL_DIVISION, so the frame follows the number of brigades and not
    // the level. The tooltips below agree: one brigade is called a brigade, two a division.
    EXPECT_EQ(FrameOf(single.GetWindow(), "counter_size"), 1);
    EXPECT_EQ(FrameOf(pair.GetWindow(), "counter_size"), 2);
    // GetTooltip takes the object being pointed at, so one row answers differently for its size,
    // type and organisation icons.
    const CGuiObject* size = single.GetWindow()->FindIcon("counter_size");
    EXPECT_EQ(single.GetTooltip(size).m_Texts[0], Rendered("UNIT_BRIGADE_NAME"));
    EXPECT_EQ(single.GetTooltip(size).m_Texts[1], Rendered("UNIT_BRIGADE_DESC"));
    EXPECT_EQ(pair.GetTooltip(pair.GetWindow()->FindIcon("counter_size")).m_Texts[0], Rendered("UNIT_DIVISION_NAME"));
    const std::string list = pair.GetTooltip(pair.GetWindow()->FindIcon("counter_type")).m_Texts[0];
    // One line per brigade in sub-unit order: the byte A3 directly before the type's key, a space,
    // then the brigade's name. The last line ends in a newline too.
    EXPECT_EQ(list, "\xA3" + Land()->GetKey() + " " + two.GetSubUnits()[0]->GetName() + "\n\xA3" + Land()->GetKey() +
                        " " + two.GetSubUnits()[1]->GetName() + "\n");
    // Full strength fills the bar.
    EXPECT_FLOAT_EQ(single.GetWindow()->FindIcon("str_bar")->GetValue(), 100.0f);
    // The organisation bar explains the organisation and what it regains.
    ASSERT_FALSE(one.GetOrganisationRegainText().empty()) << "out of battle";
    const std::string organisation = single.GetTooltip(single.GetWindow()->FindIcon("org_bar")).m_Texts[0];
    EXPECT_EQ(organisation, Rendered("CURR_COMB_ORG") + "\xA7Y" +
                                ThousandthsToString(one.GetAverageOrganisation().GetRaw(), 1) + "\xA7W\n" +
                                one.GetOrganisationRegainText());

    // A carried row shows the whole name and no strength.
    CLoadedUnitEntry loaded(*m_Shell, one);
    // This unit's name has 31 characters, one more than a child row would show whole.
    EXPECT_EQ(TextOf(loaded.GetWindow(), "name"), one.GetName());
}

// A click leaves the clicked unit alone selected at the next input step;
// with Control a land unit's subordinates join it.
TEST_P(UnitLinkRowsTest, AClickSelectsTheUnitAloneAtTheNextInputStep)
{
    CUnit& army = Headquarters(LEVEL_ARMY);
    CUnit& corps = Headquarters(LEVEL_CORPS, &army);
    CUnit& division = Division();
    division.AttachTo(corps);
    // The division starts out selected so that the click has something to drop.
    m_Shell->AddToSelection(division);

    CParentUnitEntry parent(*m_Shell, army);
    // Select only queues the change; UpdateInput carries it out. That is why the division is still
    // selected on the next line.
    parent.Select();
    EXPECT_TRUE(division.IsSelected()) << "nothing changes before the input step";
    m_Shell->UpdateInput();
    EXPECT_EQ(m_Shell->GetSelectionCount(), 1);
    EXPECT_TRUE(army.IsSelected());
    // Selecting through the parent row also moves the map, exactly once, to the army's province.
    ASSERT_EQ(m_Shell->m_Centred.size(), 1u);
    EXPECT_EQ(m_Shell->m_Centred[0], army.GetLocation()->GetProvinceID());
    EXPECT_EQ(parent.GetTooltip(nullptr).m_Texts[0], Rendered("SELECT_PARENT_UNIT"));

    // The shell answers IsControlKeyDown from this flag. With it set, the click on the corps
    // brings in the division below it, while the army above drops out.
    m_Shell->m_Control = true;
    CChildUnitEntry child(*m_Shell, corps);
    child.Select();
    m_Shell->UpdateInput();
    EXPECT_FALSE(army.IsSelected());
    EXPECT_TRUE(corps.IsSelected());
    EXPECT_TRUE(division.IsSelected());

    // A press hands the child to the order-of-battle browser.
    child.OnSelectPressed();
    EXPECT_EQ(m_Shell->m_PickedUp, &corps);
}

TEST_P(UnitLinkRowsTest, AParentRowIsGreenWhileAutomatedElseShowsItsAggression)
{
    struct SCase
    {
        bool m_Enabled;
        int m_Aggression;
        std::string m_Marker;
    };
    // 100 and 101 lie on either side of a marker change, and a disabled aggression gives no marker
    // even at 900. The literal for -101 is split in two because B is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    const SCase cases[] = {
        {true, 101, "\xA7R*\xA7!"}, {true, 100, "\xA7g*\xA7!"}, {true, -101, "\xA7" "B*\xA7!"}, {false, 900, ""}};
    for (const SCase& c : cases)
    {
        // Each case gets an army of its own, so no setting carries over from the case before.
        CUnit& army = Headquarters(LEVEL_ARMY);
        army.SetAggression(c.m_Enabled, CFixedPoint::FromRaw(c.m_Aggression));
        CParentUnitEntry row(*m_Shell, army);
        const auto* button = dynamic_cast<const CLabelledButton*>(row.GetWindow()->FindButton("unit"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabelText(), army.GetName() + c.m_Marker) << c.m_Aggression;
    }
    CUnit& automated = Headquarters(LEVEL_ARMY);
    automated.SetAggression(true, CFixedPoint::FromRaw(900));
    // Giving the army an AI agent is what makes it automated. The label then wraps the name in
    // colour codes and drops the aggression marker, although aggression is enabled at 900.
    ASSERT_NE(PlayerAI().CreateUnitAgent(automated), nullptr);
    EXPECT_EQ(CParentUnitEntry::MakeLabel(automated), "\xA7G" + automated.GetName() + "\xA7W");
}

// A theatre's list: the army group first, then the divisions in their
// order; a carrier's air units are neither listed nor counted, a fleet is
// listed and counted nowhere.
TEST_P(UnitLinkRowsTest, TheChildListSortsByLevelAndCountsTheLandLevels)
{
    CUnit& theatre = Headquarters(LEVEL_THEATRE);
    std::vector<CUnit*> divisions;
    for (int i = 0; i < 3; ++i)
    {
        divisions.push_back(&Division());
        divisions.back()->AttachTo(theatre);
    }
    // The group joins after the divisions, so its first place in the list shows sorting by level
    // and not the order of attaching.
    CUnit& group = Headquarters(LEVEL_ARMYGROUP, &theatre);
    // This division hangs under the group, not the theatre. It gets no row and isn't in the
    // header's count of three, but its strength goes into the total.
    CUnit& below = Division(2);
    below.AttachTo(group);
    const CSubUnitDefinition* ship = FindType([](const CSubUnitDefinition& type) { return type.IsNaval(); });
    ASSERT_NE(ship, nullptr);
    CUnit& fleet = MakeUnit(LEVEL_NAVY, {ship});
    fleet.AttachTo(theatre);

    CWindowForChildUnitsEntry row(*m_Shell, theatre);
    EXPECT_EQ(Shown(row), (std::vector<CUnit*>{&group, divisions[0], divisions[1], divisions[2], &fleet}));
    EXPECT_EQ(TextOf(row.GetWindow(), "header"),
              "1 " + Rendered("NUM_GROUPS") + ", 3 " + Rendered("NUM_DIVISONS"));
    row.Refresh();
    // The three divisions are built alike, hence the factor of three. The group's own brigade and
    // the division under it are added; the fleet and the theatre's own brigade are not. The sum is
    // taken in 64 bits and narrowed only for the fixed-point value.
    const std::int64_t below4 = divisions[0]->GetStrength().GetRaw() * 3 + group.GetStrength().GetRaw() +
                                below.GetStrength().GetRaw();
    EXPECT_EQ(TextOf(row.GetWindow(), "str"), FormatMenCount(CFixedPoint::FromRaw(static_cast<std::int32_t>(below4))));

    // A child that joins rebuilds the list at the next refresh.
    CUnit& late = Division();
    late.AttachTo(theatre);
    row.Refresh();
    EXPECT_EQ(Shown(row).size(), 6u);

    // Select all adds every land unit below, whatever its depth, and keeps
    // the theatre.
    m_Shell->AddToSelection(theatre);
    // Unlike a click on a row, this takes effect at once, with no input step in between.
    row.OnSelectAll();
    EXPECT_TRUE(theatre.IsSelected());
    EXPECT_TRUE(below.IsSelected());
    EXPECT_TRUE(late.IsSelected());
    EXPECT_FALSE(fleet.IsSelected());
}

TEST_P(UnitLinkRowsTest, TheCarriedListShowsCapacityAndSelectsLandOrAir)
{
    const CSubUnitDefinition* transport = FindType([](const CSubUnitDefinition& type) {
        return type.IsNaval() && type.GetStatistic(STAT_TRANSPORT_CAPABILITY).GetRaw() > 0;
    });
    const CSubUnitDefinition* carrier =
        FindType([](const CSubUnitDefinition& type) { return type.IsNaval() && type.IsCarrier(); });
    const CSubUnitDefinition* plane = FindType([](const CSubUnitDefinition& type) { return type.IsAir(); });
    ASSERT_NE(transport, nullptr);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(plane, nullptr);
    // The order fixes the indices used later: sub-unit 0 is the transport, 1 and 2 are the
    // carriers, and the wing is based on number 2.
    CUnit& fleet = MakeUnit(LEVEL_NAVY, {transport, carrier, carrier});
    // Read before anything is loaded, so that both headers are checked against the same number.
    const int capacity = fleet.GetTransportCapability();
    {
        // With nothing aboard the header shows the bare capacity and both selection buttons are
        // disabled.
        CWindowForLoadedUnitsEntry empty(*m_Shell, fleet);
        EXPECT_EQ(TextOf(empty.GetWindow(), "header"),
                  Rendered("LOAD_CAPACITY_LABEL", {{"NUM", std::to_string(capacity)}}));
        EXPECT_TRUE(dynamic_cast<CButton*>(empty.GetWindow()->FindButton("select_land"))->IsDisabled());
        EXPECT_TRUE(dynamic_cast<CButton*>(empty.GetWindow()->FindButton("select_air"))->IsDisabled());
    }
    CUnit& wing = MakeUnit(LEVEL_AIR, {plane});
    wing.AsAir()->SetCarrierShip(dynamic_cast<const CShip*>(fleet.GetSubUnits()[2].get()));
    wing.AttachTo(fleet);
    CUnit& division = Division();
    fleet.AsNavy()->LoadArmy(*division.AsArmy());
    // Only the loaded division counts as carried here; the carrier's wing does not, though the
    // list below shows both.
    ASSERT_EQ(unit_rows::GetCarriedUnits(fleet).size(), 1u);

    CWindowForLoadedUnitsEntry row(*m_Shell, fleet);
    // The free capacity comes first and the full one in brackets: a capacity of 50 with a division
    // weighing 10 would read "40 (50)".
    EXPECT_EQ(TextOf(row.GetWindow(), "header"),
              Rendered("LOAD_CAPACITY_LABEL", {{"NUM", std::to_string(capacity - division.GetTransportWeight()) + " (" +
                                                           std::to_string(capacity) + ")"}}));
    // The division stands first although the wing was attached before it was loaded.
    EXPECT_EQ(Shown(row), (std::vector<CUnit*>{&division, &wing}));
    EXPECT_FALSE(dynamic_cast<CButton*>(row.GetWindow()->FindButton("select_air"))->IsDisabled());

    m_Shell->AddToSelection(fleet);
    // Each button replaces the selection at the next input step: air drops the fleet, then land
    // drops the wing.
    row.OnSelectAir();
    m_Shell->UpdateInput();
    EXPECT_TRUE(wing.IsSelected());
    EXPECT_FALSE(fleet.IsSelected());
    EXPECT_FALSE(division.IsSelected());
    row.OnSelectLand();
    m_Shell->UpdateInput();
    EXPECT_TRUE(division.IsSelected());
    EXPECT_FALSE(wing.IsSelected());

    // An air unit hides the air button.
    CWindowForLoadedUnitsEntry air(*m_Shell, wing);
    EXPECT_FALSE(air.GetWindow()->FindButton("select_air")->IsVisible());
}

// A unit queued to join or leave the selection and destroyed before the
// next input step (an hour of the game may end it) leaves both queues: the
// step neither selects nor reads it.
TEST_P(UnitLinkRowsTest, ADestroyedQueuedUnitLeavesTheDeferredSelection)
{
    // The shell holds the selection, as a running game's does.
    CSelectable::SetSelectionHolder(m_Shell.get());
    CUnit& army = Headquarters(LEVEL_ARMY);
    CUnit& doomed = Division();
    CUnit& leaving = Division();
    m_Shell->AddToSelection(army);
    CChildUnitEntry row(*m_Shell, doomed);
    // The click queues the doomed unit to join and the selected army to leave; the other unit goes
    // in through RememberSelection.
    row.Select();
    m_Shell->RememberSelection(&leaving);
    EXPECT_TRUE(doomed.IsQueued());
    // Once removed, the references doomed and leaving must not be used again; what follows reads
    // only the army.
    ASSERT_TRUE(m_Player->RemoveUnit(doomed));
    ASSERT_TRUE(m_Player->RemoveUnit(leaving));
    m_Shell->UpdateInput();
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0) << "the army left as asked, nothing joined";
    EXPECT_FALSE(army.IsQueued());
    // The holder is set through a static call and would outlast the shell, which TearDown
    // destroys.
    CSelectable::ClearSelectionHolder(m_Shell.get());
}

// Runs each TEST_P above on the tiny world; the plain TEST at the top needs no world.
INSTANTIATE_TEST_SUITE_P(Worlds, UnitLinkRowsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
