/*
 * Checks how a game record is converted from and to the texts of the store, and how it behaves
 * when copied or changed. Status and type are matched by exact text with a fallback for unknown
 * ones, FromRow fills a record by column position, and a copy gets its own data buffer.
 */
#include "lobby/lobby_game_info.h"

#include "vfs/byte_buffer.h"

#include <gtest/gtest.h>

TEST(LobbyGameInfoTest, StoreTextsBothWays)
{
    struct SCase
    {
        const char* m_Text;
        int m_Status;
    };
    // Several texts share status 0, so writing 0 back gives "NEW" whatever was read. The
    // lower-case "running" is not matched and also falls to 0.
    for (const SCase& entry : {SCase{"created", 0}, SCase{"RUNNING_LOBBY", 0}, SCase{"NEW", 0}, SCase{"RUNNING", 1},
                               SCase{"FINNISHED", 2}, SCase{"SAVED", 3}, SCase{"SAVED_LOBBY", 4},
                               SCase{"PUBL_SAVED_LOBBY", 5}, SCase{"running", 0}})
        EXPECT_EQ(LobbyGameStatusFromText(entry.m_Text), entry.m_Status) << entry.m_Text;
    EXPECT_EQ(LobbyGameStatusText(0), "NEW");
    EXPECT_EQ(LobbyGameStatusText(5), "PUBL_SAVED_LOBBY");
    EXPECT_EQ(LobbyGameStatusText(6), "");
    EXPECT_EQ(LobbyGameStatusText(-1), "");
    EXPECT_EQ(LobbyGameTypeFromText("CONCLAVE_TOURNY"), 3);
    // Case counts for types too: this spelling misses 3 and gets the fallback 1.
    EXPECT_EQ(LobbyGameTypeFromText("conclave_tourny"), 1);
    EXPECT_EQ(LobbyGameTypeText(3), "CONCLAVE_TOURNY");
    EXPECT_EQ(LobbyGameTypeText(0), "CONCLAVE_NORMAL");
}

TEST(LobbyGameInfoTest, RecordFromACreatedGamesRow)
{
    const auto game =
        CLobbyGameInfo::FromRow({"7", "Anna's war", "Anna", "created", "1", "pw", "2009-07-03 09:05", "conclave_tourny"});
    EXPECT_EQ(game->m_Identity, 7);
    EXPECT_EQ(game->m_Name, "Anna's war");
    EXPECT_EQ(game->m_Creator, "Anna");
    EXPECT_EQ(game->m_Status, 0);
    EXPECT_TRUE(game->m_Ladder);
    EXPECT_EQ(game->m_Password, "pw");
    EXPECT_EQ(game->m_DateTime, (LobbyValues::SDateTime{2009, 7, 3, 9, 5}));
    EXPECT_EQ(game->m_Type, 1);
    // A short row of the wrong kind gives empty texts and zeros.
    const auto shortRow = CLobbyGameInfo::FromRow({"x", "name", "c", "SAVED", "0"});
    // Text that is no number reads as 0, and columns past the end of the row count as empty, which
    // leaves the type at its fallback 1.
    EXPECT_EQ(shortRow->m_Identity, 0);
    EXPECT_EQ(shortRow->m_Status, 3);
    EXPECT_FALSE(shortRow->m_Ladder);
    EXPECT_EQ(shortRow->m_Password, "");
    EXPECT_EQ(shortRow->m_DateTime, LobbyValues::SDateTime());
    EXPECT_EQ(shortRow->m_Type, 1);
}

TEST(LobbyGameInfoTest, CopiesOwnTheirDataAndPlayersLeaveOneAtATime)
{
    CLobbyGameInfo game;
    game.m_Users = {"Anna", "Bert", "Anna"};
    game.m_Data = std::make_unique<CByteBuffer>("abc", 3);
    const CLobbyGameInfo copy(game);
    ASSERT_NE(copy.m_Data, nullptr);
    // The buffers are two objects, yet the games compare equal, so equality looks at the bytes and
    // not at the pointer.
    EXPECT_NE(copy.m_Data.get(), game.m_Data.get());
    EXPECT_EQ(copy, game);
    game.RemovePlayer("Anna");
    // Only the first "Anna" goes; an unknown name changes nothing.
    EXPECT_EQ(game.m_Users, (std::vector<std::string>{"Bert", "Anna"}));
    game.RemovePlayer("Cleo");
    EXPECT_EQ(game.m_Users.size(), 2u);
    EXPECT_EQ(LobbyGamePasswordVerifier(17, ""), "");
    EXPECT_EQ(LobbyGamePasswordVerifier(17, "pw").size(), 32u);
    // The game's identity goes into the verifier, so the same password gives another text for game
    // 18.
    EXPECT_NE(LobbyGamePasswordVerifier(17, "pw"), LobbyGamePasswordVerifier(18, "pw"));
}
