// Generated worlds set up from their history: a new game of every size
// reaches the start date with capitals and units and without an error line,
// moving the history forward and back gives the same world, and saved games
// read into a fresh game state write the same bytes again, while hostile
// saves are refused and leave the game as it was.

#include "loaded_world_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/war.h"
#include "institutions/faction.h"
#include "institutions/leader.h"
#include "gamestate/country_history.h"
#include "gamestate/current_game_state.h"
#include "gamestate/first_game.h"
#include "gamestate/history_database.h"
#include "gamestate/province_history.h"
#include "institutions/gainable_trait.h"
#include "institutions/government.h"
#include "institutions/victory_conditions.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "net/session.h"
#include "net/session_configuration.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/scenario.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "persistence/writer.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
template <class Bytes>
std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> AsBytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

class HistoryWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        m_Log.clear();
    }

    // A new game from history, each country with its order of battle.
    void NewGame()
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        state.ResetForNewGame();
        for (CCountry* country : state.GetCountries())
        {
            if (country == nullptr)
                continue;
            EXPECT_TRUE(country->LoadOrderOfBattle()) << country->GetTag().ToString();
        }
    }

    std::string Errors() const
    {
        std::string errors;
        for (const std::string& line : ErrorLines())
            errors += line;
        return errors;
    }
};

// The world at peace on its start date, whose wars begin in 1939.
class HistoryPeaceWorldTest : public HistoryWorldTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }
};

// Every country with land has its capital, its provinces, its leaders and
// its units at the start date; every land province has an owner.
TEST_P(HistoryPeaceWorldTest, ANewGameReachesTheStartDate)
{
    NewGame();
    EXPECT_EQ(Errors(), "");
    CCurrentGameState& state = CCurrentGameState::Get();
    EXPECT_EQ(state.GetDate(), CDefines::GetInstance().GetStartDate());
    EXPECT_EQ(state.GetDate().ToString(), "1936.1.1.0");
    int countries = 0;
    for (CCountry* country : state.GetCountries())
    {
        if (country == nullptr || !country->Exists())
            continue;
        ++countries;
        const std::string tag = country->GetTag().ToString();
        EXPECT_NE(country->GetCapital(), 0) << tag;
        ASSERT_NE(country->GetCapitalLocation(), nullptr) << tag;
        EXPECT_EQ(country->GetCapitalLocation()->GetOwner(), country->GetTag()) << tag;
        EXPECT_GT(country->GetUnits().GetCount(), 0) << tag;
        // Three commanders, and a free leader of every type and rank.
        EXPECT_EQ(country->GetLeaders().size(), 18u) << tag;
        std::set<std::pair<int, int>> free;
        for (const CLeader* leader : country->GetLeaders())
            if (leader->GetUnit() == nullptr)
                free.emplace(leader->GetType(), leader->GetRank());
        EXPECT_EQ(free.size(), 15u) << tag;
        // A brigade waits to be placed, under an identity of its own.
        ASSERT_EQ(country->GetDeployments().size(), 1u) << tag;
        EXPECT_FALSE(country->GetDeployments()[0]->GetId().IsNull()) << tag;
        EXPECT_TRUE(country->GetGovernment().IsValid()) << tag;
        EXPECT_TRUE(country->GetFlags().IsFlagSet("history_loaded")) << tag;
    }
    EXPECT_GT(countries, 1);
    EXPECT_GT(CHistoryDataBase::GetInstance().GetLeaderCount(), 0);
    EXPECT_GT(CHistoryDataBase::GetInstance().GetDiplomaticHistory().GetEntryCount(), 0);
    // The wars begin in 1939.
    EXPECT_TRUE(CHistoryDataBase::GetInstance().GetActiveWars().empty());
    EXPECT_FALSE(CHistoryDataBase::GetInstance().GetInactiveWars().empty());
}

