/*
 * Makes the clock, input, sound, process, thread and lock objects, which the callers then own, and
 * does the file, clipboard and message work through POSIX, the standard library and SDL. Folder
 * listings go through ReadFolder, which gathers entries with their lowered names; the public
 * methods then filter, sort and reduce them to names. Once the object is built, the hardware facts
 * and the per-thread values are touched only under the one system lock, which the destructor drops
 * before the registry. File operations report failure through their results.
 */
#include "platform/linux_system.h"

#include "core/string_helpers.h"
#include "input/cursor_device.h"
#include "input/sdl_input.h"
#include "input/win_keyboard.h"
#include "input/win_mouse.h"
#include "platform/clock.h"
#include "platform/hardware_info.h"
#include "platform/log.h"
#include "platform/named_lock.h"
#include "platform/process.h"
#include "platform/thread.h"
#include "sound/direct_sound.h"
#include "sound/dx_music.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Holds the lock for a scope, so that an early return or an exception releases it too. It keeps
// only a reference: the lock must outlive the guard. Copying is barred because a copy would unlock
// a second time.
class CLockGuard
{
public:
    explicit CLockGuard(CNamedLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~CLockGuard() { m_Lock.Unlock(); }
    CLockGuard(const CLockGuard&) = delete;
    CLockGuard& operator=(const CLockGuard&) = delete;

private:
    CNamedLock& m_Lock;
};

struct SFolderEntry
{
    std::string m_Name;
    // Kept beside the name so that sorting lowers each name once, not at each comparison.
    std::string m_LoweredName;
    // Filled only when ReadFolder is asked for times.
    std::filesystem::file_time_type m_WriteTime;
};

// The same order as ListingNameLess, on names already lowered. The second comparison settles names
// that differ only in case: "Alpha" comes before "alpha", so the result does not depend on the
// order the folder gave.
bool EntryNameLess(const SFolderEntry& a, const SFolderEntry& b)
{
    if (a.m_LoweredName != b.m_LoweredName)
        return a.m_LoweredName < b.m_LoweredName;
    return a.m_Name < b.m_Name;
}

// The entries of the folder that are folders (wantFolders) or anything else, in
// the order the folder gives them.
std::vector<SFolderEntry> ReadFolder(const std::string& folder, bool wantFolders, bool wantTimes)
{
    std::vector<SFolderEntry> entries;
    if (folder.empty())
        return entries;
    // With an error code in place of exceptions, a missing or unreadable folder gives an empty
    // list.
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return entries;
    for (; it != std::filesystem::directory_iterator(); it.increment(error))
    {
        if (error)
            break;
        std::error_code entryError;
        // Follows symbolic links, so a link to a folder is listed as a folder.
        const bool isFolder = it->is_directory(entryError);
        if (entryError || isFolder != wantFolders)
            continue;
        SFolderEntry entry;
        entry.m_Name = it->path().filename().string();
        if (entry.m_Name == "." || entry.m_Name == "..")
            continue;
        entry.m_LoweredName = entry.m_Name;
        AnsiLowerCase(entry.m_LoweredName);
        // A time that cannot be read becomes the earliest possible one: the entry stays in the
        // list and sorts first by time.
        if (wantTimes)
            entry.m_WriteTime = it->last_write_time(entryError);
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool EndsWith(const std::string& text, const std::string& ending)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a short
    // text. "a.sav" with ".sav" compares from position 1. Case counts, and an empty ending fits
    // every text.
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

CList<std::string> ToList(const std::vector<SFolderEntry>& entries)
{
    CList<std::string> list;
    for (const SFolderEntry& entry : entries)
        list.AddTail(entry.m_Name);
    return list;
}
} // namespace

bool ListingNameLess(const std::string& a, const std::string& b)
{
    std::string loweredA = a;
    std::string loweredB = b;
    AnsiLowerCase(loweredA);
    AnsiLowerCase(loweredB);
    if (loweredA != loweredB)
        return loweredA < loweredB;
    return a < b;
}

// The empty hardware facts stand in until GetHardwareInfo first reads the real ones, so the
// pointer is not null at any time.
CLinuxSystem::CLinuxSystem() : m_HardwareInfo(std::make_unique<CNullHardwareInfo>())
{
    if (!NamedLockRegistryExists())
        CreateNamedLockRegistry();
    m_SystemLock = std::make_unique<CNamedLock>(SYSTEM_LOCK_NAME);
}

CLinuxSystem::~CLinuxSystem()
{
    // Done by hand because members are destroyed only after this body, when the registry would
    // already be gone.
    m_SystemLock.reset();
    DeleteNamedLockRegistry();
}

std::unique_ptr<CClock> CLinuxSystem::CreateClock()
{
    return std::make_unique<CHighResolutionClock>();
}

std::unique_ptr<CKeyboard> CLinuxSystem::CreateKeyboard()
{
    return std::make_unique<CWinKeyboard>();
}

// The window's size reaches the mouse through its size messages; cursors need
// the window layer's cursor device, so this mouse only keeps the cursor index.
// The window's size and the cursors come from SDL; cursor files load through the
// virtual file system.
std::unique_ptr<CMouse> CLinuxSystem::CreateMouse(SDL_Window* window, bool fullScreen)
{
    return CreateSdlMouse(window, fullScreen);
}

std::unique_ptr<CSound> CLinuxSystem::CreateSound()
{
    return std::make_unique<CDirectSound>();
}

std::unique_ptr<CMusic> CLinuxSystem::CreateMusic()
{
    return std::make_unique<CDirectShowMusic>();
}

std::unique_ptr<CProcess> CLinuxSystem::CreateProcess(const std::vector<std::string>& arguments)
{
    return std::make_unique<CLinuxProcess>(arguments);
}

// The object is replaced once at most, on the first call, so the returned pointer stays good until
// the system is destroyed. The caller must not delete it.
CHardwareInfo* CLinuxSystem::GetHardwareInfo()
{
    CLockGuard guard(*m_SystemLock);
    if (!m_HardwareInfoRead)
    {
        m_HardwareInfo = std::make_unique<CLinuxHardwareInfo>();
        // Set after the object is made: if making it throws, the next call tries again.
        m_HardwareInfoRead = true;
    }
    return m_HardwareInfo.get();
}

bool CLinuxSystem::DeleteFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

// True for a folder as well as a file. A symbolic link is followed, so one whose target is gone
// counts as absent.
bool CLinuxSystem::FileExists(const std::string& path)
{
    struct stat status{};
    return stat(path.c_str(), &status) == 0;
}

// Returns 0 on success, unlike the bool results of its neighbours. An existing target file is
// replaced; a move to another file system fails.
int CLinuxSystem::RenameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str());
}

