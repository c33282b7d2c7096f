// Plain disc files: C run-time files at real paths.

#include "vfs/disc_file.h"

#include "platform/exception.h"
#include "platform/log.h"
#include "platform/system.h"
#include "vfs/byte_buffer.h"
#include "vfs/file_checks.h"

#include <sys/types.h>

#include <algorithm>
#include <climits>

namespace
{
const std::size_t DISC_CHECKSUM_BLOCK_SIZE = 1024;

[[noreturn]] void ThrowOpenFailure(const std::string& path, int line)
{
    const std::string text = "Could not open file: " + path;
    if (!IsLogPath(path))
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << text << std::endl;
    throw CFileException(__FILE__, line, text);
}

std::int32_t LengthOf(std::FILE* file)
{
    if (file == nullptr)
        return 0;
    const off_t position = ftello(file);
    if (position < 0 || fseeko(file, 0, SEEK_END) != 0)
        return 0;
    const off_t length = ftello(file);
    fseeko(file, position, SEEK_SET);
    if (length < 0)
        return 0;
    return length > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(length);
}

// Reads from the current position to the end of the file.
std::string ReadRest(std::FILE* file)
{
    std::string text;
    char block[4096];
    for (;;)
    {
        const std::size_t read = std::fread(block, 1, sizeof(block), file);
        text.append(block, read);
        if (read < sizeof(block))
            break;
    }
    return text;
}
} // namespace

CDiscFile::CDiscFile(const std::string& path, int type, const char* extraMode) : CStream(path, type)
{
    m_Writing = true;
    CSystem::GetInstance()->CreateFolders(path);
    const std::string extra = extraMode != nullptr ? extraMode : "";
    switch (type)
    {
    case TYPE_BINARY:
        m_File = std::fopen(path.c_str(), ("wb" + extra).c_str());
        break;
    case TYPE_TEXT:
        // The run-time here has no text mode; Put adds the carriage returns.
        m_File = std::fopen(path.c_str(), ("w" + extra).c_str());
        break;
    case TYPE_WIDE:
        m_File = std::fopen(path.c_str(), "wb");
        break;
    default:
        break;
    }
    if (m_File == nullptr)
        ThrowOpenFailure(path, __LINE__);
    if (type == TYPE_WIDE)
    {
        const std::uint8_t byteOrderMark[2] = {0xFF, 0xFE};
        PutRaw(byteOrderMark, sizeof(byteOrderMark), "Error while writing string: ");
    }
}

CDiscFile::~CDiscFile()
{
    if (m_File != nullptr)
        std::fclose(m_File);
}

int CDiscFile::GetChar()
{
    int character = 0;
    if (TakePushedBack(character))
        return character;
    const int read = std::fgetc(m_File);
    character = read == EOF ? END_OF_STREAM : read;
    m_CurrentChar = character;
    return character;
}

bool CDiscFile::ReadAll(CByteBuffer& target)
{
    target.GetWideUnits().clear();
    target.GetText().clear();
    const std::int32_t length = GetLength();
    target.Resize(static_cast<std::size_t>(length));
    const std::size_t read = length > 0 ? std::fread(target.GetData(), 1, target.GetSize(), m_File) : 0;
    target.Resize(read);
    return read == static_cast<std::size_t>(length);
}

bool CDiscFile::Read(void* buffer, std::size_t count)
{
    if (count == 0)
        return true;
    if (std::fread(buffer, 1, count, m_File) == count)
        return true;
    if (std::ferror(m_File) != 0)
        throw CFileException(__FILE__, __LINE__, "Error reading datafile");
    return false;
}

bool CDiscFile::ReadLines(std::vector<std::string>& lines)
{
    const std::string text = ReadRest(m_File);
    SplitLines(text.data(), text.size(), lines);
    return std::ferror(m_File) == 0;
}

