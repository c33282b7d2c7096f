// What the multiplayer menu makes of typed texts and found games.

#include "frontend/multiplayer_configurations.h"

#include "files/version.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_configuration.h"
#include "text/localised_text.h"

#include <gtest/gtest.h>

#include <string>

// Checks the menu's text helpers and configuration makers against worked inputs. Typed texts go
// through trimming, cleaning and cutting. Found games are compared in pairs, and the
// configurations for hosting, joining and scanning are read back through their getters. The last
// test works on the shared network settings, so it copies them first and writes the copy back at
// the end.
TEST(MultiplayerTexts, TypedTextsAreTrimmedCleanedAndCut)
{
    const std::string longName(80, 'a');
    // 63 letters and a two-byte letter across the limit of 64 bytes.
    const std::string acrossTheLimit = std::string(63, 'b') + "\xC3\xA9" + "tail";
    struct SCase
    {
        std::string m_Typed, m_Clean;
    };
    // A control byte goes, but the printable rest of an escape sequence stays, as in "[31m". The
    // cut keeps letters whole: 63 bytes and a two-byte letter make 65, so the letter falls
    // entirely and 63 bytes remain.
    for (const SCase& entry : {
             SCase{" \t 192.168.0.7\r\n", "192.168.0.7"},
             SCase{"\n\t \r", ""},
             SCase{"Anna\x1b[31m", "Anna[31m"},
             SCase{"Bert\x07\x7f Berg", "Bert Berg"},
             SCase{"  Cara\x01  ", "Cara"},
             SCase{longName, std::string(64, 'a')},
             SCase{acrossTheLimit, std::string(63, 'b')},
             SCase{"J\xC3\xB6rg", "J\xC3\xB6rg"},
         })
        EXPECT_EQ(CleanTypedText(entry.m_Typed), entry.m_Clean) << entry.m_Typed;
    EXPECT_EQ(TrimBlanks(" a b "), "a b");
    // Once the blanks and the control byte are gone nothing is left, so the localised default name
    // takes their place.
    EXPECT_EQ(CleanPlayerName(" \x1b "), GetLocalisedText("FE_PLAYER"));
    EXPECT_EQ(CleanPlayerName("anna"), "anna");
}

TEST(MultiplayerTexts, FoundGamesAreOneWhenAddressPortAndWordMatch)
{
    const CVersion version;
    const CSessionConfiguration game("LobbySession", "10.0.0.4", 1633, "Spring", 7, 6, 0, 1, version, true);
    const CSessionConfiguration renamed("LobbySession", "10.0.0.4", 1633, "Winter", 7, 6, 0, 2, version, false);
    const CSessionConfiguration otherPort("LobbySession", "10.0.0.4", 1634, "Spring", 7, 6, 0, 1, version, true);
    const CSessionConfiguration otherWord("LobbySession", "10.0.0.4", 1633, "Spring", 8, 6, 0, 1, version, true);
    // The two differ in the game's name and in later values, none of which count towards identity.
    EXPECT_TRUE(IsSameGame(game, renamed));
    EXPECT_FALSE(IsSameGame(game, otherPort));
    EXPECT_FALSE(IsSameGame(game, otherWord));
}

TEST(MultiplayerTexts, TheMenusConfigurationsAndTheOfflineSession)
{
    const SNetworkSettings saved = SNetworkSettings::Get();
    EXPECT_EQ(SNetworkSettings::GAME_PORT, 1633);
    const CVersion version("Kvnr 1.0");
    const CSessionConfiguration host = MakeHostConfiguration("Spring", version);
    EXPECT_EQ(host.GetSessionName(), "LobbySession");
    EXPECT_EQ(host.GetAddressText(), "localhost");
    EXPECT_EQ(host.GetPort(), SNetworkSettings::GAME_PORT);
    EXPECT_EQ(host.GetType(), HOSTED_GAME_TYPE);
    EXPECT_EQ(host.GetBasicType(), CSessionConfiguration::MODE_HOST);
    EXPECT_TRUE(CVersion::IsEqual(host.GetVersion(), version));
    const CSessionConfiguration join = MakeJoinConfiguration("10.0.0.4");
    EXPECT_EQ(join.GetGameName(), "10.0.0.4");
    EXPECT_EQ(join.GetBasicType(), CSessionConfiguration::MODE_CLIENT);
    EXPECT_EQ(join.GetPort(), SNetworkSettings::GAME_PORT);
    EXPECT_EQ(MakeScanConfiguration(version).GetBasicType(), CSessionConfiguration::MODE_CLIENT);
    EXPECT_EQ(MakePlaceholderConfiguration().GetStatus(), 0);
    const auto offline = MakeOfflineSession();
    EXPECT_EQ(offline->GetSessionName(), CSession::INITIAL_SESSION_NAME);
    EXPECT_FALSE(offline->IsMultiplayer());
    // A failed EXPECT does not end the test, so the settings are put back even then.
    SNetworkSettings::Get() = saved;
}
