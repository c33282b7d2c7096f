// Fuzzes the text lexer and the reader: any bytes as a data-script text. The
// lexer must see the same tokens and lines whether it scans memory in place
// or reads a character at a time, and what was read must round-trip.

#include "fuzz_tree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// A character stream that is no memory stream.
class CCharacterStream : public CStream
{
public:
    explicit CCharacterStream(std::string bytes) : CStream("fuzz.txt", TYPE_TEXT), m_Bytes(std::move(bytes)) {}

    int GetChar() override
    {
        int character = 0;
        if (TakePushedBack(character))
            return character;
        character = m_Position < m_Bytes.size() ? static_cast<unsigned char>(m_Bytes[m_Position++]) : END_OF_STREAM;
        m_CurrentChar = character;
        return character;
    }
    bool ReadAll(CByteBuffer&) override { return false; }
    bool Read(void*, std::size_t) override { return false; }
    bool ReadLines(std::vector<std::string>&) override { return false; }
    std::size_t WriteString(const std::string&) override { return 0; }
    std::size_t WriteLong(std::int32_t) override { return 0; }
    std::size_t WriteByte(std::uint8_t) override { return 0; }
    std::size_t Write(const void*, std::size_t) override { return 0; }
    bool HasMore() override { return m_Position < m_Bytes.size(); }
    std::int32_t GetLength() override { return static_cast<std::int32_t>(m_Bytes.size()); }

private:
    std::string m_Bytes;
    std::size_t m_Position = 0;
};

void CompareLexers(const std::string& text)
{
    std::unique_ptr<CLexer> memory(fuzz::MakeLexer(text, CStream::TYPE_TEXT));
    CTextLexer characters(new CCharacterStream(text), true);
    for (;;)
    {
        const bool more = memory->NextToken();
        if (characters.NextToken() != more || characters.GetTokenType() != memory->GetTokenType() ||
            characters.GetTokenText() != memory->GetTokenText() || characters.GetLine() != memory->GetLine())
            std::abort();
        if (!more)
            break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CompareLexers(text);
    fuzz::CheckRoundTrips(*fuzz::Read(text, CStream::TYPE_TEXT));
    return 0;
}
