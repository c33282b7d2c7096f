/*
 * Installs the game logs into a temporary write folder, writes one line to each of four
 * categories, then compares the resulting files and the captured stderr with the exact text
 * expected.
 */
#include "gamestate/game_logs.h"

#include "platform/log.h"
#include "support/read_file.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TEST(GameLogs, ElevenFilesOpenedFiveRoutedWithCrLf)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "game_logs_XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's writable buffer,
    // and the user path can only be taken from the pattern afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path user = pattern;
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));

    ASSERT_TRUE(InstallGameLogs("p1"));
    CreateLogStream("setup.cpp", 5, LOG_CATEGORY_SETUP) << "loaded" << std::endl;
    // Capture begins after the setup line, so the console text covers just the two error
    // categories and the AI one.
    testing::internal::CaptureStderr();
    CreateLogStream("x.cpp", 6, LOG_CATEGORY_ERROR) << "bad data" << std::endl;
    CreateLogStream("y.cpp", 7, LOG_CATEGORY_VALKENRATH_ERROR) << "no such file" << std::endl;
    CreateLogStream("z.cpp", 8, LOG_CATEGORY_AI) << "to the debugger only" << std::endl;
    const std::string console = testing::internal::GetCapturedStderr();
    ResetLogging();
    CVirtualFileSystem::Shutdown();

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(user / "logs"))
    {
        ++files;
        EXPECT_NE(entry.path().filename().string().find("_p1.log"), std::string::npos);
    }
    EXPECT_EQ(files, 11);
    // The stream was ended with std::endl, yet the file must hold a carriage return before the
    // newline, after the "[file:line]: " prefix built from the CreateLogStream arguments.
    EXPECT_EQ(ReadFile(user / "logs" / "setup_p1.log"), "[setup.cpp:5]: loaded\r\n");
    // Both error categories reach the error log and still reach the debugger output.
    EXPECT_EQ(ReadFile(user / "logs" / "error_p1.log"), "[x.cpp:6]: bad data\r\n[y.cpp:7]: no such file\r\n");
    EXPECT_NE(console.find("[x.cpp:6]: bad data"), std::string::npos) << console;
    EXPECT_NE(console.find("[y.cpp:7]: no such file"), std::string::npos) << console;
    EXPECT_NE(console.find("[z.cpp:8]: to the debugger only"), std::string::npos) << console;
    // The AI line appears on stderr alone, so its file stays empty.
    EXPECT_EQ(ReadFile(user / "logs" / "ai_p1.log"), "");
    EXPECT_EQ(ReadFile(user / "logs" / "system_error_p1.log"), "");
    std::filesystem::remove_all(user);
}