// Rivals claim border provinces, so that a peace can hand provinces on: a
// province's core of another country than its owner is, but for a
// historical capital, a core of a country that owns a province next to it.
TEST_P(HistoryPeaceWorldTest, RivalsClaimProvincesAcrossTheirBorders)
{
    NewGame();
    CCurrentGameState& state = CCurrentGameState::Get();
    int claims = 0;
    for (const CProvince* province : state.GetProvinces())
    {
        if (province == nullptr || !province->GetOwner().IsValid())
            continue;
        std::set<int> neighbours;
        for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
            if (const CProvince* next = CUnit::FindProvince(adjacency.m_Neighbour); next != nullptr)
                neighbours.insert(next->GetOwner().GetIndex());
        for (const CCountry* rival : state.GetCountries())
            if (rival != nullptr && rival->GetTag() != province->GetOwner() && province->HasCore(rival->GetTag()) &&
                rival->GetHistoricalCapital() != province->GetProvinceID())
            {
                ++claims;
                EXPECT_EQ(neighbours.count(rival->GetTag().GetIndex()), 1u)
                    << rival->GetTag().ToString() << " claims " << province->GetProvinceID();
            }
    }
    EXPECT_GT(claims, 0);
}

// A new game saved, read into a fresh game state and saved again gives the
// same bytes in both forms; hostile saves are refused and the game saves as
// it did before them.
// The benchmark covers the large world's saves.
class HistorySaveTest : public HistoryWorldTest
{
};

TEST_P(HistorySaveTest, SavesRoundTripAndHostileSavesAreRefused)
{
    NewGame();
    // The majors bring their own histories from their country files; a
    // province gets the entries that play records when it changes hands.
    CCountry* recorder = nullptr;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        if (recorder == nullptr && country != nullptr && !country->GetHistory().IsEmpty())
            recorder = country;
    ASSERT_NE(recorder, nullptr);
    const int countryEntries = recorder->GetHistory().GetEntryCount();
    CProvince& capital = *recorder->GetCapitalLocation();
    const int capitalId = capital.GetProvinceID();
    const auto record = [&capital](std::unique_ptr<CHistoryEntry> entry) {
        entry->SetDate(CCurrentGameState::Get().GetDate());
        capital.GetHistory().AddEntry(std::move(entry));
    };
    record(std::make_unique<CControllerChange>(capital, recorder->GetTag()));
    record(std::make_unique<CProvinceValueChange>(capital, TOKEN_manpower, CFixedPoint::FromRaw(2500)));
    for (const bool binary : {false, true})
    {
        const std::vector<std::uint8_t> first = CCurrentGameState::Get().WriteSavedGame(binary);
        CCurrentGameState::SetInstance(nullptr);
        ASSERT_TRUE(CCurrentGameState::Get().SetUpAtStart(""));
        std::string error;
        ASSERT_TRUE(CCurrentGameState::Get().LoadSavedGameBytes(first, "round trip", error)) << error;
        EXPECT_EQ(CCurrentGameState::Get().WriteSavedGame(binary), first) << (binary ? "binary" : "text");
        EXPECT_EQ(CCurrentGameState::Get().GetProvince(capitalId)->GetHistory().GetEntryCount(), 2);
        EXPECT_EQ(recorder->GetHistory().GetEntryCount(), countryEntries);
    }
    EXPECT_EQ(Errors(), "");

    const std::string saved = AsText(CCurrentGameState::Get().WriteSavedGame(false));
    // The block of a country with units, to be read a second time.
    const CCountry* armed = nullptr;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (armed == nullptr && country != nullptr && country->GetUnits().GetCount() > 0)
            armed = country;
    ASSERT_NE(armed, nullptr);
    CByteBuffer blockBytes;
    {
        CMemoryStream stream(&blockBytes, CStream::TYPE_TEXT, false, true);
        CWriter writer(&stream, false);
        writer.WriteMember(armed->GetTag().GetLetters(), *armed);
        writer.Close();
    }
    const std::string countryBlock = AsText(blockBytes.GetBytes());
    const std::vector<std::uint8_t> binarySave = CCurrentGameState::Get().WriteSavedGame(true);
    const std::string cutBinary(binarySave.begin(), binarySave.begin() + static_cast<long>(binarySave.size() / 2));
    const struct
    {
        const char* m_Name;
        std::string m_Save;
    } hostile[] = {
        {"cut text", saved.substr(0, saved.size() / 2)},
        {"cut binary", cutBinary},
        {"province out of range", saved + "999999 = { manpower = 1.000 }\n"},
        {"province 0", saved + "0 = { manpower = 1.000 }\n"},
        {"tag of no country", saved + "QQZ = { capital = 1 }\n"},
        {"duplicate units", saved + countryBlock},
        {"negative counter", saved + "unit = -4\n"},
        {"identity of a data type", saved + "id = { id = 5 type = 41 }\n"},
        {"short automation list", "ai = { 1 0 }\n" + saved},
        {"partial allied objective", saved + "allied_objectives = { 1 1 }\n"},
        {"junk", saved + "}}} = = {\n"},
        {"scenario with a path", "scenario = \"../x\"\n" + saved},
        {"malformed history entry",
         saved + std::string(recorder->GetTag().GetLetters()) + " = { history = { 1936.1.1 = 5 } }\n"},
    };
    for (const auto& save : hostile)
    {
        std::string error;
        EXPECT_FALSE(CCurrentGameState::Get().LoadSavedGameBytes(AsBytes(save.m_Save), save.m_Name, error))
            << save.m_Name;
        EXPECT_FALSE(error.empty()) << save.m_Name;
        EXPECT_EQ(AsText(CCurrentGameState::Get().WriteSavedGame(false)), saved) << save.m_Name;
    }
    // The bad entry is logged with the save's name, its token and its line.
    EXPECT_NE(Errors().find("Malformed token: 5, near line: "), std::string::npos);
    EXPECT_NE(Errors().find("in file: \"malformed history entry\""), std::string::npos);

    // Through a file of the write folder, binary, and back.
    ASSERT_TRUE(CCurrentGameState::Get().SaveGame("save games/round trip.kvnr", true));
    std::string error;
    ASSERT_TRUE(CCurrentGameState::Get().LoadSavedGame("save games/round trip.kvnr", error)) << error;
    EXPECT_EQ(AsText(CCurrentGameState::Get().WriteSavedGame(false)), saved);
    EXPECT_FALSE(CCurrentGameState::Get().LoadSavedGame("save games/missing.kvnr", error));
}

