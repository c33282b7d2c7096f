// Files of the virtual file system.

#include "vfs/file.h"

#include "platform/exception.h"
#include "platform/log.h"
#include "text/code_page.h"
#include "vfs/byte_buffer.h"
#include "vfs/file_checks.h"
#include "vfs/virtual_file_system.h"

#include <physfs.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace
{
// Reads go through a small buffer so that GetChar is not one call to the
// disc per byte.
const PHYSFS_uint64 READ_BUFFER_SIZE = 16384;
const PHYSFS_uint64 LARGE_WRITE_BUFFER_SIZE = 1048576;
const std::size_t FILE_CHECKSUM_BLOCK_SIZE = 262144;

[[noreturn]] void Fail(const std::string& path, const std::string& description, const std::string& logText, int line)
{
    if (!IsLogPath(path))
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << logText << std::endl;
    throw CFileException(__FILE__, line, description);
}
} // namespace

CFile::CFile(int type, const std::string& path, bool writing, const char* mode) : CStream(path, type)
{
    m_Writing = writing;
    Open(path, mode != nullptr && std::strchr(mode, '+') != nullptr);
}

CFile::CFile(int type, const std::string& path, const std::string& openPath, bool writing, bool append)
    : CStream(path, type)
{
    m_Writing = writing;
    Open(openPath, append);
}

CFile::~CFile()
{
    if (m_Handle != nullptr)
        PHYSFS_close(m_Handle);
}

void CFile::Open(const std::string& openPath, bool append)
{
    std::string virtualPath;
    const bool valid = CVirtualFileSystem::NormalisePath(openPath, virtualPath);
    if (m_Writing)
    {
        std::string error = "invalid path";
        if (valid)
        {
            CVirtualFileSystem::MakeDirectories(virtualPath);
            const std::string onDisc = FileNameToUtf8(virtualPath);
            m_Handle = append ? PHYSFS_openAppend(onDisc.c_str()) : PHYSFS_openWrite(onDisc.c_str());
            if (m_Handle == nullptr)
                error = CVirtualFileSystem::GetLastError();
        }
        if (m_Handle == nullptr)
        {
            const std::string text = "Could not open file: " + m_Path + ", error: " + error;
            Fail(m_Path, text, text, __LINE__);
        }
        m_RealFolder = CVirtualFileSystem::GetWriteFolder();
        return;
    }

    // The path on disc, kept for the real folder's look-up.
    virtualPath = FileNameToUtf8(virtualPath);
    if (valid)
        m_Handle = PHYSFS_openRead(virtualPath.c_str());
    if (m_Handle == nullptr)
    {
        const std::string text = "Could not open file: " + m_Path;
        Fail(m_Path, text, text, __LINE__);
    }
    PHYSFS_setBuffer(m_Handle, READ_BUFFER_SIZE);
    m_VirtualPath = std::move(virtualPath);
}

const std::string& CFile::GetRealFolder() const
{
    if (!m_VirtualPath.empty())
    {
        const char* realFolder = PHYSFS_getRealDir(m_VirtualPath.c_str());
        m_RealFolder = realFolder != nullptr ? realFolder : std::string();
        m_VirtualPath.clear();
    }
    return m_RealFolder;
}

bool CFile::Close()
{
    if (m_Handle == nullptr)
        return true;
    if (PHYSFS_close(m_Handle) == 0)
        return false;
    m_Handle = nullptr;
    return true;
}

int CFile::GetChar()
{
    int character = 0;
    if (TakePushedBack(character))
        return character;
    unsigned char byte = 0;
    if (m_Handle != nullptr && PHYSFS_readBytes(m_Handle, &byte, 1) == 1)
        character = byte;
    else
    {
        m_EndReached = true;
        character = END_OF_STREAM;
    }
    m_CurrentChar = character;
    return character;
}

bool CFile::ReadAll(CByteBuffer& target)
{
    target.GetWideUnits().clear();
    target.GetText().clear();
    const std::int32_t length = GetLength();
    target.Resize(static_cast<std::size_t>(length));
    if (length == 0)
        return m_Handle != nullptr;
    const PHYSFS_sint64 read = PHYSFS_readBytes(m_Handle, target.GetData(), static_cast<PHYSFS_uint64>(length));
    if (read == length)
        return true;
    target.Resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return false;
}

bool CFile::Read(void* buffer, std::size_t count)
{
    if (count == 0)
        return true;
    PHYSFS_sint64 read = -1;
    if (m_Handle != nullptr)
        read = PHYSFS_readBytes(m_Handle, buffer, count);
    if (read >= 0 && static_cast<std::size_t>(read) == count)
        return true;
    std::string error = m_Handle != nullptr ? CVirtualFileSystem::GetLastError() : "file is not open";
    // A read that stops at the end of the file leaves no error of the file system's own.
    if (read >= 0 && PHYSFS_getErrorByCode(PHYSFS_ERR_OK) == error)
        error = "Past end of file";
    Fail(m_Path, error, "Could not read file: " + m_Path + ", error: " + error, __LINE__);
}

