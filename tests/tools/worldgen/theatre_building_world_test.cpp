// Theatres built on a generated world as play starts: every province of a
// country's areas in exactly one theatre that marks it, shares that sum to
// the whole, a second build that changes nothing, provinces that change
// hands moving between theatres, a landless country without theatres,
// headquarters made alike on two game states, the rebuild mark saved, and a
// game saved while a rebuild is due going on as the running game.

#include "area_world_fixture.h"

#include "ai/ai_strategy.h"
#include "gamestate/new_game.h"
#include "gamestate/simulation_steps.h"
#include "map/adjacency.h"
#include "map/area_border.h"
#include "maths/mersenne_twister.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Starts a new game for each test, then compares the theatres each country's AI strategy holds
// with the provinces they should cover. Describe turns all theatres and province marks into one
// text, so a before and after can be compared even when the objects were replaced. FindBorder
// picks two neighbouring countries for the tests that need a change of hands or a war, and
// RunHourlyTheatreSteps carries out the rebuilds such a change leaves pending. LoadFresh replaces
// the whole game state, so pointers taken before it must be fetched again.
class TheatreBuildingWorldTest : public OwnerAreaWorldTest
{
protected:
    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        // A fatal failure in the base SetUp does not stop this function by itself; a new game must
        // not be started on a world that failed to load.
        if (HasFatalFailure())
            return;
        NewGameWithStartingForces();
    }

    // Sorting makes the result independent of the order in which a theatre stores its provinces,
    // so a rebuild that only reorders them still compares equal.
    static std::vector<int> SortedIds(const std::vector<CProvince*>& provinces)
    {
        std::vector<int> ids;
        for (const CProvince* province : provinces)
            ids.push_back(province->GetProvinceID());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Every country's theatres: identity, headquarters, provinces, and with
    // the details the share and fronts; and the provinces' marks.
    static std::string Describe(bool details = true)
    {
        // A theatre's line looks like "TAG 7 hq 9: 3 4 share 1000 hot |ENE2": theatre 7 with
        // headquarters 9 holds provinces 3 and 4, and its front against ENE has two provinces.
        // Countries, theatres and fronts are written in their stored order, so a change in that
        // order counts as a difference.
        std::string text;
        for (const CCountry* country : Countries())
            for (const auto& theatre : country->GetAIStrategy().GetTheatres())
            {
                text += country->GetTag().ToString() + " " + std::to_string(theatre->GetId().GetId()) + " hq " +
                        std::to_string(theatre->GetUnitId().GetId()) + ":";
                for (int id : SortedIds(theatre->GetAllProvinces()))
                    text += " " + std::to_string(id);
                if (details)
                {
                    text += " share " + std::to_string(theatre->GetImportance()) + (theatre->IsHot() ? " hot" : "");
                    for (const auto& front : theatre->GetFronts())
                        text += " |" + front->GetLocalEnemy().ToString() + std::to_string(front->GetProvinces().size());
                }
                text += "\n";
            }
        // The marks are written from the province's side, as "3>7 ". A province listed by one
        // theatre but marked with another thus shows up even when the theatre lines agree.
        for (const CProvince* province : LandInPlay())
            if (!province->GetTheatre().IsNull())
                text += std::to_string(province->GetProvinceID()) + ">" +
                        std::to_string(province->GetTheatre().GetId()) + " ";
        return text;
    }

    // A land province of the first country beside one of the second's.
    static bool FindBorder(CCountry*& holder, CCountry*& taker, CProvince*& province)
    {
        // Takes the first match in the order of LandInPlay. The three results are set together and
        // only on success, so callers must assert the return value before using them.
        for (CProvince* candidate : LandInPlay())
        {
            CCountry* controller = candidate->GetController().GetCountry();
            // An area of three provinces or more keeps at least two after losing one, so the
            // holder's theatre still has land to stand on when the province changes hands.
            if (controller == nullptr || controller->GetAIStrategy().GetTheatres().empty() ||
                !candidate->GetOwnerArea().IsValid() || candidate->GetOwnerArea().GetProvinceCount() < 3)
                continue;
            for (const SAdjacency& record : candidate->GetTemplate()->GetAdjacencies())
            {
                const CProvince* neighbour = State().GetProvince(record.m_Neighbour);
                CCountry* other = neighbour != nullptr ? neighbour->GetController().GetCountry() : nullptr;
                // The test for other comes first because it also proves that neighbour is not
                // null: other is null whenever the neighbour was not found. Only then may the
                // neighbour be dereferenced.
                if (other != nullptr && other != controller && IsLandInPlay(*neighbour) &&
                    !other->GetTag().IsRebel() && !other->GetAIStrategy().GetTheatres().empty())
                {
                    holder = controller;
                    taker = other;
                    province = candidate;
                    return true;
                }
            }
        }
        return false;
    }

    // Returns the first theatre that contains the province, or null. It cannot tell whether a
    // second one holds it too, which is why the test of the whole world counts the holders itself.
    // The strategy owns the theatre, so the pointer lasts only as long as that theatre.
    static const CTheatre* TheatreHolding(const CCountry& country, const CProvince& province)
    {
        for (const auto& theatre : country.GetAIStrategy().GetTheatres())
            if (theatre->Contains(province))
                return theatre.get();
        return nullptr;
    }

    // Runs the strategy step of every country by itself, without a full hourly tick, so that what
    // changes in the theatres comes from this step alone.
    static void RunHourlyTheatreSteps()
    {
        for (CCountry* country : Countries())
            GetSimulationSteps().UpdateStrategyHourly(*country, false);
    }

    // The save taken up in a game state of its own.
    static void LoadFresh(const std::vector<std::uint8_t>& bytes)
    {
        // The old state is dropped before loading, so nothing of the running game can stand in for
        // something the save lacks.
        State().Reset();
        StartGameState();
        std::string error;
        // On failure this leaves only LoadFresh, before EnterGame. Callers therefore check
        // HasFatalFailure before they go on with the loaded game.
        ASSERT_TRUE(State().LoadSavedGameBytes(bytes, "theatres", error)) << error;
        State().EnterGame();
    }
};
} // namespace

