// The lobby server's chat channel record.

#include "lobby/metaserver_channel.h"

#include "lobby/lobby_answers.h"
#include "lobby/lobby_handlers.h"
#include "lobby/lobby_values.h"
#include "lobby/metaserver_user.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <algorithm>

// Keeps a chat channel's record and member list and tells the members who comes and goes.
// WriteMembers and ReadMember carry name, type and password, while m_Members exists only at run
// time as plain pointers, so a user has to be taken out by Leave before it is destroyed. Join and
// Leave both announce through TellMembers, and both do it while the user concerned is in the list.
CMetaserverChannel::CMetaserverChannel() { SetKeywordToken(TOKEN_channel); }

CMetaserverChannel::CMetaserverChannel(std::string name, int type, std::string password)
    : m_Name(std::move(name)), m_Type(type), m_Password(std::move(password))
{
    SetKeywordToken(TOKEN_channel);
}

void CMetaserverChannel::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteInt(TOKEN_type, m_Type);
    writer.WriteStringMember(TOKEN_password, m_Password);
}

// False means an unknown token only. An overlong name or password still returns true and is
// reported through IsOutOfBounds.
bool CMetaserverChannel::ReadMember(CReader& reader, int token)
{
    bool kept = true;
    switch (token)
    {
    case TOKEN_name: kept = LobbyValues::ReadBoundedString(reader, m_Name, LobbyValues::MAX_NAME_BYTES); break;
    case TOKEN_type: reader.ReadInt(m_Type); break;
    case TOKEN_password:
        kept = LobbyValues::ReadBoundedString(reader, m_Password, LobbyValues::MAX_NAME_BYTES);
        break;
    default: return false;
    }
    // The flag sticks: an overlong name followed by a good password still leaves the channel out
    // of bounds.
    m_OutOfBounds = m_OutOfBounds || !kept;
    return true;
}

bool CMetaserverChannel::Join(CMetaserverUser& user, const std::string& password)
{
    if (password != m_Password)
        return false;
    if (std::find(m_Members.begin(), m_Members.end(), &user) != m_Members.end())
        return true;
    // Added before the announcement and the name list, so both include the new member.
    m_Members.push_back(&user);
    TellMembers(user, true);
    std::vector<std::string> names;
    for (const CMetaserverUser* member : m_Members)
        names.push_back(member->GetName());
    user.Send(std::make_unique<CChannelUserList>(user.GetAddress(), user.GetPort(), LobbyIdentities::CHANNEL_HANDLER,
                                                 std::move(names), m_Name));
    LOG(LOG_CATEGORY_METASERVER) << "User " << user.GetName() << " joined channel " << m_Name << std::endl;
    return true;
}

void CMetaserverChannel::Leave(CMetaserverUser& user)
{
    LOG(LOG_CATEGORY_METASERVER) << "User " << user.GetName() << " left channel " << m_Name << std::endl;
    // Announced before the erase, or the leaving member would not hear of it.
    TellMembers(user, false);
    // A user outside the list was not reached by TellMembers and gets the same notice directly;
    // the erase below then removes nothing.
    if (std::find(m_Members.begin(), m_Members.end(), &user) == m_Members.end())
        user.Send(std::make_unique<CChatUsersChange>(user.GetAddress(), user.GetPort(), user.GetName(), false, m_Name));
    std::erase(m_Members, &user);
}

void CMetaserverChannel::TellMembers(const CMetaserverUser& user, bool joined) const
{
    if (!m_Members.empty())
        user.SendToEach(std::make_unique<CChatUsersChange>(0u, 0, user.GetName(), joined, m_Name), m_Members);
}
