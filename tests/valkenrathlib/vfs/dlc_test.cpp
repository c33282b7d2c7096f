/*
 * Builds descriptors and package folders on the real disc and checks how CDlcManager scans, orders
 * and mounts them. The usual path is a scan with the base and edition folders mounted, a restart
 * of the file system, and then a mount with the chosen exclusions and mods. Results are read from
 * the manager's lists, the search path, file lookups and the collected log lines. The last two
 * tests run the same sequence through MountGameFileSystem, with a user folder and its failure
 * case.
 */
#include "vfs_fixture.h"

#include "vfs/dlc.h"
#include "vfs/game_file_system.h"
#include "vfs/file.h"
#include "worldgen/dlc_writer.h"

#include <algorithm>

namespace
{
class DlcTest : public VfsTest
{
protected:
    // A descriptor in the dlc or mod folder of a real folder, its files in the
    // folder of the same name next to it ("dlc/a.dlc" keeps them in "dlc/a").
    void AddDescriptor(const std::filesystem::path& folder, const std::string& descriptorPath,
                       SDescriptorSample sample)
    {
        // Fills in the folder just when the sample names neither a folder nor an archive:
        // "dlc/a.dlc" gives "dlc/a". The sample is a copy, so the caller does not see the path set
        // here.
        if (sample.m_Path.empty() && sample.m_Archive.empty())
            sample.m_Path = descriptorPath.substr(0, descriptorPath.rfind('.'));
        WriteReal(folder / descriptorPath, BuildDescriptor(sample));
        // For a sample with an archive and no path this names the folder itself, so nothing new is
        // made.
        std::filesystem::create_directories(folder / sample.m_Path);
    }

    void AddPackage(const std::string& file, const std::string& name,
                    const std::vector<std::string>& dependencies = {}, const std::string& userFolder = "")
    {
        SDescriptorSample sample;
        sample.m_Name = name;
        sample.m_Dependencies = dependencies;
        sample.m_UserFolder = userFolder;
        AddDescriptor(m_Base, "dlc/" + file, sample);
    }

    void AddMod(const std::string& file, const std::string& name, const std::vector<std::string>& dependencies = {},
                const std::string& userFolder = "")
    {
        SDescriptorSample sample;
        sample.m_Name = name;
        sample.m_Dependencies = dependencies;
        sample.m_UserFolder = userFolder;
        AddDescriptor(m_Base, "mod/" + file, sample);
    }

    // Scans on the base and edition folders, then mounts on a fresh file
    // system, as start-up does.
    void ScanAndMount(CDlcManager& manager, const std::vector<std::string>& exclusions,
                      const std::vector<std::string>& mods)
    {
        CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
        manager.Scan();
        // Drops the mounts used for scanning. The scan results stay in the manager, which is why
        // the same object can mount on the new file system.
        CVirtualFileSystem::Shutdown();
        // A failed assertion leaves this helper but not the calling test, which then carries on
        // with its own checks.
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
        // Exclusions and selected mods must be set before Mount, which uses them to decide what
        // goes into the search path.
        manager.SetExclusions(exclusions);
        manager.SetSelectedMods(mods);
        manager.Mount();
    }

    // Compares just the beginning, for log lines whose ending the test does not want to fix.
    bool LoggedStart(const std::string& start) const
    {
        return std::any_of(m_Log.begin(), m_Log.end(),
                           [&](const SLoggedLine& line) { return line.m_Text.rfind(start, 0) == 0; });
    }
};
} // namespace