TEST_P(TheatreBuildingWorldTest, EveryAreaProvinceLiesInOneMarkingTheatreAndASecondBuildKeepsThem)
{
    int built = 0;
    for (const CCountry* country : Countries())
    {
        const auto& theatres = country->GetAIStrategy().GetTheatres();
        // A country without provinces has no share to divide, so it is checked for having no
        // theatres and then skipped.
        if (country->GetNumberOfControlledProvinces() == 0)
        {
            EXPECT_TRUE(theatres.empty()) << country->GetTag().ToString();
            continue;
        }
        EXPECT_FALSE(country->GetAIStrategy().IsTheatreRefreshPending()) << country->GetTag().ToString();
        std::int64_t shares = 0;
        for (const auto& theatre : theatres)
        {
            EXPECT_EQ(theatre->GetId().GetType(), CTheatre::ID_TYPE);
            shares += theatre->GetImportance();
            ++built;
        }
        if (!theatres.empty())
        {
            // The bounds allow each theatre to lose less than one to rounding. Three equal shares
            // of 333 sum to 999, which lies above 1000 - 3 = 997 and passes; a sum of 997 would
            // fail, and so would 1001. A country without theatres is left out because its sum is
            // 0.
            EXPECT_LE(shares, 1000) << country->GetTag().ToString();
            EXPECT_GT(shares, 1000 - static_cast<std::int64_t>(theatres.size())) << country->GetTag().ToString();
        }
        for (const COwnerArea* area : country->GetOwnerAreas())
            for (const CProvince* province : area->GetProvinces())
            {
                // All theatres are counted instead of stopping at the first, so a province in two
                // theatres fails just as one in none does.
                int holders = 0;
                for (const auto& theatre : theatres)
                    holders += theatre->Contains(*province) ? 1 : 0;
                EXPECT_EQ(holders, 1) << province->GetProvinceID();
                const CTheatre* holder = TheatreHolding(*country, *province);
                // The count above is not fatal, so a province without a holder still gets here and
                // must not be dereferenced.
                if (holder != nullptr)
                    EXPECT_EQ(province->GetTheatre(), holder->GetId()) << province->GetProvinceID();
            }
    }
    // Without this a world in which no country built a theatre would pass, as every loop over
    // theatres would be empty.
    ASSERT_GT(built, 0);

    // Nothing changed: a forced rebuild and a refresh keep every identity,
    // headquarters and province.
    const std::string before = Describe();
    // Compared again after the forced build and both refreshes, so that units made along the way
    // are noticed even if the descriptions agree.
    const std::int32_t units = CUnit::GetCounter();
    for (CCountry* country : Countries())
        country->GetAIStrategy().UpdateTheatres(true);
    EXPECT_EQ(Describe(), before);
    // A refresh computes the fronts afresh from the areas; the theatres stay,
    // and a second refresh changes nothing.
    const std::string plain = Describe(false);
    for (CCountry* country : Countries())
        country->GetAIStrategy().RefreshTheatres(true);
    EXPECT_EQ(Describe(false), plain);
    // The detailed text is taken after the first refresh, not before it, because shares and fronts
    // may change in that one; only from here on must they stay the same.
    const std::string refreshed = Describe();
    for (CCountry* country : Countries())
        country->GetAIStrategy().RefreshTheatres(true);
    EXPECT_EQ(Describe(), refreshed);
    EXPECT_EQ(CUnit::GetCounter(), units);
    EXPECT_EQ(Errors(), "");
}

