/*
 * Checks how the folder settings turn a mod file into the paths that game files are read from. The
 * tests with a mod write real files below the base folder, mount the file system, name the mod
 * folder, read a mod file and compare the resolved paths and listings. Three modes are told apart:
 * default uses the plain folder, replace uses the mod's folder alone, and extend uses both. The
 * last test also passes the settings through the shared instance to the text database, so it has
 * to put both instances back at its end.
 */
#include "rules/directory_settings.h"

#include "valkenrathlib/vfs/vfs_fixture.h"
#include "worldgen/dlc_writer.h"

#include "persistence/persistent.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"

#include <memory>

namespace
{
class DirectorySettingsTest : public VfsTest
{
protected:
    // Reads a mod file of the base folder into the settings.
    bool ReadModFile(CDirectorySettings& settings, const std::string& text)
    {
        // The text is written below the base folder but read by its bare name through the mounted
        // file system, so a test mounts first. The same file name is used each time, so a second
        // call in one test reads its own new text.
        WriteReal(m_Base / "modfile.txt", text);
        return ReadPersistentFile("modfile.txt", settings);
    }

    // Counts the error category alone, so lines that other categories put into the log do not
    // change the number.
    int ErrorLines() const
    {
        return static_cast<int>(std::count_if(m_Log.begin(), m_Log.end(), [](const SLoggedLine& line) {
            return line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR;
        }));
    }
};
} // namespace

TEST_F(DirectorySettingsTest, DefaultsResolveToTheDefaultFolders)
{
    // The position in this table is the number of the directory kind. A new kind needs its folder
    // at the same position, or the loop compares against the wrong name or a null entry.
    const char* const folders[DIRECTORY_KIND_COUNT] = {"common",   "events", "gfx",          "history", "interface",
                                                       "localisation", "map", "sound",       "decisions", "missions",
                                                       "units",    "technologies", "script", "cgm",     "battleplans"};
    const CDirectorySettings settings;
    for (int kind = 0; kind < DIRECTORY_KIND_COUNT; ++kind)
    {
        EXPECT_EQ(settings.GetFolder(kind), folders[kind]);
        EXPECT_EQ(settings.GetMode(kind), DIRECTORY_MODE_DEFAULT);
        EXPECT_EQ(settings.GetModPath(kind), "");
        EXPECT_EQ(settings.GetFilePath(kind, "/a.txt"), std::string(folders[kind]) + "/a.txt");
        EXPECT_EQ(settings.GetListingFolders(kind), std::vector<std::string>{folders[kind]});
    }
    // The two numbers just outside the range, one below the first kind and one past the last, give
    // empty results.
    for (const int kind : {-1, static_cast<int>(DIRECTORY_KIND_COUNT)})
    {
        EXPECT_EQ(settings.GetFolder(kind), "");
        EXPECT_EQ(settings.GetMode(kind), DIRECTORY_MODE_DEFAULT);
        EXPECT_TRUE(settings.GetListingFolders(kind).empty());
    }
}

TEST_F(DirectorySettingsTest, ModFileSetsModesAndModPaths)
{
    MountStandard();
    CDirectorySettings settings;
    settings.SetModFolderName("my_mod");
    // Folder names match without regard to case, so Sound and GFX count. A trailing slash makes a
    // name unknown, so the extend line for "sound/" leaves sound at replace.
    ASSERT_TRUE(ReadModFile(settings, "name = \"My Mod\"\n"
                                      "replace = Sound\n"
                                      "extend = \"sound/\"\n"
                                      "extend = events\n"
                                      "replace = events\n"
                                      "extend = GFX\n"
                                      "version = { 1 2 }\n"
                                      "picture = \"x.bmp\"\n"));
    EXPECT_EQ(settings.GetName(), "My Mod");
    EXPECT_EQ(settings.GetMode(DIRECTORY_SOUND), DIRECTORY_MODE_REPLACE);
    EXPECT_EQ(settings.GetMode(DIRECTORY_EVENTS), DIRECTORY_MODE_REPLACE);  // the last one read wins
    EXPECT_EQ(settings.GetMode(DIRECTORY_GFX), DIRECTORY_MODE_EXTEND);
    EXPECT_EQ(settings.GetMode(DIRECTORY_MAP), DIRECTORY_MODE_DEFAULT);
    // The path is built from the default folder's spelling, not from the mod file's: GFX gives
    // mod/my_mod/gfx. A kind left in default mode has no mod path.
    EXPECT_EQ(settings.GetModPath(DIRECTORY_SOUND), "mod/my_mod/sound");
    EXPECT_EQ(settings.GetModPath(DIRECTORY_GFX), "mod/my_mod/gfx");
    EXPECT_EQ(settings.GetModPath(DIRECTORY_MAP), "");
    // The unknown folder is the only line; other keys are skipped silently.
    EXPECT_TRUE(Logged("Error in modfile. Token \"sound/\" is not recognised."));
    EXPECT_EQ(ErrorLines(), 1);

    // Without a folder name the display name names the folder.
    CDirectorySettings named;
    // No folder name is set on this object, so "sample" can only come from the mod file. A folder
    // from either list gets its mod path.
    ASSERT_TRUE(ReadModFile(named, BuildDirectorySettingsModFile("sample", {"units"}, {"history"})));
    EXPECT_EQ(named.GetModPath(DIRECTORY_UNITS), "mod/sample/units");
    EXPECT_EQ(named.GetModPath(DIRECTORY_HISTORY), "mod/sample/history");
}

