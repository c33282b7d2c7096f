// The version record and the checksums of files, folders and texts.

#include "files/version.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/exception.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
bool IsSkippedName(const std::string& name)
{
    return name == "." || name == ".." || name == ".svn";
}

// The root folder is the empty path; its entries have no leading "/".
std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

// Sums are 32-bit words that wrap, as the other copies compute them.
std::int32_t AddWrapping(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// A file the folder's listing just named: opened without asking first
// whether it exists, which would walk the search path once more.
std::uint32_t GetListedFileChecksum(const std::string& path)
{
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        return file.Checksum(-1);
    }
    catch (const CFileException&)
    {
        // The file system has logged why.
        return 0;
    }
}
} // namespace

CVersion::CVersion(std::string name) : m_Name(std::move(name))
{
}

void CVersion::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_executable, m_Executable);
    writer.WriteInt(TOKEN_data, m_Data);
    writer.WriteStringMember(TOKEN_name, m_Name);
    if (m_MinValue.GetRaw() > 0)
        writer.WriteFixedPoint(m_MinValue, TOKEN_minValue);
}

bool CVersion::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_executable: reader.ReadInt(m_Executable); return true;
    case TOKEN_data: reader.ReadInt(m_Data); return true;
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_minValue: reader.ReadFixedPoint(m_MinValue); return true;
    default: return false;
    }
}

bool CVersion::IsEqual(const CVersion& a, const CVersion& b)
{
    return a.m_Executable == b.m_Executable && a.m_Data == b.m_Data && a.m_Name == b.m_Name;
}

std::string CVersion::GetRecordText() const
{
    return "executable = " + std::to_string(m_Executable) + " data = " + std::to_string(m_Data) + " name = \"" +
           m_Name + "\"";
}

std::string CVersion::GetVersionText() const
{
    const std::int32_t sum = AddWrapping(m_Executable, m_Data);
    std::string text = m_Name + " (";
    for (int k = 0; k < 4; ++k)
    {
        // An arithmetic shift and a remainder with the sign of the dividend.
        const std::int32_t shifted = sum >> (4 * k);
        const std::int32_t remainder = shifted % 26;
        text += static_cast<char>('A' + std::abs(remainder));
    }
    text += ")";
    return text;
}

void CVersion::AddDirectoryChecksum(const std::string& folder, const char* suffix, bool recurse)
{
    std::vector<std::string> names;
    CVirtualFileSystem::ListFiles(folder, names, suffix);
    for (const std::string& name : names)
        if (!IsSkippedName(name))
            m_Data = AddWrapping(m_Data, static_cast<std::int32_t>(GetListedFileChecksum(JoinPath(folder, name))));
    if (!recurse)
        return;
    names.clear();
    CVirtualFileSystem::ListDirectories(folder, names);
    for (const std::string& name : names)
        if (!IsSkippedName(name))
            AddDirectoryChecksum(JoinPath(folder, name), suffix, recurse);
}

std::uint32_t GetFileChecksum(const std::string& path)
{
    if (path.empty() || !CFile::Exists(path))
        return 0;
    CFile file(CStream::TYPE_BINARY, path, false);
    return file.Checksum(-1);
}

std::uint32_t GetStringChecksum(const std::string& text)
{
    // The sums are 32-bit words that wrap; a long text of high bytes drives
    // them far below zero.
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    for (const char c : text)
    {
        s1 += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
        if (static_cast<std::int32_t>(s1) > 65535)
            s1 -= 65535;
        s2 += s1;
        if (static_cast<std::int32_t>(s2) > 65535)
            s2 -= 65535;
    }
    return (s1 << 16) | s2;
}