// "--load NAME" plays the country the save names as its player's, not the
// first country; "--country" still chooses another.
TEST_P(HistorySaveTest, ALoadedGameIsTheSavedPlayersUnlessAnotherCountryIsAsked)
{
    NewGame();
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountryTag first = FindDefaultPlayerCountry();
    CCountryTag saved;
    for (const CCountry* country : state.GetCountries())
        if (country != nullptr && !country->GetOwnedProvinces().IsEmpty() && country->GetTag() != first)
            saved = country->GetTag();
    ASSERT_TRUE(saved.IsValid());
    state.SetLocalTag(saved);
    ASSERT_TRUE(state.SaveGame("save games/first game.kvnr", false));
    CSession session(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT, CSessionConfiguration::MODE_LOCAL,
                     CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());

    SFirstGameOptions options;
    options.m_LoadName = "first game.kvnr";
    EXPECT_EQ(StartFirstGame(options, session, false), saved);
    EXPECT_EQ(state.GetLocalTag(), saved);
    options.m_Country = first.ToString();
    EXPECT_EQ(StartFirstGame(options, session, false), first);
    // A save without its player's country plays the first country.
    state.SetLocalTag(CCountryTag());
    ASSERT_TRUE(state.SaveGame("save games/no player.kvnr", false));
    options = SFirstGameOptions();
    options.m_LoadName = "no player.kvnr";
    EXPECT_EQ(StartFirstGame(options, session, false), first);
}

// A new game's units start on roads and in land their country holds: the
// generated world gives no start warning, poor roads being judged as the
// infrastructure stands once the game is entered.
TEST_P(HistorySaveTest, StartingUnitsStandOnRoadsInTheirCountrysHands)
{
    m_Log.clear();
    NewGame();
    CCurrentGameState& state = CCurrentGameState::Get();
    state.EnterGame();
    std::vector<std::string> warnings;
    for (const SWorldLogLine& line : m_Log)
        if (line.m_Text.find(" at start, but that ") != std::string::npos)
            warnings.push_back(line.m_Text);
    EXPECT_EQ(warnings, std::vector<std::string>());
    int poor = 0;
    for (const CCountry* country : state.GetCountries())
        if (country != nullptr)
            for (const auto& unit : country->GetUnits().GetUnits())
                poor += unit->GetLocation() != nullptr && CMap::GetInstance() != nullptr &&
                        !CMap::GetInstance()->IsSea(unit->GetLocation()->GetProvinceID()) &&
                        unit->GetLocation()->GetInfrastructure().GetRaw() < 200;
    EXPECT_EQ(poor, 0);
    m_Log.clear();
}