TEST_P(TheatreBuildingWorldTest, HeadquartersStandInTheirTheatresAndAreMadeAlikeOnTwoGameStates)
{
    const std::string first = Describe();
    int headquarters = 0;
    for (const CCountry* country : Countries())
        for (const auto& theatre : country->GetAIStrategy().GetTheatres())
        {
            const CUnit* unit = theatre->GetUnit();
            // A theatre may lack a headquarters unit, so it is skipped here; the count after the
            // loop makes sure that not all of them do.
            if (unit == nullptr)
                continue;
            ++headquarters;
            EXPECT_EQ(unit->GetLevel(), LEVEL_THEATRE);
            EXPECT_EQ(unit->GetOwner(), country->GetTag());
            // Follows the link the other way: starting from the unit, the search has to end at the
            // very theatre that names it, compared by address.
            EXPECT_EQ(CUnit::FindTheatre(*unit, country->GetAIStrategy()), theatre.get());
        }
    EXPECT_GT(headquarters, 0);
    // The generated corps stand under armies under a headquarters: command
    // trees four levels deep.
    int corps = 0;
    for (const CCountry* country : Countries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            // Corps without subordinates are passed over, so the rule about the chain above
            // applies only to corps that command something.
            if (unit->GetLevel() != LEVEL_CORPS || unit->GetChildren().empty())
                continue;
            ++corps;
            const CUnit* army = unit->GetParent();
            ASSERT_NE(army, nullptr) << country->GetTag().ToString();
            EXPECT_EQ(army->GetLevel(), LEVEL_ARMY) << country->GetTag().ToString();
            EXPECT_NE(army->GetParent(), nullptr) << country->GetTag().ToString();
        }
    EXPECT_GT(corps, 0);

    // The first game's objects are gone after this, which is why it was kept as text. The text
    // holds the ids of theatres and headquarters, so the second game must hand out the same
    // numbers as well as the same provinces.
    NewGameWithStartingForces();
    EXPECT_EQ(Describe(), first);
}

