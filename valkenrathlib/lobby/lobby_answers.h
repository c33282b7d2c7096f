#pragma once
// The answers and notices the lobby server sends to one client. Each is
// built with the peer address and port of the request it answers, and on the
// client calls the handler it names or the one registered under its kind's
// fixed identity. An answer whose handler is missing or of another class is
// dropped with a log line.

#include "lobby/lobby_command.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_user_info.h"
#include "lobby/lobby_values.h"
#include "lobby/metaserver_channel.h"
#include "persistence/id.h"
#include "persistence/keywords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CChatMessage;

class CLoginResponse : public TLobbyCommand<CLoginResponse, TOKEN_loginresponce, CLobbyAnswer>
{
public:
    enum EResult
    {
        STORE_FAILURE = 0,
        LOGGED_IN = 1,
        WRONG_PASSWORD = 2,
        UNKNOWN_USER = 3,
        BANNED = 5,
        ALREADY_LOGGED_IN = 6,
    };

    CLoginResponse() = default;
    CLoginResponse(std::uint32_t address, std::uint16_t port, const CID& loginClient, int result, std::uint32_t userId,
                   int userType);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    CID m_LoginClient;
    int m_Result = 0;
    std::uint32_t m_UserId = 0;
    int m_UserType = 0;
};

class CChannelListReply : public TLobbyCommand<CChannelListReply, TOKEN_channellistreply, CLobbyAnswer>
{
public:
    CChannelListReply() = default;
    // Refers to the server's channels.
    CChannelListReply(std::uint32_t address, std::uint16_t port, std::vector<const CMetaserverChannel*> channels);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    TLobbyRecords<CMetaserverChannel> m_Channels;
};

class CDistributeChat : public TLobbyCommand<CDistributeChat, TOKEN_distributechat, CLobbyAnswer>
{
public:
    CDistributeChat();
    CDistributeChat(std::uint32_t address, std::uint16_t port, const CChatMessage& message, bool type);
    CDistributeChat(const CDistributeChat& other);
    ~CDistributeChat() override;
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    std::unique_ptr<CChatMessage> m_Message;
    bool m_Type = false;
};

class CChannelUserList : public TLobbyCommand<CChannelUserList, TOKEN_channeluserlist, CLobbyAnswer>
{
public:
    CChannelUserList() = default;
    CChannelUserList(std::uint32_t address, std::uint16_t port, const CID& handler, std::vector<std::string> users,
                     std::string channel);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    CID m_Handler;
    std::vector<std::string> m_Users;
    std::string m_Channel;
};

class CChatUsersChange : public TLobbyCommand<CChatUsersChange, TOKEN_chatuserschange, CLobbyAnswer>
{
public:
    CChatUsersChange() = default;
    CChatUsersChange(std::uint32_t address, std::uint16_t port, std::string user, bool joined, std::string channel);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    std::string m_User;
    bool m_Joined = false;
    std::string m_Channel;
};

class CGameListReply : public TLobbyCommand<CGameListReply, TOKEN_gamelist, CLobbyAnswer>
{
public:
    CGameListReply() = default;
    // Refers to games the server keeps.
    CGameListReply(std::uint32_t address, std::uint16_t port, std::vector<const CLobbyGameInfo*> games, int kind);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Kind 0 the own-games view, 1 the game list, 2 the ladder view.
    void Execute() override;

    TLobbyRecords<CLobbyGameInfo> m_Games;
    int m_Kind = 0;
};

// The answers that carry one game record.
template <class TDerived, int TOKEN>
class TGameRecordAnswer : public TLobbyCommand<TDerived, TOKEN, CLobbyAnswer>
{
public:
    TGameRecordAnswer() = default;
    TGameRecordAnswer(std::uint32_t address, std::uint16_t port, const CLobbyGameInfo& game)
        : TLobbyCommand<TDerived, TOKEN, CLobbyAnswer>(address, port), m_Game(game)
    {
    }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    CLobbyGameInfo m_Game;
};

class CAnnounceDone : public TGameRecordAnswer<CAnnounceDone, TOKEN_announcedone>
{
public:
    using TGameRecordAnswer::TGameRecordAnswer;
    void Execute() override;
};

class CStartOwn : public TGameRecordAnswer<CStartOwn, TOKEN_startown>
{
public:
    using TGameRecordAnswer::TGameRecordAnswer;
    void Execute() override;
};

class CSendGame : public TGameRecordAnswer<CSendGame, TOKEN_sendgame>
{
public:
    using TGameRecordAnswer::TGameRecordAnswer;
    void Execute() override;
};

class CGameLaunched : public TLobbyCommand<CGameLaunched, TOKEN_gamelaunched, CLobbyAnswer>
{
public:
    CGameLaunched() = default;
    CGameLaunched(std::uint32_t address, std::uint16_t port) : TLobbyCommand(address, port) {}
    void Execute() override;
};

class CAllUserList : public TLobbyCommand<CAllUserList, TOKEN_alluserlist, CLobbyAnswer>
{
public:
    CAllUserList() = default;
    CAllUserList(std::uint32_t address, std::uint16_t port, std::vector<CLobbyUserInfo> users, int kind);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Kind 0 the user list view, 1 the ladder view.
    void Execute() override;

    std::vector<CLobbyUserInfo> m_Users;
    int m_Kind = 0;
};

class CFindUserResponse : public TLobbyCommand<CFindUserResponse, TOKEN_finduserresponce, CLobbyAnswer>
{
public:
    CFindUserResponse() = default;
    CFindUserResponse(std::uint32_t address, std::uint16_t port, const CLobbyUserInfo& user, int kind);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    CLobbyUserInfo m_User;
    int m_Kind = 0;
};

class CNotConnected : public TLobbyCommand<CNotConnected, TOKEN_notconnected, CLobbyAnswer>
{
public:
    CNotConnected() = default;
    CNotConnected(std::uint32_t address, std::uint16_t port) : TLobbyCommand(address, port) {}
    void Execute() override;
};

class CMessageOfTheDay : public TLobbyCommand<CMessageOfTheDay, TOKEN_motd, CLobbyAnswer>
{
public:
    CMessageOfTheDay() = default;
    CMessageOfTheDay(std::uint32_t address, std::uint16_t port, std::string text);
    void WriteMembers(CWriter& writer) const override;
    // The text is read whole, line breaks and all.
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    std::string m_Text;
};
