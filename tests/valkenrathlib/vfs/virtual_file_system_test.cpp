/*
 * Checks CVirtualFileSystem on real folders: where a name is found, where writes go, what the
 * listings hold, how overrides limit them and what may be renamed. Lookups go along the search
 * path, where a folder mounted later stands in front of those mounted before, while writes,
 * deletions and renames touch only the write folder. RefreshSearchPath takes a snapshot of that
 * path; the override tests call it after mounting a mod and before mounting the user folder. Names
 * are passed in Windows-1252 and kept on disc in UTF-8. RenameFile also needs a system object
 * installed through CSystem::SetInstance.
 */
#include "platform/linux_system.h"
#include "platform/system.h"
#include "vfs/atomic_file.h"
#include "vfs/file.h"
#include "vfs_fixture.h"

#include <algorithm>
#include <memory>

namespace
{
// Reads a whole file through the search path. A name that is not found throws CFileException from
// the constructor, which fails the calling test.
std::string ReadVirtual(const std::string& path)
{
    CFile file(CStream::TYPE_BINARY, path, false);
    std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
    file.Read(text.data(), text.size());
    return text;
}

std::vector<std::string> Files(const std::string& directory, const char* suffix)
{
    // The old entry shows that ListFiles replaces the contents of the vector, even when it finds
    // nothing.
    std::vector<std::string> names{"stale"};
    CVirtualFileSystem::ListFiles(directory, names, suffix);
    return names;
}
} // namespace

using VirtualFileSystemTest = VfsTest;

TEST_F(VirtualFileSystemTest, SearchOrderIsUserPackagesEditionBase)
{
    const std::filesystem::path package = m_Root / "dlc" / "one";
    // Each folder writes its own name into the first few layers: base into 1 to 4, edition into 1
    // to 3, the package into 1 and 2, user into 1. So layer2.txt exists in the package, edition
    // and base, and its text tells which one won.
    for (const auto& [folder, layers] : std::vector<std::pair<std::filesystem::path, int>>{
             {m_Base, 4}, {m_Edition, 3}, {package, 2}, {m_User, 1}})
        for (int i = 1; i <= layers; ++i)
            WriteReal(folder / ("layer" + std::to_string(i) + ".txt"), folder.filename().string());

    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
    EXPECT_EQ(CVirtualFileSystem::GetSearchPathList(),
              (std::vector<std::string>{m_Edition.string(), m_Base.string()}));
    ASSERT_TRUE(CVirtualFileSystem::Mount(package.string()));
    // The snapshot is taken here, with the package mounted and the user folder not yet.
    CVirtualFileSystem::RefreshSearchPath();
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));

    EXPECT_EQ(ReadVirtual("layer1.txt"), "user");
    EXPECT_EQ(ReadVirtual("layer2.txt"), "one");
    EXPECT_EQ(ReadVirtual("layer3.txt"), "edition");
    EXPECT_EQ(ReadVirtual("layer4.txt"), "base");
    EXPECT_EQ(CVirtualFileSystem::GetRealFolder("layer2.txt"), package.string());
    EXPECT_EQ(CVirtualFileSystem::GetWriteFolder(), m_User.string());
    // The snapshot is not refreshed after the user folder is mounted.
    EXPECT_EQ(CVirtualFileSystem::GetSearchPathList(),
              (std::vector<std::string>{package.string(), m_Edition.string(), m_Base.string()}));

    EXPECT_TRUE(CVirtualFileSystem::Shutdown());
    // Shutdown also drops the snapshot, so no old entries are left for a later start.
    EXPECT_TRUE(CVirtualFileSystem::GetSearchPathList().empty());
    EXPECT_FALSE(CVirtualFileSystem::IsInitialised());
}

