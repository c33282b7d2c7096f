// The memory stream over a byte buffer.

#include "vfs/memory_stream.h"

#include "vfs/byte_buffer.h"

#include <climits>
#include <cstring>

// Serves reads from a byte buffer through one position that writes advance too. Writes funnel
// through Write into Append, so content written from an empty buffer leaves the position at its
// end, and Rewind must come before reading it back. GetChar first takes a pushed-back character
// from the base class; the block reads go straight to the buffer.
CMemoryStream::CMemoryStream(CByteBuffer* buffer, int mode, bool ownsBuffer, bool writing)
    : CStream(std::string(), mode), m_Buffer(buffer), m_OwnsBuffer(ownsBuffer)
{
    // Belongs to the base class, so the initialiser list cannot set it.
    m_Writing = writing;
}

CMemoryStream::~CMemoryStream()
{
    if (m_OwnsBuffer)
        delete m_Buffer;
}

int CMemoryStream::GetChar()
{
    int character = 0;
    if (TakePushedBack(character))
        return character;
    // The position stops at the end: further calls keep answering the end.
    if (m_Buffer != nullptr && m_Position < m_Buffer->GetSize())
        character = m_Buffer->GetData()[m_Position++];
    else
        character = END_OF_STREAM;
    m_CurrentChar = character;
    return character;
}

bool CMemoryStream::ReadAll(CByteBuffer& target)
{
    if (m_Buffer == nullptr)
        return false;
    if (&target != m_Buffer)
        target = *m_Buffer;
    // Done after the copy, and also when the target is this stream's own buffer.
    target.GetWideUnits().clear();
    target.GetText().clear();
    m_Position = m_Buffer->GetSize();
    return true;
}

bool CMemoryStream::Read(void* buffer, std::size_t count)
{
    if (m_Buffer == nullptr)
        return false;
    const std::size_t size = m_Buffer->GetSize();
    // Subtracting avoids the wrap that m_Position + count could give; the first test keeps the
    // subtraction from going below zero. With size 10 and position 8, a count of 3 exceeds 2 and
    // fails.
    if (m_Position > size || count > size - m_Position)
        return false;
    if (count > 0)
        std::memcpy(buffer, m_Buffer->GetData() + m_Position, count);
    m_Position += count;
    return true;
}

bool CMemoryStream::ReadLines(std::vector<std::string>& lines)
{
    if (m_Buffer == nullptr)
        return false;
    const std::size_t size = m_Buffer->GetSize();
    // At the end no line is added, yet the call succeeds.
    if (m_Position < size)
        SplitLines(reinterpret_cast<const char*>(m_Buffer->GetData()) + m_Position, size - m_Position, lines);
    m_Position = size;
    return true;
}

std::size_t CMemoryStream::WriteString(const std::string& text)
{
    return Write(text.data(), text.size());
}

std::size_t CMemoryStream::WriteLong(std::int32_t value)
{
    // Low byte first on any host: -2 is stored as FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                   static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    return Write(bytes, sizeof(bytes));
}

std::size_t CMemoryStream::WriteByte(std::uint8_t value)
{
    return Write(&value, 1);
}

std::size_t CMemoryStream::Write(const void* buffer, std::size_t count)
{
    return Append(buffer, count);
}

bool CMemoryStream::HasMore()
{
    return m_Buffer != nullptr && m_Position < m_Buffer->GetSize();
}

bool CMemoryStream::Rewind()
{
    m_Position = 0;
    return true;
}

std::int32_t CMemoryStream::GetLength()
{
    if (m_Buffer == nullptr)
        return 0;
    const std::size_t size = m_Buffer->GetSize();
    // Capped, since a larger size would not fit the signed result.
    return size > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(size);
}
