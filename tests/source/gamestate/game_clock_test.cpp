// The game clock: ticks posted from the frames' seconds, the hourly tick's
// order of updates and hooks, the out-of-sync check, the calendar, the pass
// grains and the AI-trade ranges.

#include "gamestate/current_game_state.h"

#include "commands/clock_commands.h"
#include "commands/command_registry.h"
#include "gamestate/event_records.h"
#include "gamestate/simulation_steps.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "support/recording_logger.h"
#include "support/test_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CClockView : public CTestScreen
{
public:
    explicit CClockView(std::vector<std::string>* calls) : m_Calls(calls) {}
    void OnHourPassed() override { m_Calls->push_back("hour hook"); }
    void OnDayPassed() override { m_Calls->push_back("day hook"); }
    // The month's pass has dropped the expired event choices by then.
    void OnMonthPassed() override
    {
        const std::size_t pending = CCurrentGameState::Get().GetEventRecords().GetPendingChoices().size();
        m_Calls->push_back("month hook, choices " + std::to_string(pending));
    }
    void OnYearPassed() override
    {
        m_Calls->push_back("year hook, years " + std::to_string(CCurrentGameState::Get().GetYearsRecorded()));
    }
    void ShowInfoDialog(const std::string& type, const std::string& title, const std::string& text) override
    {
        m_Calls->push_back("dialog " + type + " " + title + " " + text);
    }
    void PauseWithText(bool, const std::string&) override { m_Calls->push_back("pause"); }

private:
    std::vector<std::string>* m_Calls;
};

// A serial step of each update marks it.
class CMarkingSteps : public CSimulationSteps
{
public:
    explicit CMarkingSteps(std::vector<std::string>* calls) : m_Calls(calls) {}
    void UpdateVictoryConditionsDaily(CGameState&) override { m_Calls->push_back("daily"); }

private:
    std::vector<std::string>* m_Calls;
};

// Each hour takes the same number of draws, as every machine's does.
class CDrawingView : public CClockView
{
public:
    using CClockView::CClockView;
    void OnHourPassed() override
    {
        for (int draw = 0; draw < DRAWS_PER_HOUR; ++draw)
            GetRandom();
    }
    static constexpr int DRAWS_PER_HOUR = 3;
};

class GameClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Lines));
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        StartSession(CSessionConfiguration::MODE_LOCAL);
        CTestScreen::SetCurrent(&m_View);
        SetSimulationSteps(&m_Steps);
        SetRandomSeed(1234);
        SetRandomCount(0);
        RestoreRandom();
        State().RefreshChecksums();
    }
    void TearDown() override
    {
        SetSimulationSteps(nullptr);
        CTestScreen::SetCurrent(nullptr);
        m_Session.reset();
        CCurrentGameState::SetInstance(nullptr);
        ResetLogging();
    }
    void StartSession(int mode)
    {
        m_View.SetSession(nullptr);
        m_Session = std::make_unique<CSession>(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT, mode,
                                               CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
        m_View.SetSession(m_Session.get());
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    // Runs the session until what was posted, and what that posted, ran.
    void RunSession()
    {
        for (int i = 0; i < 3; ++i)
            m_Session->Update();
    }
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(m_Calls.begin(), m_Calls.end(), call));
    }
    int CountLines(const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const SLoggedLine& line) {
            return line.m_Text.rfind(prefix, 0) == 0;
        }));
    }
    static COrvDate Date(const char* text) { return COrvDate(text); }

    std::vector<SLoggedLine> m_Lines;
    std::vector<std::string> m_Calls;
    CClockView m_View{&m_Calls};
    CMarkingSteps m_Steps{&m_Calls};
    std::unique_ptr<CSession> m_Session;
};
} // namespace

