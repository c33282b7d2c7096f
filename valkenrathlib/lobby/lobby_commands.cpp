// The prototypes of the lobby's commands.

#include "lobby/lobby_commands.h"

#include "lobby/lobby_answers.h"
#include "lobby/lobby_requests.h"

namespace
{
using CMaker = std::unique_ptr<CCommand> (*)();

// Pairs a command class's type token with a function that makes an empty one. The token list, the
// making of a command by token and the registration of prototypes all walk one table of these
// pairs, so a class added to that table reaches all three.
struct SLobbyClass
{
    int m_Token;
    CMaker m_Make;
};

template <class T>
std::unique_ptr<CCommand> Make()
{
    return std::make_unique<T>();
}

template <class... T>
std::vector<SLobbyClass> LobbyClassesOf()
{
    // The pack expands in the order given. Each class needs a TYPE constant and a default
    // constructor, or this does not compile.
    return {SLobbyClass{T::TYPE, &Make<T>}...};
}

const std::vector<SLobbyClass>& GetLobbyClasses()
{
    // Built on the first call, so its use does not depend on the order in which static objects are
    // initialised.
    static const std::vector<SLobbyClass> classes =
        LobbyClassesOf<CRequestLogin, CLoginResponse, CLogout, CChannelListReply, CLobbyRequest, CJoinChannel,
                       CSendChatMessage, CDistributeChat, CChannelUserList, CChatUsersChange, CGameListReply,
                       CAnnounceGame, CAnnounceDone, CRemoveGame, CJoinGame, CLaunchGame, CGameLaunched,
                       CInGameLogin, CKeepAlive, CUpdateGame, CAllUserList, CFindUser, CFindUserResponse, CBanUser,
                       CNotConnected, CMessageOfTheDay, CUpdateGameStatus, CRequestStartOwn, CStartOwn,
                       CChangeOwner, CRequestUsersGames, CRequestGame, CSendGame>();
    return classes;
}
} // namespace

const std::vector<int>& GetLobbyCommandTypeTokens()
{
    static const std::vector<int> tokens = [] {
        std::vector<int> list;
        for (const SLobbyClass& entry : GetLobbyClasses())
            list.push_back(entry.m_Token);
        return list;
    }();
    return tokens;
}

std::unique_ptr<CCommand> MakeLobbyCommand(int token)
{
    // Were two classes to share a token, the one listed first would win.
    for (const SLobbyClass& entry : GetLobbyClasses())
        if (entry.m_Token == token)
            return entry.m_Make();
    return nullptr;
}

int RegisterLobbyCommandPrototypes()
{
    int filed = 0;
    // A prototype is made for each entry on each call, and only the accepted ones are counted.
    for (const SLobbyClass& entry : GetLobbyClasses())
        if (CommandPrototypes::Register(entry.m_Make()))
            ++filed;
    return filed;
}
