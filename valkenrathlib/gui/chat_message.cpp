// The chat message records.

#include "gui/chat_message.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

namespace
{
// Lives as long as the program, so GetUser can return a reference for records that store no
// sender.
const std::string NO_USER;
// Switches the renderer to yellow and back to the font's colour.
constexpr const char* YELLOW = "\xA7Y";
// A hex escape runs on through all hex digits that follow it. "!" and "Y" are none, so each string
// is two bytes long; a code letter from A to F would need a split literal.
constexpr const char* DEFAULT_COLOUR = "\xA7!";
} // namespace

void CChatMessage::WriteMembers(CWriter& writer) const { writer.WriteStringMember(TOKEN_message, m_Message); }

// The end of the chain of ReadMember overrides: each derived record takes its own keys and passes
// the rest up, and false here means that no class knew the key.
bool CChatMessage::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_message)
        return false;
    reader.ReadString(m_Message);
    return true;
}

const std::string& CChatMessage::GetUser() const { return NO_USER; }

// The record comes back empty and is filled through ReadMember. One made for a system message
// reports TOKEN_standardchatmessage from then on, but without a user its text is still the bare
// message.
std::unique_ptr<CChatMessage> CChatMessage::Create(int token)
{
    switch (token)
    {
    case TOKEN_standardchatmessage:
    case TOKEN_systemmessage: return std::make_unique<CStandardChatMessage>();
    case TOKEN_personalmessage: return std::make_unique<CPersonalChatMessage>();
    case TOKEN_countrychat: return std::make_unique<CCountryChatMessage>();
    default: return nullptr;
    }
}

int CMessageString::GetType() const { return TOKEN_systemmessage; }

// Clones carry the dynamic type, so a holder of a base pointer can copy a record without knowing
// its kind.
std::unique_ptr<CChatMessage> CMessageString::Clone() const
{
    return std::make_unique<CMessageString>(GetMessage());
}

// Standard messages.

CStandardChatMessage::CStandardChatMessage(std::string message, std::string user)
    : CChatMessage(std::move(message)), m_User(std::move(user))
{
}

// An empty user is left out and reads back the same, since m_User starts empty in a new record.
void CStandardChatMessage::WriteMembers(CWriter& writer) const
{
    CChatMessage::WriteMembers(writer);
    if (!m_User.empty())
        writer.WriteStringMember(TOKEN_user, m_User);
}

bool CStandardChatMessage::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_user)
        return CChatMessage::ReadMember(reader, token);
    reader.ReadString(m_User);
    return true;
}

int CStandardChatMessage::GetType() const { return TOKEN_standardchatmessage; }

std::unique_ptr<CChatMessage> CStandardChatMessage::Clone() const
{
    return std::make_unique<CStandardChatMessage>(GetMessage(), m_User);
}

// User "Player1" and message "hi" give "Player1: hi", with the name between the two colour codes
// so that the colon and the message keep the font's colour.
std::string CStandardChatMessage::GetText() const
{
    if (m_User.empty())
        return GetMessage();
    return YELLOW + m_User + DEFAULT_COLOUR + ": " + GetMessage();
}

// Personal messages.

CPersonalChatMessage::CPersonalChatMessage(std::string message, std::vector<std::string> users, std::string user,
                                           bool allUsers)
    : CChatMessage(std::move(message)), m_AllUsers(allUsers), m_User(std::move(user)), m_Users(std::move(users))
{
}

// The recipients are written as a repeated key, one per name and in order, without a count; an
// empty list writes nothing.
void CPersonalChatMessage::WriteMembers(CWriter& writer) const
{
    CChatMessage::WriteMembers(writer);
    writer.WriteBool(TOKEN_alluserlist, m_AllUsers);
    if (!m_User.empty())
        writer.WriteStringMember(TOKEN_user, m_User);
    for (const std::string& name : m_Users)
        writer.WriteStringMember(TOKEN_userslist, name);
}

bool CPersonalChatMessage::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_alluserlist: reader.ReadBool(m_AllUsers); return true;
    case TOKEN_user: reader.ReadString(m_User); return true;
    // Each occurrence adds a name and nothing clears the list, so reading must start from a fresh
    // record or the old recipients stay in it.
    case TOKEN_userslist: m_Users.push_back(reader.ReadString()); return true;
    default: return CChatMessage::ReadMember(reader, token);
    }
}

int CPersonalChatMessage::GetType() const { return TOKEN_personalmessage; }

std::unique_ptr<CChatMessage> CPersonalChatMessage::Clone() const
{
    return std::make_unique<CPersonalChatMessage>(GetMessage(), m_Users, m_User, m_AllUsers);
}

// "Player1*> hi" when every user was chosen, "Player1> hi" otherwise; without a sender just the
// message.
std::string CPersonalChatMessage::GetText() const
{
    if (m_User.empty())
        return GetMessage();
    return m_User + (m_AllUsers ? "*> " : "> ") + GetMessage();
}

// Country chat messages.

CCountryChatMessage::CCountryChatMessage(std::string message, std::vector<std::string> users, std::string user,
                                         bool allUsers, int identity, std::string name)
    : CPersonalChatMessage(std::move(message), std::move(users), std::move(user), allUsers), m_Identity(identity),
      m_Name(std::move(name))
{
}

// Unlike the user, both members are written even when unset, so a record without a country carries
// NO_IDENTITY (-1) and an empty name.
void CCountryChatMessage::WriteMembers(CWriter& writer) const
{
    CPersonalChatMessage::WriteMembers(writer);
    writer.WriteInt(TOKEN_identity, m_Identity);
    writer.WriteStringMember(TOKEN_name, m_Name);
}

bool CCountryChatMessage::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_identity: reader.ReadInt(m_Identity); return true;
    case TOKEN_name: reader.ReadString(m_Name); return true;
    default: return CPersonalChatMessage::ReadMember(reader, token);
    }
}

int CCountryChatMessage::GetType() const { return TOKEN_countrychat; }

// The recipients, the sender and the flag are private to the base class, so they are taken through
// its getters. A field added to either class must be added here as well, or clones lose it.
std::unique_ptr<CChatMessage> CCountryChatMessage::Clone() const
{
    return std::make_unique<CCountryChatMessage>(GetMessage(), GetUsers(), GetUser(), IsForAllUsers(), m_Identity,
                                                 m_Name);
}

// Index and name describe one country and are therefore set together; GetText looks at the name
// alone.
void CCountryChatMessage::SetCountry(int identity, std::string name)
{
    m_Identity = identity;
    m_Name = std::move(name);
}

std::string CCountryChatMessage::GetText() const
{
    // Without a country name the line looks like a personal message, with ">" in place of the
    // colon.
    if (m_Name.empty())
        return CPersonalChatMessage::GetText();
    // The flag set (every user chosen) shows the plain colon.
    return GetUser() + " (" + m_Name + ")" + (IsForAllUsers() ? ": " : "*: ") + GetMessage();
}
