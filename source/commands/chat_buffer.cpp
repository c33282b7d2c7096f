// The chat buffer and the command that writes into it.

#include "commands/chat_buffer.h"

#include "gui/text_buffer.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "text/player_text.h"

#include <algorithm>
#include <utility>

// Keeps a chat window's text and its history of records, two stores that are filled apart: AddLine
// writes only text, while AddMessage stores a record and tells the observers. CWriteToChatBuffer
// reaches a buffer through its identity and ends in AddLine. This constructor passes a null
// identity, so such a buffer is not registered under one here.
CChatBuffer::CChatBuffer() : CChatBuffer(CID(), nullptr) {}

CChatBuffer::CChatBuffer(const CID& id, std::unique_ptr<CTextBuffer> textBuffer)
    : m_TextBuffer(textBuffer != nullptr ? std::move(textBuffer) : std::make_unique<CTextBuffer>(nullptr, nullptr))
{
    if (!id.IsNull())
        RegisterId(id);
    // The limit is set on a text buffer that was handed in as well as on one made here.
    m_TextBuffer->SetMaxLength(MAX_LENGTH);
}

CChatBuffer::~CChatBuffer() = default;

void CChatBuffer::AddLine(const std::string& text)
{
    // The newline goes before a line, not after it, so the text never ends in an empty line: "a"
    // and then "b" give "a", newline, "b".
    if (!m_FirstLine)
        m_TextBuffer->InsertText("\n");
    m_FirstLine = false;
    m_TextBuffer->InsertText(text);
}

void CChatBuffer::AddMessage(const CChatMessage& record)
{
    m_Messages.push_back(record.Clone());
    // Observers get the stored clone, not the caller's record. They are told before the oldest
    // records are dropped.
    const CChatMessage& stored = *m_Messages.back();
    Notify([&stored](CChatMessageObserver& observer) { observer.OnChatMessage(stored); });
    DropOldest();
}

void CChatBuffer::SetHistoryLimit(std::size_t limit)
{
    // A limit of 0 becomes 1, so that the newest record always survives DropOldest.
    m_HistoryLimit = std::max<std::size_t>(limit, 1);
    DropOldest();
}

void CChatBuffer::DropOldest()
{
    while (m_Messages.size() > m_HistoryLimit)
        m_Messages.pop_front();
}

// The command.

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
    // The identity is resolved here and again in Execute, which does nothing if the buffer is gone
    // by then.
    return IsSentByHost() && CRef<CChatBuffer>::Resolve(m_Buffer) != nullptr;
}

void CChatBuffer::CWriteToChatBuffer::Execute()
{
    if (CChatBuffer* buffer = CRef<CChatBuffer>::Resolve(m_Buffer))
        buffer->AddLine(CleanPlayerText(m_User) + "> " + CleanPlayerText(m_Text));
}
