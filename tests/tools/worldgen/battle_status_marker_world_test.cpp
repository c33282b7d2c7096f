// The battle status marker on the tiny generated world's graphical map: a
// land battle the local player's country fights shows it from its fourth
// round, halfway between the sides, with the frame and percentage of the
// attacker's share; a battle the player stays out of has none; the battle's
// end takes the marker off the map; and both types are billboards of the
// generated interface files.

#include "graphical_map_world_fixture.h"

#include "application/battle_status_markers.h"
#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combat_services.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/billboard_object.h"
#include "graphics/billboard_type.h"
#include "graphics/object_type_tables.h"
#include "map/province_template.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <string>

namespace
{
class BattleStatusMarkerWorldTest : public GraphicalMapWorldFixture
{
protected:
    void SetUp() override
    {
        // Calls the area world's set-up by name and makes the graphical map here instead, because
        // the map has to be made after the second new game below.
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // Replaces the game just entered by one with starting forces, since FindArmies needs
        // armies on the map.
        NewGameWithStartingForces();
        MakeGraphicalMap();
        m_Markers = std::make_unique<CBattleStatusMarkers>(*m_GraphicalMap, [this] { ++m_SelectionCleared; });
        // From here on battles report to the markers, so this must stand before the first battle
        // starts.
        SetCombatServices(m_Markers.get());
        ASSERT_TRUE(FindArmies());
        // Comes after the new game, as the war is recorded in relations that belong to that game's
        // countries.
        MakeWar(*m_Attacker->GetOwner().GetCountry(), *m_Defender->GetOwner().GetCountry());
        m_Log.clear();
    }
    void TearDown() override
    {
        // The order matters: battles end while the markers can still be told, then the markers are
        // taken out of service, then destroyed, and only after that does the base take down the
        // map they refer to.
        for (CCombat* battle : m_Battles)
            State().GetCombatManager().EndCombat(*battle);
        SetCombatServices(nullptr);
        m_Markers.reset();
        GraphicalMapWorldFixture::TearDown();
    }

    // A brigade that takes a place at the front.
    static bool HasFightingBrigade(const CUnit& unit)
    {
        // One brigade with a combat width above 0 is enough; an army made up only of brigades
        // without width is not used.
        return std::any_of(unit.GetSubUnits().begin(), unit.GetSubUnits().end(), [](const auto& subUnit) {
            return subUnit->GetType().GetStatistic(STAT_COMBAT_WIDTH).GetRaw() > 0;
        });
    }

    // Two fighting land armies of different countries in land provinces.
    bool FindArmies()
    {
        // The first suitable army becomes the attacker and the next one of another owner the
        // defender. The loops run on afterwards but change nothing, since both pointers are then
        // set.
        for (CCountry* country : Countries())
            for (const auto& unit : country->GetUnits().GetUnits())
            {

                if (unit->AsArmy() == nullptr || unit->GetLocation() == nullptr ||
                    !IsLandInPlay(*unit->GetLocation()) || !HasFightingBrigade(*unit))
                    continue;
                if (m_Attacker == nullptr)
                    m_Attacker = unit.get();
                else if (m_Defender == nullptr && unit->GetOwner() != m_Attacker->GetOwner())
                    m_Defender = unit.get();
            }
        return m_Attacker != nullptr && m_Defender != nullptr;
    }

    // Both sides at full organisation: a battle of this world's fresh
    // armies would otherwise rout in its first decided round.
    CCombat& StartBattle()
    {
        for (CUnit* unit : {m_Attacker, m_Defender})
            for (const auto& subUnit : unit->GetSubUnits())
            {
                subUnit->SetStrength(subUnit->GetMaxStrength(true, true));
                subUnit->SetOrganisation(subUnit->GetMaxOrganisation(true, true));
            }
        // Done after all brigades have their new strength and organisation, so that the units'
        // stats reflect them.
        for (CUnit* unit : {m_Attacker, m_Defender})
            unit->RecalculateStats(true);
        // The battle is set in the defender's province while the attacker stays in its own, which
        // is why the marker test measures between two locations.
        CCombat* battle = State().GetCombatManager().CreateCombat(*m_Defender->GetLocation(), CCombat::KIND_LAND,
                                                                 *m_Attacker, m_Defender);
        // Noted before the battle begins, so the tear-down ends it even when a test stops at a
        // failed assertion.
        m_Battles.push_back(battle);
        battle->Begin();
        return *battle;
    }

    // Rounds until the battle is decided or the count is run.
    static int RunRounds(CCombat& battle, int rounds)
    {
        // The round that decides the battle is not counted: asked for 3 rounds with the decision
        // in the third, this returns 2. A result below the number asked for therefore means an
        // early end.
        int run = 0;
        while (run < rounds && !battle.Update())
            ++run;
        return run;
    }

    static bool IsShownInIconGroup(CGraphicalMap& map, const SIconSlot& slot)
    {
        // The group is compared by address, and the object is looked at only once the slot is
        // known to be in that group.
        return map.FindIconGroup(slot) == &map.GetGroup(CGraphicalMap::ICON_GROUP) && slot.m_pObject->IsVisible();
    }

