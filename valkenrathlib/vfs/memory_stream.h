#pragma once
// A stream over a byte buffer: commands and messages are written into memory
// and read back, and whole data files are lexed from memory, exactly as
// through a file.

#include "vfs/byte_buffer.h"
#include "vfs/stream.h"

class CMemoryStream : public CStream
{
public:
    // mode: TYPE_BINARY or TYPE_TEXT. A stream without a buffer can only fail
    // to read. When it owns the buffer, the stream deletes it.
    CMemoryStream(CByteBuffer* buffer, int mode, bool ownsBuffer, bool writing = false);
    ~CMemoryStream() override;

    // The byte at the position, advancing; END_OF_STREAM once the position is at the end.
    int GetChar() override;
    // A copy of the whole content, from the first byte whatever the position;
    // the target's wide units and text are emptied; the position moves past the end.
    bool ReadAll(CByteBuffer& target) override;
    // Copies count bytes when that many remain after the position; otherwise
    // false, nothing copied, the position stays.
    bool Read(void* buffer, std::size_t count) override;
    bool ReadLines(std::vector<std::string>& lines) override;
    // Writes append at the end of the buffer whatever the position and move
    // the position by what they appended; no newline translation in either mode.
    std::size_t WriteString(const std::string& text) override;
    std::size_t WriteLong(std::int32_t value) override;
    std::size_t WriteByte(std::uint8_t value) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    bool HasMore() override;
    bool Rewind() override;
    std::int32_t GetLength() override;

    CByteBuffer* GetBuffer() const { return m_Buffer; }
    // Write without the virtual call, for writers that know the stream's class.
    std::size_t Append(const void* buffer, std::size_t count)
    {
        if (m_Buffer == nullptr)
            return 0;
        m_Buffer->Append(buffer, count);
        m_Position += count;
        return count;
    }
    // Grows the buffer by count unset bytes for the caller to fill, moving the
    // position past them; null without a buffer.
    std::uint8_t* AppendUnset(std::size_t count)
    {
        if (m_Buffer == nullptr)
            return nullptr;
        m_Position += count;
        return m_Buffer->AppendUnset(count);
    }
    std::size_t GetPosition() const { return m_Position; }

    // For readers that parse the buffer in place. Each answers the bytes from
    // the position and moves the position past them, or answers null and
    // changes nothing when fewer than count bytes remain.
    // As count calls of GetChar would take them (lines counted, the current
    // character set); null too when a character is pushed back.
    const std::uint8_t* TakeChars(std::size_t count)
    {
        const std::uint8_t* bytes = m_PushBack ? nullptr : TakeBytes(count);
        if (bytes != nullptr)
        {
            for (std::size_t i = 0; i < count; ++i)
            {
                m_Line += m_CurrentChar == '\n' ? 1 : 0;
                m_CurrentChar = bytes[i];
            }
        }
        return bytes;
    }
    // The bytes from the position, without taking them, and how many remain:
    // null, with 0, when there is no buffer or a character is pushed back.
    const std::uint8_t* PeekBytes(std::size_t& remaining) const
    {
        remaining = 0;
        if (m_Buffer == nullptr || m_PushBack || m_Position > m_Buffer->GetSize())
            return nullptr;
        remaining = m_Buffer->GetSize() - m_Position;
        return m_Buffer->GetData() + m_Position;
    }
    // Moves the position past count bytes that PeekBytes showed to remain,
    // as TakeBytes would, for a caller that counts the characters among them
    // itself with CountChars and SetCurrentChar.
    void Skip(std::size_t count) { m_Position += count; }
    // Moves the position to a byte that PeekBytes showed, for a caller that
    // takes the bytes in place and keeps its own cursor.
    void SetPosition(std::size_t position) { m_Position = position; }
    // Counts count bytes, taken before, as GetChar would have counted them
    // (lines and the current character), without moving the position.
    void CountChars(const std::uint8_t* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            m_Line += m_CurrentChar == '\n' ? 1 : 0;
            m_CurrentChar = bytes[i];
        }
    }
    // Sets the current character to one taken before, for a caller that
    // counted no newline at the one it replaces.
    void SetCurrentChar(std::uint8_t character) { m_CurrentChar = character; }
    // As Read would copy them.
    const std::uint8_t* TakeBytes(std::size_t count)
    {
        if (m_Buffer == nullptr)
            return nullptr;
        const std::size_t size = m_Buffer->GetSize();
        if (m_Position > size || count > size - m_Position)
            return nullptr;
        const std::uint8_t* bytes = m_Buffer->GetData() + m_Position;
        m_Position += count;
        return bytes;
    }

private:
    CByteBuffer* m_Buffer;
    std::size_t m_Position = 0;
    bool m_OwnsBuffer;
};
