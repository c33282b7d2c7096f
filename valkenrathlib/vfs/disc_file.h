#pragma once
// Streams over real paths that bypass the virtual file system: CDiscFile
// writes a file (folders made first), CBufferedDiscFile reads one through a
// fixed buffer for the lexer. Open, read and write failures throw CFileException.

#include "vfs/stream.h"

#include <cstdio>
#include <memory>

class CDiscFile : public CStream
{
public:
    // type: TYPE_BINARY ("wb"), TYPE_TEXT ("w": every newline written becomes
    // CR LF) or TYPE_WIDE ("wb", starting with the byte-order mark FF FE);
    // extraMode is appended to the binary and text modes ("+" also allows
    // reading). The folders along the path are made through
    // CSystem::CreateFolders. Throws "Could not open file: <path>" when the file
    // cannot be opened, also for any other type.
    CDiscFile(const std::string& path, int type, const char* extraMode = "");
    ~CDiscFile() override;

    // The next byte or END_OF_STREAM; counts lines and honours the push-back.
    int GetChar() override;
    // The bytes from the current position to the end; false when fewer arrived
    // than the file's length promised (the buffer then holds those that did).
    bool ReadAll(CByteBuffer& target) override;
    // True when all count bytes were read, false at the end of the file;
    // throws "Error reading datafile" when the run-time reports an error.
    bool Read(void* buffer, std::size_t count) override;
    // The lines from the current position to the end, without CR and LF.
    bool ReadLines(std::vector<std::string>& lines) override;
    // Answers the bytes that reached the file: CR LF counts 2 in text mode, a
    // wide unit 2 in wide mode (each byte as a signed value, little-endian).
    std::size_t WriteString(const std::string& text) override;
    std::size_t WriteLong(std::int32_t value) override;
    std::size_t WriteByte(std::uint8_t value) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    bool HasMore() override;
    bool Seek(std::int64_t position) override;
    void SeekEnd() override;
    bool Rewind() override;
    bool Flush() override;
    // The length including bytes still buffered for writing, cut to INT32_MAX.
    std::int32_t GetLength() override;
    // The std::FILE*.
    void* GetHandle() override;
    // The sums of CFile::Checksum from the current position (no rewind), in
    // blocks of 1,024 bytes, up to length bytes (-1: the file's length) or
    // the end of the file.
    std::uint32_t Checksum(std::int32_t length) override;

private:
    // Writes through the text-mode translation when the type is text.
    void Put(const void* buffer, std::size_t count, const char* description);
    // Writes exactly; throws the description otherwise.
    void PutRaw(const void* buffer, std::size_t count, const std::string& description);

    std::FILE* m_File = nullptr;
};

// Reads a real file for the lexer through a 20,480-byte buffer. Only GetChar
// and HasMore are what the lexer needs; Read, ReadAll, ReadLines, Seek and
// Rewind read and move the file too, and the writes write nothing.
class CBufferedDiscFile : public CStream
{
public:
    static constexpr std::size_t BUFFER_SIZE = 20480;

    // Opens with "rb" followed by extraMode; throws "Could not open file: <path>".
    explicit CBufferedDiscFile(const std::string& path, const char* extraMode = "");
    ~CBufferedDiscFile() override;

    // Refills the buffer when it is used up; once a refill came back short, no
    // further read is made and the end is answered.
    int GetChar() override;
    bool ReadAll(CByteBuffer& target) override;
    // True when all count bytes were read; false at the end of the file.
    bool Read(void* buffer, std::size_t count) override;
    bool ReadLines(std::vector<std::string>& lines) override;
    // The file is read-only: nothing is written and 0 is answered.
    std::size_t WriteString(const std::string& text) override;
    std::size_t WriteLong(std::int32_t value) override;
    std::size_t WriteByte(std::uint8_t value) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    // Bytes wait in the buffer, or the run-time has reported neither end nor error.
    bool HasMore() override;
    // Both empty the buffer and allow reading again.
    bool Seek(std::int64_t position) override;
    bool Rewind() override;
    bool Flush() override;
    std::int32_t GetLength() override;

private:
    // Moves up to count unread bytes of the buffer and then of the file into
    // target; answers how many.
    std::size_t Take(std::uint8_t* target, std::size_t count);
    void ResetBuffer();

    std::FILE* m_File = nullptr;
    std::unique_ptr<std::uint8_t[]> m_Buffer;
    std::size_t m_Count = 0;
    std::size_t m_Position = BUFFER_SIZE;
    bool m_Exhausted = false;
};
