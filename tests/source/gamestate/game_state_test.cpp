// The game state root: its per-country tables, reset, province queue,
// convoy identities, the control of countries and the AI random streams,
// which making a loaded game's computer players does not move.

#include "gamestate/current_game_state.h"

#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "country/country_game_state.h"
#include "gamestate/live_services.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "net/session.h"
#include "rules/scenario.h"
#include "script/scope_world.h"
#include "source/institutions/institutions_fixture.h"
#include "support/test_screen.h"
#include "units/unit_services.h"

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Twenty-six by twenty-six three-letter tags, "XAA" on.
std::string CountryList(int count)
{
    std::string text;
    for (int n = 0; n < count; ++n)
    {
        text += 'X';
        text += static_cast<char>('A' + n / 26);
        text += static_cast<char>('A' + n % 26);
        text += " = { color = { 1 1 1 } }\n";
    }
    return text;
}

class GameStateTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CCurrentGameState::SetInstance(nullptr);
    }
    void TearDown() override
    {
        CTestScreen::SetCurrent(nullptr);
        m_Session.reset();
        CCurrentGameState::SetInstance(nullptr);
        CInstitutionsTest::TearDown();
    }

    CCurrentGameState& State() { return CCurrentGameState::Get(); }
    // The countries of the list in the database and the game state.
    void SetCountries(int count)
    {
        CCountryDataBase::GetInstance().Load(Reader(CountryList(count)));
        State().SetCountries(CCountryDataBase::GetInstance().GetCountries());
    }
    // A session of this machine (id 1); a client does not keep time.
    void StartSession(int mode)
    {
        m_Session = std::make_unique<CSession>(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT, mode,
                                               CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
        m_Session->SetMachineId(1);
        m_View.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_View);
    }

    CTestScreen m_View;
    std::unique_ptr<CSession> m_Session;
};

std::vector<std::int32_t> Draws(CMersenneTwister& generator, int count)
{
    std::vector<std::int32_t> draws;
    for (int n = 0; n < count; ++n)
        draws.push_back(generator.Next());
    return draws;
}
} // namespace

TEST_F(GameStateTest, FreshStateAndAccessor)
{
    EXPECT_EQ(CCurrentGameState::Peek(), nullptr);
    CCurrentGameState& state = State();
    EXPECT_EQ(CCurrentGameState::Peek(), &state);
    EXPECT_EQ(&CCurrentGameState::Get(), &state);
    EXPECT_EQ(state.GetChecksums(), (std::vector<int>{0, 0}));
    EXPECT_EQ(state.GetNullPlayer().GetId(), -1);
    EXPECT_EQ(state.GetNullPlayer().GetCountry().ToString(), "---");
    EXPECT_FALSE(state.IsLoading());
    EXPECT_FALSE(state.IsGameRunning());
    EXPECT_EQ(state.GetTutorialNumber(), 0);
    EXPECT_EQ(state.GetAISeed(), 0);
}

TEST_F(GameStateTest, PerCountryTablesFollowTheCountries)
{
    SetCountries(200);
    CCurrentGameState& state = State();
    EXPECT_EQ(state.GetCountryCount(), 201);
    state.SetSpeed(3);
    state.SetClockAccumulator(1.5f);
    state.SetLoading(true);
    state.SetController(7, CGameState::CONTROLLER_LOCAL_HUMAN);
    state.AddAlliedObjective(4, 2, 3);
    state.QueueProvinceUpdate(5);
    state.GetGlobalFlags().SetFlag("war");

    state.Reset();
    EXPECT_EQ(state.GetSpeed(), 0);
    EXPECT_EQ(state.GetClockAccumulator(), 0.0f);
    EXPECT_FALSE(state.IsLoading());
    EXPECT_EQ(state.GetControllerCount(), 201);
    EXPECT_EQ(state.GetSelectionGroups().GetCountryCount(), 201);
    EXPECT_EQ(state.GetAlliedObjectives().GetCountryCount(), 201);
    EXPECT_TRUE(state.GetAlliedObjectives().IsEmpty());
    EXPECT_TRUE(state.GetProvinceUpdates().empty());
    EXPECT_FALSE(state.GetGlobalFlags().IsFlagSet("war"));
    // Who plays which country outlives the reset.
    EXPECT_EQ(state.GetController(7), CGameState::CONTROLLER_LOCAL_HUMAN);
    state.ResetPlayers();
    EXPECT_EQ(state.GetController(7), CGameState::CONTROLLER_AI);
}