TEST_F(DlcTest, ScanKeepsValidDescriptorsAndListsThem)
{
    AddPackage("b.dlc", "Beta");
    AddPackage("a.dlc", "Alpha");
    // Listed after a.dlc under the same name: silently dropped.
    AddPackage("dup.dlc", "Alpha");
    // Has a name but neither path nor archive, so the scan reports it as incorrect.
    WriteReal(m_Base / "dlc/noplace.dlc", "name = \"No Place\"\n");
    WriteReal(m_Base / "dlc/readme.txt", "name = \"Not a descriptor\"\npath = \"x\"\n");
    SDescriptorSample edition;
    edition.m_Name = "Edition Pack";
    AddDescriptor(m_Edition, "dlc/edition.dlc", edition);
    AddMod("m.mod", "Mod M");
    // An unknown key is reported; the descriptor is judged on what was read.
    WriteReal(m_Base / "mod/n.mod", "name = \"Mod N\"\nfoo = { a b }\npath = \"mod/n\"\naffects_checksum = no\n");

    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
    CDlcManager manager;
    manager.Scan();

    // Alpha, Beta and Edition Pack. The second Alpha, the descriptor without a place and the .txt
    // file are left out.
    ASSERT_EQ(manager.GetPackages().size(), 3u);
    EXPECT_EQ(manager.GetPackages().at("Alpha").GetDescriptorPath(), "dlc/a.dlc");
    EXPECT_TRUE(Logged("Incorrect DLC descriptor: \"noplace.dlc\""));
    EXPECT_TRUE(LoggedStart("Error: \"Unexpected token: foo"));
    ASSERT_EQ(manager.GetMods().count("Mod N"), 1u);
    // This key stands after the unknown foo block in the descriptor, so reading must have gone on
    // past that block.
    EXPECT_FALSE(manager.GetMods().at("Mod N").GetAffectsChecksum());

    // Old content shows that ListPackages replaces the string and does not append to it.
    std::string listing = "stale";
    manager.ListPackages(listing);
    // Both groups are sorted by name, not by the order in which the files were written. Packages
    // have a line with a star in front; mods do not.
    EXPECT_EQ(listing, "DLC:\n"
                       "*\nAlpha|dlc/a.dlc\n"
                       "*\nBeta|dlc/b.dlc\n"
                       "*\nEdition Pack|dlc/edition.dlc\n"
                       "Mod:\n"
                       "Mod M|mod/m.mod\n"
                       "Mod N|mod/n.mod\n");
}

TEST_F(DlcTest, DescriptorsInTheUserFolderAreIgnored)
{
    AddPackage("a.dlc", "Alpha");
    SDescriptorSample planted;
    planted.m_Name = "Planted";
    AddDescriptor(m_User, "dlc/planted.dlc", planted);
    // The same sample serves twice because AddDescriptor takes a copy; the path made for the dlc
    // descriptor is not carried over to this one.
    AddDescriptor(m_User, "mod/planted.mod", planted);

    // Even with the user folder mounted in front while scanning.
    MountStandard();
    CDlcManager manager;
    manager.Scan();
    EXPECT_EQ(manager.GetPackages().size(), 1u);
    EXPECT_EQ(manager.GetPackages().count("Alpha"), 1u);
    EXPECT_TRUE(manager.GetMods().empty());
    EXPECT_TRUE(LoggedStart("Descriptor outside the base and edition folders ignored: \"dlc/planted.dlc\""));
}

