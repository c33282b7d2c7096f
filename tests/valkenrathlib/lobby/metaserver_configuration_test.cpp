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
class MetaserverConfigurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Lines));
        char pattern[] = "/tmp/lobbyconfig.XXXXXX";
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
        std::ofstream(m_Folder + "/lobby.conf") << text;
        CMetaserverConfiguration configuration;
        EXPECT_TRUE(configuration.ReadFile(m_Folder + "/lobby.conf"));
        return configuration;
    }
    static std::string Written(const CMetaserverConfiguration& configuration)
    {
        CByteBuffer buffer;
        {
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
    const CMetaserverConfiguration configuration = Read("user = \"lobby\"\npassword = \"hunter22\"\n");
    EXPECT_EQ(configuration.m_User, "lobby");
    EXPECT_EQ(configuration.m_Password, "hunter22");
    EXPECT_EQ(configuration.m_Port, 1635);
    EXPECT_EQ(configuration.m_Game, "conclave");
    EXPECT_EQ(configuration.m_Name, "metaserver");
    EXPECT_EQ(configuration.m_IdleTimeoutSeconds, 60);
    EXPECT_FALSE(configuration.UsesPostgres());
    EXPECT_EQ(configuration.GetSqlitePath(), m_Folder + "/lobby.db");
    EXPECT_TRUE(Logged("read db username lobby"));
    EXPECT_TRUE(Logged("read db password set"));
    EXPECT_FALSE(Logged("hunter22"));

    const std::string written = Written(configuration);
    EXPECT_EQ(written.find("hunter22"), std::string::npos) << written;
    EXPECT_EQ(written.find("lobby\""), std::string::npos) << written;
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
    EXPECT_TRUE(Logged("nonsense"));
    EXPECT_TRUE(Logged("is left out"));

    // What it writes reads back the same, and writes the same again.
    const std::string written = Written(configuration);
    const CMetaserverConfiguration again = Read(written);
    EXPECT_EQ(again.m_Channels, configuration.m_Channels);
    EXPECT_EQ(again.m_Backend, "postgresql");
    EXPECT_EQ(again.m_IdleTimeoutSeconds, 5);
    EXPECT_EQ(again.m_ChannelLimit, 3);
    EXPECT_EQ(Written(again), written);
}
