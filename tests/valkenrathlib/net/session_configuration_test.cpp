/*
 * Checks how a session configuration is written as text, read back and assigned. WriteText turns
 * an object's members into a string through a text stream in memory, and ReadText parses a string
 * into a fresh configuration. The tests compare the exact default text, read numbers in several
 * notations beside an unknown key, and copy a configuration with every constructor argument filled
 * in.
 */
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
        // The stream writes into the local buffer, so the writer is closed and destroyed in its
        // own scope before the buffer is turned into a string.
        CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
        object.WriteMembers(writer);
        writer.Close();
    }
    return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
}

CSessionConfiguration ReadText(const std::string& text, CReader** out = nullptr)
{
    // The reader is static so that the pointer handed out through out outlives the call. The next
    // ReadText replaces the reader and leaves an earlier pointer dangling, so a test has to query
    // it before it reads again.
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
    // Carriage returns are dropped so that the comparison does not depend on the line ending.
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
    // A leading zero means octal, so 010 is 8, and 0x10 is 16. The address is decimal and lies
    // above 2147483647, so it needs the unsigned range.
    EXPECT_EQ(read.GetStatus(), 8);
    EXPECT_EQ(read.GetPort(), 16);
    EXPECT_EQ(read.GetType(), 16);
    EXPECT_EQ(read.GetSessionName(), "Game");
    EXPECT_EQ(read.GetAddress(), 3232235777u);
    // The unknown key is reported without ending the read: session_name and address stand behind
    // it in the text and still arrived.
    EXPECT_TRUE(reader->HasErrors());
    EXPECT_TRUE(WasLogged(lines, LOG_CATEGORY_VALKENRATH_ERROR));
    ResetLogging();

    const CSessionConfiguration again = ReadText(WriteText(read));
    EXPECT_EQ(WriteText(again), WriteText(read));
}

// Assignment copies every field, the keyword token of the persistent base and
// every number and the name of the version included.
TEST(SessionConfiguration, AssignmentCopiesEveryField)
{
    CVersion version("Korvane 1.2");
    version.SetExecutable(12);
    version.SetData(-34);
    version.SetMinValue(CFixedPoint::FromRaw(1500));
    const CSessionConfiguration source("Session", "10.1.2.3", 4567, "Game", 167838211u, 3,
                                       CSessionConfiguration::MODE_HOST, 5, version, true);
    CSessionConfiguration target;
    // Makes the target's token differ beforehand; with equal tokens the check below would pass
    // even if assignment skipped it.
    target.SetKeywordToken(source.GetKeywordToken() + 7);
    CSessionConfiguration& result = (target = source);

    EXPECT_EQ(&result, &target);
    EXPECT_EQ(target.GetKeywordToken(), source.GetKeywordToken());
    EXPECT_EQ(target.GetSessionName(), "Session");
    EXPECT_EQ(target.GetGameName(), "Game");
    EXPECT_EQ(target.GetAddressText(), "10.1.2.3");
    EXPECT_EQ(target.GetAddress(), 167838211u);
    EXPECT_EQ(target.GetType(), 3);
    EXPECT_EQ(target.GetStatus(), 5);
    EXPECT_EQ(target.GetPort(), 4567);
    EXPECT_EQ(target.GetBasicType(), CSessionConfiguration::MODE_HOST);
    EXPECT_EQ(target.GetVersion().GetName(), "Korvane 1.2");
    EXPECT_EQ(target.GetVersion().GetExecutable(), 12);
    EXPECT_EQ(target.GetVersion().GetData(), -34);
    EXPECT_EQ(target.GetVersion().GetMinValue().GetRaw(), 1500);
    EXPECT_TRUE(target.GetFlag());
}
