// The battle window and its rows: the figures their texts and frames are
// made of, and on the tiny generated world a land battle between the player
// and a neighbour: both sides' rows and labels, a division's bars and
// tooltips, the modifier box following what the hour's rounds left, the
// retreat of the player's own units, and the ends of the window.

#include "screens/combat/combat_rows.h"
#include "screens/combat/combat_view.h"

#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combatant.h"
#include "combat/combatant_kinds.h"
#include "diplomacy/war.h"
#include "map/building.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "institutions/goods_pool.h"
#include "unitcommands/move_commands.h"
#include "units/battle_modifier.h"
#include "worldgen/combat_view_writer.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{
// These markers are spliced into the expected strings below: the first three open a coloured
// stretch and the last one ends it. A hex escape takes in every hex digit after it, so "\xA7Y"
// works only because Y is not one; a marker ending in a letter from A to F would need the string
// split after the escape.
constexpr const char* Y = "\xA7Y";
constexpr const char* R = "\xA7R";
constexpr const char* G = "\xA7G";
constexpr const char* D = "\xA7!";

TEST(BattleWindowFigures, BarsFramesAndWholeParts)
{
    using namespace combat_figures;
    // The ratio counts in thousandths and the frame in hundredths, cut rather than rounded: 999
    // gives 99, not 100. Ratios outside 0 to 1000 are held at the ends, so the -1 of an empty
    // maximum draws an empty bar.
    const std::pair<std::int64_t, int> frames[] = {{-1, 0}, {0, 0}, {750, 75}, {999, 99}, {1000, 100}, {5000, 100}};
    for (const auto& [ratio, frame] : frames)
        EXPECT_EQ(GetRatioFrame(ratio), frame) << ratio;
    EXPECT_EQ(GetRatio(75, 100), 750);
    EXPECT_EQ(GetRatio(5, 0), -1) << "an empty maximum";
    // The values are in thousandths and are cut toward zero, so -2999 becomes "-2". The sign is
    // kept even when no whole part is left, hence "-0" for -500.
    const std::pair<std::int32_t, const char*> widths[] = {{12500, "12"}, {-500, "-0"}, {0, "0"}, {-2999, "-2"}};
    for (const auto& [width, text] : widths)
        EXPECT_EQ(FormatWholePart(width), text) << width;
    // The pairs sit on the edges of steps of 2000: 1999 is still frame 1, 2000 is already frame 2,
    // and from 8000 on the frame stays at 5.
    const std::pair<int, int> strips[] = {{1999, 1}, {2000, 2}, {4000, 3}, {7999, 4}, {8000, 5}, {20000, 5}};
    for (const auto& [width, frame] : strips)
        EXPECT_EQ(GetCombatWidthFrame(width), frame) << width;
}

TEST(BattleWindowFigures, TheAttackLineColoursTheTotalAgainstTheModifier)
{
    using combat_figures::FormatScaledModifierLine;
    EXPECT_EQ(FormatScaledModifierLine("Attack", 1000, 1000), std::string("Attack: ") + Y + "100.00" + D + "%\n");
    // The first percentage is the product of both numbers: 500 * 1200 / 1000 = 600, shown as
    // 60.00. It is red because it lies below the modifier's own 120.00, which takes the opposite
    // colour. When the two are equal, as in the case above, a single yellow figure is left.
    EXPECT_EQ(FormatScaledModifierLine("Attack", 500, 1200),
              std::string("Attack: ") + R + "60.00" + D + "% / " + G + "120.00" + D + "%\n");
    EXPECT_EQ(FormatScaledModifierLine("Attack", 2000, 1000),
              std::string("Attack: ") + G + "200.00" + D + "% / " + R + "100.00" + D + "%\n");
}

