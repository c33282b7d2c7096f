#include "platform/log.h"
#include "platform/log_sinks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
struct SLine
{
    unsigned m_Category;
    std::string m_File;
    int m_Line;
    std::string m_Text;
};

class CRecordingSink : public CLogger
{
public:
    explicit CRecordingSink(std::vector<SLine>* lines) : m_Lines(lines) {}
    void Log(unsigned category, const std::string& file, int line, const std::string& text) override
    {
        m_Lines->push_back({category, file, line, text});
    }

private:
    std::vector<SLine>* m_Lines;
};

class LogTest : public ::testing::Test
{
protected:
    void TearDown() override { ResetLogging(); }
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST_F(LogTest, LineBeforeRouterIsDiscarded)
{
    ResetLogging();
    CreateLogStream("early.cpp", 1, LOG_CATEGORY_GAME) << "lost" << std::endl;
}

TEST_F(LogTest, RouterSendsByCategoryAndSecondRouteReplacesFirst)
{
    std::vector<SLine> first, second, fallback;
    SetLogRoute(LOG_CATEGORY_GAME, new CRecordingSink(&first));
    SetLogRoute(LOG_CATEGORY_GAME, new CRecordingSink(&second));
    SetDefaultLogSink(new CRecordingSink(&fallback));
    SetLogger(new CLogRouter);

    CreateLogStream("game.cpp", 12, LOG_CATEGORY_GAME) << "turn " << 7 << std::endl;
    LOG(LOG_CATEGORY_AI) << "thinking" << std::endl;

    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].m_Text, "turn 7\n");
    EXPECT_EQ(second[0].m_Line, 12);
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_EQ(fallback[0].m_Category, static_cast<unsigned>(LOG_CATEGORY_AI));
}

TEST_F(LogTest, DebugSinkLineForms)
{
    const struct
    {
        unsigned category;
        const char* file;
        int line;
        const char* expected;
    } cases[] = {
        {LOG_CATEGORY_CLOCK_COARSE, "highprefwinclock", 25, "Clock Coarse[highprefwinclock:25]: No clock found!\n\n"},
        {42, "src\\engine\\thing.cpp", 7, "UNKNOWN CATEGORY: 42  [thing.cpp:7]: No clock found!\n\n"},
        {LOG_CATEGORY_ERROR, "valkenrathlib/files/a.cpp", 3, "Error[a.cpp:3]: No clock found!\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDebugLogSink::FormatLine(c.category, c.file, c.line, "No clock found!\n"), c.expected) << c.file;
}

TEST_F(LogTest, FileSinkWritesCrLfAndSkipsCallStack)
{
    const auto path = std::filesystem::temp_directory_path() / "korvane_log_sink_test.log";
    {
        CLogFileSink sink(path.string());
        ASSERT_TRUE(sink.IsOpen());
        sink.Log(LOG_CATEGORY_GAME, "C:\\src\\clock.cpp", 25, "first\n");
        sink.Log(LOG_CATEGORY_GAME, "clock.cpp", 26, "CALL_STACK");
        sink.Log(LOG_CATEGORY_GAME, "plain", 27, "second\n");
    }
    EXPECT_EQ(ReadFile(path), "[clock.cpp:25]: first\r\n[plain:27]: second\r\n");
    std::filesystem::remove(path);
}

TEST_F(LogTest, InstallGameLogsOpensElevenFilesAndRoutesFour)
{
    const auto folder = std::filesystem::temp_directory_path() / "korvane_log_install_test";
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(InstallGameLogs(folder.string(), "p1"));

    CreateLogStream("setup.cpp", 5, LOG_CATEGORY_SETUP) << "loaded" << std::endl;
    CreateLogStream("x.cpp", 6, LOG_CATEGORY_ERROR) << "to the debugger only" << std::endl;
    ResetLogging();

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        ++files;
        EXPECT_NE(entry.path().filename().string().find("_p1.log"), std::string::npos);
    }
    EXPECT_EQ(files, 11);
    EXPECT_EQ(ReadFile(folder / "setup_p1.log"), "[setup.cpp:5]: loaded\r\n");
    EXPECT_EQ(ReadFile(folder / "error_p1.log"), "");
    std::filesystem::remove_all(folder);
}
