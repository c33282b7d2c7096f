/*
 * Builds sample games, users and channels and puts them into one command of each lobby class.
 * MakeGame and MakeUser return fresh records that a caller may change, while KeptGame and
 * KeptChannel hand out constant ones whose address can be stored in a command.
 * MakeFilledLobbyCommands combines both and gives the caller ownership of the commands.
 */
#pragma once
// One filled command of every lobby class, for the round-trip tables.

#include "gui/chat_message.h"
#include "lobby/lobby_answers.h"
#include "lobby/lobby_requests.h"
#include "lobby/lobby_handlers.h"
#include "vfs/byte_buffer.h"

#include <memory>
#include <string>
#include <vector>

namespace LobbyTestRecords
{
// Without data, m_Data stays as the record's constructor left it; the other members are the same
// either way, so two calls with the same argument give equal games.
inline CLobbyGameInfo MakeGame(bool withData)
{
    CLobbyGameInfo game;
    game.m_Users = {"Anna", "Bert"};
    if (withData)
    {
        // Holds two bytes outside printable text, to show that data is carried as bytes. The blank
        // after \xFF ends the escape, and as there is no zero byte the string takes all 13 bytes.
        const std::string bytes = "saved \x01\xFF game";
        game.m_Data = std::make_unique<CByteBuffer>(bytes.data(), bytes.size());
    }
    game.m_Status = 4;
    game.m_Type = CLobbyGameInfo::TYPE_TOURNAMENT;
    game.m_Address = 0x7F000001;
    game.m_Port = 1638;
    // The quotes and the apostrophe have to be escaped in the text form and come back unchanged.
    game.m_Name = "Anna's \"war\"";
    game.m_Creator = "Anna";
    game.m_Identity = 17;
    game.m_Ladder = false;
    game.m_Password = "secret";
    // One-digit parts show whether the date is padded when it is written.
    game.m_DateTime = {2009, 7, 3, 9, 5};
    return game;
}

inline CLobbyUserInfo MakeUser()
{
    CLobbyUserInfo user("Bert", 4, 2, true, 1);
    // The counts agree with each other: 2 won, 1 lost and 1 drawn make 4 finished, and one of the
    // 5 started games is still open.
    user.m_Started = 5;
    user.m_Finished = 4;
    user.m_Won = 2;
    user.m_Lost = 1;
    user.m_Drawn = 1;
    user.m_Score = 1012;
    user.m_Rank = 3;
    return user;
}

// The records the referring commands point at; they live for the process.
inline const CLobbyGameInfo& KeptGame()
{
    // Made on the first call and shared by all later ones, so &KeptGame() is the same address each
    // time and stays good for commands that store the pointer.
    static const CLobbyGameInfo game = MakeGame(true);
    return game;
}

inline const CMetaserverChannel& KeptChannel()
{
    static const CMetaserverChannel channel("General", 1, "");
    return channel;
}

// Needs exactly one entry for each registered lobby command type, since the round-trip test
// compares the two counts. A new command class is added here as well.
inline std::vector<std::unique_ptr<CCommand>> MakeFilledLobbyCommands()
{
    std::vector<std::unique_ptr<CCommand>> commands;
    // Taking the base pointer by value lets each make_unique of a derived class convert on the
    // call; the pointer is then moved, as it cannot be copied.
    const auto add = [&commands](std::unique_ptr<CCommand> command) { commands.push_back(std::move(command)); };
    const std::string bytes(1000, 'x');
    // Shared by the launch and the update command, which both hold the same buffer. At 1,000 bytes
    // it is long enough for its base64 text to be split into several pieces.
    const auto data = std::make_shared<const CByteBuffer>(bytes.data(), bytes.size());
    add(std::make_unique<CRequestLogin>("Anna", "pw", LobbyIdentities::LOGIN_HANDLER));
    add(std::make_unique<CLoginResponse>(0x7F000001, 1638, LobbyIdentities::LOGIN_HANDLER, 1, 12, 2));
    add(std::make_unique<CLogout>("Anna", "pw", "Anna"));
    add(std::make_unique<CChannelListReply>(1, 2, std::vector<const CMetaserverChannel*>{&KeptChannel()}));
    add(std::make_unique<CLobbyRequest>("Anna", "pw", CLobbyRequest::GAMES));
    add(std::make_unique<CJoinChannel>("Anna", "pw", 12, "General", LobbyIdentities::CHANNEL_HANDLER, "cpw"));
    // The byte \xA7 is outside ASCII; the Y after it is no hex digit, so the escape ends there.
    add(std::make_unique<CSendChatMessage>("Anna", "pw", "hello \xA7Yall", 12));
    add(std::make_unique<CDistributeChat>(1, 2, CStandardChatMessage("hi", "Anna"), true));
    add(std::make_unique<CChannelUserList>(1, 2, LobbyIdentities::CHANNEL_HANDLER,
                                           std::vector<std::string>{"Anna", "Bert"}, "General"));
    add(std::make_unique<CChatUsersChange>(1, 2, "Bert", true, "General"));
    add(std::make_unique<CGameListReply>(1, 2, std::vector<const CLobbyGameInfo*>{&KeptGame()}, 1));
    add(std::make_unique<CAnnounceGame>("Anna", "pw", &KeptGame(), true));
    add(std::make_unique<CAnnounceDone>(1, 2, KeptGame()));
    add(std::make_unique<CRemoveGame>("Anna", "pw", "Anna"));
    add(std::make_unique<CJoinGame>("Bert", "pw", "Anna", "secret", true));
    add(std::make_unique<CLaunchGame>("Anna", "pw", data, 17));
    add(std::make_unique<CGameLaunched>(1, 2));
    add(std::make_unique<CInGameLogin>("Anna", "pw", "Anna", "pw"));
    add(std::make_unique<CKeepAlive>("Anna", "pw"));
    add(std::make_unique<CUpdateGame>("Anna", "pw", data, 17));
    add(std::make_unique<CAllUserList>(1, 2, std::vector<CLobbyUserInfo>{MakeUser(), CLobbyUserInfo()}, 1));
    add(std::make_unique<CFindUser>("Anna", "pw", "Bert", 1));
    add(std::make_unique<CFindUserResponse>(1, 2, MakeUser(), 1));
    add(std::make_unique<CBanUser>("Bert", true));
    add(std::make_unique<CNotConnected>(1, 2));
    // The line break is kept here on purpose: this class reads it back, whereas a chat message
    // with one would come back changed and fail the comparison.
    add(std::make_unique<CMessageOfTheDay>(1, 2, "Welcome\nto the lobby"));
    add(std::make_unique<CUpdateGameStatus>("Anna", "pw", 2, 17, "Anna", std::vector<std::string>{"Bert"}));
    add(std::make_unique<CRequestStartOwn>("Anna", "pw", MakeGame(false)));
    add(std::make_unique<CStartOwn>(1, 2, MakeGame(true)));
    add(std::make_unique<CChangeOwner>("Anna", "pw", "Bert", 17u));
    add(std::make_unique<CRequestUsersGames>("Anna", "pw", "Bert"));
    add(std::make_unique<CRequestGame>("Anna", "pw", MakeGame(false)));
    add(std::make_unique<CSendGame>(1, 2, MakeGame(true)));
    return commands;
}
} // namespace LobbyTestRecords