bool CFile::ReadLines(std::vector<std::string>& lines)
{
    std::string text;
    char block[4096];
    while (m_Handle != nullptr)
    {
        const PHYSFS_sint64 read = PHYSFS_readBytes(m_Handle, block, sizeof(block));
        if (read <= 0)
            break;
        text.append(block, static_cast<std::size_t>(read));
    }
    m_EndReached = true;
    SplitLines(text.data(), text.size(), lines);
    return m_Handle != nullptr;
}

void CFile::WriteOrThrow(const void* buffer, std::size_t count, const char* description)
{
    if (count == 0 && m_Handle != nullptr)
        return;
    if (m_Handle != nullptr && PHYSFS_writeBytes(m_Handle, buffer, count) == static_cast<PHYSFS_sint64>(count))
        return;
    const std::string error = m_Handle != nullptr ? CVirtualFileSystem::GetLastError() : "file is not open";
    Fail(m_Path, description, std::string(description) + ": " + m_Path + ", error: " + error, __LINE__);
}

std::size_t CFile::WriteString(const std::string& text)
{
    if (m_Raw)
    {
        WriteOrThrow(text.data(), text.size(), "Error while writing string");
        return text.size();
    }
    const std::string translated = TranslateNewlines(text);
    WriteOrThrow(translated.data(), translated.size(), "Error while writing string");
    return translated.size();
}

std::size_t CFile::WriteLong(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                   static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    WriteOrThrow(bytes, sizeof(bytes), "Error while writing long");
    return sizeof(bytes);
}

std::size_t CFile::WriteByte(std::uint8_t value)
{
    WriteOrThrow(&value, 1, "Error while writing byte");
    return 1;
}

std::size_t CFile::Write(const void* buffer, std::size_t count)
{
    WriteOrThrow(buffer, count, "Error while writing data");
    return count;
}

bool CFile::HasMore()
{
    return !m_EndReached;
}

bool CFile::Seek(std::int64_t position)
{
    if (m_Handle == nullptr || position < 0)
        return false;
    return PHYSFS_seek(m_Handle, static_cast<PHYSFS_uint64>(position)) != 0;
}

void CFile::SeekEnd()
{
    if (m_Handle == nullptr)
        return;
    const PHYSFS_sint64 length = PHYSFS_fileLength(m_Handle);
    if (length >= 0)
        PHYSFS_seek(m_Handle, static_cast<PHYSFS_uint64>(length));
}

bool CFile::Rewind()
{
    if (m_Handle == nullptr)
        return false;
    m_EndReached = false;
    return PHYSFS_seek(m_Handle, 0) != 0;
}

bool CFile::Flush()
{
    return m_Handle != nullptr && PHYSFS_flush(m_Handle) != 0;
}

std::int32_t CFile::GetLength()
{
    if (m_Handle == nullptr)
        return 0;
    const PHYSFS_sint64 length = PHYSFS_fileLength(m_Handle);
    if (length < 0)
        return 0;
    return length > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(length);
}

std::uint32_t CFile::Checksum(std::int32_t length)
{
    if (length == -1)
        length = GetLength();
    if (!Rewind())
        return 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    std::int64_t consumed = 0;
    std::vector<std::uint8_t> block(FILE_CHECKSUM_BLOCK_SIZE);
    while (PHYSFS_eof(m_Handle) == 0 && consumed < length)
    {
        const auto wanted = std::min<std::int64_t>(length - consumed, static_cast<std::int64_t>(block.size()));
        const PHYSFS_sint64 read = PHYSFS_readBytes(m_Handle, block.data(), static_cast<PHYSFS_uint64>(wanted));
        if (read <= 0)
            break;
        // Either sum is reduced only above the modulus, so it may end as 65,535 itself.
        for (PHYSFS_sint64 i = 0; i < read; ++i)
        {
            s1 += block[static_cast<std::size_t>(i)];
            if (s1 > CHECKSUM_MODULUS)
                s1 -= CHECKSUM_MODULUS;
            s2 += s1;
            if (s2 > CHECKSUM_MODULUS)
                s2 -= CHECKSUM_MODULUS;
        }
        consumed += read;
    }
    return (s1 << 16) + s2;
}

void CFile::SetLargeBuffer()
{
    if (m_Handle != nullptr)
        PHYSFS_setBuffer(m_Handle, LARGE_WRITE_BUFFER_SIZE);
}

bool CFile::Exists(const std::string& path)
{
    std::string virtualPath;
    return CVirtualFileSystem::NormalisePath(path, virtualPath) && PHYSFS_exists(FileNameToUtf8(virtualPath).c_str()) != 0;
}

CloseHandleGuard::~CloseHandleGuard()
{
    if (m_Handle != nullptr)
        PHYSFS_close(m_Handle);
}