TEST_F(GameClockTest, FramesPostOneTickPerThresholdAndFrame)
{
    const struct
    {
        int speed;
        std::vector<float> frames;
        int ticks;
    } cases[] = {
        {0, {4.9f}, 0},
        {0, {5.0f}, 1},
        {0, {6.0f}, 1},           // the spare second is dropped
        {0, {2.5f, 2.5f}, 1},
        {1, {1.0f, 1.0f, 1.0f}, 1},
        {3, {0.5f, 0.5f}, 2},
        {4, {0.016f, 0.016f, 0.016f}, 3},  // one per frame
        {4, {100.0f}, 1},
    };
    for (const auto& c : cases)
    {
        m_Calls.clear();
        State().SetClockAccumulator(0.0f);
        State().SetSpeed(c.speed);
        for (const float seconds : c.frames)
        {
            State().AdvanceClock(seconds);
            RunSession();
        }
        EXPECT_EQ(Count("hour hook"), c.ticks) << c.speed << " " << c.frames.size();
        if (c.ticks > 0 && c.frames.size() == 1)
        {
            EXPECT_EQ(State().GetClockAccumulator(), 0.0f) << c.speed;
        }
    }
}

TEST_F(GameClockTest, AMachineThatDoesNotKeepTimeNeverPosts)
{
    StartSession(CSessionConfiguration::MODE_CLIENT);
    State().SetSpeed(4);
    for (int frame = 0; frame < 5; ++frame)
    {
        State().AdvanceClock(10.0f);
        RunSession();
    }
    EXPECT_EQ(Count("hour hook"), 0);
    EXPECT_FLOAT_EQ(State().GetClockAccumulator(), 50.0f);
}

TEST_F(GameClockTest, OnlyTheTimeKeepersTickRuns)
{
    CHourlyTickCommand tick(State().GetChecksums());
    tick.SetSender(2);
    EXPECT_FALSE(tick.IsValid());
    tick.SetSender(CCommand::HOST_MACHINE_ID);
    EXPECT_TRUE(tick.IsValid());
    const std::int32_t before = State().GetDate().GetHours();
    tick.Execute();
    EXPECT_EQ(State().GetDate().GetHours(), before + 1);
}

TEST_F(GameClockTest, TheHourRunsItsUpdatesAndHooksInOrder)
{
    const struct
    {
        const char* date;
        std::vector<std::string> calls;
    } cases[] = {
        {"1936.3.4.11", {"hour hook"}},
        {"1936.3.4.23", {"daily", "day hook", "hour hook"}},
        {"1936.3.31.23", {"daily", "day hook", "month hook, choices 0", "hour hook"}},
        {"1936.12.31.23", {"daily", "day hook", "month hook, choices 0", "year hook, years 1", "hour hook"}},
    };
    for (const auto& c : cases)
    {
        CCurrentGameState::SetInstance(nullptr);
        State().SetDate(Date(c.date));
        State().RefreshChecksums();
        // A choice long expired: only the monthly pass drops it.
        State().GetEventRecords().AddPendingChoice(CID(), CEventScope(0, nullptr), CCountryTag(), Date("1930.1.1"));
        m_Calls.clear();
        State().HourlyTick(State().GetChecksums());
        EXPECT_EQ(m_Calls, c.calls) << c.date;
        const bool monthEnd = std::find(c.calls.begin(), c.calls.end(), "month hook, choices 0") != c.calls.end();
        EXPECT_EQ(State().GetEventRecords().GetPendingChoices().empty(), monthEnd) << c.date;
        EXPECT_FALSE(State().IsInTick());
    }
}

TEST_F(GameClockTest, ChecksumListsDifferByLengthOrEntry)
{
    const std::vector<int> own = State().GetChecksums();
    State().HourlyTick(own);
    EXPECT_EQ(CountLines("Games out of sync"), 0);
    EXPECT_EQ(CountLines("Checksum: "), 0);

    const struct
    {
        std::vector<int> received;
        int lines;
    } cases[] = {
        {{State().GetChecksums()[0], State().GetChecksums()[1], 7}, 2},
        {{State().GetChecksums()[0]}, 1},
        {{}, 0},
    };
    for (const auto& c : cases)
    {
        m_Lines.clear();
        const std::vector<int> before = State().GetChecksums();
        State().HourlyTick(c.received);
        EXPECT_EQ(CountLines("Games out of sync"), 2) << c.received.size();
        EXPECT_EQ(CountLines("Checksum: "), c.lines) << c.received.size();
        // Never a re-seed from a list that is not exactly count and seed.
        EXPECT_EQ(CountLines("The tick's checksum list of "), 1) << c.received.size();
        EXPECT_EQ(GetRandomSeed(), before[1]);
    }
}