    std::unique_ptr<CBattleStatusMarkers> m_Markers;
    int m_SelectionCleared = 0;
    CUnit* m_Attacker = nullptr;
    CUnit* m_Defender = nullptr;
    // Battles the tear-down still has to end. A test that ends one itself must take it off this
    // list, or it would be ended twice.
    std::vector<CCombat*> m_Battles;
};

TEST_P(BattleStatusMarkerWorldTest, BothTypesAreBillboardsOfThreeFrames)
{
    for (const char* name : {CBattleStatusMarkers::STATUS_TYPE, CBattleStatusMarkers::CLOSE_TYPE})
    {
        auto* type = dynamic_cast<CBillboardType*>(m_Graphics->GetTypes().Find3dType(name));
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->GetNumberOfFrames(), 3) << name;
    }
}

TEST_P(BattleStatusMarkerWorldTest, APlayersLandBattleShowsItsMarkerFromTheFourthRoundUntilItEnds)
{
    // Set before the battle starts, so the defender's country is the player's from the first
    // round.
    State().SetLocalTag(m_Defender->GetOwner());
    CCombat& battle = StartBattle();
    ASSERT_EQ(RunRounds(battle, 3), 3) << "the battle was decided early";
    EXPECT_EQ(m_Markers->Find(battle), nullptr);
    ASSERT_EQ(RunRounds(battle, 1), 1);
    const CBattleStatusMarkers::SMarker* marker = m_Markers->Find(battle);
    ASSERT_NE(marker, nullptr);

    CFixedPoint share;
    battle.GetAttackerShare(share);
    // The raw share divided by 10 drops the remainder: 437 gives "43".
    const std::string percent = std::to_string(share.GetRaw() / 10);
    const auto frame = static_cast<std::int16_t>(GetStatusMarkerFrame(share.GetRaw(), true));
    const CProvinceTemplate& from = *m_Attacker->GetLocation()->GetTemplate();
    const CProvinceTemplate& at = *m_Defender->GetLocation()->GetTemplate();
    for (const SIconSlot* slot : {&marker->m_Status, &marker->m_Close})
    {
        ASSERT_TRUE(IsShownInIconGroup(*m_GraphicalMap, *slot));
        auto* billboard = dynamic_cast<CBillboardObject*>(slot->m_pObject);
        ASSERT_NE(billboard, nullptr);
        EXPECT_EQ(billboard->GetFrameOverride(), frame);
        EXPECT_EQ(billboard->GetLabel(), percent);
        // Placed halfway between the two armies, from the battle province's point.
        const SMatrix& local = slot->m_pObject->GetLocalMatrix();
        // The map wraps from east to west, so the shorter way round is taken. With a width of
        // 1000, an attacker at 950 and a defender at 50 are 900 apart, more than 500; the attacker
        // counts as -50 and the midpoint is 0, not 500.
        const float width = static_cast<float>(m_Map->GetWidth());
        float fromX = static_cast<float>(from.GetUnitX());
        if (fromX - static_cast<float>(at.GetUnitX()) > width / 2.0f)
            fromX -= width;
        else if (static_cast<float>(at.GetUnitX()) - fromX > width / 2.0f)
            fromX += width;
        EXPECT_NEAR(local.m[3][0], (fromX + static_cast<float>(at.GetUnitX())) / 2.0f - static_cast<float>(at.GetCentreX()),
                    0.01f);
        // There is no wrapping from north to south, so the plain average serves.
        EXPECT_NEAR(local.m[3][2],
                    static_cast<float>(from.GetUnitY() + at.GetUnitY()) / 2.0f - static_cast<float>(at.GetCentreY()),
                    0.01f);
        EXPECT_FLOAT_EQ(local.m[3][1], CBattleStatusMarkers::MARKER_HEIGHT);
    }
    // Copied because ending the battle removes the marker that the pointer refers to, while the
    // slots are still needed to ask the map about them.
    const SIconSlot status = marker->m_Status;
    const SIconSlot close = marker->m_Close;
    EXPECT_EQ(m_Markers->GetMarkerCount(), 1u);

    // A further round refreshes the same objects.
    RunRounds(battle, 1);
    ASSERT_NE(m_Markers->Find(battle), nullptr);
    EXPECT_EQ(m_Markers->Find(battle)->m_Status.m_pObject, status.m_pObject);

    State().GetCombatManager().EndCombat(battle);
    // The battle is already ended, so the tear-down must not end it again.
    m_Battles.clear();
    EXPECT_EQ(m_Markers->GetMarkerCount(), 0u);
    EXPECT_EQ(m_GraphicalMap->FindIconGroup(status), nullptr);
    EXPECT_EQ(m_GraphicalMap->FindIconGroup(close), nullptr);
}

TEST_P(BattleStatusMarkerWorldTest, ABattleThePlayerStaysOutOfHasNoMarker)
{
    // Makes the first country that owns neither army the local one.
    for (CCountry* country : Countries())
        if (country->GetTag() != m_Attacker->GetOwner() && country->GetTag() != m_Defender->GetOwner())
        {
            State().SetLocalTag(country->GetTag());
            break;
        }
    CCombat& battle = StartBattle();
    // Six rounds go well past the fourth, when a marker would have appeared for a player taking
    // part.
    RunRounds(battle, 6);
    EXPECT_EQ(m_Markers->GetMarkerCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tiny, BattleStatusMarkerWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