// A ship's icon slides from the near end (distance 0) to the far end
// (40 km and more), mirrored on the defender's side, and faces its enemy
// only while it has a target.
TEST(BattleWindowFigures, ShipsStandByTheirDistanceAndFaceTheirTarget)
{
    using combat_figures::GetShipIconX;
    // The icon can travel 200 - 32 = 168 pixels, and the 19 is an inset added on the attacker's
    // side and subtracted on the defender's. At distance 0 the attacker's icon therefore stands at
    // 187.
    EXPECT_EQ(GetShipIconX(0, 200, 32, 0, true), 200 - 32 + 19);
    EXPECT_EQ(GetShipIconX(0, 200, 32, 40000, true), 19);
    EXPECT_EQ(GetShipIconX(0, 200, 32, 90000, true), 19);
    EXPECT_EQ(GetShipIconX(0, 200, 32, 0, false), -19);
    EXPECT_EQ(GetShipIconX(0, 200, 32, 40000, false), 168 - 19);
    // Half of the 40000 range covers half of the travel: 168 * 20000 / 40000 = 84, less the inset,
    // gives 65.
    EXPECT_EQ(GetShipIconX(0, 200, 32, 20000, false), 84 - 19);
    EXPECT_EQ(combat_figures::GetShipFacingFrame(false, true), 1);
    EXPECT_EQ(combat_figures::GetShipFacingFrame(true, true), 2);
    EXPECT_EQ(combat_figures::GetShipFacingFrame(false, false), 2);
    EXPECT_EQ(combat_figures::GetShipFacingFrame(true, false), 1);
}

TEST(BattleWindowFigures, EachKindDrawsItsOwnSounds)
{
    using combat_figures::ChooseBattleSound;
    EXPECT_EQ(ChooseBattleSound(CCombat::KIND_LAND, 0), "land_combat_1");
    // The expected names fit the number's magnitude modulo the sounds of the kind, plus one: 11 %
    // 6 = 5 gives the sixth land sound, and 5 % 3 = 2 the third naval one.
    EXPECT_EQ(ChooseBattleSound(CCombat::KIND_LAND, -11), "land_combat_6");
    EXPECT_EQ(ChooseBattleSound(CCombat::KIND_NAVAL, 5), "naval_combat_3");
    EXPECT_EQ(ChooseBattleSound(CCombat::KIND_AIR, 3), "air_combat_2");
    EXPECT_EQ(ChooseBattleSound(CCombat::KIND_LAND_BOMBING, 4), "bomb_2");
    EXPECT_EQ(ChooseBattleSound(CCombat::KIND_NAVAL, INT32_MIN), "naval_combat_3") << "the least number has no negation";
}

