#include "net/session_configuration.h"

#include "support/command_streams.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
std::string WriteText(const CPersistent& object)
{
    CByteBuffer buffer;
    {
        CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
        object.WriteMembers(writer);
        writer.Close();
    }
    return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
}

CSessionConfiguration ReadText(const std::string& text, CReader** out = nullptr)
{
    static std::unique_ptr<CReader> reader;
    reader = MakeCommandReader(text, CStream::TYPE_TEXT, "configuration");
    CSessionConfiguration configuration;
    configuration.Read(*reader);
    if (out != nullptr)
        *out = reader.get();
    return configuration;
}
} // namespace

TEST(SessionConfiguration, DefaultTextIsSevenMembersInOrder)
{
    std::string text = WriteText(CSessionConfiguration());
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    EXPECT_EQ(text, "port=0\ntype=0\nstring_address=\"\"\nstatus=0\nsession_name=\"INVALID\"\naddress=0\nbasic_type=2\n");
}

TEST(SessionConfiguration, NumbersInEveryIntegerFormAndUnknownKeysReported)
{
    std::vector<SLoggedLine> lines;
    SetLogger(new CRecordingLogger(&lines));
    CReader* reader = nullptr;
    const CSessionConfiguration read =
        ReadText("status = 010 port = 0x10 type = 0x10 bogus = 3 session_name = \"Game\" address = 3232235777", &reader);
    EXPECT_EQ(read.GetStatus(), 8);
    EXPECT_EQ(read.GetPort(), 16);
    EXPECT_EQ(read.GetType(), 16);
    EXPECT_EQ(read.GetSessionName(), "Game");
    EXPECT_EQ(read.GetAddress(), 3232235777u);
    EXPECT_TRUE(reader->HasErrors());
    EXPECT_TRUE(WasLogged(lines, LOG_CATEGORY_VALKENRATH_ERROR));
    ResetLogging();

    const CSessionConfiguration again = ReadText(WriteText(read));
    EXPECT_EQ(WriteText(again), WriteText(read));
}