TEST_F(VirtualFileSystemTest, WritesGoOnlyToTheWriteFolder)
{
    WriteReal(m_Base / "settings.txt", "base");
    MountStandard();
    {
        // The name is found in the base folder, but opening it for writing makes a new file in the
        // user folder, which then hides the base one.
        CFile file(CStream::TYPE_BINARY, "settings.txt", true);
        file.WriteString("user");
    }
    EXPECT_EQ(ReadReal(m_Base / "settings.txt"), "base");
    EXPECT_EQ(ReadReal(m_User / "settings.txt"), "user");
    EXPECT_EQ(ReadVirtual("settings.txt"), "user");

    // The last component is taken as a file name, so only the folders before it are made. For
    // top.txt there are none to make, which counts as success.
    EXPECT_TRUE(CVirtualFileSystem::MakeDirectories("save games/campaign/one.kvnr"));
    EXPECT_TRUE(std::filesystem::is_directory(m_User / "save games" / "campaign"));
    EXPECT_FALSE(std::filesystem::exists(m_User / "save games" / "campaign" / "one.kvnr"));
    EXPECT_TRUE(CVirtualFileSystem::MakeDirectories("top.txt"));
    EXPECT_FALSE(CVirtualFileSystem::MakeDirectories("../outside/x.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_Root / "outside"));

    EXPECT_TRUE(CVirtualFileSystem::IsDirectory("save games"));
    EXPECT_FALSE(CVirtualFileSystem::IsDirectory("settings.txt"));
    EXPECT_GT(CVirtualFileSystem::GetModificationTime("settings.txt"), 0);
    EXPECT_EQ(CVirtualFileSystem::GetModificationTime("nothing.txt"), -1);
    // Deleting removes the copy in the write folder, and the base copy shows again. The second
    // call fails although the name is still found, because the write folder no longer has it.
    EXPECT_TRUE(CVirtualFileSystem::DeleteFile("settings.txt"));
    EXPECT_EQ(ReadVirtual("settings.txt"), "base");
    EXPECT_FALSE(CVirtualFileSystem::DeleteFile("settings.txt"));
}

TEST_F(VirtualFileSystemTest, ListingsAreExactSortedAndWithoutFolders)
{
    // The names try the edges of the filter: case in upper.TXT, a suffix that is not at the end in
    // notes.txt.bak and z.txtx, and a lone byte 0xE9, which is not valid UTF-8.
    for (const char* name : {"b.txt", "a.txt", "C.txt", "upper.TXT", "notes.txt.bak", "caf\xE9.txt", "z.txtx"})
        WriteReal(m_Base / "events" / name, "x");
    WriteReal(m_User / "events" / "0.txt", "x");
    // The same name in two folders must be listed once.
    WriteReal(m_Edition / "events" / "a.txt", "x");
    std::filesystem::create_directories(m_Base / "events" / "folder.txt");
    std::filesystem::create_directories(m_Edition / "events" / "nested");
    std::filesystem::create_directories(m_Base / "events" / "\xE9t\xE9");
    MountStandard();

    // The order is by byte value, so digits come before capitals and capitals before small
    // letters. folder.txt is left out because it is a folder.
    EXPECT_EQ(Files("events", ".txt"), (std::vector<std::string>{"0.txt", "C.txt", "a.txt", "b.txt"}));
    EXPECT_TRUE(Logged("Invalid filename found: caf\xE9.txt"));
    EXPECT_EQ(Files("events/", nullptr),
              (std::vector<std::string>{"0.txt", "C.txt", "a.txt", "b.txt", "notes.txt.bak", "upper.TXT", "z.txtx"}));
    EXPECT_EQ(Files("events", ".TXT"), (std::vector<std::string>{"upper.TXT"}));
    EXPECT_TRUE(Files("nothing", ".txt").empty());
    EXPECT_TRUE(Files("../events", ".txt").empty());

    std::vector<std::string> folders{"stale"};
    CVirtualFileSystem::ListDirectories("events", folders);
    EXPECT_EQ(folders, (std::vector<std::string>{"folder.txt", "nested"}));
    EXPECT_TRUE(Logged("Invalid directoryname found: \xE9t\xE9"));
    // The empty path lists the root of the file system here, although NormalisePath refuses it.
    CVirtualFileSystem::ListDirectories("", folders);
    EXPECT_EQ(folders, (std::vector<std::string>{"events"}));
}

// The game names files in Windows-1252 and the disc in UTF-8: a name of the
// code page is written, found, listed, renamed and deleted under its UTF-8
// form; names on disc the code page cannot spell are logged and left out.
TEST_F(VirtualFileSystemTest, NamesOfTheCodePageAreUtf8OnDisc)
{
    const std::string folder = "save games/\xC9t\xE9";
    // The literal is split because b is a hex digit. On disc 0xDC becomes C3 9C and 0xE9 becomes
    // C3 A9.
    const std::string name = "\xDC" "bung_\xE9t\xE9.kvnr";
    const std::filesystem::path onDisc = m_User / "save games" / "\xC3\x89t\xC3\xA9";
    WriteReal(onDisc / "caf\xE9.kvnr", "x");
    // C5 82 is valid UTF-8 for a letter that Windows-1252 lacks, while the name before it is not
    // UTF-8 at all. Both must be logged and left out.
    WriteReal(onDisc / "\xC5\x82odz.kvnr", "x");
    MountStandard();
    {
        // The whole path is converted, so the save lands in the folder made above and not in a
        // second one named with the raw bytes.
        CAtomicFile file(CStream::TYPE_BINARY, folder + "/" + name);
        file.WriteString("saved");
        file.Commit();
    }
    EXPECT_EQ(ReadReal(onDisc / "\xC3\x9C" "bung_\xC3\xA9t\xC3\xA9.kvnr"), "saved");
    EXPECT_EQ(ReadVirtual(folder + "/" + name), "saved");
    EXPECT_EQ(CVirtualFileSystem::GetFileLength(folder + "/" + name), 5);
    EXPECT_TRUE(CFile::Exists(folder + "/" + name));

    EXPECT_EQ(Files(folder, ".kvnr"), std::vector<std::string>{name});
    EXPECT_TRUE(Logged("Invalid filename found: caf\xE9.kvnr"));
    EXPECT_TRUE(Logged("Invalid filename found: \xC5\x82odz.kvnr"));
    std::vector<std::string> folders;
    CVirtualFileSystem::ListDirectories("save games", folders);
    EXPECT_EQ(folders, std::vector<std::string>{"\xC9t\xE9"});

    // 0x80 is the euro sign in Windows-1252 and E2 82 AC in UTF-8. Treating the name as Latin-1
    // would give a control character instead.
    const std::string renamed = "\x80uro.kvnr";
    // Takes the system object away again even when the ASSERT below leaves the test early;
    // otherwise it would stay installed for later tests in the same process.
    const struct SUninstall { ~SUninstall() { CSystem::SetInstance(nullptr); } } uninstall;
    CSystem::SetInstance(std::make_unique<CLinuxSystem>());
    ASSERT_TRUE(CVirtualFileSystem::RenameFile(folder + "/" + name, renamed));
    EXPECT_TRUE(std::filesystem::exists(onDisc / "\xE2\x82\xACuro.kvnr"));
    EXPECT_EQ(Files(folder, ".kvnr"), std::vector<std::string>{renamed});
    EXPECT_TRUE(CVirtualFileSystem::DeleteFile(folder + "/" + renamed));
    EXPECT_FALSE(std::filesystem::exists(onDisc / "\xE2\x82\xACuro.kvnr"));
}

// The listings read the folders on disc for the kinds of their names; the
// answers must stay those of the file system: the first folder that holds a
// name decides, and links are refused wherever they are.
TEST_F(VirtualFileSystemTest, ListingsTellFoldersAsTheFirstHolderHasThem)
{
    // both.txt is a folder in the user folder and a file in base, and shadow.txt is the other way
    // round. The user folder is searched first, so both.txt counts as a folder and shadow.txt as a
    // file.
    std::filesystem::create_directories(m_User / "map" / "both.txt");
    WriteReal(m_Base / "map" / "both.txt", "x");
    WriteReal(m_User / "map" / "shadow.txt", "x");
    std::filesystem::create_directories(m_Base / "map" / "shadow.txt");
    WriteReal(m_Base / "map" / "target.txt", "x");
    // The link is refused although its target is an ordinary file that the search path also
    // reaches directly.
    std::filesystem::create_symlink(m_Base / "map" / "target.txt", m_User / "map" / "linked.txt");
    std::filesystem::create_directories(m_Root / "elsewhere");
    WriteReal(m_Root / "elsewhere" / "outside.txt", "x");
    std::filesystem::create_directories(m_Edition / "map");
    std::filesystem::create_directory_symlink(m_Root / "elsewhere", m_Edition / "map" / "folderlink");
    MountStandard();

    std::vector<std::string> expectedFiles;
    std::vector<std::string> expectedFolders;
    std::vector<std::string> all;
    // The expected lists are built from Exists and IsDirectory, so listings and lookups are held
    // to the same answers. The names stand in sorted order because the listings come back sorted.
    for (const std::string& name : {"both.txt", "folderlink", "linked.txt", "shadow.txt", "target.txt"})
    {
        if (!CFile::Exists("map/" + name))
            continue;
        (CVirtualFileSystem::IsDirectory("map/" + name) ? expectedFolders : expectedFiles).push_back(name);
    }
    // A fixed answer as well, so that lookup and listing cannot agree on a wrong one.
    EXPECT_EQ(expectedFolders, (std::vector<std::string>{"both.txt"}));
    EXPECT_EQ(Files("map", nullptr), expectedFiles);
    EXPECT_EQ(Files("map", ".txt"), (std::vector<std::string>{"shadow.txt", "target.txt"}));
    std::vector<std::string> folders;
    CVirtualFileSystem::ListDirectories("map", folders);
    EXPECT_EQ(folders, expectedFolders);
    EXPECT_TRUE(Files("map/folderlink", nullptr).empty());
}

TEST_F(VirtualFileSystemTest, DirectoryOverrideHidesTheEntriesBehindIt)
{
    const std::filesystem::path mod = m_Root / "mod" / "a";
    const std::filesystem::path other = m_Root / "mod" / "ab";
    WriteReal(m_Base / "events" / "base_only.txt", "x");
    WriteReal(m_Base / "events" / "both.txt", "x");
    WriteReal(m_Base / "decisions" / "base_only.txt", "x");
    WriteReal(mod / "events" / "both.txt", "x");
    WriteReal(mod / "events" / "mod_only.txt", "x");
    // With the override on events this file is left out too, although the user folder stands in
    // front of the mod. The snapshot, refreshed before that folder is mounted, does not hold it.
    WriteReal(m_User / "events" / "user_only.txt", "x");
    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
    ASSERT_TRUE(CVirtualFileSystem::Mount(mod.string()));
    CVirtualFileSystem::RefreshSearchPath();
    CVirtualFileSystem::AddDirectoryOverride(mod.string(), "events");
    // An entry that is not on the search path gives no limit.
    CVirtualFileSystem::AddDirectoryOverride(other.string(), "decisions");
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));

    // both.txt is in base as well, but the mod holds it first, so it stays. base_only.txt exists
    // only behind the mod.
    EXPECT_EQ(Files("events", ".txt"), (std::vector<std::string>{"both.txt", "mod_only.txt"}));
    EXPECT_EQ(Files("decisions", ".txt"), (std::vector<std::string>{"base_only.txt"}));
}