void CDiscFile::PutRaw(const void* buffer, std::size_t count, const std::string& description)
{
    if (count == 0)
        return;
    if (std::fwrite(buffer, 1, count, m_File) != count)
        throw CFileException(__FILE__, __LINE__, description);
}

void CDiscFile::Put(const void* buffer, std::size_t count, const char* description)
{
    if (m_Type != TYPE_TEXT)
    {
        PutRaw(buffer, count, description);
        return;
    }
    const std::string translated = TranslateNewlines(std::string(static_cast<const char*>(buffer), count));
    PutRaw(translated.data(), translated.size(), description);
}

std::size_t CDiscFile::WriteString(const std::string& text)
{
    const std::string description = "Error while writing string: " + text;
    if (m_Wide)
    {
        // Each byte becomes one unit, taken as a signed value: 0x80 and above
        // become 0xFF80 to 0xFFFF.
        std::string units;
        units.reserve(text.size() * 2);
        for (char c : text)
        {
            const auto unit = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(c)));
            units += static_cast<char>(unit & 0xFF);
            units += static_cast<char>(unit >> 8);
        }
        PutRaw(units.data(), units.size(), description);
        return units.size();
    }
    if (m_Type == TYPE_TEXT)
    {
        const std::string translated = TranslateNewlines(text);
        PutRaw(translated.data(), translated.size(), description);
        return translated.size();
    }
    PutRaw(text.data(), text.size(), description);
    return text.size();
}

std::size_t CDiscFile::WriteLong(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                   static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    Put(bytes, sizeof(bytes), "Error while writing long");
    return sizeof(bytes);
}

std::size_t CDiscFile::WriteByte(std::uint8_t value)
{
    Put(&value, 1, "Error while writing byte");
    return 1;
}

std::size_t CDiscFile::Write(const void* buffer, std::size_t count)
{
    Put(buffer, count, "Error while writing data");
    return count;
}

bool CDiscFile::HasMore()
{
    return std::feof(m_File) == 0 && std::ferror(m_File) == 0;
}

bool CDiscFile::Seek(std::int64_t position)
{
    return position >= 0 && fseeko(m_File, static_cast<off_t>(position), SEEK_SET) == 0;
}

void CDiscFile::SeekEnd()
{
    fseeko(m_File, 0, SEEK_END);
}

bool CDiscFile::Rewind()
{
    return fseeko(m_File, 0, SEEK_SET) == 0;
}

bool CDiscFile::Flush()
{
    return std::fflush(m_File) == 0;
}

std::int32_t CDiscFile::GetLength()
{
    return LengthOf(m_File);
}

void* CDiscFile::GetHandle()
{
    return m_File;
}

std::uint32_t CDiscFile::Checksum(std::int32_t length)
{
    if (length == -1)
        length = GetLength();
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    std::int64_t consumed = 0;
    std::uint8_t block[DISC_CHECKSUM_BLOCK_SIZE];
    while (std::feof(m_File) == 0 && consumed < length)
    {
        const auto wanted = std::min<std::int64_t>(length - consumed, static_cast<std::int64_t>(sizeof(block)));
        const std::size_t read = std::fread(block, 1, static_cast<std::size_t>(wanted), m_File);
        if (read == 0)
            break;
        // Either sum is reduced only above the modulus, so it may end as 65,535 itself.
        for (std::size_t i = 0; i < read; ++i)
        {
            s1 += block[i];
            if (s1 > CHECKSUM_MODULUS)
                s1 -= CHECKSUM_MODULUS;
            s2 += s1;
            if (s2 > CHECKSUM_MODULUS)
                s2 -= CHECKSUM_MODULUS;
        }
        consumed += static_cast<std::int64_t>(read);
    }
    return (s1 << 16) + s2;
}