bool CLinuxSystem::CopyFile(const std::string& from, const std::string& to)
{
    std::error_code error;
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error) && !error;
}

bool CLinuxSystem::ClearFileAttributes(const std::string& path)
{
    struct stat status{};
    if (stat(path.c_str(), &status) != 0)
        return false;
    // Keeps the permission bits, drops the file type bits that stat also reports, and adds reading
    // and writing for the owner: 0444 becomes 0644.
    return chmod(path.c_str(), (status.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
}

// Makes the folders from the outermost inwards, since mkdir makes one level at a time. "a/b/c.txt"
// makes "a" and then "a/b"; to have the last part made too, the path must end in a separator.
bool CLinuxSystem::CreateFolders(const std::string& path)
{
    std::string real = path;
    BackslashToSlash(real);
    bool made = true;
    // Each separator ends one folder to make; a leading or doubled separator ends
    // none. The part after the last separator is not a folder.
    for (std::size_t separator = real.find('/'); separator != std::string::npos; separator = real.find('/', separator + 1))
    {
        if (separator == 0 || real[separator - 1] == '/')
            continue;
        const std::string folder = real.substr(0, separator);
        if (mkdir(folder.c_str(), 0777) != 0)
        {
            struct stat status{};
            // An existing folder counts as made, but a plain file of that name does not. errno is
            // tested before stat, which could overwrite it. After a failure the loop still goes on
            // and the result stays false.
            if (errno != EEXIST || stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
                made = false;
        }
    }
    return made;
}

std::unique_ptr<CThread> CLinuxSystem::CreateThread()
{
    return std::make_unique<CThread>();
}

std::unique_ptr<CNamedLock> CLinuxSystem::CreateNamedLock(const std::string& name)
{
    return std::make_unique<CNamedLock>(name);
}

CList<std::string> CLinuxSystem::ListSubfolders(const std::string& folder)
{
    std::vector<SFolderEntry> entries = ReadFolder(folder, true, false);
    std::sort(entries.begin(), entries.end(), EntryNameLess);
    return ToList(entries);
}

CList<std::string> CLinuxSystem::ListFiles(const std::string& folder, const std::string& extension, bool byTime)
{
    // Times are read only for a listing by time, as each may cost another file system call.
    std::vector<SFolderEntry> entries = ReadFolder(folder, false, byTime);
    std::erase_if(entries, [&extension](const SFolderEntry& entry) { return !EndsWith(entry.m_Name, extension); });
    if (byTime)
    {
        std::sort(entries.begin(), entries.end(), [](const SFolderEntry& a, const SFolderEntry& b) {
            // Oldest first; files with equal times fall back to the order of names.
            if (a.m_WriteTime != b.m_WriteTime)
                return a.m_WriteTime < b.m_WriteTime;
            return EntryNameLess(a, b);
        });
    }
    else
        std::sort(entries.begin(), entries.end(), EntryNameLess);
    return ToList(entries);
}

// Compares names alone: a known file that was rewritten is not reported, nor is one that has gone.
// The result keeps the name order of ListFiles.
CList<std::string> CLinuxSystem::ListNewFiles(const std::string& folder, const std::string& extension,
                                              const CList<std::string>& known)
{
    CList<std::string> files = ListFiles(folder, extension, false);
    CList<std::string> fresh;
    for (const std::string& name : files)
    {
        if (!known.Contains(name))
            fresh.AddTail(name);
    }
    return fresh;
}

std::string CLinuxSystem::GetModulePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long path without an error, so a completely filled buffer is taken as cut
    // and answered with the empty string.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return {};
    // The length is passed because readlink writes no terminating zero.
    return std::string(buffer, static_cast<std::size_t>(length));
}

// A key that was not set and one set to the empty string give the same answer. The value is copied
// while the lock is still held.
std::string CLinuxSystem::GetThreadValue(const std::string& key)
{
    const std::thread::id self = std::this_thread::get_id();
    CLockGuard guard(*m_SystemLock);
    for (const auto& thread : m_ThreadValues)
    {
        if (thread.first != self)
            continue;
        for (const auto& value : thread.second)
        {
            if (value.first == key)
                return value.second;
        }
        // A thread has one entry at most, so no later entry can match.
        break;
    }
    return {};
}

void CLinuxSystem::SetThreadValue(const std::string& key, const std::string& value)
{
    const std::thread::id self = std::this_thread::get_id();
    CLockGuard guard(*m_SystemLock);
    auto thread = std::find_if(m_ThreadValues.begin(), m_ThreadValues.end(),
                               [self](const auto& entry) { return entry.first == self; });
    if (thread == m_ThreadValues.end())
    {
        m_ThreadValues.emplace_back(self, CValues());
        // Taken anew because emplace_back may move the vector's storage and leave the old iterator
        // invalid.
        thread = m_ThreadValues.end() - 1;
    }
    auto pair = std::find_if(thread->second.begin(), thread->second.end(),
                             [&key](const auto& entry) { return entry.first == key; });
    if (pair == thread->second.end())
        thread->second.emplace_back(key, value);
    else
        pair->second = value;
}

void CLinuxSystem::SetClipboardText(const std::string& text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    // SDL takes UTF-8, while the game's text is Windows-1252.
    SDL_SetClipboardText(Windows1252ToUtf8(text).c_str());
}

// On false, text keeps what it held before.
bool CLinuxSystem::GetClipboardText(std::string& text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE)
        return false;
    char* utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr)
        return false;
    text = Utf8ToWindows1252(utf8);
    // SDL allocated the buffer, so SDL must free it, once the text has been converted.
    SDL_free(utf8);
    return true;
}

void CLinuxSystem::ShowMessageBox(const std::string& title, const std::string& text)
{
    // Before the window exists SDL would open its own connection to a display
    // (or fail); a start without a window keeps to the log.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    // Waits until the user closes the box.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
}

bool CLinuxSystem::OpenAddress(const std::string& address)
{
    // A refused address returns false without a log line; only a failure to open is logged.
    if (!IsOpenableAddress(address))
        return false;
    if (SDL_OpenURL(address.c_str()) == 0)
        return true;
    LOG(LOG_CATEGORY_ERROR) << "The address \"" << address << "\" could not be opened: " << SDL_GetError() << std::endl;
    return false;
}