TEST_F(VirtualFileSystemTest, OverrideEntriesMatchWholePathComponents)
{
    // The mod "mod/a" overrides events; a file from the mod "mod/ab" behind it
    // must not pass as coming from "mod/a".
    const std::filesystem::path behind = m_Root / "mod" / "ab";
    const std::filesystem::path front = m_Root / "mod" / "a";
    WriteReal(behind / "events" / "behind.txt", "x");
    WriteReal(front / "events" / "front.txt", "x");
    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
    // Mounted first, so that the next mount goes in front of it. The other folders hold no events,
    // so an extra name in the list could only be behind.txt.
    ASSERT_TRUE(CVirtualFileSystem::Mount(behind.string()));
    CVirtualFileSystem::RefreshSearchPath();
    ASSERT_TRUE(CVirtualFileSystem::Mount(front.string()));
    CVirtualFileSystem::RefreshSearchPath();
    CVirtualFileSystem::AddDirectoryOverride(front.string(), "events");
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));

    EXPECT_EQ(Files("events", ".txt"), (std::vector<std::string>{"front.txt"}));
}

TEST_F(VirtualFileSystemTest, BackslashesInOverridesAreReadAsSlashes)
{
    const std::filesystem::path mod = m_Root / "mod" / "a";
    WriteReal(m_Base / "events" / "base_only.txt", "x");
    WriteReal(mod / "events" / "mod_only.txt", "x");
    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
    ASSERT_TRUE(CVirtualFileSystem::Mount(mod.string()));
    CVirtualFileSystem::RefreshSearchPath();
    std::string entry = mod.string();
    std::replace(entry.begin(), entry.end(), '/', '\\');
    // Both arguments carry backslashes, the second one at its end. If either failed to match,
    // base_only.txt would appear in the list.
    CVirtualFileSystem::AddDirectoryOverride(entry, "events\\");
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));

    EXPECT_EQ(Files("events", ".txt"), (std::vector<std::string>{"mod_only.txt"}));
}

