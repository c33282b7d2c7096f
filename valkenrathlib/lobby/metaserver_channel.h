#pragma once
// A chat channel of the lobby server, as the channel list sends it. On the
// server it also holds its members in the order they joined (not owned) and
// tells them who comes and goes.

#include "persistence/persistent.h"

#include <string>
#include <vector>

class CMetaserverUser;

class CMetaserverChannel : public CPersistent
{
public:
    CMetaserverChannel();
    CMetaserverChannel(std::string name, int type, std::string password);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsOutOfBounds() const { return m_OutOfBounds; }

    // False, changing nothing, for another password than the channel's;
    // true at once for a member. A new member is announced to every member,
    // itself included, and receives the member list.
    bool Join(CMetaserverUser& user, const std::string& password);
    // Announced to every member, the leaving user included, even when it is
    // no member; then taken out.
    void Leave(CMetaserverUser& user);
    const std::vector<CMetaserverUser*>& GetMembers() const { return m_Members; }

    bool operator==(const CMetaserverChannel& other) const
    {
        return m_Name == other.m_Name && m_Type == other.m_Type && m_Password == other.m_Password;
    }

    std::string m_Name;
    int m_Type = 1;
    std::string m_Password;
    // Made by a user's "/join": it goes when its last member leaves.
    bool m_UserMade = false;

private:
    void TellMembers(const CMetaserverUser& user, bool joined) const;

    std::vector<CMetaserverUser*> m_Members;
    bool m_OutOfBounds = false;
};
