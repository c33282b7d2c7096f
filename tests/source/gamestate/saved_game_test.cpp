// The saved game's own keys: identity entries on the machines of slots 0
// and 1, the local player's automation in single-player and multiplayer
// games, the counters, and the random generator's seed and draw count.

#include "gamestate/current_game_state.h"

#include "application/orv_idler.h"
#include "country/country_database.h"
#include "institutions/leader.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "source/institutions/institutions_fixture.h"
#include "units/unit.h"

#include <memory>
#include <string>

namespace
{
class SavedGameTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CCurrentGameState::SetInstance(nullptr);
        CCountryDataBase::GetInstance().Load(Reader("GER = { color = { 1 1 1 } }\n"));
        State().SetCountries(CCountryDataBase::GetInstance().GetCountries());
    }
    void TearDown() override
    {
        COrvIdler::SetCurrent(nullptr);
        m_Session.reset();
        CCurrentGameState::SetInstance(nullptr);
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CInstitutionsTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }

    // This machine in a session of its own, with a human player of its id.
    void StartSession(int machine)
    {
        m_Session = std::make_unique<CSession>(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT,
                                               CSessionConfiguration::MODE_LOCAL, CSession::INITIAL_PORT,
                                               CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
        m_Session->SetMachineId(machine);
        m_View.SetSession(m_Session.get());
        COrvIdler::SetCurrent(&m_View);
        State().AddHumanPlayer(CHumanPlayer("Anna", machine, false));
        CIdRegistry::GetInstance().SetMachineId(0, static_cast<std::uint16_t>(machine));
    }

    bool Load(const std::string& text)
    {
        std::string error;
        return State().ReadSavedGame(*Reader(text), error);
    }

    COrvIdler m_View;
    std::unique_ptr<CSession> m_Session;
};

// An identity entry of type 4713 sets the counter of the machine of slot 1
// only; on slot 0 the next identity is the first.
TEST_F(SavedGameTest, IdentityEntriesSetOnlyThisMachinesCounter)
{
    for (const int slot : {0, 1})
    {
        StartSession(slot);
        ASSERT_TRUE(Load("id = { id = 120 type = 4713 }\n")) << slot;
        const CID next = CIdRegistry::GetInstance().CreateId();
        EXPECT_EQ(next.GetType(), 4712u + static_cast<std::uint32_t>(slot)) << slot;
        EXPECT_EQ(next.GetId(), slot == 1 ? 121u : 1u) << slot;
        State().RemoveHumanPlayer(slot);
    }
}

// In a single-player game the list sets entries 0 to 4 and 6, and entry 5
// is the automation number; a multiplayer game leaves the player alone.
TEST_F(SavedGameTest, TheLocalPlayersAutomation)
{
    StartSession(1);
    State().FindHumanPlayer(1).SetAutomation(5, 1);
    ASSERT_TRUE(Load("ai = { 1 0 1 0 0 7 1 }\nautomate_sliders = 2\n"));
    EXPECT_EQ(State().FindHumanPlayer(1).GetAutomation(), (std::array<int, 7>{1, 0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(State().FindHumanPlayer(1).GetAutomationNumber(), 7);
    EXPECT_EQ(State().FindHumanPlayer(1).GetSliderAutomation(), 2);

    State().SetMultiplayer(true);
    ASSERT_TRUE(Load("ai = { 0 0 0 0 0 3 0 }\nautomate_sliders = 4\n"));
    EXPECT_EQ(State().FindHumanPlayer(1).GetAutomationNumber(), 7);
    EXPECT_EQ(State().FindHumanPlayer(1).GetSliderAutomation(), 2);
    EXPECT_EQ(State().WriteSavedGame(false), State().WriteSavedGame(false));
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("automate_sliders"), std::string::npos);
}

// Counters the file does not name start at 1; the generator takes the
// stored seed and count, and a file with them loads like one without
// them when they are what the generator holds.
TEST_F(SavedGameTest, CountersAndTheRandomGenerator)
{
    ASSERT_TRUE(Load("unit = 40\nconvoy = 7\n"));
    EXPECT_EQ(CUnit::GetCounter(), 40);
    EXPECT_EQ(State().GetConvoyCounter(), 7);
    EXPECT_EQ(State().GetRebelCounter(), 1);
    EXPECT_EQ(State().GetTheatreCounter(), 1);

    ASSERT_TRUE(Load("seed = 99\ncount = 3\n"));
    EXPECT_EQ(GetRandomSeed(), 99);
    EXPECT_EQ(GetRandomCount(), 3);
    EXPECT_EQ(State().GetChecksums()[CGameState::CHECKSUM_RANDOM_SEED], 99);
    CMersenneTwister expected;
    expected.Seed(99);
    expected.Advance(3);
    EXPECT_EQ(GetGlobalRandomGenerator().Next(), expected.Next());
}

// The number of the next leader and the seed of the computer's streams: a
// save keeps both in either form; a reset puts them where a fresh game
// state has them, so that a second game numbers and draws as the first.
TEST_F(SavedGameTest, TheLeaderCounterAndTheAISeedAreSavedAndReset)
{
    for (const bool binary : {false, true})
    {
        CLeader::SetNextId(57);
        State().SetAISeed(1234);
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(binary);
        State().Reset();
        EXPECT_EQ(CLeader::GetNextId(), 1u);
        EXPECT_EQ(State().GetAISeed(), 0);
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(bytes, "counters", error)) << error;
        EXPECT_EQ(CLeader::GetNextId(), 57u) << binary;
        EXPECT_EQ(State().GetAISeed(), 1234) << binary;
    }
    State().Reset();
}

// The six last-battle losses read by the conditions: 0 in a new game, kept
// by a save and its load, 0 again after a reset.
TEST_F(SavedGameTest, LastBattleLossesStartAtZeroSurviveALoadAndAReset)
{
    for (int figure = 0; figure < CGameState::LAST_BATTLE_FIGURE_COUNT; ++figure)
        EXPECT_EQ(State().GetLastBattleFigure(figure), 0) << figure;
    for (int figure = 0; figure < CGameState::LAST_BATTLE_FIGURE_COUNT; ++figure)
        State().SetLastBattleFigure(figure, 500 + figure);
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    for (int figure = 0; figure < CGameState::LAST_BATTLE_FIGURE_COUNT; ++figure)
        State().SetLastBattleFigure(figure, 0);
    ASSERT_TRUE(Load(std::string(bytes.begin(), bytes.end())));
    for (int figure = 0; figure < CGameState::LAST_BATTLE_FIGURE_COUNT; ++figure)
        EXPECT_EQ(State().GetLastBattleFigure(figure), 500 + figure) << figure;
    State().Reset();
    for (int figure = 0; figure < CGameState::LAST_BATTLE_FIGURE_COUNT; ++figure)
        EXPECT_EQ(State().GetLastBattleFigure(figure), 0) << figure;
}
} // namespace