// Puts the player at war with another country and opens the battle window on a land battle between
// them. The player is on the attacking side throughout, so a true side argument means the player's
// rows and false the enemy's.
class BattleWindowTest : public UnitPanelRowsTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {UNIT_PANEL_GUI_PATH, COMBAT_VIEW_GUI_PATH}; }

    void SetUp() override
    {
        UnitPanelRowsTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // search below would run on a world that was not fully set up.
        if (HasFatalFailure())
            return;
        // The loops have no break; the null checks on m_Enemy make the first match final. A
        // country that controls no land province is passed over, so m_Enemy and m_Front are set
        // together or not at all.
        for (CCountry* country : State().GetCountries())
            if (m_Enemy == nullptr && country != nullptr && country != m_Player && country->GetTag().IsValid() &&
                !country->GetTag().IsRebel())
                for (CProvince* province : State().GetProvinces())
                    if (m_Enemy == nullptr && province != nullptr && province->GetController() == country->GetTag() &&
                        province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
                    {
                        m_Enemy = country;
                        m_Front = province;
                    }
        ASSERT_NE(m_Enemy, nullptr);
        // The war is handed to the game state and the fixture keeps a bare pointer to it, which it
        // never deletes.
        m_War = new CWar;
        State().AddActiveWar(m_War);
        m_War->AddAttacker(false, false, m_Player->GetTag());
        m_War->AddDefender(false, false, m_Enemy->GetTag());
    }
    void TearDown() override
    {
        // The view was built on the shell and a battle of the game state, so it has to go before
        // the base fixture takes its world down.
        m_View.reset();
        UnitPanelRowsTest::TearDown();
    }

    // Opens a battle in m_Front with the first unit attacking, and replaces any view of an earlier
    // battle. Damage or other changes to a unit that the rows should show from the start must be
    // made before this call.
    CCombat& StartBattle(CUnit& ours, CUnit& theirs)
    {
        CCombat* battle = State().GetCombatManager().CreateCombat(*m_Front, CCombat::KIND_LAND, ours, &theirs);
        EXPECT_NE(battle, nullptr);
        // The sides stand in their lines, as after the battle's first hour.
        for (CCombatant* side : {&battle->GetAttacker(), &battle->GetDefender()})
            if (auto* land = dynamic_cast<CLandCombatant*>(side); land != nullptr && !land->IsDeployed())
                land->Deploy();
        // The view comes after the deployment because several tests read its rows straight away,
        // without an Update in between.
        m_View = std::make_unique<CCombatView>(*m_Shell, *battle);
        return *battle;
    }
    // The division stands in m_Front, where the battle is fought, and has as many infantry
    // brigades as asked for, all of one type.
    CUnit& Enemy(int brigades)
    {
        return MakeUnit(LEVEL_DIVISION, std::vector<const CSubUnitDefinition*>(brigades, &Type("infantry_brigade")),
                        m_Front, m_Enemy);
    }
    CUnit& Ours(int brigades)
    {
        return MakeUnit(LEVEL_DIVISION, std::vector<const CSubUnitDefinition*>(brigades, &Type("infantry_brigade")));
    }

    // Collects the committed rows first and the reserves after them, so front() is a committed
    // unit whenever there is one. A list the side lacks and options that are not unit rows are
    // skipped.
    std::vector<CUnitOption*> Rows(bool attacker) const
    {
        std::vector<CUnitOption*> rows;
        for (const char* list : {"committed", "reserves"})
            if (CListBox* box = m_View->GetSide(attacker)->FindListBox(list))
                for (CStandardlistboxItem* option : box->GetOptions())
                    if (auto* row = dynamic_cast<CUnitOption*>(option))
                        rows.push_back(row);
        return rows;
    }
    // Compares addresses, not names or ids, and returns null when the unit has no row on that
    // side; callers assert on that before using the row.
    CUnitOption* RowOf(const CUnit& unit, bool attacker) const
    {
        for (CUnitOption* row : Rows(attacker))
            if (row->GetUnit() == &unit)
                return row;
        return nullptr;
    }

    CCountry* m_Enemy = nullptr;
    // Both this province and m_Enemy belong to the game state; the fixture only borrows them.
    CProvince* m_Front = nullptr;
    CWar* m_War = nullptr;
    std::unique_ptr<CCombatView> m_View;
};

TEST_P(BattleWindowTest, ALandBattleShowsBothSidesWithTheirDivisions)
{
    CUnit& ours = Ours(1);
    CUnit& theirs = Enemy(2);
    CCombat& battle = StartBattle(ours, theirs);
    ASSERT_NE(m_View->GetWindow(), nullptr);
    ASSERT_NE(m_View->GetSide(true), nullptr);
    ASSERT_NE(m_View->GetSide(false), nullptr);
    EXPECT_EQ(TextOf(m_View->GetWindow(), "label_battlename"), battle.GetName());
    ASSERT_NE(RowOf(ours, true), nullptr);
    ASSERT_NE(RowOf(theirs, false), nullptr);
    EXPECT_EQ(Rows(true).size(), 1U);
    // The enemy division has two brigades but still fills one row: rows stand for units, not for
    // their brigades.
    EXPECT_EQ(Rows(false).size(), 1U);
    EXPECT_TRUE(m_View->Update());
    EXPECT_EQ(RowOf(ours, true), Rows(true).front()) << "an unchanged side keeps its rows";
    EXPECT_EQ(FrameOf(m_View->GetWindow(), "combat_naval_bg"), 0) << "a land battle hides the sea";
    EXPECT_NE(FrameOf(m_View->GetWindow(), "combat_bg"), 0);
}

