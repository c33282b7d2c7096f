/*
 * Runs the clock's commands on the fixture's game state and checks speed, pausing, lag control,
 * random seeding and the hash that ticks and pings carry. Most tests call Execute directly and so
 * pass by the validity check; the calendar test reads its pings from text and goes through Run.
 * For the lag, the host's day comes from the game date and the peer's day from the ping; the
 * answer shows first as a call on the recording view and, after a session update, as a chat line.
 * The remembered lag days are shared by all pings, so the fixture resets them before each test.
 */
#include "commands/clock_commands.h"

#include "command_fixture.h"
#include "commands/chat_buffer.h"
#include "gui/chat_message.h"
#include "maths/mersenne_twister.h"
#include "support/command_streams.h"

namespace
{
// Collects the texts that the in-game chat receives, so a test can count them and look into them.
class CChatLines : public CChatMessageObserver
{
public:
    void OnChatMessage(const CChatMessage& record) override { m_Texts.push_back(record.GetText()); }
    std::vector<std::string> m_Texts;
};

class ClockCommandsTest : public CommandFixture
{
protected:
    // Turns a day number into the absolute hour at which that day starts; the two helpers below
    // add the hour of the day.
    static std::int32_t DayHours(int day) { return COrvDate::YEAR_ZERO_HOURS + day * COrvDate::HOURS_PER_DAY; }
    void SetHostDay(int day) { State().SetDate(COrvDate::FromHours(DayHours(day) + 5)); }
    // The host stands at hour 5 and the ping at hour 23, so that whole days and not hours must be
    // compared. Day 500 against day 489 is only 246 hours, a little over ten days, but has to
    // count as 11 days of lag.
    void Ping(int peerDay) { CClientPingCommand(DayHours(peerDay) + 23, 2).Execute(); }
};
} // namespace

TEST_F(ClockCommandsTest, SpeedStaysWithinTheFiveSpeeds)
{
    // Speeds run from 0 to 4. At either end a further step leaves the speed where it is: it
    // neither wraps round nor leaves the range.
    const struct
    {
        int start;
        bool increase;
        int expected;
    } cases[] = {{4, true, 4}, {3, true, 4}, {0, false, 0}, {1, false, 0}, {2, true, 3}};
    for (const auto& c : cases)
    {
        State().SetSpeed(c.start);
        if (c.increase)
            CIncreaseGameSpeedCommand().Execute();
        else
            CDecreaseGameSpeedCommand().Execute();
        EXPECT_EQ(State().GetSpeed(), c.expected) << c.start;
    }
}

TEST_F(ClockCommandsTest, PauseLeavesAPausedGameAloneOnlyForMessages)
{
    m_View.m_Paused = true;
    // With its second argument true the command does nothing to a game that is already paused.
    // With false it goes through to the view even then, and the third argument makes the pause a
    // forced one.
    CPauseGame("Anna", true).Execute();
    EXPECT_TRUE(m_View.m_Calls.empty());
    CPauseGame("Anna", false).Execute();
    CPauseGame("Host", false, true).Execute();
    EXPECT_EQ(m_View.m_Calls, (std::vector<std::string>{"pause Anna", "forced pause Host"}));
}

