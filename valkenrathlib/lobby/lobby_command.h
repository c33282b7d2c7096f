#pragma once
// What every lobby request and answer shares. A lobby command runs on one
// side only: a request where the lobby server's application is registered,
// an answer on a client, and only when it arrived on the lobby session (a
// game peer must not post lobby answers into a game). A command that read a
// value over its bound is refused. Lobby commands are never kept for
// synchronisation: kept, they would be replayed, digests and all, to every
// later connection.

#include "net/command.h"
#include "net/network_settings.h"

#include <cstdint>
#include <string>
#include <utility>

class CLobbyCommand : public CCommand
{
public:
    // Unstamped, asynchronous, identity 0.
    explicit CLobbyCommand(int type);

    bool IsKeptForSynch() const override { return false; }
    bool IsValid() const override;
    bool IsOutOfBounds() const { return m_OutOfBounds; }

protected:
    virtual bool IsRequest() const = 0;
    // Marks the command refused, with one log line, when a read value broke
    // its bound.
    void KeepBound(bool kept);
    // A game's id travels under the key of the command's identity, which the
    // base writes first: the first value read is the command's, the last the
    // game's.
    void ReadGameId(CReader& reader, int& gameId);

private:
    bool m_OutOfBounds = false;
    bool m_IdentityRead = false;
};

// An answer of the lobby server, sent to the peer that asked.
class CLobbyAnswer : public CLobbyCommand
{
public:
    explicit CLobbyAnswer(int type) : CLobbyCommand(type) {}
    CLobbyAnswer(int type, std::uint32_t address, std::uint16_t port);

protected:
    bool IsRequest() const override { return false; }
};

// A request of a lobby client: the sender's name and its password digest.
class CVerifiedCommand : public CLobbyCommand
{
public:
    static constexpr const char* UNLOGGED = "UNLOGGED";

    explicit CVerifiedCommand(int type);
    // Keeps the hex MD5 digest of the password.
    CVerifiedCommand(int type, std::string user, const std::string& password);

    // The base members, then verifieduser and verifiedpass where the class
    // carries credentials.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetVerifiedUser() const { return m_VerifiedUser; }
    const std::string& GetVerifiedPassword() const { return m_VerifiedPassword; }

    // What the server checks a request against, the session of the
    // connection it came from. A login makes that session instead.
    virtual bool IsLogin() const { return false; }
    bool HasCredentials() const { return CarriesCredentials(); }
    // Every member that names a user names the session's own.
    virtual bool NamesOnlyUser(const std::string& /*name*/, std::uint32_t /*id*/) const { return true; }
    virtual bool NeedsAdministrator() const { return false; }

protected:
    bool IsRequest() const override { return true; }
    // Requests sent before their sender has credentials carry none.
    virtual bool CarriesCredentials() const { return true; }

private:
    std::string m_VerifiedUser;
    std::string m_VerifiedPassword;
};

// A lobby command class: its token, and Clone by copy construction.
template <class TDerived, int TOKEN, class TBase>
class TLobbyCommand : public TBase
{
public:
    static constexpr int TYPE = TOKEN;

    TLobbyCommand() : TBase(TOKEN) {}
    // The base's filling constructor, which takes at least two values (so a
    // copy never comes here).
    template <class... TArgs>
        requires(sizeof...(TArgs) >= 2)
    explicit TLobbyCommand(TArgs&&... args) : TBase(TOKEN, std::forward<TArgs>(args)...)
    {
    }

    int GetType() const override { return TOKEN; }
    std::unique_ptr<CCommand> Clone(const std::string&) const override
    {
        return std::make_unique<TDerived>(static_cast<const TDerived&>(*this));
    }
};