// Strength at three quarters; a division of one brigade without commander,
// and one of two.
TEST_P(BattleWindowTest, ADivisionRowShowsItsBarsAndCommander)
{
    CUnit& ours = Ours(1);
    CUnit& theirs = Enemy(2);
    CSubUnit& brigade = *ours.GetSubUnits().front();
    // The multiplication has to come before the division: in whole numbers 3 / 4 alone would be 0
    // and leave the brigade without strength.
    brigade.SetStrength(CFixedPoint::FromRaw(brigade.GetMaxStrength(false, false).GetRaw() * 3 / 4));
    StartBattle(ours, theirs);
    CUnitOption* row = RowOf(ours, true);
    ASSERT_NE(row, nullptr);
    // The icon's frames run one higher than GetRatioFrame: three quarters is ratio 750, frame 75,
    // and so 76 here.
    EXPECT_EQ(FrameOf(row->GetWindow(), "str_bar"), 76);
    const STooltip strength = row->GetTooltip(row->GetWindow()->FindIcon("str_bar"));
    EXPECT_NE(strength.m_Texts[0].find(std::string(Y) + "75.0%"), std::string::npos) << strength.m_Texts[0];
    const std::string details = row->GetTooltip(row->GetWindow()->FindTextBox("name")).m_Texts[0];
    // rfind with start 0 can match only at the beginning, so this checks that the text opens with
    // the leader line. The enemy's division below expects a different key.
    EXPECT_EQ(details.rfind(Rendered("NO_LEADER_FOR_THIS_2") + "\n", 0), 0U) << details;
    EXPECT_NE(details.find(Rendered("BATTLE_ATTACKMOD") + ": " + Y + "100.00"), std::string::npos) << details;
    const CUnitOption* other = RowOf(theirs, false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetTooltip(nullptr).m_Texts[0].rfind(Rendered("NO_LEADER_FOR_THIS_1") + "\n", 0), 0U);
    EXPECT_NE(other->GetReserveTooltip().m_Texts[0].find(Rendered("BATTLE_REINFORCE_CHANCE")), std::string::npos);
}

// The box shows the modifiers the rounds left on either side; one replaced
// by another in the same hour is shown, though the count stayed.
TEST_P(BattleWindowTest, TheModifierBoxFollowsTheModifiersOfTheHour)
{
    CCombat& battle = StartBattle(Ours(1), Enemy(1));
    // The battle may have set flags of its own when it was created, so both sides are cleared to
    // give the box a known empty start.
    for (int index = 0; index < CCombatant::MODIFIER_COUNT; ++index)
    {
        battle.GetAttacker().SetModifierFlag(index, false);
        battle.GetDefender().SetModifierFlag(index, false);
    }
    ASSERT_TRUE(m_View->Update());
    EXPECT_TRUE(m_View->GetShownModifiers().empty());
    battle.GetAttacker().SetModifierFlag(BM_TERRAIN, true);
    battle.GetDefender().SetModifierFlag(BM_FORT_MODIFIER, true);
    ASSERT_TRUE(m_View->Update());
    // The two sides' flags end up in one list. The fort comes first although it was set last and
    // on the defender, so the order does not follow the side or the time of setting.
    EXPECT_EQ(m_View->GetShownModifiers(), (std::vector<int>{BM_FORT_MODIFIER, BM_TERRAIN}));
    battle.GetAttacker().SetModifierFlag(BM_TERRAIN, false);
    battle.GetAttacker().SetModifierFlag(BM_NIGHT_MODIFIER, true);
    ASSERT_TRUE(m_View->Update());
    EXPECT_EQ(m_View->GetShownModifiers(), (std::vector<int>{BM_FORT_MODIFIER, BM_NIGHT_MODIFIER}));
    const CListBox* box = m_View->GetWindow()->FindListBox("combat_modifiers");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetRowCount(), 2);
    const auto* last = dynamic_cast<const CStandardlistboxItem*>(box->GetOptions().back());
    ASSERT_NE(last, nullptr);
    // The row's icon carries the modifier's index as text in its tooltip scope, which ties the
    // last row to the modifier that was swapped in.
    EXPECT_EQ(last->GetWindow()->FindIcon("combat_mod_icon")->GetTooltipScope(), std::to_string(BM_NIGHT_MODIFIER));
}