TEST_F(ClockCommandsTest, LaggingMachinesArePausedOrSlowedOncePerHostDay)
{
    State().AddHumanPlayer(CHumanPlayer("Anna", 2, false));
    SetHostDay(500);
    // The in-game chat hears of each pause and slow-down.
    CChatBuffer chat(CChatBuffer::INGAME_ID, nullptr);
    CChatLines lines;
    chat.AddObserver(&lines);

    // 11 days behind: the first ping only remembers the day.
    Ping(489);
    EXPECT_TRUE(m_View.m_Calls.empty());
    // The ping stores the reported date even when it takes no other action.
    EXPECT_EQ(State().FindHumanPlayer(2).GetLastReportedDate().GetHours(), DayHours(489) + 23);
    SetHostDay(501);
    // Host day 501 against 490 is again 11 days, now on a later host day, so the pause is asked
    // for. The second ping on the same host day must not ask again.
    Ping(490);
    Ping(490);
    EXPECT_EQ(m_View.m_Calls, (std::vector<std::string>{"lag pause"}));
    // The pause is announced through the session, so the chat line exists only after the update.
    m_Session->Update();
    ASSERT_EQ(lines.m_Texts.size(), 1u);
    EXPECT_NE(lines.m_Texts[0].find("LAG_PAUSE"), std::string::npos) << lines.m_Texts[0];

    // 10 days behind slows down, with its own first-time rule; 5 days does nothing.
    m_View.m_Calls.clear();
    // Host day 501 against 491 is 10 days, which slows the game instead of pausing it. This first
    // ping only remembers the day; the one at 502 against 492 acts, and 502 against 497 is too
    // small a lag to matter.
    Ping(491);
    SetHostDay(502);
    Ping(492);
    Ping(497);
    EXPECT_EQ(m_View.m_Calls, (std::vector<std::string>{"lower speed"}));
    m_Session->Update();
    EXPECT_EQ(lines.m_Texts.size(), 2u);

    // An unknown player does nothing, even on the time keeper.
    m_View.m_Calls.clear();
    SetHostDay(600);
    // Machine 9 has no player. The lag of 500 days would be far past the limit for a known one.
    CClientPingCommand(DayHours(100), 9).Execute();
    EXPECT_TRUE(m_View.m_Calls.empty());
    // The log was declared after the chat and is destroyed first, so it has to be detached before
    // the test ends.
    chat.RemoveObserver(&lines);
}

TEST_F(ClockCommandsTest, OnlyTheTimeKeeperWatchesTheLag)
{
    State().AddHumanPlayer(CHumanPlayer("Anna", 2, false));
    CSession client("client", "127.0.0.1", CSessionConfiguration::MODE_CLIENT, 1638, 255, 0, 0, CVersion());
    m_View.SetSession(&client);
    // Three host days with a lag of 100 days or more would get past the first-time rule, so the
    // missing calls prove that a client does not act on lag at all.
    for (int day = 0; day < 3; ++day)
    {
        SetHostDay(500 + day);
        Ping(400);
    }
    EXPECT_TRUE(m_View.m_Calls.empty());
    // The client session is a local object. The view must point to the fixture's session again
    // before the client is destroyed.
    m_View.SetSession(m_Session.get());
}

TEST_F(ClockCommandsTest, SeedingReplaysTheDrawsAndFillsTheChecksums)
{
    // Seed 77 with three draws already made: the checksums hold the draw count first and then the
    // seed, and the next random number must be the fourth of that seed.
    CSetRandomSeed(77, 3).Execute();
    EXPECT_EQ(State().GetChecksums(), (std::vector<int>{3, 77}));
    const std::int32_t afterThree = GetRandom();

    CMersenneTwister fresh;
    fresh.Seed(77);
    for (int i = 0; i < 3; ++i)
        fresh.Next();
    EXPECT_EQ(afterThree, fresh.Next());
}

// A loaded game seeded with its own seed and count keeps the checksum list
// of the hour's start that its save holds, and its generator; any other
// seeding fills the list.
TEST_F(ClockCommandsTest, ALoadedGameSeededWithItsOwnStateKeepsItsChecksums)
{
    CSetRandomSeed(77, 3).Execute();
    // One more draw brings the generator to seed 77 with four draws, while the checksum list still
    // says three.
    GetRandom();
    State().SetLoadedGame(true);
    // Seed and count equal the generator's own state, so in a loaded game the list stays at {3,
    // 77}. The generator must also go on undisturbed, with the fifth number of the seed.
    CSetRandomSeed(77, 4).Execute();
    EXPECT_EQ(State().GetChecksums(), (std::vector<int>{3, 77}));
    CMersenneTwister fresh;
    fresh.Seed(77);
    for (int i = 0; i < 4; ++i)
        fresh.Next();
    EXPECT_EQ(GetRandom(), fresh.Next());
    // After the draw above the generator stands at five draws, so a count of 2 is not its own
    // state and the list is filled anew.
    CSetRandomSeed(77, 2).Execute();
    EXPECT_EQ(State().GetChecksums(), (std::vector<int>{2, 77}));

    State().SetLoadedGame(false);
    // The draw brings the count from 2 to 3, so the seeding below matches the generator's state
    // again. In a game that was not loaded that makes no difference.
    GetRandom();
    CSetRandomSeed(77, 3).Execute();
    EXPECT_EQ(State().GetChecksums(), (std::vector<int>{3, 77})) << "a new game's list is always filled";
}

