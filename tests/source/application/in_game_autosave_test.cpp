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
#include "platform/linux_system.h"
#include "platform/log.h"
#include "platform/system.h"
#include "support/local_session.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
TEST(AutosaveSchedule, DaysByIntervalAndDebugSaves)
{
    using S = CSettings;
    // Each row is a date, an interval, the debug saves value and the expected verdict. A debug
    // value above zero replaces the interval instead of adding to it: with 3, 1 April is due even
    // under INTERVAL_NEVER, while 1 February is not, even under the monthly interval that picks it
    // when the value is 0. The five-year rows turn on the year, 1940 being due and 1936 not, and
    // an interval outside the known ones, such as 17, gives no autosave.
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
    // Seventy days in a row are ten whole weeks, so the count is ten whatever weekday the run
    // starts on.
    for (int i = 0; i < 70; ++i, day.AddDays(1))
        if (IsAutosaveDay(day, S::INTERVAL_WEEKLY, 0))
        {
            ++weekly;
            EXPECT_EQ((day.GetTotalDays() - 1) % 7, 0) << day.ToString();
        }
    // The remainder check in the loop would also pass if no day were picked at all, so the count
    // is needed beside it.
    EXPECT_EQ(weekly, 10);
}

// Puts a shell and a local session into process-wide state: the current idler, the game state and
// the settings. The fixture owns the session and hands the shell a plain pointer; m_Shell is
// declared after m_Session and so is destroyed before it.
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
        // Monthly makes the first of any month due, which the dates in the tests below rely on.
        CSettings::GetInstance().SetAutosave(CSettings::INTERVAL_MONTHLY);
    }
    void TearDown() override
    {
        CSettings::GetInstance().SetAutosave(m_Interval);
        // Cleared while m_Shell still exists, as the static pointer would otherwise outlive it.
        COrvIdler::SetCurrent(nullptr);
        CCurrentGameState::SetInstance(nullptr);
    }
    // Moves the date without running the day hook, so a test calls OnDayPassed itself.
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
    // No Update runs between the two days, so it is the hook that takes back a request not yet
    // served.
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
    // The client session is a local of this test, so the shell must be pointed back before it goes
    // out of scope.
    m_Shell.SetSession(m_Session.get());
    m_Session->Update();
    // The flag was true before the client's turn and the date is still 1 March, so false here
    // means the hook cleared it and the update did not raise it again.
    EXPECT_FALSE(m_Shell.IsAutosaveRequested()) << "a machine without the authority posts nothing";
}

