// The status strip on the tiny generated world: its figures as a table of
// the edge cases, and the texts and tooltips a unit's place, supply source,
// chain of command, delay and speed give.

#include "screens/unitpanel/unit_status_entry.h"

#include "gamestate/game_play_settings.h"
#include "map/unit_base_province.h"
#include "maths/fixed_point.h"
#include "rules/date_text.h"
#include "units/unit_base.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{

// Tests the unit panel's status strip in two layers. A plain test runs the figure functions of
// unit_status against a table of literal results. A parameterised fixture then builds
// CUnitStatusEntry rows over units on a generated world and compares window texts, frames and
// tooltips with strings rendered from the expected keys. A row is built once its unit is placed,
// and Refresh is called after a later change before the window is read again. The arcade setting
// lives in the shared game state, so the fixture puts it back after each test.
TEST(UnitStatusFigures, EdgeCasesOfTheStrip)
{
    using namespace unit_status;
    // Both results are kept as text, so one loop can compare percentages, ratios and speeds alike.
    struct SCase
    {
        const char* m_What;
        std::string m_Got;
        std::string m_Expected;
    };
    // Inputs are raw thousandths, and fractions are cut towards zero: attrition -2700 gives -2%,
    // and -500 gives 0 with its sign kept. Stock days are cut to whole days, but 500 is raised to
    // one full day, 1000. A stock of 3000 against 1000 a day for 5 days is 3000 of 5000, so 600.
    // With no requirement the ratio is 1000 instead of a division by zero. Base efficiency is held
    // between bounds: 2000 for a count of 1000 is cut to 1000, and 100 for 1000 is lifted to 250.
    const SCase cases[] = {
        {"attrition 999", FormatAttrition(999), "0%"},
        {"attrition 1500", FormatAttrition(1500), "1%"},
        {"attrition -2700", FormatAttrition(-2700), "-2%"},
        {"attrition -500", FormatAttrition(-500), "-0%"},
        {"attrition at the 32-bit edge", FormatAttrition(INT32_MIN), "-2147483%"},
        {"pool days 2500", std::to_string(GetFullStockDays(2500)), "2000"},
        {"pool days 500", std::to_string(GetFullStockDays(500)), "1000"},
        {"stock 3000 of 5 days at 1000", std::to_string(GetStockRatio(3000, 1000, 5000)), "600"},
        {"stock 10000 of 5 days at 1000", std::to_string(GetStockRatio(10000, 1000, 5000)), "2000"},
        {"no requirement", std::to_string(GetStockRatio(0, 0, 5000)), "1000"},
        {"a stock beyond 32 bits once scaled", std::to_string(GetStockRatio(4000000000, 1000, 1000)), "4000000000"},
        {"no ships at the base", std::to_string(GetBaseEfficiency(5000, 0)), "250"},
        {"capacity twice the count", std::to_string(GetBaseEfficiency(2000, 1000)), "1000"},
        {"capacity a tenth of the count", std::to_string(GetBaseEfficiency(100, 1000)), "250"},
        {"whole speed", FormatShort(12000), "12"},
        {"speed with a part", FormatShort(12500), "12.50"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.m_Got, c.m_Expected) << c.m_What;
}

class UnitStatusEntryTest : public UnitPanelRowsTest
{
protected:
    void TearDown() override
    {
        // TearDown also runs when an ASSERT has ended the test early, so arcade play cannot leak
        // out of the test that turns it on.
        State().GetGamePlaySettings().SetArcade(0);
        UnitPanelRowsTest::TearDown();
    }
    // A province whose controller the player does not count as a friend.
    CProvince* HostileProvince() const
    {
        // Null slots, province 0 and provinces without a valid controller are passed over; without
        // the last check an uncontrolled province could be taken for a hostile one. The result is
        // null if nothing fits, so the caller asserts on it.
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() != 0 && province->GetController().IsValid() &&
                !m_Player->IsFriend(province->GetController(), true))
                return province;
        return nullptr;
    }
    CProvince* OwnProvince() const
    {
        // Goes by the controller, not the owner, and takes the first match in the state's list.
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() != 0 && province->GetController() == m_Player->GetTag())
                return province;
        return nullptr;
    }
    // The base's province need not have a port for the strip's texts.
    CProvince* OwnPort() const { return m_Player->GetActingCapitalLocation(); }
};

