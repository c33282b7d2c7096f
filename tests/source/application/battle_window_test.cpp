// The battle window and the brigade view in a real window on the tiny
// generated world, pressed with the mouse through SDL's queue: the player's
// division fights an enemy's in a land battle; its battle row in the
// single-unit panel opens the battle window (its golden picture), whose
// retreat takes the division out of the battle as the commands run; its
// brigade row opens the brigade view (its golden picture). A ship's view
// lists the ship it sank and makes it the pride of the fleet once agreed.
// Needs a display (the CTest entry runs it under Xvfb with Mesa's software
// renderer) and skips without one. With KORVANE_WRITE_GOLDEN set the golden
// pictures are written anew.

#include "application/orv_application.h"

#include "application/in_game_idler.h"
#include "application/orv_dialog.h"
#include "application/selected_unit_panels.h"
#include "application/updateable.h"
#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combatant_kinds.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/province.h"
#include "map/province_template.h"
#include "persistence/keywords.h"
#include "screens/brigade/brigade_view.h"
#include "screens/brigade/sunken_ships_view.h"
#include "screens/combat/combat_view.h"
#include "screens/unitpanel/current_orders_entry.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "screens/unitpanel/subunit_entry.h"
#include "screens/unitpanel/subunits_window_entry.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Drives the panels of a paused game from hand-made units to the views their rows open. A test
// builds units straight in the game state with MakeUnit, selects one through SelectAlone, finds
// its row with FindRow and clicks it, then picks up the resulting view from the shell as the open
// panel or through FindUpdateable. Clicks are handled while the game is paused, but what they
// order takes effect only as game time passes, which RunGameUntil allows for a while. It flips the
// pause twice, so it relies on the paused state SetUp leaves behind.
class BattleWindow : public TInGameWindowSuite<BattleWindow>
{
public:
    // The base takes this class as its template argument and is no friend of it, so it can read
    // these constants only while they are public.
    static constexpr const char* USER_FOLDER = "battle_window_user";
    static constexpr bool READ_TEXTS = true;

protected:
    void SetUp() override
    {
        // A skip or fatal failure inside the base returns from the base's function only, so
        // readiness is asked for before the shell is touched.
        TInGameWindowSuite::SetUp();
        if (!IsReady())
            return;
        // TogglePause flips the state, so calling it on a game already paused would start it.
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
        m_Player = CCurrentGameState::Get().GetLocalTag().GetCountry();
        ASSERT_NE(m_Player, nullptr);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a skipped or failed SetUp, when these pointers may
        // still be null.
        if (s_App != nullptr && m_InGame != nullptr)
        {
            m_InGame->RemoveAllFromSelection();
            RunFrames(2);
        }
    }

    static void Click(const CGuiObject* element, const char* what)
    {
        // The pointer goes to the bottom left corner afterwards, so that it does not rest on the
        // pressed element when a picture is compared.
        ClickAndMoveAway(element, what, {4, SCREEN_HEIGHT - 4});
    }
    void CompareWindow(const CWindow& window, const std::string& name) const
    {
        // Only the window's own rectangle is compared, so the map around it has no influence on
        // the result.
        CompareScreenPiece(KORVANE_BATTLE_GOLDEN_DIR, name, window.GetLayoutPosition(), window.GetSize());
    }

