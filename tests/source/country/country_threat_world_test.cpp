// Threat towards the world on a generated map: the distances between
// capitals that a thread keeps from one rise of threat to the next follow a
// capital that moved, so the threat felt is the one a fresh thread measures.

#include "country/country.h"

#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/province.h"
#include "rules/defines.h"
#include "tools/worldgen/loaded_world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
class ThreatWorldTest : public LoadedWorldTest
{
protected:
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        // A threat distance that lets the proximity show above the floor
        // without saturating.
        m_SavedThreatDistance = ThreatDistance();
        ThreatDistance() = 20000;
        for (CCountry* country : CCurrentGameState::Get().GetCountries())
            if (country != nullptr && country->GetTag().GetIndex() > 0 && !country->GetTag().IsRebel() &&
                country->Exists())
                m_Countries.push_back(country);
        ASSERT_GE(m_Countries.size(), 3u);
    }

    void TearDown() override
    {
        if (m_SavedThreatDistance >= 0)
            ThreatDistance() = m_SavedThreatDistance;
        LoadedWorldTest::TearDown();
    }
    static std::int32_t& ThreatDistance()
    {
        return CDefines::GetInstance().GetGroup(CDefines::GROUP_ALIGNMENT)[static_cast<std::size_t>(
            EAlignmentDefine::FACTION_THREAT_DIST)];
    }

    // The threat every country feels from the actor.
    std::vector<std::int32_t> Felt(const CCountry& actor) const
    {
        std::vector<std::int32_t> threats;
        for (const CCountry* country : m_Countries)
        {
            const CDiplomacyStatus* status = country->GetRelation(actor.GetTag().GetIndex());
            threats.push_back(status != nullptr ? status->GetThreat().GetRaw() : -1);
        }
        return threats;
    }
    void SetFelt(const CCountry& actor, const std::vector<std::int32_t>& threats) const
    {
        for (std::size_t k = 0; k < m_Countries.size(); ++k)
            if (CDiplomacyStatus* status = m_Countries[k]->GetRelation(actor.GetTag().GetIndex()))
                status->SetThreat(CFixedPoint::FromRaw(threats[k]));
    }
    // The threat felt after one rise on this thread, and after the same rise
    // from the same start on a new thread, which keeps no distances yet.
    std::pair<std::vector<std::int32_t>, std::vector<std::int32_t>> RiseHereAndFresh(CCountry& actor) const
    {
        const std::vector<std::int32_t> before = Felt(actor);
        actor.IncreaseThreat(CFixedPoint(10), CFixedPoint(1));
        std::vector<std::int32_t> here = Felt(actor);
        SetFelt(actor, before);
        std::thread fresh([&actor] { actor.IncreaseThreat(CFixedPoint(10), CFixedPoint(1)); });
        fresh.join();
        return {here, Felt(actor)};
    }
    // The country's province furthest from its capital.
    static int FarProvinceOf(const CCountry& country)
    {
        const CMap& map = *CMap::GetInstance();
        int far = country.GetActingCapital();
        int furthest = -1;
        for (const CProvince* province : country.GetOwnedProvinces())
            if (const int distance = map.GetDistance(country.GetActingCapital(), province->GetProvinceID());
                distance > furthest)
            {
                furthest = distance;
                far = province->GetProvinceID();
            }
        return far;
    }
    // A country of several provinces and another that is not its
    // neighbour, which would threaten it well above the floor, yet far
    // from the saturation, from inside its capital.
    std::pair<CCountry*, CCountry*> FindPairOutOfNeighbourhood() const
    {
        for (CCountry* other : m_Countries)
            for (CCountry* actor : m_Countries)
            {
                if (actor == other || other->GetNumberOfOwnedProvinces() < 4 ||
                    actor->IsNeighbour(other->GetTag().GetIndex()))
                    continue;
                const int home = actor->GetActingCapital();
                actor->SetActingCapital(other->GetActingCapital());
                const std::int32_t threat = actor->GetThreatProximityFactor(other->GetTag(), CFixedPoint(5)).GetRaw();
                actor->SetActingCapital(home);
                if (threat > 2000 && threat < 1000000)
                    return {actor, other};
            }
        return {nullptr, nullptr};
    }

    std::vector<CCountry*> m_Countries;
    std::int32_t m_SavedThreatDistance = -1;
};

// The actor sits at the capital of a country that is no neighbour of its
// own; that country then moves its capital away.
TEST_P(ThreatWorldTest, KeptDistancesFollowMovedCapitals)
{
    const auto [actor, other] = FindPairOutOfNeighbourhood();
    ASSERT_NE(actor, nullptr);
    const std::size_t at = static_cast<std::size_t>(
        std::find(m_Countries.begin(), m_Countries.end(), other) - m_Countries.begin());
    const std::int32_t start = Felt(*actor)[at];
    const auto [first, firstFresh] = RiseHereAndFresh(*actor);
    EXPECT_EQ(first, firstFresh);

    // The actor's seat moves: the whole row is measured again.
    const int home = actor->GetActingCapital();
    actor->SetActingCapital(other->GetActingCapital());
    const auto [inside, insideFresh] = RiseHereAndFresh(*actor);
    EXPECT_EQ(inside, insideFresh);
    EXPECT_GT(inside[at] - first[at], first[at] - start) << "the full proximity";

    // The other's seat moves: its entry is measured again.
    other->SetActingCapital(FarProvinceOf(*other));
    const auto [moved, movedFresh] = RiseHereAndFresh(*actor);
    EXPECT_EQ(moved, movedFresh);
    EXPECT_LT(moved[at] - inside[at], inside[at] - first[at]);
    actor->SetActingCapital(home);
}

INSTANTIATE_TEST_SUITE_P(Worlds, ThreatWorldTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
} // namespace