TEST_F(VirtualFileSystemTest, RenameOnlyInsideTheWriteFolder)
{
    const std::filesystem::path mod = m_Root / "mod" / "a";
    WriteReal(m_User / "save games" / "autosave.kvnr", "user save");
    WriteReal(mod / "save games" / "modsave.kvnr", "mod save");
    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
    ASSERT_TRUE(CVirtualFileSystem::Mount(mod.string()));
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));

    // Without the platform's system object nothing is renamed.
    EXPECT_FALSE(CVirtualFileSystem::RenameFile("save games/autosave.kvnr", "oldautosave.kvnr"));
    EXPECT_EQ(ReadReal(m_User / "save games" / "autosave.kvnr"), "user save");
    const struct SUninstall { ~SUninstall() { CSystem::SetInstance(nullptr); } } uninstall;
    CSystem::SetInstance(std::make_unique<CLinuxSystem>());

    // The new name replaces the last component: the file stays in its folder.
    WriteReal(m_User / "save games" / "oldautosave.kvnr", "older");
    // The target already exists with other text, and the rename replaces it.
    EXPECT_TRUE(CVirtualFileSystem::RenameFile("save games/autosave.kvnr", "oldautosave.kvnr"));
    EXPECT_EQ(ReadReal(m_User / "save games" / "oldautosave.kvnr"), "user save");
    EXPECT_FALSE(std::filesystem::exists(m_User / "save games" / "autosave.kvnr"));
    EXPECT_FALSE(std::filesystem::exists(m_User / "oldautosave.kvnr"));
    // A whole path replaces the whole path.
    WriteReal(m_User / "save games" / "autosave.kvnr", "newer save");
    // The new name replaces as many components from the end as it has itself: one above, two here.
    // Three are too many for an old path of two.
    EXPECT_TRUE(CVirtualFileSystem::RenameFile("save games/autosave.kvnr", "save games/olderautosave.kvnr"));
    EXPECT_EQ(ReadReal(m_User / "save games" / "olderautosave.kvnr"), "newer save");
    // More components than the old path would climb out of the write folder.
    EXPECT_FALSE(CVirtualFileSystem::RenameFile("save games/olderautosave.kvnr", "a/b/c.kvnr"));
    EXPECT_TRUE(std::filesystem::exists(m_User / "save games" / "olderautosave.kvnr"));

    // The mod's file is never renamed, whatever the names say.
    EXPECT_FALSE(CVirtualFileSystem::RenameFile("save games/modsave.kvnr", "save games/renamed.kvnr"));
    EXPECT_EQ(ReadReal(mod / "save games" / "modsave.kvnr"), "mod save");
    EXPECT_FALSE(std::filesystem::exists(m_User / "save games" / "renamed.kvnr"));

    EXPECT_FALSE(CVirtualFileSystem::RenameFile("save games/oldautosave.kvnr", "../stolen.kvnr"));
    EXPECT_FALSE(CVirtualFileSystem::RenameFile("save games/missing.kvnr", "save games/x.kvnr"));
    // The backslash in the old name is read as a slash. Both components are replaced, so the file
    // moves into backup, a folder that did not exist before. Its text is still that of the first
    // rename.
    EXPECT_TRUE(CVirtualFileSystem::RenameFile("save games\\oldautosave.kvnr", "backup/old.kvnr"));
    EXPECT_EQ(ReadReal(m_User / "backup" / "old.kvnr"), "user save");
}