// Only the player's own units fall back; an ally fighting on its side and
// the enemy are left alone.
TEST_P(BattleWindowTest, TheRetreatWithdrawsThePlayersOwnUnitsOnly)
{
    // A third country is needed, neither the player nor the enemy, so that a unit can fight on the
    // player's side without being the player's.
    CCountry* ally = nullptr;
    for (CCountry* country : State().GetCountries())
        if (ally == nullptr && country != nullptr && country != m_Player && country != m_Enemy &&
            country->GetTag().IsValid() && !country->GetTag().IsRebel())
            ally = country;
    ASSERT_NE(ally, nullptr);
    m_War->AddAttacker(false, false, ally->GetTag());
    CUnit& ours = Ours(1);
    CCombat& battle = StartBattle(ours, Enemy(1));
    CUnit& helper = MakeUnit(LEVEL_DIVISION, {&Type("infantry_brigade")}, nullptr, ally);
    battle.JoinSide(helper, true);
    // Commands may already have been posted by now; remembering the count limits the check to
    // those the retreat adds.
    const std::size_t before = Posted().size();
    m_View->OnRetreat();
    const std::vector<const CMoveCommand*> moves = PostedOf<CMoveCommand>(before);
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves.front()->GetUnit().GetId(), ours.GetId());
    // WITHDRAW takes the place of a province id, so the order names no destination of its own.
    EXPECT_EQ(moves.front()->GetProvince(), CMoveCommand::WITHDRAW);
    EXPECT_TRUE(moves.front()->IsClear());
}

TEST_P(BattleWindowTest, TheWindowEndsWithItsCloseOrAnEmptySide)
{
    CUnit& theirs = Enemy(1);
    CCombat& battle = StartBattle(Ours(1), theirs);
    ASSERT_TRUE(m_View->Update());
    EXPECT_FALSE(m_View->IsCloseRequested());
    // OnClose only records the request; the next Update is what reports the end by returning
    // false.
    m_View->OnClose();
    EXPECT_FALSE(m_View->Update());
    EXPECT_TRUE(m_View->IsCloseRequested());

    // The closed view stays closed, so the second ending needs a fresh one on the same battle. The
    // new view is built before the assignment destroys the old one.
    m_View = std::make_unique<CCombatView>(*m_Shell, battle);
    ASSERT_TRUE(m_View->Update());
    // This was the defender's only unit, so the side is now empty while the battle object still
    // exists.
    battle.GetDefender().RemoveUnit(theirs);
    EXPECT_FALSE(m_View->Update()) << "a side without units ends the window";
    EXPECT_FALSE(m_View->GetWindow()->IsVisible());
}

// The battle window's element tooltips go to the window by the shell's
// tags; the events icon says nothing.
TEST_P(BattleWindowTest, TheWindowAnswersItsOwnTooltips)
{
    StartBattle(Ours(1), Enemy(1));
    CWindow* window = m_View->GetWindow();
    EXPECT_EQ(window->FindIcon("combat_progress")->GetTooltipScope(), CCombatView::TOOLTIP_SCOPE);
    EXPECT_TRUE(m_View->GetTooltip(window->FindIcon("combat_battle_events_icon")).m_Texts[0].empty());
    EXPECT_EQ(m_View->GetTooltip(window->FindTextBox("combat_width")).m_Texts[0], Rendered("COMBAT_WIDTH"));
    EXPECT_EQ(m_View->GetTooltip(window->FindButton("retreat_button")).m_Texts[0], Rendered("COMBAT_RETREAT"));
    CUnitOption* row = Rows(true).front();
    EXPECT_EQ(row->GetWindow()->FindIcon("str_bar")->GetTooltipScope(), CUnitOption::TOOLTIP_SCOPE);
    // The window is asked about an element inside a row and must give the row's own answer, so it
    // has to find which row the element belongs to.
    EXPECT_EQ(m_View->GetTooltip(row->GetWindow()->FindIcon("str_bar")).m_Texts[0],
              row->GetTooltip(row->GetWindow()->FindIcon("str_bar")).m_Texts[0]);
    EXPECT_EQ(TextOf(m_View->GetSide(true), "leader_name"), Rendered("NO_COMMANDER"));
}

