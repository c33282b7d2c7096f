#pragma once
// Helpers of the lexer, reader, writer and persistent-object tests: readers and
// writers over memory, a stream that is no memory stream, and a log recorder.

#include "persistence/binary_lexer.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "support/recording_logger.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace script_test
{
inline CMemoryStream* MakeMemoryStream(const std::string& bytes, int mode)
{
    return new CMemoryStream(new CByteBuffer(bytes.data(), bytes.size()), mode, true);
}

// A character stream that is not a memory stream, so the text lexer reads it a
// character at a time through GetChar.
class CCharacterStream : public CStream
{
public:
    explicit CCharacterStream(std::string bytes) : CStream("chars.txt", TYPE_TEXT), m_Bytes(std::move(bytes)) {}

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
    bool Read(void* buffer, std::size_t count) override
    {
        if (count > m_Bytes.size() - m_Position)
            return false;
        m_Bytes.copy(static_cast<char*>(buffer), count, m_Position);
        m_Position += count;
        return true;
    }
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

inline std::unique_ptr<CTextLexer> MakeTextLexer(const std::string& text, bool throughCharacters = false)
{
    if (throughCharacters)
        return std::make_unique<CTextLexer>(new CCharacterStream(text), true);
    CStream* stream = MakeMemoryStream(text, CStream::TYPE_TEXT);
    stream->SetPath("memory.txt");
    return std::make_unique<CTextLexer>(stream, true);
}

inline std::unique_ptr<CReader> MakeTextReader(const std::string& text)
{
    return std::make_unique<CReader>("test", MakeTextLexer(text).release());
}

inline std::unique_ptr<CReader> MakeBinaryReader(const std::string& bytes)
{
    return std::make_unique<CReader>("test", new CBinaryLexer(MakeMemoryStream(bytes, CStream::TYPE_BINARY), true));
}

// A reader of the stream's mode over the bytes.
inline std::unique_ptr<CReader> MakeReader(const std::string& bytes, int mode)
{
    return mode == CStream::TYPE_TEXT ? MakeTextReader(bytes) : MakeBinaryReader(bytes);
}

// Writes with a writer over a memory stream of the given mode and answers the bytes.
template <class F>
std::string WriteToMemory(int mode, F write)
{
    CByteBuffer buffer;
    {
        CMemoryStream stream(&buffer, mode, false, true);
        CWriter writer(&stream, false);
        write(writer);
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// The name the tests that use this fixture know the log lines by.
using SLogged = SLoggedLine;

// Records every log line for the test's life.
class LoggedTest : public ::testing::Test
{
protected:
    void SetUp() override { SetLogger(new CRecordingLogger(&m_Log)); }
    void TearDown() override { ResetLogging(); }

    std::vector<SLogged> m_Log;
};
} // namespace script_test
