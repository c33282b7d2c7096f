// The command that writes into a chat buffer.

#include "commands/chat_buffer.h"

#include "persistence/reader.h"
#include "persistence/writer.h"

#include <utility>

CChatBuffer::CWriteToChatBuffer::CWriteToChatBuffer(const CID& buffer, std::string text, std::string user)
    : m_Buffer(buffer), m_Text(std::move(text)), m_User(std::move(user))
{
}

void CChatBuffer::CWriteToChatBuffer::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteMemberName(TOKEN_chatbuffer);
    writer.WriteId(m_Buffer);
    writer.WriteStringMember(TOKEN_chattext, m_Text);
    writer.WriteStringMember(TOKEN_user, m_User);
}

bool CChatBuffer::CWriteToChatBuffer::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_chatbuffer: reader.ReadId(m_Buffer); return true;
    case TOKEN_chattext: reader.ReadString(m_Text); return true;
    case TOKEN_user: reader.ReadString(m_User); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChatBuffer::CWriteToChatBuffer::IsValid() const
{
    return IsSentByHost() && CRef<CChatBuffer>::Resolve(m_Buffer) != nullptr;
}

void CChatBuffer::CWriteToChatBuffer::Execute()
{
    if (CChatBuffer* buffer = CRef<CChatBuffer>::Resolve(m_Buffer))
        buffer->AddLine(m_User + "> " + m_Text);
}