// A ship's icon stands by its distance to the line and faces the enemy
// only while it has a target.
TEST_P(BattleWindowTest, AShipRowPlacesItsIconByDistance)
{
    const CSubUnitDefinition* naval = nullptr;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (naval == nullptr && type->IsValid() && type->IsNaval())
            naval = type;
    ASSERT_NE(naval, nullptr);
    CSubUnit& ship = *MakeUnit(LEVEL_NAVY, {naval}).GetSubUnits().front();
    for (const bool attacker : {true, false})
    {
        // The ship is shared by both passes and the first leaves it at 40000, so the distance is
        // set back before each row is built.
        ship.SetCurrentDistance(CFixedPoint());
        CShipOption row(*m_Shell, ship, attacker, nullptr);
        ASSERT_NE(row.GetWindow(), nullptr);
        row.ShowObject();
        const CIcon* icon = row.GetWindow()->FindIcon("ship_icon");
        ASSERT_NE(icon, nullptr);
        const int width = row.GetWindow()->GetSize().m_X;
        EXPECT_EQ(icon->GetLayoutPosition().m_X, combat_figures::GetShipIconX(0, width, 32, 0, attacker));
        EXPECT_EQ(FrameOf(row.GetWindow(), "ship_icon"), attacker ? 1 : 2) << "no target: facing away";
        ship.SetCurrentDistance(CFixedPoint::FromRaw(40000));
        // The row does not follow the ship by itself; Refresh moves the same icon, which is why
        // the pointer fetched earlier is used again.
        row.Refresh();
        EXPECT_EQ(icon->GetLayoutPosition().m_X, combat_figures::GetShipIconX(0, width, 32, 40000, attacker));
        const std::string text = row.GetTooltip(nullptr).m_Texts[0];
        // Distances are in thousandths of a kilometre, so the raw 40000 reads as 40km.
        EXPECT_EQ(text.rfind("==><>  (40km)\n", 0), 0U) << text;
    }
}

// The bombed province's targets: a stock of 100 fills half its bar; a
// building's bar follows the province's building as it changes.
TEST_P(BattleWindowTest, TargetRowsReadTheProvinceEachUpdate)
{
    CProvince* province = m_Player->GetActingCapitalLocation();
    ASSERT_NE(province, nullptr);
    province->GetPool().Set(0, CFixedPoint::FromRaw(100000));
    // The -1 stands where the second row passes a building type, and the last number picks goods
    // 0, the stock just set to 100.00.
    CWingOption stock(*m_Shell, *province, -1, CWingOption::NO_GOODS, 0, nullptr);
    stock.ShowObject();
    EXPECT_TRUE(stock.IsValid());
    EXPECT_FALSE(stock.IsWingRow());
    EXPECT_EQ(FrameOf(stock.GetWindow(), "str_bar"), 51);
    EXPECT_EQ(FrameOf(stock.GetWindow(), "org_bar"), 0);
    EXPECT_EQ(stock.GetTooltip(nullptr).m_Texts[0], "100.00");
    CProvinceBuilding* building = nullptr;
    // At least two whole levels are asked for, so that the halving further down still leaves one.
    for (const std::unique_ptr<CProvinceBuilding>& entry : province->GetBuildings())
        if (building == nullptr && entry->GetSize().GetRaw() >= 2000)
            building = entry.get();
    // The skip leaves out only the building half; the checks on the stock have already run by
    // then.
    if (building == nullptr)
        GTEST_SKIP() << "no building of level 2 in the capital";
    const int type = building->GetType().GetIndex();
    // Equal sizes make the bar start full, at frame 101. Halving only the first one later gives
    // 500 thousandths, and so frame 51.
    building->SetSizes(building->GetSize(), building->GetSize());
    CWingOption row(*m_Shell, *province, type, CWingOption::NO_GOODS, CWingOption::NO_GOODS, nullptr);
    row.ShowObject();
    EXPECT_EQ(FrameOf(row.GetWindow(), "str_bar"), 101);
    building->SetSizes(CFixedPoint::FromRaw(building->GetSize().GetRaw() / 2), building->GetSize());
    row.Refresh();
    EXPECT_EQ(FrameOf(row.GetWindow(), "str_bar"), 51);
    EXPECT_NE(row.GetTooltip(nullptr).m_Texts[0].find('/'), std::string::npos);
}

// The parameter applies to the fixture's tests alone; the BattleWindowFigures tests are plain ones
// and need no world.
INSTANTIATE_TEST_SUITE_P(Worlds, BattleWindowTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
