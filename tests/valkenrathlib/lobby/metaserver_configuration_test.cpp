// The lobby server's configuration file: defaults, what is read, what is
// written and what is logged.

#include "lobby/metaserver_configuration.h"
#include "persistence/writer.h"
#include "support/recording_logger.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{
// Runs each configuration text through a real file and the real reader, while log lines are
// captured in a vector, so a test can compare parsed members, collected errors, written text and
// log output. Read parses and Written serialises into memory; the round-trip test feeds the result
// of one to the other. Log lines gather from SetUp on, so Logged also sees those of earlier Read
// calls in the same test.
class MetaserverConfigurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder gets a pointer to m_Lines, so TearDown has to reset logging while the
        // fixture still exists; a later log line would otherwise go to a destroyed vector.
        SetLogger(new CRecordingLogger(&m_Lines));
        char pattern[] = "/tmp/lobbyconfig.XXXXXX";
        // mkdtemp fills in the X characters in place, which is why the pattern is a writable array
        // and is copied to m_Folder only after the call succeeded.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override
    {
        ResetLogging();
        std::filesystem::remove_all(m_Folder);
    }
    CMetaserverConfiguration Read(const std::string& text)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadFile opens it. Every call truncates the same lobby.conf, so nothing
        // of an earlier Read remains in it.
        std::ofstream(m_Folder + "/lobby.conf") << text;
        CMetaserverConfiguration configuration;
        // True means that the file could be read, not that it was free of errors: the cases with
        // bad values pass through here too. EXPECT is needed because ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(configuration.ReadFile(m_Folder + "/lobby.conf"));
        return configuration;
    }
    static std::string Written(const CMetaserverConfiguration& configuration)
    {
        CByteBuffer buffer;
        {
            // The stream writes into the buffer declared outside this block, so the buffer
            // outlives the writer, and the writer is closed and gone before the bytes are read.
            CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
            configuration.WriteMembers(writer);
            writer.Close();
        }
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
    }
    bool Logged(const std::string& text) const
    {
        return std::any_of(m_Lines.begin(), m_Lines.end(),
                           [&text](const SLoggedLine& line) { return line.m_Text.find(text) != std::string::npos; });
    }

    std::vector<SLoggedLine> m_Lines;
    std::string m_Folder;
};
} // namespace

TEST_F(MetaserverConfigurationTest, TheDatabaseLoginIsReadButNeitherWrittenNorItsPasswordLogged)
{
    // Only the login is given, so the other members checked below show their defaults.
    const CMetaserverConfiguration configuration = Read("user = \"lobby\"\npassword = \"hunter22\"\n");
    EXPECT_EQ(configuration.m_User, "lobby");
    EXPECT_EQ(configuration.m_Password, "hunter22");
    EXPECT_EQ(configuration.m_Port, 1635);
    EXPECT_EQ(configuration.m_Game, "conclave");
    EXPECT_EQ(configuration.m_Name, "metaserver");
    EXPECT_EQ(configuration.m_IdleTimeoutSeconds, 60);
    EXPECT_FALSE(configuration.UsesPostgres());
    // The database path is derived from the configuration file's own: same folder and stem, with
    // lobby.conf giving lobby.db.
    EXPECT_EQ(configuration.GetSqlitePath(), m_Folder + "/lobby.db");
    EXPECT_TRUE(Logged("read db username lobby"));
    // The log tells that a password was set, not which. This line also shows that the password was
    // processed, which gives the negative check after it its meaning.
    EXPECT_TRUE(Logged("read db password set"));
    EXPECT_FALSE(Logged("hunter22"));

    const std::string written = Written(configuration);
    EXPECT_EQ(written.find("hunter22"), std::string::npos) << written;
    EXPECT_EQ(written.find("lobby\""), std::string::npos) << written;
    // A value that must be there proves that something was written; empty output would pass both
    // searches above.
    EXPECT_NE(written.find("conclave"), std::string::npos) << written;
}

