// The autosave days and the day hook's decision: which days get an autosave
// under each interval and the debug saves, and which machine asks for it.

#include "application/autosave_schedule.h"

#include "application/in_game_idler.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/date.h"
#include "rules/game_settings.h"
#include "support/local_session.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST(AutosaveSchedule, DaysByIntervalAndDebugSaves)
{
    using S = CSettings;
    const struct
    {
        const char* date;
        int interval;
        int debugSaves;
        bool autosave;
    } cases[] = {
        {"1936.2.1", S::INTERVAL_MONTHLY, 0, true},    {"1936.2.2", S::INTERVAL_MONTHLY, 0, false},
        {"1936.1.1", S::INTERVAL_HALFYEAR, 0, true},   {"1936.7.1", S::INTERVAL_HALFYEAR, 0, true},
        {"1936.4.1", S::INTERVAL_HALFYEAR, 0, false},  {"1936.1.1", S::INTERVAL_YEARLY, 0, true},
        {"1936.2.1", S::INTERVAL_YEARLY, 0, false},    {"1940.1.1", S::INTERVAL_FIVE_YEAR, 0, true},
        {"1936.1.1", S::INTERVAL_FIVE_YEAR, 0, false}, {"1936.1.1", S::INTERVAL_NEVER, 0, false},
        {"1936.1.1", 17, 0, false},                    {"1936.4.1", S::INTERVAL_NEVER, 3, true},
        {"1936.10.1", S::INTERVAL_YEARLY, 3, true},    {"1936.2.1", S::INTERVAL_MONTHLY, 3, false},
        {"1936.1.2", S::INTERVAL_MONTHLY, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAutosaveDay(COrvDate(c.date), c.interval, c.debugSaves), c.autosave)
            << c.date << " interval " << c.interval << " debug " << c.debugSaves;

    // Weekly: one day in seven, on the days after a multiple of seven.
    COrvDate day("1936.1.1");
    int weekly = 0;
    for (int i = 0; i < 70; ++i, day.AddDays(1))
        if (IsAutosaveDay(day, S::INTERVAL_WEEKLY, 0))
        {
            ++weekly;
            EXPECT_EQ((day.GetTotalDays() - 1) % 7, 0) << day.ToString();
        }
    EXPECT_EQ(weekly, 10);
}

class InGameAutosaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        m_Session = MakeLocalSession();
        m_Shell.SetSession(m_Session.get());
        COrvIdler::SetCurrent(&m_Shell);
        m_Interval = CSettings::GetInstance().GetAutosave();
        CSettings::GetInstance().SetAutosave(CSettings::INTERVAL_MONTHLY);
    }
    void TearDown() override
    {
        CSettings::GetInstance().SetAutosave(m_Interval);
        COrvIdler::SetCurrent(nullptr);
        CCurrentGameState::SetInstance(nullptr);
    }
    static void SetDate(const char* date) { CCurrentGameState::Get().SetDate(COrvDate(date)); }

    std::unique_ptr<CSession> m_Session;
    CInGameIdler m_Shell;
    int m_Interval = 0;
};

TEST_F(InGameAutosaveTest, ADayOfTheIntervalAsksForTheAutosaveAndTheNextDayDropsIt)
{
    SetDate("1936.2.1");
    m_Shell.OnDayPassed();
    EXPECT_TRUE(m_Shell.IsAutosaveRequested());
    SetDate("1936.2.2");
    m_Shell.OnDayPassed();
    EXPECT_FALSE(m_Shell.IsAutosaveRequested());
    EXPECT_FALSE(m_Shell.IsAutosaveNoticeShown());
}

TEST_F(InGameAutosaveTest, InAMultiplayerGameOnlyTheAuthorityAsksAndEveryMachineHearsIt)
{
    m_Shell.SetMultiplayer(true);
    SetDate("1936.3.1");
    m_Shell.OnDayPassed();
    EXPECT_FALSE(m_Shell.IsAutosaveRequested()) << "the request travels as a command";
    m_Session->Update();
    EXPECT_TRUE(m_Shell.IsAutosaveRequested());

    CSession client(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT, CSessionConfiguration::MODE_CLIENT,
                    CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
    m_Shell.SetSession(&client);
    m_Shell.OnDayPassed();
    m_Shell.SetSession(m_Session.get());
    m_Session->Update();
    EXPECT_FALSE(m_Shell.IsAutosaveRequested()) << "a machine without the authority posts nothing";
}
} // namespace
