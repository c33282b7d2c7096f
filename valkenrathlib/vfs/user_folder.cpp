// Finding and creating the user folder, the write folder of the program.

#include "vfs/virtual_file_system.h"

#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
// userdir.txt names a folder in its first 511 bytes.
const std::int32_t USER_FOLDER_FILE_LIMIT = 511;

// Cuts spaces, tabs, CRs and LFs from both ends only; blanks inside stay, so a folder name may
// contain them.
std::string TrimBlanks(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(blanks);
    // Both positions are inclusive, hence the + 1: for " /a b\r\n" first is 1 and last is 4,
    // giving the four characters "/a b".
    return text.substr(first, last - first + 1);
}

std::string GetHomeFolder()
{
    const char* home = std::getenv("HOME");
    // A HOME that is set but empty counts as unset and falls through to the password database.
    if (home != nullptr && home[0] != '\0')
        return home;
    // sysconf answers -1 when the system states no size, so a fixed size steps in.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry;
    passwd* result = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and only a null result tells that. The
    // strings of entry lie in buffer, so the folder is copied into the returned string before
    // buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr)
        return result->pw_dir;
    return std::string();
}
} // namespace

bool CVirtualFileSystem::ReadUserFolderFile(std::string& folder)
{
    // Cleared first, so that every early return of true leaves an empty folder, which
    // FindUserFolder takes as "none named".
    folder.clear();
    if (!CFile::Exists(USER_FOLDER_FILE))
        return true;
    std::string text;
    try
    {
        CFile file(CStream::TYPE_BINARY, USER_FOLDER_FILE, false);
        const std::int32_t count = std::min(file.GetLength(), USER_FOLDER_FILE_LIMIT);
        if (count > 0)
        {
            text.resize(static_cast<std::size_t>(count));
            file.Read(text.data(), text.size());
        }
    }
    catch (const CFileException&)
    {
        // An unreadable file counts as absent.
        return true;
    }
    text = TrimBlanks(text);
    if (text.empty())
        return true;
    // Set before the attempt, so that on failure the caller still learns which path failed.
    folder = text;
    return CreateUserFolder(text);
}

std::string CVirtualFileSystem::GetDocumentsFolder(const std::string& product)
{
    const std::string home = GetHomeFolder();
    if (home.empty())
        return std::string();
    const std::filesystem::path folder = std::filesystem::path(home) / "Documents" / COMPANY_FOLDER_NAME / product;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // create_directories answers false for a folder that already exists, so its result is ignored
    // and the error code and the type on disc decide.
    if (error || !std::filesystem::is_directory(folder, error))
        return std::string();
    return folder.string();
}

bool CVirtualFileSystem::CreateUserFolder(const std::string& path)
{
    if (!path.empty())
    {
        if (mkdir(path.c_str(), 0755) == 0)
            return true;
        // Saved at once, because the stat below may overwrite errno before the log line uses it.
        const int error = errno;
        struct stat info;
        // EEXIST is also given when a plain file has the name; stat follows links, so a link to a
        // folder is accepted.
        if (error == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return true;
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << GetUserFolderErrorText(path) << ", error: " << std::strerror(error)
                                           << std::endl;
    }
    else
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << GetUserFolderErrorText(path) << std::endl;
    return false;
}

bool CVirtualFileSystem::FindUserFolder(const std::string* commandLineUserDir, std::string& folder)
{
    // The folder of userdir.txt is created even when the command line names
    // another, so a broken userdir.txt is reported in either case.
    std::string fromFile;
    if (!ReadUserFolderFile(fromFile))
    {
        folder = fromFile;
        return false;
    }
    if (commandLineUserDir != nullptr)
    {
        folder = *commandLineUserDir;
        // An empty value fails here too: it is logged and does not fall back to the documents
        // folder.
        return CreateUserFolder(folder);
    }
    // Neither choice needs creating here: ReadUserFolderFile and GetDocumentsFolder have already
    // done it.
    folder = fromFile.empty() ? GetDocumentsFolder(PRODUCT_NAME) : fromFile;
    if (folder.empty())
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No user folder: the documents folder is not available" << std::endl;
    return !folder.empty();
}

bool CVirtualFileSystem::CreateUserSubFolder(const std::string& userFolder, const std::string& subFolder,
                                             std::string& folder)
{
    std::string relative;
    if (!NormalisePath(subFolder, relative))
    {
        folder = subFolder;
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << GetUserFolderErrorText(subFolder) << ", error: invalid path"
                                           << std::endl;
        return false;
    }
    // With "/home/u" and "a\\b" this gives "/home/u/a/b"; only "b" is created, so "/home/u/a" must
    // already exist.
    folder = userFolder.empty() ? relative : userFolder + "/" + relative;
    return CreateUserFolder(folder);
}

std::string CVirtualFileSystem::GetUserFolderErrorText(const std::string& path)
{
    return "Could not create or read directory: " + path;
}
