// The shared part of the lobby's commands.

#include "lobby/lobby_command.h"

#include "lobby/lobby_handlers.h"
#include "lobby/lobby_values.h"
#include "maths/md5.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

CLobbyCommand::CLobbyCommand(int type) : CCommand(type)
{
    SetTickStamp(UNSTAMPED);
    SetTargetAsynchronous(true);
    SetIdentity(0);
}

bool CLobbyCommand::IsValid() const
{
    if (m_OutOfBounds)
        return false;
    const bool onServer = CIdRegistry::GetInstance().FindById(LobbyIdentities::SERVER_APPLICATION) != nullptr;
    if (IsRequest())
        return onServer;
    return !onServer && GetSourceName() == LOBBY_CLIENT_SESSION_NAME;
}

void CLobbyCommand::KeepBound(bool kept)
{
    if (kept || m_OutOfBounds)
        return;
    m_OutOfBounds = true;
    LOG(LOG_CATEGORY_METASERVER) << "Lobby command " << GetType() << " from " << GetSourceName()
                                 << " dropped: a value is over its bound" << std::endl;
}

void CLobbyCommand::ReadGameId(CReader& reader, int& gameId)
{
    int value = gameId;
    if (!reader.ReadInt(value))
        return;
    if (!m_IdentityRead)
        SetIdentity(static_cast<std::uint32_t>(value));
    m_IdentityRead = true;
    gameId = value;
}

CLobbyAnswer::CLobbyAnswer(int type, std::uint32_t address, std::uint16_t port) : CLobbyCommand(type)
{
    SetTargetAddress(address);
    SetTargetPort(port);
}

CVerifiedCommand::CVerifiedCommand(int type) : CLobbyCommand(type)
{
}

CVerifiedCommand::CVerifiedCommand(int type, std::string user, const std::string& password)
    : CLobbyCommand(type), m_VerifiedUser(std::move(user)), m_VerifiedPassword(MD5::HexDigestOf(password))
{
}

void CVerifiedCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    if (!CarriesCredentials())
        return;
    writer.WriteStringMember(TOKEN_verifieduser, m_VerifiedUser);
    writer.WriteStringMember(TOKEN_verifiedpass, m_VerifiedPassword);
}

bool CVerifiedCommand::ReadMember(CReader& reader, int token)
{
    using namespace LobbyValues;
    if (CarriesCredentials() && token == TOKEN_verifieduser)
        KeepBound(ReadBoundedString(reader, m_VerifiedUser, MAX_NAME_BYTES));
    else if (CarriesCredentials() && token == TOKEN_verifiedpass)
        KeepBound(ReadBoundedString(reader, m_VerifiedPassword, MAX_NAME_BYTES));
    else
        return CCommand::ReadMember(reader, token);
    return true;
}
