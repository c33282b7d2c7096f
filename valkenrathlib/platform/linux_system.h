#pragma once
// The Linux system object: the monotonic clock, child processes without a shell,
// mount points as drives, /proc and sysinfo for memory, POSIX file operations,
// sorted folder listings, threads, named locks and per-thread values. Keyboard
// and mouse are the inert ones here; the window layer's system replaces them
// with real devices. Sound plays through an SDL2 audio device, music through
// SDL2_mixer.

#include "platform/system.h"

#include <thread>
#include <utility>

class CLinuxSystem : public CSystem
{
public:
    // Creates the named-lock registry when it does not exist, and the system lock.
    CLinuxSystem();
    // Deletes the system lock and the named-lock registry.
    ~CLinuxSystem() override;
    CLinuxSystem(const CLinuxSystem&) = delete;
    CLinuxSystem& operator=(const CLinuxSystem&) = delete;

    std::unique_ptr<CClock> CreateClock() override;
    std::unique_ptr<CKeyboard> CreateKeyboard() override;
    std::unique_ptr<CMouse> CreateMouse(SDL_Window* window, bool fullScreen) override;
    std::unique_ptr<CSound> CreateSound() override;
    std::unique_ptr<CMusic> CreateMusic() override;
    using CSystem::CreateProcess;
    std::unique_ptr<CProcess> CreateProcess(const std::vector<std::string>& arguments) override;
    // The first call reads the machine's facts under the system lock.
    CHardwareInfo* GetHardwareInfo() override;

    bool DeleteFile(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    int RenameFile(const std::string& from, const std::string& to) override;
    bool CopyFile(const std::string& from, const std::string& to) override;
    bool ClearFileAttributes(const std::string& path) override;
    bool CreateFolders(const std::string& path) override;

    // A thread bound to the calling thread as its creator.
    std::unique_ptr<CThread> CreateThread() override;
    std::unique_ptr<CNamedLock> CreateNamedLock(const std::string& name) override;

    CList<std::string> ListSubfolders(const std::string& folder) override;
    CList<std::string> ListFiles(const std::string& folder, const std::string& extension, bool byTime) override;
    CList<std::string> ListNewFiles(const std::string& folder, const std::string& extension,
                                    const CList<std::string>& known) override;

    std::string GetModulePath() override;

    std::string GetThreadValue(const std::string& key) override;
    void SetThreadValue(const std::string& key, const std::string& value) override;
    // Shown through SDL once its video part runs (the program's window is made).
    void ShowMessageBox(const std::string& title, const std::string& text) override;
    void SetClipboardText(const std::string& text) override;
    bool GetClipboardText(std::string& text) override;
    // Through SDL's URL opener (xdg-open, started without a shell); false when
    // SDL could not start it.
    bool OpenAddress(const std::string& address) override;

    static constexpr const char* SYSTEM_LOCK_NAME = "VALKENRATH_SYSTEM_MUTEX";

private:
    using CValues = std::vector<std::pair<std::string, std::string>>;

    std::unique_ptr<CNamedLock> m_SystemLock;
    std::unique_ptr<CHardwareInfo> m_HardwareInfo;
    bool m_HardwareInfoRead = false;
    // Searched linearly: a handful of threads with a handful of keys each.
    std::vector<std::pair<std::thread::id, CValues>> m_ThreadValues;
};

// The order of listings: names with Windows-1252 letters lowered, compared as
// bytes; names equal when lowered in byte order.
bool ListingNameLess(const std::string& a, const std::string& b);