TEST_P(TheatreBuildingWorldTest, AProvinceThatChangesHandsMovesToTheCaptorsTheatre)
{
    CCountry* holder = nullptr;
    CCountry* taker = nullptr;
    CProvince* province = nullptr;
    ASSERT_TRUE(FindBorder(holder, taker, province));
    const CTheatre* old = TheatreHolding(*holder, *province);
    ASSERT_NE(old, nullptr);
    // Both ids are copied, so the theatre can be found again after a rebuild without relying on
    // the old pointer.
    const CID oldId = old->GetId();
    const CID oldHeadquarters = old->GetUnitId();

    // The change of controller only marks both countries. The province moves between theatres in
    // the hourly step below, so the checks on its new theatre have to come after that.
    province->ChangeController(taker->GetTag());
    EXPECT_TRUE(holder->GetAIStrategy().IsTheatreRefreshPending());
    EXPECT_TRUE(taker->GetAIStrategy().IsTheatreRefreshPending());
    RunHourlyTheatreSteps();
    EXPECT_FALSE(holder->GetAIStrategy().IsTheatreRefreshPending());
    EXPECT_EQ(TheatreHolding(*holder, *province), nullptr);
    const CTheatre* taken = TheatreHolding(*taker, *province);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(province->GetTheatre(), taken->GetId());
    // The holder's theatre lost one province and is still the same.
    EXPECT_EQ(holder->GetAIStrategy().FindTheatre(oldId), old);
    EXPECT_EQ(old->GetUnitId(), oldHeadquarters);

    // Built from scratch with the province gone, the theatre that held it
    // keeps its identity and headquarters.
    holder->GetAIStrategy().UpdateTheatres(true);
    // Looked up by id and not through old, since a forced build may replace the theatre objects;
    // what must survive is the identity, not the address.
    const CTheatre* rebuilt = holder->GetAIStrategy().FindTheatre(oldId);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetUnitId(), oldHeadquarters);
    EXPECT_EQ(Errors(), "");
}

TEST_P(TheatreBuildingWorldTest, ACountryThatControlsNothingDropsItsTheatres)
{
    CCountry* holder = nullptr;
    CCountry* taker = nullptr;
    CProvince* province = nullptr;
    ASSERT_TRUE(FindBorder(holder, taker, province));
    // The provinces are copied first because each change of controller alters the holder's own
    // list, which must not happen while it is being walked. The copy also serves the check at the
    // end.
    std::vector<CProvince*> held;
    for (CProvince* controlled : holder->GetControlledProvinces())
        held.push_back(controlled);
    for (CProvince* controlled : held)
        controlled->ChangeController(taker->GetTag());
    ASSERT_EQ(holder->GetNumberOfControlledProvinces(), 0);
    // One round is enough for both sides: the loser drops its theatres and its mark, and the
    // captor takes in every province it gained.
    RunHourlyTheatreSteps();
    EXPECT_TRUE(holder->GetAIStrategy().GetTheatres().empty());
    EXPECT_FALSE(holder->GetAIStrategy().IsTheatreRefreshPending());
    for (const CProvince* controlled : held)
    {
        const CTheatre* theatre = TheatreHolding(*taker, *controlled);
        ASSERT_NE(theatre, nullptr) << controlled->GetProvinceID();
        EXPECT_EQ(controlled->GetTheatre(), theatre->GetId());
    }
}

