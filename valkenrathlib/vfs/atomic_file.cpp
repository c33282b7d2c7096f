// Files written through a temporary file beside them and renamed into place.

#include "vfs/atomic_file.h"

#include "platform/exception.h"
#include "platform/log.h"
#include "text/code_page.h"
#include "vfs/virtual_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace
{
std::string RealPath(const std::string& realFolder, const std::string& path)
{
    std::string virtualPath;
    CVirtualFileSystem::NormalisePath(path, virtualPath);
    return (std::filesystem::path(realFolder) / FileNameToUtf8(virtualPath)).string();
}

// Makes what was written to the file (or the entries of the folder) reach
// the disc before the rename publishes it.
bool Synchronise(const std::string& realPath, bool folder)
{
    const int descriptor = ::open(realPath.c_str(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (descriptor < 0)
        return false;
    const bool synchronised = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synchronised;
}

// A temporary file that a write cut short left behind goes before the new
// one is opened, whatever it is (a link or a folder would stop the open).
std::string RemoveLeftover(const std::string& temporaryPath)
{
    const std::string writeFolder = CVirtualFileSystem::GetWriteFolder();
    std::error_code error;
    if (!writeFolder.empty())
        std::filesystem::remove(RealPath(writeFolder, temporaryPath), error);
    return temporaryPath;
}
} // namespace

CAtomicFile::CAtomicFile(int type, const std::string& path)
    : CFile(type, path, RemoveLeftover(GetTemporaryPath(path)), true, false),
      m_TemporaryPath(GetTemporaryPath(path))
{
}

CAtomicFile::~CAtomicFile()
{
    if (m_Committed)
        return;
    Close();
    std::remove(RealPath(GetRealFolder(), m_TemporaryPath).c_str());
}

std::string CAtomicFile::GetTemporaryPath(const std::string& path)
{
    return path + ".tmp";
}

void CAtomicFile::Commit()
{
    std::string error;
    const std::string temporary = RealPath(GetRealFolder(), m_TemporaryPath);
    const std::string target = RealPath(GetRealFolder(), GetPath());
    if (m_Committed || !IsOpen())
        error = "file is not open";
    else if (!Close())
        error = CVirtualFileSystem::GetLastError();
    else if (!Synchronise(temporary, false))
        error = std::strerror(errno);
    else if (std::rename(temporary.c_str(), target.c_str()) != 0)
        error = std::strerror(errno);
    if (!error.empty())
    {
        const std::string text = "Could not replace file: " + GetPath() + ", error: " + error;
        if (GetPath().find(".log") == std::string::npos)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << text << std::endl;
        throw CFileException(__FILE__, __LINE__, text);
    }
    m_Committed = true;
    Synchronise(std::filesystem::path(target).parent_path().string(), true);
}