TEST_F(GameStateTest, ProvinceQueueConvoyIdsAndLedger)
{
    CCurrentGameState& state = State();
    for (const int id : {0, -2, -1, 12, 12})
        state.QueueProvinceUpdate(id);
    EXPECT_EQ(state.GetProvinceUpdates(), (std::vector<int>{-1, 12, 12}));

    const CID first = state.MakeConvoyId();
    const CID second = state.MakeConvoyId();
    EXPECT_EQ(first, CID(42, 1));
    EXPECT_EQ(second, CID(42, 2));
    state.SetConvoyCounter(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(state.MakeConvoyId().GetId(), static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()));
    EXPECT_EQ(state.GetConvoyCounter(), std::numeric_limits<std::int32_t>::max());

    state.SetLedgerSlot(25, "name", true);
    state.SetLedgerSlot(26, "beyond", true);
    EXPECT_EQ(state.GetLedgerSlotName(25), "name");
    EXPECT_TRUE(state.GetLedgerSlotFlag(25));
    EXPECT_EQ(state.GetLedgerSlotName(26), "");
    EXPECT_EQ(&state.FindFactionByName("nobody"), &CNullFaction::GetInstance());
}

namespace
{
// The allied-objective markers the game state asks of the in-game view.
class CMarkerScreen : public CTestScreen
{
public:
    void ShowAlliedObjectiveMarker(CProvince& province, int flagCountry, int mode) override
    {
        m_Calls.push_back(std::to_string(province.GetProvinceID()) + " flag " + std::to_string(flagCountry) +
                          " mode " + std::to_string(mode));
    }
    void HideAlliedObjectiveMarker(CProvince& province) override
    {
        m_Calls.push_back(std::to_string(province.GetProvinceID()) + " hidden");
    }
    std::vector<std::string> m_Calls;
};
} // namespace

// The local player's own mark shows its flag, alone (2) or asked for too (3);
// marks of allies alone show the lowest setter's flag, one (0) or several
// (1); without an in-game view nothing is asked.
TEST_F(GameStateTest, AlliedObjectiveMarkersFollowTheLocalPlayersMarks)
{
    SetCountries(6);
    CCurrentGameState& state = State();
    state.GetAlliedObjectives().Reset(7);
    std::vector<std::unique_ptr<CProvince>> owned;
    std::vector<CProvince*> byId(1, nullptr);
    for (int id = 1; id <= 4; ++id)
    {
        owned.push_back(std::make_unique<CProvince>(id));
        byId.push_back(owned.back().get());
    }
    state.SetProvinces(byId);
    state.SetLocalTag(CCountryDataBase::GetInstance().GetCountries()[2]->GetTag());
    const int local = state.GetLocalTag().GetIndex();
    ASSERT_GT(local, 0);
    const int ally = local == 1 ? 3 : 1;
    const int other = local + 2;

    state.AddAlliedObjective(1, ally, local);
    CMarkerScreen screen;
    state.SetInGameIdler(&screen);
    state.AddAlliedObjective(1, other, local);
    state.AddAlliedObjective(2, ally, local);
    state.AddAlliedObjective(3, local, ally);
    state.AddAlliedObjective(4, local, ally);
    state.AddAlliedObjective(4, ally, local);
    state.RemoveAlliedObjective(2, ally, local);
    const int lowest = std::min(ally, other);
    EXPECT_EQ(screen.m_Calls, (std::vector<std::string>{
                                  "1 flag " + std::to_string(lowest) + " mode 1",
                                  "2 flag " + std::to_string(ally) + " mode 0",
                                  "3 flag " + std::to_string(local) + " mode 2",
                                  "4 flag " + std::to_string(local) + " mode 2",
                                  "4 flag " + std::to_string(local) + " mode 3",
                                  "2 hidden",
                              }));
    state.SetInGameIdler(nullptr);
    state.SetProvinces({});
}

