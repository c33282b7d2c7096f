/*
 * Checks the system layer in both its forms: the inert default, which touches nothing, and the
 * Linux one, which works on real files, threads, locks and hardware facts. Tests of the installed
 * instance go through the process-wide CSystem pointer and set it back to inert at the end. The
 * fixture's tests use their own CLinuxSystem and a scratch folder, emptied before and removed
 * after each test. Parsing of the mount table and the documents path is checked with made-up
 * input, so those answers do not depend on the machine.
 */
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/hardware_info.h"
#include "platform/linux_system.h"
#include "platform/named_lock.h"
#include "platform/process.h"
#include "platform/thread.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Copies the list in its own order, so that one comparison checks both contents and order.
std::vector<std::string> ToVector(const CList<std::string>& list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

void WriteFile(const fs::path& path, const std::string& text = "x")
{
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

class SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = fs::temp_directory_path() / ("korvane_system_" + std::to_string(getpid()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    std::string Path(const std::string& name) const { return (m_Folder / name).string(); }

    fs::path m_Folder;
    CLinuxSystem m_System;
};
} // namespace

TEST(DefaultSystem, IsInertUntilAnotherIsInstalled)
{
    // Null installs nothing, and the next GetInstance supplies the inert system.
    CSystem::SetInstance(nullptr);
    CSystem* system = CSystem::GetInstance();
    ASSERT_NE(dynamic_cast<CNullSystem*>(system), nullptr);
    EXPECT_EQ(CSystem::GetInstance(), system);

    std::unique_ptr<CClock> clock = system->CreateClock();
    clock->Start();
    // Starting an inert clock has no effect: it stays at zero and does not run.
    EXPECT_EQ(clock->GetTime(), 0.0);
    EXPECT_FALSE(clock->IsRunning());
    // Threads and named locks come back null here, while clocks, processes and devices are real
    // objects that do nothing. Callers must be ready for both.
    EXPECT_EQ(system->CreateThread(), nullptr);
    EXPECT_EQ(system->CreateNamedLock("VALKENRATH_LEXER_MUTEX"), nullptr);
    EXPECT_FALSE(system->FileExists("/"));
    EXPECT_TRUE(system->ListFiles("/", "", false).IsEmpty());
    EXPECT_TRUE(system->ListSubfolders("/").IsEmpty());
    EXPECT_FALSE(system->CreateProcess("sleep 30")->IsRunning());
    EXPECT_EQ(system->GetHardwareInfo()->GetTotalPhysicalMemory(), 0u);
    EXPECT_EQ(system->GetModulePath(), "");
    system->SetThreadValue("key", "value");
    // The value set just before is dropped without an error.
    EXPECT_EQ(system->GetThreadValue("key"), "");
    EXPECT_NE(system->CreateKeyboard(), nullptr);
    EXPECT_NE(system->CreateMouse(nullptr, false), nullptr);
    EXPECT_NE(system->CreateSound(), nullptr);
    EXPECT_NE(system->CreateMusic(), nullptr);

    CSystem::SetInstance(std::make_unique<CLinuxSystem>());
    EXPECT_NE(dynamic_cast<CLinuxSystem*>(CSystem::GetInstance()), nullptr);
    EXPECT_TRUE(CSystem::GetInstance()->FileExists("/"));
    CSystem::SetInstance(nullptr);
}

// The inert system records the web addresses it is asked to open; anything
// but an http or https address is refused, with one log line per refusal.
TEST(DefaultSystem, OpensOnlyWebAddressesAndRecordsThem)
{
    // The scheme must stand in lower case at the very first character and be followed by both
    // slashes. A leading space, a capital scheme or a single slash is therefore enough for
    // refusal.
    const struct
    {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://example.org/forum", true},
        {"http://example.org", true},
        {"", false},
        {"https:/example.org", false},
        {"HTTPS://example.org", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {" https://example.org", false},
    };
    std::vector<SLoggedLine> lines;
    // The recorder is installed as the logger itself, with no router between, so it receives lines
    // of every category.
    SetLogger(new CRecordingLogger(&lines));
    CNullSystem system;
    std::vector<std::string> expected;
    int refused = 0;
    for (const auto& c : cases)
    {
        EXPECT_EQ(system.OpenAddress(c.address), c.opened) << c.address;
        if (c.opened)
            expected.emplace_back(c.address);
        else
            ++refused;
    }
    // Addresses are kept in the order they were opened, and refused ones leave no entry.
    EXPECT_EQ(system.GetOpenedAddresses(), expected);
    // Seven of the nine cases are refused, so seven error lines are due.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const SLoggedLine& line) { return line.m_Category == LOG_CATEGORY_ERROR; }),
              refused);
    ResetLogging();
}

TEST_F(SystemTest, ListingsAreSortedByLoweredNameWhateverTheFolderOrder)
{
    // The literal is split after C9 because the following c is a hex digit and would otherwise be
    // read as part of the escape.
    for (const char* name : {"b.txt", "a.txt", "Zed.txt", "\xC9""cole.txt", "A.txt", "c.TXT", "notes", "ab.txt"})
        WriteFile(m_Folder / name);
    // One folder ends in .txt, so a listing that went by the ending alone would wrongly report it
    // as a file.
    for (const char* name : {"Gamma", "alpha", "beta.txt", "Beta"})
        fs::create_directory(m_Folder / name);

    // Accented capitals lower to bytes above 'z'; names equal when lowered keep byte order.
    EXPECT_EQ(ToVector(m_System.ListFiles(m_Folder.string(), ".txt", false)),
              (std::vector<std::string>{"A.txt", "a.txt", "ab.txt", "b.txt", "Zed.txt", "\xC9""cole.txt"}));
    // An empty ending accepts every file. It also brings in c.TXT, which the listing above leaves
    // out because endings are compared with case.
    EXPECT_EQ(ToVector(m_System.ListFiles(m_Folder.string(), "", false)),
              (std::vector<std::string>{"A.txt", "a.txt", "ab.txt", "b.txt", "c.TXT", "notes", "Zed.txt", "\xC9""cole.txt"}));
    EXPECT_EQ(ToVector(m_System.ListSubfolders(m_Folder.string())),
              (std::vector<std::string>{"alpha", "Beta", "beta.txt", "Gamma"}));

    // Known names are matched with case: a.txt is dropped while A.txt stays, and ZED.TXT does not
    // hide Zed.txt.
    CList<std::string> known;
    known.AddTail("a.txt");
    known.AddTail("ZED.TXT");
    EXPECT_EQ(ToVector(m_System.ListNewFiles(m_Folder.string(), ".txt", known)),
              (std::vector<std::string>{"A.txt", "ab.txt", "b.txt", "Zed.txt", "\xC9""cole.txt"}));

    // A missing folder, or a file given in place of one, yields an empty list and no exception.
    EXPECT_TRUE(m_System.ListFiles(Path("missing"), "", false).IsEmpty());
    EXPECT_TRUE(m_System.ListSubfolders(Path("a.txt")).IsEmpty());
}

TEST_F(SystemTest, TimeOrderIsEarliestFirstThenByName)
{
    // Starting an hour back keeps even the latest file, at 30 minutes, in the past.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const struct
    {
        const char* name;
        int minutes;
    } files[] = {{"new.sav", 30}, {"b.sav", 10}, {"old.sav", 0}, {"A.sav", 10}, {"skip.txt", 5}};
    for (const auto& file : files)
    {
        WriteFile(m_Folder / file.name);
        fs::last_write_time(m_Folder / file.name, base + std::chrono::minutes(file.minutes));
    }
    // The two files at 10 minutes tie, and the name puts A.sav before b.sav. The .txt file at 5
    // minutes would come second if the ending were ignored.
    EXPECT_EQ(ToVector(m_System.ListFiles(m_Folder.string(), ".sav", true)),
              (std::vector<std::string>{"old.sav", "A.sav", "b.sav", "new.sav"}));
}

TEST_F(SystemTest, FileOperations)
{
    WriteFile(m_Folder / "from", "new");
    WriteFile(m_Folder / "to", "old");
    // The target already exists, and the copy must replace it.
    EXPECT_TRUE(m_System.CopyFile(Path("from"), Path("to")));
    EXPECT_FALSE(m_System.CopyFile(Path("missing"), Path("to")));
    // Renaming reports success as 0, unlike its neighbours, which return true. It too replaces an
    // existing target.
    EXPECT_EQ(m_System.RenameFile(Path("to"), Path("from")), 0);
    EXPECT_FALSE(m_System.FileExists(Path("to")));
    EXPECT_NE(m_System.RenameFile(Path("to"), Path("other")), 0);
    std::ifstream in(Path("from"));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");

    // Takes away every write permission, so the owner's write bit seen below can only come from
    // ClearFileAttributes.
    chmod(Path("from").c_str(), 0444);
    EXPECT_TRUE(m_System.ClearFileAttributes(Path("from")));
    struct stat status{};
    // The mode is read instead of trying a write, because root may write to a read-only file
    // anyway.
    ASSERT_EQ(stat(Path("from").c_str(), &status), 0);
    EXPECT_TRUE(status.st_mode & S_IWUSR);

    EXPECT_TRUE(m_System.DeleteFile(Path("from")));
    EXPECT_FALSE(m_System.FileExists(Path("from")));
    EXPECT_FALSE(m_System.DeleteFile(Path("from")));
    // A folder counts as existing too.
    EXPECT_TRUE(m_System.FileExists(m_Folder.string()));
}

TEST_F(SystemTest, CreateFoldersMakesEveryFolderBeforeTheLastSeparator)
{
    // Slashes and backslashes both separate, and a doubled one adds no empty folder. What follows
    // the last separator is taken as a file name and is not created.
    EXPECT_TRUE(m_System.CreateFolders(m_Folder.string() + "//one\\two/three/file.txt"));
    EXPECT_TRUE(fs::is_directory(m_Folder / "one" / "two" / "three"));
    EXPECT_FALSE(fs::exists(m_Folder / "one" / "two" / "three" / "file.txt"));
    // Existing folders are no error; a file in the way is.
    EXPECT_TRUE(m_System.CreateFolders(m_Folder.string() + "/one/two/"));
    WriteFile(m_Folder / "plain");
    // The name plain is a regular file, so no folder can be made beneath it.
    EXPECT_FALSE(m_System.CreateFolders(m_Folder.string() + "/plain/sub/x"));
}

TEST_F(SystemTest, ModulePathIsThisProgram)
{
    const std::string path = m_System.GetModulePath();
    EXPECT_EQ(fs::path(path), fs::read_symlink("/proc/self/exe"));
    EXPECT_TRUE(m_System.FileExists(path));
}

TEST_F(SystemTest, ThreadValuesBelongToTheirThread)
{
    m_System.SetThreadValue("name", "main");
    m_System.SetThreadValue("name", "main again");
    EXPECT_EQ(m_System.GetThreadValue("name"), "main again");
    EXPECT_EQ(m_System.GetThreadValue("other"), "");

    // The workers only count, and the main thread asserts once after joining them.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        // All four threads write the same 20 keys, but each value starts with the thread's number.
        // At i = 41, thread 2 stores 2:41 under k1, so a store shared between threads could hand
        // back another thread's text.
        threads.emplace_back([this, t, &mismatches] {
            if (m_System.GetThreadValue("name") != "")
                ++mismatches;
            for (int i = 0; i < 500; ++i)
            {
                const std::string key = "k" + std::to_string(i % 20);
                const std::string value = std::to_string(t) + ":" + std::to_string(i);
                m_System.SetThreadValue(key, value);
                if (m_System.GetThreadValue(key) != value)
                    ++mismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(m_System.GetThreadValue("name"), "main again");
    // Every worker wrote k1, but this thread never did.
    EXPECT_EQ(m_System.GetThreadValue("k1"), "");
}

TEST_F(SystemTest, MakesRealThreadsLocksAndClocks)
{
    EXPECT_TRUE(NamedLockRegistryExists());
    // The one lock counted here belongs to the fixture's system.
    EXPECT_EQ(GetNamedLockCount(CLinuxSystem::SYSTEM_LOCK_NAME), 1);
    std::unique_ptr<CNamedLock> lock = m_System.CreateNamedLock("test.system");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetName(), "test.system");
    std::unique_ptr<CThread> thread = m_System.CreateThread();
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->GetWaitTimeMs(), 2000);
    std::unique_ptr<CClock> clock = m_System.CreateClock();
    EXPECT_FALSE(clock->IsRunning());
    EXPECT_EQ(clock->GetTime(), 0.0);
}

TEST_F(SystemTest, HardwareInfoReadsTheMachine)
{
    CHardwareInfo* info = m_System.GetHardwareInfo();
    // Repeated calls give the same object, so the pointer can be kept while the system lives.
    EXPECT_EQ(m_System.GetHardwareInfo(), info);
    ASSERT_GE(info->GetFixedDriveCount(), 1);
    EXPECT_EQ(info->GetFixedDrive(0), "/");
    EXPECT_GT(info->GetFreeSpace(0), 0u);
    // An index below zero or equal to the count is out of range and gives an empty name or zero,
    // not an error.
    EXPECT_EQ(info->GetFixedDrive(-1), "");
    EXPECT_EQ(info->GetFreeSpace(info->GetFixedDriveCount()), 0u);
    EXPECT_GT(info->GetTotalPhysicalMemory(), 0u);
    EXPECT_LE(info->GetAvailablePhysicalMemory(), info->GetTotalPhysicalMemory());
    EXPECT_GE(info->GetTotalVirtualMemory(), info->GetTotalPhysicalMemory());
    EXPECT_GE(info->GetMemoryLoad(), 0);
    EXPECT_LE(info->GetMemoryLoad(), 100);
}

TEST(HardwareInfo, DrivesFromTheMountTable)
{
    // Two fixed drives remain: the root and the games folder, whose repeated line counts once and
    // whose \040 is the octal code for a space. The iso9660 line goes to the CD list. The proc,
    // loop and tmpfs mounts are passed over, as is the last line, which lacks the other fields.
    const CLinuxHardwareInfo info("/dev/sda1 / ext4 rw 0 0\n"
                                  "proc /proc proc rw 0 0\n"
                                  "/dev/sdb1 /mnt/My\\040Games ext4 rw 0 0\n"
                                  "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                                  "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
                                  "/dev/sdb1 /mnt/My\\040Games ext4 rw 0 0\n"
                                  "tmpfs /tmp tmpfs rw 0 0\n"
                                  "broken\n");
    ASSERT_EQ(info.GetFixedDriveCount(), 2);
    EXPECT_EQ(info.GetFixedDrive(0), "/");
    EXPECT_EQ(info.GetFixedDrive(1), "/mnt/My Games");
    ASSERT_EQ(info.GetCdDriveCount(), 1);
    EXPECT_EQ(info.GetCdDrive(0), "/media/cdrom");
    EXPECT_EQ(info.GetCdDrive(1), "");
}

TEST(DocumentsFolder, IsUnderHome)
{
    const char* saved = std::getenv("HOME");
    // Copied before HOME changes, because setenv may invalidate the pointer getenv returned.
    const std::string home = saved != nullptr ? saved : "";
    // The trailing slash must not be doubled in the result.
    setenv("HOME", "/home/player/", 1);
    EXPECT_EQ(CSystem::GetDocumentsFolder(), "/home/player/Documents");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(CSystem::GetDocumentsFolder(), "/home/player/Documents");
    // A variable that was unset is removed again, not left behind as an empty one.
    if (saved != nullptr)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
}
