/*
 * Turns lobby actions into typed commands: a class hands itself and its token to TLobbyCommand,
 * which ties the two together. A sender fills a command through the constructor with arguments; a
 * reader starts from the default constructor and lets ReadMember take the members token by token,
 * before Execute does the work. WriteMembers and ReadMember have to agree, so a member added to
 * one needs its place in the other. IsLogin, NamesOnlyUser, NeedsAdministrator and
 * CarriesCredentials let code that handles commands treat a type by its answers, without knowing
 * the type itself.
 */
#pragma once
// The requests a lobby client sends to the lobby server. Each writes the
// command members, its credentials (most of them) and then its own members
// in this order; each runs on the server only.

#include "lobby/lobby_command.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_values.h"
#include "persistence/id.h"
#include "persistence/keywords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A declaration is enough here, because a shared_ptr member may point to an incomplete type; code
// that makes a buffer or looks into it needs the full class.
class CByteBuffer;

class CRequestLogin : public TLobbyCommand<CRequestLogin, TOKEN_requestlogin, CVerifiedCommand>
{
public:
    CRequestLogin() = default;
    // Sends the hex MD5 digest of the password.
    CRequestLogin(std::string name, const std::string& password, const CID& loginClient);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;
    bool IsLogin() const override { return true; }

    std::string m_Name;
    // The digest when the sending constructor made the command, not the password as typed.
    std::string m_Password;
    CID m_LoginClient;

protected:
    // The name and the digest travel as this command's own members, so the common credentials are
    // left out.
    bool CarriesCredentials() const override { return false; }
};

class CLogout : public TLobbyCommand<CLogout, TOKEN_logout, CVerifiedCommand>
{
public:
    CLogout() = default;
    CLogout(std::string user, const std::string& password, std::string name);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;
    // Compares the name exactly and ignores the id, since a logout carries no id.
    bool NamesOnlyUser(const std::string& name, std::uint32_t) const override { return m_Name == name; }

    std::string m_Name;
};

class CLobbyRequest : public TLobbyCommand<CLobbyRequest, TOKEN_request, CVerifiedCommand>
{
public:
    // The kinds start at 1, so the 0 of a default-made request is none of them.
    enum EKind
    {
        CHANNELS = 1,
        GAMES = 2,
        USERS = 3,
        OWN_SAVED_GAMES = 4,
        JOINED_GAMES = 5,
        LADDER = 6,
    };

    CLobbyRequest() = default;
    CLobbyRequest(std::string user, const std::string& password, int kind);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    // A plain int rather than EKind, so it can hold a number outside 1 to 6, such as the initial
    // 0.
    int m_Kind = 0;
};

class CJoinChannel : public TLobbyCommand<CJoinChannel, TOKEN_joinchannel, CVerifiedCommand>
{
public:
    CJoinChannel() = default;
    CJoinChannel(std::string user, const std::string& password, std::uint32_t userId, std::string channel,
                 const CID& handler, std::string channelPassword);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;
    // Compares ids and ignores the name; CLogout and CRemoveGame do it the other way round. The
    // member compared has to be the one that the command carries.
    bool NamesOnlyUser(const std::string&, std::uint32_t id) const override { return m_UserId == id; }

    std::uint32_t m_UserId = 0;
    std::string m_Channel;
    CID m_Handler;
    std::string m_ChannelPassword;
};

class CSendChatMessage : public TLobbyCommand<CSendChatMessage, TOKEN_message, CVerifiedCommand>
{
public:
    CSendChatMessage() = default;
    CSendChatMessage(std::string user, const std::string& password, std::string text, std::uint32_t userId);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;
    bool NamesOnlyUser(const std::string&, std::uint32_t id) const override { return m_UserId == id; }

    std::string m_Text;
    std::uint32_t m_UserId = 0;
};

// Holds its game through TLobbyRecords, as a pointer and not as a copy, unlike the requests built
// on TGameRecordRequest.
class CAnnounceGame : public TLobbyCommand<CAnnounceGame, TOKEN_announce, CVerifiedCommand>
{
public:
    CAnnounceGame() = default;
    // Refers to the game; the caller keeps it alive while the command lives.
    CAnnounceGame(std::string user, const std::string& password, const CLobbyGameInfo* game, bool store);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;
    // The first record, or null when there is none, as after default construction; callers have to
    // test for null. The command does not hand over ownership, so the pointer must not be deleted
    // or kept beyond the life of the game it refers to.
    const CLobbyGameInfo* GetGame() const { return m_Game.GetCount() > 0 ? m_Game.Get().front() : nullptr; }

    TLobbyRecords<CLobbyGameInfo> m_Game;
    bool m_Store = false;
};

class CRemoveGame : public TLobbyCommand<CRemoveGame, TOKEN_removegame, CVerifiedCommand>
{
public:
    CRemoveGame() = default;
    CRemoveGame(std::string user, const std::string& password, std::string creator);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;
    // Only the sender's own game.
    bool NamesOnlyUser(const std::string& name, std::uint32_t) const override { return m_Creator == name; }

    std::string m_Creator;
};

class CJoinGame : public TLobbyCommand<CJoinGame, TOKEN_joingame, CVerifiedCommand>
{
public:
    CJoinGame() = default;
    CJoinGame(std::string user, const std::string& password, std::string game, std::string gamePassword,
              bool enter);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    // The game is given as text here, while CLaunchGame and CUpdateGame identify theirs by number.
    std::string m_Game;
    std::string m_GamePassword;
    bool m_Enter = false;
};

