// The fog of the player's map on the tiny generated world: what owners,
// controllers, relations, units and lifted fog reveal, the switch, and the
// redraws the in-game shell asks for.

#include "area_world_fixture.h"

#include "application/in_game_idler.h"
#include "application/player_fog.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/fog_of_war.h"
#include "map/province_template.h"
#include "maprender/province_manager.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <functional>
#include <set>

namespace
{
// Checks how CPlayerFog works out which provinces are hidden from one player. The tests change
// relations, control, dates or the fog switch, call Refresh, then read the result stored on the
// provinces; Refresh also returns the provinces that changed. The last test runs the same through
// the in-game shell and its redraw queue. The fog switch and the game state outlive a single
// check, so they are put back between steps and in TearDown.
class PlayerFogWorldTest : public OwnerAreaWorldTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }

    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The switch is a global that the last test changes; its value is kept here for TearDown
        // to put back.
        m_SavedFog = g_bFogOfWar;
        // The null test keeps the first country that qualifies, one that exists and owns at least
        // one province.
        for (CCountry* country : Countries())
            if (country->Exists() && m_Player == nullptr && OwnsProvinces(*country))
                m_Player = country;
        ASSERT_NE(m_Player, nullptr);
    }

    void TearDown() override
    {
        g_bFogOfWar = m_SavedFog;
        // A relation may still point to an alliance that was a local variable of the test body,
        // which has ended by now. The pointers are cleared before the base fixture takes down the
        // world.
        for (CCountry* country : Countries())
            if (CDiplomacyStatus* relation = country->GetRelation(PlayerTag().GetIndex()))
            {
                relation->SetAlliance(nullptr);
                relation->SetDependency(nullptr);
                relation->SetFightingTogether(false);
            }
        State().SetLocalTag(CCountryTag());
        OwnerAreaWorldTest::TearDown();
    }

    static bool OwnsProvinces(const CCountry& country)
    {
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetOwner() == country.GetTag())
                return true;
        return false;
    }

    const CCountryTag& PlayerTag() const { return m_Player->GetTag(); }

    // Works out the fog anew for the player; passing false does so with the fog switched off,
    // without touching the global switch.
    const std::vector<int>& Refresh(bool fogOfWar = true) { return m_Fog.Refresh(State(), PlayerTag(), fogOfWar); }

    // Reads the value stored on the province, so a change to the state shows here only after the
    // next Refresh.
    static bool Fogged(int id) { return State().GetProvince(id)->GetHiddenByFog() != 0; }

    static std::vector<int> Neighbours(int id)
    {
        std::vector<int> ids;
        for (const SAdjacency& adjacency : State().GetProvince(id)->GetTemplate()->GetAdjacencies())
            ids.push_back(adjacency.m_Neighbour);
        return ids;
    }

    // The provinces where the country's units stand and their neighbours.
    static std::set<int> UnitSight(const CCountry& country)
    {
        std::set<int> seen;
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
            if (const CProvince* location = unit->GetLocation())
            {
                seen.insert(location->GetProvinceID());
                for (const int n : Neighbours(location->GetProvinceID()))
                    seen.insert(n);
            }
        return seen;
    }

    // A fogged province of another country with a fogged neighbour that
    // neither that country's units see nor that country owns or controls.
    bool FindFoggedPair(CCountry*& owner, int& province, int& neighbour)
    {
        // The search reads stored fog, so it has to be brought up to date first.
        Refresh();
        for (CProvince* candidate : State().GetProvinces())
        {
            if (candidate == nullptr || !Fogged(candidate->GetProvinceID()) || !candidate->GetOwner().IsValid())
                continue;
            CCountry* country = candidate->GetOwner().GetCountry();
            if (country == nullptr || country == m_Player)
                continue;
            const std::set<int> sight = UnitSight(*country);
            for (const int n : Neighbours(candidate->GetProvinceID()))
            {
                const CProvince* next = State().GetProvince(n);
                // The neighbour must have no reason of its own to come clear once the country
                // becomes friendly. If the country owned it or had a unit next to it, the tests
                // could not tell whether revealing a province also reveals its neighbours.
                if (next == nullptr || !Fogged(n) || sight.count(n) != 0 || next->GetOwner() == country->GetTag() ||
                    next->GetController() == country->GetTag())
                    continue;
                // The three results are written only on success; on false they keep the caller's
                // values, so callers assert the result first.
                owner = country;
                province = candidate->GetProvinceID();
                neighbour = n;
                return true;
            }
        }
        return false;
    }

    CPlayerFog m_Fog;
    CCountry* m_Player = nullptr;
    bool m_SavedFog = true;
};
} // namespace