TEST_F(GameClockTest, OutOfSyncTicksLogEachTimeAndPauseOnce)
{
    const std::vector<int> received = {17, 99};
    State().HourlyTick(received);
    RunSession();
    EXPECT_EQ(CountLines("Checksum: 0 0 : 17 *"), 1);
    EXPECT_EQ(CountLines("Checksum: 1 1234 : 99 *"), 1);
    EXPECT_EQ(CountLines("---"), 2);
    // The generator continues from the received state, and the list holds it.
    EXPECT_EQ(GetRandomSeed(), 99);
    EXPECT_EQ(GetRandomCount(), 17);
    CMersenneTwister expected;
    expected.Seed(99);
    expected.Advance(17);
    EXPECT_EQ(GetGlobalRandomGenerator().Next(), expected.Next());
    EXPECT_EQ(State().GetChecksums(), (std::vector<int>{17, 99}));

    State().HourlyTick({3, 4});
    RunSession();
    EXPECT_EQ(CountLines("Games out of sync"), 4);
    EXPECT_EQ(Count("dialog DefaultInfoDialog OOS_TITLE OOS_DESC"), 1);
    EXPECT_EQ(Count("pause"), 1);
    EXPECT_TRUE(State().IsOutOfSyncNoticed());
}

// The keeper's list holds its state at the start of the previous hour; this
// machine has drawn for that hour since. Out of step, it goes on from the
// keeper's state advanced by those draws, where the keeper stands now: the
// next ticks agree and draw what the keeper draws.
TEST_F(GameClockTest, AMachineOutOfStepCatchesUpWithTheKeeper)
{
    CDrawingView view(&m_Calls);
    view.SetSession(m_Session.get());
    CTestScreen::SetCurrent(&view);
    constexpr int HOUR = CDrawingView::DRAWS_PER_HOUR;
    State().HourlyTick(State().GetChecksums());
    ASSERT_EQ(GetRandomCount(), HOUR);

    // The keeper, seeded 99, stood at 10 draws when the previous hour began.
    int keeper = 10;
    for (int tick = 0; tick < 3; ++tick)
    {
        State().HourlyTick({keeper, 99});
        keeper += HOUR;
    }
    EXPECT_EQ(CountLines("Games out of sync"), 2) << "one tick out of step, logged twice";
    EXPECT_EQ(State().GetChecksums(), (std::vector<int>{keeper, 99}));
    EXPECT_EQ(GetRandomSeed(), 99);
    EXPECT_EQ(GetRandomCount(), keeper + HOUR);
    CMersenneTwister expected;
    expected.Seed(99);
    expected.Advance(keeper + HOUR);
    EXPECT_EQ(GetGlobalRandomGenerator().Next(), expected.Next());
}

TEST_F(GameClockTest, SetRandomSeedKeepsTheChecksumsInStep)
{
    CSetRandomSeed command(555, 12);
    command.SetSender(CCommand::HOST_MACHINE_ID);
    ASSERT_TRUE(command.IsValid());
    command.Execute();
    EXPECT_EQ(State().GetChecksums(), (std::vector<int>{12, 555}));
    GetRandom();
    State().RefreshChecksums();
    EXPECT_EQ(State().GetChecksums(), (std::vector<int>{13, 555}));
}