// A later mount is searched earlier, so a package must be mounted after what it depends on. In the
// chain case A needs B and B needs C, which gives C, B, A. Without dependencies, packages that
// rank equally are mounted in reverse name order, so A ends up in front of B.
TEST_F(DlcTest, MountOrderFollowsPrioritiesAndDependencies)
{
    struct SEntry
    {
        const char* m_File;
        const char* m_Name;
        std::vector<std::string> m_Dependencies;
    };
    const struct
    {
        const char* m_Case;
        std::vector<SEntry> m_Packages;
        std::vector<SEntry> m_Mods;
        // Full descriptor paths in order of preference: the first selected mod is mounted last and
        // so is searched first. A bare "c.mod" selects nothing.
        std::vector<std::string> m_Selected;
        std::vector<std::string> m_Mounted;  // first mounted first; the last is searched first
    } cases[] = {
        {"dependency raises", {{"a.dlc", "A", {"B"}}, {"b.dlc", "B", {}}}, {}, {}, {"dlc/b.dlc", "dlc/a.dlc"}},
        {"equal priorities by name", {{"a.dlc", "A", {}}, {"b.dlc", "B", {}}}, {}, {}, {"dlc/b.dlc", "dlc/a.dlc"}},
        {"mods in front of packages",
         {{"a.dlc", "A", {}}},
         {{"c.mod", "C", {}}, {"d.mod", "D", {}}},
         {"mod/c.mod", "mod/d.mod"},
         {"dlc/a.dlc", "mod/d.mod", "mod/c.mod"}},
        {"chain", {{"a.dlc", "A", {"B"}}, {"b.dlc", "B", {"C"}}, {"c.dlc", "C", {}}}, {}, {},
         {"dlc/c.dlc", "dlc/b.dlc", "dlc/a.dlc"}},
        {"package built on a mod", {{"a.dlc", "A", {"M"}}}, {{"m.mod", "M", {}}}, {"mod/m.mod"},
         {"mod/m.mod", "dlc/a.dlc"}},
        {"unknown dependency", {{"a.dlc", "A", {"Nothing"}}, {"b.dlc", "B", {}}}, {}, {}, {"dlc/b.dlc", "dlc/a.dlc"}},
        {"mod not selected", {{"a.dlc", "A", {}}}, {{"c.mod", "C", {}}, {"d.mod", "D", {}}}, {"c.mod", "mod/d.mod"},
         {"dlc/a.dlc", "mod/d.mod"}},
        {"cycle ends", {{"a.dlc", "A", {"B", "C"}}, {"b.dlc", "B", {"A"}}, {"c.dlc", "C", {}}}, {}, {},
         {"dlc/c.dlc", "dlc/b.dlc", "dlc/a.dlc"}},
        {"self dependency", {{"a.dlc", "A", {"A"}}, {"z.dlc", "Z", {"A"}}}, {}, {}, {"dlc/a.dlc", "dlc/z.dlc"}},
    };
    for (const auto& c : cases)
    {
        // Clears the descriptors of the previous case, which the next scan would otherwise find
        // again.
        std::filesystem::remove_all(m_Base / "dlc");
        std::filesystem::remove_all(m_Base / "mod");
        for (const SEntry& entry : c.m_Packages)
            AddPackage(entry.m_File, entry.m_Name, entry.m_Dependencies);
        for (const SEntry& entry : c.m_Mods)
            AddMod(entry.m_File, entry.m_Name, entry.m_Dependencies);
        CDlcManager manager;
        ScanAndMount(manager, {}, c.m_Selected);
        EXPECT_EQ(manager.GetMounted(), c.m_Mounted) << c.m_Case;

        // Every mount went in front: the search path is the mount order reversed.
        const std::vector<std::string> searchPath = CVirtualFileSystem::GetSearchPathList();
        // The two extra entries are the base and edition folders, which lie behind the packages.
        ASSERT_EQ(searchPath.size(), c.m_Mounted.size() + 2) << c.m_Case;
        for (std::size_t i = 0; i < c.m_Mounted.size(); ++i)
        {
            // Counts from the back: with three mounts, search entry 0 is compared with mount 2.
            const std::string& descriptorPath = c.m_Mounted[c.m_Mounted.size() - 1 - i];
            EXPECT_EQ(searchPath[i], (m_Base / descriptorPath.substr(0, descriptorPath.rfind('.'))).string())
                << c.m_Case;
        }
        // ScanAndMount begins by mounting on the current file system, so the next case needs an
        // empty one.
        CVirtualFileSystem::Shutdown();
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
    }
    // The log has gathered lines from the whole loop. The first two belong to the "cycle ends"
    // case, where both directions are reported, and the third to "self dependency".
    EXPECT_TRUE(Logged("Cyclic dependency ignored: \"A\" depends on \"B\""));
    EXPECT_TRUE(Logged("Cyclic dependency ignored: \"B\" depends on \"A\""));
    EXPECT_TRUE(Logged("Cyclic dependency ignored: \"A\" depends on \"A\""));
}

TEST_F(DlcTest, ExclusionsNameTheDescriptorPath)
{
    AddPackage("a.dlc", "A");
    AddPackage("b.dlc", "B");
    CDlcManager manager;
    ScanAndMount(manager, {"dlc/a.dlc"}, {});
    EXPECT_EQ(manager.GetMounted(), std::vector<std::string>{"dlc/b.dlc"});

    // The bare file name, or the package's name, excludes nothing.
    CVirtualFileSystem::Shutdown();
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    // The manager is used again on purpose: a.dlc is mounted this time, so the new exclusions
    // replaced the earlier list.
    ScanAndMount(manager, {"a.dlc", "B"}, {});
    EXPECT_EQ(manager.GetMounted(), (std::vector<std::string>{"dlc/b.dlc", "dlc/a.dlc"}));
}

