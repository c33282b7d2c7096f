/*
 * Runs real child programs through CLinuxProcess, which starts them in its constructor, and checks
 * argument passing, failed starts, termination and inherited descriptors. Children that end by
 * themselves are polled before their exit code is read. The splitting of a command line into
 * arguments is checked on strings alone.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Waits at most ten seconds for the child to end; false when it still runs.
bool WaitForEnd(CProcess& process)
{
    for (int i = 0; i < 1000 && process.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !process.IsRunning();
}

class ProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        m_Folder = fs::temp_directory_path() / ("korvane_process_" + std::to_string(getpid()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    fs::path m_Folder;
};
} // namespace

TEST_F(ProcessTest, ArgumentsReachTheProgramWithoutAShell)
{
    // Through a shell each would make a second file or run a command.
    const char* names[] = {"semi; touch injected", "$(touch substituted)", "`touch quoted`", "a && touch b", "*"};
    for (const char* name : names)
    {
        // None of the names holds a slash, so each is one valid file name, even the lone star.
        CLinuxProcess process({"touch", (m_Folder / name).string()});
        ASSERT_TRUE(WaitForEnd(process)) << name;
        EXPECT_EQ(process.GetExitCode(), 0) << name;
        EXPECT_TRUE(fs::exists(m_Folder / name)) << name;
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_Folder))
        ++files;
    EXPECT_EQ(files, std::size(names));
    // An injected command would use a relative name, so its file would appear in the working
    // directory and not in the folder counted above.
    EXPECT_FALSE(fs::exists("injected"));
    EXPECT_FALSE(fs::exists("substituted"));
    EXPECT_FALSE(fs::exists("quoted"));
}

TEST_F(ProcessTest, ProgramThatCannotStartIsNotRunning)
{
    const std::vector<std::string> cases[] = {{}, {""}, {"korvane-no-such-program"}, {(m_Folder / "missing").string()}};
    for (const auto& arguments : cases)
    {
        CLinuxProcess process(arguments);
        EXPECT_FALSE(process.IsRunning());
        // Terminating when no child was started must do no harm, and the exit code stays -1.
        process.Terminate();
        EXPECT_EQ(process.GetExitCode(), -1);
    }
    CNullProcess inert;
    EXPECT_FALSE(inert.IsRunning());
}

TEST_F(ProcessTest, TerminateEndsARunningChild)
{
    CLinuxProcess process({"sleep", "30"});
    EXPECT_TRUE(process.IsRunning());
    process.Terminate();
    EXPECT_FALSE(process.IsRunning());
}

TEST_F(ProcessTest, ChildGetsOnlyTheStandardStreams)
{
    // Opened without O_CLOEXEC, so a child would inherit it by default.
    const int descriptor = open((m_Folder / "open").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(descriptor, 3);
    CLinuxProcess process({"sh", "-c", "test -e /proc/self/fd/" + std::to_string(descriptor)});
    ASSERT_TRUE(WaitForEnd(process));
    // The test command exits with 1 when the path is missing; 0 would mean that the descriptor
    // leaked into the child.
    EXPECT_EQ(process.GetExitCode(), 1);
    close(descriptor);
}

TEST(SplitCommandLine, QuotesGroupAndNothingElseIsSpecial)
{
    // Blanks between words give no argument, but an empty pair of double quotes gives an empty
    // one. Single quotes do not group.
    const struct
    {
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {"  player  intro.ogv ", {"player", "intro.ogv"}},
        {"\"/opt/my player/play\" \"a b\" c", {"/opt/my player/play", "a b", "c"}},
        {"play x;rm $(y) 'z w'", {"play", "x;rm", "$(y)", "'z", "w'"}},
        {"a \"\" b", {"a", "", "b"}},
        {"\ttab\targs", {"tab", "args"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}
