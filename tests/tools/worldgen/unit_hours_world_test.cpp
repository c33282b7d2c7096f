// Units living by the clock on the tiny generated world: divisions given
// paths and a transport loaded beyond its capacity run thirty days alike with
// one worker thread and with four, and the game saved on day fifteen, loaded
// and run on gives the same hours and units.

#include "area_world_fixture.h"

#include "gamestate/new_game.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Plays the same 720 hours twice from a fresh new game, with thread setting 1 and then 4, and
// compares the state hash after each tick. SetUnitsGoing must run before the first tick; Locations
// then shows whether anything moved, and UnitBlocks gives the units as text. The first run also
// yields the half-way save, which is loaded after both runs and ticked to the end against that
// run's hashes.
class UnitHoursWorldTest : public OwnerAreaWorldTest
{
protected:

    // Every division with regiments marches to its first neighbour held by
    // its own country; the first fleet takes an army of its country aboard
    // whatever the weight.
    static int SetUnitsGoing()
    {
        int moving = 0;
        for (CCountry* country : Countries())
        {
            CNavy* fleet = nullptr;
            CArmy* army = nullptr;
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            {
                if (unit->AsNavy() != nullptr && fleet == nullptr)
                    fleet = unit->AsNavy();
                if (unit->GetLevel() != LEVEL_DIVISION || unit->GetSubUnitCount() == 0 || unit->GetLocation() == nullptr)
                    continue;
                if (army == nullptr && unit->GetParent() == nullptr)
                    army = unit->AsArmy();
                for (const SAdjacency& adjacency : unit->GetLocation()->GetTemplate()->GetAdjacencies())
                {
                    const CProvince* next = State().GetProvince(adjacency.m_Neighbour);
                    if (next != nullptr && IsLandInPlay(*next) && next->GetController() == country->GetTag())
                    {
                        unit->SetPath({adjacency.m_Neighbour}, true);
                        ++moving;
                        break;
                    }
                }
            }
            // The loop above may just have given this army a path, so only one that found no
            // neighbour to march to goes aboard. CanLoadArmy is not asked, which is what lets the
            // load exceed the capacity.
            if (fleet != nullptr && army != nullptr && !army->HasPath() && !fleet->IsInCombat())
                fleet->LoadArmy(*army);
        }
        return moving;
    }

    static std::vector<int> Locations()
    {
        std::vector<int> locations;
        for (CCountry* country : Countries())
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                locations.push_back(unit->GetLocation() != nullptr ? unit->GetLocation()->GetProvinceID() : 0);
        return locations;
    }

    static std::string UnitBlocks()
    {
        return script_test::WriteToMemory(0, [](CWriter& writer) {
            for (CCountry* country : Countries())
            {
                // An earlier save leaves units marked as written, and the check below would then
                // skip them.
                country->GetUnits().ClearWritten();
                for (CUnit* unit : country->GetUnits().GetTopLevelUnits())
                    if (!unit->IsWritten() && !unit->IsCarried())
                        writer.WriteObjectMember(CUnit::GetKeywordOfLevel(unit->GetLevel()), *unit);
            }
        });
    }
};

TEST_P(UnitHoursWorldTest, ThirtyDaysAlikeOnAnyThreadsAndAfterALoad)
{
    constexpr int HOURS = 30 * 24;
    std::vector<std::uint64_t> hashes[2];
    std::vector<std::uint8_t> half;
    std::vector<std::uint8_t> full[2];
    std::string units;
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(run == 0 ? 1 : 4);
        NewGameWithStartingForces();
        EXPECT_GT(SetUnitsGoing(), 0);
        const std::vector<int> before = Locations();
        for (int hour = 0; hour < HOURS; ++hour)
        {
            // Taken before the tick of hour 360, so the save holds the state after ticks 0 to 359.
            // Only run 0 saves here, so equal hashes also show that saving does not disturb play.
            if (hour == HOURS / 2 && run == 0)
                half = State().WriteSavedGame(true);
            State().HourlyTick(State().GetChecksums());
            hashes[run].push_back(State().GetStateHash());
        }
        full[run] = State().WriteSavedGame(false);
        if (run == 0)
            units = UnitBlocks();
        // The divisions did march.
        EXPECT_NE(Locations(), before);
    }
    // Put back so that later tests do not inherit four threads; the loaded game below therefore
    // runs under setting 0.
    CGameState::SetThreadSetting(0);
    for (int hour = 0; hour < HOURS; ++hour)
        ASSERT_EQ(hashes[0][static_cast<std::size_t>(hour)], hashes[1][static_cast<std::size_t>(hour)]) << hour;
    EXPECT_TRUE(full[0] == full[1]);
    EXPECT_EQ(Errors(), "");

    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(half, "day fifteen", error)) << error;
    State().EnterGame();
    // Starts at 360 because the first tick after loading must give hashes[0][360].
    for (int hour = HOURS / 2; hour < HOURS; ++hour)
    {
        State().HourlyTick(State().GetChecksums());
        ASSERT_EQ(State().GetStateHash(), hashes[0][static_cast<std::size_t>(hour)]) << hour;
    }
    EXPECT_EQ(UnitBlocks(), units);
}

// One case already costs 720 + 720 + 360 = 1800 hourly ticks, all on the tiny world.
INSTANTIATE_TEST_SUITE_P(Tiny, UnitHoursWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