TEST_F(DirectorySettingsTest, FilesResolveByMode)
{
    // One effect file exists on both sides, one only in the base and one only in the mod. The two
    // event files have different names, so a path shows which side it was taken from.
    WriteReal(m_Base / "gfx/FX/circle.fx", "default");
    WriteReal(m_Base / "gfx/FX/square.fx", "default");
    WriteReal(m_Base / "mod/m/gfx/FX/circle.fx", "mod");
    WriteReal(m_Base / "mod/m/gfx/FX/mod_only.fx", "mod");
    WriteReal(m_Base / "mod/m/events/a.txt", "mod");
    WriteReal(m_Base / "events/b.txt", "default");
    MountStandard();

    CDirectorySettings settings;
    settings.SetModFolderName("m");
    ASSERT_TRUE(ReadModFile(settings, "extend = gfx\nreplace = events\n"));

    // An extended folder is decided file by file: circle.fx exists in the mod and is taken there,
    // while square.fx falls back to the base folder.
    EXPECT_EQ(settings.GetFilePath(DIRECTORY_GFX, "/FX/circle.fx"), "mod/m/gfx/FX/circle.fx");
    EXPECT_EQ(settings.GetFilePath(DIRECTORY_GFX, "/FX/square.fx"), "gfx/FX/square.fx");
    // Replaced: the mod's path even when the mod lacks the file.
    EXPECT_EQ(settings.GetFilePath(DIRECTORY_EVENTS, "/b.txt"), "mod/m/events/b.txt");
    // With an empty first folder the second one is used.
    EXPECT_EQ(CDirectorySettings::ChooseExistingPath("", "gfx", "/FX/circle.fx"), "gfx/FX/circle.fx");

    EXPECT_EQ(settings.GetListingFolders(DIRECTORY_GFX), (std::vector<std::string>{"mod/m/gfx", "gfx"}));
    // The mod's files come first, then the base files whose names the mod does not have. The base
    // circle.fx is therefore left out, and each name is listed once.
    EXPECT_EQ(settings.ListFiles(DIRECTORY_GFX, "/FX", ".fx"),
              (std::vector<std::string>{"mod/m/gfx/FX/circle.fx", "mod/m/gfx/FX/mod_only.fx", "gfx/FX/square.fx"}));
    EXPECT_EQ(settings.ListFiles(DIRECTORY_EVENTS, "", ".txt"), std::vector<std::string>{"mod/m/events/a.txt"});
    EXPECT_EQ(settings.ListFiles(DIRECTORY_MAP, "", nullptr), std::vector<std::string>{});
}

