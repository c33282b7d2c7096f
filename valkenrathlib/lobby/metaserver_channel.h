#pragma once
// A chat channel of the lobby server, as the channel list sends it.

#include "persistence/persistent.h"

#include <string>

class CMetaserverChannel : public CPersistent
{
public:
    CMetaserverChannel();
    CMetaserverChannel(std::string name, int type, std::string password);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsOutOfBounds() const { return m_OutOfBounds; }

    bool operator==(const CMetaserverChannel& other) const
    {
        return m_Name == other.m_Name && m_Type == other.m_Type && m_Password == other.m_Password;
    }

    std::string m_Name;
    int m_Type = 1;
    std::string m_Password;

private:
    bool m_OutOfBounds = false;
};