CBufferedDiscFile::CBufferedDiscFile(const std::string& path, const char* extraMode)
    : CStream(path, TYPE_TEXT), m_Buffer(new std::uint8_t[BUFFER_SIZE])
{
    m_Raw = false;
    m_Wide = false;
    const std::string extra = extraMode != nullptr ? extraMode : "";
    m_File = std::fopen(path.c_str(), ("rb" + extra).c_str());
    if (m_File == nullptr)
        ThrowOpenFailure(path, __LINE__);
}

CBufferedDiscFile::~CBufferedDiscFile()
{
    if (m_File != nullptr)
        std::fclose(m_File);
}

void CBufferedDiscFile::ResetBuffer()
{
    m_Count = 0;
    m_Position = BUFFER_SIZE;
    m_Exhausted = false;
}

int CBufferedDiscFile::GetChar()
{
    int character = 0;
    if (TakePushedBack(character))
        return character;
    if (m_Position == BUFFER_SIZE && !m_Exhausted)
    {
        m_Count = std::fread(m_Buffer.get(), 1, BUFFER_SIZE, m_File);
        m_Position = 0;
        m_Exhausted = m_Count < BUFFER_SIZE;
    }
    if (m_Position < m_Count)
        character = m_Buffer[m_Position++];
    else
        character = END_OF_STREAM;
    m_CurrentChar = character;
    return character;
}

std::size_t CBufferedDiscFile::Take(std::uint8_t* target, std::size_t count)
{
    std::size_t taken = 0;
    if (m_Position < m_Count)
    {
        taken = std::min(count, m_Count - m_Position);
        std::copy_n(m_Buffer.get() + m_Position, taken, target);
        m_Position += taken;
    }
    if (taken < count && !m_Exhausted)
    {
        const std::size_t read = std::fread(target + taken, 1, count - taken, m_File);
        taken += read;
        if (taken < count)
            m_Exhausted = true;
    }
    // The buffer, used up or never filled, is refilled by the next GetChar.
    if (m_Position >= m_Count)
    {
        m_Count = 0;
        m_Position = m_Exhausted ? 0 : BUFFER_SIZE;
    }
    return taken;
}

bool CBufferedDiscFile::ReadAll(CByteBuffer& target)
{
    target.GetWideUnits().clear();
    target.GetText().clear();
    target.Clear();
    std::uint8_t block[4096];
    for (;;)
    {
        const std::size_t taken = Take(block, sizeof(block));
        target.Append(block, taken);
        if (taken < sizeof(block))
            break;
    }
    return std::ferror(m_File) == 0;
}

bool CBufferedDiscFile::Read(void* buffer, std::size_t count)
{
    return Take(static_cast<std::uint8_t*>(buffer), count) == count;
}

bool CBufferedDiscFile::ReadLines(std::vector<std::string>& lines)
{
    CByteBuffer rest;
    const bool read = ReadAll(rest);
    SplitLines(reinterpret_cast<const char*>(rest.GetData()), rest.GetSize(), lines);
    return read;
}

std::size_t CBufferedDiscFile::WriteString(const std::string&)
{
    return 0;
}

std::size_t CBufferedDiscFile::WriteLong(std::int32_t)
{
    return 0;
}

std::size_t CBufferedDiscFile::WriteByte(std::uint8_t)
{
    return 0;
}

std::size_t CBufferedDiscFile::Write(const void*, std::size_t)
{
    return 0;
}

bool CBufferedDiscFile::HasMore()
{
    if (m_Count != 0 && m_Position < m_Count)
        return true;
    return std::feof(m_File) == 0 && std::ferror(m_File) == 0;
}

bool CBufferedDiscFile::Seek(std::int64_t position)
{
    if (position < 0 || fseeko(m_File, static_cast<off_t>(position), SEEK_SET) != 0)
        return false;
    ResetBuffer();
    return true;
}

bool CBufferedDiscFile::Rewind()
{
    return Seek(0);
}

bool CBufferedDiscFile::Flush()
{
    return true;
}

std::int32_t CBufferedDiscFile::GetLength()
{
    return LengthOf(m_File);
}
