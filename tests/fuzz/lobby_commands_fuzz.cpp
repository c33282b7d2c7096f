// Fuzzes the lobby's commands as a lobby client receives them: a run of
// packets, each read on the lobby session, run when valid against handlers
// under every fixed identity. Every value a handler sees keeps its bound, and
// a command that was read writes itself and reads back to the same bytes.

#include "fuzz_input.h"
#include "gui/chat_message.h"
#include "lobby/lobby_answers.h"
#include "lobby/lobby_commands.h"
#include "lobby/lobby_handlers.h"
#include "lobby/lobby_requests.h"
#include "net/net_message.h"
#include "persistence/keyword_table.h"
#include "valkenrathlib/lobby/lobby_filled_commands.h"

#include <fstream>

namespace
{
using namespace LobbyValues;

// The bound counts bytes, not characters, and an empty name passes.
void RequireName(const std::string& name) { fuzz::Require(name.size() <= MAX_NAME_BYTES, "A name keeps its bound"); }

// Checks the game's three texts, the length of its user list and then each user's name. Single
// games and game lists both end up here, so a bound added here holds for every handler that is
// given a game.
void RequireGame(const CLobbyGameInfo& game)
{
    RequireName(game.m_Name);
    RequireName(game.m_Creator);
    RequireName(game.m_Password);
    fuzz::Require(game.m_Users.size() <= MAX_LIST_ENTRIES, "A game's users keep their bound");
    for (const std::string& user : game.m_Users)
        RequireName(user);
}

// The entries are dereferenced without a test, so a handler must be given a list without null
// pointers. An empty list passes.
void RequireGames(const std::vector<const CLobbyGameInfo*>& games)
{
    fuzz::Require(games.size() <= MAX_LIST_ENTRIES, "A game list keeps its bound");
    for (const CLobbyGameInfo* game : games)
        RequireGame(*game);
}

void RequireUsers(const std::vector<CLobbyUserInfo>& users)
{
    fuzz::Require(users.size() <= MAX_LIST_ENTRIES, "A user list keeps its bound");
    for (const CLobbyUserInfo& user : users)
    {
        RequireName(user.m_Name);
        // The type has to be a single decimal digit, 0 to 9, whatever number the packet carried.
        fuzz::Require(user.m_Type >= 0 && user.m_Type <= 9, "A user type is a digit");
    }
}

class CCheckingHandlers : public TLoginInterface
{
public:
    // The middle number is left unnamed because no bound is asked of it. The other two must be
    // single digits.
    void OnLoginResult(int result, std::uint32_t, int type) override
    {
        fuzz::Require(result >= 0 && result <= 9 && type >= 0 && type <= 9, "Login digits are digits");
    }
};

class CCheckingChannels : public TChannelHandlerInterface
{
public:
    void OnChannelList(const std::vector<const CMetaserverChannel*>& channels) override
    {
        fuzz::Require(channels.size() <= MAX_LIST_ENTRIES, "A channel list keeps its bound");
        for (const CMetaserverChannel* channel : channels)
            RequireName(channel->m_Name);
    }
    void OnChannelUserList(const std::vector<std::string>& users, const std::string& channel) override
    {
        fuzz::Require(users.size() <= MAX_LIST_ENTRIES, "A channel's users keep their bound");
        RequireName(channel);
    }
    // The flag that tells joining from leaving is ignored, since both carry the same two names
    // under the same bound.
    void OnUserJoinedOrLeft(const std::string& user, const std::string& channel, bool) override
    {
        RequireName(user);
        RequireName(channel);
    }
};

class CCheckingChat : public CMessageHandlerInterface
{
public:
    void OnChatMessage(const CChatMessage& message, bool) override
    {
        // A chat line has a bound of its own, separate from the one for names.
        fuzz::Require(message.GetMessage().size() <= MAX_CHAT_BYTES, "A chat line keeps its bound");
    }
};

class CCheckingGameList : public CGameHandlerInterface
{
public:
    void OnGameList(const std::vector<const CLobbyGameInfo*>& games) override { RequireGames(games); }
};

// Sets no bound on what it is given. It is there so that commands for this identity also find a
// handler to run against.
class CCheckingServer : public CServerInterface
{
public:
    void OnNotConnected() override {}
    void OnMessageOfTheDay(const std::string&) override {}
};

class CCheckingLauncher : public CGameLaunchInterface
{
public:
    void OnGameAnnounced(const CLobbyGameInfo& game) override { RequireGame(game); }
};

// Takes users and games singly and in lists, and hands them to the same helpers as the other
// handlers, so a game meets the same bounds whichever way it arrives.
class CCheckingLadder : public CLadderInterface
{
public:
    void OnUserList(const std::vector<CLobbyUserInfo>& users) override { RequireUsers(users); }
    void OnFindUserAnswer(const CLobbyUserInfo& user) override { RequireName(user.m_Name); }
    void OnGameList(const std::vector<const CLobbyGameInfo*>& games) override { RequireGames(games); }
    void OnSendGame(const CLobbyGameInfo& game) override { RequireGame(game); }
};

// Each packet: a two-byte little-endian length and that many bytes.
void WriteLobbySeeds(const std::filesystem::path& folder)
{
    // Collects every packet, so that one seed holds a whole run while the others hold one command
    // each.
    std::string all;
    for (const auto& command : LobbyTestRecords::MakeFilledLobbyCommands())
    {
        const CByteBuffer packet = WriteCommandPacket(*command);
        std::string one;
        // No sender byte here, unlike the packets of the lobby chat target: the length comes
        // first, low byte first, and must fit in two bytes.
        one.push_back(static_cast<char>(packet.GetSize() & 0xFF));
        one.push_back(static_cast<char>(packet.GetSize() >> 8));
        one.append(reinterpret_cast<const char*>(packet.GetData()), packet.GetSize());
        // The file is named after the command's type, so two commands of one type would share a
        // file and the later would replace the earlier.
        std::ofstream(folder / (GetTokenText(command->GetType()) + ".packets"), std::ios::binary) << one;
        all += one;
    }
    std::ofstream(folder / "all.packets", std::ios::binary) << all;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Done once for the process, before the first packet is read.
    RegisterLobbyCommandPrototypes();
    fuzz::WriteSeedsWhenAsked(WriteLobbySeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The handlers are registered before the first packet and declared outside the loop, so they
    // outlive every command that runs against them. They are made anew for each input.
    CCheckingHandlers login;
    login.RegisterId(LobbyIdentities::LOGIN_HANDLER);
    CCheckingChannels channels;
    channels.RegisterId(LobbyIdentities::CHANNEL_HANDLER);
    CCheckingChat chat;
    chat.RegisterId(LobbyIdentities::CHAT_HANDLER);
    CCheckingGameList games;
    games.RegisterId(LobbyIdentities::GAME_LIST);
    CCheckingServer server;
    server.RegisterId(LobbyIdentities::SERVER_MESSAGES);
    CCheckingLauncher launcher;
    launcher.RegisterId(LobbyIdentities::GAME_LAUNCHER);
    CCheckingLadder ladder;
    ladder.RegisterId(LobbyIdentities::LADDER_VIEW);

    std::size_t at = 0;
    while (at + 2 <= size)
    {
        // The bytes 0x05, 0x01 give 5 + 256 = 261. The cast widens the high byte before the shift.
        const std::size_t length = data[at] | static_cast<std::size_t>(data[at + 1]) << 8;
        at += 2;
        // A packet cut short ends the run. One that is complete but does not read is only skipped,
        // as the position has already moved past it.
        if (at + length > size)
            break;
        std::unique_ptr<CCommand> command = ReadCommandPacket(data + at, length, LOBBY_CLIENT_SESSION_NAME);
        at += length;
        if (!command)
            continue;
        // The comparison starts from what the command writes, not from the input, because
        // different input bytes may read as the same command. It comes before IsValid and Execute,
        // so commands that are not valid must pass it too, and running a command cannot affect the
        // result.
        const CByteBuffer written = WriteCommandPacket(*command);
        // Read under the same session name as the first time, so both readings happen under the
        // same conditions.
        const std::unique_ptr<CCommand> again = ReadCommandPacket(written.GetData(), written.GetSize(), LOBBY_CLIENT_SESSION_NAME);
        // Has to come before the next write, which dereferences the result.
        fuzz::Require(again != nullptr, "A command read writes a packet that reads");
        const CByteBuffer rewritten = WriteCommandPacket(*again);
        // The sizes are compared first because std::equal takes its length from the first packet
        // alone. With a shorter second packet it would read past the end, and the && prevents
        // that.
        fuzz::Require(rewritten.GetSize() == written.GetSize() &&
                          std::equal(written.GetData(), written.GetData() + written.GetSize(), rewritten.GetData()),
                      "A command read writes the same again");
        // The handlers' bounds are therefore asked only of commands that call themselves valid.
        if (command->IsValid())
            command->Execute();
    }
    return 0;
}