TEST(GameClockRanges, AITradeCoversEveryCountryOnceADay)
{
    const struct
    {
        int countries;
        int hour;
        int first;
        int last;
    } cases[] = {
        {100, 0, 0, 4}, {100, 1, 4, 8}, {100, 22, 88, 92}, {100, 23, 92, 100},
        {10, 0, 0, 0}, {10, 22, 0, 0}, {10, 23, 0, 10}, {0, 23, 0, 0}, {48, 23, 46, 48},
        {50, 0, 0, 2}, {50, 22, 44, 46}, {50, 23, 46, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGameState::GetAITradeRange(c.countries, c.hour), std::make_pair(c.first, c.last))
            << c.countries << " " << c.hour;
    for (const int countries : {1, 23, 24, 25, 50, 100, 217})
    {
        std::vector<int> visits(static_cast<std::size_t>(countries), 0);
        for (int hour = 0; hour < 24; ++hour)
        {
            const auto [first, last] = CGameState::GetAITradeRange(countries, hour);
            for (int i = first; i < last; ++i)
                ++visits[static_cast<std::size_t>(i)];
        }
        EXPECT_EQ(std::count(visits.begin(), visits.end(), 1), countries) << countries;
    }
}

TEST(GameClockRanges, PassGrainsFollowTheThreadSetting)
{
    const struct
    {
        int setting;
        unsigned count;
        unsigned parts;
        unsigned grain;
    } cases[] = {
        {0, 320, 32, 10}, {4, 320, 32, 10}, {4, 20, 32, 1}, {0, 0, 32, 1},
        {1, 320, 32, 320}, {1, 20, 16, 20}, {8, 160, 16, 10},
    };
    for (const auto& c : cases)
    {
        CGameState::SetThreadSetting(c.setting);
        EXPECT_EQ(CGameState::GetPassGrain(c.count, c.parts), c.grain) << c.setting << " " << c.count;
    }
    CGameState::SetThreadSetting(0);
}

TEST_F(GameClockTest, TheAIRunsOncePerHourAndNotInATutorial)
{
    State().HourlyTick(State().GetChecksums());
    EXPECT_FALSE(State().IsAIPassDone());
    State().RunAIPass();
    EXPECT_TRUE(State().IsAIPassDone());

    State().SetTutorial(true);
    State().HourlyTick(State().GetChecksums());
    EXPECT_TRUE(State().IsAIPassDone());
}

// Every hour ends with this machine's hash, which the keeper's next tick and
// every ping carry. A tick whose hash differs from this machine's own puts
// it out of step (the notice once); a ping whose hash differs from the
// keeper's is a desync, counted and dumped once per machine.
TEST_F(GameClockTest, HashesOfTheHourAreComparedWithTheKeepers)
{
    State().HourlyTick(State().GetChecksums());
    const std::optional<SHourHash> own = State().GetStepWatch().GetLatestOwn();
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->m_Hour, State().GetDate().GetHours());
    EXPECT_EQ(own->m_Hash, State().GetStateHash());
    RunSession();
    // The ping this hour posted carries the hash of the hour before: none.
    State().TakeKeepersHash(own);
    EXPECT_FALSE(State().GetStepWatch().IsOutOfStep());

    std::vector<int> dumped;
    State().GetStepWatch().SetDumpListener([&](const SDesync& desync, const CByteBuffer& save) {
        dumped.push_back(desync.m_MachineId);
        EXPECT_FALSE(save.IsEmpty());
    });
    const SHourHash other{own->m_Hour, own->m_Hash + 1};
    State().TakePingHash(2, own);
    State().TakePingHash(3, other);
    State().TakePingHash(3, other);
    EXPECT_EQ(dumped, (std::vector<int>{3}));
    ASSERT_EQ(State().GetStepWatch().GetDesyncs().size(), 1u);
    EXPECT_EQ(State().GetStepWatch().GetDesyncs()[0].m_KeepersHash, own->m_Hash);

    State().TakeKeepersHash(other);
    State().TakeKeepersHash(other);
    EXPECT_TRUE(State().GetStepWatch().IsOutOfStep());
    EXPECT_EQ(CountLines("Out of step at hour"), 2);
    EXPECT_EQ(Count("dialog DefaultInfoDialog OOS_TITLE OOS_DESC"), 1);
}

// Taken on the workers, an hour's hash is still the hash of the state at its
// tick's end: the next tick waits for it before it changes anything.
TEST_F(GameClockTest, AnHourHashTakenOnTheWorkersIsThatOfTheTicksEnd)
{
    CGameState::SetThreadSetting(4);
    State().SetHourHashInBackground(true, 0);
    State().HourlyTick(State().GetChecksums());
    const std::int32_t hour = State().GetDate().GetHours();
    const std::uint64_t atTheEnd = State().GetStateHash();
    State().HourlyTick(State().GetChecksums());
    const std::uint64_t atTheNextEnd = State().GetStateHash();
    EXPECT_NE(atTheEnd, atTheNextEnd);
    EXPECT_EQ(State().GetStepWatch().FindOwn(hour), std::optional<std::uint64_t>(atTheEnd));
    const std::optional<SHourHash> latest = State().GetStepWatch().GetLatestOwn();
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->m_Hour, hour + 1);
    EXPECT_EQ(latest->m_Hash, atTheNextEnd);
    State().SetHourHashInBackground(false);
    CGameState::SetThreadSetting(0);
}
