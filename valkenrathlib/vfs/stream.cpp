// The stream base: construction, the shared start of GetChar and the
// defaults of the optional operations.

#include "vfs/stream.h"

#include <utility>

CStream::CStream(std::string path, int type)
    : m_Type(type), m_Wide(type == TYPE_WIDE), m_Raw(type == TYPE_BINARY), m_Path(std::move(path))
{
}

CStream::~CStream() = default;

bool CStream::Seek(std::int64_t)
{
    return false;
}

void CStream::SeekEnd()
{
}

bool CStream::Rewind()
{
    return false;
}

bool CStream::Flush()
{
    return false;
}

void* CStream::GetHandle()
{
    return nullptr;
}

std::uint32_t CStream::Checksum(std::int32_t)
{
    return 0;
}

bool CStream::TakePushedBack(int& character)
{
    // The newline is counted when the stream moves on from it, so a newline
    // that is pushed back and delivered again is counted once more.
    if (m_CurrentChar == '\n')
        ++m_Line;
    if (!m_PushBack)
        return false;
    m_PushBack = false;
    character = m_CurrentChar;
    return true;
}

std::string TranslateNewlines(const std::string& text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16 + 1);
    for (char c : text)
    {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

void SplitLines(const char* text, std::size_t size, std::vector<std::string>& lines)
{
    std::string line;
    for (std::size_t i = 0; i < size; ++i)
    {
        if (text[i] == '\n')
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
        }
        else
            line += text[i];
    }
    if (!line.empty())
    {
        if (line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
}