TEST_F(DlcTest, UserSubFolderJoinsTheMountedPackagesNames)
{
    AddMod("c.mod", "C", {}, "x");
    AddMod("d.mod", "D", {}, "y");
    AddPackage("p.dlc", "P", {}, "");
    CDlcManager manager;
    ScanAndMount(manager, {}, {"mod/c.mod", "mod/d.mod"});
    // The names follow the mount order, and d.mod is mounted before c.mod, hence y before x. The
    // package without a user folder adds neither a name nor an underscore.
    EXPECT_EQ(manager.GetUserSubFolder(), "y_x");

    CVirtualFileSystem::Shutdown();
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ScanAndMount(manager, {}, {});
    // With no mods selected the name is built afresh and comes out empty; y_x does not linger from
    // the previous mount.
    EXPECT_EQ(manager.GetUserSubFolder(), "");
}

TEST_F(DlcTest, UnsafePathsMakeADescriptorIncorrect)
{
    const struct
    {
        const char* m_Key;
        const char* m_Value;
    } cases[] = {
        {"user_dir", "../escape"}, {"user_dir", ".."},        {"user_dir", "a/b"},         {"user_dir", "a\\b"},
        {"user_dir", "/tmp/x"},    {"user_dir", "c:x"},       {"user_dir", "."},           {"user_dir", "x/"},
        {"path", "../outside"},    {"path", "/etc"},          {"path", "dlc\\..\\..\\up"}, {"archive", "../pack.zip"},
        {"replace_path", "../x"}, {"replace_path", "/events"},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        // The number in the file name is the index in the table, which the loop over the log lines
        // below uses to find the matching case.
        const std::string file = "bad" + std::to_string(index++) + ".dlc";
        std::string text = "name = \"" + file + "\"\n";
        // The other keys get a valid path, so the tested value is the one reason for refusal. When
        // path itself is tested, a second path line would blur the result.
        if (std::string(c.m_Key) != "path")
            text += "path = \"dlc/good\"\n";
        text += std::string(c.m_Key) + " = \"" + c.m_Value + "\"\n";
        WriteReal(m_Base / "dlc" / file, text);
    }
    // Also creates the folder dlc/good that the refused descriptors name, and shows that a plain
    // folder name is accepted as user folder.
    AddPackage("good.dlc", "Good", {}, "good_saves");

    CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
    CDlcManager manager;
    manager.Scan();
    ASSERT_EQ(manager.GetPackages().size(), 1u);
    EXPECT_EQ(manager.GetPackages().begin()->first, "Good");
    for (int i = 0; i < index; ++i)
        EXPECT_TRUE(Logged("Incorrect DLC descriptor: \"bad" + std::to_string(i) + ".dlc\"")) << cases[i].m_Value;
    EXPECT_TRUE(Logged("Unsafe path in descriptor dlc/bad0.dlc: user_dir = \"../escape\""));
}