// A game begun in 1940 takes over the wars of 1939 with their history up to
// its date, and lists them in its detailed log; saved and read into a fresh
// game state, the wars keep their sides, their start date and the same bytes.
TEST_P(HistorySaveTest, WarsPassToTheGameAndThroughASave)
{
    NewGame();
    CCurrentGameState& state = CCurrentGameState::Get();
    CHistoryDataBase& history = CHistoryDataBase::GetInstance();
    const COrvDate later("1940.3.1");
    history.MoveToDate(later, state.GetDate());
    state.SetDate(later);
    const std::size_t wars = history.GetActiveWars().size();
    ASSERT_GT(wars, 0u);
    history.MoveHistoryToGameState(later);
    EXPECT_TRUE(history.GetActiveWars().empty());
    ASSERT_EQ(static_cast<std::size_t>(state.GetActiveWars().GetSize()), wars);
    // The console's detailed log lists them too; its name is one file name.
    ASSERT_TRUE(state.WriteDetailedLog("wars"));
    std::ifstream log(m_User / "logs" / "wars.log");
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("active_war"), std::string::npos);
    EXPECT_FALSE(state.WriteDetailedLog("../wars"));
    for (const bool binary : {false, true})
    {
        const std::vector<std::uint8_t> first = CCurrentGameState::Get().WriteSavedGame(binary);
        // The statuses let go of the wars before the game state that owns them goes.
        CCurrentGameState::Get().Reset();
        StartGameState();
        std::string error;
        ASSERT_TRUE(CCurrentGameState::Get().LoadSavedGameBytes(first, "wars", error)) << error;
        EXPECT_EQ(CCurrentGameState::Get().WriteSavedGame(binary), first) << (binary ? "binary" : "text");
        const CList<CWar*>& active = CCurrentGameState::Get().GetActiveWars();
        ASSERT_EQ(static_cast<std::size_t>(active.GetSize()), wars);
        const CWar& war = *active.GetHead()->GetValue();
        EXPECT_EQ(war.GetStartDate(), COrvDate("1939.9.1"));
        const CCountry* attacker = war.GetAttackers().front().GetCountry();
        ASSERT_NE(attacker, nullptr);
        EXPECT_TRUE(attacker->IsAtWar());
    }
    EXPECT_EQ(Errors(), "");
}

// The generated faction aims give each faction 6 to 8 conditions, 3 of them
// primary, and a new game chooses the defines' number; the gainable traits
// teach land, naval and air traits.
TEST_P(HistoryPeaceWorldTest, VictoryConditionsAndGainableTraitsLoad)
{
    NewGame();
    CCurrentGameState& state = CCurrentGameState::Get();
    state.ReadFactionAims();
    const CVictoryConditionManager& manager = state.GetVictoryConditions();
    ASSERT_EQ(manager.GetFactionCount(), 3);
    for (int faction = 0; faction < manager.GetFactionCount(); ++faction)
    {
        EXPECT_TRUE(manager.GetFaction(faction).IsValid());
        const auto& conditions = manager.GetConditions(faction);
        EXPECT_GE(conditions.size(), 6u);
        EXPECT_LE(conditions.size(), 8u);
        EXPECT_EQ(std::count_if(conditions.begin(), conditions.end(),
                                [](const auto& condition) { return condition->IsPrimary(); }),
                  3);
    }
    state.ChooseVictoryConditions();
    for (int faction = 0; faction < manager.GetFactionCount(); ++faction)
        EXPECT_EQ(static_cast<int>(manager.GetChosen(faction).size()), manager.GetNumberToChoose());
    EXPECT_EQ(manager.GetNumberToChoose(), 4);
    EXPECT_EQ(manager.GetNumberToWin(), 3);

    const CGainableTraitDataBase& gainable = CGainableTraitDataBase::GetInstance();
    EXPECT_EQ(gainable.GetEntries().size(), 8u);
    for (const int combat : {TOKEN_land_combat, TOKEN_naval_combat, TOKEN_air_combat})
        EXPECT_TRUE(gainable.GetGainableTraits(combat, combat == TOKEN_land_combat ? 0 : combat == TOKEN_naval_combat ? 1 : 2))
            << combat;
    EXPECT_EQ(Errors(), "");
}

