#pragma once
// A chat buffer: the addressable end point of chat commands on each machine.
// It holds the text buffer of a chat window and a history of the chat
// message records received, and tells its observers of every record that
// arrives. Commands find a buffer by its identity, checked for its class; the
// in-game chat buffer is registered under a fixed identity.

#include "gui/chat_message.h"
#include "gui/observable.h"
#include "gui/text_buffer.h"
#include "net/command.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"
#include "persistence/reference_object.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class CChatMessageObserver
{
public:
    virtual ~CChatMessageObserver() = default;
    // The record as the buffer stores it.
    virtual void OnChatMessage(const CChatMessage& record) = 0;
};

class CChatBuffer : public CReferenceObject, public CObservable<CChatMessageObserver>
{
public:
    static constexpr CID INGAME_ID{22, 26};
    static constexpr int MAX_LENGTH = 250;
    static constexpr int DEFAULT_LOG_LINES = 5;
    // Every record received is kept up to this many; the oldest go first, so
    // that a peer that floods the chat cannot grow the history without end.
    static constexpr std::size_t DEFAULT_HISTORY_LIMIT = 500;

    // Not registered, with a text buffer of its own.
    CChatBuffer();
    // Registers the identity and takes over the text buffer (a null one is
    // replaced by a buffer of its own); its maximum length becomes 250.
    CChatBuffer(const CID& id, std::unique_ptr<CTextBuffer> textBuffer);
    ~CChatBuffer() override;

    // Writes the line into the text buffer, after a newline unless it is the
    // first line.
    virtual void AddLine(const std::string& text);
    // Stores a clone of the record and passes the clone to every observer.
    void AddMessage(const CChatMessage& record);

    CTextBuffer& GetTextBuffer() const { return *m_TextBuffer; }
    const std::deque<std::unique_ptr<CChatMessage>>& GetMessages() const { return m_Messages; }
    int GetLogLines() const { return m_LogLines; }
    void SetLogLines(int lines) { m_LogLines = lines; }
    std::size_t GetHistoryLimit() const { return m_HistoryLimit; }
    // At least one record is kept; the oldest beyond the limit go at once.
    void SetHistoryLimit(std::size_t limit);

    // Writes "user> text" into a chat buffer. Only the host sends it.
    class CWriteToChatBuffer : public TCommand<CWriteToChatBuffer, TOKEN_writetochatbuffer, true>
    {
    public:
        CWriteToChatBuffer() = default;
        CWriteToChatBuffer(const CID& buffer, std::string text, std::string user);
        void WriteMembers(CWriter& writer) const override;
        bool ReadMember(CReader& reader, int token) override;
        // Sent by the host, and the buffer is registered on this machine.
        bool IsValid() const override;
        // The line reaches the buffer without escape bytes.
        void Execute() override;

    private:
        CID m_Buffer;
        std::string m_Text;
        std::string m_User;
    };

private:
    void DropOldest();

    std::unique_ptr<CTextBuffer> m_TextBuffer;
    int m_LogLines = DEFAULT_LOG_LINES;
    bool m_FirstLine = true;
    std::deque<std::unique_ptr<CChatMessage>> m_Messages;
    std::size_t m_HistoryLimit = DEFAULT_HISTORY_LIMIT;
};
