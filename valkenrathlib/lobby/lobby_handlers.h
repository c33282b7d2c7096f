#pragma once
// The client objects that lobby answers reach, and the fixed identities
// under which they register. An answer finds its handler in the identity
// registry, under the identity it carries or under the one of its kind.

#include "net/game_launched_interface.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"

#include <cstdint>
#include <string>
#include <vector>

class CChatMessage;
class CLobbyGameInfo;
class CLobbyUserInfo;
class CMetaserverChannel;

namespace LobbyIdentities
{
// {type, id} of each registered receiver.
constexpr CID SERVER_APPLICATION{23, 25};
constexpr CID CHAT_HANDLER{27, 28};
constexpr CID CHANNEL_HANDLER{28, 29};
constexpr CID GAME_LIST{28, 30};
constexpr CID GAME_LAUNCHER{28, 31};
constexpr CID GAME_SETUP{28, 32};
constexpr CID USER_LIST_VIEW{28, 33};
constexpr CID SERVER_MESSAGES{28, 34};
constexpr CID OWN_GAMES_VIEW{28, 35};
constexpr CID LADDER_VIEW{28, 36};
constexpr CID LOGIN_HANDLER{44, 39};
} // namespace LobbyIdentities

class TLoginInterface : public CReferenceObject
{
public:
    virtual void OnLoginResult(int result, std::uint32_t userId, int userType) = 0;
    virtual void OnSecondLoginStep() {}
};

class TChannelHandlerInterface : public CReferenceObject
{
public:
    virtual void OnChannelList(const std::vector<const CMetaserverChannel*>& channels) = 0;
    virtual void OnChannelUserList(const std::vector<std::string>& users, const std::string& channel) = 0;
    virtual void OnUserJoinedOrLeft(const std::string& user, const std::string& channel, bool joined) = 0;
};

class CMessageHandlerInterface : public CReferenceObject
{
public:
    virtual void OnChatMessage(const CChatMessage& message, bool type) = 0;
    virtual void OnSecondMessageStep() {}
};

class CGameHandlerInterface : public CReferenceObject
{
public:
    virtual void OnGameList(const std::vector<const CLobbyGameInfo*>& games) = 0;
};

class CServerInterface : public CReferenceObject
{
public:
    virtual void OnNotConnected() = 0;
    virtual void OnMessageOfTheDay(const std::string& text) = 0;
};

class CGameLaunchInterface : public CReferenceObject
{
public:
    virtual void OnGameAnnounced(const CLobbyGameInfo& game) = 0;
};

// A user list view: users (list kind 0) and the find-user answer (kind 0).
class CUserListInterface : public CReferenceObject
{
public:
    virtual void OnUserList(const std::vector<CLobbyUserInfo>& users) = 0;
    virtual void OnFindUserAnswer(const CLobbyUserInfo& user) = 0;
};

// An own-games view: games (list kind 0) and the start of an own game.
class COwnGamesInterface : public CReferenceObject
{
public:
    virtual void OnGameList(const std::vector<const CLobbyGameInfo*>& games) = 0;
    virtual void OnStartOwnGame(const CLobbyGameInfo& game) = 0;
};

// A ladder and records view: the kind 1 user lists and answers, the kind 2
// game lists and a sent game.
class CLadderInterface : public CReferenceObject
{
public:
    virtual void OnUserList(const std::vector<CLobbyUserInfo>& users) = 0;
    virtual void OnFindUserAnswer(const CLobbyUserInfo& user) = 0;
    virtual void OnGameList(const std::vector<const CLobbyGameInfo*>& games) = 0;
    virtual void OnSendGame(const CLobbyGameInfo& game) = 0;
};