TEST_F(DirectorySettingsTest, BaseFirstListingOfAnExtendedFolder)
{
    // Technology indices follow this order: the base files a mod does not
    // replace, then the mod's, each sorted byte-wise.
    WriteReal(m_Base / "technologies/01_infantry.txt", "default");
    WriteReal(m_Base / "technologies/02_naval.txt", "default");
    WriteReal(m_Base / "technologies/10_theory.txt", "default");
    WriteReal(m_Base / "mod/m/technologies/02_naval.txt", "mod");
    WriteReal(m_Base / "mod/m/technologies/00_extra.txt", "mod");
    MountStandard();

    CDirectorySettings settings;
    settings.SetModFolderName("m");
    ASSERT_TRUE(ReadModFile(settings, "extend = technologies\n"));
    // The base 02_naval.txt is dropped and the mod's takes its place in the mod's group, not
    // between 01 and 10. In the same way 00_extra.txt follows 10_theory.txt although its name
    // sorts first.
    EXPECT_EQ(settings.ListFiles(DIRECTORY_TECHNOLOGIES, "", ".txt", CDirectorySettings::LIST_BASE_FIRST),
              (std::vector<std::string>{"technologies/01_infantry.txt", "technologies/10_theory.txt",
                                        "mod/m/technologies/00_extra.txt", "mod/m/technologies/02_naval.txt"}));
}

TEST_F(DirectorySettingsTest, AModFolderNameMustBeOneFolder)
{
    MountStandard();
    // Steps to a parent folder, separators of both kinds, an absolute path and the empty name are
    // covered.
    for (const char* name : {"../escape", "a/b", "a\\b", "/abs", "..", ""})
    {
        CDirectorySettings settings;
        settings.SetModFolderName(name);
        // The empty folder name falls back to the display name, so that is made an unusable one
        // too. The replace line must then have no effect for any name in the list.
        ReadModFile(settings, "name = \"../display\"\nreplace = events\n");
        EXPECT_EQ(settings.GetMode(DIRECTORY_EVENTS), DIRECTORY_MODE_DEFAULT) << name;
        EXPECT_EQ(settings.GetModPath(DIRECTORY_EVENTS), "") << name;
        EXPECT_EQ(settings.GetFilePath(DIRECTORY_EVENTS, "/a.txt"), "events/a.txt") << name;
    }
    EXPECT_TRUE(Logged("Error in modfile. Mod folder \"../escape\" is not a folder name; the default folders are used."));
    EXPECT_TRUE(Logged("Error in modfile. Mod folder \"../display\" is not a folder name; the default folders are used."));
}

TEST_F(DirectorySettingsTest, AModReplacesOrExtendsTheLocalisationTables)
{
    // The base a.csv holds A and B while the mod's holds only A. Losing B therefore shows that
    // whole files are replaced, not single rows.
    WriteReal(m_Base / "localisation/a.csv", "A;default a\nB;default b\n");
    WriteReal(m_Base / "localisation/c.csv", "C;default c\nM;default m\n");
    WriteReal(m_Base / "mod/m/localisation/a.csv", "A;mod a\n");
    WriteReal(m_Base / "mod/m/localisation/m.csv", "M;mod m\n");
    MountStandard();
    const struct
    {
        const char* m_ModFile;
        const char* m_Expected[4];  // the texts of A, B, C and M; a key without a row shows itself
    } cases[] = {
        {"", {"default a", "default b", "default c", "default m"}},
        // Only the mod's tables.
        {"replace = localisation\n", {"mod a", "B", "C", "mod m"}},
        // The mod's a.csv takes the place of the default one; a key of both
        // kept tables (M) keeps the default text, which is read first.
        {"extend = localisation\n", {"mod a", "B", "default c", "default m"}},
    };
    for (const auto& c : cases)
    {
        // The settings are read completely before they are moved into the shared instance, from
        // which the folders of the text tables are then taken.
        auto settings = std::make_unique<CDirectorySettings>();
        settings->SetModFolderName("m");
        ASSERT_TRUE(ReadModFile(*settings, c.m_ModFile));
        CDirectorySettings::SetInstance(std::move(settings));
        ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), 1)) << c.m_ModFile;
        const char* const keys[] = {"A", "B", "C", "M"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(CLocalisedText(keys[i]).Format(CTextFormat(1, 0, 0, 0)), c.m_Expected[i])
                << c.m_ModFile << keys[i];
    }
    // Giving null drops the mod's settings and texts. Get still returns usable settings
    // afterwards, with the default modes.
    CDirectorySettings::SetInstance(nullptr);
    CTextDatabase::SetInstance(nullptr);
    EXPECT_EQ(CDirectorySettings::Get().GetMode(DIRECTORY_LOCALISATION), DIRECTORY_MODE_DEFAULT);
}
