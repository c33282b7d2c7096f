// Wars that end on a generated world: by a surrender whose goal annexes the
// loser, and by an accepted peace. The game after the end saves and reads
// back as written, and runs to the same hashes at one and at four threads.

#include "commands/command_registry.h"
#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/peace_action.h"
#include "diplomacy/war.h"
#include "diplomacy/war_goal.h"
#include "gamestate/current_game_state.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "support/test_screen.h"
#include "tools/worldgen/local_session_world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Builds a war on a generated world, ends it in one of two ways and checks that the game
// afterwards can be saved, loaded and continued without differences. StartWar makes a new game
// with fixed random state and a half-occupied defender, and EndWar applies the surrender or the
// accepted peace. ExpectTheSameGameAfterTheEnd saves that moment once and uses the same bytes for
// its loads. It then plays three days at one thread and again at four, comparing the state hash
// hour by hour and the final saves byte for byte. The tests at the end add a check that the war
// really ended in the way intended.
enum class EWarEnd
{
    SURRENDER,
    PEACE
};

class PeaceWorldTest : public LocalSessionWorldTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so it has to be
        // asked for here. The same check follows the calls in ExpectTheSameGameAfterTheEnd.
        if (HasFatalFailure())
            return;
        m_Session->Update();
    }


    // A new game in which the first two countries with land fight, the
    // first holding a conquest goal and half the second's provinces.
    void StartWar()
    {
        CCurrentGameState::SetInstance(nullptr);
        ASSERT_TRUE(State().SetUpAtStart(""));
        NewGameFromHistory();
        // Seed and count are set first and RestoreRandom then applies them, so the new game begins
        // at the same point of the random sequence on each run.
        SetRandomSeed(17);
        SetRandomCount(0);
        RestoreRandom();
        State().RefreshChecksums();
        // Two countries with land of different factions (or none).
        std::vector<CCountry*> landed;
        // The first country needs no more than two provinces; a later one must also not share a
        // valid faction with the first. The minimum of two guarantees that halving the defender's
        // land below yields at least one province.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && country->GetNumberOfOwnedProvinces() > 1 &&
                (landed.empty() || !landed[0]->GetFaction().IsValid() ||
                 &landed[0]->GetFaction() != &country->GetFaction()))
                landed.push_back(country);
        ASSERT_GE(landed.size(), 2u);
        m_Attacker = landed[0]->GetTag();
        m_Defender = landed[1]->GetTag();
        auto* war = new CWar;
        // The war is handed to the state here, and nothing in this fixture deletes it.
        State().AddActiveWar(war);
        war->AddAttacker(true, false, m_Attacker);
        war->AddDefender(true, false, m_Defender);
        const CCasusBelliType& conquer = CCasusBelliTypeDataBase::GetInstance().GetByName("conquer");
        ASSERT_TRUE(conquer.IsDefined());
        // Goals are stored by the index of the country that holds them. The conquest goal must be
        // in place before the end, since it is what turns the surrender into an annexation.
        war->RestoreWarGoals({{m_Attacker.GetIndex(), {CWarGoal(conquer, m_Attacker, m_Defender)}}});
        std::vector<CProvince*> owned(landed[1]->GetOwnedProvinces().begin(), landed[1]->GetOwnedProvinces().end());
        const COrvDate now = State().GetDate();
        // Integer division rounds down: of five provinces two change controller, and of two
        // provinces one.
        for (std::size_t i = 0; i < owned.size() / 2; ++i)
            owned[i]->ChangeController(m_Attacker, now, true, false, false);
        // Runs after the provinces have changed hands, so both countries' war status takes the
        // occupation into account.
        for (const CCountryTag& tag : {m_Attacker, m_Defender})
            tag.GetCountry()->UpdateWarStatus(false, false);
        State().SetSpeed(CGameState::FASTEST_SPEED);
    }
    void EndWar(EWarEnd end)
    {
        if (end == EWarEnd::SURRENDER)
        {
            m_Defender.GetCountry()->HandleSurrender();
            return;
        }
        CPeaceAction offer(m_Attacker, m_Defender);
        ASSERT_TRUE(offer.IsValid());
        // The diplomats of the new game's first days have arrived.
        COrvDate later = State().GetDate();
        later.AddHours(CDiplomaticAction::DIPLOMAT_HOURS + 1);
        // The date is moved directly instead of playing the hours, so the war cannot develop
        // further before the offer is made.
        State().SetDate(later);
        ASSERT_FALSE(m_Attacker.GetCountry()->HasDiplomatEnroute(m_Defender));
        ASSERT_TRUE(offer.MakeCommand()->ExecuteAtOnce());
        std::unique_ptr<CDiplomaticAction> accept;
        for (const auto& pending : m_Defender.GetCountry()->GetIncomingProposals())
            if (pending->IsOpenOffer())
                accept = pending->Clone();
        // The loop keeps a copy of the last open offer, so the answer is set on an object of its
        // own and not on the entry in the defender's list.
        ASSERT_NE(accept, nullptr);
        accept->SetAnswer(CDiplomaticAction::ACCEPT);
        ASSERT_TRUE(accept->MakeCommand()->ExecuteAtOnce());
    }
    void Run(int days, std::vector<std::uint64_t>& hashes)
    {
        // Counts on from what the vector already holds, one hash for an hour: three days add 72.
        const std::size_t wanted = hashes.size() + static_cast<std::size_t>(days) * 24;
        while (hashes.size() < wanted)
        {
            const std::int32_t before = State().GetDate().GetHours();
            State().AdvanceClock(0.016f);
            m_Session->Update();
            // A step of 0.016 seconds often ends within the same hour, and then nothing is
            // recorded. The loop ends when enough hours have passed, so the clock must be running;
            // Load sets the speed for that.
            if (State().GetDate().GetHours() != before)
                hashes.push_back(State().GetStateHash());
        }
    }
    bool Load(const std::string& bytes, const char* name)
    {
        m_Session->Update();
        std::string error;
        const bool loaded =
            State().LoadSavedGameBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), name, error);
        EXPECT_TRUE(loaded) << error;
        // Set after the load, so that it applies to the state just read.
        State().SetSpeed(CGameState::FASTEST_SPEED);
        return loaded;
    }
    static std::string Save()
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
        return std::string(bytes.begin(), bytes.end());
    }

    void ExpectTheSameGameAfterTheEnd(EWarEnd end)
    {
        StartWar();
        if (HasFatalFailure())
            return;
        EndWar(end);
        if (HasFatalFailure())
            return;
        const std::string ended = Save();
        ASSERT_TRUE(Load(ended, "ended"));
        EXPECT_EQ(Save(), ended) << "the save reads back as written";
        // The reference is taken after a load, so the two runs below are compared with a state
        // that came about in the same way.
        const std::uint64_t loadedHash = State().GetStateHash();

        std::vector<std::uint64_t> hashes[2];
        std::string saves[2];
        const int settings[2] = {1, 4};
        for (int run = 0; run < 2; ++run)
        {
            // The thread setting changes before the load, so the reading of the save is covered by
            // the comparison as well as the three days of play.
            CGameState::SetThreadSetting(settings[run]);
            ASSERT_TRUE(Load(ended, "ended"));
            EXPECT_EQ(State().GetStateHash(), loadedHash);
            Run(3, hashes[run]);
            saves[run] = Save();
        }
        // The loop below indexes both vectors by the first one's size, so the sizes must agree. It
        // stops at the first hour that differs, counted from 0, which shows where the runs part.
        ASSERT_EQ(hashes[0].size(), hashes[1].size());
        for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
            ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
        EXPECT_EQ(saves[0], saves[1]);
    }

    // Tags and not pointers, because the state is loaded several times and the country is looked
    // up again after that.
    CCountryTag m_Attacker;
    CCountryTag m_Defender;
};
} // namespace

TEST_P(PeaceWorldTest, ASurrenderThatAnnexesGivesTheSameGameAfterAReload)
{
    ExpectTheSameGameAfterTheEnd(EWarEnd::SURRENDER);
    const CCountry* defender = m_Defender.GetCountry();
    ASSERT_NE(defender, nullptr);
    // By now three days have been played after the last load, so the defender may be gone or live
    // on as a government in exile; both count as annexed.
    EXPECT_TRUE(!defender->Exists() || defender->IsGovernmentInExile()) << "the conquest was carried out";
}

TEST_P(PeaceWorldTest, APeaceGivesTheSameGameAfterAReload)
{
    ExpectTheSameGameAfterTheEnd(EWarEnd::PEACE);
    // Checked on the state after the last run, so it also shows that peace survived the reload and
    // three days of play.
    EXPECT_FALSE(m_Attacker.GetCountry()->GetRelation(m_Defender.GetIndex())->HasWar());
}

INSTANTIATE_TEST_SUITE_P(Worlds, PeaceWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