TEST_F(MetaserverConfigurationTest, ChannelsAndTheServersOwnSettingsAreReadAndABadLineIsPassedOver)
{
    const CMetaserverConfiguration configuration =
        Read("channellist = { channel = { name = \"General\" } any = { name = \"Staff\" type = 2 password = \"k\" }\n"
             "channel = { name = \"" + std::string(70, 'n') + "\" } }\n"
             "backend = \"postgresql\"\ndatabase = \"lobby\"\nlisten = \"127.0.0.1\"\nidle_timeout = 5\n"
             "motd = \"Hello\"\nchannel_limit = 3\nnonsense = 4\nport = 1700\n");
    ASSERT_EQ(configuration.m_Channels.size(), 2u);
    EXPECT_EQ(configuration.m_Channels[0], CMetaserverChannel("General", 1, ""));
    EXPECT_EQ(configuration.m_Channels[1], CMetaserverChannel("Staff", 2, "k"));
    EXPECT_TRUE(configuration.UsesPostgres());
    EXPECT_EQ(configuration.GetDatabaseSettings().m_Database, "lobby");
    EXPECT_EQ(configuration.m_Listen, "127.0.0.1");
    EXPECT_EQ(configuration.m_IdleTimeoutSeconds, 5);
    EXPECT_EQ(configuration.m_MessageOfTheDay, "Hello");
    EXPECT_EQ(configuration.m_ChannelLimit, 3);
    EXPECT_EQ(configuration.m_Port, 1700);
    // The unknown key and the channel left out are the file's errors, each
    // with its line.
    ASSERT_EQ(configuration.GetErrors().size(), 2u);
    EXPECT_NE(configuration.GetErrors()[0].find("lobby.conf line 2: channellist: a channel is left out"),
              std::string::npos)
        << configuration.GetErrors()[0];
    EXPECT_NE(configuration.GetErrors()[1].find("lobby.conf line 9: Unexpected token: nonsense"), std::string::npos)
        << configuration.GetErrors()[1] << " / " << configuration.GetErrors()[0];

    // What it writes reads back the same, and writes the same again.
    const std::string written = Written(configuration);
    const CMetaserverConfiguration again = Read(written);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(again.GetErrors().empty()) << again.GetErrors().front();
    EXPECT_EQ(again.m_Channels, configuration.m_Channels);
    EXPECT_EQ(again.m_Backend, "postgresql");
    EXPECT_EQ(again.m_IdleTimeoutSeconds, 5);
    EXPECT_EQ(again.m_ChannelLimit, 3);
    // Comparing the whole text also covers members that are not compared one by one here.
    EXPECT_EQ(Written(again), written);
}

TEST_F(MetaserverConfigurationTest, EveryErrorAndValueOutOfRangeIsKeptWithItsFileLineAndKey)
{
    struct SCase
    {
        std::string m_Text;
        // A fragment to be found anywhere in the first error, so an entry may leave out the bounds
        // or the line number.
        std::string m_Error;
    };
    const std::vector<SCase> cases = {
        {"port = 99999999", "line 1: port: 99999999 is out of its range 1 to 65535"},
        {"port = -1", "line 1: port: -1 is out of its range 1 to 65535"},
        {"port = 0", "line 1: port: 0 is out of its range"},
        {"motd = \"Hi\"\nport = many", "line 2: port: \"many\" is no whole number"},
        {"backend = \"oracle\"", "line 1: backend: \"oracle\" is neither \"sqlite\" nor \"postgresql\""},
        {"idle_timeout = 0", "line 1: idle_timeout: 0 is out of its range 1 to 86400"},
        {"channel_limit = -3", "line 1: channel_limit: -3 is out of its range 0 to 10000"},
        {"connections_per_address = 0", "line 1: connections_per_address: 0 is out of its range 1 to 4095"},
        {"login_timeout = 99999", "line 1: login_timeout: 99999 is out of its range 1 to 3600"},
        {"port = 1700\nfrob = 3", "line 2: Unexpected token: frob"},
        {"port = @@@", "line 1: port: \"@@@\" is no whole number"},
        {"port = 1700\nchannellist = { channel = { name = \"G\" }", "channellist: the block is not closed"},
        {"port = 1700 }\nmotd = \"x\"", "line 1: a \"}\" that closes no block"},
        {"", "line 1: the file holds no settings"},
        {"# nothing but a comment\n", "the file holds no settings"},
    };
    for (const SCase& entry : cases)
    {
        const CMetaserverConfiguration configuration = Read(entry.m_Text);
        // Has to be an ASSERT, since front() on an empty list is undefined.
        ASSERT_FALSE(configuration.GetErrors().empty()) << entry.m_Text;
        const std::string& error = configuration.GetErrors().front();
        EXPECT_NE(error.find(m_Folder + "/lobby.conf "), std::string::npos) << error;
        EXPECT_NE(error.find(entry.m_Error), std::string::npos) << entry.m_Text << " gave: " << error;
    }
    // A value out of range keeps the default.
    EXPECT_EQ(Read("port = 99999999").m_Port, CMetaserverConfiguration::DEFAULT_PORT);
    // Values inside their ranges, with the port at its upper bound of 65535, give no error. The
    // connection string holds spaces and equals signs of its own and must arrive whole.
    const CMetaserverConfiguration good =
        Read("port = 65535\nconnections_per_address = 4\nlogin_timeout = 5\nbackend = \"postgresql\"\n"
             "conninfo = \"host=/tmp port=5433\"");
    EXPECT_TRUE(good.GetErrors().empty()) << good.GetErrors().front();
    EXPECT_EQ(good.m_Port, 65535);
    EXPECT_EQ(good.m_ConnectionsPerAddress, 4);
    EXPECT_EQ(good.m_LoginTimeoutSeconds, 5);
    EXPECT_EQ(good.GetDatabaseSettings().m_ConnectionInfo, "host=/tmp port=5433");
}
