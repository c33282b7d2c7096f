/*
 * Checks how log lines travel from a stream through the installed router to the sink set for their
 * category, or to the default sink, and how the debug and file sinks format them. The logger,
 * routes and default sink are shared by the whole process, so the fixture resets them after each
 * test. The recording sinks write to vectors local to a test body, so nothing may be logged
 * between the end of the body and that reset.
 */
#include "platform/log.h"
#include "platform/log_sinks.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class LogTest : public ::testing::Test
{
protected:
    void TearDown() override { ResetLogging(); }
};

} // namespace

TEST_F(LogTest, LineBeforeRouterIsDiscarded)
{
    ResetLogging();
    // The sinks wait already; only the router is missing.
    std::vector<SLoggedLine> routed, fallback;
    SetLogRoute(LOG_CATEGORY_GAME, new CRecordingLogger(&routed));
    SetDefaultLogSink(new CRecordingLogger(&fallback));
    CreateLogStream("early.cpp", 1, LOG_CATEGORY_GAME) << "lost" << std::endl;
    LOG(LOG_CATEGORY_AI) << "lost too" << std::endl;
    EXPECT_TRUE(routed.empty());
    EXPECT_TRUE(fallback.empty());

    // The router installed later carries what follows, never the early lines.
    SetLogger(new CLogRouter);
    CreateLogStream("late.cpp", 2, LOG_CATEGORY_GAME) << "kept" << std::endl;
    // Exactly one line shows that the earlier text was not queued and replayed when the router
    // arrived.
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0].m_Text, "kept\n");
    EXPECT_EQ(routed[0].m_File, "late.cpp");
    EXPECT_TRUE(fallback.empty());
}

TEST_F(LogTest, RouterSendsByCategoryAndSecondRouteReplacesFirst)
{
    std::vector<SLoggedLine> first, second, fallback;
    SetLogRoute(LOG_CATEGORY_GAME, new CRecordingLogger(&first));
    SetLogRoute(LOG_CATEGORY_GAME, new CRecordingLogger(&second));
    SetDefaultLogSink(new CRecordingLogger(&fallback));
    SetLogger(new CLogRouter);

    CreateLogStream("game.cpp", 12, LOG_CATEGORY_GAME) << "turn " << 7 << std::endl;
    // This category has no route, so its line goes to the default sink.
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
    // Only the part after the last slash or backslash is printed as the file, and one newline is
    // added to the message's own. A number without a known category, such as 42, is printed
    // itself.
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

TEST_F(LogTest, FileSinkWritesLineFormAndSkipsCallStack)
{
    auto* buffer = new CByteBuffer;
    {
        CLogFileSink sink(std::make_unique<CMemoryStream>(buffer, CStream::TYPE_TEXT, true, true));
        sink.Log(LOG_CATEGORY_GAME, "C:\\src\\clock.cpp", 25, "first\n");
        // A message of exactly this text leaves nothing behind, not even its file and line prefix.
        sink.Log(LOG_CATEGORY_GAME, "clock.cpp", 26, "CALL_STACK");
        sink.Log(LOG_CATEGORY_GAME, "plain", 27, "second\n");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetSize()), "[clock.cpp:25]: first\n[plain:27]: second\n");
    }
}
