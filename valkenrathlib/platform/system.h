#pragma once
// The process-wide platform object: the one place where the engine asks the
// operating system for devices, child processes, hardware facts, file and folder
// operations, threads, named locks and per-thread values. An inert default stands
// in until the program installs the Linux one, so callers never test for absence.

#include "core/list.h"

#include <memory>
#include <string>
#include <vector>

class CClock;
class CKeyboard;
class CMouse;
class CSound;
class CMusic;
class CProcess;
class CHardwareInfo;
class CThread;
class CNamedLock;
struct SDL_Window;

class CSystem
{
public:
    virtual ~CSystem();

    // The installed system; installs the inert default when none is installed.
    static CSystem* GetInstance();
    // Installs a system, deleting the one installed before; null uninstalls, so
    // that the next GetInstance installs the default again.
    static void SetInstance(std::unique_ptr<CSystem> system);

    // The current user's documents folder ("$HOME/Documents"), or the empty string
    // when there is no home folder. Answers the same before any system is installed.
    static std::string GetDocumentsFolder();

    // A new clock, not started.
    virtual std::unique_ptr<CClock> CreateClock() = 0;
    virtual std::unique_ptr<CKeyboard> CreateKeyboard() = 0;
    virtual std::unique_ptr<CMouse> CreateMouse(SDL_Window* window, bool fullScreen) = 0;
    virtual std::unique_ptr<CSound> CreateSound() = 0;
    virtual std::unique_ptr<CMusic> CreateMusic() = 0;
    // Starts the program arguments[0] with the given arguments, without a shell:
    // every argument reaches the program as it is. A program that cannot be
    // started gives a process that reports not running.
    virtual std::unique_ptr<CProcess> CreateProcess(const std::vector<std::string>& arguments) = 0;
    // The same for a command line split into arguments by SplitCommandLine.
    std::unique_ptr<CProcess> CreateProcess(const std::string& commandLine);
    // Owned by the system; never null.
    virtual CHardwareInfo* GetHardwareInfo() = 0;

    // File operations answer whether they succeeded and never throw.
    virtual bool DeleteFile(const std::string& path) = 0;
    // True when the file or folder exists.
    virtual bool FileExists(const std::string& path) = 0;
    // 0 on success. An existing target is replaced.
    virtual int RenameFile(const std::string& from, const std::string& to) = 0;
    // Copies, replacing an existing target.
    virtual bool CopyFile(const std::string& from, const std::string& to) = 0;
    // Makes the file writable again (clears the read-only state).
    virtual bool ClearFileAttributes(const std::string& path) = 0;
    // Creates every folder along the path up to its last separator; the part after
    // the last separator is not created. '\' counts as '/'.
    virtual bool CreateFolders(const std::string& path) = 0;

    // Null when the system cannot make threads or named locks (the default).
    virtual std::unique_ptr<CThread> CreateThread() = 0;
    virtual std::unique_ptr<CNamedLock> CreateNamedLock(const std::string& name) = 0;

    // Listings are sorted by name with Windows-1252 letters lowered and compared as
    // bytes; names equal when lowered keep byte order, so a listing never depends
    // on the order in which the folder gives its entries.
    // The subfolders of the folder, without "." and "..".
    virtual CList<std::string> ListSubfolders(const std::string& folder) = 0;
    // The plain files (no folders) of the folder whose names end with the extension
    // (exactly, case included), or every file when it is empty. With byTime the
    // files are sorted by last-write time, earliest first, and by name among equal times.
    virtual CList<std::string> ListFiles(const std::string& folder, const std::string& extension, bool byTime) = 0;
    // ListFiles by name, without the names present in known.
    virtual CList<std::string> ListNewFiles(const std::string& folder, const std::string& extension,
                                            const CList<std::string>& known) = 0;

    // The full path of the program file, or the empty string when it cannot be read.
    virtual std::string GetModulePath() = 0;

    // Values per thread and key; a key the calling thread has not set reads as the
    // empty string. Safe while other threads set their values.
    virtual std::string GetThreadValue(const std::string& key) = 0;
    virtual void SetThreadValue(const std::string& key, const std::string& value) = 0;

    // A warning box with the title and the text, owned by no window, shown
    // until the user closes it. Without a window system (the inert default, a
    // headless run) nothing is shown: the caller's log line stands alone.
    virtual void ShowMessageBox(const std::string& title, const std::string& text);

    // The system clipboard, in Windows-1252: characters the code page lacks
    // are dropped both ways. Without a window system (the inert default, a
    // headless run) there is no clipboard: nothing is put and nothing read.
    virtual void SetClipboardText(const std::string& text);
    // False when the clipboard holds no text.
    virtual bool GetClipboardText(std::string& text);

    // Opens a web address in the user's browser. Only "https://" and
    // "http://" addresses are handed on; any other is refused with a log line
    // and false. The base records what it was asked to open and answers true,
    // so that tests and headless runs can see which addresses a click opens.
    virtual bool OpenAddress(const std::string& address);
    const std::vector<std::string>& GetOpenedAddresses() const { return m_OpenedAddresses; }

    // Whether the address starts with "https://" or "http://"; logs the refusal otherwise.
    static bool IsOpenableAddress(const std::string& address);

private:
    std::vector<std::string> m_OpenedAddresses;
};

// The default system: inert devices and objects, no threads or named locks, file
// operations that do nothing and answer false, empty listings.
class CNullSystem : public CSystem
{
public:
    CNullSystem();
    ~CNullSystem() override;

    std::unique_ptr<CClock> CreateClock() override;
    std::unique_ptr<CKeyboard> CreateKeyboard() override;
    std::unique_ptr<CMouse> CreateMouse(SDL_Window* window, bool fullScreen) override;
    std::unique_ptr<CSound> CreateSound() override;
    std::unique_ptr<CMusic> CreateMusic() override;
    using CSystem::CreateProcess;
    std::unique_ptr<CProcess> CreateProcess(const std::vector<std::string>& arguments) override;
    CHardwareInfo* GetHardwareInfo() override;

    bool DeleteFile(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    int RenameFile(const std::string& from, const std::string& to) override;
    bool CopyFile(const std::string& from, const std::string& to) override;
    bool ClearFileAttributes(const std::string& path) override;
    bool CreateFolders(const std::string& path) override;

    std::unique_ptr<CThread> CreateThread() override;
    std::unique_ptr<CNamedLock> CreateNamedLock(const std::string& name) override;

    CList<std::string> ListSubfolders(const std::string& folder) override;
    CList<std::string> ListFiles(const std::string& folder, const std::string& extension, bool byTime) override;
    CList<std::string> ListNewFiles(const std::string& folder, const std::string& extension,
                                    const CList<std::string>& known) override;

    std::string GetModulePath() override;

    std::string GetThreadValue(const std::string& key) override;
    void SetThreadValue(const std::string& key, const std::string& value) override;

private:
    std::unique_ptr<CHardwareInfo> m_HardwareInfo;
};