TEST_P(UnitStatusEntryTest, TheStripShowsWhereTheUnitStandsAndDrawsFrom)
{
    CUnit& division = UpgradableDivision(2);
    CProvince* held = OwnProvince();
    ASSERT_NE(held, nullptr);
    // The division stands in a province the player controls, so the location and the supply source
    // are expected to show the same name.
    division.SetLocation(held);
    CProvince& capital = *held;
    CUnitStatusEntry row(*m_Shell, division);
    const CWindow* window = row.GetWindow();
    EXPECT_EQ(TextOf(window, "unitlocation"), capital.GetName());
    EXPECT_EQ(TextOf(window, "unitbase"), Rendered("SUPPLIED_FROM") + " " + capital.GetName());
    // The expected text goes through the same formatter as the strip; its rounding is pinned by
    // the literals in the table test above.
    EXPECT_EQ(TextOf(window, "unitattrition"),
              unit_status::FormatAttrition(capital.GetAttrition(division).GetRaw()));
    // The statistic is in thousandths and the integer division drops the fraction, so 2500 would
    // show as 2.
    EXPECT_EQ(TextOf(window, "unit_weight"),
              std::to_string(division.GetStatistics().GetStatistic(STAT_TRANSPORT_WEIGHT).GetRaw() / 1000));
    EXPECT_EQ(row.GetTooltip(window->FindTextBox("unitbase")).m_Texts[1], TextOf(window, "unitbase"));

    // Without sub-units there is no attrition to work out: the strip shows a question mark and the
    // tooltip stays empty.
    CUnit& empty = MakeUnit(LEVEL_DIVISION, {});
    CUnitStatusEntry none(*m_Shell, empty);
    EXPECT_EQ(TextOf(none.GetWindow(), "unitattrition"), "?%");
    EXPECT_TRUE(none.GetTooltip(none.GetWindow()->FindTextBox("unitattrition")).m_Texts[0].empty());

    CProvince* hostile = HostileProvince();
    ASSERT_NE(hostile, nullptr);
    division.SetLocation(hostile);
    // The window pointer taken earlier remains in use; Refresh rewrites the texts of the same
    // window.
    row.Refresh();
    EXPECT_EQ(TextOf(window, "unitbase"), Rendered("SUPPLIED_FROM") + " ???");
    // In arcade play every land unit draws from its country's acting capital.
    CProvince& acting = *m_Player->GetActingCapitalLocation();
    // The acting capital is put under the player's control first, so that it can serve as the
    // source. The division itself is still in the hostile province, which shows that its own
    // location no longer decides the text.
    acting.ChangeController(m_Player->GetTag());
    State().GetGamePlaySettings().SetArcade(1);
    row.Refresh();
    EXPECT_EQ(TextOf(window, "unitbase"), Rendered("SUPPLIED_FROM") + " " + acting.GetName());

    ClickButton(*dynamic_cast<CButton*>(window->FindButton(CUnitStatusEntry::LOCATION_BUTTON)));
    // Comparing the whole list checks both the province and that one click centres the map once.
    EXPECT_EQ(m_Shell->m_Centred, std::vector<int>{hostile->GetProvinceID()});
}

TEST_P(UnitStatusEntryTest, AFleetIsSuppliedFromItsBaseWithinItsRange)
{
    CProvince* port = OwnPort();
    ASSERT_NE(port, nullptr);
    std::vector<const CSubUnitDefinition*> ships;
    // The test on the empty list stops the loop from adding more than the first valid naval type.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsValid() && type->IsNaval() && ships.empty())
            ships.push_back(type);
    // The fleet stands in the port's province but has no base yet. Location alone does not supply
    // it, hence the question marks and the empty second tooltip text.
    CUnit& fleet = MakeUnit(LEVEL_NAVY, ships, port);
    CUnitStatusEntry unbased(*m_Shell, fleet);
    EXPECT_EQ(TextOf(unbased.GetWindow(), "unitbase"), Rendered("SUPPLIED_FROM") + " ???");
    EXPECT_TRUE(unbased.GetTooltip(unbased.GetWindow()->FindTextBox("unitbase")).m_Texts[1].empty());
    // The strip icon and the weight figure are for land units here; a fleet hides the one and
    // leaves the other blank.
    EXPECT_FALSE(unbased.GetWindow()->FindIcon("unit_cw_strip")->IsVisible());
    EXPECT_EQ(TextOf(unbased.GetWindow(), "unit_weight"), "");

    fleet.SetBase(&port->GetNavalBase());
    CUnitStatusEntry row(*m_Shell, fleet);
    // The range is printed without decimals and follows the province name with no space before the
    // bracket.
    EXPECT_EQ(TextOf(row.GetWindow(), "unitbase"),
              Rendered("SUPPLIED_FROM") + " " + port->GetName() + "(" +
                  ThousandthsToString(fleet.GetStatistics().GetStatistic(STAT_RANGE).GetRaw(), 0) + "km)");
    const STooltip based = row.GetTooltip(row.GetWindow()->FindTextBox("unitbase"));
    EXPECT_EQ(based.m_Texts[0], Rendered("UW_BASED_FROM"));
    EXPECT_NE(based.m_Texts[1].find(port->GetName()), std::string::npos);
    // The fleet is taken off the base again, so it goes into the teardown unbased, as it was made.
    fleet.SetBase(nullptr);
}