// Every campaign plays for victory conditions of its own file: each faction
// has more than the campaign's number to choose, one of them primary, and
// none is fulfilled at the campaign's start, so that the end of the game
// counts what was reached.
TEST_P(HistoryPeaceWorldTest, EveryCampaignPlaysForVictoryConditionsOfItsOwn)
{
    NewGame();
    CCurrentGameState& state = CCurrentGameState::Get();
    CVictoryConditionManager& manager = state.GetVictoryConditions();
    CScenarioList::Delete();
    ASSERT_EQ(LoadScenarios(), 3);
    for (CScenario* scenario : CScenarioList::GetInstance().GetScenarios())
    {
        const std::string name = scenario->GetName();
        EXPECT_FALSE(scenario->GetVictoryConditions().empty()) << name;
        state.SetScenario(scenario);
        EXPECT_EQ(manager.GetNumberToChoose(), 3) << name;
        EXPECT_EQ(manager.GetNumberToWin(), 2) << name;
        ASSERT_EQ(manager.GetFactionCount(), 3) << name;
        state.SetDate(scenario->GetStartDate());
        state.ChooseVictoryConditions();
        EXPECT_EQ(manager.Update(scenario->GetStartDate()), nullptr) << name;
        for (int faction = 0; faction < manager.GetFactionCount(); ++faction)
        {
            const CFaction& owner = manager.GetFaction(faction);
            const auto& conditions = manager.GetConditions(faction);
            EXPECT_TRUE(owner.IsValid()) << name;
            EXPECT_GT(static_cast<int>(conditions.size()), manager.GetNumberToChoose()) << name;
            EXPECT_EQ(std::count_if(conditions.begin(), conditions.end(),
                                    [](const auto& condition) { return condition->IsPrimary(); }),
                      1)
                << name;
            EXPECT_EQ(manager.GetChosenCount(owner), manager.GetNumberToChoose()) << name << " " << owner.GetTag();
            EXPECT_EQ(manager.CountFulfilled(owner), 0) << name << " " << owner.GetTag();
        }
    }
    state.SetScenario(nullptr);
    CScenarioList::Delete();
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, HistoryPeaceWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Sizes, HistorySaveTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);

class HistoryMoveTest : public HistoryWorldTest
{
protected:
    // The first line where two saves differ, numbered, with the lines
    // before it: a message short enough to read, where comparing the whole
    // texts would print (and first compute) a diff of two whole saves.
    static std::string FirstDifference(const std::string& expected, const std::string& actual)
    {
        std::size_t line = 1;
        std::size_t start = 0;
        std::size_t context = 0;
        for (std::size_t at = 0; at < expected.size() && at < actual.size(); ++at)
        {
            if (expected[at] != actual[at])
            {
                const std::size_t expectedEnd = expected.find('\n', at);
                const std::size_t actualEnd = actual.find('\n', at);
                return "line " + std::to_string(line) + ":\n" + expected.substr(context, start - context) +
                       "expected: " + expected.substr(start, expectedEnd - start) +
                       "\nactual:   " + actual.substr(start, actualEnd - start);
            }
            if (expected[at] == '\n')
            {
                ++line;
                if (line > 4)
                    context = expected.find('\n', context) + 1;
                start = at + 1;
            }
        }
        return expected.size() == actual.size() ? std::string("the same") : "one ends at line " + std::to_string(line);
    }
};

// The default world moved from 1936 to 1941 and back is the world of the
// direct 1936 set-up; the 1939 campaign's overrides come and go with it.
TEST_P(HistoryMoveTest, MovingForwardAndBackGivesTheSameWorld)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    state.ResetForNewGame();
    const std::string direct = AsText(state.WriteSavedGame(false));
    const COrvDate start = state.GetDate();
    const COrvDate later("1941.1.1");
    CHistoryDataBase& history = CHistoryDataBase::GetInstance();
    // The game's date moves first, as a new game's does: what the entries
    // start (a war's mobilisation) is dated from it.
    state.SetDate(later);
    history.MoveToDate(later, start);
    EXPECT_NE(AsText(state.WriteSavedGame(false)), direct);
    EXPECT_FALSE(state.GetDiplomacy().GetRelations().IsEmpty());
    state.SetDate(start);
    history.MoveToDate(start, later);
    const std::string back = AsText(state.WriteSavedGame(false));
    EXPECT_TRUE(back == direct) << FirstDifference(direct, back);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Default, HistoryMoveTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
} // namespace