TEST_P(PlayerFogWorldTest, OwnersRelationsAndLiftedFogRevealTheProvinceAlone)
{
    CCountry* owner = nullptr;
    int province = 0;
    int neighbour = 0;
    ASSERT_TRUE(FindFoggedPair(owner, province, neighbour));
    CAlliance alliance;
    CVassal vassal;
    vassal.SetFirst(PlayerTag());
    vassal.SetSecond(owner->GetTag());
    const struct
    {
        const char* m_Name;
        std::function<void(CDiplomacyStatus&)> m_Set;
    } cases[] = {
        {"an ally's", [&](CDiplomacyStatus& s) { s.SetAlliance(&alliance); }},
        {"a co-belligerent's", [](CDiplomacyStatus& s) { s.SetFightingTogether(true); }},
        {"a vassal's", [&](CDiplomacyStatus& s) { s.SetDependency(&vassal); }},
    };
    // The relation is the one the owner holds towards the player, the same direction TearDown
    // clears.
    CDiplomacyStatus& relation = *owner->GetRelation(PlayerTag().GetIndex());
    for (const auto& c : cases)
    {
        c.m_Set(relation);
        Refresh();
        EXPECT_FALSE(Fogged(province)) << c.m_Name;
        // Friendly ownership clears the province itself but not the one beside it.
        EXPECT_TRUE(Fogged(neighbour)) << c.m_Name << " neighbour";
        // All three are cleared whichever was set, so each case starts without the relation of the
        // one before.
        relation.SetAlliance(nullptr);
        relation.SetDependency(nullptr);
        relation.SetFightingTogether(false);
        Refresh();
        EXPECT_TRUE(Fogged(province)) << c.m_Name << " once it ends";
    }

    // Lifted fog holds until its end date; an expired entry reveals nothing.
    owner->RemoveFoWFor(PlayerTag(), 1);
    Refresh();
    EXPECT_FALSE(Fogged(province));
    // Two months take the date past the end of the entry made above, so the same province must be
    // fogged again although the entry was not taken back by hand.
    COrvDate later = State().GetDate();
    later.AddMonths(2);
    State().SetDate(later);
    Refresh();
    EXPECT_TRUE(Fogged(province));
}

TEST_P(PlayerFogWorldTest, PlayerAndAlliedUnitsAndControlRevealNeighbours)
{
    CCountry* owner = nullptr;
    int province = 0;
    int neighbour = 0;
    ASSERT_TRUE(FindFoggedPair(owner, province, neighbour));

    // Taken by the player: the province and every neighbour come clear.
    State().GetProvince(province)->ChangeController(PlayerTag());
    Refresh();
    EXPECT_FALSE(Fogged(province));
    // Unlike a friendly owner, the player's own control also clears what lies beside the province.
    for (const int n : Neighbours(province))
        EXPECT_FALSE(Fogged(n)) << n;
    // Control goes back to the owner, so the second half does not rest on this change.
    State().GetProvince(province)->ChangeController(owner->GetTag());

    // An ally's units see where they stand and next to it.
    CCountry* armed = nullptr;
    // Any other country with a placed unit will do; without one there would be no sight to check.
    for (CCountry* country : Countries())
        if (country != m_Player && !UnitSight(*country).empty())
        {
            armed = country;
            break;
        }
    ASSERT_NE(armed, nullptr);
    CAlliance alliance;
    armed->GetRelation(PlayerTag().GetIndex())->SetAlliance(&alliance);
    Refresh();
    for (const int id : UnitSight(*armed))
        EXPECT_FALSE(Fogged(id)) << id;
}

TEST_P(PlayerFogWorldTest, OnlyChangesAreRedrawnAndTheSwitchClearsEverything)
{
    // No Refresh has run before in this test, so the list holds every province that goes from
    // clear to fogged.
    const std::vector<int> first = Refresh();
    std::vector<int> fogged;
    for (const CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetHiddenByFog() != 0)
        {
            fogged.push_back(province->GetProvinceID());
            // The template carries its own copy of the flag, which must agree with the province's.
            EXPECT_EQ(province->GetTemplate()->GetHiddenByFog(), 1) << province->GetProvinceID();
        }
    ASSERT_FALSE(fogged.empty());
    EXPECT_EQ(first, fogged) << "from a clear map every fogged province changes";
    EXPECT_TRUE(Refresh().empty()) << "nothing changed";

    // Switching off changes exactly the provinces that were fogged, in the same order; the second
    // call with false then finds nothing left to change.
    EXPECT_EQ(Refresh(false), fogged);
    for (const CProvince* province : State().GetProvinces())
        if (province != nullptr)
        {
            EXPECT_EQ(province->GetHiddenByFog(), 0) << province->GetProvinceID();
            EXPECT_EQ(province->GetTemplate()->GetHiddenByFog(), 0) << province->GetProvinceID();
        }
    EXPECT_TRUE(Refresh(false).empty());

    // The shell queues the changed provinces for the fog's redraw, as far as
    // its queue takes them.
    State().SetLocalTag(PlayerTag());
    // The shell is given no arguments, so the player and the switch are set through the state and
    // the global. The map is clear at this point, so the fogged provinces all change again.
    g_bFogOfWar = true;
    CInGameIdler shell;
    shell.ClearProvinceRefreshes();
    shell.RefreshProvinceDisplays();
    // The queue may take fewer than all: with a limit of 50, 80 fogged provinces would leave the
    // first 50 queued, while 30 would all fit.
    const std::size_t queued = std::min<std::size_t>(fogged.size(), COrvIdler::MAX_QUEUED_REFRESHES);
    EXPECT_EQ(std::vector<int>(shell.GetRefreshQueue().begin(), shell.GetRefreshQueue().end()),
              std::vector<int>(fogged.begin(), fogged.begin() + static_cast<std::ptrdiff_t>(queued)));
    EXPECT_NE(shell.GetRefreshFlags() & CProvinceManager::REFRESH_FOG, 0u);
    shell.ClearProvinceRefreshes();
    g_bFogOfWar = false;
    shell.RefreshProvinceDisplays();
    // The queue was emptied first, so this counts only the provinces that come clear, as many as
    // were fogged before, up to the same limit.
    EXPECT_EQ(shell.GetRefreshQueue().size(), queued);
    shell.ClearProvinceRefreshes();
    shell.RefreshProvinceDisplays();
    // The switch has not moved since the last call, so no province changes and none is queued.
    EXPECT_TRUE(shell.GetRefreshQueue().empty());
}

INSTANTIATE_TEST_SUITE_P(Tiny, PlayerFogWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