    static const CSubUnitDefinition& Type(const char* name)
    {
        // A fatal assertion needs a function returning void, so a missing name is recorded as a
        // failure and the first type of the database stands in. That fallback needs at least one
        // type to be loaded.
        const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(name);
        EXPECT_NE(type, nullptr) << name;
        return type != nullptr ? *type : *CSubUnitDataBase::GetInstance().GetTypes().front();
    }
    // Makes a unit with a single subunit at full strength. The country owns the unit and the unit
    // owns the subunit; the returned reference serves as long as the unit exists.
    CUnit& MakeUnit(CCountry& owner, int level, const CSubUnitDefinition& type, CProvince& where, const char* name)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(owner.GetTag());
        CUnit& added = owner.AddUnit(std::move(unit));
        // The kind follows the type: land gives a regiment, naval a ship, everything else a wing.
        std::unique_ptr<CSubUnit> subUnit =
            CSubUnit::Create(type.IsLand() ? TOKEN_regiment : type.IsNaval() ? TOKEN_ship : TOKEN_wing);
        subUnit->RegisterId(CUnit::TakeNewId());
        subUnit->SetDefinition(type);
        subUnit->SetStrength(type.GetStatistic(STAT_MAX_STRENGTH));
        subUnit->SetName(std::string(name) + " I");
        added.AddSubUnit(std::move(subUnit));
        // Comes after AddSubUnit, so that the statistics are worked out with the subunit in place.
        added.RecalculateStats(true);
        added.SetLocation(&where);
        added.SetName(name);
        return added;
    }
    // The player at war with a neighbour, one division of each in a
    // province of the enemy, fighting.
    CCombat& StartLandBattle(CUnit*& ours)
    {
        // The first country found to control a land province becomes the enemy, and that province
        // the front. Neither loop breaks; the test for a null enemy turns the remaining rounds
        // into no-ops, which keeps the first match. Rebels, invalid tags and the player are passed
        // over, and a shared border is not asked for.
        CCurrentGameState& state = CCurrentGameState::Get();
        CCountry* enemy = nullptr;
        CProvince* front = nullptr;
        for (CCountry* country : state.GetCountries())
            if (enemy == nullptr && country != nullptr && country != m_Player && country->GetTag().IsValid() &&
                !country->GetTag().IsRebel())
                for (CProvince* province : state.GetProvinces())
                    if (enemy == nullptr && province != nullptr && province->GetController() == country->GetTag() &&
                        province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
                    {
                        enemy = country;
                        front = province;
                    }
        EXPECT_NE(enemy, nullptr);
        auto* war = new CWar;
        state.AddActiveWar(war);
        // Both sides are entered in the war before either country updates its war status.
        war->AddAttacker(false, false, m_Player->GetTag());
        war->AddDefender(false, false, enemy->GetTag());
        m_Player->UpdateWarStatus(false, false);
        enemy->UpdateWarStatus(false, false);
        ours = &MakeUnit(*m_Player, LEVEL_DIVISION, Type("infantry_brigade"), *front, "First Rifles");
        CUnit& theirs = MakeUnit(*enemy, LEVEL_DIVISION, Type("infantry_brigade"), *front, "Border Guard");
        CCombat* battle = state.GetCombatManager().CreateCombat(*front, CCombat::KIND_LAND, *ours, &theirs);
        EXPECT_NE(battle, nullptr);
        // No game hours pass while the shell is paused, so a land side that is not yet deployed is
        // deployed by hand here.
        for (CCombatant* side : {&battle->GetAttacker(), &battle->GetDefender()})
            if (auto* land = dynamic_cast<CLandCombatant*>(side); land != nullptr && !land->IsDeployed())
                land->Deploy();
        return *battle;
    }

    // The messages the war brought answered, so that nothing covers the
    // panels.
    void DeclineDialogs() const
    {
        // Dialogs already closed are left alone. The frames run after the loop and not inside it,
        // since a running shell may change the list being walked.
        for (const auto& node : m_InGame->GetUpdateables())
            if (auto* dialog = dynamic_cast<COrvDialog*>(node.m_Updateable); dialog != nullptr && !dialog->IsClosed())
                dialog->Decline();
        RunFrames(2);
    }
    CSingleUnitPanel& SelectAlone(CUnit& unit) const
    {
        // Dialogs go first, then the old selection, so that this unit is the only one selected
        // when the frames bring the single-unit panel up to date.
        DeclineDialogs();
        m_InGame->RemoveAllFromSelection();
        m_InGame->AddToSelection(unit);
        RunFrames(3);
        return m_InGame->GetSelectedUnitPanels()->GetSingleUnitPanel();
    }
    // The panel's first row of the kind, the brigade rows' inner list
    // searched too; the panel's list scrolled to it.
    template <class TRow>
    static TRow* FindRow(const CSingleUnitPanel& panel)
    {
        CListBox* list = panel.GetList();
        if (list == nullptr)
            return nullptr;
        // An outer row of the wanted kind wins; only a row that does not match has its inner list
        // searched, and there the first match is kept. Null means that the panel has no list or no
        // such row.
        for (CStandardlistboxItem* option : list->GetOptions())
        {
            TRow* found = dynamic_cast<TRow*>(option);
            if (const auto* brigades = dynamic_cast<CWindowForSubUnitsEntry*>(option);
                found == nullptr && brigades != nullptr && brigades->GetInnerList() != nullptr)
                for (CStandardlistboxItem* inner : brigades->GetInnerList()->GetOptions())
                    if (found == nullptr)
                        found = dynamic_cast<TRow*>(inner);
            if (found == nullptr)
                continue;
            // Scrolled until the row's button shows.
            const CGuiObject* select = found->GetWindow() != nullptr ? found->GetWindow()->FindButton("select") : nullptr;
            // The end of the list is tried first, then positions 0 to 11 until the button shows. A
            // button hidden at the end and first visible at position 2 takes three steps: 0, 1 and
            // 2. A row without a "select" button stays where the end of the list puts it, and a
            // row whose button never shows is still returned.
            list->ScrollToEnd();
            RunFrames(2);
            for (int step = 0; step < 12 && select != nullptr && !select->IsVisible(); ++step)
            {
                list->SetScrollPosition(static_cast<float>(step));
                RunFrames(2);
            }
            return found;
        }
        return nullptr;
    }
    template <class TView>
    TView* FindUpdateable() const
    {
        // The first match in the shell's list is returned. Null is a normal answer, which tests
        // also use to see that a view has closed.
        for (const auto& node : m_InGame->GetUpdateables())
            if (auto* view = dynamic_cast<TView*>(node.m_Updateable))
                return view;
        return nullptr;
    }
    // Game hours at the top speed until the test holds or the frames run out.
    template <class FDone>
    static bool RunGameUntil(FDone done)
    {
        // Must be entered with the game paused: the first toggle starts it and the second pauses
        // it again.
        CInGameIdler* shell = dynamic_cast<CInGameIdler*>(s_App->GetCurrentIdler());
        shell->TogglePause();
        const int speed = CCurrentGameState::Get().GetSpeed();
        CCurrentGameState::Get().SetSpeed(CGameState::FASTEST_SPEED);
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // 900 frames are the limit. It is asked once more for the return value, after the speed
        // and the pause are restored.
        for (int frame = 0; frame < 900 && !done(); ++frame)
            RunFrames(1);
        CCurrentGameState::Get().SetSpeed(speed);
        shell->TogglePause();
        return done();
    }

    // Fetched anew by SetUp for each test, and null when the suite is not ready.
    CCountry* m_Player = nullptr;
};
} // namespace

