// The system singleton and the inert default system.

#include "platform/system.h"

#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/hardware_info.h"
#include "platform/log.h"
#include "platform/named_lock.h"
#include "platform/process.h"
#include "platform/thread.h"
#include "sound/music.h"
#include "sound/sound.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace
{
// Allocated once and never deleted, so the mutex still works for code that asks for the system
// while static objects are being destroyed.
std::mutex& InstanceMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// The installed system, deleted at exit; the pointer is cleared first, so that
// code running later in the exit installs a fresh default instead of using it.
struct SSystemHolder
{
    std::atomic<CSystem*> m_Current{nullptr};
    ~SSystemHolder() { delete m_Current.exchange(nullptr); }
};

// Constant-initialised to null, so static constructors elsewhere can already call GetInstance.
SSystemHolder g_Holder;
} // namespace

CSystem::~CSystem() = default;

void CSystem::SetClipboardText(const std::string&) {}

bool CSystem::GetClipboardText(std::string&) { return false; }

void CSystem::ShowMessageBox(const std::string&, const std::string&)
{
}

bool CSystem::OpenAddress(const std::string& address)
{
    if (!IsOpenableAddress(address))
        return false;
    m_OpenedAddresses.push_back(address);
    return true;
}

bool CSystem::IsOpenableAddress(const std::string& address)
{
    // A file path or another scheme could start a program of the user's.
    if (address.starts_with("https://") || address.starts_with("http://"))
        return true;
    LOG(LOG_CATEGORY_ERROR) << "Refused to open the address \"" << address
                            << "\": only http and https addresses are opened" << std::endl;
    return false;
}

// The usual call takes no lock: the acquire load pairs with the release store below, so a thread
// that sees the pointer also sees the finished object. The caller doesn't own the result, and a
// later SetInstance deletes it.
CSystem* CSystem::GetInstance()
{
    CSystem* current = g_Holder.m_Current.load(std::memory_order_acquire);
    if (current != nullptr)
        return current;
    std::lock_guard<std::mutex> guard(InstanceMutex());
    // Looked at again under the lock, because another thread may have installed a system since the
    // first look; without this, two defaults could be made and one lost.
    current = g_Holder.m_Current.load(std::memory_order_acquire);
    if (current == nullptr)
    {
        current = new CNullSystem;
        g_Holder.m_Current.store(current, std::memory_order_release);
    }
    return current;
}

// The swap takes the same lock as GetInstance, so a default being made there cannot overwrite the
// new system. The old one is deleted after the lock is released: its destructor may call
// GetInstance, which would otherwise deadlock.
void CSystem::SetInstance(std::unique_ptr<CSystem> system)
{
    CSystem* previous;
    {
        std::lock_guard<std::mutex> guard(InstanceMutex());
        previous = g_Holder.m_Current.exchange(system.release(), std::memory_order_acq_rel);
    }
    delete previous;
}

std::string CSystem::GetDocumentsFolder()
{
    const char* home = std::getenv("HOME");
    // A HOME that is set but empty counts as missing.
    std::string folder = home != nullptr ? home : "";
    if (folder.empty())
    {
        // No HOME: the password database still knows the user's home folder.
        passwd entry{};
        passwd* found = nullptr;
        // Holds the strings that entry points into, so pw_dir is copied into folder before this
        // block ends. getpwuid_r also returns 0 when the user has no entry, hence the separate
        // test of found.
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr)
            folder = found->pw_dir;
    }
    if (folder.empty())
        return {};
    // Adds a slash only where one is missing: "/home/u" gives "/home/u/Documents" and "/" gives
    // "/Documents". Whether that folder exists is not checked.
    if (folder.back() != '/')
        folder += '/';
    return folder + "Documents";
}

std::unique_ptr<CProcess> CSystem::CreateProcess(const std::string& commandLine)
{
    // The vector overload is virtual, so the installed system starts the program.
    return CreateProcess(SplitCommandLine(commandLine));
}

// Made here and kept for the system's life, so that GetHardwareInfo never answers null.
CNullSystem::CNullSystem() : m_HardwareInfo(std::make_unique<CNullHardwareInfo>())
{
}

CNullSystem::~CNullSystem() = default;

std::unique_ptr<CClock> CNullSystem::CreateClock()
{
    return std::make_unique<CNullClock>();
}

std::unique_ptr<CKeyboard> CNullSystem::CreateKeyboard()
{
    return std::make_unique<CNullKeyboard>();
}

std::unique_ptr<CMouse> CNullSystem::CreateMouse(SDL_Window*, bool)
{
    return std::make_unique<CNullMouse>();
}

std::unique_ptr<CSound> CNullSystem::CreateSound()
{
    return std::make_unique<CNullSound>();
}

std::unique_ptr<CMusic> CNullSystem::CreateMusic()
{
    return std::make_unique<CNullMusic>();
}

// Starts nothing, but still gives an object, so callers can use the result without a null test.
std::unique_ptr<CProcess> CNullSystem::CreateProcess(const std::vector<std::string>&)
{
    return std::make_unique<CNullProcess>();
}

CHardwareInfo* CNullSystem::GetHardwareInfo()
{
    return m_HardwareInfo.get();
}

bool CNullSystem::DeleteFile(const std::string&)
{
    return false;
}

bool CNullSystem::FileExists(const std::string&)
{
    return false;
}

int CNullSystem::RenameFile(const std::string&, const std::string&)
{
    // Failure is nonzero here, unlike the other file operations, because 0 means success.
    return -1;
}

bool CNullSystem::CopyFile(const std::string&, const std::string&)
{
    return false;
}

bool CNullSystem::ClearFileAttributes(const std::string&)
{
    return false;
}

bool CNullSystem::CreateFolders(const std::string&)
{
    return false;
}

std::unique_ptr<CThread> CNullSystem::CreateThread()
{
    return nullptr;
}

std::unique_ptr<CNamedLock> CNullSystem::CreateNamedLock(const std::string&)
{
    return nullptr;
}

CList<std::string> CNullSystem::ListSubfolders(const std::string&)
{
    return {};
}

CList<std::string> CNullSystem::ListFiles(const std::string&, const std::string&, bool)
{
    return {};
}

CList<std::string> CNullSystem::ListNewFiles(const std::string&, const std::string&, const CList<std::string>&)
{
    return {};
}

std::string CNullSystem::GetModulePath()
{
    return {};
}

std::string CNullSystem::GetThreadValue(const std::string&)
{
    return {};
}

// The value is dropped, so GetThreadValue reads empty even for a key just set.
void CNullSystem::SetThreadValue(const std::string&, const std::string&)
{
}
