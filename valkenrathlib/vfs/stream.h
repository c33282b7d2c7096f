#pragma once
// The engine's byte and character stream: files of the virtual file system,
// memory streams and disc files all read and write through this interface.
// Characters come one at a time with a line counter and a one-character
// push-back for the lexer; in text mode a written newline becomes CR LF.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CByteBuffer;

class CStream
{
public:
    enum EType : int
    {
        TYPE_BINARY = 0,
        TYPE_TEXT = 1,
        TYPE_WIDE = 2,
    };

    // What GetChar answers once the stream has nothing more to give; every
    // real byte is answered as 0..255, so the end can never be mistaken for one.
    static constexpr int END_OF_STREAM = -1;

    CStream(std::string path, int type);
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;
    virtual ~CStream();

    // The next byte (0..255) or END_OF_STREAM. Every call first counts a
    // newline left behind, then honours the push-back flag.
    virtual int GetChar() = 0;
    // The stream's bytes into the buffer; false when they could not all be read.
    virtual bool ReadAll(CByteBuffer& target) = 0;
    // Exactly count bytes; how a short read is reported is the stream's own.
    virtual bool Read(void* buffer, std::size_t count) = 0;
    // The remaining characters as lines without their CR and LF.
    virtual bool ReadLines(std::vector<std::string>& lines) = 0;
    // Counts are the bytes that reached the stream, newline translation included.
    virtual std::size_t WriteString(const std::string& text) = 0;
    virtual std::size_t WriteLong(std::int32_t value) = 0;
    virtual std::size_t WriteByte(std::uint8_t value) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    virtual bool HasMore() = 0;
    virtual bool Seek(std::int64_t position);
    virtual void SeekEnd();
    virtual bool Rewind();
    virtual bool Flush();
    // The length in bytes, cut to the 32-bit range (a longer stream answers INT32_MAX).
    virtual std::int32_t GetLength() = 0;
    virtual void* GetHandle();
    // Adler-style sums over the first length bytes (all of them for -1).
    virtual std::uint32_t Checksum(std::int32_t length);

    const std::string& GetPath() const { return m_Path; }
    void SetPath(const std::string& path) { m_Path = path; }
    int GetType() const { return m_Type; }
    int GetLine() const { return m_Line; }
    bool IsWide() const { return m_Wide; }
    bool IsWriting() const { return m_Writing; }
    // Binary streams write text bytes unchanged; a data-script writer over a
    // binary stream writes the binary token form.
    bool IsRaw() const { return m_Raw; }
    // The character most recently delivered by GetChar (END_OF_STREAM at the end).
    int GetCurrentChar() const { return m_CurrentChar; }
    bool IsPushBack() const { return m_PushBack; }
    // The next GetChar delivers the current character again.
    void SetPushBack(bool pushBack) { m_PushBack = pushBack; }

protected:
    // The start of every GetChar: counts the newline left behind and, when a
    // character was pushed back, clears the flag and answers true with the
    // character to deliver again.
    bool TakePushedBack(int& character);

    int m_Type;
    int m_Line = 1;
    bool m_Wide;
    int m_CurrentChar = 0;
    bool m_PushBack = false;
    bool m_Writing = false;
    bool m_Raw;
    std::string m_Path;
};

// The bytes of a text for a text-mode stream: every newline becomes CR LF.
std::string TranslateNewlines(const std::string& text);
// Splits text at LF, dropping a CR before it; a last line without LF counts
// when it is not empty.
void SplitLines(const char* text, std::size_t size, std::vector<std::string>& lines);