class CLaunchGame : public TLobbyCommand<CLaunchGame, TOKEN_launch, CVerifiedCommand>
{
public:
    CLaunchGame() = default;
    // Without data, no game member is written and no saved game is stored.
    CLaunchGame(std::string user, const std::string& password, std::shared_ptr<const CByteBuffer> data, int gameId);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    // Shared and const: the command keeps the buffer alive without copying it and cannot change
    // its bytes. Null means that there is no data.
    std::shared_ptr<const CByteBuffer> m_Data;
    int m_GameId = 0;
};

// Carries two pairs of name and password: the common credentials, which it does not switch off,
// and its own m_Name and m_Password for the login. Keep them apart when changing the constructor,
// where all four are strings and a swap would still compile.
class CInGameLogin : public TLobbyCommand<CInGameLogin, TOKEN_ingamelogin, CVerifiedCommand>
{
public:
    CInGameLogin() = default;
    CInGameLogin(std::string user, const std::string& password, std::string name, const std::string& loginPassword);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;
    bool IsLogin() const override { return true; }

    std::string m_Name;
    std::string m_Password;
};

// Has no members of its own and so overrides neither WriteMembers nor ReadMember.
class CKeepAlive : public TLobbyCommand<CKeepAlive, TOKEN_keepalive, CVerifiedCommand>
{
public:
    CKeepAlive() = default;
    CKeepAlive(std::string user, const std::string& password);
    // The check alone: it keeps the session.
    void Execute() override;
};

class CUpdateGame : public TLobbyCommand<CUpdateGame, TOKEN_updategame, CVerifiedCommand>
{
public:
    CUpdateGame() = default;
    CUpdateGame(std::string user, const std::string& password, std::shared_ptr<const CByteBuffer> data, int gameId);
    // The game member always, empty without data.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    // May be null; unlike in CLaunchGame, the member is then written empty instead of being left
    // out.
    std::shared_ptr<const CByteBuffer> m_Data;
    int m_GameId = 0;
};

class CFindUser : public TLobbyCommand<CFindUser, TOKEN_finduser, CVerifiedCommand>
{
public:
    CFindUser() = default;
    CFindUser(std::string user, const std::string& password, std::string name, int kind);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    std::string m_Name;
    int m_Kind = 0;
};

class CBanUser : public TLobbyCommand<CBanUser, TOKEN_banuser, CVerifiedCommand>
{
public:
    CBanUser() = default;
    CBanUser(std::string name, bool ban);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;
    // The answer belongs to the type, not to the command's values: setting and clearing m_Ban need
    // the same rank.
    bool NeedsAdministrator() const override { return true; }

    std::string m_Name;
    bool m_Ban = false;

protected:
    // The constructor takes no user and no password, so there are no credentials to write.
    bool CarriesCredentials() const override { return false; }
};

class CUpdateGameStatus : public TLobbyCommand<CUpdateGameStatus, TOKEN_updategamestatus, CVerifiedCommand>
{
public:
    CUpdateGameStatus() = default;
    CUpdateGameStatus(std::string user, const std::string& password, int status, int gameId, std::string winner,
                      std::vector<std::string> drawn);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    int m_Status = 0;
    int m_GameId = 0;
    std::string m_Winner;
    // Any number of names, none by default, whereas m_Winner holds a single one.
    std::vector<std::string> m_Drawn;
};

// The requests that carry one game record by value.
template <class TDerived, int TOKEN>
class TGameRecordRequest : public TLobbyCommand<TDerived, TOKEN, CVerifiedCommand>
{
public:
    TGameRecordRequest() = default;
    // Copies the game, so the caller's record may change or go away once the command is made. The
    // base is spelled out in full because it depends on the template parameters.
    TGameRecordRequest(std::string user, const std::string& password, const CLobbyGameInfo& game)
        : TLobbyCommand<TDerived, TOKEN, CVerifiedCommand>(std::move(user), password), m_Game(game)
    {
    }
    // Declared without a body, so this and ReadMember must be instantiated where their bodies are
    // visible; a new derived class that misses this fails to link.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    CLobbyGameInfo m_Game;
};

// Inherits the constructor with arguments. The default constructor is not inherited but generated,
// since the class declares no constructor of its own; the same holds for CRequestGame.
class CRequestStartOwn : public TGameRecordRequest<CRequestStartOwn, TOKEN_requeststartown>
{
public:
    using TGameRecordRequest::TGameRecordRequest;
    void Execute() override;
};

class CRequestGame : public TGameRecordRequest<CRequestGame, TOKEN_requestgame>
{
public:
    using TGameRecordRequest::TGameRecordRequest;
    void Execute() override;
};

class CChangeOwner : public TLobbyCommand<CChangeOwner, TOKEN_changeowner, CVerifiedCommand>
{
public:
    CChangeOwner() = default;
    CChangeOwner(std::string user, const std::string& password, std::string newOwner, std::uint32_t gameId);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    std::string m_NewOwner;
    // Unsigned, unlike the int game ids of CLaunchGame, CUpdateGame and CUpdateGameStatus.
    std::uint32_t m_GameId = 0;
};

class CRequestUsersGames : public TLobbyCommand<CRequestUsersGames, TOKEN_requestusersgames, CVerifiedCommand>
{
public:
    CRequestUsersGames() = default;
    CRequestUsersGames(std::string user, const std::string& password, std::string name);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

    // The user whose games are asked for, held apart from the sender's name in the credentials.
    std::string m_Name;
};
