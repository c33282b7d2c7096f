#include "application/game_logs.h"

#include "platform/log.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(GameLogs, ElevenFilesOpenedFourRoutedWithCrLf)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "game_logs_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path user = pattern;
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));

    ASSERT_TRUE(InstallGameLogs("p1"));
    CreateLogStream("setup.cpp", 5, LOG_CATEGORY_SETUP) << "loaded" << std::endl;
    CreateLogStream("x.cpp", 6, LOG_CATEGORY_ERROR) << "to the debugger only" << std::endl;
    ResetLogging();
    CVirtualFileSystem::Shutdown();

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(user / "logs"))
    {
        ++files;
        EXPECT_NE(entry.path().filename().string().find("_p1.log"), std::string::npos);
    }
    EXPECT_EQ(files, 11);
    EXPECT_EQ(ReadFile(user / "logs" / "setup_p1.log"), "[setup.cpp:5]: loaded\r\n");
    EXPECT_EQ(ReadFile(user / "logs" / "error_p1.log"), "");
    std::filesystem::remove_all(user);
}
