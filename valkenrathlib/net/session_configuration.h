#pragma once
// The description of one game while it is created, advertised and joined: its
// session name, where its host is reached, the kind of game and of endpoint,
// and the version of the program that hosts it.

#include "files/version.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <string>

class CSessionConfiguration : public CPersistent
{
public:
    // The session modes (basic type), which decide the endpoint a session makes.
    enum EMode : int
    {
        MODE_CLIENT = 0,
        MODE_HOST = 1,
        MODE_LOCAL = 2,
        MODE_META_SERVER = 3,
    };

    CSessionConfiguration();
    CSessionConfiguration(std::string sessionName, std::string addressText, int port, std::string gameName,
                          std::uint32_t address, int type, int basicType, int status, const CVersion& version,
                          bool flag);
    // A client's or a lobby entry's: address, type and port 0, local mode.
    CSessionConfiguration(std::string sessionName, std::string addressText, std::string gameName, int status,
                          const CVersion& version, bool flag);

    // port, type, string_address, status, session_name, address, basic_type.
    void WriteMembers(CWriter& writer) const override;
    // The same seven keys in any order; numbers as C integer literals, the
    // address unsigned. Any other key is reported as unexpected.
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetSessionName() const { return m_SessionName; }
    void SetSessionName(const std::string& name) { m_SessionName = name; }
    const std::string& GetGameName() const { return m_GameName; }
    const std::string& GetAddressText() const { return m_AddressText; }
    std::uint32_t GetAddress() const { return m_Address; }
    int GetType() const { return m_Type; }
    int GetStatus() const { return m_Status; }
    void SetStatus(int status) { m_Status = status; }
    int GetPort() const { return m_Port; }
    int GetBasicType() const { return m_BasicType; }
    const CVersion& GetVersion() const { return m_Version; }
    bool GetFlag() const { return m_Flag; }

private:
    std::string m_SessionName = "INVALID";
    std::string m_GameName = "NO_GAME";
    std::string m_AddressText;
    std::uint32_t m_Address = 0;
    int m_Type = 0;
    int m_Status = 0;
    int m_Port = 0;
    int m_BasicType = MODE_LOCAL;
    CVersion m_Version;
    bool m_Flag = false;
};