// Autosaves written into a write folder of the test's own.
class InGameAutosaveRotationTest : public InGameAutosaveTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_User.IsMade());
        // Renames go through the platform's system object.
        CSystem::SetInstance(std::make_unique<CLinuxSystem>());
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.GetPath().string()));
        InGameAutosaveTest::SetUp();
        // Installed last, so ErrorLines counts nothing logged during the set-up.
        SetLogger(new CRecordingLogger(&m_Lines));
    }
    void TearDown() override
    {
        // The recorder was given a pointer to m_Lines, so logging is reset while that vector still
        // exists. The rest is undone in the reverse order of SetUp.
        ResetLogging();
        InGameAutosaveTest::TearDown();
        CVirtualFileSystem::Shutdown();
        CSystem::SetInstance(nullptr);
    }
    // The autosave of the date: the frame after the request shows the notice,
    // the one after it writes.
    void Autosave(const char* date)
    {
        SetDate(date);
        // Raises the request directly, so the interval plays no part here.
        m_Shell.SetAutosaveRequest(true);
        m_Shell.Update(true);
        EXPECT_TRUE(m_Shell.IsAutosaveNoticeShown());
        m_Shell.Update(true);
        // Holds for a failed write too: the request is dropped, not tried again on the next frame.
        EXPECT_FALSE(m_Shell.IsAutosaveRequested());
    }
    std::filesystem::path Saved(const char* name) const { return m_User.GetPath() / "save games" / name; }
    // A file that is missing reads as an empty string.
    std::string Read(const char* name) const
    {
        std::ifstream file(Saved(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    int ErrorLines() const
    {
        int count = 0;
        for (const SLoggedLine& line : m_Lines)
            count += line.m_Category == LOG_CATEGORY_ERROR ? 1 : 0;
        return count;
    }

    CTempFolder m_User{"autosave_user"};
    std::vector<SLoggedLine> m_Lines;
};

TEST_F(InGameAutosaveRotationTest, ThreeAutosavesRotateAndAFailedWriteKeepsThemAll)
{
    Autosave("1936.2.1");
    EXPECT_TRUE(std::filesystem::exists(Saved("autosave.kvnr")));
    EXPECT_FALSE(std::filesystem::exists(Saved("oldautosave.kvnr")));
    const std::string first = Read("autosave.kvnr");
    Autosave("1936.3.1");
    EXPECT_EQ(Read("oldautosave.kvnr"), first);
    EXPECT_FALSE(std::filesystem::exists(Saved("olderautosave.kvnr")));
    Autosave("1936.4.1");
    // After April the names hold April, March and February, newest first; May moves them to May,
    // April and March, and February's file is gone.
    Autosave("1936.5.1");
    EXPECT_NE(Read("olderautosave.kvnr"), first) << "the oldest went";
    EXPECT_NE(Read("autosave.kvnr").find("1936.5.1"), std::string::npos);
    // No error so far, so the one counted at the end comes from the blocked write.
    EXPECT_EQ(ErrorLines(), 0);

    // A write that cannot be made (the staging name is taken by a folder)
    // leaves the three autosaves as they were and logs the failure.
    const std::string before[] = {Read("autosave.kvnr"), Read("oldautosave.kvnr"), Read("olderautosave.kvnr")};
    std::filesystem::remove(Saved("autosave.staged"));
    // The inner folder keeps the staging folder from being empty, so a plain remove cannot clear
    // it out of the way.
    std::filesystem::create_directories(Saved("autosave.staged") / "blocked");
    Autosave("1936.6.1");
    EXPECT_EQ(Read("autosave.kvnr"), before[0]);
    EXPECT_EQ(Read("oldautosave.kvnr"), before[1]);
    EXPECT_EQ(Read("olderautosave.kvnr"), before[2]);
    EXPECT_GE(ErrorLines(), 1);
}

// A rename that fails once the new autosave is written (the next name is
// taken by a folder) keeps the autosaves there and leaves no staged file.
TEST_F(InGameAutosaveRotationTest, AFailedRenameKeepsTheAutosavesAndLeavesNoStagedFile)
{
    Autosave("1936.2.1");
    const std::string first = Read("autosave.kvnr");
    // A file cannot be renamed onto a folder, so moving the February autosave to this name fails.
    std::filesystem::create_directories(Saved("oldautosave.kvnr"));
    Autosave("1936.3.1");
    EXPECT_EQ(Read("autosave.kvnr"), first);
    EXPECT_FALSE(std::filesystem::exists(Saved("autosave.staged")));
    EXPECT_GE(ErrorLines(), 1);
}

// A save of the menu over a folder fails, says so and leaves no temporary file.
TEST_F(InGameAutosaveRotationTest, ASaveThatCannotTakeItsNameFailsAndLeavesNoTemporaryFile)
{
    // This also creates the "save games" folder, as no autosave has run before in this test.
    std::filesystem::create_directories(Saved("taken.kvnr"));
    EXPECT_FALSE(m_Shell.SaveGameTo("save games/taken.kvnr"));
    EXPECT_TRUE(std::filesystem::is_directory(Saved("taken.kvnr")));
    EXPECT_FALSE(std::filesystem::exists(Saved("taken.kvnr.tmp")));
    EXPECT_GE(ErrorLines(), 1);
}
} // namespace