// Runs without the fixture, as NormalisePath works on text alone and needs no folders mounted.
TEST(VirtualFileSystemPaths, NormalisedPaths)
{
    const struct
    {
        const char* path;
        bool valid;
        // Refused paths give an empty result. A component that is exactly .. is refused even where
        // the path would stay inside, as in a/../b, while ..b is an ordinary name. Empty and
        // single-dot components are dropped, and a path with nothing left is refused.
        const char* normalised;
    } cases[] = {
        {"map/default.map", true, "map/default.map"},
        {"gfx\\interface\\a.dds", true, "gfx/interface/a.dds"},
        {"a//b/./c/", true, "a/b/c"},
        {"./a", true, "a"},
        {"", false, ""},
        {".", false, ""},
        {"/abs", false, ""},
        {"\\abs", false, ""},
        {"C:\\x", false, ""},
        {"a/../b", false, ""},
        {"a\\..\\b", false, ""},
        {"..", false, ""},
        {"a/..", false, ""},
        {"a/..b", true, "a/..b"},
    };
    for (const auto& c : cases)
    {
        // Set anew for each row, so that a call which leaves its output untouched is noticed.
        std::string normalised = "stale";
        EXPECT_EQ(CVirtualFileSystem::NormalisePath(c.path, normalised), c.valid) << c.path;
        EXPECT_EQ(normalised, c.normalised) << c.path;
    }
}