TEST_F(BattleWindow, TheBattleRowOpensTheWindowWhoseRetreatTakesTheUnitsOut)
{
    CUnit* ours = nullptr;
    CCombat& battle = StartLandBattle(ours);
    ASSERT_NE(ours, nullptr);
    CSingleUnitPanel& panel = SelectAlone(*ours);
    CCombatEntry* row = FindRow<CCombatEntry>(panel);
    ASSERT_NE(row, nullptr) << "the division's panel lists its battle";
    Click(row->GetWindow()->FindButton("select"), "the battle row");
    auto* view = dynamic_cast<CCombatView*>(m_InGame->GetOpenPanel());
    ASSERT_NE(view, nullptr) << "the battle row opened the window";
    // Compares addresses: the window must show this very battle, not merely one like it.
    EXPECT_EQ(view->GetBattle(), &battle);
    CompareWindow(*view->GetWindow(), "battle_window_land");

    Click(view->GetWindow()->FindButton("retreat_button"), "the retreat button");
    // The id is kept instead of the pointer because the unit may cease to exist while the game
    // runs. A unit that no longer resolves counts as having left the battle.
    const CID unit = ours->GetId();
    EXPECT_TRUE(RunGameUntil([&unit] {
        const CUnit* division = CRef<CUnit>::Resolve(unit);
        return division == nullptr || !division->IsInCombat();
    })) << "the division left the battle";
    // The game is paused again here; these frames let the shell drop the window of a battle that
    // has ended.
    RunFrames(2);
    EXPECT_EQ(m_InGame->GetOpenPanel(), nullptr) << "the window went with the battle";
}