// A division under a corps under an army: one line for each link, the
// division's first; a delayed unit names its delay.
TEST_P(UnitStatusEntryTest, TheDistanceAndDelayTooltipsFollowTheChain)
{
    const CSubUnitDefinition& staff = Type("hq_brigade");
    CUnit& army = MakeUnit(LEVEL_ARMY, {&staff});
    CUnit& corps = MakeUnit(LEVEL_CORPS, {&staff});
    CUnit& division = UpgradableDivision(2);
    corps.AttachTo(army);
    division.AttachTo(corps);
    CUnitStatusEntry row(*m_Shell, division);
    const std::string text = row.GetTooltip(row.GetWindow()->FindIcon("unitstatus_distance")).m_Texts[0];
    // LOWER is the unit at the bottom of the link and NAME the headquarters above it, so the corps
    // is NAME here and LOWER in the next line. Both distances are expected to be 0, with the
    // colour code in front of the figure.
    const std::string first = Rendered("UW_DIST_TO", {{"LOCATION", corps.GetLocation()->GetName()},
                                                      {"HQ", CUnit::GetLevelName(LEVEL_CORPS)},
                                                      {"NAME", corps.GetName()},
                                                      {"LOWER", division.GetName()},
                                                      {"DISTANCE", "\xA7G" "0"}});
    const std::string second = Rendered("UW_DIST_TO", {{"LOCATION", army.GetLocation()->GetName()},
                                                       {"HQ", CUnit::GetLevelName(LEVEL_ARMY)},
                                                       {"NAME", army.GetName()},
                                                       {"LOWER", corps.GetName()},
                                                       {"DISTANCE", "\xA7G" "0"}});
    EXPECT_EQ(text, first + "\n" + second + "\n");
    EXPECT_EQ(FrameOf(row.GetWindow(), "unitstatus_distance") >= 0, true);

    // Raw 5000 is a delay of 5.
    division.SetAttackDelayValue(CFixedPoint::FromRaw(5000));
    row.Refresh();
    const std::string delay = row.GetTooltip(row.GetWindow()->FindIcon("unitstatus_delay")).m_Texts[0];
    // DATE is rendered empty, so the full texts would differ. Only the first ten characters are
    // compared, and rfind from position 0 returning 0 means that the tooltip starts with them.
    EXPECT_EQ(delay.rfind(Rendered("UW_ATTACK_DELAY", {{"HOURS", std::to_string(division.GetAttackDelayHours())},
                                                        {"DATE", ""}})
                              .substr(0, 10),
                          0),
              0u);

    // At full speed the brigades' lines carry no current speed in front.
    const std::string speed = row.GetTooltip(row.GetWindow()->FindTextBox("speed")).m_Texts[0];
    const CSubUnit& brigade = *division.GetSubUnits().front();
    const std::string line = "\xA3" + brigade.GetType().GetKey() + " " + brigade.GetName() + " - ";
    ASSERT_NE(speed.find(line), std::string::npos);
    // The plain maximum speed directly after the dash is expected only at a modifier of 1000,
    // which is 1.0; at another modifier this check is skipped.
    if (division.GetSpeedModifier().GetRaw() == 1000)
        EXPECT_NE(speed.find(line + unit_status::FormatShort(brigade.GetType().GetStatistic(STAT_MAXIMUM_SPEED).GetRaw())),
                  std::string::npos);
    // Both links are undone, so the units reach the teardown without a chain between them.
    corps.RemoveFromParent(false);
    division.RemoveFromParent(false);
}

// TEST_P bodies run only through an instantiation; without this line none of the fixture's tests
// would be run.
INSTANTIATE_TEST_SUITE_P(Worlds, UnitStatusEntryTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
