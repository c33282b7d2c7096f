// The session configuration: its values and its data-script form.

#include "net/session_configuration.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <utility>

// Builds the description of a session and carries seven of its ten fields to and from keyed script
// data. The game name, version and flag are neither written nor read, so reading leaves them as
// the constructor set them. Writer and reader share tokens, so a key changed in one must change in
// the other.
CSessionConfiguration::CSessionConfiguration() = default;

CSessionConfiguration::CSessionConfiguration(std::string sessionName, std::string addressText, int port,
                                             std::string gameName, std::uint32_t address, int type, int basicType,
                                             int status, const CVersion& version, bool flag)
    : m_SessionName(std::move(sessionName)),
      m_GameName(std::move(gameName)),
      m_AddressText(std::move(addressText)),
      m_Address(address),
      m_Type(type),
      m_Status(status),
      m_Port(port),
      m_BasicType(basicType),
      m_Version(version),
      m_Flag(flag)
{
}

// By position, the first 0 is the port and the two after the game name are address and type.
CSessionConfiguration::CSessionConfiguration(std::string sessionName, std::string addressText, std::string gameName,
                                             int status, const CVersion& version, bool flag)
    : CSessionConfiguration(std::move(sessionName), std::move(addressText), 0, std::move(gameName), 0, 0, MODE_LOCAL,
                            status, version, flag)
{
}

void CSessionConfiguration::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_port, m_Port);
    writer.WriteInt(TOKEN_type, m_Type);
    writer.WriteStringMember(TOKEN_string_address, m_AddressText);
    writer.WriteInt(TOKEN_status, m_Status);
    writer.WriteStringMember(TOKEN_session_name, m_SessionName);
    writer.WriteUnsigned(TOKEN_address, m_Address);
    // Stored as the bare number, 1 for MODE_HOST, so renumbering EMode changes what existing data
    // means.
    writer.WriteInt(TOKEN_basic_type, m_BasicType);
}

// A key that is absent leaves its member alone: without basic_type, a default-made object stays
// MODE_LOCAL.
bool CSessionConfiguration::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_port: reader.ReadInt(m_Port); return true;
    case TOKEN_type: reader.ReadInt(m_Type); return true;
    case TOKEN_string_address: reader.ReadString(m_AddressText); return true;
    case TOKEN_status: reader.ReadInt(m_Status); return true;
    case TOKEN_session_name: reader.ReadString(m_SessionName); return true;
    case TOKEN_address: reader.ReadUnsigned(m_Address); return true;
    case TOKEN_basic_type: reader.ReadInt(m_BasicType); return true;
    // Nothing is read here, so the value of an unknown key is still the caller's to handle.
    default: return false;
    }
}