TEST_F(DlcTest, PackagesThatLeaveTheirFolderThroughLinksAreRefused)
{
    const std::filesystem::path outside = m_Root / "outside";
    WriteReal(outside / "common/secret.txt", "secret");
    WriteReal(outside / "pack.zip", "");
    // Links can be created just in folders that exist, so these come before them.
    std::filesystem::create_directories(m_Base / "dlc");
    std::filesystem::create_directories(m_Base / "mod");
    std::filesystem::create_directory_symlink(outside, m_Base / "dlc/evil");
    std::filesystem::create_directory_symlink(outside, m_Base / "dlc/way");
    std::filesystem::create_symlink(outside / "pack.zip", m_Base / "dlc/evil.zip");
    // A link that stays inside the folder is only another name.
    WriteReal(m_Base / "dlc/real/common/inside.txt", "inside");
    // The descriptor that uses this link is accepted, in contrast to those in the table below.
    std::filesystem::create_directory_symlink(m_Base / "dlc/real", m_Base / "dlc/alias");

    // Covers more than links. "dlc/way/common" ends in a real folder but passes through a link on
    // the way, "common" lies in the base folder but not below dlc, "dlc" is the package folder
    // itself, and a mod may not point into dlc.
    const struct
    {
        const char* m_Descriptor;
        const char* m_Key;
        const char* m_Value;
    } refused[] = {
        {"dlc/evil.dlc", "path", "dlc/evil"},
        {"dlc/evil_archive.dlc", "archive", "dlc/evil.zip"},
        {"dlc/on_the_way.dlc", "path", "dlc/way/common"},
        {"dlc/whole_base.dlc", "path", "common"},
        {"dlc/folder_itself.dlc", "path", "dlc"},
        {"mod/into_dlc.mod", "path", "dlc/real"},
    };
    for (const auto& c : refused)
        WriteReal(m_Base / c.m_Descriptor,
                  std::string("name = \"") + c.m_Descriptor + "\"\n" + c.m_Key + " = \"" + c.m_Value + "\"\n");
    WriteReal(m_Base / "dlc/alias.dlc", "name = \"Alias\"\npath = \"dlc/alias\"\n");

    CDlcManager manager;
    // The refused mod is selected here, so its absence from the mounts comes from the scan and not
    // from a missing selection.
    ScanAndMount(manager, {}, {"mod/into_dlc.mod"});
    for (const auto& c : refused)
        EXPECT_TRUE(Logged(std::string("Package outside its folder in descriptor ") + c.m_Descriptor + ": " +
                           c.m_Key + " = \"" + c.m_Value + "\""))
            << c.m_Descriptor;
    ASSERT_EQ(manager.GetPackages().size(), 1u);
    // The mount entry is the resolved target of the link, dlc/real, not the alias that the
    // descriptor names.
    EXPECT_EQ(manager.GetPackages().begin()->second.GetMountEntry(), (m_Base / "dlc/real").string());
    EXPECT_TRUE(manager.GetMods().empty());
    EXPECT_EQ(manager.GetMounted(), std::vector<std::string>{"dlc/alias.dlc"});
    // Both files would appear under common if their packages were mounted, so the pair shows
    // through real lookups which one was let in.
    EXPECT_TRUE(CFile::Exists("common/inside.txt"));
    EXPECT_FALSE(CFile::Exists("common/secret.txt"));
}

TEST_F(DlcTest, ReplacedFoldersHideWhatIsBehindThePackage)
{
    WriteReal(m_Base / "events/base_only.txt", "");
    WriteReal(m_Base / "events/both.txt", "");
    WriteReal(m_Base / "history/base_history.txt", "");

    SDescriptorSample replacing;
    replacing.m_Name = "Replacing";
    replacing.m_Path = "dlc\\replacing";  // written with '\', read as '/'
    // The trailing backslash is accepted too; the entry stands for the folder events.
    replacing.m_Replacements = {"events\\"};
    AddDescriptor(m_Base, "dlc/replacing.dlc", replacing);
    // Where a backslash is an ordinary character in file names, AddDescriptor made a folder with
    // that odd name. The package's own files therefore go under the path with forward slashes.
    WriteReal(m_Base / "dlc/replacing/events/both.txt", "");
    WriteReal(m_Base / "dlc/replacing/events/replacing_only.txt", "");

    // Extends: no replacement, its files join the others.
    SDescriptorSample extending;
    extending.m_Name = "Extending";
    AddDescriptor(m_Base, "dlc/extending.dlc", extending);
    WriteReal(m_Base / "dlc/extending/history/extra.txt", "");

    CDlcManager manager;
    ScanAndMount(manager, {}, {});
    std::vector<std::string> names;
    CVirtualFileSystem::ListFiles("events", names, ".txt");
    // base_only.txt is hidden because the package replaces events. both.txt appears once, and the
    // next check shows that it comes from the package.
    EXPECT_EQ(names, (std::vector<std::string>{"both.txt", "replacing_only.txt"}));
    EXPECT_EQ(CVirtualFileSystem::GetRealFolder("events/both.txt"), (m_Base / "dlc/replacing").string());
    // The list still holds the names from events, and the expected result shows that ListFiles
    // replaces them. No package replaces history, so the base file stays visible next to the added
    // one.
    CVirtualFileSystem::ListFiles("history", names, ".txt");
    EXPECT_EQ(names, (std::vector<std::string>{"base_history.txt", "extra.txt"}));
}