TEST_F(GameStateTest, ForwardsToTheRecords)
{
    SetCountries(5);
    CCurrentGameState& state = State();
    state.AddAlliedObjective(9, 1, 2);
    state.AddAlliedObjective(9, 1, 2);
    ASSERT_EQ(state.GetAlliedObjectives().GetAlliedObjectivesSet(1).size(), 1u);
    state.ClearAlliedObjectivesOf(2);
    EXPECT_TRUE(state.GetAlliedObjectives().IsEmpty());

    SSelectionGroupBlock groups;
    groups.m_Groups[2].push_back(CID(41, 7));
    groups.m_Groups[5].push_back(CID(41, 7));
    const CCountryTag tag = CCountryDataBase::GetInstance().GetTag("XAC");
    EXPECT_TRUE(state.SetSelectionGroups(groups, tag.GetIndex()));
    EXPECT_EQ(state.FindSelectionGroup(CID(41, 7), tag), 2);
    EXPECT_FALSE(state.SetSelectionGroups(groups, 12));
}

TEST_F(GameStateTest, ATimeKeeperRunsTheComputersCountries)
{
    SetCountries(4);
    StartSession(CSessionConfiguration::MODE_LOCAL);
    CCurrentGameState& state = State();
    const CCountryTag local = CCountryDataBase::GetInstance().GetTag("XAB");
    state.SetLocalTag(local);
    state.SetController(local.GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    state.StartAI();
    // One per country but the null one; the player's own only serves.
    ASSERT_EQ(state.GetAIs().size(), 4u);
    for (const COrvAI* ai : state.GetAIs())
    {
        EXPECT_NE(ai->GetIndex(), 0);
        EXPECT_EQ(ai->IsInControl(), ai->GetIndex() != local.GetIndex()) << ai->GetIndex();
        EXPECT_EQ(ai->GetCountry(), CCountryDataBase::GetInstance().GetCountryByIndex(ai->GetIndex()));
    }

    // Handing a country to a human deletes its AI (the sanitiser sees a leak);
    // the computer taking it back makes one, and only one.
    const CCountryTag other = CCountryDataBase::GetInstance().GetTag("XAC");
    state.TurnOffAI(false, other, other.GetIndex());
    EXPECT_EQ(state.GetController(other.GetIndex()), CGameState::CONTROLLER_REMOTE_HUMAN);
    EXPECT_EQ(state.FindAI(other.GetIndex()), nullptr);
    EXPECT_EQ(state.GetAIs().size(), 3u);
    state.AITakeOver(other, other.GetIndex());
    state.AITakeOver(other, other.GetIndex());
    EXPECT_EQ(state.GetAIs().size(), 4u);
    EXPECT_TRUE(state.FindAI(other.GetIndex())->IsInControl());

    state.Reset();
    EXPECT_TRUE(state.GetAIs().empty());
}

TEST_F(GameStateTest, AClientOnlyServesItsOwnPlayer)
{
    SetCountries(4);
    StartSession(CSessionConfiguration::MODE_CLIENT);
    CCurrentGameState& state = State();
    const CCountryTag local = CCountryDataBase::GetInstance().GetTag("XAD");
    state.SetLocalTag(local);
    state.SetController(local.GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    state.StartAI();
    ASSERT_EQ(state.GetAIs().size(), 1u);
    EXPECT_EQ(state.GetAIs().front()->GetIndex(), local.GetIndex());
    EXPECT_FALSE(state.GetAIs().front()->IsInControl());

    // A client records the controller but keeps no AI of its own for it.
    state.AITakeOver(local, local.GetIndex());
    EXPECT_EQ(state.GetAIs().size(), 1u);
}

TEST_F(GameStateTest, AScenarioWithoutCountriesGetsNoAI)
{
    SetCountries(4);
    StartSession(CSessionConfiguration::MODE_LOCAL);
    CScenario scenario("empty");
    State().SetScenario(&scenario);
    State().StartAI();
    EXPECT_TRUE(State().GetAIs().empty());
    State().SetScenario(nullptr);
}

TEST_F(GameStateTest, HumanControllersWithoutTheirHumanGoBack)
{
    SetCountries(3);
    StartSession(CSessionConfiguration::MODE_LOCAL);
    CCurrentGameState& state = State();
    CHumanPlayer player("Anna", 1, false);
    player.SetCountry(CCountryDataBase::GetInstance().GetTag("XAA"));
    state.AddHumanPlayer(player);
    state.SetController(0, CGameState::CONTROLLER_REMOTE_HUMAN);
    state.SetController(1, CGameState::CONTROLLER_LOCAL_HUMAN);
    state.SetController(2, CGameState::CONTROLLER_REMOTE_HUMAN);
    state.ValidateHumanControllers();
    EXPECT_EQ(state.GetController(0), CGameState::CONTROLLER_REMOTE_HUMAN);
    EXPECT_EQ(state.GetController(1), CGameState::CONTROLLER_LOCAL_HUMAN);
    EXPECT_EQ(state.GetController(2), CGameState::CONTROLLER_AI);
    EXPECT_EQ(state.GetLocalHumanPlayer().GetName(), "Anna");
    m_Session->SetMachineId(5);
    EXPECT_EQ(state.GetLocalHumanPlayer().GetId(), -1);
}

TEST_F(GameStateTest, AIStreamsDependOnNeitherOrderNorThread)
{
    SetCountries(6);
    CCurrentGameState& state = State();
    state.SetAISeed(1234);
    state.SetDate(COrvDate("1936.1.1.0"));

    // Countries 1 to 5 drawn in index order on this thread ...
    std::vector<std::vector<std::int32_t>> forward;
    for (int index = 1; index <= 5; ++index)
        forward.push_back(Draws(state.GetAIRandom(index, CGameState::AI_SITE_PASS), 10));
    // ... then afresh, in reverse order, each country on a thread of its own.
    state.Reset();
    EXPECT_EQ(state.GetAISeed(), 0) << "a game's seed does not outlive the reset";
    state.SetAISeed(1234);
    std::vector<std::future<std::vector<std::int32_t>>> threads;
    for (int index = 5; index >= 1; --index)
        threads.push_back(std::async(std::launch::async, [&state, index] {
            return Draws(state.GetAIRandom(index, CGameState::AI_SITE_PASS), 10);
        }));
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(threads[static_cast<std::size_t>(n)].get(), forward[static_cast<std::size_t>(4 - n)]) << n;

    // Countries, sites and hours differ; a stream goes on within its hour.
    EXPECT_NE(forward[0], forward[1]);
    state.Reset();
    state.SetAISeed(1234);
    EXPECT_NE(Draws(state.GetAIRandom(1, CGameState::AI_SITE_TRADE), 10), forward[0]);
    EXPECT_EQ(Draws(state.GetAIRandom(1, CGameState::AI_SITE_PASS), 10), forward[0]);
    EXPECT_NE(Draws(state.GetAIRandom(1, CGameState::AI_SITE_PASS), 10), forward[0]);
    state.SetDate(COrvDate("1936.1.1.1"));
    EXPECT_NE(Draws(state.GetAIRandom(1, CGameState::AI_SITE_PASS), 10), forward[0]);
    state.SetDate(COrvDate("1936.1.1.0"));
    EXPECT_EQ(Draws(state.GetAIRandom(1, CGameState::AI_SITE_PASS), 10), forward[0]);
    state.Reset();
    state.SetAISeed(1235);
    EXPECT_NE(Draws(state.GetAIRandom(1, CGameState::AI_SITE_PASS), 10), forward[0]);
    // An index without a stream still draws the same numbers everywhere.
    EXPECT_EQ(Draws(state.GetAIRandom(99, CGameState::AI_SITE_MAIN), 3),
              Draws(state.GetAIRandom(99, CGameState::AI_SITE_MAIN), 3));
}

// A loaded game's computer players are made anew at the saved hour; what
// their making draws must leave the hour's streams as the saving game left
// them, or the hour's first choices (an event's option) differ from its.
TEST_F(GameStateTest, MakingALoadedGamesComputersLeavesTheHoursStreams)
{
    SetCountries(4);
    StartSession(CSessionConfiguration::MODE_LOCAL);
    CCurrentGameState& state = State();
    state.SetAISeed(1234);
    state.SetDate(COrvDate("1936.1.1.5"));
    std::vector<std::vector<std::int32_t>> fresh;
    for (int index = 1; index <= 4; ++index)
        fresh.push_back(Draws(state.GetAIRandom(index, CGameState::AI_SITE_MAIN), 5));
    // Drawn at another hour, the streams start afresh on their return.
    state.SetDate(COrvDate("1936.1.1.6"));
    for (int index = 1; index <= 4; ++index)
        state.GetAIRandom(index, CGameState::AI_SITE_MAIN);
    state.SetDate(COrvDate("1936.1.1.5"));

    state.SetLoadedGame(true);
    state.StartAI();
    ASSERT_EQ(state.GetAIs().size(), 4u);
    for (int index = 1; index <= 4; ++index)
        EXPECT_EQ(Draws(state.GetAIRandom(index, CGameState::AI_SITE_MAIN), 5),
                  fresh[static_cast<std::size_t>(index - 1)])
            << index;
}

// A save made between an hour's tick and the computer's pass keeps how far
// the tick drew the hour's streams: the loaded game's pass draws on from
// there. Streams of other hours and undrawn ones are not listed.
TEST_F(GameStateTest, TheHoursDrawnStreamsAreTakenUpWhereTheyStood)
{
    SetCountries(4);
    CCurrentGameState& state = State();
    state.SetAISeed(1234);
    state.SetDate(COrvDate("1936.1.2.0"));
    Draws(state.GetAIRandom(2, CGameState::AI_SITE_MAIN), 700);
    Draws(state.GetAIRandom(3, CGameState::AI_SITE_TRADE), 3);
    state.GetAIRandom(4, CGameState::AI_SITE_PASS);
    state.SetDate(COrvDate("1936.1.1.23"));
    Draws(state.GetAIRandom(1, CGameState::AI_SITE_MAIN), 5);
    state.SetDate(COrvDate("1936.1.2.0"));
    const std::vector<int> progress = state.GetAIStreamProgress();
    const int main2 = 2 * CGameState::AI_SITE_COUNT + CGameState::AI_SITE_MAIN;
    const int trade3 = 3 * CGameState::AI_SITE_COUNT + CGameState::AI_SITE_TRADE;
    EXPECT_EQ(progress, (std::vector<int>{main2, 700, trade3, 3}));
    const std::vector<std::int32_t> next2 = Draws(state.GetAIRandom(2, CGameState::AI_SITE_MAIN), 5);
    const std::vector<std::int32_t> next3 = Draws(state.GetAIRandom(3, CGameState::AI_SITE_TRADE), 5);

    state.Reset();
    state.SetAISeed(1234);
    state.SetDate(COrvDate("1936.1.2.0"));
    // Slots out of range and counts below one change nothing.
    state.RestoreAIStreamProgress({main2, 700, trade3, 3, 9999, 4, 1, 0, -3, 2});
    EXPECT_EQ(Draws(state.GetAIRandom(2, CGameState::AI_SITE_MAIN), 5), next2);
    EXPECT_EQ(Draws(state.GetAIRandom(3, CGameState::AI_SITE_TRADE), 5), next3);
}

TEST_F(GameStateTest, PresetsMaySetTheAISeed)
{
    auto reader = Reader("ai_seed = 77\ngameplaysettings = { setgameplayoptions = { 4 1 } }\nother = { a = 1 }\n");
    State().Read(*reader);
    EXPECT_EQ(State().GetAISeed(), 77);
    EXPECT_EQ(State().GetGamePlaySettings().GetDifficulty(), 4);
    EXPECT_FALSE(reader->HasErrors());
}

// Countries and units ask the live game state through their own interfaces:
// who plays, whether a save is read, and the country's own figures and names.
TEST_F(GameStateTest, CountriesAndUnitsAskTheLiveState)
{
    SetCountries(3);
    CCurrentGameState& state = State();
    CCountry& country = *CCountryDataBase::GetInstance().GetCountryByIndex(2);
    EXPECT_FALSE(GetCountryGameState().IsHuman(2));
    EXPECT_FALSE(GetCountryGameState().IsLocalPlayer(CCountryTag()));
    state.SetController(2, CGameState::CONTROLLER_REMOTE_HUMAN);
    state.SetLocalTag(country.GetTag());
    state.SetLoading(true);
    EXPECT_TRUE(GetCountryGameState().IsHuman(2));
    EXPECT_FALSE(GetCountryGameState().IsHuman(1));
    EXPECT_TRUE(GetCountryGameState().IsLocalPlayer(country.GetTag()));
    EXPECT_TRUE(GetCountryGameState().IsReadingSave());

    EXPECT_EQ(GetUnitServices().GetLocalPlayer(), country.GetTag());
    EXPECT_EQ(GetUnitServices().GetManpower(country), country.GetManpower());
    EXPECT_EQ(GetUnitServices().GetOfficerRatio(country), country.GetOfficerRatio());
    EXPECT_TRUE(GetUnitServices().IsOfficerRatioApplied(country));
    GetUnitServices().AddUsedUnitName(country, "1st Army");
    EXPECT_TRUE(country.IsUnitNameUsed("1st Army"));
    GetUnitServices().RemoveUsedUnitName(country, "1st Army");
    EXPECT_FALSE(country.IsUnitNameUsed("1st Army"));
    EXPECT_FALSE(GetUnitServices().IsGameRunning());
    state.SetGameRunning(true);
    EXPECT_TRUE(GetUnitServices().IsGameRunning());
}

// Scope switches ask the countries themselves: the acting capital, the
// overlord, the neighbours in index order and the owned provinces in
// province order, whatever order they were taken in. Allies wait for the
// daily pass that lists them.
TEST_F(GameStateTest, ScopeSwitchesAskTheLiveCountries)
{
    SetCountries(4);
    State();
    const CScopeWorld& world = GetScopeWorld();
    ASSERT_EQ(&world, &GetLiveScopeWorld());
    CCountry& country = *CCountryDataBase::GetInstance().GetCountryByIndex(2);
    const CCountryTag tag = country.GetTag();
    country.SetActingCapital(7);
    EXPECT_EQ(world.GetCapital(tag), 7);
    EXPECT_EQ(world.GetCapital(CCountryTag()), 0);
    EXPECT_FALSE(world.GetOverlord(tag).IsValid());

    country.SetNeighbour(4, true, true);
    country.SetNeighbour(1, true, false);
    std::vector<int> neighbours;
    world.ForEachNeighbour(tag, CCountryVisit([&](const CCountryTag& other) {
                               neighbours.push_back(other.GetIndex());
                               return false;
                           }));
    EXPECT_EQ(neighbours, (std::vector<int>{1, 4}));

    CProvince second(9);
    CProvince first(5);
    second.ChangeOwner(tag);
    first.ChangeOwner(tag);
    std::vector<int> owned;
    EXPECT_TRUE(world.ForEachOwnedProvince(tag, CProvinceVisit([&](int province) {
                                               owned.push_back(province);
                                               return province == 9;
                                           })));
    EXPECT_EQ(owned, (std::vector<int>{5, 9}));
    for (CProvince* province : {&first, &second})
    {
        province->ChangeOwner(CCountryTag());
        province->ChangeController(CCountryTag());
    }

    EXPECT_FALSE(world.ForEachAlly(tag, CCountryVisit([](const CCountryTag&) { return true; })));
}