TEST_P(TheatreBuildingWorldTest, AHumanAtWarKeepsHisTheatreCount)
{
    CCountry* holder = nullptr;
    CCountry* taker = nullptr;
    CProvince* province = nullptr;
    ASSERT_TRUE(FindBorder(holder, taker, province));
    MakeWar(*holder, *taker);
    // Puts the country under a human so that the update follows the rules for human players; the
    // end of the test sets it back to the AI.
    State().SetController(holder->GetTag().GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    const std::size_t count = holder->GetAIStrategy().GetTheatres().size();
    // In play a human's theatres are only refreshed; before it, rebuilt with
    // no more theatres than he had.
    for (const bool running : {true, false})
    {
        State().SetGameRunning(running);
        holder->GetAIStrategy().UpdateTheatres(true);
        // The count is an upper limit, so fewer theatres are accepted, but the next line rules out
        // none at all.
        EXPECT_LE(holder->GetAIStrategy().GetTheatres().size(), count) << running;
        EXPECT_FALSE(holder->GetAIStrategy().GetTheatres().empty()) << running;
    }
    // The state outlives this function, so both settings are put back. There is no fatal assertion
    // after they are changed, so a failed expectation does not skip these lines.
    State().SetGameRunning(true);
    State().SetController(holder->GetTag().GetIndex(), CGameState::CONTROLLER_AI);
}

TEST_P(TheatreBuildingWorldTest, TheRebuildMarkIsSavedAndHashed)
{
    CCountry* holder = nullptr;
    CCountry* taker = nullptr;
    CProvince* province = nullptr;
    ASSERT_TRUE(FindBorder(holder, taker, province));
    // Loading replaces the country objects; the index is what finds the same country again
    // afterwards.
    const int index = holder->GetTag().GetIndex();
    const std::uint64_t clear = State().GetStateHash();
    holder->GetAIStrategy().SetTheatreRefreshPending(true);
    EXPECT_NE(State().GetStateHash(), clear);
    // Counted over the whole save: the rebels never build theatres, so their
    // mark stays.
    const auto marks = [](const std::vector<std::uint8_t>& bytes) {
        const std::string text(bytes.begin(), bytes.end());
        int count = 0;
        // Searching on from at + 1 finds every later occurrence, and npos ends the loop, so a save
        // without the word gives 0.
        for (std::size_t at = text.find("theatre_refresh"); at != std::string::npos;
             at = text.find("theatre_refresh", at + 1))
            ++count;
        return count;
    };
    holder->GetAIStrategy().SetTheatreRefreshPending(false);
    // The baseline is taken with the holder's mark cleared. If two other countries carry one, the
    // save must hold three with the mark set and two without, which also shows that a cleared mark
    // is not written.
    const int others = marks(State().WriteSavedGame(false));
    // The second round works on the game loaded in the first and still expects the same baseline,
    // so the other countries' marks have to survive a load too.
    for (const bool pending : {true, false})
    {
        holder->GetAIStrategy().SetTheatreRefreshPending(pending);
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
        EXPECT_EQ(marks(bytes), others + (pending ? 1 : 0));
        LoadFresh(bytes);
        ASSERT_FALSE(HasFatalFailure());
        holder = State().GetCountry(index);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->GetAIStrategy().IsTheatreRefreshPending(), pending);
    }
    EXPECT_EQ(Errors(), "");
}

TEST_P(TheatreBuildingWorldTest, AGameSavedWhileARebuildIsDueGoesOnAsTheRunningGame)
{
    // Every country's theatres wait for the next hour, as after a war began.
    for (CCountry* country : Countries())
        country->GetAIStrategy().SetTheatreRefreshPending(true);
    // The save and the hash are taken with no tick between them, so both describe the same moment,
    // with every rebuild still due.
    const std::vector<std::uint8_t> saved = State().WriteSavedGame(false);
    const std::uint64_t savedHash = State().GetStateHash();
    // Thirty hourly ticks cover more than a day, so a change of day falls within them whatever
    // hour play starts at.
    constexpr int HOURS = 30;
    std::vector<std::uint64_t> hashes;
    for (int hour = 0; hour < HOURS; ++hour)
    {
        State().HourlyTick(State().GetChecksums());
        // One hash is kept for each tick, so that a difference can be tied to the hour in which it
        // first appears.
        hashes.push_back(State().GetStateHash());
    }
    const std::vector<std::uint8_t> full = State().WriteSavedGame(false);

    LoadFresh(saved);
    ASSERT_FALSE(HasFatalFailure());
    // Checked before any tick, so something lost in saving or loading is told apart from a game
    // that only drifts away later.
    EXPECT_EQ(State().GetStateHash(), savedHash);
    for (int hour = 0; hour < HOURS; ++hour)
    {
        State().HourlyTick(State().GetChecksums());
        // Stops at the first difference, since every later hour would most likely differ as well.
        // The hour printed counts from 0, so 4 means the fifth tick.
        ASSERT_EQ(State().GetStateHash(), hashes[static_cast<std::size_t>(hour)]) << hour;
    }
    // Written as a plain truth check so that a failure does not print the bytes of two saves. It
    // covers saved content that the state hash might leave out.
    EXPECT_TRUE(State().WriteSavedGame(false) == full);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Tiny, TheatreBuildingWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Default, TheatreBuildingWorldTest, ::testing::Values(EWorldSize::DEFAULT),
                         WorldSizeTestName);