TEST_F(DlcTest, MountGameFileSystemRunsBothPhases)
{
    // A package with its own saves folder, a selected mod, a mod not selected,
    // and descriptors planted in the user folder.
    SDescriptorSample package = GetSampleContentPackage();
    AddDescriptor(m_Base, SAMPLE_PACKAGE_DESCRIPTOR, package);
    // The package and the mod both supply common/pack.txt, so looking it up later tells which of
    // them is in front. The path is read from the sample itself, as AddDescriptor works on a copy.
    WriteReal(m_Base / package.m_Path / "common/pack.txt", "pack");
    SDescriptorSample mod = GetSampleMod();
    AddDescriptor(m_Base, SAMPLE_MOD_DESCRIPTOR, mod);
    WriteReal(m_Base / mod.m_Path / "common/pack.txt", "mod");
    AddMod("other.mod", "Other");
    WriteReal(m_Base / "mod/other/common/other.txt", "");
    SDescriptorSample planted;
    planted.m_Name = "Planted";
    planted.m_UserFolder = "planted";
    AddDescriptor(m_User, "dlc/planted.dlc", planted);
    WriteReal(m_User / "dlc/planted/common/planted.txt", "");

    SMountOptions options;
    options.m_BaseFolder = m_Base.string();
    options.m_EditionFolder = m_Edition.string();
    options.m_HasUserFolder = true;
    options.m_UserFolder = m_User.string();
    // The blank in front and the line ending behind must be trimmed, or the entry would not match
    // the descriptor path and the mod would not be mounted.
    options.m_Mods = {" mod/sample_mod.mod\r\n"};
    // Names no existing descriptor; such an exclusion is no error and changes nothing.
    options.m_ExcludedPackages = {"dlc/missing.dlc"};

    SMountResult result = MountGameFileSystem(options);
    ASSERT_EQ(result.m_Outcome, EMountOutcome::MOUNTED) << result.m_Error;
    // The user folder with the joined user folder names of the mounted packages behind it. The
    // folder is created during the mount, as the next check shows.
    EXPECT_EQ(result.m_WriteFolder, m_User.string() + "/sample_mod");
    EXPECT_TRUE(std::filesystem::is_directory(m_User / "sample_mod"));
    EXPECT_EQ(CVirtualFileSystem::GetWriteFolder(), result.m_WriteFolder);
    EXPECT_EQ(CDlcManager::Get().GetMounted(),
              (std::vector<std::string>{SAMPLE_PACKAGE_DESCRIPTOR, SAMPLE_MOD_DESCRIPTOR}));
    // The mod is mounted after the package, so its copy of the file is found first.
    EXPECT_EQ(CVirtualFileSystem::GetRealFolder("common/pack.txt"), (m_Base / mod.m_Path).string());
    EXPECT_FALSE(CFile::Exists("common/other.txt"));
    EXPECT_FALSE(CFile::Exists("common/planted.txt"));
    EXPECT_EQ(CDlcManager::Get().GetPackages().count("Planted"), 0u);

    // "dlcmod": the listing, and nothing mounted.
    options.m_ListPackages = true;
    // Runs while the first mount is still in place and with the other options unchanged, so the
    // switch to listing is the one difference.
    result = MountGameFileSystem(options);
    ASSERT_EQ(result.m_Outcome, EMountOutcome::LISTED);
    // The mod that was not selected is listed as well, while the descriptors planted in the user
    // folder do not appear.
    EXPECT_EQ(result.m_Listing, "DLC:\n*\nSample Pack|dlc/sample_pack.dlc\nMod:\nOther|mod/other.mod\n"
                                "Sample Mod|mod/sample_mod.mod\n");
    // Listing ends with the file system shut down, so a caller cannot go on to open files after
    // this outcome.
    EXPECT_FALSE(CVirtualFileSystem::IsInitialised());
}

TEST_F(DlcTest, MountGameFileSystemFailsWithoutAUserFolder)
{
    SMountOptions options;
    options.m_BaseFolder = m_Base.string();
    options.m_EditionFolder = m_Edition.string();
    options.m_HasUserFolder = true;
    // Neither missing nor user exists. The user folder is not created together with an absent
    // parent, so the call must fail and name the full path.
    options.m_UserFolder = (m_Root / "missing" / "user").string();
    const SMountResult result = MountGameFileSystem(options);
    EXPECT_EQ(result.m_Outcome, EMountOutcome::FAILED);
    EXPECT_EQ(result.m_Error, "Could not create or read directory: " + options.m_UserFolder);
    // A failure part of the way through must not leave a half-mounted file system behind.
    EXPECT_FALSE(CVirtualFileSystem::IsInitialised());
}