TEST_F(ClockCommandsTest, TheHourlyTickSaysItCannotRunYet)
{
    CHourlyTickCommand({1, 2}).Execute();
    EXPECT_TRUE(WasLogged(m_Lines, LOG_CATEGORY_ERROR));
}

TEST_F(ClockCommandsTest, APingOutsideTheCalendarIsRefusedAndPausesNothing)
{
    State().AddHumanPlayer(CHumanPlayer("Anna", 2, false));
    SetHostDay(COrvDate("1940.1.1").GetTotalDays());
    const std::string onTime = std::to_string(State().GetDate().GetHours());
    const std::string lastDay = std::to_string(FAR_FUTURE_DATE.GetHours());
    const std::string pastLastDay = std::to_string(FAR_FUTURE_DATE.GetHours() + 1);
    // The ping names machine 2, so machine 3 may not send it. The last day of the calendar is
    // included and the hour after it is not. 2147483648 is one more than a signed 32-bit number
    // can hold and must not wrap into a valid date; zero, negative hours and the default date are
    // refused too.
    const struct
    {
        std::string date;
        int sender;
        bool valid;
    } cases[] = {
        {onTime, 2, true},
        {onTime, 3, false},
        {lastDay, 2, true},
        {pastLastDay, 2, false},
        {"2147483648", 2, false},
        {"2147483648", 1, false},
        {"-2147483648", 2, false},
        {"-5", 2, false},
        {"0", 2, false},
        {std::to_string(DEFAULT_DATE.GetHours()), 2, false},
    };
    for (const auto& c : cases)
    {
        const std::string text = "client_ping={ date=" + c.date + " machineid=2 }";
        const std::unique_ptr<CCommand> command = ReadCommandBytes(text, CStream::TYPE_TEXT, "peer");
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(Run(*command, c.sender), c.valid) << c.date << " from " << c.sender;
    }
    // A second host day is past the first-time rule: had these pings run, the game would pause.
    SetHostDay(COrvDate("1940.1.2").GetTotalDays());
    for (const char* date : {"2147483648", "-5"})
    {
        const std::unique_ptr<CCommand> command = ReadCommandBytes(
            std::string("client_ping={ date=") + date + " machineid=2 }", CStream::TYPE_TEXT, "peer");
        ASSERT_NE(command, nullptr);
        EXPECT_FALSE(Run(*command, 2));
    }
    EXPECT_TRUE(m_View.m_Calls.empty());
}

// The tick and the ping carry their maker's latest hash with its hour, in
// both forms; without a hash they write no checksum key, and a list of
// another length reads as no hash.
TEST_F(ClockCommandsTest, TheTickAndThePingCarryTheirHash)
{
    const SHourHash hash{60759366, 0xA121EDCDBABE3423ull};
    const CHourlyTickCommand tick({5, 7}, hash);
    const CClientPingCommand ping(60759367, 2, hash);
    for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const auto readTick = ReadCommandBytes(WriteCommandBytes(tick, form), form);
        ASSERT_NE(readTick, nullptr);
        const auto& tickBack = static_cast<const CHourlyTickCommand&>(*readTick);
        EXPECT_EQ(tickBack.GetHourHash(), hash);
        EXPECT_EQ(tickBack.GetChecksums(), (std::vector<int>{5, 7}));
        const auto readPing = ReadCommandBytes(WriteCommandBytes(ping, form), form);
        ASSERT_NE(readPing, nullptr);
        EXPECT_EQ(static_cast<const CClientPingCommand&>(*readPing).GetHourHash(), hash);
    }
    EXPECT_EQ(WriteCommandText(CClientPingCommand(60759367, 2)).find("checksum"), std::string::npos);
    EXPECT_EQ(WriteCommandText(CHourlyTickCommand({1, 2})).find("checksum"), std::string::npos);
    // A list of two values does not make the whole ping unreadable. The ping comes back without a
    // hash, and the error is logged.
    const auto shortList = ReadCommandBytes("client_ping={ date=60759367 machineid=2 checksum={ 1 2 } }",
                                            CStream::TYPE_TEXT);
    ASSERT_NE(shortList, nullptr);
    EXPECT_FALSE(static_cast<const CClientPingCommand&>(*shortList).GetHourHash().has_value());
    EXPECT_TRUE(WasLogged(m_Lines, LOG_CATEGORY_ERROR));
}