TEST_F(BattleWindow, TheBrigadeRowOpensItsViewAndAShipsViewItsVictimsAndThePride)
{
    CProvince* capital = m_Player->GetActingCapitalLocation();
    ASSERT_NE(capital, nullptr);
    CUnit& division = MakeUnit(*m_Player, LEVEL_DIVISION, Type("infantry_brigade"), *capital, "Home Guard");
    CSingleUnitPanel& panel = SelectAlone(division);
    CSubUnitEntry* brigadeRow = FindRow<CSubUnitEntry>(panel);
    ASSERT_NE(brigadeRow, nullptr);
    Click(brigadeRow->GetWindow()->FindButton("select"), "the brigade row");
    CBrigadeView* brigade = FindUpdateable<CBrigadeView>();
    ASSERT_NE(brigade, nullptr) << "the brigade row opened its view";
    CompareWindow(*brigade->GetWindow(), "brigade_view_land");
    Click(brigade->GetWindow()->FindButton("close"), "the view's close button");
    EXPECT_EQ(FindUpdateable<CBrigadeView>(), nullptr);

    // A capital ship that sank one ship.
    const CSubUnitDefinition* capitalType = nullptr;
    // The first valid naval type that can be the pride is taken; the loop runs on, but the null
    // test keeps the first.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (capitalType == nullptr && type->IsValid() && type->IsNaval() && type->CanBePride())
            capitalType = type;
    ASSERT_NE(capitalType, nullptr);
    // No subunit the player already has keeps the pride, so the check at the end starts from a
    // fleet without one.
    for (const std::unique_ptr<CUnit>& unit : m_Player->GetUnits().GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            subUnit->SetPride(false);
    CUnit& fleet = MakeUnit(*m_Player, LEVEL_NAVY, *capitalType, *capital, "Home Fleet");
    // MakeUnit adds exactly one subunit, so the front one is the ship. The fleet keeps ownership,
    // and the victim below only gets its address.
    CSubUnit& ship = *fleet.GetSubUnits().front();
    // The victim belongs to no unit, so it is built without MakeUnit and given its owner directly.
    // Ownership then moves to the game state, which leaves the local pointer null.
    std::unique_ptr<CSubUnit> lost = CSubUnit::Create(TOKEN_ship);
    lost->RegisterId(CUnit::TakeNewId());
    lost->SetDefinition(*capitalType);
    lost->SetOwner(m_Player->GetTag());
    lost->SetName("Raider");
    lost->SetSunkBy(&ship);
    CCurrentGameState::Get().AddSunkShip(std::move(lost));
    CSingleUnitPanel& fleetPanel = SelectAlone(fleet);
    CSubUnitEntry* shipRow = FindRow<CSubUnitEntry>(fleetPanel);
    ASSERT_NE(shipRow, nullptr);
    Click(shipRow->GetWindow()->FindButton("select"), "the ship row");
    CBrigadeView* shipView = FindUpdateable<CBrigadeView>();
    ASSERT_NE(shipView, nullptr);
    Click(shipView->GetWindow()->FindButton("sunk"), "the sunk ships button");
    CSunkenShipsView* victims = FindUpdateable<CSunkenShipsView>();
    ASSERT_NE(victims, nullptr) << "the ship's victims are listed";
    EXPECT_EQ(victims->GetWindow()->FindListBox("list")->GetRowCount(), 1);
    Click(victims->GetWindow()->FindButton("close"), "the list's close button");

    // The button only raises a question; the ship becomes the pride after the agreement, once the
    // game has run.
    Click(shipView->GetWindow()->FindButton("make_pride"), "the pride button");
    COrvDialog* question = FindUpdateable<COrvDialog>();
    ASSERT_NE(question, nullptr) << "the pride is asked for";
    Click(question->GetWindow()->FindButton("AgreeButton"), "the agree button");
    // Resolved by id in every frame, as in the retreat test, but here a ship that is gone counts
    // as not done.
    const CID shipId = ship.GetId();
    EXPECT_TRUE(RunGameUntil([&shipId] {
        const CSubUnit* made = CRef<CSubUnit>::Resolve(shipId);
        return made != nullptr && made->IsPride();
    })) << "the command made the ship the pride";
    RunFrames(2);
    // The view has stayed open while the game ran, and its button must now be disabled because the
    // ship already holds the pride.
    EXPECT_TRUE(dynamic_cast<CButton*>(shipView->GetWindow()->FindButton("make_pride"))->IsDisabled());
    Click(shipView->GetWindow()->FindButton("close"), "the view's close button");
}
